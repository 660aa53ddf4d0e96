#include "app/headless.hpp"

#include "app/command_line.hpp"
#include "app/startup.hpp"
#include "app/tree_lock.hpp"
#include "browser/archive/archive.hpp"
#include "browser/day/day_file.hpp"
#include "platform/core/clock.hpp"
#include "platform/core/files.hpp"
#include "platform/core/progress.hpp"
#include "platform/core/stop_request.hpp"
#include "platform/cups/printers.hpp"
#include "platform/widgets/dialogs.hpp"
#include "platform/widgets/qt_text.hpp"
#include "printing/forms/print_preview.hpp"
#include "printing/forms/printer_output.hpp"
#include "printing/print_job.hpp"
#include "product.hpp"
#include "state/folder_tree.hpp"
#include "state/report_kinds.hpp"
#include "state/run_state.hpp"
#include "state/settings.hpp"

#include <QCoreApplication>
#include <QGuiApplication>

#include <cerrno>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>

namespace fv {

namespace {

// A message as one line: its lines joined with a blank.
std::string OneLine(std::string text)
{
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    for (char& c : text)
        if (c == '\n')
            c = ' ';
    return text;
}

void Tell(std::FILE* stream, const std::string& text)
{
    WriteAll(stream, std::string(kCommandName) + ": " + OneLine(text) + "\n");
}

// Runs a step; a failure is told on err and gives false.
bool Step(std::FILE* err, const std::function<void()>& step)
{
    try {
        step();
        return true;
    } catch (const std::bad_alloc&) {
        Tell(err, "Out of memory.");
    } catch (const std::exception& e) {
        Tell(err, e.what());
    }
    return false;
}

void StopIfAsked()
{
    if (StopRequested())
        throw std::runtime_error("Stopped by a signal.");
}

// Writes text on out and makes sure it got there (a full disk, a closed pipe).
void Write(std::FILE* out, const std::string& text)
{
    if (!WriteAll(out, text))
        throw std::runtime_error(std::string("Cannot write the answer: ") + std::strerror(errno));
}

// The report list as the window shows it: a line for each report (spacer rows
// have none), in list order: its name, its kind's letter and its check mark,
// separated by tabs.
void WriteList(std::FILE* out, const Catalogue& listing)
{
    std::string text;
    for (const ReportRow& row : listing.items) {
        if (row.name.empty())
            continue;
        const ReportKind* kind = KindOf(row.name);
        text += Cp437ToQString(row.name).toStdString();
        text += '\t';
        text += kind ? std::string(1, kind->letter) : std::string("-");
        text += row.checked ? "\tchecked\n" : "\tunchecked\n";
    }
    Write(out, text);
}

// A note of what was done, for the log of whoever started the run; one
// that cannot be written changes nothing of what was done.
void Note(std::FILE* out, const std::string& text)
{
    WriteAll(out, text + "\n");
}

// PRINT as a window just opened would run it: the PCL printer options'
// "Legal" and "Duplex" boxes start unchecked at every start, and PRINT takes
// its paper from them.
void Print(RunState& state, const Catalogue& listing, int mode, PrinterList& printers, std::FILE* out)
{
    RequireChecked(listing.items);
    CurrentPrinterOutput printer(printers);
    PrintCheckedReports(state.BaseFolder, listing.items, MakePrintStamp(Now()), mode,
                        [] { return PaperOptions{}; }, printer);
    Note(out, printer.Outcome().toStdString());
}

// Save as PDF as a window just opened would run it, into the file named.
void SaveAsPdf(const RunState& state, const Catalogue& listing, int mode, const PrinterList& printers,
               const std::string& path, std::FILE* out)
{
    RequireChecked(listing.items);
    WithPrintSheets(state.BaseFolder, listing.items, MakePrintStamp(Now()), mode, PaperOptions{}, NoProgress(),
                    [&](const ModeSheets& sheets) { SavePdf(sheets, path, printers); });
    Note(out, "Saved as PDF: " + path);
}

// The printer of the run: the one named for it becomes the current one (the
// list is the run's own, so nothing of it outlives the run), or else the
// current printer, which must be there.
void ChoosePrinterForRun(PrinterList& printers, const std::string& name)
{
    // Reading the scheduler's list may wait for it; a stop ends that wait,
    // and the run.
    const std::string current = printers.CurrentDeviceName();
    StopIfAsked();
    if (name.empty()) {
        if (current.empty())
            throw std::runtime_error(printers.NoPrinterMessage());
        return;
    }
    const int index = printers.IndexOf(name);
    if (index < 0)
        throw std::runtime_error(printers.Count() == 0
                                     ? printers.NoPrinterMessage()
                                     : "Cannot print on " + name + ": the print scheduler has no such printer.");
    printers.SetCurrent(index);
}

}  // namespace

int RunHeadless(const CommandLine& line, PrinterList& printers, std::FILE* out, std::FILE* err)
{
    // The tree's lock, never its door: a window that runs is not handed
    // anything, and a window started meanwhile is told that a copy runs.
    // Without a lock the run cannot know that nobody else works on the
    // tree: it does nothing.
    const TreeLock lock = LockFolderTree(kInstanceLockWaitMs);
    if (lock.state != TreeLock::State::Held) {
        Tell(err, lock.state == TreeLock::State::HeldByAnother ? kRunningMessage : lock.problem);
        return 1;
    }

    // The printer is found before the day is taken in, so that a run without
    // one changes nothing; a stop asked for by now ends the run here.
    if (!Step(err, [&] {
            if (line.action == CommandLine::Action::Print)
                ChoosePrinterForRun(printers, line.printer);
            StopIfAsked();
        }))
        return 1;

    RunState state;
    state.FirstStart = lock.firstStart;
    const bool done = Step(err, [&] {
        Catalogue listing = DirtyUp(state);
        if (!line.dayFile.empty()) {
            // A stop asked for while the day is being opened undoes the open.
            const OpenedDay opened = OpenDay(state, ReadDayFile(line.dayFile, state.UserID), NoProgress(), StopIfAsked);
            listing = opened.listing;
            if (!opened.kept.name.empty())
                Note(out, "Kept the day that was on view as " + ArchivePath(state.BaseFolder, opened.kept.name));
            // One asked for once the open was done leaves the new day standing.
            if (StopRequested())
                throw std::runtime_error("Stopped by a signal: " + line.dayFile + " had been opened as the day.");
        }
        StopIfAsked();
        // The mode and the printer of this run only: the settings keep theirs.
        const int mode = line.mode.value_or(state.Print.mode);
        switch (line.action) {
        case CommandLine::Action::Print:
            Print(state, listing, mode, printers, out);
            break;
        case CommandLine::Action::SavePdf:
            SaveAsPdf(state, listing, mode, printers, line.pdfFile, out);
            break;
        case CommandLine::Action::List:
            WriteList(out, listing);
            break;
        default:
            throw std::logic_error("not a run without a window");
        }
    });

    // The close: the report files go back into the day's text. The options
    // are written as a close writes them only when the run did its work; after
    // a failure they stay as the last close left them.
    const bool merged = Step(err, [&] { MergeDayBack(state); });
    if (!done || !merged)
        return 1;
    return Step(err, [&] { WriteOptions(state.Path(kOptionsFileName), state.settings); }) ? 0 : 1;
}

namespace {

void OnStopSignal(int)
{
    NoteStopRequest();
}

// A stop signal (SIGTERM from a timer's manager, Ctrl+C in a shell) ends the
// run at its next step, or ends a wait for the print scheduler within a
// second; the close then runs, so nothing is lost. A second one ends the
// process at once.
void NoteStopSignals()
{
    OnStopSignals(OnStopSignal, true);
}

}  // namespace

int RunHeadlessProgram(const char* programName, const CommandLine& line)
{
    NoteStopSignals();
    LetOversizeWritesFail();
    // Nobody is there to answer a box or a prompt.
    SendMessagesToStandardError();
    // Nothing is shown: Qt's offscreen platform serves the fonts and the
    // printers of the driver modes and the PDF file, with a display or
    // without one (a display named in a timer's environment may be long
    // gone). Only a platform the user names is taken instead.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application sees no argument: the command line is the program's.
    int argc = 1;
    char* argv[] = {const_cast<char*>(programName), nullptr};
    std::unique_ptr<QCoreApplication> app;
    if (line.action == CommandLine::Action::List)
        app = std::make_unique<QCoreApplication>(argc, argv);
    else
        app = std::make_unique<QGuiApplication>(argc, argv);
    QCoreApplication::setApplicationName(QString::fromUtf8(kProductName));
    QCoreApplication::setApplicationVersion(QString::fromUtf8(kProgramVersion));

    if (line.action == CommandLine::Action::List) {
        FixedPrinterList none({}, "");
        return RunHeadless(line, none, stdout, stderr);
    }
    CupsPrinterList printers;
    return RunHeadless(line, printers, stdout, stderr);
}

}  // namespace fv
