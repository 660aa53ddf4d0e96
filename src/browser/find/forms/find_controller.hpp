#pragma once
// Find in the report on view (Ctrl+F) and in every report of the list
// (Ctrl+Shift+F): the find state beside the find bar. The bar opens below the
// viewer and the window grows by the bar's row while it is open (moving up if
// it would leave the screen); the hits of every report take the lower part
// of the viewer's room. Closing the bar gives the window and the viewer back
// their own sizes. Finding only reads: the viewer keeps its text, the report
// files their bytes.
#include "platform/widgets/window_controller.hpp"

#include <QPointer>
#include <QRect>
#include <QSize>

#include <functional>
#include <vector>

namespace fv {

struct RunState;
class FindBar;
class ReportList;
class ReportView;

class FindController : public WindowController {
    Q_OBJECT
public:
    // Finds in `viewer` and in the reports of `list`; a listed hit is shown
    // by showRow (as a click on that row of the list shows it). The keys are
    // the window's; the bar lies in the window's client area. Finding stays
    // open while a job runs.
    FindController(RunState& state, FindBar& bar, ReportView& viewer, ReportList& list,
                   std::function<void(int row)> showRow, QWidget& window, WindowJobs& jobs);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The commands of the bar and the keys.
    void FindClick();
    void FindAllClick();
    void FindCloseClick();
    void FindNextClick();
    void FindPreviousClick();
    void FindHitActivated(int report, int line);

    // Where the hits of every report lie in the window's client area of the
    // given height (without the bar).
    QRect ReportHitsArea(int clientHeight) const;
    void OpenFindBar();
    void FitFindBar();
    void FindViewHits();
    void SearchView();
    // The next or previous hit in the report on view, or the first of the
    // text just typed.
    void StepViewHit(bool forward);
    void ShowViewHit(int index, bool wrapped);
    void HighlightViewHits();
    void ListReportHits();

    RunState& state_;
    FindBar& bar_;
    ReportView& viewer_;
    ReportList& list_;
    std::function<void(int row)> showRow_;
    QPointer<QWidget> client_;  // the bar's parent, the window's client area
    QPointer<FindBar> barAlive_;

    QSize findClosedSize_;  // the window's size with the bar closed
    QRect viewerRoom_;      // the viewer's own place
    int findBarTop_ = 0;
    std::vector<int> viewHits_;  // where each hit in the report on view starts
    int viewHitLength_ = 0;
    int viewHit_ = -1;           // the current one
};

}  // namespace fv
