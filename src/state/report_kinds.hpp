#pragma once
// The report kinds of a day, one row each: the letter a report's file name
// begins with, its line in the options dialog, its help page and the embedded
// text it is written from, how many of its reports the list takes and where
// it lays them out, whether it is listed and checked by default, and whether
// the performance-line limiter shortens it (its twin then keeps the whole
// report, which is what goes back into the day's text). This table is the
// one place that names a kind: the catalogue, the options dialog, the "?"
// menu and the help pages written at start are made from its rows.
#include "state/folder_tree.hpp"

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace fv {

// How the report list lays out the reports of a kind. Each kind with a block
// of its own fills whole columns of kListColumnRows rows, its names sorted
// byte for byte; a kind beside another has no block of its own.
enum class KindColumns {
    ByTrack,     // every track starts a new column
    OfFifteen,   // columns of 15, whatever their tracks
    BesideKind,  // beside each column of the kind `beside`: on each row the
                 // report of the row's track (the last of the day's text)
};

struct ReportKind {
    char letter;
    std::string_view optionText;  // the kind's line in the options dialog
    const char* helpPage;         // under BaseFolder
    std::string_view helpText;    // the embedded text the help page is written from
    bool inHelpMenu;              // the "?" menu has an entry for it
    std::size_t listRoom;         // the most reports of the kind the list takes
    bool listedByDefault;         // a letter of the default ReportKinds
    bool checkedByDefault;
    bool limited;                 // cut to the performance-line maximum
    int listBlock;                // where its block stands in the list, lower first (unused beside a kind)
    KindColumns columns;
    char beside;                  // for BesideKind: the letter of the kind it stands beside
};

inline constexpr std::array<ReportKind, 4> kReportKinds = {{
    {'A', "(A)  Furlview-A", kHelpPageA, "A", true, 30, true, true, false, 3, KindColumns::OfFifteen, 0},
    {'X', "(X)  Main Track", kHelpPageX, "X", false, 31, true, false, false, 0, KindColumns::BesideKind, 'A'},
    {'E', "(E)  Performances", kHelpPageE, "E", true, 511, true, true, true, 2, KindColumns::ByTrack, 0},
    {'B', "(B)  Furlview-B", kHelpPageB, "B", false, 511, false, true, false, 1, KindColumns::ByTrack, 0},
}};

// The kinds in use: kReportKinds, unless a test has put another table in its
// place. Everything that asks about kinds asks this table.
std::span<const ReportKind> KindsInUse();
// Test seam: the kinds in use from now on (kReportKinds again for an empty
// span). The table must live while it is in use.
void UseReportKinds(std::span<const ReportKind> kinds);
// A kind's place in the table in use (the kind must be one of its rows).
std::size_t KindIndex(const ReportKind& kind);

// The kind of a report by its name's first letter; null for a name that
// begins with no kind's letter (or is empty).
const ReportKind* KindOf(std::string_view reportName);
// The kind of that letter; null for a letter that is no kind's.
const ReportKind* KindOfLetter(char letter);

// The check mark a listed row gets by default: every report is checked but
// those of a kind that is not (X); a spacer row is not.
bool CheckedByDefault(std::string_view reportName);
// Whether the day's text gets the report back from its twin (a limited kind).
bool MergedFromTwin(std::string_view reportName);
// The letters of the kinds listed by default, in table order ("AXE").
std::string DefaultReportKinds();

}  // namespace fv
