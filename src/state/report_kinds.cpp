/*
 * Answers questions about a report from its row in kReportKinds, found by a case-sensitive scan on
 * the first letter. The pointers handed out refer to that constant table, so callers never free
 * them.
 */
#include "state/report_kinds.hpp"

namespace fv {

const ReportKind* KindOfLetter(char letter)
{
    for (const ReportKind& kind : kReportKinds)
        if (kind.letter == letter)
            return &kind;
    return nullptr;
}

const ReportKind* KindOf(std::string_view reportName)
{
    return reportName.empty() ? nullptr : KindOfLetter(reportName.front());
}

bool CheckedByDefault(std::string_view reportName)
{
    const ReportKind* kind = KindOf(reportName);
    // A name of no known kind counts as checked; the empty name has no kind either, so it is ruled
    // out first.
    return !reportName.empty() && (!kind || kind->checkedByDefault);
}

bool MergedFromTwin(std::string_view reportName)
{
    const ReportKind* kind = KindOf(reportName);
    return kind && kind->limited;
}

std::string DefaultReportKinds()
{
    std::string letters;
    for (const ReportKind& kind : kReportKinds)
        if (kind.listedByDefault)
            letters.push_back(kind.letter);
    return letters;
}

}  // namespace fv
