#include "platform/core/files.hpp"

#include "platform/core/descriptor_io.hpp"
#include "platform/core/wide_windows.hpp"

#include <windows.h>
// The program's own DeleteFile, not the system's macro of that name.
#undef DeleteFile

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <utility>

namespace fv {

namespace {

// Every file is opened so that others may read, write, rename and delete it
// meanwhile, as files behave elsewhere: a rename over a file that a reader
// holds open goes through.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The attributes of what stands at path; INVALID_FILE_ATTRIBUTES when nothing
// (or nothing reachable) does.
DWORD AttributesOf(const std::string& path)
{
    return ::GetFileAttributesW(WidePath(path).c_str());
}

bool IsFolder(DWORD attributes)
{
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool Absent(DWORD err)
{
    return err == ERROR_FILE_NOT_FOUND || err == ERROR_PATH_NOT_FOUND || err == ERROR_INVALID_NAME;
}

// The kind of what an open handle reaches, as the mode bits NotRegularFile
// reads: 0 for a file on a disk.
unsigned KindOf(HANDLE handle)
{
    switch (::GetFileType(handle)) {
    case FILE_TYPE_DISK:
        return 0;
    case FILE_TYPE_PIPE:
        return _S_IFIFO;
    default:
        return _S_IFCHR;
    }
}

// Opens path with the wide API; INVALID_HANDLE_VALUE with the system's error
// when it cannot.
HANDLE Open(const std::string& path, DWORD access, DWORD disposition, DWORD flags = FILE_ATTRIBUTE_NORMAL)
{
    return ::CreateFileW(WidePath(path).c_str(), access, kShareAll, nullptr, disposition, flags, nullptr);
}

// A descriptor of the C library for an open handle, which then owns it.
int DescriptorOf(HANDLE handle, int flags)
{
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), flags | _O_BINARY | _O_NOINHERIT);
    if (fd < 0)
        ::CloseHandle(handle);
    return fd;
}

bool Move(const std::string& from, const std::string& to, DWORD flags)
{
    return ::MoveFileExW(WidePath(from).c_str(), WidePath(to).c_str(), flags) != 0;
}

// Renames from over to in one step of the file system, so that to is always
// the old file or the new one.
bool MoveOver(const std::string& from, const std::string& to)
{
    return Move(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

bool Delete(const std::string& path)
{
    return ::DeleteFileW(WidePath(path).c_str()) != 0;
}

constexpr int kFreshNameTries = 100;

// The temporary folder of the system (TMP, TEMP, else the profile's), with
// "/" at its end.
std::string TemporaryFolder()
{
    wchar_t buffer[MAX_PATH + 2];
    const DWORD n = ::GetTempPathW(MAX_PATH + 2, buffer);
    std::string folder = n > 0 && n <= MAX_PATH + 1 ? ProgramPath(std::wstring_view(buffer, n)) : "./";
    if (folder.back() != '/')
        folder += '/';
    return folder;
}

bool IsDeviceName(std::string_view stem)
{
    static const char* const kDevices[] = {"con", "prn", "aux", "nul", "conin$", "conout$"};
    const std::string folded = CaseFolded(stem);
    for (const char* device : kDevices)
        if (folded == device)
            return true;
    // COM1 to COM9 and LPT1 to LPT9 (and the superscript digits the system
    // takes for them, which are not ASCII and so never pass here).
    return folded.size() == 4 && (folded.compare(0, 3, "com") == 0 || folded.compare(0, 3, "lpt") == 0) &&
           folded[3] >= '1' && folded[3] <= '9';
}

}  // namespace

bool FileExists(const std::string& path)
{
    const DWORD attributes = AttributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !IsFolder(attributes);
}

bool FolderExists(const std::string& path)
{
    return IsFolder(AttributesOf(path));
}

bool MakeFolderIfMissing(const std::string& path, unsigned /*mode: a new folder takes its parent's rights*/)
{
    if (FolderExists(path))
        return false;
    if (::CreateDirectoryW(WidePath(path).c_str(), nullptr))
        return true;
    const DWORD err = ::GetLastError();
    if (err == ERROR_ALREADY_EXISTS && FolderExists(path))
        return false;  // made by someone else meanwhile
    throw FileError::WithMessage("Cannot create the folder \"" + path + "\".\n" + SystemErrorText(err), path);
}

FileStamp StampOf(const std::string& path)
{
    if (IsFolder(AttributesOf(path)))
        return {};
    // No access asked: the file's facts only, whoever holds it open.
    const HANDLE handle = Open(path, 0, OPEN_EXISTING);
    if (handle == INVALID_HANDLE_VALUE)
        return {};
    BY_HANDLE_FILE_INFORMATION info {};
    const bool known = KindOf(handle) == 0 && ::GetFileInformationByHandle(handle, &info);
    ::CloseHandle(handle);
    if (!known)
        return {};
    FileStamp stamp;
    stamp.exists = true;
    stamp.device = info.dwVolumeSerialNumber;
    stamp.inode = (static_cast<unsigned long long>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    stamp.size = static_cast<long long>((static_cast<unsigned long long>(info.nFileSizeHigh) << 32) | info.nFileSizeLow);
    // The last write, in steps of 100 ns since 1601.
    const unsigned long long ticks =
        (static_cast<unsigned long long>(info.ftLastWriteTime.dwHighDateTime) << 32) | info.ftLastWriteTime.dwLowDateTime;
    stamp.changedNs = static_cast<long long>(ticks * 100);
    return stamp;
}

void DeleteIfExists(const std::string& path)
{
    const DWORD attributes = AttributesOf(path);
    if (attributes == INVALID_FILE_ATTRIBUTES || IsFolder(attributes))
        return;
    DeleteFile(path);
}

bool DeleteFileIfThere(const std::string& path)
{
    if (Delete(path))
        return true;
    const DWORD err = ::GetLastError();
    if (Absent(err) || FolderExists(path))
        return false;
    throw SystemFileError("delete", path, err);
}

void DeleteFile(const std::string& path)
{
    if (!Delete(path))
        throw SystemFileError("delete", path, ::GetLastError());
}

void RenameFile(const std::string& from, const std::string& to)
{
    if (!MoveOver(from, to))
        throw SystemFileError("rename", from, ::GetLastError());
}

void DeleteFileIfPossible(const std::string& path) noexcept
{
    Delete(path);
}

bool RenameFileIfPossible(const std::string& from, const std::string& to) noexcept
{
    return MoveOver(from, to);
}

bool LinkFile(const std::string& from, const std::string& to)
{
    return ::CreateHardLinkW(WidePath(to).c_str(), WidePath(from).c_str(), nullptr) != 0;
}

bool TakeFreeName(const std::string& from, const std::string& to)
{
    if (LinkFile(from, to))
        return true;
    if (AttributesOf(to) != INVALID_FILE_ATTRIBUTES)
        return false;
    // A file system without hard links: the rename takes the place, and
    // never one that was taken meanwhile.
    if (Move(from, to, MOVEFILE_WRITE_THROUGH))
        return true;
    const DWORD err = ::GetLastError();
    if (err == ERROR_ALREADY_EXISTS || err == ERROR_FILE_EXISTS)
        return false;
    throw SystemFileError("create", to, err);
}

bool IsPlainFileName(std::string_view name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    for (const char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || std::strchr("<>:\"/\\|?*", c))
            return false;
    if (name.back() == ' ' || name.back() == '.')
        return false;
    return !IsDeviceName(name.substr(0, name.find('.')));
}

void ReplaceFileWith(const std::string& from, const std::string& to)
{
    if (!MoveOver(from, to)) {
        const DWORD err = ::GetLastError();
        Delete(from);
        throw SystemFileError("replace", to, err);
    }
}

// The C library's reads and writes take at most INT_MAX bytes at a time.
long long ReadSome(int fd, void* buffer, std::size_t n)
{
    return ::_read(fd, buffer, static_cast<unsigned>(std::min<std::size_t>(n, INT_MAX)));
}

long long WriteSome(int fd, const void* data, std::size_t n)
{
    const int w = ::_write(fd, data, static_cast<unsigned>(std::min<std::size_t>(n, INT_MAX)));
    if (w == 0)
        errno = ENOSPC;  // a disk that takes nothing more
    return w > 0 ? w : -1;
}

void LetOversizeWritesFail()
{
    // A write past what the disk holds fails here anyway: no signal ends the
    // program for it.
}

FileError NotRegularFile(const std::string& path, unsigned st_mode)
{
    const char* what = (st_mode & _S_IFMT) == _S_IFDIR    ? "a folder"
                       : (st_mode & _S_IFMT) == _S_IFIFO  ? "a named pipe"
                       : (st_mode & _S_IFMT) == _S_IFCHR  ? "a device"
                                                          : "no file";
    return FileError::WithMessage("\"" + path + "\" is not a regular file: it is " + what + ".", path);
}

namespace {

// Opens the regular file at path for reading: -1 with the system's error
// (in err) when it cannot be opened; -1 with notRegular set (to the kind of
// what stands there) when it is not a file on a disk. A folder, a device or a
// pipe is never read, and opening one does not wait.
int OpenRegular(const std::string& path, unsigned& notRegular, DWORD& err)
{
    notRegular = 0;
    err = 0;
    if (IsFolder(AttributesOf(path))) {
        notRegular = _S_IFDIR;
        return -1;
    }
    const HANDLE handle = Open(path, GENERIC_READ, OPEN_EXISTING);
    if (handle == INVALID_HANDLE_VALUE) {
        err = ::GetLastError();
        return -1;
    }
    if (const unsigned kind = KindOf(handle); kind != 0) {
        ::CloseHandle(handle);
        notRegular = kind;
        return -1;
    }
    const int fd = DescriptorOf(handle, _O_RDONLY);
    if (fd < 0)
        err = ERROR_TOO_MANY_OPEN_FILES;
    return fd;
}

std::uint64_t SizeOf(int fd, bool& regular)
{
    struct _stat64 st {};
    regular = false;
    if (::_fstat64(fd, &st) != 0 || st.st_size <= 0)
        return 0;
    regular = (st.st_mode & _S_IFMT) == _S_IFREG;
    return static_cast<std::uint64_t>(st.st_size);
}

}  // namespace

InFile::InFile(std::string path, int fd) : path_(std::move(path)), fd_(fd)
{
    size_ = SizeOf(fd_, regular_);
}

InFile::InFile(const std::string& path) : path_(path)
{
    unsigned notRegular = 0;
    DWORD err = 0;
    fd_ = OpenRegular(path, notRegular, err);
    if (notRegular != 0)
        throw NotRegularFile(path, notRegular);
    if (fd_ < 0)
        throw SystemFileError("open", path, err);
    size_ = SizeOf(fd_, regular_);
}

std::optional<InFile> InFile::IfRegular(const std::string& path)
{
    unsigned notRegular = 0;
    DWORD err = 0;
    const int fd = OpenRegular(path, notRegular, err);
    if (fd < 0) {
        if (notRegular != 0 || Absent(err))
            return std::nullopt;
        throw SystemFileError("open", path, err);
    }
    return InFile(path, fd);
}

InFile::~InFile()
{
    if (fd_ >= 0)
        ::_close(fd_);
}


void InFile::SeekTo(std::uint64_t offset)
{
    if (::_lseeki64(fd_, static_cast<long long>(offset), SEEK_SET) < 0)
        throw FileError("read", path_, errno);
    ended_ = false;
}

ScratchFile::ScratchFile(const std::string& prefix)
{
    // A file of a name of its own that the system deletes when the last
    // handle to it closes, however the process ends; the program opens it
    // again by that name while the object lives.
    const std::string base = TemporaryFolder() + prefix;
    for (int tries = 0; tries < kFreshNameTries && fd_ < 0; ++tries) {
        const std::string name = FreshTemporaryName(base);
        const HANDLE handle = Open(name, GENERIC_READ | GENERIC_WRITE, CREATE_NEW,
                                   FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE);
        if (handle == INVALID_HANDLE_VALUE) {
            const DWORD err = ::GetLastError();
            if (err != ERROR_FILE_EXISTS && err != ERROR_ALREADY_EXISTS)
                throw SystemFileError("create", name, err);
            continue;
        }
        fd_ = DescriptorOf(handle, _O_RDWR);
        if (fd_ < 0)
            throw SystemFileError("create", name, ERROR_TOO_MANY_OPEN_FILES);
        path_ = name;
    }
    if (fd_ < 0)
        throw SystemFileError("create", base, ERROR_FILE_EXISTS);
}

ScratchFolder::ScratchFolder(const std::string& prefix)
{
    // Made in the user's own temporary folder, which only that user reaches.
    const std::string base = TemporaryFolder() + prefix;
    for (int tries = 0; tries < kFreshNameTries; ++tries) {
        const std::string name = FreshTemporaryName(base);
        if (::CreateDirectoryW(WidePath(name).c_str(), nullptr)) {
            path_ = name + "/";
            return;
        }
        if (::GetLastError() != ERROR_ALREADY_EXISTS)
            throw SystemFileError("create", name, ::GetLastError());
    }
    throw SystemFileError("create", base, ERROR_ALREADY_EXISTS);
}

ScratchFile::~ScratchFile()
{
    ::_close(fd_);
}

std::optional<InFile> HoldWhileReplaced(const std::string&)
{
    return std::nullopt;  // a rename over an open file is refused here
}

std::string ReplacedFileFor(const std::string& path)
{
    const DWORD attributes = AttributesOf(path);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return path;  // nothing there yet: a new file (creating it tells what else is wrong)
    if (IsFolder(attributes))
        throw NotRegularFile(path, _S_IFDIR);
    const HANDLE handle = Open(path, 0, OPEN_EXISTING);
    if (handle == INVALID_HANDLE_VALUE)
        throw SystemFileError("create", path, ::GetLastError());
    const unsigned kind = KindOf(handle);
    std::string target = path;
    if (kind == 0 && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        // A link: the file it leads to, link after link, as the system found it.
        wchar_t buffer[32768];
        const DWORD n = ::GetFinalPathNameByHandleW(handle, buffer, 32768, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (n > 0 && n < 32768) {
            std::wstring_view final(buffer, n);
            if (final.substr(0, 4) == L"\\\\?\\")
                final.remove_prefix(4);
            target = ProgramPath(final);
        }
    }
    ::CloseHandle(handle);
    if (kind != 0)
        throw NotRegularFile(path, kind);
    return target;
}

OutFile::OutFile(const std::string& path, Replace mode) : path_(path), target_(path), mode_(mode)
{
    DWORD disposition = CREATE_ALWAYS;
    switch (mode_) {
    case Replace::InPlace:
        writePath_ = path;
        break;
    case Replace::Atomically: {
        const DWORD attributes = AttributesOf(path);
        if (IsFolder(attributes))
            throw NotRegularFile(path, _S_IFDIR);
        if (attributes != INVALID_FILE_ATTRIBUTES)
            ReplacedFileFor(path);  // refuses a device or a pipe
        writePath_ = TemporaryNameFor(path);
        break;
    }
    case Replace::Unnamed:
        // No file goes without a name here: one of a name made for this
        // writer alone stands in, which the start cleans should the process
        // be killed before it is renamed over the target.
        target_ = ReplacedFileFor(path);
        disposition = CREATE_NEW;
        break;
    }
    for (int tries = 0; tries < kFreshNameTries; ++tries) {
        if (mode_ == Replace::Unnamed)
            writePath_ = FreshTemporaryName(target_);
        const HANDLE handle = Open(writePath_, GENERIC_WRITE, disposition);
        if (handle != INVALID_HANDLE_VALUE) {
            if (const unsigned kind = KindOf(handle); kind != 0) {
                ::CloseHandle(handle);
                writePath_.clear();
                throw NotRegularFile(path, kind);
            }
            fd_ = DescriptorOf(handle, _O_WRONLY);
            if (fd_ < 0)
                break;
            return;
        }
        const DWORD err = ::GetLastError();
        if (mode_ != Replace::Unnamed || (err != ERROR_FILE_EXISTS && err != ERROR_ALREADY_EXISTS)) {
            writePath_.clear();
            throw SystemFileError("create", path_, err);
        }
    }
    writePath_.clear();
    throw SystemFileError("create", path_, ERROR_FILE_EXISTS);
}

OutFile::~OutFile()
{
    if (fd_ >= 0) {
        ::_close(fd_);
        if (mode_ != Replace::InPlace && !writePath_.empty())
            Delete(writePath_);
    }
}


void OutFile::CloseFile()
{
    if (fd_ < 0)
        return;
    const int fd = fd_;
    fd_ = -1;
    if (::_close(fd) != 0) {
        const int err = errno;
        if (mode_ != Replace::InPlace && !writePath_.empty())
            Delete(writePath_);
        throw FileError("write", path_, err);
    }
}

void OutFile::Commit()
{
    const bool wasOpen = fd_ >= 0;
    CloseFile();
    if (wasOpen && mode_ != Replace::InPlace) {
        if (!MoveOver(writePath_, target_)) {
            const DWORD err = ::GetLastError();
            Delete(writePath_);
            throw SystemFileError("replace", path_, err);
        }
    }
}

}  // namespace fv
