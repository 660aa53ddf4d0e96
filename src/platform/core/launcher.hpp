#pragma once
// The desktop launcher that starts the program: a freedesktop entry named
// caption + ".desktop" in the user's desktop folder.
#include <string>

namespace fv {

// The user's desktop folder: XDG_DESKTOP_DIR from the environment or from
// user-dirs.dirs in the configuration folder, else $HOME/Desktop.
std::string DesktopFolder();

// Creates or replaces the launcher: Exec= the target, Path= its folder, made
// executable. Where the user has no desktop folder nothing is made. A launcher
// that cannot be written throws FileError.
void MakeDesktopShortcut(const std::string& target, const std::string& caption);

}  // namespace fv
