#pragma once
// The report catalogue: which of the day's reports the report list shows, and
// where. Reports are kept by kind (ReportKinds) and track group (TrackLetters)
// and laid out in blocks of 15 rows, one block per column of the list, as the
// kinds' table says: each kind's block in the order of its listBlock, in
// columns by track or of 15, each column followed by a column of every kind
// that stands beside it (the default table: B reports one column per track,
// then E reports the same way, then A reports in columns of 15, each followed
// by a column with the X report of the same track on the same row).
#include "state/report_kinds.hpp"
#include "state/report_row.hpp"

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace fv {

// The track groups, letters A to Y: "(", letter, ")", a blank, then the
// three-letter track codes each followed by a blank, padded to 24 characters.
extern const std::array<std::string_view, 25> TrackGroups;

inline constexpr std::size_t kMaxCatalogueItems = 1023;

// The report list's rows, each with its default check mark, and the row
// selected at first.
struct Catalogue {
    std::vector<ReportRow> items;
    int selected = -1;  // the first non-blank item; -1 for an empty list
};

// A report name's track code: its characters 4 to 6 (fewer when it is shorter).
std::string_view TrackCode(std::string_view name);

// Which of the day's reports the list keeps, asked name by name in the order
// of the day's text: the choice BuildCatalogue makes (the kind among
// reportKinds, the track in a group of trackLetters, room left for the
// kind), so that a step taken before the listing picks the same reports.
class CatalogueChoice {
public:
    CatalogueChoice(std::string_view reportKinds, std::string_view trackLetters);
    // The kind the list keeps the name under; null for a name it leaves out.
    const ReportKind* Keep(std::string_view name);

private:
    std::string_view reportKinds_, trackLetters_;
    std::vector<std::size_t> kept_;  // by the kinds' table
};

// Lays out the report list. Every listed report of a limited kind (E) is
// passed to limit when relimitPending is true, in the order of reportNames.
// Names past their kind's room in the list (its listRoom: 30 A, 31 X, 511 E,
// 511 B) and rows past the 1023rd are left out, and so are the reports of a
// kind beside a kind that has no block.
Catalogue BuildCatalogue(const std::vector<std::string>& reportNames, std::string_view reportKinds,
                         std::string_view trackLetters, bool relimitPending,
                         const std::function<void(const std::string&)>& limit);

}  // namespace fv
