#pragma once
// The schedule commands of the main window: "Print Simo Schedule" (the
// schedule lines of the checked reports' tracks shown in the viewer and
// printed on the current printer) and "line spacing options" (its dialog).
#include "platform/core/progress.hpp"
#include "platform/widgets/window_controller.hpp"
#include "state/report_row.hpp"

#include <vector>

class QPushButton;

namespace fv {

struct RunState;
class PrinterList;
class ReportView;
class TSimoOpts;

class ScheduleController : public WindowController {
    Q_OBJECT
public:
    // The main window's schedule buttons.
    struct Controls {
        QPushButton* printSchedule = nullptr;  // "Print Simo Schedule"
        QPushButton* options = nullptr;        // "line spacing options"
    };

    // The schedule of the rows that `rows` gives is shown in `viewer` while
    // it prints; the file on view (state.CurrentViewFile) comes back
    // afterwards.
    ScheduleController(RunState& state, PrinterList& printers, TSimoOpts* options, ReportView& viewer,
                       Controls controls, ListedRows rows, QWidget& window, WindowJobs& jobs);

private:
    // The events of the two buttons; the print runs as one of the window's jobs.
    void PrintSimoClick();
    void optionsClick();

    // Selects, keeps, shows and prints the schedule of the checked rows'
    // tracks, under the race date; an empty selection stays on view and
    // prints nothing. Sending the job to the queue tells progress (and stops
    // when it says so).
    void PrintSchedule(const std::vector<ReportRow>& rows, Progress& progress);

    RunState& state_;
    PrinterList& printers_;
    TSimoOpts* options_;
    ReportView& viewer_;
    ListedRows rows_;
};

}  // namespace fv
