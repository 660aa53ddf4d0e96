/*
 * Creates the main window with its four dialogs, then carries a run from start-up to the point
 * where the window can close properly. MakeWindows comes first, because StartRun needs the main
 * window to show errors and the day's list.
 */
#include "app/windows.hpp"

#include "app/startup.hpp"
#include "browser/editor/forms/edit_form.hpp"
#include "browser/window/forms/main_form.hpp"
#include "browser/options/forms/options_form.hpp"
#include "platform/widgets/event_guard.hpp"
#include "platform/widgets/screen_place.hpp"
#include "printing/forms/printer_x_form.hpp"
#include "schedule/forms/simo_opts_form.hpp"
#include "state/run_state.hpp"

namespace fv {

// Defaulted here, where TMainForm is a complete type, as the unique_ptr needs to delete it.
ProgramWindows::ProgramWindows() = default;
ProgramWindows::ProgramWindows(ProgramWindows&&) noexcept = default;
ProgramWindows& ProgramWindows::operator=(ProgramWindows&&) noexcept = default;
ProgramWindows::~ProgramWindows() = default;

ProgramWindows MakeWindows(RunState& state, PrinterList& printers)
{
    KeepDialogsOnScreen();
    ProgramWindows w;
    w.main = std::make_unique<TMainForm>(state, printers);
    w.options = new TOptionsForm(state, w.main.get());
    w.edit = new TEditForm(w.main.get());
    w.printerX = new TPrinterXForm(printers, w.main.get());
    w.simoOpts = new TSimoOpts(state, w.main.get());
    w.main->SetDialogs({w.options, w.edit, w.printerX, w.simoOpts});
    return w;
}

void StartRun(RunState& state, ProgramWindows& windows, Progress& progress)
{
    TMainForm& form = *windows.main;
    Catalogue listing;
    // If start-up throws, the listing stays empty and the steps below still run.
    Guarded(&form, [&] { listing = DirtyUp(state, progress); });
    progress.Pause();
    form.ShowStart(listing);
    // Held by reference, so the run state must outlive the main window's close.
    form.SetShutDown([&state, &form] { CleanUp(state, &form); });
}

}  // namespace fv
