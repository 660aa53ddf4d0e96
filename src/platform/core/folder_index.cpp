#include "platform/core/folder_index.hpp"

#include "platform/core/folder_listing.hpp"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string_view>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace fv {

namespace {

// Folders indexed at once; a further folder pushes one out (it is listed
// again when next asked for).
constexpr std::size_t kMaxIndexedFolders = 64;

constexpr std::uint32_t kEntryChanges = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
constexpr std::uint32_t kFolderGone = IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_UNMOUNT;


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

// The names of one folder by their folded form. Several spellings of one
// folded name can exist side by side; the first one listed answers.
struct FolderEntries {
    int watch = -1;
    std::unordered_map<std::string, std::vector<std::string>> byFolded;

    void Add(std::string_view name)
    {
        std::vector<std::string>& spellings = byFolded[CaseFolded(name)];
        if (std::find(spellings.begin(), spellings.end(), name) == spellings.end())
            spellings.emplace_back(name);
    }

    void Remove(std::string_view name)
    {
        auto it = byFolded.find(CaseFolded(name));
        if (it == byFolded.end())
            return;
        std::vector<std::string>& spellings = it->second;
        spellings.erase(std::remove(spellings.begin(), spellings.end(), name), spellings.end());
        if (spellings.empty())
            byFolded.erase(it);
    }
};

class FolderIndex {
public:
    ~FolderIndex()
    {
        if (notes_ >= 0)
            ::close(notes_);
    }

    std::string Find(const std::string& folder, const std::string& name)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (folder.empty() || folder.front() != '/')
            return ScanFolder(folder, name);
        ReadNotes();
        FolderEntries* entries = Indexed(folder);
        if (!entries)
            return ScanFolder(folder, name);
        auto it = entries->byFolded.find(CaseFolded(name));
        if (it == entries->byFolded.end())
            return {};
        for (const std::string& spelling : it->second)
            if (EntryExists(folder + spelling))
                return spelling;
        // The notes missed a change (a file system that does not report them
        // all): list the folder afresh.
        Forget(folder);
        return ScanFolder(folder, name);
    }

private:
    // The folder's index, made (watch first, then one listing, so that no
    // change falls between the two) when there is none; null when the folder
    // cannot be watched or listed.
    FolderEntries* Indexed(const std::string& folder)
    {
        auto found = folders_.find(folder);
        if (found != folders_.end())
            return &found->second;
        if (notes_ == -2) {
            notes_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
            if (notes_ < 0)
                notes_ = -1;
        }
        if (notes_ < 0)
            return nullptr;
        if (folders_.size() >= kMaxIndexedFolders)
            Forget(folders_.begin()->first);
        int watch = ::inotify_add_watch(notes_, folder.c_str(), kEntryChanges | kFolderGone | IN_ONLYDIR);
        if (watch < 0 || byWatch_.count(watch))  // a second name for a watched folder is not indexed
            return nullptr;
        FolderEntries entries;
        entries.watch = watch;
        if (!ListFolder(folder, [&](const char* entry) {
                entries.Add(entry);
                return true;
            })) {
            ::inotify_rm_watch(notes_, watch);
            return nullptr;
        }
        byWatch_.emplace(watch, folder);
        return &folders_.emplace(folder, std::move(entries)).first->second;
    }

    void Forget(const std::string& folder)
    {
        auto it = folders_.find(folder);
        if (it == folders_.end())
            return;
        ::inotify_rm_watch(notes_, it->second.watch);
        byWatch_.erase(it->second.watch);
        folders_.erase(it);
    }

    void ForgetWatch(int watch)
    {
        auto it = byWatch_.find(watch);
        if (it == byWatch_.end())
            return;
        folders_.erase(it->second);
        byWatch_.erase(it);
    }

    // Applies every change note that has come in since the last lookup.
    void ReadNotes()
    {
        if (notes_ < 0)
            return;
        alignas(inotify_event) char buffer[64 * 1024];
        for (;;) {
            ssize_t got = ::read(notes_, buffer, sizeof buffer);
            if (got <= 0)
                return;  // EAGAIN: nothing more has come in
            for (ssize_t at = 0; at < got;) {
                const auto* note = reinterpret_cast<const inotify_event*>(buffer + at);
                at += static_cast<ssize_t>(sizeof(inotify_event) + note->len);
                Apply(*note);
            }
        }
    }

    void Apply(const inotify_event& note)
    {
        if (note.mask & IN_Q_OVERFLOW) {
            // Notes were lost: every folder is listed afresh when next asked for.
            while (!folders_.empty())
                Forget(folders_.begin()->first);
            return;
        }
        if (note.mask & kFolderGone) {
            // The folder itself went (or was moved away); its watch ends with it.
            ForgetWatch(note.wd);
            return;
        }
        auto it = byWatch_.find(note.wd);
        if (it == byWatch_.end() || note.len == 0)
            return;
        FolderEntries& entries = folders_.at(it->second);
        std::string_view name(note.name);
        if (note.mask & (IN_CREATE | IN_MOVED_TO))
            entries.Add(name);
        else if (note.mask & (IN_DELETE | IN_MOVED_FROM))
            entries.Remove(name);
    }

    std::mutex mutex_;
    int notes_ = -2;  // -2: not yet opened; -1: not to be had
    std::unordered_map<std::string, FolderEntries> folders_;
    std::unordered_map<int, std::string> byWatch_;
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
