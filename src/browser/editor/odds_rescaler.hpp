#pragma once
// Odds tables re-priced after entries are struck out. An odds table is a
// header line (80 characters whose characters 70 to 78 are the rule C4 C4 C2
// C4 C4 C4 C4 C2 C4) followed by entry rows (80 characters with a full stop at
// characters 72 and 77; characters 70 to 73 and 75 to 78 hold two odds-to-one
// values). Inside a table every line holding "!" is dropped, and the odds of
// the rows that remain are rescaled so that their chances, 1 / (odds + 1),
// add up to one again in each column.
#include <string>
#include <string_view>
#include <vector>

namespace fv {

inline constexpr std::size_t kOddsLineLength = 80;
// Longer lines are never examined: they pass through as they stand.
inline constexpr std::size_t kExaminedLineLength = 127;

bool IsOddsHeader(std::string_view line);
bool IsOddsEntryRow(std::string_view line);

// The value of a four-character odds field: two digits (a blank in place of a
// leading digit, or two blanks for a value below 1), a full stop and a digit.
// False when the field is not such a number.
bool ReadOddsField(std::string_view field, double& value);

// The four characters an odds value is written as: rounded to one decimal,
// right-aligned ("%4.1f"), a leading " 0" shown as two blanks ("  .4"). A value
// of 100 or more keeps the first four characters of its longer text.
std::string OddsField(double value);

// Rewrites the lines of one report: every odds table rescaled as above, every
// other line as it stands. Tables may have any number of rows.
std::vector<std::string> RescaleOddsLines(const std::vector<std::string>& lines);

// Rewrites the report file baseFolder + name through the work file
// "Furlview.TMP", which then replaces the report in one rename; a failure
// leaves the report as it was and removes the work file. Whatever follows a
// byte 0x1A in the report is carried over byte for byte.
void RescaleOdds(const std::string& baseFolder, const std::string& name);

}  // namespace fv
