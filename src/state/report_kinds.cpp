/*
 * Answers questions about report kinds from one replaceable table, matching on a name's first
 * letter. Lookups and default letters all read g_kinds, so swapping the table changes every
 * answer, while pointers handed out earlier still point into the old one.
 */
#include "state/report_kinds.hpp"

namespace fv {

namespace {

std::span<const ReportKind> g_kinds = kReportKinds;

}  // namespace

std::span<const ReportKind> KindsInUse()
{
    return g_kinds;
}

void UseReportKinds(std::span<const ReportKind> kinds)
{
    g_kinds = kinds.empty() ? std::span<const ReportKind>(kReportKinds) : kinds;
}

std::size_t KindIndex(const ReportKind& kind)
{
    // Pointer distance from the first row: E in kReportKinds gives 2, but a copied row gives no
    // valid index.
    return static_cast<std::size_t>(&kind - g_kinds.data());
}

const ReportKind* KindOfLetter(char letter)
{
    for (const ReportKind& kind : g_kinds)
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
    // A letter of no kind counts as checked.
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
    for (const ReportKind& kind : g_kinds)
        if (kind.listedByDefault)
            letters.push_back(kind.letter);
    return letters;
}

}  // namespace fv
