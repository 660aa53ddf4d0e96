#include "platform/core/folder_index.hpp"

#include "platform/core/folder_listing.hpp"
#include "platform/core/wide_windows.hpp"

#include <windows.h>

namespace fv {

// The file system matches names without regard to case itself: one look-up
// of the name gives the entry's own spelling, however many the folder holds.
std::string FindCaselessEntry(const std::string& folder, const std::string& name)
{
    if (name.find_first_of("*?") != std::string::npos)
        return {};  // a pattern to the system, never one entry's name
    const std::wstring path = WidePath(folder + name);
    WIN32_FIND_DATAW entry;
    const HANDLE find = ::FindFirstFileExW(path.c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch, nullptr, 0);
    if (find == INVALID_HANDLE_VALUE)
        return {};
    ::FindClose(find);
    const std::string spelling = Utf8Text(entry.cFileName);
    // A name that reached the entry by its short form (PROGRA~1) is kept as
    // written: it names the same file to the system.
    return CaseFolded(spelling) == CaseFolded(name) ? spelling : name;
}

}  // namespace fv
