/*
 * Lowers only A to Z, so the locale and UTF-8 bytes above 127 play no part.
 */
#include "platform/core/folder_listing.hpp"

namespace fv {

std::string CaseFolded(std::string_view name)
{
    std::string folded(name);
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return folded;
}

}  // namespace fv
