#pragma once
// The eight print modes, one row each: what the print-mode label shows, the
// family that prints it (through the printer driver, or as raw PCL), the
// layout letter of its composer, and the layout itself (orientation, font,
// panel capacity and columns), which the composer reads. Everything that
// depends on the mode reads this table.
#include "printing/canvas.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace fv {

enum class PrintFamily { Driver, Pcl };

// How the printer-driver composer lays a report page out: the orientation
// and font size it prints in, the lines a panel holds, the virtual page (in
// decipoints) it scales onto the printable area, and the columns of its
// panels on it (rightX in landscape only; on long paper the landscape columns
// move to longLeftX and longRightX).
struct DriverLayout {
    PageOrientation orientation;
    int points;
    int capacity;
    double virtualWidth, virtualHeight;
    std::int32_t leftX, rightX;
    std::int32_t longLeftX, longRightX;
};

// How the PCL composer lays a report page out: the orientation, the font's
// pitch (characters an inch) and height (points), the columns of its panels
// in decipoints (rightX in landscape only; legal paper has its own), and the
// lines a panel holds (legal paper holds more in portrait).
struct PclLayout {
    bool landscape;
    double pitch;
    double height;
    std::int32_t leftX, rightX;
    std::int32_t legalLeftX, legalRightX;
    int capacity;
    int legalCapacity;
};

inline constexpr DriverLayout kDriverPortrait9 = {PageOrientation::Portrait, 9, 90, 5400, 7200, 765, 0, 765, 0};
inline constexpr DriverLayout kDriverPortrait7 = {PageOrientation::Portrait, 7, 120, 5400, 7200, 1230, 0, 1230, 0};
inline constexpr DriverLayout kDriverLandscape7 = {PageOrientation::Landscape, 7, 90, 7200, 5400, 180, 4050, 540, 4410};
inline constexpr PclLayout kPclPortrait12 = {false, 12, 10, 540, 0, 540, 0, 90, 117};
inline constexpr PclLayout kPclPortrait16 = {false, 16.67, 8.5, 1080, 0, 1080, 0, 120, 156};
inline constexpr PclLayout kPclLandscape16 = {true, 16.67, 8.5, 180, 4050, 720, 5670, 90, 90};

struct PrintModeRow {
    std::string_view label;  // the display text, 29 characters
    PrintFamily family;
    char letter;             // 'J', 'I', 'H' or 'G'
    // The layout its family's composer prints it in: one of the two, as the
    // family says.
    const DriverLayout* driver;
    const PclLayout* pcl;
};

// Within each family the letters run J, I, H, G in mode order; the reserved
// rows (letter I) print exactly as letter J: the same layout.
inline constexpr std::array<PrintModeRow, 8> kPrintModes = {{
    {"     WIN Portrait 9pt        ", PrintFamily::Driver, 'J', &kDriverPortrait9, nullptr},
    {"     WIN  *reserved*         ", PrintFamily::Driver, 'I', &kDriverPortrait9, nullptr},
    {"     WIN Portrait 7pt        ", PrintFamily::Driver, 'H', &kDriverPortrait7, nullptr},
    {"     WIN Landscape 7pt       ", PrintFamily::Driver, 'G', &kDriverLandscape7, nullptr},
    {"     PCL Portrait 10pt       ", PrintFamily::Pcl, 'J', nullptr, &kPclPortrait12},
    {"     PCL  *reserved*         ", PrintFamily::Pcl, 'I', nullptr, &kPclPortrait12},
    {"     PCL Portrait 6pt        ", PrintFamily::Pcl, 'H', nullptr, &kPclPortrait16},
    {"     PCL Landscape 6pt       ", PrintFamily::Pcl, 'G', nullptr, &kPclLandscape16},
}};
inline constexpr int kPrintModeCount = static_cast<int>(kPrintModes.size());

// The row of a print mode; a number outside the table counts by its three
// low bits, as the settings word holds it.
const PrintModeRow& PrintModeAt(int mode);

// The print-mode up-down stands at the mode's position counted from the
// table's end (mode 0 at the top): the mode of a position, and the position
// of a mode.
int PrintModeAtUpDown(int position);
int UpDownPositionOf(int mode);

// The layout a composer prints a layout letter in, as the mode table gives
// it to that letter in its family; null for a letter no mode has.
const DriverLayout* DriverLayoutOf(char letter);
const PclLayout* PclLayoutOf(char letter);

}  // namespace fv
