#include "platform/core/folder_index.hpp"

#include "platform/core/folder_listing.hpp"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string_view>
#include <sys/stat.h>
#include <ctime>
#include <unistd.h>
#include <unordered_map>
#include <utility>
#include <vector>

namespace fv {

namespace {

// Folders indexed at once; a further folder pushes one out (it is listed
// again when next asked for).
constexpr std::size_t kMaxIndexedFolders = 64;

// How long after a folder's last change its listing may still miss a change
// made in the same tick of the file system's clock (coarse on most file
// systems, two seconds on some): until then every lookup lists it again.
constexpr std::int64_t kSettleNs = 3'000'000'000;

bool EntryExists(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// One listing of the folder: the first entry that matches without regard to
// case, or empty.
std::string ScanFolder(const std::string& folder, const std::string& name)
{
    std::string found;
    const std::string folded = CaseFolded(name);
    ListFolder(folder, [&](const char* entry) {
        if (std::strlen(entry) == name.size() && CaseFolded(entry) == folded) {
            found = entry;
            return false;
        }
        return true;
    });
    return found;
}

std::int64_t Nanoseconds(const timespec& t)
{
    return std::int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec;
}

// When a folder's entries last changed: any entry made, renamed or deleted
// in it moves its modification and change times.
struct FolderTimes {
    std::int64_t modified = 0, changed = 0;
    bool operator==(const FolderTimes&) const = default;
};

// The names of one folder by their folded form, as a listing found them.
// Several spellings of one folded name can exist side by side; the first
// one listed answers.
struct FolderEntries {
    FolderTimes times;
    bool settled = false;  // listed long enough after the folder's last change
    std::unordered_map<std::string, std::vector<std::string>> byFolded;
};

class FolderIndex {
public:
    std::string Find(const std::string& folder, const std::string& name)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        struct stat st {};
        if (folder.empty() || folder.front() != '/' || ::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            return ScanFolder(folder, name);
        const FolderTimes times{Nanoseconds(st.st_mtim), Nanoseconds(st.st_ctim)};
        FolderEntries* entries = Indexed(folder, times);
        if (!entries)
            return ScanFolder(folder, name);
        auto it = entries->byFolded.find(CaseFolded(name));
        if (it == entries->byFolded.end())
            return {};
        for (const std::string& spelling : it->second)
            if (EntryExists(folder + spelling))
                return spelling;
        // The folder's times missed a change (a file system that does not
        // keep them): list it afresh.
        folders_.erase(folder);
        return ScanFolder(folder, name);
    }

private:
    // The folder's index, listed again when the folder changed since its last
    // listing, or changed so shortly before it that the listing may have
    // missed a change of the same clock tick; null when it cannot be listed.
    FolderEntries* Indexed(const std::string& folder, const FolderTimes& times)
    {
        auto found = folders_.find(folder);
        if (found != folders_.end() && found->second.settled && found->second.times == times)
            return &found->second;
        if (found == folders_.end() && folders_.size() >= kMaxIndexedFolders)
            folders_.erase(folders_.begin());
        FolderEntries entries;
        entries.times = times;
        timespec now {};
        ::clock_gettime(CLOCK_REALTIME, &now);
        entries.settled = Nanoseconds(now) - std::max(times.modified, times.changed) > kSettleNs;
        if (!ListFolder(folder, [&](const char* entry) {
                std::vector<std::string>& spellings = entries.byFolded[CaseFolded(entry)];
                spellings.emplace_back(entry);
                return true;
            })) {
            folders_.erase(folder);
            return nullptr;
        }
        return &(folders_[folder] = std::move(entries));
    }

    std::mutex mutex_;
    std::unordered_map<std::string, FolderEntries> folders_;
};

FolderIndex& TheFolderIndex()
{
    static FolderIndex index;
    return index;
}

}  // namespace

std::string FindCaselessEntry(const std::string& folder, const std::string& name)
{
    if (EntryExists(folder + name))
        return name;  // an exact match always wins
    return TheFolderIndex().Find(folder, name);
}

}  // namespace fv
