/*
 * Runs BuildCatalogue on short lists of report names and compares the whole list, blank rows
 * included, with the one expected. The list stands in columns of 15 rows, B first, then E, then
 * each A column with an X column after it, so row 30 is the top of the third column. Single
 * layouts are table cases; separate tests cover the room of each kind, the checked rows and the
 * cap on the list.
 */
#include "intake/catalogue.hpp"
#include "support/case_names.hpp"

#include <gtest/gtest.h>

#include <map>

namespace fv {
namespace {

using Names = std::vector<std::string>;
const std::string kAllGroups = "ABCDEFGHIJKLMNOPQRSTUVWXY";

// An entry is a four-character label and five slots of a three-letter track and a blank: 4 + 5 * 4
// = 24. NeverGrowsPastTheListsRoom steps through entries by this spacing.
TEST(TrackGroups, HoldTwentyFiveEntriesOfTwentyFourCharacters)
{
    for (std::size_t i = 0; i < TrackGroups.size(); ++i) {
        std::string_view entry = TrackGroups[i];
        EXPECT_EQ(entry.size(), 24u) << i;
        EXPECT_EQ(entry.substr(0, 4), std::string("(") + char('A' + i) + ") ") << i;
    }
    EXPECT_EQ(TrackGroups[0], "(A) Tam                 ");
    EXPECT_EQ(TrackGroups[10], "(K) CDx Kee TPx ElP KDx ");
    EXPECT_EQ(TrackGroups[24], "(Y) Bel Aqu Sar         ");
}

struct LayoutCase {
    const char* what;
    Names names;
    std::string kinds;
    std::string letters;
    std::size_t size;
    std::map<std::size_t, std::string> placed;  // every non-blank row
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LayoutCase.
void PrintTo(const LayoutCase& c, std::ostream* os)
{
    *os << c.what;
}


class CatalogueLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(CatalogueLayout, PlacesEveryReportInItsColumn)
{
    const LayoutCase& c = GetParam();
    Catalogue cat = BuildCatalogue(c.names, c.kinds, c.letters, false, nullptr);
    ASSERT_EQ(cat.items.size(), c.size);
    for (std::size_t i = 0; i < cat.items.size(); ++i) {
        auto it = c.placed.find(i);
        EXPECT_EQ(cat.items[i].name, it == c.placed.end() ? "" : it->second) << "row " << i;
    }
    // The map is ordered by row, so its first key is the topmost filled row; an empty list selects
    // -1.
    EXPECT_EQ(cat.selected, c.placed.empty() ? -1 : int(c.placed.begin()->first));
}

// Seventeen A reports of seventeen tracks, X reports for three of them.
Names SeventeenA()
{
    const char* tracks[] = {"Tam", "Pln", "Fer", "SRx", "Sac", "Fno", "SAx", "Dmr", "LRC",
                            "LAx", "Del", "Cby", "EmD", "GPx", "GPW", "OTC", "WOx"};
    // The two X names in front put the A reports at indexes 2 to 18, which SeventeenAPlaced counts
    // on.
    Names names = {"X01WOx", "X01Tam"};
    for (int i = 0; i < 17; ++i)
        names.push_back("A" + std::to_string(10 + i) + tracks[i]);
    names.push_back("X01Fer");
    return names;
}

std::map<std::size_t, std::string> SeventeenAPlaced()
{
    Names a = SeventeenA();
    std::map<std::size_t, std::string> placed;
    for (int i = 0; i < 15; ++i)
        placed[i] = a[2 + i];
    // The sixteenth and seventeenth A go to rows 30 and 31, because rows 15 to 29 are the X column
    // of the first fifteen.
    placed[30] = a[17];
    placed[31] = a[18];
    // An X stands 15 rows after the A of its track: Tam 0 + 15, Fer 2 + 15, and WOx 31 + 15 = 46.
    placed[15 + 0] = "X01Tam";
    placed[15 + 2] = "X01Fer";
    placed[45 + 1] = "X01WOx";
    return placed;
}

// An A column brings its X column even when that stays blank, so one A report makes 30 rows where
// one E report makes 15. Kee is in group K and Sar in Y, so K alone drops A01Sar. In the last case
// 40 A reports are cut to 30, at rows 0 to 14 and 30 to 44.
INSTANTIATE_TEST_SUITE_P(
    Cases, CatalogueLayout,
    ::testing::Values(
        LayoutCase{"default kinds list no B", {"B01Kee", "E02Sar", "E01Kee", "A01Kee", "X01Kee"}, "AXE", kAllGroups,
                   60, {{0, "E01Kee"}, {15, "E02Sar"}, {30, "A01Kee"}, {45, "X01Kee"}}},
        LayoutCase{"a column per B track", {"B03Sar", "B01Kee", "B02Kee"}, "B", kAllGroups,
                   30, {{0, "B01Kee"}, {1, "B02Kee"}, {15, "B03Sar"}}},
        LayoutCase{"tracks apart after sorting", {"B01Kee", "B02Sar", "B03Kee"}, "B", kAllGroups,
                   45, {{0, "B01Kee"}, {15, "B02Sar"}, {30, "B03Kee"}}},
        LayoutCase{"B then E then A", {"A01Sar", "E01Sar", "B01Sar"}, "ABE", "Y",
                   60, {{0, "B01Sar"}, {15, "E01Sar"}, {30, "A01Sar"}}},
        LayoutCase{"17 A with their X", SeventeenA(), "AX", kAllGroups, 60, SeventeenAPlaced()},
        LayoutCase{"two X of one track: the later one", {"A01Kee", "X02Kee", "X01Kee"}, "AX", kAllGroups,
                   30, {{0, "A01Kee"}, {15, "X01Kee"}}},
        LayoutCase{"two A of one track share the X", {"X01Kee", "A02Kee", "A01Kee"}, "AX", kAllGroups,
                   30, {{0, "A01Kee"}, {1, "A02Kee"}, {15, "X01Kee"}, {16, "X01Kee"}}},
        LayoutCase{"an X without its A is not shown", {"X01Kee", "A01Sar"}, "AX", kAllGroups,
                   30, {{0, "A01Sar"}}},
        LayoutCase{"track in no group, group not chosen", {"A01Zzz", "A01Sar", "A01Kee"}, "AXEB", "K",
                   30, {{0, "A01Kee"}}},
        LayoutCase{"kind not chosen", {"A01Kee", "E01Kee"}, "E", kAllGroups, 15, {{0, "E01Kee"}}},
        LayoutCase{"a kind the list does not show", {"Z01Kee"}, "AXEBZ", kAllGroups, 0, {}},
        LayoutCase{"nothing to list", {}, "AXEB", kAllGroups, 0, {}},
        LayoutCase{"more than 30 A", [] { Names n; for (int i = 0; i < 40; ++i) n.push_back("A" + std::to_string(10 + i) + "Kee"); return n; }(),
                   "A", "K", 60,
                   [] { std::map<std::size_t, std::string> m; for (int i = 0; i < 30; ++i) m[i < 15 ? i : i + 15] = "A" + std::to_string(10 + i) + "Kee"; return m; }()}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return CaseName(info.param.what); });

// Each kind's room in the list: the reports of a kind past it are left out,
// whatever room the other kinds have.
TEST(Catalogue, EachKindKeepsAsManyReportsAsItsRoomHolds)
{
    const std::pair<char, std::size_t> rooms[] = {{'A', 30}, {'X', 31}, {'E', 511}, {'B', 511}};
    for (const auto& [letter, room] : rooms) {
        SCOPED_TRACE(std::string(1, letter));
        CatalogueChoice choice("AXEB", kAllGroups);
        std::size_t kept = 0;
        // Offers five names more than fit, for A 35 with 30 kept. The running number comes last,
        // so kind and track stay in place.
        for (std::size_t i = 0; i < room + 5; ++i)
            kept += choice.Keep(std::string(1, letter) + "00Kee" + std::to_string(i)) != nullptr;
        EXPECT_EQ(kept, room);
        // Another kind still has all its room.
        EXPECT_NE(choice.Keep(std::string(1, letter == 'A' ? 'E' : 'A') + "00Kee"), nullptr);
    }
}

TEST(Catalogue, ChecksAllButXAndLimitsEveryListedEReport)
{
    Names names = {"E02Kee", "A01Kee", "X01Kee", "E01Sar", "E03Zzz", "B01Kee", "E04Tam"};
    std::vector<std::string> limited;
    Catalogue cat = BuildCatalogue(names, "AXEB", "KY", true,
                                   [&](const std::string& n) { limited.push_back(n); });
    // Listed E reports in the order of the day, none outside the chosen groups.
    EXPECT_EQ(limited, (std::vector<std::string>{"E02Kee", "E01Sar"}));
    // Five columns: one for B, two for the E reports of Kee and Sar, one for A, and X from row 60.
    ASSERT_EQ(cat.items.size(), 75u);
    // An empty name does not begin with X either, so without the blank test the filler rows would
    // be expected to be checked.
    for (const ReportRow& item : cat.items)
        EXPECT_EQ(item.checked, !item.name.empty() && item.name[0] != 'X') << item.name;
    EXPECT_EQ(cat.items[60].name, "X01Kee");
    EXPECT_EQ(cat.selected, 0);

    limited.clear();
    BuildCatalogue(names, "AXEB", "KY", false, [&](const std::string& n) { limited.push_back(n); });
    EXPECT_TRUE(limited.empty());
}

TEST(Catalogue, NeverGrowsPastTheListsRoom)
{
    // One B report for every track of every group: far more columns than the
    // list holds.
    Names names;
    // Tracks start at character 4 and every 4 after it; a blank ends the entry, so (Y) gives
    // offsets 4, 8 and 12.
    for (std::string_view entry : TrackGroups)
        for (std::size_t at = 4; at + 3 <= entry.size() && entry[at] != ' '; at += 4) {
            names.push_back("B01" + std::string(entry.substr(at, 3)));
            names.push_back("E01" + std::string(entry.substr(at, 3)));
        }
    // At 15 rows a name the total must exceed the cap, or the size check below would prove
    // nothing.
    ASSERT_GT(names.size() * 15, kMaxCatalogueItems);
    Catalogue cat = BuildCatalogue(names, "BE", kAllGroups, false, nullptr);
    EXPECT_EQ(cat.items.size(), kMaxCatalogueItems);
    EXPECT_EQ(cat.items[15].name.substr(0, 3), "B01");
}

}  // namespace
}  // namespace fv
