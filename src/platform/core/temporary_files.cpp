#include "platform/core/temporary_files.hpp"

#include "platform/core/files.hpp"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fv {

namespace {

bool EndsWith(const std::string& s, const std::string& end)
{
    return s.size() > end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// The entries of a folder ("." and ".." left out); empty when it cannot be read.
std::vector<std::string> Entries(const std::string& folder)
{
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return names;
    while (dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(dir);
    return names;
}

int DeleteIn(const std::string& folder, const std::string& suffix)
{
    int deleted = 0;
    for (const std::string& name : Entries(folder)) {
        std::string path = folder + name;
        struct stat st {};
        if (EndsWith(name, suffix) && ::lstat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode) &&
            ::unlink(path.c_str()) == 0)
            ++deleted;
    }
    return deleted;
}

}  // namespace

int DeleteStaleTemporaryFiles(const std::string& folder)
{
    const std::string suffix = TemporaryNameFor("");
    int deleted = DeleteIn(folder, suffix);
    for (const std::string& name : Entries(folder))
        if (FolderExists(folder + name))
            deleted += DeleteIn(folder + name + "/", suffix);
    return deleted;
}

}  // namespace fv
