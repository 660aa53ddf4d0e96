#pragma once
// The eight print modes: 0..3 print through the printer driver, 4..7 as raw
// PCL. Each mode has a display text of 29 characters and hands its composer a
// layout letter, "J", "I", "H" or "G" in mode order within each family.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace fv {

inline constexpr int kPrintModeCount = 8;

// The settings word PrintFlags: bits 0..2 the print mode, bit 3 legal paper,
// bit 4 duplex; all other bits zero.
inline constexpr std::uint16_t kPrintModeMask = 0x07;
inline constexpr std::uint16_t kLegalBit = 0x08;
inline constexpr std::uint16_t kDuplexBit = 0x10;

constexpr int PrintModeOf(std::uint16_t flags) { return flags & kPrintModeMask; }
constexpr bool LegalOf(std::uint16_t flags) { return (flags & kLegalBit) != 0; }
constexpr bool DuplexOf(std::uint16_t flags) { return (flags & kDuplexBit) != 0; }
constexpr std::uint16_t PrintFlagsFor(int mode, bool legal, bool duplex)
{
    return static_cast<std::uint16_t>((mode & kPrintModeMask) | (legal ? kLegalBit : 0) | (duplex ? kDuplexBit : 0));
}

std::string_view PrintModeText(int mode);
// The layout letter of a mode: the letter (mode mod 4) places before 'J'.
char LayoutLetter(int mode);
// True for the raw PCL modes 4..7.
bool IsPclMode(int mode);

// The row of a layout letter in either composer's table of layouts: 'G' 0,
// 'H' 1, 'J' 2. The reserved letter 'I' prints exactly as 'J' (same font,
// column and panel capacities, so a page never splits one way and prints
// another); any other letter has no layout.
inline constexpr std::size_t kLayoutCount = 3;
std::optional<std::size_t> LayoutRow(char letter);

}  // namespace fv
