#pragma once
// The settings record and the options file "Exec/Furlview.OPT": four lines,
// the reserved line, the report kinds, the track letters and the flags line
// (one hexadecimal digit for the print flags, one for the performance-line
// maximum).
#include "state/report_kinds.hpp"

#include <cstdint>
#include <string>
#include <string_view>

namespace fv {

// The paper options of the PCL jobs: legal paper, and long-edge duplex.
struct PaperOptions {
    bool LegalFlag = false;
    bool DuplexFlag = false;
    bool operator==(const PaperOptions&) const = default;
};

// A print mode (0 to 7) and the paper its PCL jobs take. In the options file
// it is the settings word PrintFlags: bits 0-2 the print mode, bit 3 legal
// paper, bit 4 duplex; every other bit is zero. These two are the only
// readers and writers of the word's bits.
struct PrintChoice {
    int mode = 0;
    PaperOptions paper;
    bool operator==(const PrintChoice&) const = default;
};
PrintChoice PrintChoiceOf(std::uint16_t printFlags);
std::uint16_t PrintFlagsFor(const PrintChoice& choice);

struct Settings {
    std::string ReservedLine = "0000";
    std::string ReportKinds = DefaultReportKinds();
    std::string TrackLetters = "@ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string FlagsLine = "27";
    // The print choice the options file keeps (its settings word, PrintFlags):
    // set by a change of the print mode, not by a print job.
    PrintChoice Print = {2, {}};
    std::uint16_t EMax = 7;
    bool RelimitPending = true;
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
