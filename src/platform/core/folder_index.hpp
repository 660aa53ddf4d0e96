#pragma once
// The lookup behind caseless names: the real spelling of a folder's entry whose
// name matches without regard to ASCII case.
//
// An exact name is checked first, with one stat of the path. For any other
// spelling the folder's names are kept in an index by their case-folded form,
// filled by one listing of the folder and kept up to date by the kernel's
// change notes for that folder (inotify), which report every entry made,
// renamed or deleted there, by this program or by any other, before the next
// lookup reads them. A lookup therefore costs O(1) however many reports the
// folder holds. Where the notes cannot be had (a relative folder, a folder
// that cannot be watched, no watch left), every lookup that misses the exact
// name lists the folder, as the index itself does after its notes overflowed.
#include <string>

namespace fv {

// folder ends with '/' (or is empty for the current folder); name is one path
// component, neither empty nor "." or "..". Returns name itself when an entry
// of exactly that name exists, else the spelling of an entry that matches
// without regard to ASCII case, else empty.
std::string FindCaselessEntry(const std::string& folder, const std::string& name);

}  // namespace fv
