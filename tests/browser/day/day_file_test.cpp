// A race-data file of the user's made the day: the checks that refuse a file
// that is none, the name the old day is kept under, and the change itself,
// which either happens whole or leaves the old day as it was.
#include "browser/archive/archive.hpp"
#include "browser/day/day_file.hpp"
#include "intake/day_intake.hpp"
#include "intake/report_merge.hpp"
#include "platform/core/errors.hpp"
#include "platform/core/files.hpp"
#include "sampleday/sample_day.hpp"
#include "state/run_state.hpp"
#include "support/case_names.hpp"
#include "support/folder_files.hpp"
#include "support/merged_day.hpp"
#include "support/recording_progress.hpp"
#include "support/special_files.hpp"
#include "support/temp_profile.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

namespace fv {
namespace {

namespace fs = std::filesystem;

constexpr unsigned short kThu26Nov2015 = 15338;
constexpr unsigned short kFri27Nov2015 = 15339;

std::string Header(unsigned count, unsigned short day)
{
    std::string header(4096, '\0');
    header[0] = char(count & 0xFF);
    header[1] = char(count >> 8);
    header[2] = char(day & 0xFF);
    header[3] = char(day >> 8);
    return header;
}

// The text of the second sample day, with one report the first day does not have.
std::string SecondDayText()
{
    std::string text = sampleday::MakeDayText({2, kFri27Nov2015});
    text.insert(text.find('\x1A'), "\x0C@A99Zzz extra\r\nonly on the second day\r\n");
    return text;
}

struct RefusalCase {
    const char* what;
    std::string bytes;
    std::vector<std::string> reasons;  // parts of the message
};

void PrintTo(const RefusalCase& c, std::ostream* os)
{
    *os << c.what;
}

class DayFileRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(DayFileRefusal, NamesTheFileAndTheReason)
{
    TempFolder folder;
    const std::string path = folder.Write("day.DAT", GetParam().bytes);
    try {
        ReadDayFile(path, "0000");
        FAIL() << "taken";
    } catch (const FileError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("\"" + path + "\""), std::string::npos) << message;
        for (const std::string& reason : GetParam().reasons)
            EXPECT_NE(message.find(reason), std::string::npos) << message;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DayFileRefusal,
    ::testing::Values(
        RefusalCase{"an empty file", "", {"too short (0 bytes"}},
        RefusalCase{"shorter than its header", std::string(4095, 'x'), {"too short (4095 bytes"}},
        RefusalCase{"a header that counts no records", Header(0, kThu26Nov2015) + std::string(4096, '\xF0'),
                    {"counts no records"}},
        RefusalCase{"records past the end",
                    sampleday::ScrambleRaceData(sampleday::MakeDayText({}), kThu26Nov2015).substr(0, 3 * 4096),
                    {"only 2 follow it", "copied completely"}},
        RefusalCase{"records that hold no report",
                    sampleday::ScrambleRaceData("no marker line here\r\nnor here\r\n", kThu26Nov2015),
                    {"holds no report"}}),
    [](const auto& info) { return CaseName(info.param.what); });

TEST(DayFileRead, TakesARaceDataFileWithItsDateAndReports)
{
    TempFolder folder;
    const std::string bytes = sampleday::ScrambleRaceData(SecondDayText(), kFri27Nov2015);
    // Bytes past the records the header counts are no fault.
    const std::string path = folder.Write("day.DAT", bytes + "trailing");
    DayFile file = ReadDayFile(path, "0000");
    EXPECT_EQ(file.raceDate, "Fri 27-Nov-2015");
    EXPECT_EQ(file.bytes, bytes + "trailing");
    std::vector<std::string> names = sampleday::ReportNamesOf({2, kFri27Nov2015});
    names.push_back("A99Zzz");
    EXPECT_EQ(file.reportNames, names);

    EXPECT_THROW(ReadDayFile(folder.path() + "missing.DAT", "0000"), FileError);
    try {
        ReadDayFile(folder.path(), "0000");
        FAIL() << "a folder was taken";
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find("is a folder"), std::string::npos) << e.what();
    }
}

// Only a regular file is read as a day: a pipe nobody writes (whose usual
// open waits for good), a socket, a device, a folder or a link to a pipe is
// refused at once, by its name and what it is.
TEST(DayFileRead, ANonRegularFileIsRefusedAtOnce)
{
    TempFolder folder;
    for (Special kind : {Special::Pipe, Special::Socket, Special::Device, Special::Folder}) {
        SCOPED_TRACE(KindName(kind));
        const std::string path = folder.path() + KindName(kind) + ".DAT";
        if (!MakeSpecial(kind, path))
            continue;  // a device needs the superuser; Windows has no pipes or sockets in a folder
        std::vector<std::string> names{path};
        if (LinksHere()) {
            names.push_back(folder.path() + KindName(kind) + "-link.DAT");
            fs::create_symlink(path, names.back());
        }
        for (const std::string& named : names) {
            try {
                ReadDayFile(named, "0000");
                ADD_FAILURE() << "taken";
            } catch (const FileError& e) {
                EXPECT_EQ(std::string(e.what()),
                          "\"" + named + "\" is not a regular file: it is " + SpecialKindText(kind) + ".");
            }
        }
    }
}

// A large file is read and checked in steps, each told: its bytes read
// ("Reading the day file"), then its records checked ("Checking the day
// file"); a cancel at any step ends the read with WorkCancelled.
TEST(DayFileRead, ReadsAndChecksInStepsThatTellProgress)
{
    TempFolder folder;
    std::string text = sampleday::MakeDayText({});
    text.pop_back();  // its end mark, put back once after the copies
    constexpr std::size_t kCopies = 7;
    std::string copies;
    for (std::size_t i = 0; i < kCopies; ++i)
        copies += text;
    const std::string bytes = sampleday::ScrambleRaceData(copies + "\x1A", kThu26Nov2015);
    ASSERT_GT(bytes.size(), 3u << 20);
    const std::string path = folder.Write("big.DAT", bytes);

    RecordingProgress progress;
    const DayFile file = ReadDayFile(path, "0000", progress);
    EXPECT_EQ(file.bytes, bytes);
    EXPECT_EQ(file.reportNames.size(), kCopies * sampleday::ReportNamesOf({}).size());
    const RecordingProgress::Stage* reading = progress.Find("Reading the day file");
    ASSERT_NE(reading, nullptr);
    EXPECT_EQ(reading->stage.total, bytes.size());
    ASSERT_GT(reading->advances.size(), 2u);
    EXPECT_TRUE(std::is_sorted(reading->advances.begin(), reading->advances.end()));
    EXPECT_EQ(reading->advances.back(), bytes.size());
    const RecordingProgress::Stage* checking = progress.Find("Checking the day file");
    ASSERT_NE(checking, nullptr);
    EXPECT_EQ(checking->stage.total, bytes.size() / 4096 - 1);
    ASSERT_GT(checking->advances.size(), 2u);
    EXPECT_TRUE(std::is_sorted(checking->advances.begin(), checking->advances.end()));

    for (const char* stage : {"Reading the day file", "Checking the day file"}) {
        RecordingProgress cancelling;
        cancelling.CancelAt(stage, 2);
        EXPECT_THROW(ReadDayFile(path, "0000", cancelling), WorkCancelled) << stage;
    }
}

TEST(DayArchiveNames, ComeFromTheRaceDateAndAreAllValidArchiveNames)
{
    std::vector<std::string> names = DayArchiveNames("Thu 26-Nov-2015");
    ASSERT_EQ(names.size(), 26u);
    EXPECT_EQ(names.front(), "26Nov15.DAY");
    EXPECT_EQ(names[1], "26Nov15b.DAY");
    EXPECT_EQ(names.back(), "26Nov15z.DAY");
    EXPECT_EQ(DayArchiveNames("").front(), "Undated.DAY");
    EXPECT_EQ(DayArchiveNames("").back(), "Undatedz.DAY");
    for (const char* date : {"Thu 26-Nov-2015", "Thu 03-May-2153", ""})
        for (const std::string& name : DayArchiveNames(date))
            EXPECT_TRUE(ValidArchiveName(name)) << name;
}

// The sample day of Thu 26-Nov-2015 taken in as a start takes it in, one of
// its reports edited as the scratch editor leaves it, and the file of the
// next day waiting outside the folder tree.
class OpenedDayFile : public ::testing::Test {
protected:
    OpenedDayFile()
    {
        state.BaseFolder = profile.base();
        profile.Write(Rel("SimoDump.Lst"), sampleday::EmbeddedText("Z"));
        sampleday::WriteSampleDay(state.BaseFolder, {});
        TakeInDay(state);
        edited = state.day.ReportNames.at(0)[0] == 'E' ? state.day.ReportNames.at(1) : state.day.ReportNames.at(0);
        profile.Write(Rel(edited), profile.Read(Rel(edited)) + "EDITED IN THE SCRATCH EDITOR\r\n");
        second = sampleday::ScrambleRaceData(SecondDayText(), kFri27Nov2015);
        secondPath = profile.Write("Downloads/next.DAT", second);
    }
    static std::string Rel(const std::string& name) { return "QuillmarshData/Furlview/" + name; }

    std::string MergedAsAtClose() { return fv::MergedAsAtClose(state.BaseFolder, state.day.ReportNames); }

    TempProfile profile;
    RunState state;
    std::string edited, second, secondPath;
};

TEST_F(OpenedDayFile, KeepsTheOldDayAsAtCloseAndTakesTheNewOneIn)
{
    const std::string merged = MergedAsAtClose();
    ASSERT_NE(merged.find("EDITED IN THE SCRATCH EDITOR"), std::string::npos);
    const DayFile file = ReadDayFile(secondPath, state.UserID);
    EXPECT_EQ(ReplaceDayQuestion(state, file), "Replace the day of Thu 26-Nov-2015 with the day of Fri 27-Nov-2015?");

    OpenedDay opened = OpenDay(state, file);
    EXPECT_EQ(opened.kept.name, "26Nov15.DAY");
    EXPECT_TRUE(opened.kept.made);
    EXPECT_EQ(profile.Read(Rel("Archive/26Nov15.DAY")), merged);
    EXPECT_EQ(profile.Read(Rel("Data/Furlview.DAT")), second);
    EXPECT_EQ(state.day.RaceDate, "Fri 27-Nov-2015");
    EXPECT_EQ(state.day.ReportNames, file.reportNames);
    EXPECT_TRUE(state.day.Split);
    EXPECT_FALSE(opened.listing.items.empty());
    EXPECT_EQ(profile.Read(Rel("A99Zzz")), "\x0C@A99Zzz extra\r\nonly on the second day\r\n");
    // Nothing of the old day is left beside the new one.
    EXPECT_EQ(profile.Read(Rel(edited)).find("EDITED IN THE SCRATCH EDITOR"), std::string::npos);
    for (const auto& [name, bytes] : EntriesUnder(state.BaseFolder))
        EXPECT_EQ(name.find(TemporaryNameFor("")), std::string::npos) << name;

    // The same file again: the day on view is kept under its own date; a
    // third time finds that archive already holding the same text.
    const std::string mergedSecond = MergedAsAtClose();
    EXPECT_EQ(OpenDay(state, ReadDayFile(secondPath, state.UserID)).kept.name, "27Nov15.DAY");
    EXPECT_EQ(profile.Read(Rel("Archive/27Nov15.DAY")), mergedSecond);
    opened = OpenDay(state, ReadDayFile(profile.Base("Data/Furlview.DAT"), state.UserID));
    EXPECT_EQ(opened.kept.name, "27Nov15.DAY");
    EXPECT_FALSE(opened.kept.made);
    EXPECT_FALSE(profile.Exists(Rel("Archive/27Nov15b.DAY")));
}

// The old day is written once, under one temporary name beside its archive
// (which a start cleans), never a temporary name of a temporary name.
TEST_F(OpenedDayFile, TheKeptDayIsWrittenUnderOneTemporaryName)
{
    const std::string merged = MergedAsAtClose();
    fs::create_directories(TemporaryNameFor(TemporaryNameFor(profile.Base("Archive/26Nov15.DAY"))));
    EXPECT_EQ(OpenDay(state, ReadDayFile(secondPath, state.UserID)).kept.name, "26Nov15.DAY");
    EXPECT_EQ(profile.Read(Rel("Archive/26Nov15.DAY")), merged);
    EXPECT_FALSE(fs::exists(TemporaryNameFor(profile.Base("Archive/26Nov15.DAY"))));
}

TEST_F(OpenedDayFile, AnArchiveOfThatNameWithOtherBytesIsNotOverwritten)
{
    profile.Write(Rel("Archive/26nov15.day"), "another day\r\n");
    const std::string merged = MergedAsAtClose();
    EXPECT_EQ(OpenDay(state, ReadDayFile(secondPath, state.UserID)).kept.name, "26Nov15b.DAY");
    EXPECT_EQ(profile.Read(Rel("Archive/26nov15.day")), "another day\r\n");
    EXPECT_EQ(profile.Read(Rel("Archive/26Nov15b.DAY")), merged);
}

TEST_F(OpenedDayFile, WithoutADayOnViewNothingIsKept)
{
    MergeDayText(state.BaseFolder, state.day.ReportNames);
    fs::remove(profile.Base("Furlview.TXT"));
    fs::remove(profile.Base("Data/Furlview.DAT"));
    state = RunState{};
    state.BaseFolder = profile.base();
    OpenedDay opened = OpenDay(state, ReadDayFile(secondPath, state.UserID));
    EXPECT_TRUE(opened.kept.name.empty());
    EXPECT_TRUE(fs::is_empty(profile.Base("Archive")));
    EXPECT_EQ(profile.Read(Rel("Data/Furlview.DAT")), second);
    EXPECT_EQ(state.day.RaceDate, "Fri 27-Nov-2015");
}

struct FailureCase {
    const char* what;
    std::function<void(TempProfile&)> spoil;
    const char* names;  // part of the message
    std::function<void()> lastCheck = {};
};

void PrintTo(const FailureCase& c, std::ostream* os)
{
    *os << c.what;
}

class OpenDayFailure : public OpenedDayFile, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(OpenDayFailure, LeavesTheOldDayAsItWas)
{
    GetParam().spoil(profile);
    const auto before = EntriesUnder(state.BaseFolder);
    const RunState was = state;
    const DayFile file = ReadDayFile(secondPath, state.UserID);
    try {
        OpenDay(state, file, NoProgress(), GetParam().lastCheck);
        FAIL() << "the day was replaced";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().names), std::string::npos) << e.what();
    }
    EXPECT_EQ(Differences(before, EntriesUnder(state.BaseFolder)), "");
    EXPECT_EQ(state.day.ReportNames, was.day.ReportNames);
    EXPECT_EQ(state.day.RaceDate, was.day.RaceDate);
    EXPECT_EQ(state.day.Split, was.day.Split);
    EXPECT_EQ(state.day.ScheduleLines, was.day.ScheduleLines);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OpenDayFailure,
    ::testing::Values(
        FailureCase{"no Archive folder can be made",
                    [](TempProfile& p) {
                        fs::remove_all(p.Base("Archive"));
                        p.Write("QuillmarshData/Furlview/Archive", "a file in the way");
                    },
                    "Archive"},
        FailureCase{"the race-data file cannot be replaced",
                    [](TempProfile& p) { fs::create_directories(TemporaryNameFor(p.Base("Data/Furlview.DAT"))); },
                    "Furlview.DAT"},
        FailureCase{"the day's text cannot be replaced",
                    [](TempProfile& p) { fs::create_directories(TemporaryNameFor(p.Base("Furlview.TXT"))); },
                    "Furlview.TXT"},
        FailureCase{"a report of the new day cannot be made",
                    [](TempProfile& p) { fs::create_directories(p.Base("A99Zzz")); }, "A99Zzz"},
        // The new day stands in full (kept archive, race-data file, text,
        // reports) when the last check refuses it.
        FailureCase{"the last check refuses the new day", [](TempProfile&) {}, "Stopped by a signal.",
                    [] { throw std::runtime_error("Stopped by a signal."); }}),
    [](const auto& info) { return CaseName(info.param.what); });

}  // namespace
}  // namespace fv
