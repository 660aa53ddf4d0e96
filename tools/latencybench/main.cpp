// bench-latency [--days N] [--print] [--only TEXT] [--gaps] [--grab PNG]
//
// The event-loop latency probe. Starts the program as its entry does (the
// splash taking the day in, then the windows) on a temporary profile holding
// a day of N sample days (34, about 16 MB, unless told), then runs every long
// command the way a user does: a click on PRINT or a menu command, its
// prompts answered through the program's prompt seams. Meanwhile a timer
// fires every 5 ms; the longest gap between two of its firings is the
// longest the program did not answer. Prints one line per command,
//   latency <command> <longest gap ms> <command ms>
// then "latency-worst <ms>". With --only, only the commands whose name holds
// TEXT run (start-up always does). With --gaps every gap over 30 ms is told on
// the error stream with the progress then on screen.
//
// With --print, PRINT runs too, on the current printer: run the probe beside
// the private scheduler (scripts/test-cups build/bench-latency --print),
// whose loopback printers take the jobs, never beside a real one.
//
// With --grab the probe instead saves a picture of the main window with the
// progress of a Save as PDF on top to PNG (for the README) and ends.
#include "app/splash.hpp"
#include "latencybench/latency_probe.hpp"
#include "app/windows.hpp"
#include "browser/window/forms/main_form.hpp"
#include "browser/list/forms/report_list.hpp"
#include "platform/cups/printers.hpp"
#include "platform/widgets/dialogs.hpp"
#include "platform/widgets/up_down.hpp"
#include "platform/widgets/work_progress.hpp"
#include "printing/forms/print_preview.hpp"
#include "sampleday/sample_day.hpp"
#include "sampleday/tool_profile.hpp"
#include "state/run_state.hpp"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

namespace fs = std::filesystem;

namespace {

using fv::bench::LatencyProbe;

bool showGaps = false;

// The text of the progress window on screen, if any.
QString ShownProgress()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* text = window->findChild<QLabel*>("ProgressText"))
            return text->text();
    return "(none shown)";
}

double g_worst = 0;

void Report(const std::string& name, std::pair<double, double> figures)
{
    std::printf("latency %-34s %8.1f %10.1f\n", name.c_str(), figures.first, figures.second);
    std::fflush(stdout);
    g_worst = std::max(g_worst, figures.first);
}

// Runs a command under the probe.
void Measure(LatencyProbe& probe, const std::string& name, const std::function<void()>& command)
{
    probe.Start();
    command();
    Report(name, probe.Stop());
}

void Trigger(fv::TMainForm& form, const char* action)
{
    if (QAction* a = form.findChild<QAction*>(action))
        a->trigger();
}

// A new profile whose race-data file holds the day of `days` sample days;
// returns the profile folder.
std::string MakeProfile(int days)
{
    const std::string profile = fv::sampleday::MakeToolProfile("bench-latency");
    fv::sampleday::WriteRaceDataFile(profile + "QuillmarshData/Furlview/", fv::sampleday::MakeLargeDayText(days),
                                     15338);
    return profile;
}

// The main window with the progress window of a Save as PDF on top, once the
// progress shows a sheet well into the job.
bool GrabProgress(fv::TMainForm& form, fv::RunState& state, const std::string& profile, const char* png)
{
    state.Print.mode = 2;
    fv::SetNextFileAnswer(profile + "day.pdf");
    bool saved = false;
    QTimer look;
    look.setInterval(20);
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto* window = form.findChild<QDialog*>("WorkProgress");
        auto* text = window ? window->findChild<QLabel*>("ProgressText") : nullptr;
        if (!text || !text->text().startsWith("Composing sheet") || text->text().startsWith("Composing sheet 1 "))
            return;
        const int sheet = text->text().section(' ', 2, 2).remove(',').toInt();
        if (sheet < 812)
            return;
        look.stop();
        // The main window with the progress window where it stands on it.
        // (The offscreen grab has no window frame: a plain border stands in.)
        QImage picture = form.grab().toImage();
        QPainter painter(&picture);
        const QRect at(window->geometry().topLeft() - form.geometry().topLeft(), window->size());
        painter.fillRect(at, window->palette().color(QPalette::Window));
        painter.drawPixmap(at.topLeft(), window->grab());
        painter.setPen(window->palette().color(QPalette::Dark));
        painter.drawRect(at.adjusted(0, 0, -1, -1));
        painter.end();
        saved = picture.save(QString::fromLocal8Bit(png));
        window->reject();  // Cancel
    });
    look.start();
    Trigger(form, "SavePdfMenu");
    return saved;
}

}  // namespace

int main(int argc, char** argv)
{
    int days = 34;
    std::string only;
    const char* grab = nullptr;
    bool print = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--gaps") == 0)
            showGaps = true;
        else if (std::strcmp(argv[i], "--print") == 0)
            print = true;
        else if (i + 1 == argc)
            break;
        else if (std::strcmp(argv[i], "--days") == 0)
            days = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--only") == 0)
            only = argv[++i];
        else if (std::strcmp(argv[i], "--grab") == 0)
            grab = argv[++i];
    }
    if (!std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The offscreen platform's notes on window hints are noise here.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type != QtDebugMsg && type != QtInfoMsg && !text.contains("propagateSizeHints"))
            std::fprintf(stderr, "%s\n", qPrintable(text));
    });
    const std::string profile = MakeProfile(days);

    QApplication app(argc, argv);
    int result = 0;
    {
        fv::SetMessageRecorder([](const std::string& text) { std::fprintf(stderr, "message: %s\n", text.c_str()); });
        LatencyProbe probe([](double gap) {
            if (showGaps && gap > 30)
                std::fprintf(stderr, "  gap %.1f ms, progress: %s\n", gap, qPrintable(ShownProgress()));
        });
        fv::CupsPrinterList printers;
        fv::RunState state;

        // Start-up: the splash takes the day in, as the program entry does.
        fv::TSplash splash;
        splash.show();
        app.processEvents();
        probe.Start();
        fv::ProgramWindows windows = fv::MakeWindows(state, printers);
        fv::StartRun(state, windows, splash);
        Report("start-up (the splash)", probe.Stop());
        splash.hide();
        fv::TMainForm& form = *windows.main;
        form.show();
        app.processEvents();

        if (grab) {
            result = GrabProgress(form, state, profile, grab) ? 0 : 1;
        } else {
            auto wanted = [&](const std::string& name) { return only.empty() || name.find(only) != std::string::npos; };
            auto* printButton = form.findChild<QPushButton*>("PrintButton");
            const bool printer = print && !printers.CurrentDeviceName().empty();
            for (int mode : {2, 7}) {
                const std::string label = " (mode " + std::to_string(mode) + ")";
                state.Print.mode = mode;
                if (wanted("Save as PDF" + label))
                    Measure(probe, "Save as PDF" + label, [&] {
                        fv::SetNextFileAnswer(profile + "day.pdf");
                        Trigger(form, "SavePdfMenu");
                    });
                if (wanted("Preview" + label))
                    Measure(probe, "Preview" + label, [&] {
                        // Closed once it is on screen with its first page drawn.
                        QTimer close;
                        close.setInterval(1);
                        QObject::connect(&close, &QTimer::timeout, [&close] {
                            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                            if (!dialog || !dialog->isVisible() || dialog->objectName() != "PrintPreview")
                                return;
                            close.stop();
                            QApplication::processEvents();
                            dialog->reject();
                        });
                        close.start();
                        Trigger(form, "PreviewMenu");
                    });
                if (printer && wanted("PRINT" + label))
                    Measure(probe, "PRINT" + label, [&] { printButton->click(); });
            }
            if (printer && wanted("PRINT Current View"))
                Measure(probe, "PRINT Current View", [&] { Trigger(form, "test1"); });
            if (printer && wanted("Print Simo Schedule"))
                Measure(probe, "Print Simo Schedule",
                        [&] { form.findChild<QPushButton*>("PrintSimo")->click(); });
            if (wanted("Archive Save"))
                Measure(probe, "Archive Save", [&] {
                    fv::SetNextTextAnswer("BIGDAY");
                    Trigger(form, "FileMenuSave");
                });
            if (wanted("Archive Load"))
                Measure(probe, "Archive Load", [&] {
                    fv::SetNextTextAnswer("BIGDAY");
                    Trigger(form, "FileMenuLoad");
                });
            if (wanted("Options")) {
                // A new number of performance lines re-limits every E report.
                QTimer answer;
                answer.setInterval(1);
                QObject::connect(&answer, &QTimer::timeout, [&] {
                    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                    if (!dialog || dialog->objectName() != "OptionsForm")
                        return;
                    answer.stop();
                    dialog->findChild<fv::UpDown*>("emaxupdown")->stepUp();
                    probe.Start();  // the listing, from OK on
                    dialog->findChild<QPushButton*>("OptionsOk")->click();
                });
                answer.start();
                Trigger(form, "OptionsMenu");
                Report("Options (a new number of lines)", probe.Stop());
            }
            std::printf("latency-worst %.1f\n", g_worst);
        }
        form.close();
    }
    fs::remove_all(profile);
    return result;
}
