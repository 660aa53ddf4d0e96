#pragma once
// The lookup behind caseless names: the real spelling of a folder's entry whose
// name matches without regard to ASCII case.
//
// An exact name is checked first, with one stat of the path. For any other
// spelling the folder's names are kept in an index by their case-folded form,
// filled by one listing of the folder, and listed again whenever the folder's
// own times tell that an entry was made, renamed or deleted there since, by
// this program or by any other: a lookup that misses the exact name costs one
// stat of the folder while it stays as it was, however many reports it holds.
// A listing taken within a few seconds of the folder's last change is used
// once only (a change in the same tick of the file system's clock would not
// move the times); a relative folder is listed at every such lookup.
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace fv {

// folder ends with '/' (or is empty for the current folder); name is one path
// component, neither empty nor "." or "..". Returns name itself when an entry
// of exactly that name exists, else the spelling of an entry that matches
// without regard to ASCII case, else empty.
std::string FindCaselessEntry(const std::string& folder, const std::string& name);

// The names of one folder for a step that makes many files there and nothing
// else (the split of the day's text): listed once, then kept up to date with
// the names the step makes itself, so that finding a new file's spelling
// costs no look at the disk. What other programs change in the folder while
// the step runs is not seen; the step is short.
class FolderSpellings {
public:
    // folder ends with '/'.
    explicit FolderSpellings(std::string folder);
    // What CaselessPath(folder, name) gives for a name of one component: the
    // folder and the spelling of an entry of exactly that name, else of one
    // that matches it without regard to case, else the name as written. The
    // entry then counts as made.
    std::string PathFor(std::string_view name);

private:
    std::string folder_;
    bool listed_ = false;
    std::unordered_map<std::string, std::string> byFolded_;  // folded name -> the first spelling
    std::unordered_set<std::string> exact_;  // every spelling listed or made
};

}  // namespace fv
