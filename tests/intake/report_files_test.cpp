#include "intake/performance_limiter.hpp"
#include "intake/report_merge.hpp"
#include "intake/report_names.hpp"
#include "intake/report_split.hpp"
#include "platform/core/errors.hpp"
#include "platform/core/files.hpp"
#include "state/report_kinds.hpp"
#include "support/case_names.hpp"
#include "support/host.hpp"
#include "support/temp_profile.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace fv {
namespace {

namespace fs = std::filesystem;

// Every entry under a folder, as paths relative to it.
std::set<std::string> Tree(const std::string& folder)
{
    std::set<std::string> entries;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        entries.insert(e.path().lexically_relative(folder).generic_string());
    return entries;
}

std::string Lines(std::initializer_list<std::string> lines)
{
    std::string s;
    for (const std::string& l : lines)
        s += l + "\r\n";
    return s;
}

class DayText : public ::testing::Test {
protected:
    // A split fails without the schedule list, so it is put in place here and most tests need to
    // supply just the day's text.
    DayText() { Put("SimoDump.LST", Lines({"schedule"})); }
    void Put(const std::string& name, const std::string& bytes) { profile.Write(Rel(name), bytes); }
    std::string Get(const std::string& name) const { return profile.Read(Rel(name)); }
    bool Has(const std::string& name) const { return profile.Exists(Rel(name)); }
    static std::string Rel(const std::string& name) { return "QuillmarshData/Furlview/" + name; }
    void Split()
    {
        SplitDayText(profile.base(), names, schedule);
    }
    void Merge() { MergeDayText(profile.base(), names); }

    TempProfile profile;
    // A split replaces what these held before, which lets a test split several times and compare
    // the whole lists.
    std::vector<std::string> names, schedule;
};

// The third line has a form feed but no at sign, so it must stay inside the report and not start a
// new one.
const std::string kA = Lines({"\x0C@A01Kee more text here", "a one", "\x0C page break, no name", "a two"});
const std::string kE = Lines({"\x02@E01Kee", "e one", "e two"});
// The name ends in a byte above 127, and a control byte and a blank stand before the at sign.
// Neither may stop the line from being a marker.
const std::string kB = Lines({"\x0C\x02 @B01Sar\xB3", "b one"});

TEST_F(DayText, SplitCutsEveryReportIntoAFileAndItsTwin)
{
    // The first three lines name no report, so no file receives them. The 0x1A byte ends the text,
    // which is why the Z01Kee marker after it must have no effect.
    Put("Furlview.TXT", Lines({"before any report", "\x0C no name yet", "\x0C@ blank after the at sign"}) +
                            kA + kE + kB + "\x1A" "filler \x0C@Z01Kee\r\n");
    Split();
    EXPECT_EQ(names, (std::vector<std::string>{"A01Kee", "E01Kee", "B01Sar\xB3"}));
    EXPECT_EQ(Get("A01Kee"), kA);
    EXPECT_EQ(Get("A0~Kee"), kA);
    EXPECT_EQ(Get("E01Kee"), kE);
    EXPECT_EQ(Get("E0~Kee"), kE);
    EXPECT_EQ(Get("B01Sar\xB3"), kB);
    EXPECT_EQ(Get("B0~Sar\xB3"), kB);
    EXPECT_FALSE(Has("Z01Kee"));
    EXPECT_EQ(schedule, std::vector<std::string>{"schedule"});

    // Back together: the reports in order, without what came before the first
    // report or after the end mark; the report files are gone.
    Merge();
    EXPECT_EQ(Get("Furlview.TXT"), kA + kE + kB);
    for (const char* f : {"A01Kee", "A0~Kee", "E01Kee", "E0~Kee", "B01Sar\xB3", "B0~Sar\xB3"})
        EXPECT_FALSE(Has(f)) << f;
    EXPECT_EQ(names.size(), 3u);  // the merge keeps the names
}

TEST_F(DayText, ScheduleKeepsAtMost511LinesOf63Bytes)
{
    std::string longLine(70, 'L');
    for (int count : {57, 600}) {
        std::string list;
        for (int k = 1; k <= count; ++k)
            list += (k == 5 ? longLine : "line " + std::to_string(k)) + "\r\n";
        Put("SimoDump.LST", list);
        Put("Furlview.TXT", "");
        Split();
        ASSERT_EQ(schedule.size(), std::min(count, 511));
        EXPECT_EQ(schedule[0], "line 1");
        EXPECT_EQ(schedule[4], longLine.substr(0, 63));
        EXPECT_EQ(schedule.back(), "line " + std::to_string(schedule.size()));
    }
}

TEST_F(DayText, SplitNeedsTheScheduleListAndTheDayText)
{
    Put("Furlview.TXT", kA);
    fs::remove(profile.Base("SimoDump.LST"));
    EXPECT_THROW(Split(), FileError);
    Put("simodump.lst", "x\r\n");  // found whatever its case
    fs::remove(profile.Base("Furlview.TXT"));
    EXPECT_THROW(Split(), FileError);
    // The list was read before the missing day's text made the split fail, so schedule is filled
    // although the call threw.
    EXPECT_EQ(schedule, std::vector<std::string>{"x"});
}

// The day's data service issues a report again to correct it: the last issue
// is the report (its files, what is shown, printed and edited), listed once
// at the first place under its first spelling; the earlier issues stay in the
// day's text, and the close gives the day back whole with the edits in the
// last issue.
TEST_F(DayText, AReportIssuedAgainIsStoredAsLastIssuedAndListedAtItsFirstPlace)
{
    const std::string second = Lines({"\x0C@a01kEE corrected", "the second issue"});
    const std::string third = Lines({"\x0C@A01Kee", "the third issue"});
    struct Case { const char* what; std::string day, stored, edited; };
    const Case cases[] = {
        {"again at once", kA + second + kE, second, kA + "EDIT\r\n" + kE},
        {"again after another report", kA + kE + second, second, kA + kE + "EDIT\r\n"},
        {"three issues", kA + second + kE + third, third, kA + second + kE + "EDIT\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Put("Furlview.TXT", c.day);
        Split();
        EXPECT_EQ(names, (std::vector<std::string>{"A01Kee", "E01Kee"}));
        EXPECT_EQ(Get("A01Kee"), c.stored);
        EXPECT_EQ(Get("A0~Kee"), c.stored);
        Merge();
        EXPECT_EQ(Get("Furlview.TXT"), c.day);

        // Edited in the scratch editor: the edits go back at the last issue's place.
        Split();
        Put("A01Kee", "EDIT\r\n");
        Merge();
        EXPECT_EQ(Get("Furlview.TXT"), c.edited);
        EXPECT_EQ(Tree(profile.base()), (std::set<std::string>{"Furlview.TXT", "SimoDump.LST", "Data", "Exec",
                                                               "Help", "Archive"}));
    }
}

// The split notes where the reports and the lines of the day's text that no
// report file holds stand, and the merge places them from there while the
// text is as the split read it; a text that changed since is read again,
// also when its stamp was made to look the same.
TEST_F(DayText, UnstoredLinesComeBackFromTheSplitsNotesOrFromTheChangedText)
{
    const std::string refused = Lines({"\x0C@Furlview.TXT", "refused"});
    const std::string again = Lines({"\x0C@a01KEE", "the same name again"});
    Put("Furlview.TXT", "before\r\n" + kA + refused + kE + again);
    DayTextCut cut;
    SplitDayText(profile.base(), names, schedule, nullptr, &cut);
    EXPECT_EQ(cut.order, (std::vector<std::size_t>{1, 0}));  // E01Kee, then the last A01Kee
    ASSERT_EQ(cut.unstored.size(), 1u);                     // the first A01Kee and the refused one
    EXPECT_EQ(cut.unstored[0].after, 0u);
    EXPECT_EQ(cut.unstored[0].to - cut.unstored[0].from, kA.size() + refused.size());
    MergeDayText(profile.base(), names, &cut);
    EXPECT_EQ(Get("Furlview.TXT"), kA + refused + kE + again);

    // Another program rewrites the day's text while the reports are out.
    Put("Furlview.TXT", kA + refused + kE);
    SplitDayText(profile.base(), names, schedule, nullptr, &cut);
    const std::string other = Lines({"\x0C@..", "another refused one", "and its second line"});
    Put("Furlview.TXT", other + kA + kE);
    MergeDayText(profile.base(), names, &cut);
    EXPECT_EQ(Get("Furlview.TXT"), other + kA + kE);

    // The same, rewritten in place at the same size with its time set back:
    // the stamp is as before, the bytes are not.
    const std::string day = kA + refused + kE;
    Put("Furlview.TXT", day);
    SplitDayText(profile.base(), names, schedule, nullptr, &cut);
    const std::string path = profile.Base("Furlview.TXT");
    const WriteTimeKept written(path);
    const std::string moved = refused + kA + kE;  // the refused report moved to the front
    ASSERT_EQ(moved.size(), day.size());
    {
        OutFile inPlace(path);
        inPlace.Write(moved);
        inPlace.Commit();
    }
    written.PutBack();
    ASSERT_TRUE(StampOf(path) == cut.text);
    MergeDayText(profile.base(), names, &cut);
    EXPECT_EQ(Get("Furlview.TXT"), refused + kA + kE);
}

// Reports are gathered in memory and their files made by helpers, but one
// that grows past the memory kept for it is written as it is read: both ways
// give the same files, the E report's plain file cut as the limiter cuts it.
TEST_F(DayText, ALargeReportIsWrittenAsItIsReadAndCutAlike)
{
    const std::string top = "\xDA" + std::string(8, '\xC4') + "\xC2" + std::string(7, '\xC4');
    const std::string bottom = "\xC0" + std::string(8, '\xC4') + "\xC1" + std::string(12, '\xC4') + "\xD9";
    std::string box = Lines({" " + top + " Horse"});
    // Six race lines against a limit of 2 give the limiter something to remove, so the plain E
    // files must come out shorter than their twins.
    for (int i = 0; i < 6; ++i)
        box += Lines({" race " + std::to_string(i) + std::string(34, ' ') + "\xB3" + std::string(21, ' ') + "\xB3 fin"});
    box += Lines({" " + bottom});
    std::string large = Lines({"\x02@E01Kee"});
    while (large.size() < 5 * 1024 * 1024)
        large += box;
    const std::string small = Lines({"\x02@E01Sar"}) + box + box;
    Put("Furlview.TXT", small + large + kA);
    // The callback gives the limit for a name: 2 for E reports and 0 for others, and with 0 the A
    // report is stored whole.
    SplitDayText(profile.base(), names, schedule, [](const std::string& name) { return name[0] == 'E' ? 2 : 0; },
                 nullptr);
    EXPECT_EQ(names, (std::vector<std::string>{"E01Sar", "E01Kee", "A01Kee"}));
    // Comparing inside EXPECT_TRUE keeps a failure from printing megabytes of text, as EXPECT_EQ
    // would.
    EXPECT_TRUE(Get("E0~Kee") == large);
    EXPECT_TRUE(Get("A0~Kee") == kA && Get("A01Kee") == kA);
    for (const char* name : {"E01Kee", "E01Sar"}) {
        const std::string cut = Get(name);
        EXPECT_LT(cut.size(), Get(TwinName(name)).size()) << name;
        // Running the limiter with the same limit over a file the split has already cut must
        // change nothing, for the large report and the small one alike.
        LimitPerformances(profile.base(), name, 2);
        EXPECT_TRUE(Get(name) == cut) << name;
    }
}

TEST_F(DayText, MergeTakesEditedReportsAndTheWholeEReport)
{
    Put("Furlview.TXT", kA + kE);
    Split();
    std::string editedA = Lines({"\x0C@A01Kee edited", "a one, struck"});
    Put("A01Kee", editedA);                            // edited in the scratch editor
    Put("E01Kee", Lines({"\x02@E01Kee", "e one"}));    // shortened by the limiter
    Merge();
    // A comes from its plain file, so the edit is kept. E comes from its twin, so the shortened
    // plain file does not cost the day any lines.
    EXPECT_EQ(Get("Furlview.TXT"), editedA + kE);
}

TEST_F(DayText, MergeWithoutTheDayTextLeavesTheReportFiles)
{
    Put("Furlview.TXT", kA);
    Split();
    fs::remove(profile.Base("Furlview.TXT"));
    // With no day's text to replace, the merge neither throws nor writes one, and it must not
    // delete the reports, which are now the remaining copies.
    Merge();
    EXPECT_FALSE(Has("Furlview.TXT"));
    EXPECT_EQ(Get("A01Kee"), kA);
    EXPECT_EQ(Get("A0~Kee"), kA);
}

TEST_F(DayText, MergeTakesTheOtherFileOfAPairWhoseFileIsGone)
{
    const std::string shortE = Lines({"\x02@E01Kee", "e one"});
    struct Case { const char* what; std::vector<std::string> removed; std::string merged; };
    // A is read from its plain file first and E from its twin first. When that file is gone the
    // other of the pair stands in, and when both are gone the report is left out without an error.
    const Case cases[] = {
        {"A plain file", {"A01Kee"}, kA + kE + kB},
        {"E twin: the shortened plain file", {"E0~Kee"}, kA + shortE + kB},
        {"both files of E: skipped", {"E01Kee", "E0~Kee"}, kA + kB},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Put("Furlview.TXT", kA + kE + kB);
        Split();
        // This makes the two E files differ, so the result shows which was used. It has to come
        // before the removals, or it would bring back a file the case has deleted.
        Put("E01Kee", shortE);  // shortened by the limiter
        for (const std::string& f : c.removed)
            fs::remove(profile.Base(f));
        Merge();
        EXPECT_EQ(Get("Furlview.TXT"), c.merged);
        EXPECT_EQ(Tree(profile.base()), (std::set<std::string>{"Furlview.TXT", "SimoDump.LST", "Data", "Exec",
                                                               "Help", "Archive"}));
    }
}

TEST_F(DayText, AReportTakenFromItsOtherFileKeepsTheLaterReportOfItsName)
{
    const std::string later = Lines({"\x0C@a01kEE", "the later one"});
    Put("Furlview.TXT", kA + later + kE);
    Split();
    ASSERT_EQ(names, (std::vector<std::string>{"A01Kee", "E01Kee"}));
    // With the plain file gone A is read from its twin, and the later report of the same name must
    // still follow it.
    fs::remove(profile.Base("A01Kee"));
    Merge();
    EXPECT_EQ(Get("Furlview.TXT"), kA + later + kE);
}

TEST_F(DayText, AMissingOtherFileIsAnErrorOnlyAfterTheDayIsSafe)
{
    Put("Furlview.TXT", kA + kE + kB);
    Split();
    fs::remove(profile.Base("A0~Kee"));
    // A is merged from its plain file, so the missing twin is first noticed when the files are
    // deleted, after the new day's text is in place.
    EXPECT_THROW(Merge(), FileError);
    EXPECT_EQ(Get("Furlview.TXT"), kA + kE + kB);
    EXPECT_FALSE(Has("A01Kee"));
    EXPECT_FALSE(Has("E0~Kee"));  // deleting goes on after the failure
}

TEST_F(DayText, FilesThatCannotBeDeletedAreToldOnceAndTheRestAreDeleted)
{
    std::string day;
    // Ten of these names start reports. A110Kee would need the twin A1~0Kee, which A100Kee already
    // has, so it and the names after it stay as lines in A109Kee.
    for (int i = 0; i < 100; ++i)
        day += Lines({"\x0C@A" + std::to_string(100 + i) + "Kee", "line"});
    Put("Furlview.TXT", day);
    Split();
    // Twins replaced by folders that hold a file: no one can delete them.
    for (const char* twin : {"A1~0Kee", "A1~7Kee"}) {
        // A reports are merged from their plain files, so replacing a twin does not disturb the
        // text and shows up just when the files are deleted.
        fs::remove(profile.Base(twin));
        Put(std::string(twin) + "/inside", "x");
    }
    try {
        Merge();
        ADD_FAILURE() << "no error";
    } catch (const FileError& e) {
        std::string text = e.what();
        EXPECT_NE(text.find("A1~0Kee"), std::string::npos) << text;
        // Two deletions fail, but one error reports them: it names the first twin and counts the
        // other as "1 more".
        EXPECT_NE(text.find("1 more"), std::string::npos) << text;
    }
    EXPECT_EQ(Get("Furlview.TXT"), day);
    EXPECT_EQ(Tree(profile.base()),
              (std::set<std::string>{"Furlview.TXT", "SimoDump.LST", "Data", "Exec", "Help", "Archive", "A1~0Kee",
                                     "A1~0Kee/inside", "A1~7Kee", "A1~7Kee/inside"}));
}

TEST_F(DayText, ANameWhoseTwinBelongsToAnotherReportStartsNoReport)
{
    // E1-Aqu and E1xAqu would share the twin E1~Aqu; e1XAQU too, in another case.
    const std::string first = Lines({"\x02@E1-Aqu", "first"});
    const std::string second = Lines({"\x02@E1xAqu", "second", "\x0C@e1XAQU", "third"});
    Put("Furlview.TXT", first + second + kB);
    Split();
    EXPECT_EQ(names, (std::vector<std::string>{"E1-Aqu", "B01Sar\xB3"}));
    // Its lines go into no report file: not into the report that is open.
    EXPECT_EQ(Get("E1-Aqu"), first);
    EXPECT_EQ(Get("E1~Aqu"), first);
    EXPECT_FALSE(Has("E1xAqu"));
    Merge();
    EXPECT_EQ(Get("Furlview.TXT"), first + second + kB);
    EXPECT_EQ(Tree(profile.base()), (std::set<std::string>{"Furlview.TXT", "SimoDump.LST", "Data", "Exec",
                                                           "Help", "Archive"}));
}

TEST_F(DayText, LinesOfAnyLengthPassThroughSplitAndMergeUnchanged)
{
    // Longer than a read buffer and than the part of a line held in memory;
    // the marker bytes at the far end of a line still make it a marker.
    std::string huge(3 * 1024 * 1024 + 17, 'x');
    // Letters planted at uneven distances make a lost, repeated or swapped block show up, which a
    // run of equal bytes would hide.
    for (std::size_t i = 0; i < huge.size(); i += 4099)
        huge[i] = static_cast<char>('a' + i % 26);
    // The at sign and the form feed both lie more than 3 MiB into the line, so the line cannot be
    // judged by its beginning. The form feed also ends the name.
    const std::string lateMarker = huge + " @X01Kee\x0C";
    const std::string report = Lines({"\x0C@A01Kee", huge, "", huge.substr(0, 65536)});
    const std::string later = Lines({lateMarker, "after"});
    Put("Furlview.TXT", Lines({huge}) + report + later + huge);  // the last line has no line end
    Split();
    EXPECT_EQ(names, (std::vector<std::string>{"A01Kee", "X01Kee"}));
    EXPECT_EQ(Get("A01Kee"), report);
    // The last line had no line end and is stored with one, so the merged day is two bytes longer
    // there than the text that was split.
    EXPECT_EQ(Get("X0~Kee"), later + huge + "\r\n");
    Merge();
    EXPECT_EQ(Get("Furlview.TXT"), report + later + huge + "\r\n");
    EXPECT_EQ(Tree(profile.base()), (std::set<std::string>{"Furlview.TXT", "SimoDump.LST", "Data", "Exec",
                                                           "Help", "Archive"}));
}

TEST_F(DayText, AFailingMergeLosesNothing)
{
    FV_NEEDS_FULL_DEVICE();
    struct Setup { const char* what; void (*apply)(const std::string& base); };
    const Setup setups[] = {
        // A report file that cannot be read (a read error, even for root).
        {"unreadable report", [](const std::string& base) {
             fs::remove(base + "E0~Kee");
             fs::create_symlink("/proc/self/mem", base + "E0~Kee");
         }},
        // A new day's text that cannot be written (a full device).
        {"full disk", [](const std::string& base) {
             fs::create_symlink(kFullDevice, TemporaryNameFor(base + "Furlview.TXT"));
         }},
    };
    for (const Setup& setup : setups) {
        SCOPED_TRACE(setup.what);
        TempProfile fresh;
        std::string base = fresh.base();
        std::string day = "before\r\n" + kA + kE + kB;
        fresh.Write("QuillmarshData/Furlview/SimoDump.LST", "s\r\n");
        fresh.Write("QuillmarshData/Furlview/Furlview.TXT", day);
        SplitDayText(base, names, schedule);
        std::set<std::string> before = Tree(base);
        setup.apply(base);
        EXPECT_THROW(MergeDayText(base, names), FileError);
        EXPECT_EQ(Tree(base), before);
        EXPECT_EQ(ReadBytes(base + "Furlview.TXT"), day);
        EXPECT_EQ(ReadBytes(base + "A01Kee"), kA);
        EXPECT_EQ(ReadBytes(base + "B0~Sar\xB3"), kB);
    }
}

TEST_F(DayText, EveryLineFromTheFirstMarkerOnComesBackWhateverTheNames)
{
    // Refused markers first, between reports, one after another and last;
    // what stands before the first marker is no report and is not kept.
    const std::string day = Lines({"\x0C@.. first, refused", "r1", "\x0C@a/b", "r2"}) + kA +
                            Lines({"\x0C@Furlview.TXT", "r3", "\x0C@A01KEE again", "r4", "\x0C@Ab", "r5"}) + kE +
                            Lines({"\x0C@E0~Kee", "r6"});
    Put("Furlview.TXT", "before\r\n" + day);
    Split();
    EXPECT_EQ(names, (std::vector<std::string>{"A01Kee", "E01Kee"}));
    EXPECT_EQ(Get("A01Kee"), Lines({"\x0C@A01KEE again", "r4"}));  // issued again
    EXPECT_EQ(Get("E0~Kee"), kE);
    Merge();
    EXPECT_EQ(Get("Furlview.TXT"), day);

    // With no usable name at all the day stays whole too.
    Put("Furlview.TXT", Lines({"\x0C@..", "x", "\x0C@a\\b", "y"}));
    Split();
    EXPECT_TRUE(names.empty());
    Merge();
    EXPECT_EQ(Get("Furlview.TXT"), Lines({"\x0C@..", "x", "\x0C@a\\b", "y"}));
}

TEST_F(DayText, TheMergedFormOfAnUncutTextIsWhatASplitAndAMergeGive)
{
    // Whatever the text holds, the day kept without a split must be the day a
    // split and a merge straight after would keep.
    std::string huge(3 * 1024 * 1024 + 17, 'x');
    for (std::size_t i = 0; i < huge.size(); i += 4099)
        huge[i] = static_cast<char>('a' + i % 26);
    const std::string performances = Lines({"\x02@E02Kee", "1 one performance line", "2 another", "3 a third"});
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"lines before the first marker", "before\r\n" + kA + kE + kB},
        {"a report issued again and refused names",
         Lines({"\x0C@..", "r1"}) + kA + Lines({"\x0C@Furlview.TXT", "r2", "\x0C@A01KEE again", "r3"}) + kE},
        {"bare LFs, lone CRs, an end mark and no last line end",
         "pre\n" + kA + "x\ry\n\x0C@C01Kee\nc one\r\rc two\n\x1A" + "after the end\r\n"},
        {"a last line with no line end", kA + "tail"},
        {"a marker at the far end of a long line", Lines({huge, huge + " @X01Kee\x0C", "after"}) + kE + huge},
        {"an E report cut as it is split", kA + performances},
        {"no marker at all", Lines({"only", "text"})},
        {"nothing", ""},
    };
    const std::string base = profile.base();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Put("Furlview.TXT", c.text);
        WriteMergedFormOfText(base + "Furlview.TXT", base + "uncut");
        DayTextCut cut;
        // The E reports' plain files cut to one performance line, as a listing would.
        SplitDayText(base, names, schedule, [](const std::string& name) { return MergedFromTwin(name) ? 1 : 0; },
                     &cut);
        WriteMergedDayText(base, names, base + "merged", &cut);
        // Compared as a flag: a long line's bytes would flood the log.
        EXPECT_TRUE(Get("uncut") == Get("merged"));
        EXPECT_TRUE(Get("Furlview.TXT") == c.text);  // only read
        Merge();
    }
}

TEST_F(DayText, AFullDiskUnderALongLineNamesTheDaysText)
{
    FV_NEEDS_FULL_DEVICE();
    Put("Furlview.TXT", Lines({"\x0C@A01Kee", std::string(2 * 1024 * 1024, 'L')}));
    const std::string dayText = profile.Base("Furlview.TXT");
    fs::create_symlink(kFullDevice, TemporaryNameFor(dayText + "-line"));
    try {
        Split();
        ADD_FAILURE() << "no error";
    } catch (const FileError& e) {
        EXPECT_EQ(e.path(), dayText);
        EXPECT_NE(std::string(e.what()).find(dayText), std::string::npos) << e.what();
        EXPECT_EQ(std::string(e.what()).find(TemporaryNameFor("")), std::string::npos) << e.what();
    }
}

// A split that fails part way (a report file that cannot be made) leaves
// nothing but the day's text: no report file and no name, so that nothing
// lists or reads a report whose files were never made.
TEST_F(DayText, ASplitThatFailsPartWayLeavesOnlyTheDaysText)
{
    FV_NEEDS_FULL_DEVICE();
    const std::string longLine = Lines({"\x0C@B02Kee", std::string(2 * 1024 * 1024, 'L')});
    struct Case { const char* what; std::string obstacle; bool device; };
    const Case cases[] = {
        {"a folder at a report's name", "E01Kee", false},
        {"a folder at a twin's name", "B0~Sar\xB3", false},
        {"a full disk under a long line", "", true},  // the long line's own file goes too
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempProfile fresh;
        const std::string base = fresh.base();
        const std::string day = kA + kE + kB + longLine;
        fresh.Write("QuillmarshData/Furlview/SimoDump.LST", "s\r\n");
        fresh.Write("QuillmarshData/Furlview/Furlview.TXT", day);
        const std::string obstacle = c.device ? TemporaryNameFor(base + "Furlview.TXT-line") : base + c.obstacle;
        if (c.device)
            fs::create_symlink(kFullDevice, obstacle);
        else
            fs::create_directory(obstacle);
        names = {"left from before"};
        EXPECT_THROW(SplitDayText(base, names, schedule), FileError);
        EXPECT_TRUE(names.empty());
        EXPECT_EQ(ReadBytes(base + "Furlview.TXT"), day);
        std::set<std::string> expected = {"Furlview.TXT", "SimoDump.LST", "Data", "Exec", "Help", "Archive"};
        if (!c.device)
            expected.insert(c.obstacle);
        EXPECT_EQ(Tree(base), expected);
    }
}

TEST_F(DayText, StoresAtMost1024Names)
{
    std::string day;
    // The numbers begin at the fourth character, so each name has a twin of its own. Counting from
    // 1000, the 1024th is 2023, and 2024 is the first one refused.
    for (int i = 0; i < 1030; ++i)
        day += Lines({"\x0C@AbX" + std::to_string(1000 + i), "line"});
    Put("Furlview.TXT", day);
    Split();
    ASSERT_EQ(names.size(), 1024u);
    EXPECT_EQ(names.back(), "AbX2023");
    EXPECT_TRUE(Has("Ab~2023"));
    EXPECT_FALSE(Has("AbX2024"));
    EXPECT_FALSE(Has("Ab~2024"));
}

struct NameCase {
    std::string name;
    bool usable;
};

// GoogleTest calls this to describe a parameter. Escaping keeps control bytes in a name out of the
// test output.
void PrintTo(const NameCase& c, std::ostream* os)
{
    *os << Escaped(c.name) << (c.usable ? " usable" : " refused");
}


class ReportNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(ReportNames, OnlyAUsableNameStartsReportFiles)
{
    const NameCase& c = GetParam();
    EXPECT_EQ(IsUsableReportName(c.name), c.usable);

    TempProfile profile;
    std::string base = profile.base();
    // The name under test stands between two good reports, so the test also shows that splitting
    // carries on normally after a refusal.
    std::string day = Lines({"\x0C@A01Kee", "kept", "\x0C@" + c.name + " text", "hostile",
                             "\x0C@B01Kee", "b"});
    profile.Write("QuillmarshData/Furlview/SimoDump.LST", "s\r\n");
    profile.Write("QuillmarshData/Furlview/Furlview.TXT", day);
    // The whole profile is listed, not just the base folder, because a name such as ../../x would
    // put its file two levels higher.
    std::set<std::string> before = Tree(profile.path());
    std::vector<std::string> names, schedule;
    SplitDayText(base, names, schedule);

    EXPECT_EQ(ReadBytes(base + "Furlview.TXT"), day);
    EXPECT_EQ(ReadBytes(base + "SimoDump.LST"), "s\r\n");
    // A refused report's lines must not be added to the report before it.
    EXPECT_EQ(ReadBytes(base + "A01Kee"), Lines({"\x0C@A01Kee", "kept"}));
    std::set<std::string> made;
    for (const std::string& e : Tree(profile.path()))
        if (!before.count(e))
            made.insert(e);
    std::string prefix = "QuillmarshData/Furlview/";
    std::set<std::string> expected = {prefix + "A01Kee", prefix + "A0~Kee", prefix + "B01Kee", prefix + "B0~Kee"};
    if (c.usable) {
        EXPECT_EQ(names, (std::vector<std::string>{"A01Kee", c.name, "B01Kee"}));
        expected.insert({prefix + c.name, prefix + TwinName(c.name)});
    } else {
        EXPECT_EQ(names, (std::vector<std::string>{"A01Kee", "B01Kee"}));
    }
    // Comparing the exact set catches a stray file as well as a missing one.
    EXPECT_EQ(made, expected);

    // At the close the day comes back whole, a refused report at its place.
    MergeDayText(base, names);
    EXPECT_EQ(ReadBytes(base + "Furlview.TXT"), day);
    EXPECT_EQ(Tree(profile.path()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReportNames,
    ::testing::Values(NameCase{"X01Kee", true}, NameCase{"Abc", true}, NameCase{"A23456789012345", true},
                      NameCase{"Ab", false}, NameCase{"A234567890123456", false},
                      NameCase{"../../x", false}, NameCase{"..", false}, NameCase{"a/b", false},
                      NameCase{"a\\bcd", false}, NameCase{"E0~Kee", false},
                      NameCase{"Furlview.TXT", false}, NameCase{"FURLVIEW.txt", false},
                      NameCase{"Furlview.PRN", false}, NameCase{"furlview.pcl", false},
                      NameCase{"Furlview.TMP", false}, NameCase{"SimoDump.LST", false},
                      NameCase{"Data", false}, NameCase{"exec", false}, NameCase{"HELP", false},
                      NameCase{"Archive", false}, NameCase{"!Furlview@@@", false},
                      NameCase{"!FURLVIEW@@@", false}));

TEST(ReportNameRules, TwinAndNulAndTemporaryNames)
{
    // The twin has a tilde in place of the third character, so a name of two characters has no
    // twin and gives an empty string.
    EXPECT_EQ(TwinName("A01Kee"), "A0~Kee");
    EXPECT_EQ(TwinName("Ab"), "");
    // The length is passed because the string would otherwise end at the NUL and be refused for
    // being too short, which would leave the NUL rule untested.
    EXPECT_FALSE(IsUsableReportName(std::string("Ab\0cd", 5)));
    EXPECT_FALSE(IsUsableReportName("."));
    // The temporary file of an atomic replacement can never be a report file.
    const std::string base = "/base/";
    for (const char* own : {"Furlview.TXT", "Abc", "E01Kee"}) {
        std::string temp = TemporaryNameFor(base + own).substr(base.size());
        // Being longer than the longest report name rules out a clash, even for a name as short as
        // Abc.
        EXPECT_GT(temp.size(), kMaxReportNameLength) << temp;
    }
}

TEST(MarkerLines, NameRunsFromTheFirstAtSignToTheFirstBlankOrControlByte)
{
    // A line needs a page mark somewhere and an at sign followed directly by a name. A second at
    // sign belongs to the name, as in "A01Kee@B", and an empty result means the line starts no
    // report.
    struct Case { std::string line, name; };
    const Case cases[] = {
        {"\x0C@A01Kee", "A01Kee"},
        {"x\x02y@A01Kee@B rest", "A01Kee@B"},
        {"@A01Kee\x0C", "A01Kee"},           // the form feed may stand anywhere
        {"\x0C@A01Kee\x1F" "x", "A01Kee"},
        {"\x0C@\xC4\xB3\x80 x", "\xC4\xB3\x80"},  // bytes above 127 belong to the name
        {"\x0C@ A01Kee", ""},
        {"\x0C no at sign", ""},
        {"@A01Kee no page mark", ""},
        {"\x0C@", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MarkerName(c.line), c.name) << c.line;
}

}  // namespace
}  // namespace fv
