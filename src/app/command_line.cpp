/*
 * Turns the program's arguments into one CommandLine value and answers the ones that need no run.
 * ParseCommandLine first collects flags, commands and option values in a single pass, then checks
 * how they combine, and only then fills the fields, so the later steps can rely on values already
 * tested. It prints nothing itself: a refusal travels as text inside the result. AnswerCommandLine
 * takes that result and either writes help, version or the refusal and gives an exit status, or
 * gives nothing, which tells the caller to go on with the run.
 */
#include "app/command_line.hpp"

#include "product.hpp"
#include "state/run_state.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <map>
#include <string_view>
#include <utility>

namespace fv {

namespace {

CommandLine Of(CommandLine::Action action)
{
    CommandLine line;
    line.action = action;
    return line;
}

// The reason is stored bare, without program name or line end; AnswerCommandLine adds both when it
// prints it.
CommandLine Refused(std::string why)
{
    CommandLine line = Of(CommandLine::Action::Refuse);
    line.refusal = std::move(why);
    return line;
}

// The options that take a value, and what the value must be.
struct ValueOption {
    std::string_view name;
    std::string_view value;
};
// Each `value` text is worded to follow "needs" in the refusal. A name added here is accepted with
// any non-empty value until ParseCommandLine gets a check for it, an entry in `companions` and a
// field to copy it to.
constexpr ValueOption kValueOptions[] = {
    {"--pdf", "the PDF file to write"},
    {"--mode", "a print mode from 0 to 7"},
    {"--printer", "a printer's queue name"},
    {"--day", "a race-data file"},
    {"--wait-for", "a number of seconds from 1 to 86400"},
};

// The pointer leads into the static table, so it stays valid. Flags without a value are not in the
// table, which is why "--wait=5" ends as an unknown option.
const ValueOption* ValueOptionNamed(std::string_view name)
{
    for (const ValueOption& option : kValueOptions)
        if (option.name == name)
            return &option;
    return nullptr;
}

// A print mode as one digit 0 to 7.
std::optional<int> ModeNumber(const std::string& text)
{
    // Exactly one character is taken, so "07" and "+7" give nothing.
    if (text.size() != 1 || text[0] < '0' || text[0] > '7')
        return std::nullopt;
    return text[0] - '0';
}

// The seconds of --wait-for: a whole number from 1 to a day.
std::optional<std::chrono::seconds> WaitSeconds(const std::string& text)
{
    // Digits only and at most five of them: std::stoi then sees 99999 at most and can neither
    // throw nor overflow. "00060" passes as 60, while "000060" is refused for its length.
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const int seconds = std::stoi(text);
    if (seconds < 1 || seconds > 86400)
        return std::nullopt;
    return std::chrono::seconds(seconds);
}

// An answer on standard output: status 0, or 1 with the reason on `err` when
// it could not be written.
int Answer(std::FILE* out, std::FILE* err, const std::string& text)
{
    if (WriteAll(out, text))
        return 0;
    // Saved first, because the write to `err` may change errno before the reason is put into
    // words.
    const int error = errno;
    WriteAll(err, std::string(kCommandName) + ": cannot write the answer: " + std::strerror(error) + "\n");
    return 1;
}

}  // namespace

bool WriteAll(std::FILE* stream, const std::string& text)
{
    // A buffered stream can accept the text and fail only when flushed, so both results count. The
    // text goes out as a C string and would end at an embedded null character.
    return std::fputs(text.c_str(), stream) >= 0 && std::fflush(stream) == 0;
}

CommandLine ParseCommandLine(const std::vector<std::string>& args)
{
    bool help = false;
    bool version = false;
    bool optionsEnded = false;
    bool wait = false;
    std::string file;
    // --print, --pdf and --list as given, and the values of the options
    // that take one.
    std::vector<std::string> commands;
    // std::less<> lets count() look up a plain character pointer without building a string.
    std::map<std::string, std::string, std::less<>> values;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-" is too short to be an option and counts as a file name.
        const bool option = !optionsEnded && arg.size() > 1 && arg[0] == '-';
        // Only the first "--" ends the options; a second one is taken as a file name.
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (option && (arg == "-h" || arg == "--help")) {
            help = true;
        } else if (option && arg == "--version") {
            version = true;
        } else if (option && (arg == "--print" || arg == "--list")) {
            commands.push_back(arg);
        } else if (option && arg == "--wait") {
            if (wait)
                return Refused("--wait is given twice");
            wait = true;
        } else if (option) {
            // Without "=", find gives npos and the whole argument becomes the name. The split is
            // at the first "=", so "--pdf=a=b.pdf" names the file "a=b.pdf".
            const std::string name = arg.substr(0, arg.find('='));
            const ValueOption* valued = ValueOptionNamed(name);
            if (!valued)
                return Refused("unknown option '" + arg + "'");
            // A following argument that looks like an option is not taken as the value: "--pdf
            // -x.pdf" is refused, but "--pdf=-x.pdf" works. Taking the next argument also advances
            // `i`, so it is not read again as a file.
            std::optional<std::string> value;
            if (name.size() < arg.size())
                value = arg.substr(name.size() + 1);
            else if (i + 1 < args.size() && !(args[i + 1].size() > 1 && args[i + 1][0] == '-'))
                value = args[++i];
            // A missing and an empty value get the same message; a wrong one is quoted, as in
            // "--mode needs a print mode from 0 to 7, not '9'".
            if (!value || value->empty() || (name == "--mode" && !ModeNumber(*value)) ||
                (name == "--wait-for" && !WaitSeconds(*value)))
                return Refused(name + " needs " + std::string(valued->value) +
                               (value && !value->empty() ? ", not '" + *value + "'" : std::string()));
            // emplace leaves an existing entry alone and reports false, which reveals the
            // repetition.
            if (!values.emplace(name, *value).second)
                return Refused(name + " is given twice");
            // --pdf is a command as well as an option with a value, so it joins the list that the
            // exclusion check reads.
            if (name == "--pdf")
                commands.push_back(name);
        } else if (arg.empty()) {
            // An empty `file` means that none was given, so an empty argument cannot be stored as
            // one.
            return Refused("an empty file name");
        } else if (!file.empty()) {
            return Refused("unexpected argument '" + arg + "': only one file can be opened");
        } else {
            file = arg;
        }
    }

    const std::string command = commands.empty() ? std::string() : commands.front();
    // Only the first two commands are named, even if more were given.
    if (commands.size() > 1)
        return Refused(commands[1] == command ? command + " is given twice"
                                              : command + " and " + commands[1] + " cannot be given together");
    if (!command.empty() && !file.empty())
        return Refused("unexpected argument '" + file + "': " + command +
                       " opens no window (name a race-data file with --day)");
    // Each option that goes with a command, and the commands it goes with.
    const std::pair<const char*, std::vector<std::string>> companions[] = {
        {"--mode", {"--print", "--pdf"}},
        {"--day", {"--print", "--pdf"}},
        {"--printer", {"--print"}},
        {"--wait-for", {"--print"}},
    };
    for (const auto& [name, with] : companions) {
        // With no command given, `command` is empty and matches no list, so "--mode 3" alone is
        // refused too. The message has room for two commands at most.
        if (values.count(name) && std::find(with.begin(), with.end(), command) == with.end())
            return Refused(std::string(name) + " goes with " +
                           (with.size() == 1 ? with[0] : with[0] + " or " + with[1]) + " only");
    }
    if (wait && command != "--print")
        return Refused("--wait goes with --print only");
    // Standing after the checks, help does not excuse a bad combination: "--help --mode 3" is
    // refused.
    if (help)
        return Of(CommandLine::Action::ShowHelp);
    if (version)
        return Of(CommandLine::Action::ShowVersion);

    CommandLine line;
    // operator[] yields an empty string for an option not given, which the fields read as none. A
    // file beside a command was refused above, so no name is lost here.
    line.dayFile = command.empty() ? file : values["--day"];
    if (command == "--print")
        line.action = CommandLine::Action::Print;
    else if (command == "--pdf")
        line.action = CommandLine::Action::SavePdf;
    else if (command == "--list")
        line.action = CommandLine::Action::List;
    line.pdfFile = values["--pdf"];
    line.printer = values["--printer"];
    // The text passed ModeNumber in the loop, so this second conversion gives a number.
    if (values.count("--mode"))
        line.mode = ModeNumber(values["--mode"]);
    // An explicit limit wins over the flag: "--wait --wait-for 30" waits 30 seconds, "--wait"
    // alone 600.
    if (values.count("--wait-for"))
        line.waitLimit = WaitSeconds(values["--wait-for"]);
    else if (wait)
        line.waitLimit = kPrintWaitLimit;
    return line;
}

std::string UsageLine()
{
    const std::string name = kCommandName;
    const std::string indent(7, ' ');  // under the name after "Usage: "
    // The third line is indented by the name's length plus one more, so its options stand under
    // those of --print.
    return "Usage: " + name + " [FILE]\n" +
           indent + name + " --print [--mode N] [--printer QUEUE] [--day FILE]\n" +
           indent + std::string(name.size() + 1, ' ') + "[--wait | --wait-for SECONDS]\n" +
           indent + name + " --pdf OUT.pdf [--mode N] [--day FILE]\n" +
           indent + name + " --list\n" +
           indent + name + " -h | --help | --version\n";
}

std::string HelpText()
{
    // Limits such as "at most 10 minutes" and "0 to 7" are written out here and must be changed
    // along with kPrintWaitLimit and ModeNumber.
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
           "Without a window (no display needed; refused while the window is open):\n"
           "  --print          print the reports the options check by default, as PRINT\n"
           "                   in a window just opened does, then close as the window does\n"
           "  --pdf OUT.pdf    write the same sheets into the PDF file OUT.pdf\n"
           "  --list           list the reports: name, kind and checked or unchecked,\n"
           "                   separated by tabs, one report a line\n"
           "  --mode N         print in mode N (0 to 7) this time, not the saved one\n"
           "  --printer QUEUE  print on QUEUE this time, not on the current printer\n"
           "  --day FILE       open the race-data file FILE as the day first\n"
           "  --wait           with --print: wait until the print scheduler has printed\n"
           "                   the job (at most 10 minutes); the exit status is 0 only\n"
           "                   when it reports the job completed\n"
           "  --wait-for SECONDS  the same, waiting at most SECONDS\n"
           "\n"
           "  -h, --help       show this help and exit\n"
           "      --version    show the version and exit\n"
           "\n"
           "The manual page " + kCommandName + "(1) describes the folder tree, the environment,\n"
           "the exit status and a timer that prints every morning.\n";
}

std::string VersionText()
{
    return std::string(kProductName) + " " + kProgramVersion + " (build " + kBuildIdentifier + ")\n";
}

std::optional<int> AnswerCommandLine(const CommandLine& line, std::FILE* out, std::FILE* err)
{
    switch (line.action) {
    case CommandLine::Action::OpenWindow:
    case CommandLine::Action::Print:
    case CommandLine::Action::SavePdf:
    case CommandLine::Action::List:
        return std::nullopt;
    case CommandLine::Action::ShowHelp:
        return Answer(out, err, HelpText());
    case CommandLine::Action::ShowVersion:
        return Answer(out, err, VersionText());
    case CommandLine::Action::Refuse:
        // The result of this write is not looked at: the status is 2 whether or not the message
        // got out.
        WriteAll(err, std::string(kCommandName) + ": " + line.refusal + "\n" + UsageLine() + "Try '" +
                          kCommandName + " --help' for more information.\n");
        return 2;
    }
    // Reached only by a value outside the enumerators, which ends like a refusal but without a
    // message.
    return 2;
}

}  // namespace fv
