// What print jobs tell their progress, and what a cancel at a chosen step
// leaves: the sheets counted before they are composed, each sheet told as it
// begins, the PCL stream composed and read by its bytes, and a job stopped
// half way aborting its document and leaving no work file.
#include "platform/core/files.hpp"
#include "printing/pcl_composer.hpp"
#include "printing/pcl_painter.hpp"
#include "printing/print_job.hpp"
#include "printing/sheet_progress.hpp"
#include "printing/win_composer.hpp"
#include "sampleday/sample_day.hpp"
#include "state/folder_tree.hpp"
#include "support/recording_canvas.hpp"
#include "support/recording_progress.hpp"
#include "support/temp_profile.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

namespace fv {
namespace {

// The sample day's whole text as the print file of a job.
class JobProgress : public ::testing::Test {
protected:
    void SetUp() override { folder.Write(kPrintFile, sampleday::MakeDayText({})); }

    // Sent to a recording canvas; the stream of a PCL mode is read back.
    struct Output : SheetOutput {
        RecordingCanvas canvas;
        Canvas& DriverCanvas(Progress&) override { return canvas; }
        void TakePclStream(const std::string& path, Progress& progress) override
        {
            sheets = ReadPclFile(path, progress).sheets.size();
        }
        std::size_t sheets = 0;
    };

    void Send(int mode, Progress& progress)
    {
        RunPrintJob(folder.path(), [&] { ModeJob(folder.path(), mode, {}, progress).SendTo(output, progress); });
    }

    TempFolder folder;
    Output output;
};

bool Rising(const std::vector<std::uint64_t>& counts)
{
    return std::is_sorted(counts.begin(), counts.end()) &&
           std::adjacent_find(counts.begin(), counts.end()) == counts.end();
}

TEST_F(JobProgress, DriverSheetsAreCountedFirstThenToldOneByOne)
{
    RecordingProgress progress;
    Send(2, progress);
    const std::size_t sheets = output.canvas.Sheets().size();
    ASSERT_GT(sheets, 20u);
    ASSERT_NE(progress.Find("Counting the sheets"), nullptr);
    const RecordingProgress::Stage* composing = progress.Find("Composing sheet");
    ASSERT_NE(composing, nullptr);
    EXPECT_EQ(composing->stage.total, sheets);
    std::vector<std::uint64_t> expected(sheets);
    std::iota(expected.begin(), expected.end(), 1);
    EXPECT_EQ(composing->advances, expected);
    EXPECT_EQ(StageText(composing->stage, 12), "Composing sheet 12 of " + std::to_string(sheets));
}

TEST_F(JobProgress, PclIsComposedAndReadByItsBytes)
{
    RecordingProgress progress;
    Send(7, progress);
    const RecordingProgress::Stage* composing = progress.Find("Composing");
    ASSERT_NE(composing, nullptr);
    EXPECT_EQ(composing->stage.total, sampleday::MakeDayText({}).size());
    ASSERT_FALSE(composing->advances.empty());
    EXPECT_TRUE(std::is_sorted(composing->advances.begin(), composing->advances.end()));
    EXPECT_EQ(composing->advances.back(), composing->stage.total);

    // One step a sheet while the stream is read back.
    const RecordingProgress::Stage* reading = progress.Find("Reading the composed sheets");
    ASSERT_NE(reading, nullptr);
    EXPECT_EQ(reading->advances.size(), output.sheets);
    EXPECT_TRUE(Rising(reading->advances));
    EXPECT_LE(reading->advances.back(), reading->stage.total);
}

TEST_F(JobProgress, ACancelAtAnyStageStopsTheJobAndLeavesNoWorkFile)
{
    struct Case {
        const char* name;
        int mode;
        const char* stage;
        std::size_t step;
    } cases[] = {
        {"driver, counting", 2, "Counting the sheets", 2},
        {"driver, first sheet", 3, "Composing sheet", 1},
        {"driver, in the middle", 2, "Composing sheet", 10},
        {"PCL, composing", 7, "Composing", 3},
        {"PCL, reading back", 4, "Reading the composed sheets", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        folder.Write(kPrintFile, sampleday::MakeDayText({}));
        output = {};
        RecordingProgress progress;
        progress.CancelAt(c.stage, c.step);
        EXPECT_THROW(Send(c.mode, progress), WorkCancelled);
        EXPECT_TRUE(progress.cancelled);
        EXPECT_FALSE(folder.Exists(kPrintFile));
        EXPECT_FALSE(folder.Exists(kPclOutputFile));
        // A document begun is aborted, never ended.
        const auto& calls = output.canvas.calls;
        auto any = [&](CanvasCall::Kind kind) {
            return std::any_of(calls.begin(), calls.end(), [kind](const CanvasCall& call) { return call.kind == kind; });
        };
        EXPECT_FALSE(any(CanvasCall::End));
        if (any(CanvasCall::Begin)) {
            EXPECT_EQ(calls.back().kind, CanvasCall::Abort);
        }
    }
}

TEST_F(JobProgress, TheSheetCountIsTheComposersOwnForEveryLetter)
{
    for (char letter : {'G', 'H', 'I', 'J'}) {
        SCOPED_TRACE(letter);
        RecordingCanvas drawn;
        ComposeWIN(folder.path(), kPrintFile, letter, drawn);
        EXPECT_EQ(CountDriverSheets(folder.path(), kPrintFile, *DriverLayoutOf(letter)), drawn.Sheets().size());
    }
}

}  // namespace
}  // namespace fv
