#pragma once
// The schedule commands of the main window: "Print Simo Schedule" (the
// schedule lines of the checked reports' tracks shown in the viewer and
// printed on the current printer) and "line spacing options" (its dialog).
#include "platform/core/progress.hpp"
#include "state/report_row.hpp"

#include <vector>

namespace fv {

struct RunState;
class PrinterList;
class ReportView;
class TSimoOpts;

class ScheduleController {
public:
    // The schedule is shown in `viewer` while it prints; the file on view
    // (state.CurrentViewFile) comes back afterwards.
    ScheduleController(RunState& state, PrinterList& printers, TSimoOpts* options, ReportView& viewer);

    // Selects, keeps, shows and prints the schedule of the checked rows'
    // tracks, under the race date; an empty selection stays on view and
    // prints nothing. Sending the job to the queue tells progress (and stops
    // when it says so).
    void PrintSchedule(const std::vector<ReportRow>& rows, Progress& progress = NoProgress());
    void OpenOptions();

private:
    RunState& state_;
    PrinterList& printers_;
    TSimoOpts* options_;
    ReportView& viewer_;
};

}  // namespace fv
