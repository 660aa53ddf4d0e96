#include "platform/core/temporary_files.hpp"

#include "platform/core/files.hpp"

#include <vector>

namespace fv {

namespace {

bool EndsWith(const std::string& s, const std::string& end)
{
    return s.size() > end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// The entries of a folder, listed before any of them is deleted; empty when
// it cannot be read.
std::vector<std::string> Entries(const std::string& folder)
{
    std::vector<std::string> names;
    ListFolder(folder, [&](const char* name) {
        names.emplace_back(name);
        return true;
    });
    return names;
}

// Whether the file at path (not a folder) was deleted; one that cannot be
// deleted is left.
bool DeletedIfFile(const std::string& path)
{
    try {
        return DeleteFileIfThere(path);
    } catch (const FileError&) {
        return false;
    }
}

// Deletes the temporary files directly in folder and, when descend is set, in
// its direct subfolders, from one listing of folder.
int DeleteIn(const std::string& folder, const std::string& suffix, bool descend)
{
    int deleted = 0;
    for (const std::string& name : Entries(folder)) {
        std::string path = folder + name;
        if (EndsWith(name, suffix) && DeletedIfFile(path))
            ++deleted;
        else if (descend && FolderExists(path))
            deleted += DeleteIn(path + "/", suffix, false);
    }
    return deleted;
}

}  // namespace

int DeleteStaleTemporaryFiles(const std::string& folder)
{
    return DeleteIn(folder, TemporaryNameFor(""), true);
}

}  // namespace fv
