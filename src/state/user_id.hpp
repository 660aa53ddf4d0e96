#pragma once
// The user ID of the run, from its setting "Exec/Furlview.UID".
#include <string>

namespace fv {

// The first line of the setting (by the text-file rules), as exactly four
// characters: a longer ID is cut, a shorter one filled with "0" in front;
// "0000" when there is no setting or its first line is empty.
std::string ReadUserId(const std::string& baseFolder);

// Writes the setting with the default ID and a line that says what it is,
// when there is no setting yet (the first start); a setting that stands is
// left alone.
void MakeUserIdSetting(const std::string& baseFolder);

}  // namespace fv
