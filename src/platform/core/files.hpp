#pragma once
// Files of the folder tree. Every name the program uses is relative to a folder
// (normally BaseFolder) and is matched there without regard to ASCII case:
// CaselessPath is the one place that turns folder + name into a real path.
#include "platform/core/errors.hpp"
#include "platform/core/folder_listing.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace fv {

// folder ends with '/'; name may hold several components separated by '/'.
// Each component that exists (matched without regard to ASCII case) is
// replaced by the entry's real spelling; the first missing component and
// everything after it are kept as written, so a new file gets the name as
// written.
std::string CaselessPath(const std::string& folder, std::string_view name);

bool FileExists(const std::string& path);    // a regular file (or a link to one)
bool FolderExists(const std::string& path);  // a directory

// Makes the folder when nothing stands at path (its parent must exist), with
// the given permission bits (less the process's umask); true when it was
// made. A folder that cannot be made throws FileError, whose message names
// the folder.
bool MakeFolderIfMissing(const std::string& path, unsigned mode = 0777);

// What tells one state of a file from another: the file it is (device and
// inode), its size and its last change. Two stamps are equal only when the
// same file stands there unchanged.
struct FileStamp {
    bool exists = false;
    unsigned long long device = 0, inode = 0;
    long long size = 0;
    long long changedNs = 0;  // modification time, in nanoseconds
    bool operator==(const FileStamp&) const = default;
    bool SameFile(const FileStamp& other) const
    {
        return exists && other.exists && device == other.device && inode == other.inode;
    }
};
// The stamp of a regular file (or of the file a link points to); exists is
// false when none is there.
FileStamp StampOf(const std::string& path);

// Whether two files hold the same bytes. A file that cannot be read throws.
bool SameContent(const std::string& a, const std::string& b);

// Deletes the file if one exists; a file that exists but cannot be deleted
// throws FileError.
void DeleteIfExists(const std::string& path);
// Deletes a file that must exist; throws FileError when it cannot.
void DeleteFile(const std::string& path);
// Deletes the file at path: true when it was deleted, false when there is no
// file to delete (nothing there, or a folder); any other failure throws
// FileError. One call, where a look at the path and a deletion would be two.
bool DeleteFileIfThere(const std::string& path);
// Renames from over to (replacing to); throws FileError when it cannot.
void RenameFile(const std::string& from, const std::string& to);

// The steps of a clean-up after a failure, whose own error is the one the
// user is told: each does what it can and says nothing of what it cannot.
// Deletes the file at path, if there is one.
void DeleteFileIfPossible(const std::string& path) noexcept;
// Renames from over to (replacing to); false when it could not.
bool RenameFileIfPossible(const std::string& from, const std::string& to) noexcept;

// Gives the file at `from` the further name `to` (a hard link): true when
// `to` now names it too; false when it cannot (something stands at `to`, or
// the file system gives a file no second name).
bool LinkFile(const std::string& from, const std::string& to);
// Gives the finished file `from` the name `to` when nothing stands there: by
// a second name where the file system has them (`from` keeps its name), else
// by a rename. True when `to` names it; false when `to` is taken. Any other
// failure throws FileError naming `to`.
bool TakeFreeName(const std::string& from, const std::string& to);

// Whether a name of one component, taken from outside the program (a report
// name in the day's data), names a file of its own in a folder and nothing
// else: not empty, "." or "..", and without "/" or a NUL byte. Where the
// system gives more names a meaning of their own (Windows: a device's name
// such as NUL or COM1, with any ending; a ":" that names a stream of another
// file; the characters < > " \ | ? * and control bytes; an ending blank or
// full stop, which it drops), those are no such name either. A name that is
// not UTF-8 is a name of code page 437 there (WidePath).
bool IsPlainFileName(std::string_view name);

// A file read as bytes: only a regular file (or a link to one) is read. The
// file is opened without waiting, so that a named pipe, a socket or a device
// standing at path never holds the caller; anything but a regular file is
// refused with NotRegularFile. Opening throws FileError; so does a failing
// read.
class InFile {
public:
    explicit InFile(const std::string& path);
    // The file at path when it is a regular file (or a link to one); none
    // when there is none (nothing there, or anything else: a folder, a pipe,
    // a device). Another failure to open it throws FileError.
    static std::optional<InFile> IfRegular(const std::string& path);
    ~InFile();
    InFile(InFile&& other) noexcept;
    InFile(const InFile&) = delete;
    InFile& operator=(const InFile&) = delete;

    // Reads up to n bytes; returns the number read, fewer than n only at the
    // end of the file (0 there). A read of a regular file of known size that
    // comes up short has reached its end, so no further read looks past it
    // (but for a file that tells no size, as the system's pseudo-files do).
    std::size_t Read(void* buffer, std::size_t n);
    // Goes to `offset` bytes from the start; the next read reads from there.
    void SeekTo(std::uint64_t offset);
    const std::string& path() const { return path_; }
    // The file's size when it was opened, and the bytes read so far: how far
    // a reader has come, for the progress of long work.
    std::uint64_t Size() const { return size_; }
    std::uint64_t BytesRead() const { return read_; }

private:
    InFile(std::string path, int fd);
    std::string path_;
    int fd_ = -1;
    std::uint64_t size_ = 0;
    std::uint64_t read_ = 0;
    bool regular_ = false;  // a regular file that tells its size
    bool ended_ = false;
};

// A file written as bytes. Create truncates or creates; Close reports a failing
// flush. With Replace::Atomically the bytes go to a temporary file beside the
// target (named by TemporaryNameFor, which the start cleans in the folder
// tree) and Commit renames it over the target, so a failure half way leaves
// the old file as it was; a writer destroyed without Commit removes the
// temporary file. Replace::Unnamed does the same for a file anywhere: the
// bytes go to a file without a name in the target's folder, which Commit
// names and renames over the target, so even a process killed half way leaves
// nothing behind (where the file system has no unnamed files, a temporary
// file of a name made for this writer alone stands in). It writes the file a
// link at path leads to, replaced in its own folder, and never the link.
// Either way a target that stands and is not a regular file (a folder, a
// pipe, a socket, a device) is refused (NotRegularFile) before anything is
// written. Every error names path, the file the user knows.
class OutFile {
public:
    enum class Replace { InPlace, Atomically, Unnamed };
    explicit OutFile(const std::string& path, Replace mode = Replace::InPlace);
    ~OutFile();
    OutFile(const OutFile&) = delete;
    OutFile& operator=(const OutFile&) = delete;

    void Write(const void* data, std::size_t n);
    void Write(std::string_view bytes) { Write(bytes.data(), bytes.size()); }
    // Closes the file (InPlace) or closes it and renames it over the target
    // (Atomically).
    void Commit();
    const std::string& path() const { return path_; }

private:
    void CloseFile();
    void OpenUnnamed();
    void NameUnnamed();
    std::string path_;
    std::string target_;     // the file replaced: path, or where a link at path leads
    std::string writePath_;  // the named file written; empty while the file has no name
    Replace mode_;
    int fd_ = -1;
};

// The error for a file that stands at path and is not a regular file: "\"PATH\"
// is not a regular file: it is a named pipe." (a folder, a socket, a
// character device, a block device); st_mode is the file's mode as stat gives it.
FileError NotRegularFile(const std::string& path, unsigned st_mode);

// The file an unnamed replacement of path writes: path itself, or the file a
// link at path leads to (link after link), when that is a regular file or
// nothing yet. Anything else standing there throws NotRegularFile naming path.
std::string ReplacedFileFor(const std::string& path);

// The file at path held open while a new one is renamed over it, so that
// freeing the old one's blocks (most of what the replacement costs, and more
// the larger it is) happens when the holder is let go, not in the rename.
// Nothing when it cannot be opened, or where a file held open cannot be
// replaced (Windows): it is then freed in the rename.
std::optional<InFile> HoldWhileReplaced(const std::string& path);

// Renames the finished temporary file `from` over `to`. When that fails the
// temporary file is deleted and the error names `to`, the file the user knows.
void ReplaceFileWith(const std::string& from, const std::string& to);

// Makes a write past the process's file-size limit fail with "File too large"
// (which the usual message shows) instead of ending the program by a signal.
void LetOversizeWritesFail();

// A file of the program's own in the system's temporary folder (TMPDIR, else
// /tmp), created empty and without a name in that folder, so that nothing of
// it outlives the object, even when the process is killed (where the folder's
// file system has no unnamed files, the file's name, which begins with
// `prefix`, goes as soon as it is made). path() is the name by which this
// process opens it, for reading and writing, while the object lives.
class ScratchFile {
public:
    explicit ScratchFile(const std::string& prefix);  // throws FileError
    ~ScratchFile();
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;
    const std::string& path() const { return path_; }

private:
    int fd_ = -1;
    std::string path_;
};

// A folder of the program's own in the system's temporary folder, made for
// this user alone, its name beginning with `prefix`, and deleted with all it
// holds when the object goes. path() ends in "/".
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& prefix);  // throws FileError
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// The name of the temporary file that an atomic replacement of path writes.
// It is longer than any report name, so it can never be one.
std::string TemporaryNameFor(const std::string& path);
// A temporary name for path that no other writer is given (one writer's own
// file, created exclusively): path, a random part and the program's
// temporary ending, so that the start cleans it where it cleans temporary
// files.
std::string FreshTemporaryName(const std::string& path);

}  // namespace fv
