#pragma once
// The program's windows, made in their fixed order (main window, options
// dialog, scratch editor, PCL printer dialog, schedule dialog), each dialog
// handed to the main window that opens it. The program entry and the window
// tests make them the same way.
#include "platform/core/progress.hpp"

#include <memory>

namespace fv {

struct RunState;
class TMainForm;
class TOptionsForm;
class TEditForm;
class TPrinterXForm;
class TSimoOpts;
class PrinterList;

struct ProgramWindows {
    // The dialogs are children of the main window, which owns them.
    std::unique_ptr<TMainForm> main;
    TOptionsForm* options = nullptr;
    TEditForm* edit = nullptr;
    TPrinterXForm* printerX = nullptr;
    TSimoOpts* simoOpts = nullptr;

    ProgramWindows();
    ProgramWindows(ProgramWindows&&) noexcept;
    ProgramWindows& operator=(ProgramWindows&&) noexcept;
    ~ProgramWindows();
};

// Makes the five windows; every print path prints on the current printer of
// `printers`, which the PCL printer dialog chooses among.
ProgramWindows MakeWindows(RunState& state, PrinterList& printers);

// Runs start-up (a failing step is shown through the event guard), shows
// what it reached in the main window, and gives the main window the shut-down
// to run when it closes. Taking the day in tells progress. The report files
// are still being made when it returns (those of the first report stand).
void StartRun(RunState& state, ProgramWindows& windows, Progress& progress = NoProgress());

}  // namespace fv
