/*
 * Turns the window's two schedule buttons into actions: one runs the print as a window job, the
 * other opens the spacing dialog. The print narrows the day's schedule to the checked reports'
 * tracks and writes the result to the schedule list file. Viewer and printer both work from that
 * file, so the write has to come first.
 */
#include "schedule/forms/schedule_controller.hpp"

#include "platform/core/files.hpp"
#include "platform/widgets/text_view.hpp"
#include "printing/forms/driver_printer.hpp"
#include "schedule/forms/simo_opts_form.hpp"
#include "schedule/schedule_printer.hpp"
#include "state/folder_tree.hpp"
#include "state/run_state.hpp"

#include <QPushButton>

#include <memory>
#include <string>

namespace fv {

ScheduleController::ScheduleController(RunState& state, PrinterList& printers, TSimoOpts* options,
                                       ReportView& viewer, Controls controls, ListedRows rows, QWidget& window,
                                       WindowJobs& jobs)
    : WindowController(window, jobs), state_(state), printers_(printers), options_(options), viewer_(viewer),
      rows_(std::move(rows))
{
    Answer(controls.printSchedule, &QPushButton::clicked, [this] { PrintSimoClick(); });
    Answer(controls.options, &QPushButton::clicked, [this] { optionsClick(); });
    WaitsDuringJobs(controls.printSchedule);
    WaitsDuringJobs(controls.options);
}

void ScheduleController::PrintSimoClick()
{
    // The rows are fetched inside the job, so the check marks count as they stand when it runs.
    RunJob([this](Progress& progress) { PrintSchedule(rows_(), progress); });
}

void ScheduleController::PrintSchedule(const std::vector<ReportRow>& rows, Progress& progress)
{
    const std::vector<std::string> selected = SelectScheduleLines(state_.day.ScheduleLines, CheckedNames(rows));
    WriteScheduleList(state_.BaseFolder, selected);
    viewer_.ShowFile(state_.Path(kScheduleList));
    // An empty schedule stays on view; there is nothing to print.
    if (selected.empty())
        return;

    // Whatever happens to the print, the viewer goes back to the file on view.
    auto restoreView = [this] {
        // With no file on view, or one that is gone, the schedule stays in the viewer.
        if (!state_.CurrentViewFile.empty() && FileExists(state_.CurrentViewFile))
            viewer_.ShowFile(state_.CurrentViewFile);
    };
    try {
        const std::string heading = state_.RaceDateText();
        TSimoOpts* dialog = options_;
        // Scoped to the try block, so the canvas is destroyed before the viewer is restored on
        // either path.
        QueueCanvas canvas(printers_, progress);
        // The 2-up box is read only when the question is asked; without a dialog the answer is
        // false.
        PrintScheduleList(state_.BaseFolder, state_.ScheduleOptimum, state_.ScheduleMaximum, heading,
                          [dialog] { return dialog && dialog->TwoUpChecked(); }, canvas);
    } catch (...) {
        try {
            restoreView();
        } catch (...) {
            // The print's own error is the one to show.
        }
        // Rethrows the print's error, even when restoring the view threw one of its own.
        throw;
    }
    restoreView();
}

void ScheduleController::optionsClick()
{
    if (options_)
        options_->Run();
}

}  // namespace fv
