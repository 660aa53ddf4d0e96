// bench-start [--close]
//
// Starts the program's windows exactly as the program entry does (the splash
// shown, the windows made in order, start-up run on them with the splash
// telling its stages), shows the main window and, once it is
// on screen with the first report in the viewer, prints "exposed-ns N" (the
// CLOCK_MONOTONIC time, in nanoseconds) and ends. With --close the main
// window is then closed, so that the shut-down (the merge of the day's text)
// runs as well: that is the whole program's run, and its peak memory (resident
// set, in KB) is printed as "peak-kb N", and whether the window was gone when
// the shut-down began as "hidden-at-shut-down yes" (or "no").
#include "app/splash.hpp"
#include "app/startup.hpp"
#include "app/windows.hpp"
#include "browser/window/forms/main_form.hpp"
#include "platform/cups/printers.hpp"
#include "platform/widgets/dialogs.hpp"
#include "state/run_state.hpp"

#include <QApplication>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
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
    // As the program entry does: the splash takes the day in, then the main
    // window shows.
    fv::TSplash splash;
    splash.show();
    splash.repaint();
    app.processEvents();
    fv::RunState state;
    fv::CupsPrinterList printers;
    fv::ProgramWindows windows = fv::MakeWindows(state, printers);
    fv::StartRun(state, windows, splash);
    splash.hide();
    windows.main->show();
    if (!QTest::qWaitForWindowExposed(windows.main.get(), 10000)) {
        std::fprintf(stderr, "bench-start: the main window was never shown\n");
        return 1;
    }
    if (state.CurrentViewFile.empty()) {
        std::fprintf(stderr, "bench-start: no report was shown\n");
        return 1;
    }
    timespec now {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    std::printf("exposed-ns %lld\n", now.tv_sec * 1000000000LL + now.tv_nsec);
    std::fflush(stdout);
    if (close) {
        bool hidden = false;
        windows.main->SetShutDown([&] {
            hidden = !windows.main->isVisible();
            fv::CleanUp(state, windows.main.get());
        });
        windows.main->close();
        std::printf("hidden-at-shut-down %s\n", hidden ? "yes" : "no");
        rusage usage {};
        ::getrusage(RUSAGE_SELF, &usage);
        std::printf("peak-kb %ld\n", usage.ru_maxrss);
    }
    std::fflush(nullptr);
    std::_Exit(0);
}
