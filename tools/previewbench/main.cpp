// bench-preview [--days N] [--mode M]... [--runs R]
// bench-preview --grab PNG [--days N] [--mode M] [--page P] [--two] [--width W --height H]
//
// Times the print preview as a user meets it. Starts the program's windows on
// a temporary profile whose race-data file holds a day of N sample days (34,
// about 16 MB, unless told), every report checked as at the start, and then,
// in each print mode asked for (2, "WIN Portrait 7pt", and 7, "PCL Landscape
// 6pt", unless told), R times (5 unless told):
//   - composes the job alone: the print file of the checked reports written
//     and the mode's composer run over it, drawing nothing (the driver
//     composer on a canvas that draws nothing, the PCL composer into its
//     stream);
//   - runs "Preview" from the menu, as a click would, and times it until the
//     preview window is on screen with its first page drawn, while a timer
//     firing every 5 ms keeps the longest stretch the program did not answer;
//   - in the open preview presses Page Down five times and End once, each
//     timed until the window is drawn again, and closes it with Escape;
//   - keeps the peak memory of the process from the command on against the
//     memory it held just before it (the main window's own).
// Prints one line per mode on the error stream and then, the worst over the
// modes (medians over the runs, the largest peak):
//   preview-sheets <sheets of the slowest mode>
//   preview-compose-ms <composing alone, in the mode whose preview is slowest>
//   preview-open-ms <command to page 1 drawn>
//   preview-next-ms <next page>
//   preview-last-ms <last page>
//   preview-gap-ms <longest unanswered stretch while the preview opens>
//   preview-peak-mb <peak memory over the window's own>
// With --grab it instead opens the preview of mode M (7 unless told) on page
// P (1 unless told), two pages side by side with --two, in a window of W x H
// (1280 x 860 unless told), and saves a picture of the window to PNG.
#include "app/windows.hpp"
#include "browser/list/forms/report_list.hpp"
#include "browser/window/forms/main_form.hpp"
#include "latencybench/latency_probe.hpp"
#include "platform/core/clock.hpp"
#include "platform/cups/printers.hpp"
#include "platform/widgets/dialogs.hpp"
#include "printing/pcl_composer.hpp"
#include "printing/print_job.hpp"
#include "printing/print_modes.hpp"
#include "printing/sheet_progress.hpp"
#include "sampleday/sample_day.hpp"
#include "sampleday/tool_profile.hpp"
#include "state/folder_tree.hpp"
#include "state/run_state.hpp"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using fv::bench::Clock;
using fv::bench::LatencyProbe;
using fv::bench::Ms;

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A line of /proc/self/status, in kB.
long StatusKb(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::atol(line.c_str() + std::strlen(field));
    return 0;
}

// From now on the peak memory counts anew.
void ResetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// The preview window once it is on screen, or null.
QDialog* ShownPreview()
{
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    return dialog && dialog->isVisible() && dialog->objectName() == "PrintPreview" ? dialog : nullptr;
}

// Runs "Preview" and, once the window is on screen, `look` on it; the
// preview is closed afterwards if `look` left it open.
void WithPreview(QAction& preview, const std::function<void(QDialog&)>& look)
{
    QTimer watch;
    watch.setInterval(1);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QDialog* dialog = ShownPreview();
        if (!dialog)
            return;
        watch.stop();
        look(*dialog);
        if (dialog->isVisible())
            dialog->reject();
    });
    watch.start();
    preview.trigger();
}

// The window drawn as on screen (every widget in sight painted).
void Drawn(QDialog& dialog)
{
    QApplication::processEvents();
    dialog.grab();
}

// Composing the job alone, as the preview's command must before it can show
// anything: the print file written and the mode's composer run over it.
double ComposeAlone(const fv::RunState& state, fv::TMainForm& form, int mode)
{
    const auto start = Clock::now();
    fv::RunPrintJob(state.BaseFolder, [&] {
        fv::WritePrintFile(state.BaseFolder, form.reportList().Items(), fv::MakePrintStamp(fv::Now()));
        const fv::ModeJob job(state.BaseFolder, mode, {});
        if (job.mode().family == fv::PrintFamily::Driver)
            fv::CountDriverSheets(state.BaseFolder, fv::kPrintFile, *job.mode().driver);
    });
    return Ms(Clock::now() - start);
}

struct ModeFigures {
    int mode = 0;
    int sheets = 0;
    double compose = 0, open = 0, next = 0, last = 0, gap = 0;
    double peakMb = 0;
};

ModeFigures MeasureMode(fv::RunState& state, fv::TMainForm& form, int mode, int runs)
{
    ModeFigures figures;
    figures.mode = mode;
    state.Print.mode = mode;
    QAction& preview = *form.findChild<QAction*>("PreviewMenu");
    std::vector<double> compose, open, next, last, gap;
    LatencyProbe probe;
    for (int run = 0; run < runs; ++run) {
        compose.push_back(ComposeAlone(state, form, mode));
        const long before = StatusKb("VmRSS:");
        ResetPeak();
        probe.Start();
        const auto start = Clock::now();
        WithPreview(preview, [&](QDialog& dialog) {
            Drawn(dialog);
            open.push_back(Ms(Clock::now() - start));
            gap.push_back(probe.Stop().first);
            if (auto* page = dialog.findChild<QSpinBox*>("PreviewPage"))
                figures.sheets = page->maximum();
            QWidget* keys = dialog.focusWidget() ? dialog.focusWidget() : &dialog;
            for (int step = 0; step < 5; ++step) {
                const auto pressed = Clock::now();
                QTest::keyClick(keys, Qt::Key_PageDown);
                Drawn(dialog);
                next.push_back(Ms(Clock::now() - pressed));
            }
            const auto pressed = Clock::now();
            QTest::keyClick(keys, Qt::Key_End);
            Drawn(dialog);
            last.push_back(Ms(Clock::now() - pressed));
            QTest::keyClick(keys, Qt::Key_Escape);
        });
        figures.peakMb = std::max(figures.peakMb, (StatusKb("VmHWM:") - before) / 1024.0);
    }
    figures.compose = Median(compose);
    figures.open = Median(open);
    figures.next = Median(next);
    figures.last = Median(last);
    figures.gap = *std::max_element(gap.begin(), gap.end());
    return figures;
}

bool Grab(fv::RunState& state, fv::TMainForm& form, int mode, int page, bool two, QSize size, const char* png)
{
    state.Print.mode = mode;
    bool saved = false;
    WithPreview(*form.findChild<QAction*>("PreviewMenu"), [&](QDialog& dialog) {
        dialog.resize(size);
        Drawn(dialog);
        if (two)
            if (auto* button = dialog.findChild<QWidget*>("PreviewTwoPages"))
                QTest::mouseClick(button, Qt::LeftButton);
        if (auto* box = dialog.findChild<QSpinBox*>("PreviewPage"))
            box->setValue(page);
        // The thumbnails in sight are made one a turn, after the pages.
        for (int turn = 0; turn < 60; ++turn) {
            QApplication::processEvents();
            QTest::qWait(5);
        }
        saved = dialog.grab().save(QString::fromLocal8Bit(png));
    });
    return saved;
}

}  // namespace

int main(int argc, char** argv)
{
    int days = 34, runs = 5, page = 1;
    std::vector<int> modes;
    const char* grab = nullptr;
    bool two = false;
    QSize size(1280, 860);
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool value = i + 1 < argc;
        if (arg == "--two")
            two = true;
        else if (arg == "--days" && value)
            days = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--mode" && value)
            modes.push_back(std::clamp(std::atoi(argv[++i]), 0, fv::kPrintModeCount - 1));
        else if (arg == "--runs" && value)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--page" && value)
            page = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--width" && value)
            size.setWidth(std::max(400, std::atoi(argv[++i])));
        else if (arg == "--height" && value)
            size.setHeight(std::max(300, std::atoi(argv[++i])));
        else if (arg == "--grab" && value)
            grab = argv[++i];
        else {
            std::fprintf(stderr, "usage: bench-preview [--days N] [--mode M]... [--runs R]\n"
                                 "       bench-preview --grab PNG [--days N] [--mode M] [--page P] [--two] "
                                 "[--width W --height H]\n");
            return 2;
        }
    }
    if (modes.empty())
        modes = grab ? std::vector<int>{7} : std::vector<int>{2, 7};
    if (!std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The offscreen platform's notes on window hints are noise here.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type != QtDebugMsg && type != QtInfoMsg && !text.contains("propagateSizeHints"))
            std::fprintf(stderr, "%s\n", qPrintable(text));
    });

    const std::string profile = fv::sampleday::MakeToolProfile("bench-preview");
    fv::sampleday::WriteRaceDataFile(profile + "QuillmarshData/Furlview/", fv::sampleday::MakeLargeDayText(days), 15338);

    QApplication app(argc, argv);
    int result = 0;
    {
        fv::SetMessageRecorder([&result](const std::string& text) {
            std::fprintf(stderr, "message: %s\n", text.c_str());
            result = 1;
        });
        fv::FixedPrinterList none({}, "");
        fv::RunState state;
        fv::ProgramWindows windows = fv::MakeWindows(state, none);
        fv::StartRun(state, windows);
        fv::TMainForm& form = *windows.main;
        form.show();
        app.processEvents();

        if (grab) {
            if (!Grab(state, form, modes.front(), page, two, size, grab))
                result = 1;
        } else {
            ModeFigures worst;
            for (int mode : modes) {
                const ModeFigures f = MeasureMode(state, form, mode, runs);
                std::fprintf(stderr,
                             "mode %d %s: %d sheets; composing alone %.1f ms, preview to page 1 drawn %.1f ms, "
                             "next page %.1f ms, last page %.1f ms, longest unanswered %.1f ms, peak +%.1f MB\n",
                             mode, std::string(fv::PrintModeAt(mode).label).c_str(), f.sheets, f.compose, f.open,
                             f.next, f.last, f.gap, f.peakMb);
                if (f.open >= worst.open) {
                    worst.mode = f.mode;
                    worst.sheets = f.sheets;
                    worst.compose = f.compose;
                    worst.open = f.open;
                }
                worst.next = std::max(worst.next, f.next);
                worst.last = std::max(worst.last, f.last);
                worst.gap = std::max(worst.gap, f.gap);
                worst.peakMb = std::max(worst.peakMb, f.peakMb);
            }
            std::printf("preview-sheets %d\npreview-compose-ms %.1f\npreview-open-ms %.1f\npreview-next-ms %.1f\n"
                        "preview-last-ms %.1f\npreview-gap-ms %.1f\npreview-peak-mb %.1f\n",
                        worst.sheets, worst.compose, worst.open, worst.next, worst.last, worst.gap, worst.peakMb);
        }
        form.close();
    }
    fs::remove_all(profile);
    return result;
}
