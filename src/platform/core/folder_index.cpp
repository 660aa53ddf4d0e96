/*
 * Answers from memory once the constructor's single listing has succeeded; if that listing failed,
 * each call asks FindCaselessEntry instead and no name is remembered.
 */
#include "platform/core/folder_index.hpp"

#include "platform/core/folder_listing.hpp"

#include <utility>

namespace fv {

namespace {
// The spelling CaselessPath gives one component: the entry's, or as written.
std::string FindOrWritten(const std::string& folder, const std::string& name)
{
    std::string found = FindCaselessEntry(folder, name);
    return found.empty() ? name : found;
}
}  // namespace

FolderSpellings::FolderSpellings(std::string folder) : folder_(std::move(folder))
{
    listed_ = ListFolder(folder_, [this](const char* entry) {
        exact_.emplace(entry);
        byFolded_.emplace(CaseFolded(entry), entry);
        return true;
    });
}

std::string FolderSpellings::PathFor(std::string_view name)
{
    if (!listed_)
        return folder_ + FindOrWritten(folder_, std::string(name));
    std::string spelling(name);
    if (!exact_.count(spelling)) {
        // With Day.txt listed, DAY.TXT folds to day.txt, so emplace inserts nothing and the listed
        // spelling is used; a name new in both forms goes into both containers.
        auto [it, made] = byFolded_.emplace(CaseFolded(name), spelling);
        if (made)
            exact_.insert(spelling);
        else
            spelling = it->second;
    }
    return folder_ + spelling;
}

}  // namespace fv
