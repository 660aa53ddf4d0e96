#pragma once
// A profile for the tools that start the program's windows (the benchmarks):
// a new folder in the temporary folder with the program's folder tree, made
// this process's profile.
#include <string>

namespace fv::sampleday {

// Makes /tmp/NAME-XXXXXX with QuillmarshData/Furlview/{Data,Exec,Help,Archive}
// and a private runtime folder, and sets USERPROFILE, HOME, XDG_CONFIG_HOME
// and XDG_RUNTIME_DIR to it. Returns the folder, ending with '/'; ends the
// process with a message when the folder cannot be made.
std::string MakeToolProfile(const std::string& name);

}  // namespace fv::sampleday
