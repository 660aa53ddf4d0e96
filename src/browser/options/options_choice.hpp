#pragma once
// What the options dialog chooses, and how the choice goes into the settings:
// the report kinds and track groups the list shows, and how many performance
// lines an E report keeps.
#include "state/settings.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fv {

// What the user chose on OK: the kinds and groups to list (letters in the
// dialog's order) and the performance-line maximum, beside the maximum the
// dialog opened with.
struct OptionsChoice {
    std::string reportKinds;
    std::string trackLetters;
    std::uint16_t eMax = 7;
    std::uint16_t openedWithEMax = 7;
};

// Stores the choice in the settings: the kinds, the groups and the maximum;
// the limited reports are cut again at the next listing when the maximum
// differs from the one the dialog opened with.
void StoreOptionsChoice(Settings& settings, const OptionsChoice& choice);

// The entries of the track-group table the dialog offers, in order, up to the
// first empty one (at most 26).
std::vector<std::string_view> TrackEntries();

}  // namespace fv
