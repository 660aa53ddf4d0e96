#pragma once
// The program's command line, read before anything needs a display: the
// options that answer on standard output and end the program, and the refusal
// of anything the program does not take. Plain C++, no Qt.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace fv {

struct CommandLine {
    enum class Action {
        OpenWindow,   // no option: the program's window opens
        ShowHelp,     // -h, --help
        ShowVersion,  // --version
        Refuse,       // an option or argument the program does not take
    };
    Action action = Action::OpenWindow;
    // The refused argument and what is wrong with it ("unknown option '--x'").
    std::string refusal;
    // OpenWindow: the race-data file to open in the window, as named (empty
    // for none).
    std::string dayFile;
};

// Reads the arguments that follow the program's name: options, and at most
// one FILE, a race-data file to open (after "--" every argument is a FILE).
// A refused argument wins over any other; --help wins over --version.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

std::string HelpText();
std::string VersionText();
// One line: the options the program takes.
std::string UsageLine();

// Answers a command line that ends the program before any window: help and
// version on `out` (status 0; 1 when they cannot be written), a refusal with
// the usage line on `err` (status 2). Nothing for a command line that opens
// the window.
std::optional<int> AnswerCommandLine(const CommandLine& line, std::FILE* out, std::FILE* err);

}  // namespace fv
