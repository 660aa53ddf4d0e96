// Find in the report on view (Ctrl+F) and in every report of the list
// (Ctrl+Shift+F). The bar opens below the viewer and the window grows by its
// height while it is open; closing it gives the window back its own size.
// Finding only reads: the viewer keeps its text, the report files their bytes.
#include "browser/forms/find_bar.hpp"
#include "browser/forms/main_form.hpp"
#include "browser/forms/report_list.hpp"
#include "browser/report_search.hpp"
#include "platform/core/cp437.hpp"
#include "platform/widgets/event_guard.hpp"

#include <QPlainTextEdit>
#include <QShortcut>
#include <QTextBlock>
#include <QTextEdit>

#include <algorithm>

namespace fv {

namespace {

// The most hits highlighted at a time, around the current one: the count and
// the steps cover every hit.
constexpr int kMostHighlighted = 2000;

const QColor kHitColour(255, 236, 110);
const QColor kCurrentHitColour(255, 150, 40);

// The viewer's text as code page 437 bytes, its lines separated by LF. Each
// character of the viewer is one byte, so a byte's offset is the character's
// position in the viewer's document.
std::string ViewerBytes(const QTextDocument& document)
{
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(document.characterCount()));
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block != document.begin())
            bytes.push_back('\n');
        const QString text = block.text();
        for (QChar c : text) {
            char16_t u = c.unicode();
            if (u >= 0x20 && u < 0x7F) {
                bytes.push_back(static_cast<char>(u));
                continue;
            }
            int b = UnicodeToCp437(u);
            bytes.push_back(static_cast<char>(b < 0 ? '?' : b));
        }
    }
    return bytes;
}

}  // namespace

void TMainForm::BuildFind()
{
    FindPanel = new FindBar(centralWidget());
    FindPanel->hide();

    auto key = [this](QKeySequence sequence, void (TMainForm::*handler)()) {
        auto* shortcut = new QShortcut(sequence, this);
        connect(shortcut, &QShortcut::activated, this, [this, handler] { Guarded(this, [this, handler] { (this->*handler)(); }); });
    };
    key(QKeySequence::Find, &TMainForm::FindClick);
    key(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F), &TMainForm::FindAllClick);

    auto on = [this](auto signal, void (TMainForm::*handler)()) {
        connect(FindPanel, signal, this, [this, handler] { Guarded(this, [this, handler] { (this->*handler)(); }); });
    };
    on(&FindBar::nextRequested, &TMainForm::FindNextClick);
    on(&FindBar::previousRequested, &TMainForm::FindPreviousClick);
    on(&FindBar::findAllRequested, &TMainForm::FindAllClick);
    on(&FindBar::closeRequested, &TMainForm::FindCloseClick);
    on(&FindBar::typingPaused, &TMainForm::SearchView);
    on(&FindBar::typingPaused, &TMainForm::ListReportHits);
    on(&FindBar::viewSettled, &TMainForm::SearchView);
    connect(FindPanel, &FindBar::hitActivated, this,
            [this](int report, int line) { Guarded(this, [&] { FindHitActivated(report, line); }); });

    // A new text in the viewer: its old highlights go at once, its hits are
    // looked for when it has settled.
    connect(MainMemo, &QPlainTextEdit::textChanged, this, [this] {
        if (FindPanel->isHidden())
            return;
        viewHits_.clear();
        viewHit_ = -1;
        MainMemo->setExtraSelections({});
        FindPanel->RestartViewPause();
    });
}

void TMainForm::OpenFindBar()
{
    if (!FindPanel->isHidden())
        return;
    findClosedSize_ = size();
    findBarTop_ = centralWidget()->height();
    FindPanel->show();
    FindPanel->raise();
    FitFindBar();
}

void TMainForm::FitFindBar()
{
    int height = FindPanel->BarHeight();
    FindPanel->setGeometry(0, findBarTop_, centralWidget()->width(), height);
    setFixedSize(findClosedSize_.width(), findClosedSize_.height() + height);
}

void TMainForm::FindClick()
{
    OpenFindBar();
    FindPanel->FocusText();
    SearchView();
}

void TMainForm::FindAllClick()
{
    OpenFindBar();
    FindPanel->FocusText();
    SearchView();
    if (!FindPanel->ReportHitsShown())
        FindPanel->ShowReportHits(DayHits{});  // opens the list
    ListReportHits();
}

void TMainForm::FindCloseClick()
{
    if (FindPanel->isHidden())
        return;
    FindPanel->CancelTypingPause();
    FindPanel->CancelViewPause();
    FindPanel->HideReportHits();
    FindPanel->hide();
    setFixedSize(findClosedSize_);
    viewHits_.clear();
    viewHit_ = -1;
    MainMemo->setExtraSelections({});
    ReportListBox->setFocus(Qt::OtherFocusReason);
}

void TMainForm::FindNextClick()
{
    StepViewHit(true);
}

void TMainForm::FindPreviousClick()
{
    StepViewHit(false);
}

void TMainForm::StepViewHit(bool forward)
{
    if (FindPanel->TypingPending()) {
        SearchView();  // the first hit of the text just typed
        ListReportHits();
        return;
    }
    HitStep step = StepHit(static_cast<int>(viewHits_.size()), viewHit_, forward);
    if (step.index >= 0)
        ShowViewHit(step.index, step.wrapped);
}

void TMainForm::FindViewHits()
{
    FindPanel->CancelViewPause();
    viewHits_.clear();
    viewHit_ = -1;
    std::string needle;
    if (!FindPanel->Needle(needle) || needle.empty()) {
        viewHitLength_ = 0;
        return;
    }
    viewHitLength_ = static_cast<int>(needle.size());
    std::string text = ViewerBytes(*MainMemo->document());
    // Where each line starts, to turn a hit's line and column into a position.
    std::vector<int> lineStarts{0};
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
        lineStarts.push_back(static_cast<int>(at + 1));
    for (const TextHit& hit : FindInText(text, needle))
        viewHits_.push_back(lineStarts[hit.line] + static_cast<int>(hit.column));
}

void TMainForm::SearchView()
{
    if (FindPanel->isHidden())
        return;
    FindPanel->CancelTypingPause();
    FindViewHits();
    if (viewHits_.empty()) {
        QTextCursor cursor = MainMemo->textCursor();
        cursor.clearSelection();
        MainMemo->setTextCursor(cursor);
        MainMemo->setExtraSelections({});
        FindPanel->ShowCount(0, 0);
        FindPanel->ShowNote(QString());
        return;
    }
    // The first hit at or after where the last one started, so that typing
    // on keeps the place.
    int from = MainMemo->textCursor().selectionStart();
    auto at = std::lower_bound(viewHits_.begin(), viewHits_.end(), from);
    bool wrapped = at == viewHits_.end();
    ShowViewHit(wrapped ? 0 : static_cast<int>(at - viewHits_.begin()), wrapped);
}

void TMainForm::ShowViewHit(int index, bool wrapped)
{
    viewHit_ = index;
    int start = viewHits_[static_cast<std::size_t>(index)];
    QTextCursor cursor(MainMemo->document());
    cursor.setPosition(start);
    cursor.setPosition(start + viewHitLength_, QTextCursor::KeepAnchor);
    MainMemo->setTextCursor(cursor);
    MainMemo->centerCursor();
    MainMemo->ensureCursorVisible();
    HighlightViewHits();
    FindPanel->ShowCount(index + 1, static_cast<int>(viewHits_.size()));
    bool forward = index == 0;
    FindPanel->ShowNote(!wrapped ? QString() : forward ? "Wrapped to the first hit" : "Wrapped to the last hit");
}

void TMainForm::HighlightViewHits()
{
    int count = static_cast<int>(viewHits_.size());
    int first = std::max(0, std::min(viewHit_ - kMostHighlighted / 2, count - kMostHighlighted));
    int last = std::min(count, first + kMostHighlighted);
    QList<QTextEdit::ExtraSelection> selections;
    selections.reserve(last - first);
    for (int i = first; i < last; ++i) {
        QTextEdit::ExtraSelection selection;
        selection.cursor = QTextCursor(MainMemo->document());
        selection.cursor.setPosition(viewHits_[static_cast<std::size_t>(i)]);
        selection.cursor.setPosition(viewHits_[static_cast<std::size_t>(i)] + viewHitLength_, QTextCursor::KeepAnchor);
        selection.format.setBackground(i == viewHit_ ? kCurrentHitColour : kHitColour);
        selections.append(selection);
    }
    MainMemo->setExtraSelections(selections);
}

void TMainForm::ListReportHits()
{
    if (FindPanel->isHidden() || !FindPanel->ReportHitsShown())
        return;
    std::string needle;
    DayHits hits;
    if (FindPanel->Needle(needle) && !needle.empty()) {
        std::vector<std::string> names;
        for (CatalogueItem& item : ReportListBox->Items())
            names.push_back(std::move(item.text));
        hits = FindInReports(state_.BaseFolder, names, needle);
    }
    FindPanel->ShowReportHits(std::move(hits));
    FitFindBar();
}

void TMainForm::FindHitActivated(int report, int line)
{
    const DayHits& day = FindPanel->reportHits();
    if (report < 0 || report >= static_cast<int>(day.reports.size()))
        return;
    const ReportHits& hits = day.reports[static_cast<std::size_t>(report)];
    if (line < 0 || line >= static_cast<int>(hits.lines.size()))
        return;
    const FoundLine found = hits.lines[static_cast<std::size_t>(line)];
    const std::size_t reportHitCount = hits.hitCount;
    const std::string name = hits.name;

    // Shown as a click on its row shows it.
    int row = 0;
    while (row < ReportListBox->itemCount() && ReportListBox->itemText(row) != name)
        ++row;
    if (row == ReportListBox->itemCount())
        return;  // no longer listed
    ReportListBox->selectFromCode(row);
    ReportBoxClick();
    if (state_.CurrentViewFile != state_.Path(name))
        return;  // the file has gone

    FindViewHits();
    int index = -1;
    if (viewHits_.size() == reportHitCount) {
        index = static_cast<int>(found.hitsBefore);  // the same hits: take it by its place among them
    } else {
        // The text to find has changed since: the first hit on that line, if any.
        QTextBlock block = MainMemo->document()->findBlockByNumber(static_cast<int>(found.lineNumber) - 1);
        if (block.isValid()) {
            auto at = std::lower_bound(viewHits_.begin(), viewHits_.end(), block.position());
            if (at != viewHits_.end() && *at < block.position() + block.length())
                index = static_cast<int>(at - viewHits_.begin());
            else {
                MainMemo->setTextCursor(QTextCursor(block));
                MainMemo->centerCursor();
            }
        }
    }
    if (index >= 0)
        ShowViewHit(index, false);
    else {
        MainMemo->setExtraSelections({});
        FindPanel->ShowCount(0, static_cast<int>(viewHits_.size()));
    }
}

}  // namespace fv
