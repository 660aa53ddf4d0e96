#pragma once
// The report list's content for the day as it stands: the catalogue of the
// day's report names under the settings' groups and kinds, with the listed E
// reports cut to the performance-line maximum when a re-limit is pending.
#include "intake/catalogue.hpp"

namespace fv {

struct RunState;

Catalogue ListDay(RunState& state);

}  // namespace fv
