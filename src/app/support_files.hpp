#pragma once
// The support files start-up keeps up to date: obsolete files of earlier
// installations removed, the help pages and the sample schedule written from
// the texts the program carries.
#include <string>

namespace fv {

// Deletes the files earlier installations left in the profile folder.
void DeleteObsoleteFiles(const std::string& homeFolder);
// Writes the four help pages and the sample schedule list under baseFolder.
void WriteSupportTexts(const std::string& baseFolder);

}  // namespace fv
