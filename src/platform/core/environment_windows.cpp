/*
 * Asks Windows for wide strings and hands them back as narrow text, repeating a call with a larger
 * buffer until the result fits.
 */
#include "platform/core/environment.hpp"

#include "platform/core/wide_windows.hpp"

#include <windows.h>

namespace fv {

std::string ReadEnvironment(const char* name)
{
    const std::wstring wide = WideText(name, name);
    std::wstring value(256, L'\0');
    for (;;) {
        const DWORD n = ::GetEnvironmentVariableW(wide.c_str(), value.data(), static_cast<DWORD>(value.size()));
        if (n == 0)
            return {};
        if (n < value.size()) {
            value.resize(n);
            return Utf8Text(value);
        }
        // When the buffer is too short, n is the size needed with the terminating zero: a value of
        // 300 characters gives 301 here, and the next pass returns 300, which is below the size.
        value.resize(n);
    }
}

std::string ProfileFolder()
{
    // An empty value counts as unset: it would put the folder tree at the
    // root of the drive.
    for (const char* name : {"USERPROFILE", "HOME"}) {
        std::string value = ReadEnvironment(name);
        if (!value.empty())
            return ForwardSlashes(value);
    }
    return {};
}

std::string RunningProgramPath(const char* argv0)
{
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0)
            return argv0 ? argv0 : "";
        if (n < buffer.size())
            return ProgramPath(std::wstring_view(buffer.data(), n));
        // A path that was cut short returns the buffer's full size, so the buffer doubles, from
        // 260 to 520 first.
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace fv
