#pragma once
// The desktop launcher that starts the program: a freedesktop entry named
// caption + ".desktop" in the user's desktop folder.
#include <string>

namespace fv {

// The user's desktop folder: XDG_DESKTOP_DIR from the environment or from
// user-dirs.dirs in the configuration folder, else $HOME/Desktop.
std::string DesktopFolder();

// True for an installed program: it lies in a "bin" folder, and the
// "share/applications" folder beside that holds the application's desktop
// entry (as /usr/bin/furlview beside /usr/share/applications/).
bool IsInstalledProgram(const std::string& program);

// The program start-up's launcher starts: the running program when it runs
// installed, else the program file of the profile's folder tree.
std::string LauncherTarget(const std::string& runningProgram, const std::string& profileProgram);

// Creates or replaces the launcher: Exec= the target, Path= its folder, made
// executable; an installed target gets the application's icon. Where the
// user has no desktop folder nothing is made. A launcher that cannot be
// written throws FileError.
void MakeDesktopShortcut(const std::string& target, const std::string& caption);

}  // namespace fv
