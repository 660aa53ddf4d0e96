/*
 * Lists a folder through a wildcard search, turning each wide name into UTF-8 for the visitor.
 */
#include "platform/core/folder_listing.hpp"

#include "platform/core/wide_windows.hpp"

#include <windows.h>

namespace fv {

bool ListFolder(const std::string& folder, const std::function<bool(const char*)>& visit)
{
    std::wstring pattern = WidePath(folder.empty() ? "./" : folder);
    // Without the separator, a path ending in logs would become logs* and match names in the
    // parent folder.
    if (pattern.back() != L'\\')
        pattern += L'\\';
    pattern += L'*';
    WIN32_FIND_DATAW entry;
    const HANDLE find =
        ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch, nullptr, 0);
    if (find == INVALID_HANDLE_VALUE)
        return ::GetLastError() == ERROR_FILE_NOT_FOUND;  // a folder without even "." (a drive's root)
    do {
        const std::wstring_view name(entry.cFileName);
        if (name == L"." || name == L"..")
            continue;
        // The converted text is a temporary gone after this statement, so visit must not keep the
        // pointer.
        if (!visit(Utf8Text(name).c_str()))
            break;
    } while (::FindNextFileW(find, &entry));
    ::FindClose(find);
    return true;
}

}  // namespace fv
