#include "browser/find/forms/find_bar.hpp"

#include "platform/core/cp437.hpp"
#include "platform/widgets/colours.hpp"
#include "platform/widgets/qt_text.hpp"
#include "platform/widgets/status_bar.hpp"

#include <QApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QHeaderView>
#include <QHideEvent>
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
constexpr int kTypingPauseMs = 150;
constexpr int kViewPauseMs = 30;

constexpr int kReportRole = Qt::UserRole;
constexpr int kLineRole = Qt::UserRole + 1;
// On a hit's Text cell: where its hits stand in the text shown, as pairs of
// (first character, length).
constexpr int kMarksRole = Qt::UserRole + 2;
constexpr int kTextColumn = 2;
constexpr QChar kCutMark(0x2026);  // the line goes on past this end

// The Text cell of a hit: the piece of its line shown with every hit in it
// marked, bold on the theme's mark for found text.
class MarkedTextDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QVariantList marks = index.data(kMarksRole).toList();
        if (marks.isEmpty()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QString text = opt.text;
        opt.text.clear();
        const QWidget* view = opt.widget;
        QStyle* style = view ? view->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, view);

        const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, view).adjusted(2, 0, -2, 0);
        const bool selected = opt.state & QStyle::State_Selected;
        const QColor plain = opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
        const HitMarks colours = HitMarksOf(opt.palette);
        QFont bold = opt.font;
        bold.setBold(true);
        const QFontMetrics metrics(opt.font);

        painter->save();
        painter->setClipRect(area);
        int at = 0;
        int x = area.left();
        auto draw = [&](int length, bool marked) {
            if (length <= 0)
                return;
            const QString piece = text.mid(at, length);
            const int width = metrics.horizontalAdvance(piece);
            const QRect box(x, area.top(), width, area.height());
            if (marked)
                painter->fillRect(box, colours.other);
            painter->setFont(marked ? bold : opt.font);
            painter->setPen(marked ? colours.otherText : plain);
            painter->drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, piece);
            x += width;
            at += length;
        };
        for (int m = 0; m + 1 < marks.size(); m += 2) {
            const int from = marks[m].toInt();
            draw(from - at, false);
            draw(marks[m + 1].toInt(), true);
        }
        draw(static_cast<int>(text.size()) - at, false);
        painter->restore();
    }
};

QString Plural(std::size_t n, const char* one, const char* many)
{
    return QString("%1 %2").arg(n).arg(n == 1 ? one : many);
}

// A note of the bar shows only while it has a text, so that a screen reader
// meets no empty text.
void ShowOrHide(QLabel* label, const QString& text)
{
    label->setText(text);
    label->setVisible(!text.isEmpty());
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

    FindNote = new QLabel(this);
    FindNote->setObjectName("FindNote");
    FindNote->setMinimumWidth(160);
    QFont bold = FindNote->font();
    bold.setBold(true);
    FindNote->setFont(bold);
    FindNote->hide();
    FindSummary = new QLabel(this);
    FindSummary->setObjectName("FindSummary");
    FindSummary->hide();
    FindAll = new QPushButton("Find &in all reports", this);
    FindAll->setObjectName("FindAll");
    FindAll->setToolTip("Ctrl+Shift+F");
    FindAll->setAccessibleDescription("Lists the hits of every report in the list.");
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
    row->addWidget(FindNote);
    row->addStretch(1);
    row->addWidget(FindSummary);
    row->addWidget(FindAll);
    row->addWidget(FindClose);
    auto* rowBox = new QWidget(this);
    rowBox->setObjectName("FindRow");
    rowBox->setFixedHeight(kRowHeight);
    rowBox->setLayout(row);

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
    FindResults->setItemDelegateForColumn(kTextColumn, new MarkedTextDelegate(FindResults));
    // The Text column shows each line around its hit at whatever width it has.
    connect(FindResults->header(), &QHeaderView::sectionResized, this, [this](int section) {
        if (section == kTextColumn)
            ShowHitTexts();
    });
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

bool FindBar::Needle(std::string& bytes) const
{
    bytes.clear();
    const QString text = FindText->text();
    for (QChar c : text) {
        int b = UnicodeToCp437(c.unicode());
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
    if (FindText->text().isEmpty())
        ShowFindCount(this, QString());
    else if (count == 0)
        ShowFindCount(this, "No hits");
    else
        ShowFindCount(this, QString("%1 of %2").arg(current).arg(count));
}

void FindBar::ShowNote(const QString& note)
{
    ShowOrHide(FindNote, note);
}

void FindBar::ShowReportHits(DayHits hits)
{
    reportHits_ = std::move(hits);
    FindResults->setUpdatesEnabled(false);
    FindResults->clear();
    QList<QTreeWidgetItem*> groups;
    for (std::size_t r = 0; r < reportHits_.reports.size(); ++r) {
        const ReportHits& report = reportHits_.reports[r];
        if (report.lines.empty())
            continue;  // past the listed lines
        auto* group = new QTreeWidgetItem({Cp437ToQString(report.name), QString(),
                                           Plural(report.hitCount, "hit", "hits")});
        QFont bold = FindResults->font();
        bold.setBold(true);
        group->setFont(0, bold);
        for (std::size_t l = 0; l < report.lines.size(); ++l) {
            const FoundLine& found = report.lines[l];
            auto* item = new QTreeWidgetItem(group, {QString(), QString::number(found.lineNumber)});
            item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
            item->setData(0, kReportRole, static_cast<int>(r));
            item->setData(0, kLineRole, static_cast<int>(l));
        }
        groups.append(group);
    }
    FindResults->addTopLevelItems(groups);
    FindResults->expandAll();
    ShowHitTexts();
    FindResults->setUpdatesEnabled(true);

    if (FindText->text().isEmpty()) {
        ShowOrHide(FindSummary, QString());
    } else if (reportHits_.hitCount == 0) {
        ShowOrHide(FindSummary, "No hits in the listed reports");
    } else {
        QString summary =
            Plural(reportHits_.hitCount, "hit", "hits") + " in " + Plural(reportHits_.reports.size(), "report", "reports");
        if (reportHits_.cut)
            summary += QString(", the first %1 lines listed").arg(kListedLines);
        ShowOrHide(FindSummary, summary);
    }
    FindResults->show();
}

int FindBar::HitTextWidth() const
{
    const QFontMetrics metrics(FindResults->font());
    const int margins = 2 * (FindResults->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, FindResults) + 1) + 4;
    return std::max(8, (FindResults->columnWidth(kTextColumn) - margins) / std::max(1, metrics.horizontalAdvance('M')));
}

void FindBar::ShowHitTexts()
{
    const std::size_t width = static_cast<std::size_t>(HitTextWidth());
    TextFinder finder(reportHits_.needle);
    for (int g = 0; g < FindResults->topLevelItemCount(); ++g) {
        QTreeWidgetItem* group = FindResults->topLevelItem(g);
        for (int c = 0; c < group->childCount(); ++c) {
            QTreeWidgetItem* item = group->child(c);
            const int r = item->data(0, kReportRole).toInt();
            const int l = item->data(0, kLineRole).toInt();
            const FoundLine& found =
                reportHits_.reports[static_cast<std::size_t>(r)].lines[static_cast<std::size_t>(l)];
            const std::size_t column = found.column - found.textFrom;
            const LineExcerpt shown = ExcerptAround(found.text.size(), column, finder.length(), width);
            QString text = Cp437ToQString(found.text.substr(shown.from, shown.length));
            const bool cutBefore = shown.cutBefore || (shown.from == 0 && found.textFrom > 0);
            const int offset = cutBefore ? 1 : 0;
            if (cutBefore)
                text.prepend(kCutMark);
            if (shown.cutAfter)
                text.append(kCutMark);
            QVariantList marks;
            for (std::size_t hit : finder.HitsIn(std::string_view(found.text).substr(shown.from, shown.length))) {
                marks << static_cast<int>(hit) + offset
                      << static_cast<int>(std::min(finder.length(), shown.length - hit));
            }
            item->setText(kTextColumn, text);
            item->setData(kTextColumn, kMarksRole, marks);
        }
    }
}

void FindBar::HideReportHits()
{
    FindResults->hide();
    FindResults->clear();
    ShowOrHide(FindSummary, QString());
    reportHits_ = DayHits{};
}

bool FindBar::ReportHitsShown() const
{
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
    viewPause_->start();
}

void FindBar::CancelViewPause()
{
    viewPause_->stop();
}

void FindBar::hideEvent(QHideEvent* event)
{
    if (!event->spontaneous())
        ShowFindCount(this, QString());  // the count is the open bar's
    QWidget::hideEvent(event);
}

void FindBar::showEvent(QShowEvent* event)
{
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
