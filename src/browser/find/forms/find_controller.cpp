/*
 * Ties the find bar to the viewer, the report list and the window. Typing, keys and buttons lead
 * to SearchView, which has FindViewHits collect the hit positions and ShowViewHit select, mark and
 * count one of them. ListReportHits searches the report files while the list of hits is open, and
 * FindHitActivated leads from a listed hit back to the viewer. OpenFindBar has to record the
 * closed sizes before the window grows, as later fits and the closing start from them.
 */
#include "browser/find/forms/find_controller.hpp"

#include "browser/find/forms/find_bar.hpp"
#include "browser/list/forms/report_list.hpp"
#include "browser/find/report_search.hpp"
#include "platform/core/cp437.hpp"
#include "platform/widgets/event_guard.hpp"
#include "platform/widgets/screen_place.hpp"
#include "platform/widgets/text_view.hpp"
#include "state/run_state.hpp"

#include <QEvent>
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
        // No LF follows the last block: blocks "ab", "" and "c" become "ab", LF, LF, "c", with
        // lines starting at 0, 3 and 4 as in the document.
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
            // A character without a byte still takes one, as dropping it would shift the position
            // of every hit after it.
            bytes.push_back(static_cast<char>(b < 0 ? '?' : b));
        }
    }
    return bytes;
}

}  // namespace

FindController::FindController(RunState& state, FindBar& bar, ReportView& viewer, ReportList& list,
                               std::function<void(int row)> showRow, QWidget& window, WindowJobs& jobs)
    : WindowController(window, jobs), state_(state), bar_(bar), viewer_(viewer), list_(list),
      showRow_(std::move(showRow)), viewerRoom_(viewer.geometry())
{
    bar_.hide();
    // The hidden list of hits keeps its place as the client area is sized.
    client_ = bar_.parentWidget();
    // Goes null when the bar is destroyed, which the reference bar_ cannot show; eventFilter tests
    // it before touching the bar.
    barAlive_ = &bar_;
    client_->installEventFilter(this);

    auto key = [this, &window](QKeySequence sequence, void (FindController::*handler)()) {
        Answer(new QShortcut(sequence, &window), &QShortcut::activated, [this, handler] { (this->*handler)(); });
    };
    key(QKeySequence::Find, &FindController::FindClick);
    key(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F), &FindController::FindAllClick);

    auto on = [this](auto signal, void (FindController::*handler)()) {
        Answer(&bar_, signal, [this, handler] { (this->*handler)(); });
    };
    on(&FindBar::nextRequested, &FindController::FindNextClick);
    on(&FindBar::previousRequested, &FindController::FindPreviousClick);
    on(&FindBar::findAllRequested, &FindController::FindAllClick);
    on(&FindBar::closeRequested, &FindController::FindCloseClick);
    on(&FindBar::typingPaused, &FindController::SearchView);
    on(&FindBar::typingPaused, &FindController::ListReportHits);
    on(&FindBar::viewSettled, &FindController::SearchView);
    Answer(&bar_, &FindBar::hitActivated, [this](int report, int line) { FindHitActivated(report, line); });

    // A new text in the viewer: its old highlights go at once, its hits are
    // looked for when it has settled.
    connect(&viewer_, &QPlainTextEdit::textChanged, this, [this] {
        if (bar_.isHidden())
            return;
        viewHits_.clear();
        viewHit_ = -1;
        viewer_.setExtraSelections({});
        bar_.RestartViewPause();
    });
}

// Acts only while the bar is closed. With it open the client's height includes the bar's row, and
// FitFindBar places the list from findBarTop_ instead.
bool FindController::eventFilter(QObject* watched, QEvent* event)
{
    // The client area also sends its events while the window is taken down.
    if (event->type() == QEvent::Resize && watched == client_ && barAlive_ && bar_.isHidden())
        bar_.PlaceReportHits(ReportHitsArea(client_->height()));
    return QObject::eventFilter(watched, event);
}

QRect FindController::ReportHitsArea(int clientHeight) const
{
    const int height = FindBar::ReportHitsHeight();
    // From the viewer's left edge to the client's right: with a client 900 wide and 600 high and
    // the viewer at x 200, the 170 high list lies at (200, 430) and is 700 wide.
    return QRect(viewerRoom_.x(), clientHeight - height, bar_.parentWidget()->width() - viewerRoom_.x(), height);
}

void FindController::OpenFindBar()
{
    // Read again with the bar open, the sizes would already include its row, and closing would no
    // longer give the window its own size back.
    if (!bar_.isHidden())
        return;
    findClosedSize_ = window().size();
    findBarTop_ = bar_.parentWidget()->height();
    bar_.show();
    bar_.raise();
    FitFindBar();
}

// Heights come from the saved sizes and not from the present ones, so it can run again after each
// listing without the window growing further.
void FindController::FitFindBar()
{
    int height = bar_.BarHeight();
    bar_.setGeometry(0, findBarTop_, bar_.parentWidget()->width(), height);
    if (bar_.ReportHitsShown()) {
        const QRect hits = ReportHitsArea(findBarTop_);
        bar_.PlaceReportHits(hits);
        viewer_.setGeometry(viewerRoom_.x(), viewerRoom_.y(), viewerRoom_.width(), hits.top() - viewerRoom_.y());
    } else {
        viewer_.setGeometry(viewerRoom_);
    }
    window().setFixedSize(findClosedSize_.width(), findClosedSize_.height() + height);
    KeepOnScreen(&window());
}

void FindController::FindClick()
{
    OpenFindBar();
    bar_.FocusText();
    SearchView();
}

void FindController::FindAllClick()
{
    OpenFindBar();
    bar_.FocusText();
    SearchView();
    // ListReportHits leaves a closed list alone, so an empty one is shown first; its real content
    // follows within the same call.
    if (!bar_.ReportHitsShown())
        bar_.ShowReportHits(DayHits{});  // opens the list
    ListReportHits();
}

void FindController::FindCloseClick()
{
    if (bar_.isHidden())
        return;
    bar_.CancelTypingPause();
    bar_.CancelViewPause();
    bar_.HideReportHits();
    bar_.hide();
    viewer_.setGeometry(viewerRoom_);
    window().setFixedSize(findClosedSize_);
    viewHits_.clear();
    viewHit_ = -1;
    viewer_.setExtraSelections({});
    list_.setFocus(Qt::OtherFocusReason);
}

void FindController::FindNextClick()
{
    StepViewHit(true);
}

void FindController::FindPreviousClick()
{
    StepViewHit(false);
}

void FindController::StepViewHit(bool forward)
{
    // The hits held are still those of the earlier text. Searching now also stops the pause, so
    // the next press steps as usual.
    if (bar_.TypingPending()) {
        SearchView();  // the first hit of the text just typed
        ListReportHits();
        return;
    }
    HitStep step = StepHit(static_cast<int>(viewHits_.size()), viewHit_, forward);
    if (step.index >= 0)
        ShowViewHit(step.index, step.wrapped);
}

void FindController::FindViewHits()
{
    bar_.CancelViewPause();
    viewHits_.clear();
    viewHit_ = -1;
    std::string needle;
    if (!bar_.Needle(needle) || needle.empty()) {
        viewHitLength_ = 0;
        return;
    }
    viewHitLength_ = static_cast<int>(needle.size());
    std::string text = ViewerBytes(*viewer_.document());
    // Where each line starts, to turn a hit's line and column into a position.
    std::vector<int> lineStarts{0};
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
        lineStarts.push_back(static_cast<int>(at + 1));
    for (const TextHit& hit : FindInText(text, needle))
        viewHits_.push_back(lineStarts[hit.line] + static_cast<int>(hit.column));
}

void FindController::SearchView()
{
    if (bar_.isHidden())
        return;
    bar_.CancelTypingPause();
    FindViewHits();
    if (viewHits_.empty()) {
        QTextCursor cursor = viewer_.textCursor();
        cursor.clearSelection();
        viewer_.setTextCursor(cursor);
        viewer_.setExtraSelections({});
        bar_.ShowCount(0, 0);
        bar_.ShowNote(QString());
        return;
    }
    // The first hit at or after where the last one started, so that typing
    // on keeps the place.
    int from = viewer_.textCursor().selectionStart();
    // The selection's start, unlike the cursor's position at the hit's end, keeps a hit that still
    // matches: for hits at 10, 50 and 90, a start of 50 gives index 1 again, while 95 finds none
    // and wraps to index 0.
    auto at = std::lower_bound(viewHits_.begin(), viewHits_.end(), from);
    bool wrapped = at == viewHits_.end();
    ShowViewHit(wrapped ? 0 : static_cast<int>(at - viewHits_.begin()), wrapped);
}

void FindController::ShowViewHit(int index, bool wrapped)
{
    viewHit_ = index;
    int start = viewHits_[static_cast<std::size_t>(index)];
    QTextCursor cursor(viewer_.document());
    cursor.setPosition(start);
    cursor.setPosition(start + viewHitLength_, QTextCursor::KeepAnchor);
    viewer_.setTextCursor(cursor);
    viewer_.centerCursor();
    viewer_.ensureCursorVisible();
    HighlightViewHits();
    bar_.ShowCount(index + 1, static_cast<int>(viewHits_.size()));
    // Going forward wraps to index 0, going back to the last index; a single hit counts as the
    // first either way.
    bool forward = index == 0;
    bar_.ShowNote(!wrapped ? QString() : forward ? "Wrapped to the first hit" : "Wrapped to the last hit");
}

void FindController::HighlightViewHits()
{
    int count = static_cast<int>(viewHits_.size());
    // Centres the 2000 marks on the current hit and shifts them inwards at the ends: of 5000 hits,
    // current 2500 gives 1500 to 3499, current 4800 gives 3000 to 4999, and current 100 starts at
    // 0. With fewer than 2000 hits the inner minimum is negative and max makes it 0.
    int first = std::max(0, std::min(viewHit_ - kMostHighlighted / 2, count - kMostHighlighted));
    int last = std::min(count, first + kMostHighlighted);
    QList<QTextEdit::ExtraSelection> selections;
    selections.reserve(last - first);
    for (int i = first; i < last; ++i) {
        QTextEdit::ExtraSelection selection;
        selection.cursor = QTextCursor(viewer_.document());
        selection.cursor.setPosition(viewHits_[static_cast<std::size_t>(i)]);
        selection.cursor.setPosition(viewHits_[static_cast<std::size_t>(i)] + viewHitLength_, QTextCursor::KeepAnchor);
        selection.format.setBackground(i == viewHit_ ? kCurrentHitColour : kHitColour);
        selection.format.setForeground(Qt::black);  // readable on the marks in any theme
        selections.append(selection);
    }
    viewer_.setExtraSelections(selections);
}

void FindController::ListReportHits()
{
    if (bar_.isHidden() || !bar_.ReportHitsShown())
        return;
    std::string needle;
    DayHits hits;
    if (bar_.Needle(needle) && !needle.empty()) {
        std::vector<std::string> names;
        for (ReportRow& row : list_.Items())
            names.push_back(std::move(row.name));
        hits = FindInReports(state_.BaseFolder, names, needle);
    }
    bar_.ShowReportHits(std::move(hits));
    FitFindBar();
}

void FindController::FindHitActivated(int report, int line)
{
    const DayHits& day = bar_.reportHits();
    if (report < 0 || report >= static_cast<int>(day.reports.size()))
        return;
    const ReportHits& hits = day.reports[static_cast<std::size_t>(report)];
    if (line < 0 || line >= static_cast<int>(hits.lines.size()))
        return;
    // Copied before showRow_ runs, so nothing below depends on reportHits() staying the same while
    // another report is shown.
    const FoundLine found = hits.lines[static_cast<std::size_t>(line)];
    const std::size_t reportHitCount = hits.hitCount;
    const std::string name = hits.name;

    // Shown as a click on its row shows it.
    const int row = list_.RowOf(name);
    if (row < 0)
        return;  // no longer listed
    showRow_(row);
    if (state_.CurrentViewFile != state_.Path(name))
        return;  // the file has gone

    // Showing another report clears the old hits and only starts the pause; the index is needed
    // now.
    FindViewHits();
    int index = -1;
    // hitsBefore counts the hits on earlier lines, so 4 means the fifth hit, index 4. Listed
    // reports have at least one hit, so equal counts also rule out an empty viewHits_.
    if (viewHits_.size() == reportHitCount) {
        index = static_cast<int>(found.hitsBefore);  // the same hits: take it by its place among them
    } else {
        // The text to find has changed since: the first hit on that line, if any.
        QTextBlock block = viewer_.document()->findBlockByNumber(static_cast<int>(found.lineNumber) - 1);
        if (block.isValid()) {
            // A block's length includes its separator: a line at 300 with length 81 covers 300 to
            // 380, and a hit at 381 is on the next line.
            auto at = std::lower_bound(viewHits_.begin(), viewHits_.end(), block.position());
            if (at != viewHits_.end() && *at < block.position() + block.length())
                index = static_cast<int>(at - viewHits_.begin());
            else {
                viewer_.setTextCursor(QTextCursor(block));
                viewer_.centerCursor();
            }
        }
    }
    if (index >= 0)
        ShowViewHit(index, false);
    else {
        viewer_.setExtraSelections({});
        bar_.ShowCount(0, static_cast<int>(viewHits_.size()));
    }
}

}  // namespace fv
