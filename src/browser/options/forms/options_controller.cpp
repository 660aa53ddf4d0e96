/*
 * Carries an options choice from the dialog to the viewer: the dialog's answer goes into the
 * shared settings, a window job lists the day from that state and refills the list, and the row
 * then selected decides what the viewer shows. A missing dialog or one closed without OK ends the
 * command before the choice is stored.
 */
#include "browser/options/forms/options_controller.hpp"

#include "browser/list/forms/report_list.hpp"
#include "browser/options/forms/options_form.hpp"
#include "intake/day_intake.hpp"
#include "state/run_state.hpp"

#include <optional>

namespace fv {

OptionsController::OptionsController(RunState& state, TOptionsForm* dialog, ReportList& list,
                                     std::function<void(const std::string& name)> showInViewer, QWidget& window,
                                     WindowJobs& jobs)
    : WindowController(window, jobs), state_(state), dialog_(dialog), list_(list),
      showInViewer_(std::move(showInViewer)),
      options_(Command("OptionsMenu", "&Options", DuringJobs::Wait, [this] { OptionsMenuClick(); }))
{
}

void OptionsController::OptionsMenuClick()
{
    if (!dialog_)
        return;
    const std::optional<OptionsChoice> choice = dialog_->Ask();
    if (!choice)
        return;
    StoreOptionsChoice(state_.settings, *choice);
    // The user's marks and selection stay where the same reports are listed again.
    RunJob([this](Progress& progress) { list_.Refill(ListDay(state_, progress)); });
    const int now = list_.selectedRow();
    // Row -1, when nothing is selected, becomes an empty name.
    showInViewer_(now >= 0 ? list_.itemText(now) : std::string());
    list_.setFocus();
}

}  // namespace fv
