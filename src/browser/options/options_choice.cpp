/*
 * Moves a confirmed choice into the settings and supplies the track rows that the dialog both
 * fills and reads by position.
 */
#include "browser/options/options_choice.hpp"

#include "intake/catalogue.hpp"

namespace fv {

namespace {

constexpr std::size_t kTrackTableRoom = 26;

}  // namespace

void StoreOptionsChoice(Settings& settings, const OptionsChoice& choice)
{
    settings.ReportKinds = choice.reportKinds;
    settings.TrackLetters = choice.trackLetters;
    settings.EMax = choice.eMax;
    // Compared with the opening value because settings.EMax may already have changed: 7 to 9 sets
    // the flag, 7 to 9 and back does not.
    settings.RelimitPending = choice.eMax != choice.openedWithEMax;
}

std::vector<std::string_view> TrackEntries()
{
    std::vector<std::string_view> entries;
    for (std::size_t i = 0; i < TrackGroups.size() && i < kTrackTableRoom; ++i) {
        if (TrackGroups[i].empty())
            break;
        entries.push_back(TrackGroups[i]);
    }
    return entries;
}

}  // namespace fv
