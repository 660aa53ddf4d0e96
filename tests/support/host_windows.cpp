#include "support/host.hpp"

#include <windows.h>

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

}  // namespace fv
