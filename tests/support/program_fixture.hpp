#pragma once
// Starts the real program's windows on a temporary profile, made and started
// exactly as the program entry does, with the message box seam recording what
// would have been shown. Header-only: only the test programs that link the
// windows include it.
#include "app/program.hpp"
#include "app/windows.hpp"
#include "browser/window/forms/main_form.hpp"
#include "browser/options/forms/options_form.hpp"
#include "browser/list/forms/report_list.hpp"
#include "platform/core/text_lines.hpp"
#include "platform/cups/printers.hpp"
#include "platform/widgets/dialogs.hpp"
#include "sampleday/sample_day.hpp"
#include "state/run_state.hpp"
#include "support/temp_profile.hpp"

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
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

// The application of the window tests.
inline QApplication& App()
{
    return *qobject_cast<QApplication*>(QCoreApplication::instance());
}

// The main window the program entry has shown; none before (or after).
inline TMainForm* ShownMainWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* main = qobject_cast<TMainForm*>(w); main && main->isVisible())
            return main;
    return nullptr;
}

// Runs the program entry in this process (with the start's day file, if
// any) and looks at its shown main window every 20 ms until `look` says it
// is done; the window is then closed. Returns the entry's exit status.
inline int RunAndWatch(const std::function<bool(TMainForm&)>& look, const std::string& dayFile = {})
{
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        TMainForm* form = ShownMainWindow();
        if (form && look(*form)) {
            watch.stop();
            form->close();
        }
    });
    watch.start();
    const int status = RunFurlview(App(), dayFile);
    watch.stop();
    return status;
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
// temporary profile, its main window shown, and what the tests ask of it.
class ShownProgram : public ::testing::Test {
protected:
    // Starts the program on the sample day and shows its main window (not
    // yet waited for). With printFlags, the options file holds that print
    // flags digit, as the last run left it, and the default other lines.
    void StartShown(std::optional<char> printFlags = std::nullopt, PrinterList& printers = NoPrinters())
    {
        if (sampleDays > 1)
            sampleday::WriteRaceDataFile(profile.base(), sampleday::MakeLargeDayText(sampleDays), 15338);
        else
            sampleday::WriteSampleDay(profile.base(), {});
        if (printFlags)
            profile.Write("QuillmarshData/Furlview/Exec/Furlview.OPT",
                          std::string("0000\r\nAXE\r\n@ABCDEFGHIJKLMNOPQRSTUVWXYZ\r\n") + *printFlags + "7\r\n");
        program = std::make_unique<StartedProgram>(printers);
        program->form->show();
    }

    TMainForm& form() { return *program->form; }
    RunState& state() { return program->state; }
    ReportList& list() { return program->list(); }
    std::string Viewer() { return program->form->ViewerText(); }
    // A row's report file as the viewer shows it.
    std::string FileView(int row) { return ReadLinesJoined(profile.Base(list().itemText(row))); }
    void Trigger(const char* actionName) { program->Trigger(actionName); }

    int RowOf(const std::string& name) { return list().RowOf(name); }
    // The row of the k-th report of a kind (its name's first letter).
    int RowOfKind(char kind, int k = 0)
    {
        for (int row = 0; row < list().itemCount(); ++row) {
            const std::string text = list().itemText(row);
            if (!text.empty() && text[0] == kind && k-- == 0)
                return row;
        }
        return -1;
    }
    // The row of the k-th report of the list (spacers not counted).
    int Report(int k)
    {
        for (int row = 0; row < list().itemCount(); ++row)
            if (!list().itemText(row).empty() && k-- == 0)
                return row;
        return -1;
    }
    int FirstSpacer() { return RowOf(""); }
    // A click on a row, scrolled into view first, as a user makes it.
    void ClickRow(int row)
    {
        list().scrollToItem(list().item(row));
        QTest::mouseClick(list().viewport(), Qt::LeftButton, {}, list().visualItemRect(list().item(row)).center());
    }
    // The rows as a print job takes them.
    std::vector<ReportRow> Items() { return list().Items(); }

    // Runs `open`, which shows a modal dialog of type Dialog, and `act` on
    // that dialog while it is open; act must close it. Work before the dialog
    // (a preview's sheets) lets the event loop run, so the dialog is looked
    // for at every turn until it is on screen.
    template <class Dialog>
    void WhileOpen(const std::function<void()>& open, const std::function<void(Dialog&)>& act)
    {
        bool ran = false;
        QTimer look;
        look.setInterval(1);
        QObject::connect(&look, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible())
                return;
            look.stop();
            auto* dialog = qobject_cast<Dialog*>(modal);
            if (!dialog) {
                ADD_FAILURE() << "another dialog opened: " << modal->metaObject()->className();
                modal->close();
                return;
            }
            ran = true;
            act(*dialog);
            if (dialog->isVisible()) {
                ADD_FAILURE() << "the dialog was left open";
                dialog->reject();
            }
        });
        look.start();
        open();
        look.stop();
        EXPECT_TRUE(ran);
    }

    TempProfile profile;
    // The day StartShown writes: the sample day, or a large day made of this
    // many sample days.
    int sampleDays = 1;
    std::unique_ptr<StartedProgram> program;
};

}  // namespace fv
