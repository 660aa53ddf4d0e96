/*
 * Both functions walk the rows in list order and pass over spacer rows, whose name is empty, even
 * if one is marked checked.
 */
#include "state/report_row.hpp"

namespace fv {

bool AnyChecked(const std::vector<ReportRow>& rows)
{
    for (const ReportRow& row : rows)
        if (row.checked && !row.name.empty())
            return true;
    return false;
}

std::vector<std::string> CheckedNames(const std::vector<ReportRow>& rows)
{
    std::vector<std::string> names;
    for (const ReportRow& row : rows)
        if (row.checked && !row.name.empty())
            names.push_back(row.name);
    return names;
}

}  // namespace fv
