#pragma once
// The two things every lookup of a caseless name rests on: listing a folder's
// entries, and folding a name as names are compared.
#include <functional>
#include <string>
#include <string_view>

namespace fv {

// A name as names are compared without regard to case: ASCII letters in lower
// case, every other byte as it is.
std::string CaseFolded(std::string_view name);

// Calls visit with the name of each entry of folder ("." and ".." left out;
// an empty folder is the current one) until visit returns false. Returns
// false when the folder cannot be listed.
bool ListFolder(const std::string& folder, const std::function<bool(const char*)>& visit);

}  // namespace fv
