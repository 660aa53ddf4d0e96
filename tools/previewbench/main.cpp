// bench-preview [--runs N]
// bench-preview --grab PNG [MODE]
//
// Starts the program's windows on a temporary profile holding the sample day,
// checks reports in list order until the job makes 20 sheets in the print
// mode, and times "Preview" from the menu command until the preview window is
// on screen with every page drawn, in each of the eight modes (the median of
// N runs, 5 unless told). Prints one line per mode on the error stream and
// then one line, for the slowest mode:
//   preview-open-20-sheets <ms>
// With --grab it instead opens the preview of MODE (7, "PCL Landscape 6pt",
// unless told) on the same kind of job and saves a picture of the window to
// PNG, showing the first sheet with a panel in each column (PCL modes).
#include "app/windows.hpp"
#include "browser/window/forms/main_form.hpp"
#include "browser/list/forms/report_list.hpp"
#include "platform/core/clock.hpp"
#include "platform/cups/printers.hpp"
#include "platform/widgets/dialogs.hpp"
#include "printing/pcl_painter.hpp"
#include "printing/print_job.hpp"
#include "printing/print_modes.hpp"
#include "printing/sheet_progress.hpp"
#include "printing/forms/print_preview.hpp"
#include "printing/win_composer.hpp"
#include "printing/pcl_composer.hpp"
#include "sampleday/sample_day.hpp"
#include "sampleday/tool_profile.hpp"
#include "state/folder_tree.hpp"
#include "state/run_state.hpp"

#include <QAction>
#include <QApplication>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QToolBar>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The sheets the mode makes of these report items.
int SheetsOf(const std::string& base, int mode, const std::vector<fv::ReportRow>& items)
{
    fv::WritePrintFile(base, items, fv::MakePrintStamp(fv::Now()));
    const fv::PrintModeRow& row = fv::PrintModeAt(mode);
    int sheets = 0;
    if (row.family == fv::PrintFamily::Pcl) {
        const fv::ModeJob job(base, mode, {});
        sheets = static_cast<int>(fv::ReadPclFile(job.PclStream()).sheets.size());
    } else {
        sheets = static_cast<int>(fv::CountDriverSheets(base, fv::kPrintFile, *row.driver));
    }
    fs::remove(base + fv::kPrintFile);
    fs::remove(base + fv::kPclOutputFile);
    return sheets;
}

// Checks reports in list order, skipping any that would take the job past
// `target` sheets; returns the sheets of the job checked.
int CheckReportsFor(fv::ReportList& list, const std::string& base, int mode, int target)
{
    std::vector<fv::ReportRow> items;
    for (int row = 0; row < list.itemCount(); ++row) {
        list.setChecked(row, false);
        items.push_back({list.itemText(row), false});
    }
    int sheets = 0;
    for (int row = 0; row < list.itemCount() && sheets < target; ++row) {
        if (items[static_cast<std::size_t>(row)].name.empty())
            continue;
        items[static_cast<std::size_t>(row)].checked = true;
        const int with = SheetsOf(base, mode, items);
        if (with > target) {
            items[static_cast<std::size_t>(row)].checked = false;
            continue;
        }
        sheets = with;
        list.setChecked(row, true);
    }
    return sheets;
}

}  // namespace

int main(int argc, char** argv)
{
    // The offscreen platform's notes on window hints are noise here.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type != QtDebugMsg && type != QtInfoMsg && !text.contains("propagateSizeHints"))
            std::fprintf(stderr, "%s\n", qPrintable(text));
    });
    int runs = 5;
    const char* grab = nullptr;
    int grabMode = 7;
    if (argc == 3 && std::strcmp(argv[1], "--runs") == 0) {
        runs = std::max(1, std::atoi(argv[2]));
    } else if ((argc == 3 || argc == 4) && std::strcmp(argv[1], "--grab") == 0) {
        grab = argv[2];
        if (argc == 4)
            grabMode = std::clamp(std::atoi(argv[3]), 0, fv::kPrintModeCount - 1);
    } else if (argc != 1) {
        std::fprintf(stderr, "usage: bench-preview [--runs N] | --grab PNG [MODE]\n");
        return 2;
    }
    if (!std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);

    const std::string profile = fv::sampleday::MakeToolProfile("bench-preview");
    const std::string base = profile + "QuillmarshData/Furlview/";

    QApplication app(argc, argv);
    int result = 0;
    {
        fv::sampleday::WriteSampleDay(base, {});
        fv::SetMessageRecorder([](const std::string& text) { std::fprintf(stderr, "message: %s\n", text.c_str()); });
        fv::FixedPrinterList none({}, "");
        fv::RunState state;
        fv::ProgramWindows windows = fv::MakeWindows(state, none);
        fv::StartRun(state, windows);
        windows.main->show();
        QAction* preview = windows.main->findChild<QAction*>("PreviewMenu");

        double slowest = 0;
        if (grab) {
            state.Print.mode = grabMode;
            CheckReportsFor(windows.main->reportList(), state.BaseFolder, state.Print.mode, 20);
            bool saved = false;
            fv::SetPreviewInspector([&](QPrintPreviewDialog& dialog) {
                dialog.resize(1280, 860);
                dialog.show();
                QApplication::processEvents();
                // The first sheet with a panel in each column, whole in view.
                auto* view = dialog.findChild<QPrintPreviewWidget*>();
                const fv::PclJob job =
                    fv::PrintModeAt(grabMode).family == fv::PrintFamily::Pcl ? fv::ReadPclFile(state.BaseFolder + fv::kPclOutputFile) : fv::PclJob{};
                for (std::size_t i = 0; i < job.sheets.size(); ++i)
                    if (std::any_of(job.sheets[i].runs.begin(), job.sheets[i].runs.end(),
                                    [](const fv::PclTextRun& run) { return run.x > 3000; })) {
                        // Through the tool bar, so that its page box follows.
                        for (QAction* action : dialog.findChild<QToolBar*>()->actions())
                            if (action->text() == "Next page")
                                for (std::size_t step = 0; step < i; ++step)
                                    action->trigger();
                        break;
                    }
                view->fitInView();
                // The page box follows the view once it has scrolled.
                for (int pass = 0; pass < 5; ++pass)
                    QApplication::processEvents();
                saved = dialog.grab().save(QString::fromLocal8Bit(grab));
                dialog.close();
            });
            preview->trigger();
            runs = 0;
            result = saved ? 0 : 1;
        }
        for (int mode = 0; runs > 0 && mode < fv::kPrintModeCount; ++mode) {
            state.Print.mode = mode;
            const int sheets = CheckReportsFor(windows.main->reportList(), state.BaseFolder, mode, 20);
            std::vector<double> times;
            int pages = 0;
            for (int run = 0; run < runs; ++run) {
                const auto start = std::chrono::steady_clock::now();
                double ms = 0;
                fv::SetPreviewInspector([&](QPrintPreviewDialog& dialog) {
                    dialog.show();
                    QApplication::processEvents();
                    dialog.grab();  // every visible page drawn, as on screen
                    pages = dialog.findChild<QPrintPreviewWidget*>()->pageCount();
                    ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
                    dialog.close();
                });
                preview->trigger();
                times.push_back(ms);
            }
            std::sort(times.begin(), times.end());
            const double median = times[times.size() / 2];
            std::fprintf(stderr, "mode %d %s: %d sheets, preview pages %d, opens in %.1f ms\n", mode,
                         std::string(fv::PrintModeAt(mode).label).c_str(), sheets, pages, median);
            slowest = std::max(slowest, median);
            if (pages != sheets)
                result = 1;
        }
        fv::SetPreviewInspector(nullptr);
        if (!grab)
            std::printf("preview-open-20-sheets %.0f\n", slowest);
        windows.main->close();
    }
    fs::remove_all(profile);
    return result;
}
