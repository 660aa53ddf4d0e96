#pragma once
// A row of the report list: a report file name relative to the base folder
// (empty for a spacer row) and its check mark. The catalogue lays rows out,
// the list shows them, and PRINT, archive save and the schedule take the
// checked ones in list order.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace fv {

struct ReportRow {
    std::string name;
    bool checked = false;
    bool operator==(const ReportRow&) const = default;
};

// The rows of the report list as they stand, for the commands that take the
// checked ones.
using ListedRows = std::function<std::vector<ReportRow>()>;

// The report list shows its rows in columns of this many.
inline constexpr std::size_t kListColumnRows = 15;

// Whether any row that names a report is checked.
bool AnyChecked(const std::vector<ReportRow>& rows);
// The names of the checked rows that name a report, in list order.
std::vector<std::string> CheckedNames(const std::vector<ReportRow>& rows);

}  // namespace fv
