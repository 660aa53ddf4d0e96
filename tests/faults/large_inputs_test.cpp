// Large and strange inputs, each of which must finish (in bounded time and
// memory) with the day whole: the limits of the data model, pushed.
#include "intake/catalogue.hpp"
#include "intake/race_data.hpp"
#include "intake/report_merge.hpp"
#include "intake/report_names.hpp"
#include "intake/report_split.hpp"
#include "platform/core/files.hpp"
#include "platform/core/view_text.hpp"
#include "printing/panel_splitter.hpp"
#include "printing/pcl_composer.hpp"
#include "sampleday/sample_day.hpp"
#include "support/program_fixture.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace fv {
namespace {

namespace fs = std::filesystem;

class LargeInput : public ::testing::Test {
protected:
    LargeInput() { Put("SimoDump.Lst", "s\r\n"); }
    void Put(const std::string& name, const std::string& bytes) { profile.Write("QuillmarshData/Furlview/" + name, bytes); }
    std::string Get(const std::string& name) { return profile.Read("QuillmarshData/Furlview/" + name); }
    // Splits and merges; the names the split found.
    std::vector<std::string> SplitAndMerge()
    {
        std::vector<std::string> names, schedule;
        SplitDayText(profile.base(), names, schedule);
        MergeDayText(profile.base(), names);
        return names;
    }
    // Only the day's text and the folder tree's own files are left.
    void ExpectOnlyOwnFiles()
    {
        for (const auto& entry : fs::directory_iterator(profile.base())) {
            std::string name = entry.path().filename().string();
            EXPECT_TRUE(entry.is_directory() || name == "Furlview.TXT" || name == "SimoDump.Lst") << name;
        }
    }
    TempProfile profile;
};

TEST_F(LargeInput, AHeaderClaiming65535RecordsGivesThatManyRecords)
{
    std::string header(kRaceRecordSize, '\0');
    header[0] = '\xFF';
    header[1] = '\xFF';
    Put("Data/Furlview.DAT", header);
    DecodeRaceData(profile.base(), "0000", nullptr);
    EXPECT_EQ(fs::file_size(profile.Base("Furlview.TXT")), 65535u * kRaceRecordSize);
    SplitAndMerge();
    ExpectOnlyOwnFiles();
}

TEST_F(LargeInput, TwoThousandReportMarkers)
{
    std::string day;
    for (int i = 0; i < 2000; ++i)
        day += "\x0C@AbZ" + std::to_string(10000 + i) + "\r\nline\r\n";
    Put("Furlview.TXT", day);
    std::vector<std::string> names = SplitAndMerge();
    ASSERT_EQ(names.size(), kMaxReportNames);
    // The reports past the 1024th have no files, and come back from the day's
    // text all the same.
    EXPECT_TRUE(Get("Furlview.TXT") == day);
    ExpectOnlyOwnFiles();
}

TEST_F(LargeInput, NamesOf15CharactersWithEveryByteAbove32)
{
    std::string day;
    std::vector<std::string> usable;
    for (int i = 0; i < 223; ++i) {
        std::string name;
        for (int k = 0; k < 15; ++k)
            name.push_back(static_cast<char>(33 + (i + k * 15) % 223));
        day += "\x02@" + name + " text\r\nline of " + std::to_string(i) + "\r\n";
        if (IsUsableReportName(name))
            usable.push_back(name);
    }
    Put("Furlview.TXT", day);
    std::vector<std::string> names, schedule;
    SplitDayText(profile.base(), names, schedule);
    EXPECT_EQ(names, usable);
    EXPECT_GT(names.size(), 150u);
    for (const std::string& name : names) {
        EXPECT_TRUE(FileExists(CaselessPath(profile.base(), name))) << name;
        EXPECT_TRUE(FileExists(CaselessPath(profile.base(), TwinName(name)))) << name;
    }
    Catalogue catalogue = BuildCatalogue(names, "AXEB", "@ABCDEFGHIJKLMNOPQRSTUVWXYZG", true, [](const std::string&) {});
    EXPECT_LE(catalogue.items.size(), kMaxCatalogueItems);
    MergeDayText(profile.base(), names);
    // Nothing was written outside the base folder, and every report came back.
    ExpectOnlyOwnFiles();
    std::vector<std::string> again;
    SplitDayText(profile.base(), again, schedule);
    EXPECT_EQ(again, names);
}

TEST_F(LargeInput, AScheduleOf5000Lines)
{
    std::string list;
    for (int i = 0; i < 5000; ++i)
        list += "schedule line " + std::to_string(i) + std::string(100, '.') + "\r\n";
    Put("SimoDump.Lst", list);
    Put("Furlview.TXT", "\x0C@A01Kee\r\nx\r\n");
    std::vector<std::string> names, schedule;
    SplitDayText(profile.base(), names, schedule);
    ASSERT_EQ(schedule.size(), kMaxScheduleLines);
    EXPECT_EQ(schedule.back().size(), kMaxScheduleLineLength);
}

TEST_F(LargeInput, APageWith500Groups)
{
    std::string page;
    for (int i = 0; i < 500; ++i)
        page += "group " + std::to_string(i) + "\r\n\r\n";
    Put("Furlview.PRN", page + "\x0C" + page + "\x0C");
    for (char letter : {'J', 'H', 'G'}) {
        ComposePCL(profile.base(), "Furlview.PRN", letter, false, false);
        EXPECT_GT(fs::file_size(profile.Base("Furlview.PCL")), 0u) << letter;
    }
    std::vector<int> sizes(500, 1);
    PanelSplit split = SplitPanels(std::span<const int>(sizes), 4);
    EXPECT_EQ(split.PanelTotal(), 4u);
}

// The race-data file of one header and one report marker without a line end:
// the day's text is one line of 16 MB, which the program splits, shows cut
// and merges back whole.
TEST_F(LargeInput, ALineOf16MegabytesThroughTheRealProgram)
{
    std::string text = "\x0C@A01Kee ";
    text.resize(16 * 1024 * 1024, 'L');
    Put("Data/Furlview.DAT", sampleday::ScrambleRaceData(text, 15338));
    {
        StartedProgram program;
        EXPECT_TRUE(program.messages.texts.empty());
        program.form->ShowInViewer("A01Kee");
        std::string shown = program.form->ViewerText();
        EXPECT_EQ(shown, text.substr(0, kViewerLineChars) + CutLineMark(text.size() - kViewerLineChars));
        program.form->close();
        program.form = nullptr;
    }
    EXPECT_EQ(Get("Furlview.TXT"), text + "\r\n");
    ExpectOnlyOwnFiles();
}

}  // namespace
}  // namespace fv
