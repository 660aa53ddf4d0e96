#pragma once
// Find in the report on view (Ctrl+F) and in every report of the list
// (Ctrl+Shift+F): the find state beside the find bar. The bar opens below the
// viewer and the window grows by its height while it is open; closing it gives
// the window back its own size. Finding only reads: the viewer keeps its
// text, the report files their bytes.
#include <QObject>
#include <QSize>

#include <functional>
#include <vector>

class QWidget;

namespace fv {

struct RunState;
class FindBar;
class ReportList;
class ReportView;

class FindController : public QObject {
    Q_OBJECT
public:
    // Finds in `viewer` and in the reports of `list`; a listed hit is shown
    // by showRow (as a click on that row of the list shows it). The keys are
    // the window's; the bar lies in the window's client area.
    FindController(RunState& state, FindBar& bar, ReportView& viewer, ReportList& list, QWidget& window,
                   std::function<void(int row)> showRow);

    // The commands of the bar and the keys.
    void FindClick();
    void FindAllClick();
    void FindCloseClick();
    void FindNextClick();
    void FindPreviousClick();
    void FindHitActivated(int report, int line);

private:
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
    QWidget& window_;
    std::function<void(int row)> showRow_;

    QSize findClosedSize_;  // the window's size with the bar closed
    int findBarTop_ = 0;
    std::vector<int> viewHits_;  // where each hit in the report on view starts
    int viewHitLength_ = 0;
    int viewHit_ = -1;           // the current one
};

}  // namespace fv
