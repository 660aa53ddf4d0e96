/*
 * Walks a directory stream, handing each name to the visitor until it declines.
 */
#include "platform/core/folder_listing.hpp"

#include <cstring>
#include <dirent.h>

namespace fv {

bool ListFolder(const std::string& folder, const std::function<bool(const char*)>& visit)
{
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return false;
    while (dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        // The next readdir may overwrite this name, so a visitor must copy what it keeps.
        if (!visit(entry->d_name))
            break;
    }
    ::closedir(dir);
    return true;
}

}  // namespace fv
