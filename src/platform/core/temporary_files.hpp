#pragma once
// The program's own temporary files (an atomic replacement's file, a long
// line kept during the split): a run that was killed may leave one behind.
#include <string>

namespace fv {

// Deletes every file of the program's temporary naming directly in folder and
// in its direct subfolders; a file that cannot be deleted is left (it is never
// read). Returns how many were deleted.
int DeleteStaleTemporaryFiles(const std::string& folder);

}  // namespace fv
