// A window that cannot open for want of a display says so on one line and
// ends with status 1, instead of Qt's abort, and the day stays as it was.
#include "sampleday/sample_day.hpp"
#include "support/case_names.hpp"
#include "support/folder_files.hpp"
#include "support/program_run.hpp"

#include <gtest/gtest.h>

namespace fv {
namespace {

struct NoDisplayCase {
    const char* what;
    QStringList args;  // "IN/" stands for a folder outside the profile
};

void PrintTo(const NoDisplayCase& c, std::ostream* os)
{
    *os << c.what;
}

const NoDisplayCase kNoDisplayCases[] = {
    {"a day file to open", {"IN/saturday.DAT"}},
    {"a file named like an option", {"--", "--list"}},
    {"no file", {}},
};

class NoDisplay : public ::testing::TestWithParam<NoDisplayCase> {};

// The window system named, and no display to reach: one line and status 1,
// not Qt's abort, and the day stays as it was.
TEST_P(NoDisplay, TheWindowSaysOnOneLineThatItCannotOpen)
{
    TempProfile profile;
    TempFolder in;
    in.Write("saturday.DAT", sampleday::ScrambleRaceData(sampleday::MakeDayText({3, 15340}), 15340));
    sampleday::WriteSampleDay(profile.base(), {});
    // The tree as a start and a close leave it.
    ASSERT_EQ(RunProgram({"--list"}).status, 0);
    const FolderFiles before = EntriesUnder(profile.path());

    QStringList args = GetParam().args;
    args.replaceInStrings("IN/", QString::fromStdString(in.path()));
    const ProgramRun run = RunProgram(args, {{"QT_QPA_PLATFORM", "xcb"}});
    EXPECT_EQ(run.status, 1) << "did not end normally";
    const std::string says = "furlview: cannot open the window: ";
    EXPECT_EQ(run.err.rfind(says, 0), 0u) << run.err;
    EXPECT_GT(run.err.size(), says.size() + 1) << "no reason given";
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "not one line: " << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(Differences(before, EntriesUnder(profile.path())), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, NoDisplay, ::testing::ValuesIn(kNoDisplayCases),
                         [](const auto& info) { return CaseName(info.param.what); });

}  // namespace
}  // namespace fv
