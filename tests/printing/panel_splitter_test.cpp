/*
 * Divides the groups of non-blank lines on a page among side-by-side panels and checks the cuts,
 * the heights and the rows. GroupLines finds the groups, SplitPanels chooses where each panel
 * starts, and PanelRows uses both results to collect the lines of one panel. A panel's height is
 * its lines plus one separator between neighbouring groups, and the split with the largest product
 * of heights wins. Fixed cases pin the rules, and a brute-force search confirms them on many
 * generated inputs.
 */
#include "printing/panel_splitter.hpp"
#include "support/case_names.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace fv {
namespace {

// firstGroup holds the index of the first group in each panel, and height the rows that panel
// needs. Both have one element per panel actually used, which may be fewer than asked for.
struct SplitCase {
    std::vector<int> sizes;
    int panels;
    std::vector<std::size_t> firstGroup;
    std::vector<int> height;
};

void PrintTo(const SplitCase& c, std::ostream* os)
{
    *os << "sizes"; for (int n : c.sizes) *os << ' ' << n; *os << " in " << c.panels;
}


class Splitting : public ::testing::TestWithParam<SplitCase> {};

TEST_P(Splitting, ChoosesTheLargestProductAndEarlierCutsOnTies)
{
    const SplitCase& c = GetParam();
    PanelSplit split = SplitPanels(std::span<const int>(c.sizes), c.panels);
    EXPECT_EQ(split.firstGroup, c.firstGroup);
    EXPECT_EQ(split.height, c.height);
}

// For {5, 5, 5} in 2, cutting after the first group gives 5 * 11 and after the second 11 * 5, both
// 55, so the first is kept. In the row of six groups, 12 + 4, 9 + 7 and 30 + 6 each gain one
// separator: 17, 17 and 37.
INSTANTIATE_TEST_SUITE_P(
    Cases, Splitting,
    ::testing::Values(
        SplitCase{{5, 5, 5, 5}, 2, {0, 2}, {11, 11}},
        SplitCase{{5, 5, 5}, 2, {0, 1}, {5, 11}},                    // tie: the earlier cut wins
        SplitCase{{12, 4, 9, 7, 30, 6}, 3, {0, 2, 4}, {17, 17, 37}},
        SplitCase{{4, 4, 4, 4, 4, 4, 4, 4}, 4, {0, 2, 4, 6}, {9, 9, 9, 9}},
        SplitCase{{1, 1, 1, 1, 1}, 4, {0, 1, 2, 3}, {1, 1, 1, 3}},  // every candidate ties
        SplitCase{{3, 4}, 1, {0}, {8}},
        SplitCase{{7}, 3, {0}, {7}},                                 // more panels than groups
        SplitCase{{2, 3}, 4, {0, 1}, {2, 3}},
        SplitCase{{}, 2, {}, {}},                                    // no group: no panel
        SplitCase{{200, 1}, 2, {0, 1}, {200, 1}}));

// An independent enumeration of every cut choice, for comparison.
PanelSplit Reference(const std::vector<int>& sizes, int panels)
{
    // Needs at least as many groups as panels; with fewer, no choice is ever complete and the
    // result stays empty. Its caller keeps to this with 4 or more groups and at most 4 panels.
    const std::size_t n = sizes.size();
    std::int64_t bestProduct = -1;
    std::vector<std::size_t> best, cuts{0};
    // The groups from a up to but not including b, with b - a - 1 separators between them.
    auto height = [&](std::size_t a, std::size_t b) {
        std::int64_t h = static_cast<std::int64_t>(b - a) - 1;
        for (std::size_t g = a; g < b; ++g)
            h += sizes[g];
        return h;
    };
    // Adds one cut at a time and takes it back after trying everything behind it, so choices come
    // up with earlier cuts first.
    std::function<void()> walk = [&] {
        if (cuts.size() == static_cast<std::size_t>(panels)) {
            std::int64_t product = 1;
            for (std::size_t p = 0; p < cuts.size(); ++p)
                product *= height(cuts[p], p + 1 < cuts.size() ? cuts[p + 1] : n);
            // Strictly greater, so the first of several equal products stays. With >= the latest
            // cuts would win and ties would disagree with SplitPanels.
            if (product > bestProduct) {
                bestProduct = product;
                best = cuts;
            }
            return;
        }
        // Starting one past the last cut gives each panel at least one group. A branch that runs
        // out of groups ends without being scored.
        for (std::size_t c = cuts.back() + 1; c < n; ++c) {
            cuts.push_back(c);
            walk();
            cuts.pop_back();
        }
    };
    walk();
    PanelSplit split;
    split.firstGroup = best;
    for (std::size_t p = 0; p < best.size(); ++p)
        split.height.push_back(static_cast<int>(height(best[p], p + 1 < best.size() ? best[p + 1] : n)));
    return split;
}

TEST(Splitting, AgreesWithAFullEnumerationAlsoBeyondThirtyOneGroups)
{
    // The fixed seed gives the same sizes on every run, so a failing round can be repeated.
    std::mt19937 random(7);
    for (int round = 0; round < 60; ++round) {
        std::size_t n = 4 + random() % 45;  // up to 48 groups
        std::vector<int> sizes(n);
        for (int& s : sizes)
            s = 1 + static_cast<int>(random() % (round % 2 ? 3 : 12));  // small sizes make many ties
        for (int panels = 1; panels <= 4; ++panels) {
            PanelSplit got = SplitPanels(std::span<const int>(sizes), panels);
            PanelSplit want = Reference(sizes, panels);
            ASSERT_EQ(got.firstGroup, want.firstGroup) << "round " << round << " panels " << panels;
            ASSERT_EQ(got.height, want.height);
        }
    }
}

TEST(PanelCounting, FollowsTheLineCountAndStopsAtFour)
{
    // Lines divided by capacity, rounded up: 91 / 90 needs 2 and 241 / 120 needs 3. 480 / 90 would
    // need 6 and is held at 4.
    struct Row { std::size_t lines; int capacity; int panels; };
    for (Row r : {Row{1, 90, 1}, Row{90, 90, 1}, Row{91, 90, 2}, Row{120, 120, 1}, Row{121, 120, 2},
                  Row{240, 120, 2}, Row{241, 120, 3}, Row{156, 156, 1}, Row{360, 90, 4}, Row{480, 90, 4}})
        EXPECT_EQ(PanelCount(r.lines, r.capacity), r.panels) << r.lines << "/" << r.capacity;
}

TEST(Grouping, RunsOfNonBlankLinesFormGroupsAndRowsGetOneSeparator)
{
    ReportPage page;
    // Lines of spaces or a tab separate groups just as empty ones do, and blank lines at either
    // end make no group.
    page.Assign({"", "  ", "a1", "a2", "", "\t", "", "b1", "   ", "c1", "c2", "c3", ""});
    LineGroups groups = GroupLines(page);
    EXPECT_EQ(groups, (LineGroups{{2, 3}, {7}, {9, 10, 11}}));

    PanelSplit split = SplitPanels(groups, 2);
    ASSERT_EQ(split.PanelTotal(), 2u);
    // The groups have 2, 1 and 3 lines. Cutting after the first gives 2 * 5 = 10, after the second
    // 4 * 3 = 12, so the second cut wins. The three blank lines between a2 and b1 shrink to one.
    EXPECT_EQ(split.height, (std::vector<int>{4, 3}));
    EXPECT_EQ(PanelRows(page, groups, split, 0), (std::vector<std::string_view>{"a1", "a2", "", "b1"}));
    EXPECT_EQ(PanelRows(page, groups, split, 1), (std::vector<std::string_view>{"c1", "c2", "c3"}));
}

TEST(Grouping, HoldsAnyNumberOfGroupsAndLinesInAGroup)
{
    std::vector<std::string> lines;
    for (int g = 0; g < 100; ++g) {  // 100 groups of 2
        lines.push_back("x");
        lines.push_back("y");
        lines.push_back("");
    }
    ReportPage page;
    page.Assign(lines);
    EXPECT_EQ(GroupLines(page).size(), 100u);

    // Assign replaces the earlier lines, so the 300 new ones form a single group. A group is never
    // divided, so asking for 3 panels still gives one.
    page.Assign(std::vector<std::string>(300, "line"));  // one group of 300
    LineGroups one = GroupLines(page);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].size(), 300u);
    EXPECT_EQ(SplitPanels(one, 3).height, std::vector<int>{300});
}

TEST(Splitting, HandlesHundredsOfGroupsInFourPanels)
{
    // An even share is 60 groups of one line, and 59 separators bring each panel to 119.
    std::vector<int> sizes(240, 1);
    PanelSplit split = SplitPanels(std::span<const int>(sizes), 4);
    EXPECT_EQ(split.firstGroup, (std::vector<std::size_t>{0, 60, 120, 180}));
    EXPECT_EQ(split.height, (std::vector<int>{119, 119, 119, 119}));
}

}  // namespace
}  // namespace fv
