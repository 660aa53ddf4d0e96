#pragma once
// Starts the real program's windows on a temporary profile, made and started
// exactly as the program entry does, with the message box seam recording what
// would have been shown. Header-only: only the test programs that link the
// windows include it.
#include "app/windows.hpp"
#include "browser/forms/main_form.hpp"
#include "browser/forms/options_form.hpp"
#include "browser/forms/report_list.hpp"
#include "platform/core/text_lines.hpp"
#include "platform/cups/printers.hpp"
#include "platform/widgets/dialogs.hpp"
#include "sampleday/sample_day.hpp"
#include "state/run_state.hpp"
#include "support/temp_profile.hpp"

#include <QAction>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace fv {

struct RecordedMessages {
    std::vector<std::string> texts;
    RecordedMessages()
    {
        SetMessageRecorder([this](const std::string& text) { texts.push_back(text); });
    }
    ~RecordedMessages() { SetMessageRecorder(nullptr); }
};

// The printers a window test sees unless it asks for the scheduler's list.
inline PrinterList& NoPrinters()
{
    static FixedPrinterList none({}, "");
    return none;
}

struct StartedProgram {
    RunState state;
    RecordedMessages messages;
    ProgramWindows windows;
    TMainForm* form = nullptr;
    TOptionsForm* options = nullptr;

    explicit StartedProgram(PrinterList& printers = NoPrinters())
    {
        windows = MakeWindows(state, printers);
        form = windows.main.get();
        options = windows.options;
        StartRun(state, windows);
    }
    ~StartedProgram()
    {
        if (form)
            form->close();
    }
    ReportList& list() { return form->reportList(); }
    // Runs a menu command the way a user's click does: its action by name,
    // through the window's event guard.
    void Trigger(const char* actionName)
    {
        QAction* action = form->findChild<QAction*>(actionName);
        ASSERT_NE(action, nullptr) << actionName;
        action->trigger();
    }
    std::vector<std::string> Items()
    {
        std::vector<std::string> items;
        for (int row = 0; row < list().itemCount(); ++row)
            items.push_back(list().itemText(row));
        return items;
    }
};

// The window tests' fixture: the program started on the sample day in a
// temporary profile, its main window shown (not yet waited for).
class ShownProgram : public ::testing::Test {
protected:
    void StartShown()
    {
        sampleday::WriteSampleDay(profile.base(), {});
        program = std::make_unique<StartedProgram>();
        program->form->show();
    }
    ReportList& list() { return program->list(); }

    TempProfile profile;
    std::unique_ptr<StartedProgram> program;
};

}  // namespace fv
