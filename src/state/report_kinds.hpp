#pragma once
// The four report kinds of a day, one row each: the letter a report's file
// name begins with, its line in the options dialog, its help page, how many
// of its reports the list takes, whether it is listed and checked by default,
// and whether the performance-line limiter shortens it (its twin then keeps
// the whole report, which is what goes back into the day's text).
#include "state/folder_tree.hpp"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace fv {

struct ReportKind {
    char letter;
    std::string_view optionText;  // the kind's line in the options dialog
    const char* helpPage;         // under BaseFolder, written from the embedded text named by the letter
    bool inHelpMenu;              // the "?" menu has an entry for it
    std::size_t listRoom;         // the most reports of the kind the list takes
    bool listedByDefault;         // a letter of the default ReportKinds
    bool checkedByDefault;
    bool limited;                 // cut to the performance-line maximum
};

inline constexpr std::array<ReportKind, 4> kReportKinds = {{
    {'A', "(A)  Furlview-A", kHelpPageA, true, 30, true, true, false},
    {'X', "(X)  Main Track", kHelpPageX, false, 31, true, false, false},
    {'E', "(E)  Performances", kHelpPageE, true, 511, true, true, true},
    {'B', "(B)  Furlview-B", kHelpPageB, false, 511, false, true, false},
}};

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
