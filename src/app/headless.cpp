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
#include "platform/cups/job_watch.hpp"
#include "platform/cups/printers.hpp"
#include "platform/widgets/dialogs.hpp"
#include "platform/widgets/qt_text.hpp"
#include "printing/forms/print_preview.hpp"
#include "printing/forms/printer_output.hpp"
#include "printing/print_job.hpp"
#include "printing/print_log.hpp"
#include "product.hpp"
#include "state/folder_tree.hpp"
#include "state/report_kinds.hpp"
#include "state/run_state.hpp"
#include "state/settings.hpp"

#include <QCoreApplication>
#include <QGuiApplication>

#include <cerrno>
#include <chrono>
#include <optional>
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
// The job goes into the day's print log, as a window's PRINT does: once it
// went out or failed (to be sent again from the window), and where it ended
// when the run waits for it. Returns the job's entry, its job to be followed.
// A log that cannot be written is told; the job is what the run was for.
void Record(const RunState& state, const PrintLogEntry& entry, std::FILE* err)
{
    Step(err, [&] { RecordPrintJob(state.Path(kPrintLogFile), entry); });
}

PrintLogEntry Print(RunState& state, const Catalogue& listing, int mode, PrinterList& printers, std::FILE* out,
                    std::FILE* err)
{
    RequireChecked(listing.items);
    const LocalTime now = Now();
    PrintLogEntry entry;
    entry.date = LogDate(now);
    entry.time = LogTime(now);
    entry.mode = mode;
    entry.reports = CheckedNames(listing.items);
    CurrentPrinterOutput printer(printers);
    try {
        PrintCheckedReports(state.BaseFolder, listing.items, MakePrintStamp(now), mode,
                            [] { return PaperOptions{}; }, printer);
    } catch (const std::exception& e) {
        entry.Take(printer.Job(), NotSentStatus(e.what()));
        Record(state, entry, err);
        throw;
    }
    Note(out, printer.Outcome().toStdString());
    entry.Take(printer.Job(), SentStatus(printer.Job()));
    if (entry.job != 0)
        Record(state, entry, err);
    return entry;
}

std::string LimitText(std::chrono::seconds limit)
{
    const auto count = limit.count();
    if (count % 60 == 0)
        return std::to_string(count / 60) + (count == 60 ? " minute" : " minutes");
    return std::to_string(count) + (count == 1 ? " second" : " seconds");
}

// --wait: follows the job on the scheduler until it ends or the limit has
// passed, with a line on out for each new step of its way, and a line on err
// when it did not print; returns where it is then. A job still under way at the limit
// (or at a stop signal) is left to the scheduler, which prints it when it can.
JobStatus WaitUntilEnded(const FollowedJob& job, std::chrono::seconds limit, std::FILE* out, std::FILE* err)
{
    JobStatus last = SentStatus(job);
    JobWatch watch(job.job);
    watch.Follow(
        [&](const JobLook& look) {
            JobStatus status = StatusOf(job, look);
            // The sheet count of a job being printed is not a step of its own.
            if (!status.Ended() && (status.step != last.step ||
                                    (status.step != JobStep::Printing && status.text != last.text)))
                Note(out, "PRINT: " + status.text + ".");
            last = std::move(status);
            return !last.Ended();
        },
        std::chrono::steady_clock::now() + limit);
    if (last.step == JobStep::Printed) {
        Note(out, "PRINT: " + last.text + ".");
        return last;
    }
    if (last.Ended())
        Tell(err, "PRINT: " + last.text + ".");
    else if (StopRequested())
        Tell(err, "Stopped by a signal while waiting for " + job.job.device + " (" + last.text +
                      "): the job stays with the print scheduler.");
    else
        Tell(err, "PRINT: the job on " + job.job.device + " did not end within " + LimitText(limit) + " (" +
                      last.text + "): it stays with the print scheduler.");
    return last;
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

// A printer that holds its jobs is told before anything is composed; nobody
// is there to choose, so the job goes and waits there (--wait tells how it
// ended). One that takes no jobs ends the run here.
void CheckPrinterForRun(const PrinterList& printers, std::FILE* err)
{
    const std::string hold = CheckPrinterBeforeSending(printers);
    if (!hold.empty())
        Tell(err, hold + ". The job waits there until the printer can print it.");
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
            if (line.action == CommandLine::Action::Print) {
                ChoosePrinterForRun(printers, line.printer);
                CheckPrinterForRun(printers, err);
            }
            StopIfAsked();
        }))
        return 1;

    RunState state;
    state.FirstStart = lock.firstStart;
    std::optional<PrintLogEntry> sent;
    const bool done = Step(err, [&] {
        // A day file to open makes the day on view only an archive's worth:
        // its text is not cut into report files first.
        const bool opening = !line.dayFile.empty();
        Catalogue listing = DirtyUp(state, NoProgress(), opening ? FilesMade::Never : FilesMade::Before);
        if (opening) {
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
            sent = Print(state, listing, mode, printers, out, err);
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
    if (!Step(err, [&] { WriteOptions(state.Path(kOptionsFileName), state.settings); }))
        return 1;
    // The day is closed before the wait: a stop while waiting loses nothing.
    if (!line.waitLimit || !sent || sent->job == 0)
        return 0;
    sent->status = WaitUntilEnded(sent->Followed(), *line.waitLimit, out, err);
    Record(state, *sent, err);
    return sent->status.step == JobStep::Printed ? 0 : 1;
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
