// What taking a day in tells its progress: the decoding by records, the
// split as "Splitting N of M reports" with M counted beforehand, the listing;
// and what a cancel while decoding leaves.
#include "intake/day_intake.hpp"
#include "intake/race_data.hpp"
#include "intake/report_split.hpp"
#include "platform/core/files.hpp"
#include "sampleday/sample_day.hpp"
#include "state/folder_tree.hpp"
#include "state/run_state.hpp"
#include "support/recording_progress.hpp"
#include "support/temp_profile.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace fv {
namespace {

// A report of the given body lines under a marker line.
std::string Report(const std::string& marker, const std::string& body)
{
    return marker + "\r\n" + body + "\r\n";
}

TEST(SplitProgress, CountsTheReportsBeforehandAndTellsEachOne)
{
    // Lines that fill the text up to just before a 64 KB block's end, so that
    // the next line spans two blocks.
    auto filler = [](std::size_t upTo) {
        std::string text = Report("\x0C@A1-FIL.RPT", "");
        const std::string line(78, 'x');
        while (text.size() + line.size() + 2 < upTo)
            text += line + "\r\n";
        return text + std::string(upTo - text.size() - 2, 'y') + "\r\n";
    };
    struct Case {
        const char* name;
        std::string text;
        std::size_t reports;
    } cases[] = {
        {"the sample day", sampleday::MakeDayText({}), sampleday::ReportNamesOf({}).size()},
        {"a marker line across two blocks", filler(65536 - 5) + Report("\x0C@E1-AQU.RPT", "body"), 2},
        {"a carriage return before the name", Report("\x0C@\rB1-SAR.RPT", "body") + Report("\x02@B2-SAR.RPT", "x"),
         2},
        {"a page break with no name is no report", Report("\x0C@A1-BEL.RPT", "p1\r\n\x0C@ \r\np2"), 1},
        {"nothing after the end of the text", Report("\x0C@A1-BEL.RPT", "a") + "\x1A" + Report("\x0C@A2-BEL.RPT", "b"),
         1},
        {"a marker line longer than a megabyte",
         Report("\x0C@E1-DMR.RPT " + std::string(1300000, 'z'), "e") + Report("\x0C@A1-DMR.RPT", "a"), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        folder.Write(kDayText, c.text);
        folder.Write(kScheduleList, "");
        RecordingProgress progress;
        std::vector<std::string> names, schedule;
        SplitDayText(folder.path(), names, schedule, progress);
        EXPECT_EQ(names.size(), c.reports);
        const RecordingProgress::Stage* splitting = progress.Find("Splitting");
        ASSERT_NE(splitting, nullptr);
        EXPECT_FALSE(splitting->stage.mayStop);
        EXPECT_EQ(splitting->stage.total, c.reports);
        ASSERT_FALSE(splitting->advances.empty());
        EXPECT_EQ(splitting->advances.back(), c.reports);
    }
}

class TakeInDayProgress : public ::testing::Test {
protected:
    void SetUp() override
    {
        sampleday::WriteSampleDay(profile.base(), {});
        profile.Write("QuillmarshData/Furlview/SimoDump.LST", sampleday::EmbeddedText("Z"));
        state.BaseFolder = profile.base();
    }
    TempProfile profile;
    RunState state;
};

TEST_F(TakeInDayProgress, DecodesSplitsAndListsByStage)
{
    RecordingProgress progress;
    const Catalogue listing = TakeInDay(state, progress);
    ASSERT_FALSE(listing.items.empty());
    std::vector<std::string> order;
    for (const auto& stage : progress.stages)
        order.push_back(stage.stage.text);
    EXPECT_EQ(order, (std::vector<std::string>{"Decoding", "Counting the reports",
                                               "Splitting {done} of {total} reports", "Listing"}));
    const RecordingProgress::Stage& decoding = progress.stages.front();
    EXPECT_TRUE(decoding.stage.mayStop);
    EXPECT_GT(decoding.stage.total, 0u);
    EXPECT_FALSE(progress.stages.back().stage.mayStop);
}

// Cancelled while decoding, the day stays as it was: its text byte for byte,
// its race date, and no temporary file beside it.
TEST_F(TakeInDayProgress, ACancelWhileDecodingLeavesTheDayAsItWas)
{
    const std::string before = "\x0C@A1-OLD.RPT old day\r\nline\r\n";
    profile.Write("QuillmarshData/Furlview/Furlview.TXT", before);
    // Enough records that the decoding tells more than once.
    sampleday::WriteRaceDataFile(profile.base(), sampleday::MakeLargeDayText(2), 15338);
    state.day.RaceDate = "Wed 25-Nov-2015";
    RecordingProgress progress;
    progress.CancelAt("Decoding", 2);
    EXPECT_THROW(TakeInDay(state, progress), WorkCancelled);
    EXPECT_EQ(profile.Read("QuillmarshData/Furlview/Furlview.TXT"), before);
    EXPECT_EQ(state.day.RaceDate, "Wed 25-Nov-2015");
    EXPECT_TRUE(state.day.ReportNames.empty());
    for (const auto& entry : std::filesystem::directory_iterator(profile.base()))
        EXPECT_EQ(entry.path().string().find(TemporaryNameFor("")), std::string::npos) << entry.path();
}

}  // namespace
}  // namespace fv
