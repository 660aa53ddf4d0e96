#include "app/command_line.hpp"

#include "product.hpp"
#include "state/run_state.hpp"

#include <cerrno>
#include <cstring>

namespace fv {

namespace {

CommandLine Refused(std::string why)
{
    return {CommandLine::Action::Refuse, std::move(why), {}};
}

// Writes a text and makes sure it got out (a full disk, a closed pipe).
bool WriteAll(std::FILE* stream, const std::string& text)
{
    return std::fputs(text.c_str(), stream) >= 0 && std::fflush(stream) == 0;
}

// An answer on standard output: status 0, or 1 with the reason on `err` when
// it could not be written.
int Answer(std::FILE* out, std::FILE* err, const std::string& text)
{
    if (WriteAll(out, text))
        return 0;
    const int error = errno;
    WriteAll(err, std::string(kCommandName) + ": cannot write the answer: " + std::strerror(error) + "\n");
    return 1;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args)
{
    bool help = false;
    bool version = false;
    bool optionsEnded = false;
    std::string dayFile;
    for (const std::string& arg : args) {
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && (arg == "-h" || arg == "--help")) {
            help = true;
        } else if (!optionsEnded && arg == "--version") {
            version = true;
        } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
            return Refused("unknown option '" + arg + "'");
        } else if (arg.empty()) {
            return Refused("an empty file name");
        } else if (!dayFile.empty()) {
            return Refused("unexpected argument '" + arg + "': only one file can be opened");
        } else {
            dayFile = arg;
        }
    }
    if (help)
        return {CommandLine::Action::ShowHelp, {}, {}};
    if (version)
        return {CommandLine::Action::ShowVersion, {}, {}};
    return {CommandLine::Action::OpenWindow, {}, dayFile};
}

std::string UsageLine()
{
    return std::string("Usage: ") + kCommandName + " [-h | --help | --version] [FILE]\n";
}

std::string HelpText()
{
    return UsageLine() +
           "View and print the day's horse-racing reports.\n"
           "\n"
           "Without an option the window opens on the race day in the folder tree\n"
           "$USERPROFILE/QuillmarshData/Furlview/ ($HOME where USERPROFILE is not set),\n"
           "which the first start makes.\n"
           "\n"
           "FILE is a race-data file to open as the day: it is checked, the day on view\n"
           "is kept in the Archive folder, and FILE is copied to Data/Furlview.DAT and\n"
           "listed. When Furlview already runs, FILE is handed to its window.\n"
           "\n"
           "  -h, --help     show this help and exit\n"
           "      --version  show the version and exit\n"
           "\n"
           "The manual page " + kCommandName + "(1) describes the folder tree, the environment\n"
           "and the exit status.\n";
}

std::string VersionText()
{
    return std::string(kProductName) + " " + kProgramVersion + " (build " + kBuildIdentifier + ")\n";
}

std::optional<int> AnswerCommandLine(const CommandLine& line, std::FILE* out, std::FILE* err)
{
    switch (line.action) {
    case CommandLine::Action::OpenWindow:
        return std::nullopt;
    case CommandLine::Action::ShowHelp:
        return Answer(out, err, HelpText());
    case CommandLine::Action::ShowVersion:
        return Answer(out, err, VersionText());
    case CommandLine::Action::Refuse:
        WriteAll(err, std::string(kCommandName) + ": " + line.refusal + "\n" + UsageLine() + "Try '" +
                          kCommandName + " --help' for more information.\n");
        return 2;
    }
    return 2;
}

}  // namespace fv
