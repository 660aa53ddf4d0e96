#pragma once
// The program's command line, read before anything needs a display: the
// options that answer on standard output and end the program, the runs
// without a window (--print, --pdf, --list), and the refusal of anything the
// program does not take. Plain C++, no Qt.
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace fv {

// How long --print --wait waits at most for the scheduler to finish the job.
inline constexpr std::chrono::seconds kPrintWaitLimit{600};

struct CommandLine {
    enum class Action {
        OpenWindow,   // no option: the program's window opens
        ShowHelp,     // -h, --help
        ShowVersion,  // --version
        Print,        // --print: PRINT of the day's reports without a window
        SavePdf,      // --pdf OUT: the same sheets into a PDF file
        List,         // --list: the report list on standard output
        Refuse,       // an option or argument the program does not take
    };
    Action action = Action::OpenWindow;
    // The refused argument and what is wrong with it ("unknown option '--x'").
    std::string refusal;
    // OpenWindow: the race-data file to open in the window, as named (empty
    // for none). Print, SavePdf: the race-data file of --day, opened as the
    // day before anything is printed (empty for none).
    std::string dayFile;
    // SavePdf: the PDF file to write, as named.
    std::string pdfFile;
    // Print, SavePdf: the print mode of --mode (0 to 7) for this run only.
    std::optional<int> mode;
    // Print: the printer of --printer (a queue, "name" or "name/instance")
    // for this run only; empty for the current printer.
    std::string printer;
    // Print: with --wait or --wait-for, how long the run waits for the
    // print scheduler to finish the job (nothing: the run ends once the job
    // is handed over).
    std::optional<std::chrono::seconds> waitLimit;

    // The run takes the day without opening the window.
    bool Headless() const { return action == Action::Print || action == Action::SavePdf || action == Action::List; }
};

// Reads the arguments that follow the program's name: options (an option's
// value as the next argument or after "="), and at most one FILE, a
// race-data file to open in the window (after "--" every argument is a
// FILE). --print, --pdf and --list exclude each other and a FILE; --mode and
// --day go with --print or --pdf; --printer, --wait and --wait-for with
// --print only. A refused
// argument wins over any other; --help wins over --version, and both over the
// rest.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

std::string HelpText();
std::string VersionText();
// The forms of the command line the program takes, one a line.
std::string UsageLine();

// Writes a text on a stream and makes sure it got out (a full disk, a closed
// pipe): false when it did not.
bool WriteAll(std::FILE* stream, const std::string& text);

// Answers a command line that ends the program before any window: help and
// version on `out` (status 0; 1 when they cannot be written), a refusal with
// the usage line on `err` (status 2). Nothing for a command line that opens
// the window or runs without one.
std::optional<int> AnswerCommandLine(const CommandLine& line, std::FILE* out, std::FILE* err);

}  // namespace fv
