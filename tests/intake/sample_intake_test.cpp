#include "intake/catalogue.hpp"
#include "intake/performance_limiter.hpp"
#include "intake/race_data.hpp"
#include "intake/report_files.hpp"
#include "platform/core/text_lines.hpp"
#include "sampleday/sample_day.hpp"
#include "support/temp_profile.hpp"

#include <gtest/gtest.h>

namespace fv {
namespace {

// A whole sample day through the intake: decode, split, list with the E
// reports limited, merge back.
TEST(SampleDayIntake, DecodesSplitsListsAndMergesBack)
{
    TempProfile profile;
    const std::string base = profile.base();
    sampleday::Options options;
    sampleday::WriteSampleDay(base, options);
    profile.Write("QuillmarshData/Furlview/SimoDump.LST", sampleday::EmbeddedText("Z"));

    std::string shown;
    DecodeRaceData(base, "4321", [&](const std::string& t) { shown = t; });
    EXPECT_EQ(shown, "Thu 26-Nov-2015");
    std::string decoded = ReadBytes(base + "Furlview.TXT");
    ASSERT_EQ(decoded.size() % kRaceRecordSize, 0u);
    EXPECT_EQ(decoded.find('\x01'), std::string::npos);  // every marker run took the ID
    EXPECT_NE(decoded.find("4321"), std::string::npos);

    std::vector<std::string> names, schedule;
    SplitDayText(base, names, schedule);
    EXPECT_EQ(names, sampleday::ReportNamesOf(options));
    EXPECT_FALSE(schedule.empty());
    for (const std::string& name : names) {
        ASSERT_TRUE(IsUsableReportName(name)) << name;
        EXPECT_EQ(ReadBytes(base + name), ReadBytes(base + TwinName(name))) << name;
    }

    std::vector<std::string> limited;
    Catalogue cat = BuildCatalogue(names, "AXEB", "ABCDEFGHIJKLMNOPQRSTUVWXY", true, [&](const std::string& e) {
        LimitPerformances(base, e, 3);
        limited.push_back(e);
    });
    ASSERT_FALSE(limited.empty());
    EXPECT_EQ(cat.items.size() % 15, 0u);
    ASSERT_GE(cat.selected, 0);
    for (const std::string& e : limited)
        EXPECT_LT(ReadBytes(base + e).size(), ReadBytes(base + TwinName(e)).size()) << e;

    // The merged day is the decoded one from its first report to its end mark,
    // with the E reports whole.
    std::vector<std::string> lines = ReadAllLines(base + "Furlview.TXT");
    std::size_t first = 0;
    while (first < lines.size() && MarkerName(lines[first]).empty())
        ++first;
    std::string expected;
    for (std::size_t i = first; i < lines.size(); ++i)
        expected += lines[i] + "\r\n";
    MergeDayText(base, names);
    EXPECT_EQ(ReadBytes(base + "Furlview.TXT"), expected);
    for (const std::string& name : names)
        EXPECT_FALSE(profile.Exists("QuillmarshData/Furlview/" + name)) << name;
}

}  // namespace
}  // namespace fv
