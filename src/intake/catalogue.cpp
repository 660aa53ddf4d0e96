/*
 * Chooses which of the day's reports are listed and lays them out as rows for a list with columns
 * of kListColumnRows. CatalogueChoice filters the names one by one in the day's order, by kind,
 * track group and room left; BuildCatalogue then sorts what was kept, cuts it into columns and
 * sets the companion kinds beside them. Blank rows are part of the result, as they keep the
 * columns aligned. The filter counts as it goes, so the order of the names decides which ones are
 * left out when a kind is full.
 */
#include "intake/catalogue.hpp"

#include "state/report_kinds.hpp"

#include <algorithm>

namespace fv {

// InSelectedGroup reads the group's letter at index 1, so the opening bracket has to stay a single
// character.
const std::array<std::string_view, 25> TrackGroups = {
    "(A) Tam                 ",
    "(B) Pln Fer SRx Sac Fno ",
    "(C) SAx Dmr LRC LAx     ",
    "(D) Del                 ",
    "(E) Cby EmD             ",
    "(F) GPx GPW OTC         ",
    "(G) WOx                 ",
    "(H) Ind                 ",
    "(I) Haw FPk             ",
    "(J) Mth Med             ",
    "(K) CDx Kee TPx ElP KDx ",
    "(L) FGx LaD             ",
    "(M) Pim Lrl Tim Cnl     ",
    "(N) Pen                 ",
    "(O) MVR Tdn BtP PrM     ",
    "(P) Prx                 ",
    "(Q) PID FEx             ",
    "(R) OPx RPx WRD FMT     ",
    "(S) Sun TuP Zia Ril SrP ",
    "(T) LSx Hou Ret         ",
    "(U) DeD EvD             ",
    "(V) CTx                 ",
    "(W) Mnr                 ",
    "(X) FLx                 ",
    "(Y) Bel Aqu Sar         ",
};

namespace {

// For "Sac" with the letters "BC", the entry (B) holds the code and B is among the letters, so the
// answer is true; with "C" alone it is false. Case counts. An empty code is found in every entry,
// so there any chosen group's letter is enough.
bool InSelectedGroup(std::string_view code, std::string_view trackLetters)
{
    for (std::string_view entry : TrackGroups) {
        if (entry.empty())
            break;
        if (entry.find(code) != std::string_view::npos &&
            trackLetters.find(entry[1]) != std::string_view::npos)
            return true;
    }
    return false;
}

// The output list of one build, which never grows past the report list's room.
class Layout {
public:
    // Rows past the limit are dropped silently. With columns of 15, 1023 rows are 68 whole columns
    // and 3 rows of the next.
    void Add(const std::string& text)
    {
        if (items_.size() < kMaxCatalogueItems)
            items_.push_back(text);
    }
    std::vector<std::string>& items() { return items_; }

private:
    std::vector<std::string> items_;
};

// A kind's block: its sorted names in whole columns, blanks filling out each
// column; by track, every track starts a new column.
std::vector<std::string> BlockRows(const std::vector<std::string>& names, KindColumns columns)
{
    std::vector<std::string> rows;
    // Adds nothing when the rows already end on a full column, and so nothing to an empty list.
    // After 17 names it adds 13 blanks, up to 30 rows.
    auto fillColumn = [&rows] {
        while (rows.size() % kListColumnRows != 0)
            rows.emplace_back();
    };
    // Starts at the first name's track, so that the first name does not count as a change.
    std::string_view prev = names.empty() ? std::string_view() : TrackCode(names.front());
    for (const std::string& name : names) {
        // Compares neighbours only: names of one track share a column as far as the sort has put
        // them side by side. More than 15 of them run on into the next column.
        if (columns == KindColumns::ByTrack && TrackCode(name) != prev) {
            fillColumn();
            prev = TrackCode(name);
        }
        rows.push_back(name);
    }
    // The row count is now a multiple of kListColumnRows, which the callers rely on when they
    // index whole columns without a bounds check.
    fillColumn();
    return rows;
}

// The column beside the column of `rows` that begins at `start`: on each row
// that names a report, the report of `beside` of the same track (the last
// such wins).
void AddBesideColumn(Layout& layout, const std::vector<std::string>& rows, std::size_t start,
                     const std::vector<std::string>& beside)
{
    std::array<std::string, kListColumnRows> column;
    for (std::size_t row = 0; row < kListColumnRows; ++row) {
        const std::string& host = rows[start + row];
        if (host.empty())
            continue;
        for (const std::string& name : beside)
            if (TrackCode(name) == TrackCode(host))
                column[row] = name;
    }
    // The whole column goes in, blanks too, even when nothing matched; otherwise the columns after
    // it would shift.
    for (const std::string& name : column)
        layout.Add(name);
}

}  // namespace

// "ABCDEFG" gives "DEF", and "ABCD" just "D". The result is a view into the name and must not
// outlive it.
std::string_view TrackCode(std::string_view name)
{
    return name.size() > 3 ? name.substr(3, 3) : std::string_view();
}

// Keeps views of both strings, not copies, so the caller's text has to live as long as the choice.
// There is one counter per kind in the table, starting at 0.
CatalogueChoice::CatalogueChoice(std::string_view reportKinds, std::string_view trackLetters)
    : reportKinds_(reportKinds), trackLetters_(trackLetters), kept_(KindsInUse().size())
{
}

// Asking changes the answer to later questions: a kept name uses up room, so ask once per name and
// in the day's order. Names refused by any test use none.
const ReportKind* CatalogueChoice::Keep(std::string_view name)
{
    if (name.empty() || reportKinds_.find(name[0]) == std::string_view::npos)
        return nullptr;
    if (!InSelectedGroup(TrackCode(name), trackLetters_))
        return nullptr;
    const ReportKind* kind = KindOf(name);
    if (!kind)
        return nullptr;  // a kind the list does not show
    std::size_t& kept = kept_[KindIndex(*kind)];
    // With a listRoom of 30, names are kept while the counter is 0 to 29; the 31st is refused.
    if (kept >= kind->listRoom)
        return nullptr;
    ++kept;
    return kind;
}

Catalogue BuildCatalogue(const std::vector<std::string>& reportNames, std::string_view reportKinds,
                         std::string_view trackLetters, bool relimitPending,
                         const std::function<void(const std::string&)>& limit)
{
    // The names kept of each kind, in the order of the kinds' table.
    const std::span<const ReportKind> kinds = KindsInUse();
    std::vector<std::vector<std::string>> kept(kinds.size());
    CatalogueChoice choice(reportKinds, trackLetters);
    for (const std::string& name : reportNames) {
        const ReportKind* kind = choice.Keep(name);
        if (!kind)
            continue;
        // The list holds at most 15 characters of a name, while limit below gets the whole name.
        kept[KindIndex(*kind)].push_back(name.substr(0, 15));
        if (kind->limited && relimitPending && limit)
            limit(name);
    }

    // The kinds with a block of their own, in the order of their blocks.
    std::vector<const ReportKind*> blocks;
    for (const ReportKind& kind : kinds)
        if (kind.columns != KindColumns::BesideKind)
            blocks.push_back(&kind);
    // Stable, so kinds with the same listBlock stay in the order of the table.
    std::stable_sort(blocks.begin(), blocks.end(),
                     [](const ReportKind* a, const ReportKind* b) { return a->listBlock < b->listBlock; });

    Layout layout;
    for (const ReportKind* block : blocks) {
        std::vector<std::string>& names = kept[KindIndex(*block)];
        std::sort(names.begin(), names.end());
        const std::vector<std::string> rows = BlockRows(names, block->columns);
        // A block without names has no rows, so the loop does not run and its companion kinds are
        // not listed either.
        for (std::size_t start = 0; start < rows.size(); start += kListColumnRows) {
            for (std::size_t row = 0; row < kListColumnRows; ++row)
                layout.Add(rows[start + row]);
            for (const ReportKind& kind : kinds)
                if (kind.columns == KindColumns::BesideKind && kind.beside == block->letter)
                    AddBesideColumn(layout, rows, start, kept[KindIndex(kind)]);
        }
    }

    Catalogue catalogue;
    for (std::string& name : layout.items()) {
        // Worked out before the name is moved away in the next line.
        const bool checked = CheckedByDefault(name);
        catalogue.items.push_back({std::move(name), checked});
    }
    for (std::size_t i = 0; i < catalogue.items.size(); ++i) {
        if (!catalogue.items[i].name.empty()) {
            catalogue.selected = static_cast<int>(i);
            break;
        }
    }
    return catalogue;
}

}  // namespace fv
