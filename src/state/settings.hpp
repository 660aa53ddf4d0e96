#pragma once
// The settings record and the options file "Exec/Furlview.OPT": four lines,
// the reserved line, the report kinds, the track letters and the flags line
// (one hexadecimal digit for the print flags, one for the performance-line
// maximum).
#include <cstdint>
#include <string>
#include <string_view>

namespace fv {

struct Settings {
    std::string ReservedLine = "0000";
    std::string ReportKinds = "AXE";
    std::string TrackLetters = "@ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string FlagsLine = "27";
    std::uint16_t PrintFlags = 2;  // bits 0-2 print mode, bit 3 legal, bit 4 duplex
    std::uint16_t EMax = 7;
    bool RelimitPending = true;
    bool LegalFlag = false;
    bool DuplexFlag = false;
};

inline constexpr std::size_t kSettingsTextLength = 31;

// Hexadecimal digits of value, fitted to width (0: as many as needed; longer:
// the least significant digits stay; shorter: zeros in front).
std::string HexText(std::uint32_t value, unsigned width);
// The value of the hexadecimal digits of text; other characters are skipped.
std::uint32_t HexValue(std::string_view text);

// Updates settings from the options file at path (which must exist); appends
// "G" to TrackLetters as every read does.
void ReadOptions(const std::string& path, Settings& settings);
// Writes the four lines (the file is replaced atomically).
void WriteOptions(const std::string& path, Settings& settings);

}  // namespace fv
