/*
 * Wraps the C and POSIX file calls so that a step that fails throws FileError, while the questions
 * about a path just answer no. An atomic OutFile fills a temporary file beside its target, and
 * Commit closes that file before renaming it over the target. Until that rename the old target
 * stands untouched, and the temporary file is removed when the close or rename fails or Commit is
 * never reached.
 */
#include "platform/core/files.hpp"

#include <csignal>

#include "platform/core/errors.hpp"
#include "platform/core/folder_index.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fv {

std::string CaselessPath(const std::string& folder, std::string_view name)
{
    std::string path = folder;
    bool matching = true;
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t slash = name.find('/', start);
        std::size_t end = slash == std::string_view::npos ? name.size() : slash;
        std::string component(name.substr(start, end - start));
        // Below a missing component nothing can exist, so the lookups stop there. With a folder
        // "Data" that lacks the file, "DATA/New.txt" under "/b/" becomes "/b/Data/New.txt".
        if (matching && !component.empty() && component != "." && component != "..") {
            std::string real = FindCaselessEntry(path, component);
            if (real.empty())
                matching = false;
            else
                component = real;
        }
        path += component;
        if (slash == std::string_view::npos)
            break;
        path += '/';
        start = slash + 1;
    }
    return path;
}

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
    // lstat does not follow links, so a link to a folder goes on to mkdir, which fails with
    // EEXIST; FolderExists follows the link and accepts it.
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
    // 2 seconds and 5 nanoseconds give 2000000005.
    stamp.changedNs = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    return stamp;
}

bool SameContent(const std::string& a, const std::string& b)
{
    // Different sizes settle the answer without reading a byte.
    if (StampOf(a).size != StampOf(b).size)
        return false;
    InFile first(a), second(b);
    std::vector<char> x(64 * 1024), y(64 * 1024);
    for (;;) {
        std::size_t n = first.Read(x.data(), x.size());
        std::size_t m = second.Read(y.data(), y.size());
        // The counts are compared first, so memcmp looks only at bytes that both reads filled.
        if (n != m || std::memcmp(x.data(), y.data(), n) != 0)
            return false;
        if (n == 0)
            return true;
    }
}

void DeleteIfExists(const std::string& path)
{
    struct stat st {};
    // lstat sees the link itself, so a link whose target is gone is deleted too; folders are left
    // alone.
    if (::lstat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode))
        return;
    DeleteFile(path);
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

void ReplaceFileWith(const std::string& from, const std::string& to)
{
    if (std::rename(from.c_str(), to.c_str()) != 0) {
        // Kept before unlink, which may overwrite errno.
        int err = errno;
        ::unlink(from.c_str());
        throw FileError("replace", to, err);
    }
}

void LetOversizeWritesFail()
{
    // Applies to the whole process; the write then fails with EFBIG.
    std::signal(SIGXFSZ, SIG_IGN);
}

InFile::InFile(const std::string& path) : path_(path)
{
    file_ = std::fopen(path.c_str(), "rb");
    if (!file_)
        throw FileError("open", path, errno);
    struct stat st {};
    if (::fstat(::fileno(file_), &st) == 0 && st.st_size > 0)
        size_ = static_cast<std::uint64_t>(st.st_size);
}

InFile::~InFile()
{
    if (file_)
        std::fclose(file_);
}

std::size_t InFile::Read(void* buffer, std::size_t n)
{
    std::size_t got = std::fread(buffer, 1, n, file_);
    // A short count means either the end or an error, and only ferror tells them apart.
    if (got < n && std::ferror(file_))
        throw FileError("read", path_, errno ? errno : EIO);
    read_ += got;
    return got;
}

ScratchFile::ScratchFile(const std::string& prefix)
{
    const char* folder = std::getenv("TMPDIR");
    std::string name = std::string(folder && *folder ? folder : "/tmp") + "/" + prefix + "-XXXXXX";
    // mkstemp writes the final name over the six X's, so path_ is taken from name only afterwards.
    const int fd = ::mkstemp(name.data());
    if (fd < 0)
        throw FileError("create", name, errno);
    ::close(fd);
    path_ = name;
}

ScratchFile::~ScratchFile()
{
    ::unlink(path_.c_str());
}

std::string TemporaryNameFor(const std::string& path)
{
    return path + ".partial-write";
}

OutFile::OutFile(const std::string& path, Replace mode)
    : path_(path), writePath_(mode == Replace::Atomically ? TemporaryNameFor(path) : path), mode_(mode)
{
    file_ = std::fopen(writePath_.c_str(), "wb");
    if (!file_)
        throw FileError("create", path_, errno);
}

OutFile::~OutFile()
{
    // Still open here means that no Commit closed it. In place, the bytes written so far stay in
    // the target.
    if (file_) {
        std::fclose(file_);
        if (mode_ == Replace::Atomically)
            ::unlink(writePath_.c_str());
    }
}

void OutFile::Write(const void* data, std::size_t n)
{
    if (n == 0)
        return;
    if (!file_)
        throw FileError("write", path_, EBADF);
    if (std::fwrite(data, 1, n, file_) != n)
        throw FileError("write", path_, errno ? errno : EIO);
}

void OutFile::CloseFile()
{
    if (!file_)
        return;
    // Cleared first because the stream is gone even when fclose fails, and the destructor must not
    // close it again.
    std::FILE* f = file_;
    file_ = nullptr;
    // Buffered bytes may reach the disk only now, so a full disk can first show here.
    if (std::fclose(f) != 0) {
        int err = errno;
        if (mode_ == Replace::Atomically)
            ::unlink(writePath_.c_str());
        throw FileError("write", path_, err);
    }
}

void OutFile::Commit()
{
    // A second Commit finds nothing open and so does not rename again.
    bool wasOpen = file_ != nullptr;
    CloseFile();
    if (wasOpen && mode_ == Replace::Atomically) {
        if (std::rename(writePath_.c_str(), path_.c_str()) != 0) {
            int err = errno;
            ::unlink(writePath_.c_str());
            throw FileError("replace", path_, err);
        }
    }
}

}  // namespace fv
