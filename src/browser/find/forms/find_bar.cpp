/*
 * Lays out the find row and the tree of hits, and turns clicks, keys and two pause timers into
 * signals; the searching is left to whoever answers them. A change of the text restarts the typing
 * timer, and its end emits typingPaused. Answers come back through ShowCount, ShowNote and
 * ShowReportHits. The rows of the tree hold indexes into reportHits_, so the two are filled and
 * cleared together.
 */
#include "browser/find/forms/find_bar.hpp"

#include "platform/core/cp437.hpp"
#include "platform/widgets/qt_text.hpp"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace fv {

namespace {

constexpr int kRowHeight = 30;
constexpr int kResultsHeight = 170;
// Counted from the last change of the text: keys 100 ms apart keep restarting it, and one
// typingPaused follows 150 ms after the last.
constexpr int kTypingPauseMs = 150;
constexpr int kViewPauseMs = 30;

// Stored on column 0 of a hit's row: the index into reportHits_.reports, then the index into that
// report's lines. Group rows carry neither, which is how a click on them is told apart.
constexpr int kReportRole = Qt::UserRole;
constexpr int kLineRole = Qt::UserRole + 1;

QString Plural(std::size_t n, const char* one, const char* many)
{
    return QString("%1 %2").arg(n).arg(n == 1 ? one : many);
}

QFont ReportFont()
{
    QFont font("DejaVu Sans Mono");
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(13);
    return font;
}

}  // namespace

FindBar::FindBar(QWidget* parent) : QWidget(parent)
{
    setObjectName("FindBar");
    setAutoFillBackground(true);

    auto* label = new QLabel("Find:", this);
    label->setObjectName("FindLabel");
    FindText = new QLineEdit(this);
    FindText->setObjectName("FindText");
    FindText->setFixedWidth(240);
    FindText->setFont(ReportFont());
    FindText->installEventFilter(this);
    FindText->setAccessibleName("Find");
    FindText->setAccessibleDescription("A horse, jockey or trainer; Enter finds the next hit, Shift+Enter the previous.");
    label->setBuddy(FindText);

    FindPrevious = new QToolButton(this);
    FindPrevious->setObjectName("FindPrevious");
    FindPrevious->setArrowType(Qt::UpArrow);
    FindPrevious->setToolTip("Previous hit (Shift+F3)");
    FindPrevious->setAccessibleName("Previous hit");
    FindNext = new QToolButton(this);
    FindNext->setObjectName("FindNext");
    FindNext->setArrowType(Qt::DownArrow);
    FindNext->setToolTip("Next hit (F3)");
    FindNext->setAccessibleName("Next hit");

    FindCount = new QLabel(this);
    FindCount->setObjectName("FindCount");
    FindCount->setMinimumWidth(90);
    FindNote = new QLabel(this);
    FindNote->setObjectName("FindNote");
    FindNote->setMinimumWidth(160);
    QFont bold = FindNote->font();
    bold.setBold(true);
    FindNote->setFont(bold);
    FindSummary = new QLabel(this);
    FindSummary->setObjectName("FindSummary");
    FindAll = new QPushButton("Find &in all reports", this);
    FindAll->setObjectName("FindAll");
    // Names the key only: FindController makes that shortcut on the window, so it works while the
    // bar is closed too.
    FindAll->setToolTip("Ctrl+Shift+F");
    FindAll->setAccessibleDescription("Lists the hits of every report in the list.");
    // In a dialog an auto-default button would be pressed by Enter, which here means the next hit.
    FindAll->setAutoDefault(false);
    FindClose = new QToolButton(this);
    FindClose->setObjectName("FindClose");
    FindClose->setText("Close");
    FindClose->setToolTip("Escape");
    FindClose->setAccessibleName("Close the find bar");

    auto* row = new QHBoxLayout;
    row->setContentsMargins(6, 0, 6, 0);
    row->setSpacing(4);
    row->addWidget(label);
    row->addWidget(FindText);
    row->addWidget(FindPrevious);
    row->addWidget(FindNext);
    row->addSpacing(6);
    row->addWidget(FindCount);
    row->addWidget(FindNote);
    row->addStretch(1);
    row->addWidget(FindSummary);
    row->addWidget(FindAll);
    row->addWidget(FindClose);
    auto* rowBox = new QWidget(this);
    rowBox->setObjectName("FindRow");
    rowBox->setFixedHeight(kRowHeight);
    rowBox->setLayout(row);

    // A sibling of the bar rather than its child, because a child would be clipped to the bar's
    // own 30 pixel row. With no parent the bar owns it instead.
    FindResults = new QTreeWidget(parent ? parent : this);
    FindResults->setObjectName("FindResults");
    FindResults->setAccessibleName("Hits in every report");
    FindResults->setAccessibleDescription("Enter shows the report of a hit at its line.");
    FindResults->setColumnCount(3);
    FindResults->setHeaderLabels({"Report", "Line", "Text"});
    FindResults->setColumnWidth(0, 150);
    FindResults->setColumnWidth(1, 60);
    FindResults->setFont(ReportFont());
    FindResults->setUniformRowHeights(true);
    FindResults->hide();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(rowBox);
    column->addStretch(1);

    typingPause_ = new QTimer(this);
    typingPause_->setSingleShot(true);
    typingPause_->setInterval(kTypingPauseMs);
    viewPause_ = new QTimer(this);
    viewPause_->setSingleShot(true);
    viewPause_->setInterval(kViewPauseMs);
    // The note speaks of the previous text, such as a wrap, so it goes at once; start() on a
    // running timer begins the pause again.
    connect(FindText, &QLineEdit::textChanged, this, [this] {
        ShowNote(QString());
        typingPause_->start();
    });
    connect(typingPause_, &QTimer::timeout, this, &FindBar::typingPaused);
    connect(viewPause_, &QTimer::timeout, this, &FindBar::viewSettled);

    connect(FindPrevious, &QToolButton::clicked, this, &FindBar::previousRequested);
    connect(FindNext, &QToolButton::clicked, this, &FindBar::nextRequested);
    connect(FindAll, &QPushButton::clicked, this, &FindBar::findAllRequested);
    connect(FindClose, &QToolButton::clicked, this, &FindBar::closeRequested);

    // The bar's keys work wherever the focus is in the window, while the bar is open.
    auto key = [this](QKeySequence sequence, void (FindBar::*signal)()) {
        auto* shortcut = new QShortcut(sequence, this);
        connect(shortcut, &QShortcut::activated, this, signal);
    };
    key(QKeySequence(Qt::Key_F3), &FindBar::nextRequested);
    key(QKeySequence(Qt::SHIFT | Qt::Key_F3), &FindBar::previousRequested);
    key(QKeySequence(Qt::Key_Escape), &FindBar::closeRequested);

    auto activate = [this](QTreeWidgetItem* item) {
        // A group row has no line index and is passed over. One gesture may both click and
        // activate a row, so hitActivated can come twice for the same hit.
        if (!item || !item->data(0, kLineRole).isValid())
            return;
        emit hitActivated(item->data(0, kReportRole).toInt(), item->data(0, kLineRole).toInt());
    };
    connect(FindResults, &QTreeWidget::itemClicked, this, activate);
    connect(FindResults, &QTreeWidget::itemActivated, this, activate);
}

int FindBar::BarHeight() const
{
    return kRowHeight;
}

int FindBar::ReportHitsHeight()
{
    return kResultsHeight;
}

void FindBar::PlaceReportHits(const QRect& area)
{
    FindResults->setGeometry(area);
    FindResults->raise();
}

// An empty text gives true with no bytes, so callers test for emptiness as well. On a character
// without a byte the bytes gathered so far are dropped, so that no caller searches for half a
// text.
bool FindBar::Needle(std::string& bytes) const
{
    bytes.clear();
    const QString text = FindText->text();
    for (QChar c : text) {
        int b = UnicodeToCp437(c.unicode());
        // Byte 10 is refused too: the text searched is split into lines at it, so it could never
        // be part of a hit.
        if (b < 0 || b == '\n') {
            bytes.clear();
            return false;
        }
        bytes.push_back(static_cast<char>(b));
    }
    return true;
}

void FindBar::FocusText()
{
    FindText->setFocus(Qt::ShortcutFocusReason);
    FindText->selectAll();
}

void FindBar::ShowCount(int current, int count)
{
    // The text decides before the count does: ShowCount(0, 0) leaves the label blank without a
    // text and says "No hits" with one, while ShowCount(0, 5) gives "0 of 5".
    if (FindText->text().isEmpty())
        FindCount->clear();
    else if (count == 0)
        FindCount->setText("No hits");
    else
        FindCount->setText(QString("%1 of %2").arg(current).arg(count));
}

void FindBar::ShowNote(const QString& note)
{
    FindNote->setText(note);
}

void FindBar::ShowReportHits(DayHits hits)
{
    // Kept before the rows are made, as their indexes refer to this member; hits is moved from and
    // not used again.
    reportHits_ = std::move(hits);
    FindResults->setUpdatesEnabled(false);
    FindResults->clear();
    QList<QTreeWidgetItem*> groups;
    for (std::size_t r = 0; r < reportHits_.reports.size(); ++r) {
        const ReportHits& report = reportHits_.reports[r];
        if (report.lines.empty())
            continue;  // past the listed lines
        // The group's count is of hits, while its rows are lines: a line with two hits is one row
        // and adds two.
        auto* group = new QTreeWidgetItem({Cp437ToQString(report.name), QString(),
                                           Plural(report.hitCount, "hit", "hits")});
        QFont bold = FindResults->font();
        bold.setBold(true);
        group->setFont(0, bold);
        for (std::size_t l = 0; l < report.lines.size(); ++l) {
            const FoundLine& found = report.lines[l];
            QString text = Cp437ToQString(found.text);
            if (found.textFrom > 0)
                text.prepend(QChar(0x2026));  // the line goes on to the left
            auto* item = new QTreeWidgetItem(group, {QString(), QString::number(found.lineNumber), text});
            item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
            item->setData(0, kReportRole, static_cast<int>(r));
            item->setData(0, kLineRole, static_cast<int>(l));
        }
        groups.append(group);
    }
    FindResults->addTopLevelItems(groups);
    FindResults->expandAll();
    FindResults->setUpdatesEnabled(true);

    if (FindText->text().isEmpty()) {
        FindSummary->clear();
    } else if (reportHits_.hitCount == 0) {
        FindSummary->setText("No hits in the listed reports");
    } else {
        // The totals cover unlisted lines as well, so with cut set they exceed what the rows show.
        // A single hit reads "1 hit in 1 report".
        QString summary =
            Plural(reportHits_.hitCount, "hit", "hits") + " in " + Plural(reportHits_.reports.size(), "report", "reports");
        if (reportHits_.cut)
            summary += QString(", the first %1 lines listed").arg(kListedLines);
        FindSummary->setText(summary);
    }
    FindResults->show();
}

void FindBar::HideReportHits()
{
    FindResults->hide();
    FindResults->clear();
    FindSummary->clear();
    reportHits_ = DayHits{};
}

bool FindBar::ReportHitsShown() const
{
    // isVisible() would also be false while the window itself is hidden; only the list's own state
    // counts here.
    return !FindResults->isHidden();
}

bool FindBar::TypingPending() const
{
    return typingPause_->isActive();
}

void FindBar::CancelTypingPause()
{
    typingPause_->stop();
}

void FindBar::RestartViewPause()
{
    // Restarts a running pause, so a burst of text changes ends in a single viewSettled, 30 ms
    // after the last.
    viewPause_->start();
}

void FindBar::CancelViewPause()
{
    viewPause_->stop();
}

void FindBar::showEvent(QShowEvent* event)
{
    // The button's own state marks the work as done, so later shows skip it. Enabling it creates
    // the tool button that the loop then finds and names.
    if (!FindText->isClearButtonEnabled()) {
        FindText->setClearButtonEnabled(true);
        for (QToolButton* clear : FindText->findChildren<QToolButton*>())
            clear->setAccessibleName("Clear the text to find");
    }
    QWidget::showEvent(event);
}

bool FindBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FindText && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Key_Enter is the numeric keypad's key. Returning true ends the event here, so neither
        // the line edit nor a dialog's default button acts on Enter.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (key->modifiers() & Qt::ShiftModifier)
                emit previousRequested();
            else
                emit nextRequested();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace fv
