/*
 * Turns the day's report names into the flat row list of the report list, filled column by column
 * with 15 rows to a column. Names are filtered by kind and track group into one bucket per kind,
 * the B, E and A buckets are sorted, and a Layout takes the rows before they get their check
 * marks. Blank rows keep the columns aligned, so each block has to start at a multiple of 15.
 */
#include "intake/catalogue.hpp"

#include "state/report_kinds.hpp"

#include <algorithm>

namespace fv {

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

// The code is looked for as plain text in the entry, case included: "CDx" is found in the (K)
// entry and passes when trackLetters holds K. An empty code is found in any entry, so it passes
// once one group is selected.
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
    void Add(const std::string& text)
    {
        if (items_.size() < kMaxCatalogueItems)
            items_.push_back(text);
    }
    // With 17 rows this adds 13 blanks to reach 30. The second condition ends the loop at the cap:
    // 1023 is no multiple of 15, so the last column stops at three rows.
    void FillColumn()
    {
        while (items_.size() % kListColumnRows != 0 && items_.size() < kMaxCatalogueItems)
            items_.emplace_back();
    }
    // A sorted B or E list: every track starts a new column.
    void AddByTrack(const std::vector<std::string>& names)
    {
        if (names.empty())
            return;
        std::string_view prev = TrackCode(names.front());
        for (const std::string& name : names) {
            // Only neighbouring names are compared, which is why the list has to come sorted; a
            // track with more than 15 names runs on into the next column.
            if (TrackCode(name) != prev) {
                FillColumn();
                prev = TrackCode(name);
            }
            Add(name);
        }
        FillColumn();
    }
    std::vector<std::string>& items() { return items_; }

private:
    std::vector<std::string> items_;
};

}  // namespace

std::string_view TrackCode(std::string_view name)
{
    return name.size() > 3 ? name.substr(3, 3) : std::string_view();
}

Catalogue BuildCatalogue(const std::vector<std::string>& reportNames, std::string_view reportKinds,
                         std::string_view trackLetters, bool relimitPending,
                         const std::function<void(const std::string&)>& limitE)
{
    // The names kept of each kind, in the order of the kinds' table.
    std::array<std::vector<std::string>, kReportKinds.size()> kept;
    for (const std::string& name : reportNames) {
        if (name.empty() || reportKinds.find(name[0]) == std::string_view::npos)
            continue;
        if (!InSelectedGroup(TrackCode(name), trackLetters))
            continue;
        const ReportKind* kind = KindOf(name);
        if (!kind)
            continue;  // a kind the list does not show
        std::vector<std::string>& list = kept[static_cast<std::size_t>(kind - kReportKinds.data())];
        // Tested before limitE is called, so a name its kind has no room for is not limited
        // either.
        if (list.size() >= kind->listRoom)
            continue;
        list.push_back(name.substr(0, 15));
        if (kind->limited && relimitPending && limitE)
            limitE(name);
    }
    auto keptOf = [&kept](char letter) -> std::vector<std::string>& {
        return kept[static_cast<std::size_t>(KindOfLetter(letter) - kReportKinds.data())];
    };
    std::vector<std::string>& aList = keptOf('A');
    // Left in the order of reportNames, which decides which X report of a track counts as the
    // last.
    const std::vector<std::string>& xList = keptOf('X');
    std::vector<std::string>& eList = keptOf('E');
    std::vector<std::string>& bList = keptOf('B');
    std::sort(bList.begin(), bList.end());
    std::sort(eList.begin(), eList.end());
    // Sorted before the padding below, as blank names would sort to the front.
    std::sort(aList.begin(), aList.end());

    Layout layout;
    layout.AddByTrack(bList);
    layout.AddByTrack(eList);

    // A reports in columns of 15, each with its X column beside it: the X
    // report of the same track on the same row (the last such X wins).
    while (aList.size() % kListColumnRows != 0)
        aList.emplace_back();
    // With 17 A reports, padded to 30, and no B or E rows, rows 0 to 14 are A, 15 to 29 their X
    // reports, 30 to 44 A again and 45 to 59 X.
    for (std::size_t start = 0; start < aList.size(); start += kListColumnRows) {
        std::array<std::string, kListColumnRows> xColumn;
        for (std::size_t row = 0; row < kListColumnRows; ++row) {
            const std::string& a = aList[start + row];
            if (a.empty())
                continue;
            // An X report gets a row only through an A report of its track; without one it is not
            // listed.
            for (const std::string& x : xList)
                if (TrackCode(x) == TrackCode(a))
                    xColumn[row] = x;
        }
        for (std::size_t row = 0; row < kListColumnRows; ++row)
            layout.Add(aList[start + row]);
        for (const std::string& x : xColumn)
            layout.Add(x);
    }

    Catalogue catalogue;
    for (std::string& name : layout.items()) {
        // Read before the move below takes the name's text away.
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
