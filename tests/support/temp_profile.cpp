/*
 * Gives each test a throwaway folder on disk and, on top of it, a profile that points the home
 * variables of the process at that folder for as long as the profile lives. The folder's
 * constructor fixes path_ with its closing slash, and the file helpers join names to it by plain
 * concatenation. The environment belongs to the whole process, so profiles that overlap must end
 * in reverse order of creation for the first values to come back.
 */
#include "support/temp_profile.hpp"

#include "support/host.hpp"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace fv {

namespace fs = std::filesystem;

TempFolder::TempFolder()
{
    // A new folder of a name no other test has: made only where none stood.
    static std::mt19937 random{std::random_device{}()};
    const fs::path temporary = fs::temp_directory_path();
    fs::path folder;
    // create_directory returns false when the folder already stands, so another number is drawn;
    // tries counts from 0, so the 101st taken name throws.
    for (int tries = 0;; ++tries) {
        char name[32];
        std::snprintf(name, sizeof name, "fvtest-%08x", static_cast<unsigned>(random()));
        folder = temporary / name;
        if (fs::create_directory(folder))
            break;
        if (tries == 100)
            throw std::runtime_error("cannot make a temporary folder in " + temporary.string());
    }
    // The print scheduler's backend runs as another user and must be able to
    // read what tests put here.
    fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
    // In the program's form of a path: "/" between the names.
    path_ = folder.generic_string() + "/";
}

TempFolder::~TempFolder()
{
    // Errors go to ec because a destructor must not throw; what cannot be removed stays behind.
    std::error_code ec;
    // Make read-only folders of a test removable again.
    for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
}

std::string TempFolder::Write(const std::string& name, const std::string& bytes) const
{
    const fs::path p = HostPath(path_ + name);
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path_ + name;
}

std::string TempFolder::Read(const std::string& name) const
{
    return ReadBytes(path_ + name);
}

bool TempFolder::Exists(const std::string& name) const
{
    return fs::exists(HostPath(path_ + name));
}

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(HostPath(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

namespace {
void Save(const char* name, std::string& value, bool& had)
{
    // had keeps an unset variable apart from one set to nothing, and value is a copy because the
    // pointer may not survive a change to the environment.
    const char* v = std::getenv(name);
    had = v != nullptr;
    if (v)
        value = v;
}
void Restore(const char* name, const std::string& value, bool had)
{
    if (had)
        SetEnvironmentValue(name, value);
    else
        UnsetEnvironmentValue(name);
}
}  // namespace

TempProfile::TempProfile(bool withTree)
{
    Save("USERPROFILE", savedProfile_, hadProfile_);
    Save("HOME", savedHome_, hadHome_);
    Save("XDG_CONFIG_HOME", savedConfig_, hadConfig_);
    // Drops the closing slash: "/tmp/fvtest-0000002a/" becomes "/tmp/fvtest-0000002a".
    std::string profile = path().substr(0, path().size() - 1);
    SetEnvironmentValue("USERPROFILE", profile);
    SetEnvironmentValue("HOME", profile);
    SetEnvironmentValue("XDG_CONFIG_HOME", path() + ".config");
    if (withTree) {
        for (const char* sub : {"Data", "Exec", "Help", "Archive"})
            fs::create_directories(fs::path(base()) / sub);
    }
    fs::create_directories(path() + "Desktop");
}

// Runs before the base class destructor, so the variables no longer name the folder when it is
// deleted.
TempProfile::~TempProfile()
{
    Restore("USERPROFILE", savedProfile_, hadProfile_);
    Restore("HOME", savedHome_, hadHome_);
    Restore("XDG_CONFIG_HOME", savedConfig_, hadConfig_);
}

// A missing folder throws here, while a file that cannot be opened is listed with empty bytes.
std::map<std::string, std::string> FilesUnder(const std::string& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files[entry.path().lexically_relative(folder).generic_string()] = ReadBytes(entry.path().string());
    return files;
}

}  // namespace fv
