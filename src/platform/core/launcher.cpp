/*
 * Writes a desktop entry that starts a given program, and works out which folder and which program
 * that should be. MakeDesktopShortcut asks DesktopFolder for the place, builds the whole text in
 * memory and commits it through an OutFile. ExecArgument and EntryString escape the values on the
 * way in. IsInstalledProgram decides both the launcher's target and whether the entry names an
 * icon.
 */
#include "platform/core/launcher.hpp"

#include "platform/core/environment.hpp"
#include "platform/core/files.hpp"
#include "platform/core/text_lines.hpp"
#include "product.hpp"

#include <sys/stat.h>

namespace fv {

namespace {

// The value of XDG_DESKTOP_DIR in a user-dirs.dirs file, with $HOME expanded.
std::string DesktopFromUserDirs(const std::string& file, const std::string& home)
{
    if (!FileExists(file))
        return {};
    LineReader reader(file);
    std::string line;
    const std::string key = "XDG_DESKTOP_DIR=";
    while (reader.ReadLine(line)) {
        // The key must start the line, so a commented-out setting is passed over. The first line
        // that matches decides, even when its value is empty.
        if (line.rfind(key, 0) != 0)
            continue;
        std::string value = line.substr(key.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        // The quotes are already off here: with home /home/me, "$HOME/Desk" becomes /home/me/Desk.
        if (value.rfind("$HOME", 0) == 0)
            value = home + value.substr(5);
        return value;
    }
    return {};
}

// A text as a desktop-entry string value: backslashes doubled.
std::string EntryString(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\\')
            out += "\\\\";
        else
            out += c;
    }
    return out;
}

// One argument of an Exec= line: quoted, with the quoting rule's escapes, then
// escaped as a string value.
std::string ExecArgument(const std::string& arg)
{
    std::string quoted = "\"";
    for (char c : arg) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    quoted += '"';
    return EntryString(quoted);
}

}  // namespace

std::string DesktopFolder()
{
    std::string home = ReadEnvironment("HOME");
    std::string fromEnv = ReadEnvironment("XDG_DESKTOP_DIR");
    if (!fromEnv.empty())
        return fromEnv;
    std::string config = ReadEnvironment("XDG_CONFIG_HOME");
    if (config.empty())
        config = home + "/.config";
    std::string fromFile = DesktopFromUserDirs(config + "/user-dirs.dirs", home);
    if (!fromFile.empty())
        return fromFile;
    return home + "/Desktop";
}

bool IsInstalledProgram(const std::string& program)
{
    const std::size_t slash = program.rfind('/');
    if (slash == std::string::npos)
        return false;
    const std::string folder = program.substr(0, slash);
    const std::size_t parent = folder.rfind('/');
    // For /usr/bin/app the folder is /usr/bin, its last part is bin and the prefix is /usr. For
    // /bin/app the prefix is empty and the entry is looked for under /share/applications.
    if (parent == std::string::npos || folder.substr(parent + 1) != "bin")
        return false;
    const std::string prefix = folder.substr(0, parent);
    return FileExists(prefix + "/share/applications/" + kApplicationId + ".desktop");
}

std::string LauncherTarget(const std::string& runningProgram, const std::string& profileProgram)
{
    return IsInstalledProgram(runningProgram) ? runningProgram : profileProgram;
}

void MakeDesktopShortcut(const std::string& target, const std::string& caption)
{
    std::string folder = DesktopFolder();
    if (folder.empty() || !FolderExists(folder))
        return;
    // A name or path that would break the entry's lines makes no launcher.
    if (target.find_first_of("\r\n") != std::string::npos || caption.find_first_of("\r\n/") != std::string::npos)
        return;
    if (folder.back() != '/')
        folder += '/';
    // Keeps the closing slash: /opt/app/run gives /opt/app/. A target without a slash gives an
    // empty folder, because npos + 1 wraps to 0.
    std::string workFolder = target.substr(0, target.rfind('/') + 1);
    std::string path = folder + caption + ".desktop";
    {
        // The inner block ends the writer's life before the mode is set on the path.
        OutFile out(path, OutFile::Replace::Atomically);
        std::string text = "[Desktop Entry]\n"
                           "Type=Application\n"
                           "Version=1.0\n"
                           "Name=" + EntryString(caption) + "\n"
                           "Exec=" + ExecArgument(target) + "\n"
                           "Path=" + EntryString(workFolder) + "\n"
                           "Terminal=false\n";
        if (IsInstalledProgram(target))
            text += std::string("Icon=") + kApplicationId + "\n";
        out.Write(text);
        out.Commit();
    }
    ::chmod(path.c_str(), 0755);
}

}  // namespace fv
