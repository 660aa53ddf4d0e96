// bench-start [--close]
//
// Starts the program's windows exactly as the program entry does (the windows
// made in order, start-up run on them), shows the main window and ends once
// it is on screen with the first report in the viewer. With --close the main
// window is then closed, so that the shut-down (the merge of the day's text)
// runs as well: that is the whole program's run, and its peak memory (resident
// set, in KB) is printed as "peak-kb N".
#include "app/windows.hpp"
#include "browser/forms/main_form.hpp"
#include "platform/cups/printers.hpp"
#include "platform/widgets/dialogs.hpp"
#include "state/run_state.hpp"

#include <QApplication>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/resource.h>

int main(int argc, char** argv)
{
    bool close = argc > 1 && std::strcmp(argv[1], "--close") == 0;
    QApplication app(argc, argv);
    // A message the start-up would show ends the run: the figure would be
    // that of a failed start.
    fv::SetMessageRecorder([](const std::string& text) {
        std::fprintf(stderr, "bench-start: %s\n", text.c_str());
        std::_Exit(1);
    });
    fv::RunState state;
    fv::CupsPrinterList printers;
    fv::ProgramWindows windows = fv::MakeWindows(state, printers);
    fv::StartRun(state, windows);
    windows.main->show();
    if (!QTest::qWaitForWindowExposed(windows.main.get(), 10000)) {
        std::fprintf(stderr, "bench-start: the main window was never shown\n");
        return 1;
    }
    if (state.CurrentViewFile.empty()) {
        std::fprintf(stderr, "bench-start: no report was shown\n");
        return 1;
    }
    if (close) {
        windows.main->close();
        rusage usage {};
        ::getrusage(RUSAGE_SELF, &usage);
        std::printf("peak-kb %ld\n", usage.ru_maxrss);
    }
    std::fflush(nullptr);
    std::_Exit(0);
}
