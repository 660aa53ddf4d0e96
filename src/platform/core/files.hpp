#pragma once
// Files of the folder tree. Every name the program uses is relative to a folder
// (normally BaseFolder) and is matched there without regard to ASCII case:
// CaselessPath is the one place that turns folder + name into a real path.
#include "platform/core/folder_listing.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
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
// Renames from over to (replacing to); throws FileError when it cannot.
void RenameFile(const std::string& from, const std::string& to);

// A file read as bytes. Opening throws FileError; so does a failing read.
class InFile {
public:
    explicit InFile(const std::string& path);
    ~InFile();
    InFile(const InFile&) = delete;
    InFile& operator=(const InFile&) = delete;

    // Reads up to n bytes; returns the number read, 0 at the end.
    std::size_t Read(void* buffer, std::size_t n);
    const std::string& path() const { return path_; }
    // The file's size when it was opened, and the bytes read so far: how far
    // a reader has come, for the progress of long work.
    std::uint64_t Size() const { return size_; }
    std::uint64_t BytesRead() const { return read_; }

private:
    std::string path_;
    std::FILE* file_ = nullptr;
    std::uint64_t size_ = 0;
    std::uint64_t read_ = 0;
};

// A file written as bytes. Create truncates or creates; Close reports a failing
// flush. With Replace::Atomically the bytes go to a temporary file beside the
// target and Commit renames it over the target, so a failure half way leaves
// the old file as it was; a writer destroyed without Commit removes the
// temporary file.
class OutFile {
public:
    enum class Replace { InPlace, Atomically };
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
    std::string path_;
    std::string writePath_;
    Replace mode_;
    std::FILE* file_ = nullptr;
};

// Renames the finished temporary file `from` over `to`. When that fails the
// temporary file is deleted and the error names `to`, the file the user knows.
void ReplaceFileWith(const std::string& from, const std::string& to);

// Makes a write past the process's file-size limit fail with "File too large"
// (which the usual message shows) instead of ending the program by a signal.
void LetOversizeWritesFail();

// A file of the program's own in the system's temporary folder (TMPDIR, else
// /tmp), created empty and deleted again when the object goes. The name
// begins with `prefix` and has no extension.
class ScratchFile {
public:
    explicit ScratchFile(const std::string& prefix);  // throws FileError
    ~ScratchFile();
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// The name of the temporary file that an atomic replacement of path writes.
// It is longer than any report name, so it can never be one.
std::string TemporaryNameFor(const std::string& path);

}  // namespace fv
