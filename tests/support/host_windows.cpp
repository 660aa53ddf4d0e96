#include "support/host.hpp"

#include "platform/core/wide_windows.hpp"

#include <windows.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

#include <cstdlib>

namespace fv {

namespace {

std::wstring Wide(const std::string& text)
{
    std::wstring wide(text.size() + 1, L'\0');
    const int n = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                                        static_cast<int>(wide.size()));
    wide.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return wide;
}

}  // namespace

std::filesystem::path HostPath(const std::string& path)
{
    return std::filesystem::path(WidePath(path));
}

namespace {

HANDLE OpenForTimes(const std::string& path)
{
    const HANDLE handle = ::CreateFileW(WidePath(path).c_str(), FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        throw std::runtime_error("cannot reach the times of " + path);
    return handle;
}

}  // namespace

// The time as the system keeps it: steps of 100 ns since 1601, in seconds_.
WriteTimeKept::WriteTimeKept(const std::string& path) : path_(path)
{
    const HANDLE handle = OpenForTimes(path);
    FILETIME written {};
    const bool read = ::GetFileTime(handle, nullptr, nullptr, &written);
    ::CloseHandle(handle);
    if (!read)
        throw std::runtime_error("cannot read the time of " + path);
    seconds_ = static_cast<long long>((static_cast<unsigned long long>(written.dwHighDateTime) << 32) |
                                      written.dwLowDateTime);
}

void WriteTimeKept::PutBack() const
{
    const auto ticks = static_cast<unsigned long long>(seconds_);
    FILETIME written {static_cast<DWORD>(ticks & 0xFFFFFFFFu), static_cast<DWORD>(ticks >> 32)};
    const HANDLE handle = OpenForTimes(path_);
    const bool set = ::SetFileTime(handle, nullptr, nullptr, &written);
    ::CloseHandle(handle);
    if (!set)
        throw std::runtime_error("cannot set the time of " + path_);
}

// Both the C library's copy of the environment and the system's, which the
// program reads.
void SetEnvironmentValue(const char* name, const std::string& value)
{
    ::_wputenv_s(Wide(name).c_str(), Wide(value).c_str());
    ::SetEnvironmentVariableW(Wide(name).c_str(), Wide(value).c_str());
}

void UnsetEnvironmentValue(const char* name)
{
    ::_wputenv_s(Wide(name).c_str(), L"");
    ::SetEnvironmentVariableW(Wide(name).c_str(), nullptr);
}

std::vector<const char*> TemporaryFolderVariables()
{
    return {"TMP", "TEMP"};
}

bool FullDeviceHere()
{
    return false;  // Windows has no device that is always full
}

bool FileSizeLimit::Here()
{
    return false;  // nor a limit on the size of a process's files
}

FileSizeLimit::FileSizeLimit(std::uint64_t) {}

FileSizeLimit::~FileSizeLimit() = default;

bool UnnamedFilesHere()
{
    return false;  // a file being written has its name of its own
}

bool MakeSpecialNode(SpecialNode, const std::string&)
{
    return false;  // pipes, sockets and devices have no place in a folder here
}

bool PipesAndSocketsHere()
{
    return false;
}

// The C++ library of the MinGW-w64 compilers makes no links (its
// create_symlink fails as "not implemented"), and Windows lets only some
// users make them: tried once, in the temporary folder.
bool LinksHere()
{
    static const bool here = [] {
        namespace fs = std::filesystem;
        std::error_code ec;
        const fs::path folder = fs::temp_directory_path(ec);
        if (ec)
            return false;
        const fs::path link = folder / ("fv-link-probe-" + std::to_string(::GetCurrentProcessId()));
        fs::create_symlink(folder, link, ec);
        if (ec)
            return false;
        fs::remove(link, ec);
        return true;
    }();
    return here;
}

std::string NoSuchFileText()
{
    return SystemErrorText(ERROR_FILE_NOT_FOUND);
}

}  // namespace fv
