// The program's command line, run as a process with no display at all: help,
// version and refusals are answered before anything needs one (a program
// that reached for the window system would abort instead).
#include "app/command_line.hpp"
#include "product.hpp"
#include "support/case_names.hpp"

#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

#include <string>

namespace fv {
namespace {

struct CommandLineCase {
    const char* what;
    QStringList args;
    int status;
    std::string outStart;   // what standard output starts with
    std::string errHas;     // a text standard error holds ("" : it stays empty)
    bool outToFullDisk = false;
};

void PrintTo(const CommandLineCase& c, std::ostream* os)
{
    *os << c.what;
}

const std::string kVersion = std::string("Furlview ") + kProgramVersion + " (build 1519872491)\n";
const std::string kUsage = "Usage: furlview [-h | --help | --version] [FILE]\n";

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
};

class CommandLineRun : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineRun, AnswersWithoutADisplay)
{
    const CommandLineCase& c = GetParam();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(name);
    QProcess process;
    process.setProcessEnvironment(env);
    if (c.outToFullDisk)
        process.setStandardOutputFile("/dev/full");
    process.start(FV_PROGRAM, c.args);
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), c.status);
    const std::string out = process.readAllStandardOutput().toStdString();
    const std::string err = process.readAllStandardError().toStdString();
    EXPECT_EQ(out.substr(0, c.outStart.size()), c.outStart) << out;
    if (c.outStart.empty()) {
        EXPECT_EQ(out, "");
    }
    if (c.errHas.empty()) {
        EXPECT_EQ(err, "");
    } else {
        EXPECT_NE(err.find(c.errHas), std::string::npos) << err;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CommandLineRun, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return CaseName(info.param.what); });

// A FILE opens the window on it (what opening it does is the window's).
TEST(CommandLine, AFileIsTheDayFileToOpen)
{
    struct Case {
        std::vector<std::string> args;
        CommandLine::Action action;
        std::string dayFile;
    };
    const Case cases[] = {
        {{}, CommandLine::Action::OpenWindow, ""},
        {{"Downloads/day.DAT"}, CommandLine::Action::OpenWindow, "Downloads/day.DAT"},
        {{"--", "-day.DAT"}, CommandLine::Action::OpenWindow, "-day.DAT"},
        {{"day.DAT", "--version"}, CommandLine::Action::ShowVersion, ""},
    };
    for (const Case& c : cases) {
        const CommandLine line = ParseCommandLine(c.args);
        EXPECT_EQ(line.action, c.action) << c.dayFile;
        EXPECT_EQ(line.dayFile, c.dayFile);
    }
}

}  // namespace
}  // namespace fv
