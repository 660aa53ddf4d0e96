#include "intake/catalogue.hpp"
#include "intake/day_intake.hpp"
#include "intake/performance_limiter.hpp"
#include "intake/race_data.hpp"
#include "intake/report_merge.hpp"
#include "intake/report_names.hpp"
#include "intake/report_split.hpp"
#include "platform/core/text_lines.hpp"
#include "sampleday/sample_day.hpp"
#include "state/run_state.hpp"
#include "support/temp_profile.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace fv {
namespace {

// A whole sample day through the intake: decode, split, list with the E
// reports limited, merge back.
TEST(SampleDayIntake, DecodesSplitsListsAndMergesBack)
{
    // The plain sample day, and the same with its first A report issued
    // again at the end of the day.
    for (const bool reissue : {false, true}) {
        SCOPED_TRACE(reissue ? "a report issued again" : "the sample day");
        TempProfile profile;
        const std::string base = profile.base();
        sampleday::Options options;
        options.reissue = reissue;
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
        // A report issued again is listed once, at its place, and holds its last issue.
        const std::string firstA =
            *std::find_if(names.begin(), names.end(), [](const std::string& n) { return n[0] == 'A'; });
        EXPECT_EQ(ReadBytes(base + firstA).find(sampleday::kCorrectionLine) != std::string::npos, reissue);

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
}

// The split writes the plain file of every E report the listing after it
// shows already cut, exactly as the limiter cuts it from the twin, and leaves
// the E reports the list does not show whole; a later listing with another
// maximum cuts them again from their twins.
TEST(SampleDayIntake, TheSplitCutsTheListedEReportsAsTheLimiterWould)
{
    TempProfile profile;
    RunState state;
    state.BaseFolder = profile.base();
    sampleday::WriteSampleDay(state.BaseFolder, {});
    profile.Write("QuillmarshData/Furlview/SimoDump.LST", sampleday::EmbeddedText("Z"));
    DecodeRaceData(state.BaseFolder, "0000", nullptr);
    state.settings.EMax = 3;
    state.settings.TrackLetters = "ABCDEFGHIJKLMNOPQRSTUVWX";  // not (Y): Bel, Aqu and Sar are not listed
    SplitDay(state);
    const Catalogue listing = ListDay(state);

    auto isListed = [&](const std::string& name) {
        return std::any_of(listing.items.begin(), listing.items.end(),
                           [&](const ReportRow& row) { return row.name == name; });
    };
    std::size_t cut = 0, whole = 0;
    for (int eMax : {3, 5}) {
        for (const std::string& name : state.day.ReportNames) {
            if (name[0] != 'E')
                continue;
            const std::string plain = ReadBytes(state.Path(name));
            if (!isListed(name)) {
                EXPECT_EQ(plain, ReadBytes(state.Path(TwinName(name)))) << name;
                ++whole;
                continue;
            }
            LimitPerformances(state.BaseFolder, name, eMax);
            EXPECT_EQ(plain, ReadBytes(state.Path(name))) << name << " cut to " << eMax;
            EXPECT_LT(plain.size(), ReadBytes(state.Path(TwinName(name))).size()) << name;
            ++cut;
        }
        state.settings.EMax = 5;
        state.settings.RelimitPending = true;
        ListDay(state);
    }
    EXPECT_GT(cut, 0u);
    EXPECT_GT(whole, 0u);
}

}  // namespace
}  // namespace fv
