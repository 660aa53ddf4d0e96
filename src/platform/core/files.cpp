/*
 * Holds the parts of the file layer that need no system call of their own: case-insensitive path
 * resolution, the read and write loops, content comparison and temporary names. The loops go
 * through ReadSome and WriteSome, which each platform supplies along with the opening and closing
 * of descriptors. A failed transfer becomes a FileError that carries the path and errno.
 */
#include "platform/core/files.hpp"

#include "platform/core/descriptor_io.hpp"
#include "platform/core/errors.hpp"
#include "platform/core/folder_index.hpp"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <utility>
#include <vector>

namespace fv {

std::string CaselessPath(const std::string& folder, std::string_view name)
{
    std::string path = folder;
    bool matching = true;
    std::size_t start = 0;
    // With folder "base/" holding "sub", the name "SUB/New.txt" gives "base/sub/New.txt" when no
    // entry matches New.txt. The test is <= so that a name ending in "/" takes a last, empty turn
    // and keeps its slash.
    while (start <= name.size()) {
        std::size_t slash = name.find('/', start);
        std::size_t end = slash == std::string_view::npos ? name.size() : slash;
        std::string component(name.substr(start, end - start));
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

std::size_t InFile::Read(void* buffer, std::size_t n)
{
    // Stays set until SeekTo clears it.
    if (ended_)
        return 0;
    std::size_t got = 0;
    while (got < n) {
        const long long r = ReadSome(fd_, static_cast<char*>(buffer) + got, n - got);
        if (r < 0)
            throw FileError("read", path_, errno);
        if (r == 0)
            break;
        got += static_cast<std::size_t>(r);
        // A regular file that gives less than was asked for is at its end.
        if (regular_ && got < n) {
            ended_ = true;
            break;
        }
    }
    read_ += got;
    return got;
}

void OutFile::Write(const void* data, std::size_t n)
{
    if (n == 0)
        return;
    // Commit leaves fd_ at -1, so later bytes are refused here, while an empty write has already
    // returned.
    if (fd_ < 0)
        throw FileError("write", path_, EBADF);
    const char* bytes = static_cast<const char*>(data);
    // A write may take only part of the bytes. WriteSome reports zero progress as an error, so the
    // loop cannot spin.
    while (n > 0) {
        const long long w = WriteSome(fd_, bytes, n);
        if (w < 0)
            throw FileError("write", path_, errno);
        bytes += w;
        n -= static_cast<std::size_t>(w);
    }
}

InFile::InFile(InFile&& other) noexcept
    : path_(std::move(other.path_)), fd_(other.fd_), size_(other.size_), read_(other.read_),
      regular_(other.regular_), ended_(other.ended_)
{
    // The destructor closes any descriptor not below 0, so the moved-from object must give it up.
    other.fd_ = -1;
}

bool SameContent(const std::string& a, const std::string& b)
{
    if (StampOf(a).size != StampOf(b).size)
        return false;
    InFile first(a), second(b);
    std::vector<char> x(64 * 1024), y(64 * 1024);
    for (;;) {
        std::size_t n = first.Read(x.data(), x.size());
        std::size_t m = second.Read(y.data(), y.size());
        // Read fills the buffer unless the file ends, so both blocks start at the same offset; the
        // counts are compared first, as memcmp covers n bytes of both.
        if (n != m || std::memcmp(x.data(), y.data(), n) != 0)
            return false;
        if (n == 0)
            return true;
    }
}

std::string TemporaryNameFor(const std::string& path)
{
    return path + ".partial-write";
}

std::string FreshTemporaryName(const std::string& path)
{
    // A random start in every process, then a step that visits every value
    // once: two writers meet only by a rare chance, which their exclusive
    // creation of the file then settles.
    static std::atomic<unsigned> counter{std::random_device{}()};
    char part[16];
    // A counter at 1 gives ".00000001", the next call ".9e3779ba"; fetch_add hands each thread its
    // own value.
    std::snprintf(part, sizeof part, ".%08x", counter.fetch_add(0x9E3779B9u));
    return TemporaryNameFor(path + part);
}

ScratchFolder::~ScratchFolder()
{
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    // The path as UTF-8, which the system reads in its own form.
    std::filesystem::remove_all(std::filesystem::path(std::u8string(path_.begin(), path_.end())), ignored);
}

}  // namespace fv
