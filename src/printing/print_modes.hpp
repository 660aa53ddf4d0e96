#pragma once
// The eight print modes, one row each: what the print-mode label shows, the
// family that prints it (through the printer driver, or as raw PCL), the
// layout letter its composer is handed, and the orientation and font size the
// layout prints in. Everything that depends on the mode reads this table.
#include "printing/canvas.hpp"

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace fv {

enum class PrintFamily { Driver, Pcl };

struct PrintModeRow {
    std::string_view label;  // the display text, 29 characters
    PrintFamily family;
    char letter;             // 'J', 'I', 'H' or 'G'
    PageOrientation orientation;
    double points;
};

// Within each family the letters run J, I, H, G in mode order; the reserved
// rows (letter I) print exactly as letter J.
inline constexpr std::array<PrintModeRow, 8> kPrintModes = {{
    {"     WIN Portrait 9pt        ", PrintFamily::Driver, 'J', PageOrientation::Portrait, 9},
    {"     WIN  *reserved*         ", PrintFamily::Driver, 'I', PageOrientation::Portrait, 9},
    {"     WIN Portrait 7pt        ", PrintFamily::Driver, 'H', PageOrientation::Portrait, 7},
    {"     WIN Landscape 7pt       ", PrintFamily::Driver, 'G', PageOrientation::Landscape, 7},
    {"     PCL Portrait 10pt       ", PrintFamily::Pcl, 'J', PageOrientation::Portrait, 10},
    {"     PCL  *reserved*         ", PrintFamily::Pcl, 'I', PageOrientation::Portrait, 10},
    {"     PCL Portrait 6pt        ", PrintFamily::Pcl, 'H', PageOrientation::Portrait, 8.5},
    {"     PCL Landscape 6pt       ", PrintFamily::Pcl, 'G', PageOrientation::Landscape, 8.5},
}};
inline constexpr int kPrintModeCount = static_cast<int>(kPrintModes.size());

// The row of a print mode; a number outside the table counts by its three
// low bits, as the settings word holds it.
const PrintModeRow& PrintModeAt(int mode);

// The row of a layout letter in either composer's table of layouts: 'G' 0,
// 'H' 1, 'J' 2. The reserved letter 'I' prints exactly as 'J' (same font,
// column and panel capacities, so a page never splits one way and prints
// another); any other letter has no layout.
inline constexpr std::size_t kLayoutCount = 3;
std::optional<std::size_t> LayoutRow(char letter);

}  // namespace fv
