#pragma once
// Starts the real main window on a temporary profile, with the message box seam
// recording what would have been shown. Header-only: only the test programs that
// link the windows include it.
#include "app/run_state.hpp"
#include "browser/main_form.hpp"
#include "browser/options_form.hpp"
#include "browser/report_list.hpp"
#include "platform/dialogs.hpp"
#include "platform/text_lines.hpp"
#include "support/temp_profile.hpp"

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

struct StartedProgram {
    RunState state;
    RecordedMessages messages;
    std::unique_ptr<TMainForm> form;
    std::unique_ptr<TOptionsForm> options;

    StartedProgram()
    {
        form = std::make_unique<TMainForm>(state);
        options = std::make_unique<TOptionsForm>(state, form.get());
        form->SetOptionsForm(options.get());
    }
    ~StartedProgram()
    {
        options.reset();
        if (form)
            form->close();
    }
    ReportList& list() { return form->reportList(); }
    std::vector<std::string> Items()
    {
        std::vector<std::string> items;
        for (int row = 0; row < list().itemCount(); ++row)
            items.push_back(list().itemText(row));
        return items;
    }
};

}  // namespace fv
