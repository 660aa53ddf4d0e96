// The program's command line, run as a process with no display at all: help,
// version and refusals are answered before anything needs one (a program
// that reached for the window system would abort instead).
#include "app/command_line.hpp"
#include "product.hpp"
#include "support/host.hpp"
#include "support/case_names.hpp"
#include "support/program_run.hpp"

#include <gtest/gtest.h>

#include <string>

namespace fv {
namespace {

// One run of the program and what it must answer. The rows are written as plain aggregates, so the
// order of the fields matters.
struct CommandLineCase {
    // Describes the row in failure messages and, through CaseName, names its test, so no two rows
    // may share a text.
    const char* what;
    QStringList args;
    // The exit status: 0 for an answer given, 1 when the answer could not be written, 2 for a
    // refused command line.
    int status;
    // An empty text here is stricter than a prefix: standard output must then hold nothing.
    std::string outStart;   // what standard output starts with
    std::string errHas;     // a text standard error holds ("" : it stays empty)
    // Sends standard output to kFullDevice, where writing the answer has to fail. The default lets
    // the other rows leave it out.
    bool outToFullDisk = false;
};

// GoogleTest finds this through the argument's type, so it must stay in the same namespace as the
// struct. Without it a failing row would be shown as raw bytes.
void PrintTo(const CommandLineCase& c, std::ostream* os)
{
    *os << c.what;
}

// The version row compares this whole line, newline included, so the build number has to match the
// program's exactly.
const std::string kVersion = std::string("Furlview ") + kProgramVersion + " (build 1519872491)\n";
// Used for the help answers and for the end of some refusals. Both strings must stay above kCases,
// because these objects are initialized in the order of their definitions and the rows copy their
// text.
const std::string kUsage =
    "Usage: furlview [FILE]\n"
    "       furlview --print [--mode N] [--printer QUEUE] [--day FILE]\n"
    "                [--wait | --wait-for SECONDS]\n"
    "       furlview --pdf OUT.pdf [--mode N] [--day FILE]\n"
    "       furlview --list\n"
    "       furlview -h | --help | --version\n";

// The rows also fix which answer wins when several apply: a refusal before help, and help before
// version, whatever the order of the arguments. An option that needs a value does not take the
// next option for it, so "--pdf --mode 3" is refused for its missing file. After "--" the text
// "--help" counts as the one file, which makes "--version" a second one.
const CommandLineCase kCases[] = {
    {"version", {"--version"}, 0, kVersion, ""},
    {"help", {"--help"}, 0, kUsage + "View and print", ""},
    {"short help", {"-h"}, 0, kUsage, ""},
    {"help wins over version", {"--version", "--help"}, 0, kUsage, ""},
    {"unknown option", {"--bogus"}, 2, "", "furlview: unknown option '--bogus'\n" + kUsage},
    {"a refusal wins over help", {"--help", "-x"}, 2, "", "unknown option '-x'"},
    {"one file at a time", {"a.dat", "b.dat"}, 2, "", "unexpected argument 'b.dat': only one file can be opened"},
    {"Qt's own options are refused too", {"-platform", "offscreen"}, 2, "", "unknown option '-platform'"},
    {"after -- options are file names", {"--", "--help", "--version"}, 2, "", "unexpected argument '--version'"},
    {"an empty file name", {""}, 2, "", "an empty file name"},
    {"version onto a full disk", {"--version"}, 1, "", "cannot write the answer", true},
    // The runs without a window, in the combinations they take.
    {"print and list together", {"--print", "--list"}, 2, "", "--print and --list cannot be given together\n" + kUsage},
    {"print twice", {"--print", "--print"}, 2, "", "--print is given twice"},
    {"a mode twice", {"--print", "--mode", "1", "--mode=2"}, 2, "", "--mode is given twice"},
    {"pdf without its file", {"--pdf"}, 2, "", "--pdf needs the PDF file to write\n"},
    {"pdf followed by an option", {"--pdf", "--mode", "3"}, 2, "", "--pdf needs the PDF file to write\n"},
    {"an empty pdf file name", {"--pdf="}, 2, "", "--pdf needs the PDF file to write\n"},
    {"a mode out of range", {"--print", "--mode", "8"}, 2, "", "--mode needs a print mode from 0 to 7, not '8'"},
    {"a mode that is no number", {"--print", "--mode=x"}, 2, "", "--mode needs a print mode from 0 to 7, not 'x'"},
    {"a printer for a pdf file", {"--pdf", "out.pdf", "--printer", "Laser"}, 2, "", "--printer goes with --print only"},
    {"a mode without print", {"--mode", "3"}, 2, "", "--mode goes with --print or --pdf only"},
    {"a day file with list", {"--list", "--day", "day.DAT"}, 2, "", "--day goes with --print or --pdf only"},
    {"a FILE with print", {"--print", "day.DAT"}, 2, "", "'day.DAT': --print opens no window (name a race-data file with --day)"},
    {"a value given to print", {"--print=yes"}, 2, "", "unknown option '--print=yes'"},
    {"wait without print", {"--pdf", "x.pdf", "--wait"}, 2, "", "--wait goes with --print only"},
    {"wait twice", {"--print", "--wait", "--wait"}, 2, "", "--wait is given twice"},
    {"a wait of no seconds", {"--print", "--wait-for", "0"}, 2, "",
     "--wait-for needs a number of seconds from 1 to 86400, not '0'"},
    {"a wait longer than a day", {"--print", "--wait-for=86401"}, 2, "", "from 1 to 86400, not '86401'"},
    {"a wait for a list", {"--list", "--wait-for", "5"}, 2, "", "--wait-for goes with --print only"},
    {"a wrong combination wins over help", {"--help", "--list", "--pdf", "x.pdf"}, 2, "", "cannot be given together"},
};

class CommandLineRun : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineRun, AnswersWithoutADisplay)
{
    const CommandLineCase& c = GetParam();
    // Asked for only by a row that writes to the full device, so the other rows do not depend on
    // it.
    if (c.outToFullDisk)
        FV_NEEDS_FULL_DEVICE();
    const ProgramRun run = RunProgram(c.args, {}, c.outToFullDisk ? kFullDevice : QString());
    EXPECT_EQ(run.status, c.status);
    const std::string& out = run.out;
    const std::string& err = run.err;
    EXPECT_EQ(out.substr(0, c.outStart.size()), c.outStart) << out;
    // The comparison above holds for every output when outStart is empty, since it compares two
    // empty texts; silence needs a check of its own.
    if (c.outStart.empty()) {
        EXPECT_EQ(out, "");
    }
    // Searching for an empty text would succeed in any output, so an empty errHas is checked as
    // silence instead.
    if (c.errHas.empty()) {
        EXPECT_EQ(err, "");
    } else {
        EXPECT_NE(err.find(c.errHas), std::string::npos) << err;
    }
}

// GoogleTest takes only letters, digits and underscores in these names and wants each one unique;
// the descriptions hold spaces and punctuation, so they go through CaseName first.
INSTANTIATE_TEST_SUITE_P(Cases, CommandLineRun, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return CaseName(info.param.what); });

// A FILE opens the window on it (what opening it does is the window's); the
// runs without a window take their values, as the next argument or after "=".
TEST(CommandLine, ReadsTheFileAndTheValuesOfEachRun)
{
    using Action = CommandLine::Action;
    struct Case {
        std::vector<std::string> args;
        Action action;
        std::string dayFile, pdfFile, printer;
        // Empty when no mode was given, which keeps that apart from mode 0, a valid choice that
        // one row asks for.
        std::optional<int> mode;
    };
    // "--day=a=b.DAT" is split at its first "=" only, so the file is "a=b.DAT". A file given along
    // with "--version" is not kept: dayFile stays empty.
    const Case cases[] = {
        {{}, Action::OpenWindow, "", "", "", {}},
        {{"Downloads/day.DAT"}, Action::OpenWindow, "Downloads/day.DAT", "", "", {}},
        {{"--", "-day.DAT"}, Action::OpenWindow, "-day.DAT", "", "", {}},
        {{"day.DAT", "--version"}, Action::ShowVersion, "", "", "", {}},
        {{"--print"}, Action::Print, "", "", "", {}},
        {{"--print", "--mode", "0", "--printer", "Laser/duplex", "--day", "day.DAT"}, Action::Print, "day.DAT", "",
         "Laser/duplex", 0},
        {{"--mode=7", "--pdf=out.pdf", "--day=a=b.DAT"}, Action::SavePdf, "a=b.DAT", "out.pdf", "", 7},
        {{"--list"}, Action::List, "", "", "", {}},
        {{"--print", "--help"}, Action::ShowHelp, "", "", "", {}},
    };
    for (const Case& c : cases) {
        // The arguments come without the program's name, so an empty list stands for a plain
        // start.
        const CommandLine line = ParseCommandLine(c.args);
        // Calling front() on the empty list of the first row would be undefined, so that row gets
        // a label of its own.
        const std::string what = c.args.empty() ? "(none)" : c.args.front();
        EXPECT_EQ(line.action, c.action) << what;
        EXPECT_EQ(line.dayFile, c.dayFile) << what;
        EXPECT_EQ(line.pdfFile, c.pdfFile) << what;
        EXPECT_EQ(line.printer, c.printer) << what;
        EXPECT_EQ(line.mode, c.mode) << what;
        // Worked out from the expected action: true for the three runs without a window, false for
        // the window and also for help and version.
        EXPECT_EQ(line.Headless(), c.action == Action::Print || c.action == Action::SavePdf || c.action == Action::List);
    }
}

// --wait waits the usual limit, --wait-for (with or without --wait) its own;
// without either the run does not wait.
TEST(CommandLine, ReadsHowLongAPrintWaits)
{
    using std::chrono::seconds;
    // The last row puts --wait before --print to show that the order is free, and takes the
    // longest wait allowed; 86401 is refused in kCases above.
    const std::pair<std::vector<std::string>, std::optional<seconds>> cases[] = {
        {{"--print"}, std::nullopt},
        {{"--print", "--wait"}, kPrintWaitLimit},
        {{"--print", "--wait-for", "90"}, seconds(90)},
        {{"--wait", "--print", "--wait-for=86400"}, seconds(86400)},
    };
    // Each row has at least one argument, which args.back() relies on for the failure label.
    for (const auto& [args, limit] : cases) {
        const CommandLine line = ParseCommandLine(args);
        EXPECT_EQ(line.action, CommandLine::Action::Print) << args.back();
        EXPECT_EQ(line.waitLimit, limit) << args.back();
    }
    // The "--wait" row compares the result with this same constant and would pass whatever its
    // value; only this line holds the usual limit to ten minutes.
    EXPECT_EQ(kPrintWaitLimit, seconds(600));
}

}  // namespace
}  // namespace fv
