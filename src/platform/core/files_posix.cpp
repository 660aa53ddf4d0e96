#include "platform/core/files.hpp"

#include <csignal>

#include "platform/core/descriptor_io.hpp"
#include "platform/core/errors.hpp"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace fv {

bool FileExists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool FolderExists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool MakeFolderIfMissing(const std::string& path, unsigned mode)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        return false;
    if (::mkdir(path.c_str(), static_cast<mode_t>(mode)) == 0)
        return true;
    const int err = errno;
    if (err == EEXIST && FolderExists(path))
        return false;  // made by someone else meanwhile, or a link to a folder
    throw FileError::WithMessage("Cannot create the folder \"" + path + "\".\n" + std::strerror(err), path);
}

FileStamp StampOf(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    FileStamp stamp;
    stamp.exists = true;
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    stamp.size = st.st_size;
    stamp.changedNs = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    return stamp;
}

void DeleteIfExists(const std::string& path)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode))
        return;
    DeleteFile(path);
}

bool DeleteFileIfThere(const std::string& path)
{
    if (::unlink(path.c_str()) == 0)
        return true;
    const int err = errno;
    if (err == ENOENT || err == ENOTDIR || FolderExists(path))
        return false;
    throw FileError("delete", path, err);
}

void DeleteFile(const std::string& path)
{
    if (::unlink(path.c_str()) != 0)
        throw FileError("delete", path, errno);
}

void RenameFile(const std::string& from, const std::string& to)
{
    if (std::rename(from.c_str(), to.c_str()) != 0)
        throw FileError("rename", from, errno);
}

void DeleteFileIfPossible(const std::string& path) noexcept
{
    ::unlink(path.c_str());
}

bool RenameFileIfPossible(const std::string& from, const std::string& to) noexcept
{
    return std::rename(from.c_str(), to.c_str()) == 0;
}

bool LinkFile(const std::string& from, const std::string& to)
{
    return ::link(from.c_str(), to.c_str()) == 0;
}

bool TakeFreeName(const std::string& from, const std::string& to)
{
    if (::link(from.c_str(), to.c_str()) == 0)
        return true;
    if (errno == EEXIST)
        return false;
    // A file system without hard links: the rename takes the place, which
    // nothing else took since it was found free.
    if (std::rename(from.c_str(), to.c_str()) == 0)
        return true;
    throw FileError("create", to, errno);
}

bool IsPlainFileName(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." && name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

void ReplaceFileWith(const std::string& from, const std::string& to)
{
    if (std::rename(from.c_str(), to.c_str()) != 0) {
        int err = errno;
        ::unlink(from.c_str());
        throw FileError("replace", to, err);
    }
}

long long ReadSome(int fd, void* buffer, std::size_t n)
{
    for (;;) {
        const ssize_t r = ::read(fd, buffer, n);
        if (r >= 0 || errno != EINTR)
            return r;
    }
}

long long WriteSome(int fd, const void* data, std::size_t n)
{
    for (;;) {
        const ssize_t w = ::write(fd, data, n);
        if (w == 0)
            errno = EIO;
        if (w > 0 || errno != EINTR)
            return w > 0 ? w : -1;
    }
}

void LetOversizeWritesFail()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

FileError NotRegularFile(const std::string& path, unsigned st_mode)
{
    const char* what = S_ISDIR(st_mode)                       ? "a folder"
                       : S_ISFIFO(st_mode)                    ? "a named pipe"
                       : S_ISSOCK(st_mode)                    ? "a socket"
                       : S_ISCHR(st_mode) || S_ISBLK(st_mode) ? "a device"
                                                              : "no file";
    return FileError::WithMessage("\"" + path + "\" is not a regular file: it is " + what + ".", path);
}

namespace {

// The size a file tells, and whether a short read of it is its end (a
// regular file that tells a size).
std::uint64_t SizeOf(int fd, bool& regular)
{
    struct stat st {};
    regular = false;
    if (::fstat(fd, &st) != 0 || st.st_size <= 0)
        return 0;
    regular = S_ISREG(st.st_mode);
    return static_cast<std::uint64_t>(st.st_size);
}

// Opens the regular file at path for reading. Nothing else is opened: what
// stands there is looked at first, and the open itself waits for no writer
// of a pipe put there meanwhile, which the open descriptor then shows. -1
// with errno when it cannot be opened; -1 with notRegular set (to the mode
// of what stands there) when it is not a regular file.
int OpenRegular(const std::string& path, unsigned& notRegular)
{
    notRegular = 0;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        notRegular = st.st_mode;
        return -1;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int err = errno;
        notRegular = S_ISREG(st.st_mode) ? 0 : st.st_mode;
        ::close(fd);
        errno = err;
        return -1;
    }
    // Reads of a regular file wait for the disk either way.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

}  // namespace

InFile::InFile(std::string path, int fd) : path_(std::move(path)), fd_(fd)
{
    size_ = SizeOf(fd_, regular_);
}

InFile::InFile(const std::string& path) : path_(path)
{
    unsigned notRegular = 0;
    fd_ = OpenRegular(path, notRegular);
    if (notRegular != 0)
        throw NotRegularFile(path, notRegular);
    if (fd_ < 0)
        throw FileError("open", path, errno);
    size_ = SizeOf(fd_, regular_);
}

std::optional<InFile> InFile::IfRegular(const std::string& path)
{
    unsigned notRegular = 0;
    const int fd = OpenRegular(path, notRegular);
    if (fd < 0) {
        if (notRegular != 0 || errno == ENOENT || errno == ENOTDIR)
            return std::nullopt;
        throw FileError("open", path, errno);
    }
    return InFile(path, fd);
}

InFile::~InFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}


void InFile::SeekTo(std::uint64_t offset)
{
    if (::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) < 0)
        throw FileError("read", path_, errno);
    ended_ = false;
}

namespace {

// The folder part of a path ("" for a name in the working folder), with its "/".
std::string FolderPartOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Whether this process can reach the files it has open by a name of their
// own (/proc/self/fd), which an unnamed file needs to be read again or named.
bool OpenFilesHaveNames()
{
    static const bool reachable = FolderExists("/proc/self/fd");
    return reachable;
}

// The name by which this process reaches the file it has open as fd.
std::string OpenFileName(int fd)
{
    return "/proc/self/fd/" + std::to_string(fd);
}

// Whether an unnamed file could not be made because the file system has none.
bool NoUnnamedFiles(int err)
{
    return err == EOPNOTSUPP || err == EISDIR || err == EINVAL;
}

constexpr int kFreshNameTries = 100;

}  // namespace

ScratchFile::ScratchFile(const std::string& prefix)
{
    const char* tmp = std::getenv("TMPDIR");
    const std::string folder = tmp && *tmp ? tmp : "/tmp";
    if (OpenFilesHaveNames()) {
        fd_ = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        if (fd_ < 0 && !NoUnnamedFiles(errno))
            throw FileError("create", folder + "/" + prefix, errno);
    }
    std::string name;
    if (fd_ < 0) {
        name = folder + "/" + prefix + "-XXXXXX";
        fd_ = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd_ < 0)
            throw FileError("create", name, errno);
    }
    if (!OpenFilesHaveNames()) {
        path_ = name;  // kept by its name, deleted when the object goes
        return;
    }
    if (!name.empty())
        ::unlink(name.c_str());
    path_ = OpenFileName(fd_);
}

ScratchFolder::ScratchFolder(const std::string& prefix)
{
    const char* tmp = std::getenv("TMPDIR");
    std::string name = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + prefix + "-XXXXXX";
    if (!::mkdtemp(name.data()))
        throw FileError("create", name, errno);
    path_ = name + "/";
}

ScratchFile::~ScratchFile()
{
    ::close(fd_);
    if (!OpenFilesHaveNames())
        ::unlink(path_.c_str());
}

std::optional<InFile> HoldWhileReplaced(const std::string& path)
{
    try {
        return InFile::IfRegular(path);
    } catch (const FileError&) {
        return std::nullopt;
    }
}

std::string ReplacedFileFor(const std::string& path)
{
    // As the system follows links, up to its own limit of links in a row.
    constexpr int kMostLinks = 40;
    std::string at = path;
    for (int links = 0; links <= kMostLinks; ++links) {
        struct stat st {};
        if (::lstat(at.c_str(), &st) != 0)
            return at;  // nothing there yet: a new file (creating it tells what else is wrong)
        if (!S_ISLNK(st.st_mode)) {
            if (!S_ISREG(st.st_mode))
                throw NotRegularFile(path, st.st_mode);
            return at;
        }
        std::vector<char> target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : PATH_MAX) + 1);
        const ssize_t n = ::readlink(at.c_str(), target.data(), target.size());
        if (n < 0 || static_cast<std::size_t>(n) >= target.size())
            throw FileError("create", path, n < 0 ? errno : ENAMETOOLONG);
        const std::string next(target.data(), static_cast<std::size_t>(n));
        at = next.front() == '/' ? next : FolderPartOf(at) + next;
    }
    throw FileError("create", path, ELOOP);
}

OutFile::OutFile(const std::string& path, Replace mode) : path_(path), target_(path), mode_(mode)
{
    switch (mode_) {
    case Replace::InPlace:
        writePath_ = path;
        break;
    case Replace::Atomically: {
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
            throw NotRegularFile(path, st.st_mode);
        writePath_ = TemporaryNameFor(path);
        break;
    }
    case Replace::Unnamed:
        target_ = ReplacedFileFor(path);
        OpenUnnamed();
        return;
    }
    fd_ = ::open(writePath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd_ < 0)
        throw FileError("create", path_, errno);
}

void OutFile::OpenUnnamed()
{
    if (OpenFilesHaveNames()) {
        const std::string folder = FolderPartOf(target_);
        fd_ = ::open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (fd_ >= 0)
            return;
        if (!NoUnnamedFiles(errno))
            throw FileError("create", path_, errno);
    }
    // A named file in its place, of a name made for it alone.
    for (int tries = 0; tries < kFreshNameTries; ++tries) {
        writePath_ = FreshTemporaryName(target_);
        fd_ = ::open(writePath_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ >= 0)
            return;
        if (errno != EEXIST)
            break;
    }
    const int err = errno;
    writePath_.clear();
    throw FileError("create", path_, err);
}

// The finished unnamed file gets a name beside the target, made for it alone,
// which the rename then moves over the target.
void OutFile::NameUnnamed()
{
    int err = EEXIST;
    for (int tries = 0; tries < kFreshNameTries && err == EEXIST; ++tries) {
        const std::string name = FreshTemporaryName(target_);
        if (::linkat(AT_FDCWD, OpenFileName(fd_).c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            writePath_ = name;
            return;
        }
        err = errno;
    }
    ::close(fd_);
    fd_ = -1;
    throw FileError("write", path_, err);
}

OutFile::~OutFile()
{
    if (fd_ >= 0) {
        ::close(fd_);
        if (mode_ != Replace::InPlace && !writePath_.empty())
            ::unlink(writePath_.c_str());
    }
}


void OutFile::CloseFile()
{
    if (fd_ < 0)
        return;
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR) {
        int err = errno;
        if (mode_ != Replace::InPlace && !writePath_.empty())
            ::unlink(writePath_.c_str());
        throw FileError("write", path_, err);
    }
}

void OutFile::Commit()
{
    const bool wasOpen = fd_ >= 0;
    if (wasOpen && mode_ == Replace::Unnamed && writePath_.empty())
        NameUnnamed();
    CloseFile();
    if (wasOpen && mode_ != Replace::InPlace) {
        if (std::rename(writePath_.c_str(), target_.c_str()) != 0) {
            int err = errno;
            ::unlink(writePath_.c_str());
            throw FileError("replace", path_, err);
        }
    }
}

}  // namespace fv
