#pragma once
// The sample race day: a realistic day of reports for a dozen tracks, written the
// way the maker writes it, scrambled into a race-data file, plus the texts the
// program carries inside itself (help pages and the sample simulcast schedule).
// Everything is deterministic: the same options give the same bytes.
#include <string>
#include <vector>

namespace fv::sampleday {

struct Options {
    unsigned seed = 1;                 // varies the fields: horses, figures, odds
    unsigned short dayNumber = 15338;  // days after 28 November 1973 (15338 = Thu 26-Nov-2015)
    // The day's first A report issued again at the end of the day, corrected
    // (its first line after the ID line says so: kCorrectionLine), as the
    // day's data service issues a report again to correct it.
    bool reissue = false;
};

// The line a report issued again carries below its ID line.
inline constexpr const char* kCorrectionLine = "  *** CORRECTED: this issue replaces the report issued before ***";

// The day's report text as the maker writes it before scrambling: CP437, CR LF lines,
// 0x01 marker runs (0x01 + three filler bytes) where the user ID goes, a 0x1A at the end.
std::string MakeDayText(const Options&);

// Scrambles a day's text into the race-data file's bytes: header record (count, day
// number, rest filler) and data records of 4096 bytes, the last padded after a 0x1A
// end mark. A text that does not end with 0x1A gets one; an empty text gives a header
// record only (count 0). Throws std::length_error for more than 65535 records.
std::string ScrambleRaceData(const std::string& dayText, unsigned short dayNumber);

// The stored byte for a text byte d: its nibbles swapped after inverting it, so that
// the program's decoder, 255 - swap(b), gives d back.
unsigned char ScrambleByte(unsigned char d);

// Writes baseFolder + "Data/Furlview.DAT" (the Data folder must exist; throws
// fv::FileError otherwise).
void WriteSampleDay(const std::string& baseFolder, const Options&);
// The same for any day's text: writes it scrambled as baseFolder + "Data/Furlview.DAT".
void WriteRaceDataFile(const std::string& baseFolder, const std::string& dayText, unsigned short dayNumber);

// A large day's text made of `days` sample days (about 0.48 MB each; 34 make
// a day of about 16 MB): the reports of sample days of seeds 1, 2, ...,
// renamed so that every report keeps a name of its own ("E1-Aqu.R07"), each
// report's body given twice over from two days on, so that a day of 16 MB
// holds about 900 reports (a day holds at most 1024). No 0x1A at the end.
std::string MakeLargeDayText(int days);

// The names of the reports MakeDayText writes, in text order.
std::vector<std::string> ReportNamesOf(const Options&);

// The track codes of the sample day, in text order (the same for every option).
std::vector<std::string> TrackCodesOf();

// The race date text of a day number, e.g. "Thu 26-Nov-2015" for 15338.
std::string DateText(unsigned short dayNumber);

// An embedded text by its name: "A", "X", "E", "B" (help pages) or "Z" (the sample
// simulcast schedule for the sample day's tracks). CP437, CR LF lines. Throws
// std::invalid_argument for any other name.
std::string EmbeddedText(const std::string& name);

// The names of the embedded texts, in the order above.
std::vector<std::string> EmbeddedTextNames();

}  // namespace fv::sampleday
