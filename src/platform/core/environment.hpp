#pragma once
// The process environment as the program reads it once at start.
#include <string>

namespace fv {

// The variable's value, at most 255 bytes; empty when it is not set.
std::string ReadEnvironment(const char* name);
// The user's profile folder: USERPROFILE, or HOME where USERPROFILE is not set
// (an empty value counts as not set), or else the home folder the password
// database names.
std::string ProfileFolder();
// The running program's own file (its full path).
std::string RunningProgramPath(const char* argv0);

}  // namespace fv
