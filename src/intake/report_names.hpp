#pragma once
// The rules of report names: the name a marker line of the day's text gives
// its report, the twin's name, and which names may name report files in the
// base folder. Every report of the day's text becomes a file named after its
// marker line, plus an identical twin (the name with "~" as its third
// character) that keeps the report as it came.
#include <cstddef>
#include <string>
#include <string_view>

namespace fv {

inline constexpr std::size_t kMaxReportNames = 1024;
inline constexpr std::size_t kMaxReportNameLength = 15;

// The twin's name: the name with its third character replaced by "~"; empty
// for a name of fewer than three characters, which has no twin.
std::string TwinName(std::string_view name);

// Whether a report name taken from the data may name report files in the base
// folder: 3 to 15 characters, no "/", "\" or NUL, a plain file name to the
// system (IsPlainFileName: on Windows no device's name, no stream of another
// file), not already a twin (third character "~"), and neither it nor its twin
// one of the program's own files or folders, whatever the case.
bool IsUsableReportName(std::string_view name);

// The report file name that a line of the day's text starts, or empty when the
// line starts no report: a marker line holds a form feed or 0x02, and the name
// is what follows its first "@" up to the first blank or control byte.
std::string MarkerName(std::string_view line);

}  // namespace fv
