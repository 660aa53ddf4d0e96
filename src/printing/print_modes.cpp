/*
 * Finds rows of the constant mode table by number or by family and letter, and converts between
 * modes and up-down positions; the references and pointers returned lead into static data.
 */
#include "printing/print_modes.hpp"

namespace fv {

namespace {

const PrintModeRow* RowOf(PrintFamily family, char letter)
{
    for (const PrintModeRow& row : kPrintModes)
        if (row.family == family && row.letter == letter)
            return &row;
    return nullptr;
}

}  // namespace

const PrintModeRow& PrintModeAt(int mode)
{
    static_assert(kPrintModes.size() == 8, "a mode is three bits of the settings word");
    return kPrintModes[static_cast<unsigned>(mode) & 7u];
}

int PrintModeAtUpDown(int position)
{
    // Position 7 gives mode 0 and position 0 gives mode 7; the range is not checked.
    return kPrintModeCount - 1 - position;
}

int UpDownPositionOf(int mode)
{
    return kPrintModeCount - 1 - mode;
}

const DriverLayout* DriverLayoutOf(char letter)
{
    const PrintModeRow* row = RowOf(PrintFamily::Driver, letter);
    return row ? row->driver : nullptr;
}

const PclLayout* PclLayoutOf(char letter)
{
    const PrintModeRow* row = RowOf(PrintFamily::Pcl, letter);
    return row ? row->pcl : nullptr;
}

}  // namespace fv
