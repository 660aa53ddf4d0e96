/*
 * Looks up the table row of a mode number or a layout letter, keeping no state.
 */
#include "printing/print_modes.hpp"

namespace fv {

const PrintModeRow& PrintModeAt(int mode)
{
    static_assert(kPrintModes.size() == 8, "a mode is three bits of the settings word");
    // Mode 9 gives row 1, and -1 gives row 7.
    return kPrintModes[static_cast<unsigned>(mode) & 7u];
}

std::optional<std::size_t> LayoutRow(char letter)
{
    switch (letter) {
    case 'G': return 0;
    case 'H': return 1;
    case 'I':
    case 'J': return 2;
    default: return std::nullopt;
    }
}

}  // namespace fv
