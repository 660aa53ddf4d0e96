// Archive names, saving the checked reports and taking an archive back as the day.
#include "browser/archive/archive.hpp"
#include "intake/report_names.hpp"
#include "intake/report_split.hpp"
#include "platform/core/errors.hpp"
#include "platform/core/files.hpp"
#include "sampleday/sample_day.hpp"
#include "state/run_state.hpp"
#include "support/folder_files.hpp"
#include "support/host.hpp"
#include "support/recording_progress.hpp"
#include "support/temp_profile.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace fv {
namespace {

namespace fs = std::filesystem;

// Checks the rules for archive names and the two ways an archive moves: SaveArchive joins checked
// report files into one file in the Archive folder, and LoadArchive makes such a file the day's
// text and cuts it into reports again. The name cases are a plain table run through
// ValidArchiveName and ArchiveNameFault. The other tests start from a fixture holding a sample day
// already split, with the folder on disk and the RunState in step. Failures and cancels are forced
// part way, and the folder is then compared with a snapshot or an exact listing, so a stray or
// half-written file fails the test too.
struct NameCase {
    const char* name;
    std::string archiveName;
    const char* fault;  // how what the user is told is wrong begins; null for a valid name
};

// GoogleTest finds this overload through the type's namespace and prints the case's name in a
// failure message instead of the raw bytes of the struct.
void PrintTo(const NameCase& c, std::ostream* os)
{
    *os << c.name;
}

class ArchiveNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(ArchiveNames, FollowTheRules)
{
    const NameCase& c = GetParam();
    // The yes-or-no answer and the worded fault must agree: a name is valid exactly when the table
    // gives no fault, and then the fault text is empty.
    EXPECT_EQ(ValidArchiveName(c.archiveName), c.fault == nullptr);
    const std::string fault = ArchiveNameFault(c.archiveName);
    if (c.fault) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. The message may go on after the part given in the table.
        EXPECT_EQ(fault.rfind(c.fault, 0), 0u) << fault;
    } else {
        EXPECT_EQ(fault, "");
    }
}

// Some names break several rules and so fix which one is told. "../DAY" begins with a full stop
// and has two of them, yet the slash is named; ".." is told of its second stop, not its first,
// while "." has only the leading one. The Nul case passes its length of 3, because a plain literal
// would end at the zero byte and become the valid name "A".
INSTANTIATE_TEST_SUITE_P(
    Cases, ArchiveNames,
    ::testing::Values(NameCase{"EightDotThree", "NOV26-15.ARC", nullptr},
                      NameCase{"TwelveWithoutStop", "ABCDEFGHIJKL", nullptr},
                      NameCase{"StopLast", "DAY.", nullptr},
                      NameCase{"OneAfterStop", "D.1", nullptr},
                      NameCase{"HighCharacters", "\x80\xB3\xFF", nullptr},
                      NameCase{"Thirteen", "ABCDEFGHIJKLM", "it has more than 12 characters."},
                      NameCase{"StopFirst", ".ARC", "it begins with a full stop."},
                      NameCase{"FourAfterStop", "DAY.ARCH", "it has more than three characters after its full stop."},
                      NameCase{"TwoStops", "A.B.C", "it has more than one full stop."},
                      NameCase{"Blank", "NOV 26", "it holds a blank."},
                      NameCase{"Colon", "C:DAY", "it holds the character : "},
                      NameCase{"Plus", "A+B", "it holds the character + "},
                      NameCase{"Tab", "A\tB", "it holds a control character."},
                      NameCase{"Slash", "../DAY", "it holds the character / "},
                      NameCase{"SlashAlone", "A/B", "it holds the character / "},
                      NameCase{"Backslash", "A\\B", "it holds the character \\ "},
                      NameCase{"Dot", ".", "it begins with a full stop."},
                      NameCase{"DotDot", "..", "it has more than one full stop."},
                      NameCase{"Nul", std::string("A\0B", 3), "it holds a control character."},
                      NameCase{"Star", "A*", "it holds the character * "},
                      NameCase{"Quote", "A\"B", "it holds the character \" "},
                      NameCase{"Comma", "A,B", "it holds the character , "},
                      NameCase{"Semicolon", "A;B", "it holds the character ; "},
                      NameCase{"Less", "A<B", "it holds the character < "},
                      NameCase{"Equals", "A=B", "it holds the character = "},
                      NameCase{"Greater", "A>B", "it holds the character > "},
                      NameCase{"Question", "A?B", "it holds the character ? "},
                      NameCase{"Bar", "A|B", "it holds the character | "}),
    [](const ::testing::TestParamInfo<NameCase>& info) { return std::string(info.param.name); });

// Maps file names to their bytes, so comparing two results shows a file added, removed or changed.
std::map<std::string, std::string> Files(const std::string& folder)
{
    return FilesUnder(folder);
}

// A sample day cut into report files, as the program holds it while it runs.
class ArchivedDay : public ::testing::Test {
protected:
    // The order matters: the split works on the base folder, so the folder must be set and the
    // day's text written first. It fills in the report names and schedule lines, while the Split
    // flag is set here by hand.
    ArchivedDay()
    {
        state.BaseFolder = profile.base();
        profile.Write(Rel("SimoDump.Lst"), sampleday::EmbeddedText("Z"));
        profile.Write(Rel("Furlview.TXT"), sampleday::MakeDayText({}));
        SplitDayText(state.BaseFolder, state.day.ReportNames, state.day.ScheduleLines);
        state.day.Split = true;
    }
    static std::string Rel(const std::string& name) { return "QuillmarshData/Furlview/" + name; }
    std::string Get(const std::string& name) const { return profile.Read(Rel(name)); }
    std::string Archive(const std::string& name) const { return Get("Archive/" + name); }
    // Gives the report of this kind with k others of the kind before it. The count goes down only
    // on a matching first letter: for Name('A', 1) the first A compares 1 and leaves 0, and the
    // second A is returned. The reference points into the list of report names, so a test that
    // loads another day must copy it first.
    const std::string& Name(char kind, int k = 0) const
    {
        for (const std::string& n : state.day.ReportNames)
            if (n[0] == kind && k-- == 0)
                return n;
        throw std::logic_error("no such report");
    }

    TempProfile profile;
    RunState state;
};

TEST_F(ArchivedDay, SavesTheCheckedReportsInListOrderSkippingSpacersAndMissingFiles)
{
    const std::string a = Name('A'), e = Name('E'), x = Name('X'), gone = Name('B');
    // Only the file goes; the name stays in the list of reports, as when a report is deleted
    // behind the program's back.
    fs::remove(profile.Base(gone));
    // Each row but the first and last gives a different reason to be left out: a spacer with no
    // name, an unchecked report and a missing file. The E report stands before the A report, so
    // the expected text follows the order of the rows.
    std::vector<ReportRow> items{{e, true}, {"", true}, {x, false}, {gone, true}, {a, true}};
    SaveArchive(state.BaseFolder, "DAY1.ARC", items);
    EXPECT_EQ(Archive("DAY1.ARC"), Get(e) + Get(a));

    // Only spacers and missing reports checked: an empty archive.
    SaveArchive(state.BaseFolder, "EMPTY", {{"", true}, {gone, true}, {a, false}});
    // An empty archive is still a file, so its existence is checked apart from its text.
    EXPECT_TRUE(profile.Exists(Rel("Archive/EMPTY")));
    EXPECT_EQ(Archive("EMPTY"), "");
}

TEST_F(ArchivedDay, SavingReplacesAnArchiveOfTheSameNameWhateverItsCase)
{
    profile.Write(Rel("Archive/day1.arc"), "an older day\r\n");
    SaveArchive(state.BaseFolder, "DAY1.ARC", {{Name('A'), true}});
    EXPECT_EQ(Archive("day1.arc"), Get(Name('A')));
    // The whole folder is compared: the old spelling day1.arc stays, and no second file DAY1.ARC
    // stands beside it.
    EXPECT_EQ(EntriesUnder(profile.Base("Archive")), (FolderFiles{{"day1.arc", Get(Name('A'))}}));
}

TEST_F(ArchivedDay, FailedSaveLeavesTheOldArchive)
{
    FV_NEEDS_FILE_SIZE_LIMIT();
    profile.Write(Rel("Archive/DAY1.ARC"), "an older day\r\n");
    std::vector<ReportRow> everything;
    for (const std::string& n : state.day.ReportNames)
        everything.push_back({n, true});
    {
        // The reports together are far larger than 8192 bytes, so the save fails after it has
        // begun to write. The limit lives only in this block and does not reach the checks below.
        FileSizeLimit limit(8192);
        EXPECT_THROW(SaveArchive(state.BaseFolder, "DAY1.ARC", everything), FileError);
    }
    EXPECT_EQ(Files(profile.Base("Archive")), (std::map<std::string, std::string>{{"DAY1.ARC", "an older day\r\n"}}));
}

TEST_F(ArchivedDay, SavingMakesAMissingArchiveFolder)
{
    fs::remove_all(profile.Base("Archive"));
    SaveArchive(state.BaseFolder, "DAY1.ARC", {{Name('A'), true}});
    EXPECT_EQ(Archive("DAY1.ARC"), Get(Name('A')));
}

TEST_F(ArchivedDay, LoadingANameThatIsNotThereChangesNothing)
{
    auto before = Files(profile.base());
    std::vector<std::string> names = state.day.ReportNames;
    // A missing archive is an ordinary answer, an empty result, and not an exception.
    EXPECT_FALSE(LoadArchive(state, "NONE.ARC"));
    EXPECT_EQ(Files(profile.base()), before);
    EXPECT_EQ(state.day.ReportNames, names);
}

TEST_F(ArchivedDay, LoadMakesTheArchiveTheDayAndItsReportFiles)
{
    // These are copies, since the load replaces the list they come from. Taking the second A and
    // the second X leaves the first A out of the archive, which gives the test an old report that
    // must disappear.
    const std::string a = Name('A', 1), x = Name('X', 1), old = Name('A', 0);
    // Read before the load, while the old day's report files are still there to compare with.
    std::string saved = Get(a) + Get(x);
    SaveArchive(state.BaseFolder, "TWO", {{a, true}, {x, true}});
    std::optional<Catalogue> listed = LoadArchive(state, "two");  // found whatever its case
    ASSERT_TRUE(listed);
    EXPECT_EQ(Get("Furlview.TXT"), saved);
    EXPECT_EQ(state.day.ReportNames, (std::vector<std::string>{a, x}));
    EXPECT_TRUE(state.day.Split);
    EXPECT_EQ(Get(a), Get(TwinName(a)));
    EXPECT_FALSE(profile.Exists(Rel(old)));  // the old day's reports are gone
    EXPECT_FALSE(profile.Exists(Rel(TwinName(old))));
    std::vector<std::string> texts;
    // The listing also holds spacer rows with empty names, which are passed over to compare just
    // the reports and their order.
    for (const ReportRow& item : listed->items)
        if (!item.name.empty())
            texts.push_back(item.name);
    EXPECT_EQ(texts, (std::vector<std::string>{a, x}));
}

TEST_F(ArchivedDay, LoadWhoseCopyFailsPartWayLeavesTheOldDay)
{
    FV_NEEDS_FILE_SIZE_LIMIT();
    std::vector<ReportRow> everything;
    for (const std::string& n : state.day.ReportNames)
        everything.push_back({n, true});
    SaveArchive(state.BaseFolder, "ALL", everything);
    // Guards the test itself: the archive must be larger than the 65536 bytes allowed below, or
    // the copy would succeed and prove nothing.
    ASSERT_GT(Archive("ALL").size(), 100000u);
    // An edit of the old day that only its report file holds.
    profile.Write(Rel(Name('A')), Get(Name('A')) + "edited\r\n");
    // Taken after the edit and after the archive was saved, so the comparison below demands that
    // both survive the failed load.
    auto before = Files(profile.base());
    std::vector<std::string> names = state.day.ReportNames;
    {
        FileSizeLimit limit(64 * 1024);
        EXPECT_THROW(LoadArchive(state, "ALL"), FileError);
    }
    EXPECT_EQ(Files(profile.base()), before);
    EXPECT_EQ(state.day.ReportNames, names);
    EXPECT_TRUE(state.day.Split);  // shut-down still merges the old day's reports, edit and all
}

// Cancelled while it copies, a load leaves the old day as a failed one
// does; once the archive is the day's text, the rest runs to its end.
TEST_F(ArchivedDay, LoadCancelledWhileCopyingLeavesTheOldDayAndAfterItRunsToItsEnd)
{
    std::vector<ReportRow> everything;
    for (const std::string& n : state.day.ReportNames)
        everything.push_back({n, true});
    SaveArchive(state.BaseFolder, "ALL", everything);
    auto before = Files(profile.base());
    std::vector<std::string> names = state.day.ReportNames;

    RecordingProgress progress;
    // The stage's title carries the archive's name, so the cancel must be set for exactly this
    // text.
    progress.CancelAt("Loading ALL", 2);
    EXPECT_THROW(LoadArchive(state, "ALL", progress), WorkCancelled);
    EXPECT_EQ(Files(profile.base()), before);
    EXPECT_EQ(state.day.ReportNames, names);
    EXPECT_TRUE(state.day.Split);

    RecordingProgress late;
    // Splitting comes after the archive has become the day's text. Stopping there would leave a
    // new text beside old reports, so the cancel asked for here must not take effect and the load
    // still returns its listing.
    late.CancelAt("Splitting", 1);
    EXPECT_TRUE(LoadArchive(state, "ALL", late));
    EXPECT_FALSE(late.cancelled);
    // The archive held every report in list order, so the loaded day has the same names as the old
    // one.
    EXPECT_EQ(state.day.ReportNames, names);
    EXPECT_TRUE(state.day.Split);
}

TEST_F(ArchivedDay, SaveCancelledPartWayLeavesTheOldArchive)
{
    profile.Write(Rel("Archive/DAY1.ARC"), "an older day\r\n");
    std::vector<ReportRow> everything;
    for (const std::string& n : state.day.ReportNames)
        everything.push_back({n, true});
    RecordingProgress progress;
    // Half the number of reports puts the cancel in the middle of the save, when part of the new
    // archive has been gathered but the old one must still stand.
    progress.CancelAt("Saving report", everything.size() / 2);
    EXPECT_THROW(SaveArchive(state.BaseFolder, "DAY1.ARC", everything, progress), WorkCancelled);
    EXPECT_EQ(Files(profile.Base("Archive")), (std::map<std::string, std::string>{{"DAY1.ARC", "an older day\r\n"}}));
}

}  // namespace
}  // namespace fv
