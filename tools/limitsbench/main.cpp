// bench-limits view|edit FILE
//
// Opens FILE in the report viewer (as the main window shows a report) or in
// the scratch editor (as "ScratchX" opens it), shows the window and waits
// until it is on screen, then prints the time from the start of the load in
// milliseconds, the process's peak memory (resident set, in KB) and whether
// the file was shown or refused with a message:
//
//   view-ms 412 peak-kb 98304 shown
#include "browser/editor/forms/edit_form.hpp"
#include "platform/widgets/text_view.hpp"

#include <QApplication>
#include <QTest>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <sys/resource.h>

namespace {

long PeakKb()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3 || (std::strcmp(argv[1], "view") != 0 && std::strcmp(argv[1], "edit") != 0)) {
        std::fprintf(stderr, "usage: bench-limits view|edit FILE\n");
        return 2;
    }
    const bool view = std::strcmp(argv[1], "view") == 0;
    const std::string path = argv[2];
    QApplication app(argc, argv);

    std::unique_ptr<QWidget> window;
    const auto start = std::chrono::steady_clock::now();
    std::string result = "shown";
    try {
        if (view) {
            auto viewer = std::make_unique<fv::ReportView>();
            viewer->resize(666, 545);
            viewer->ShowFile(path);
            window = std::move(viewer);
        } else {
            auto editor = std::make_unique<fv::TEditForm>();
            editor->LoadFile(path);
            window = std::move(editor);
        }
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get(), 600000)) {
            std::fprintf(stderr, "bench-limits: the window was never shown\n");
            return 1;
        }
        app.processEvents();
    } catch (const std::exception& e) {
        result = std::string("refused: ") + e.what();
    }
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    std::printf("%s-ms %lld peak-kb %ld %s\n", argv[1], static_cast<long long>(ms.count()), PeakKb(), result.c_str());
    std::fflush(nullptr);
    std::_Exit(0);
}
