/*
 * Turns text between byte strings and UTF-16 by calling the system twice, once to measure and once
 * to fill. Paths go name by name, so one name that is not UTF-8 leaves the decoding of its
 * neighbours alone. System error codes become FileError texts through the same conversion.
 */
#include "platform/core/wide_windows.hpp"

#include "platform/core/cp437.hpp"

#include <windows.h>

namespace fv {

std::wstring WideText(std::string_view utf8, const std::string& path)
{
    // The system call fails for a length of 0, so an empty text is answered before it could pass
    // for a malformed one.
    if (utf8.empty())
        return {};
    const int size = static_cast<int>(utf8.size());
    // With MB_ERR_INVALID_CHARS a malformed sequence makes the call return 0 instead of a
    // replacement character.
    const int n = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
    if (n <= 0)
        throw SystemFileError("open", path, ::GetLastError());
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, wide.data(), n);
    return wide;
}

namespace {

// One name of a path, as UTF-16: from UTF-8, or from code page 437 where it is
// not UTF-8 (its ASCII bytes as they are).
void AppendName(std::wstring& wide, std::string_view name)
{
    if (name.empty())
        return;
    const int size = static_cast<int>(name.size());
    const int n = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name.data(), size, nullptr, 0);
    if (n > 0) {
        const std::size_t at = wide.size();
        wide.resize(at + static_cast<std::size_t>(n));
        ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name.data(), size, wide.data() + at, n);
        return;
    }
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            wide += static_cast<wchar_t>(byte);
            continue;
        }
        wide += static_cast<wchar_t>(Cp437ToUnicode(byte));  // every glyph of the code page is in the BMP
    }
}

}  // namespace

std::wstring WidePath(const std::string& path)
{
    std::wstring wide;
    wide.reserve(path.size());
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = path.find_first_of("/\\", start);
        // At the last name `end` is npos, and npos - start still reaches past the text, so substr
        // takes the rest. "a/b" appends "a", "\", then "b".
        AppendName(wide, std::string_view(path).substr(start, end - start));
        if (end == std::string::npos)
            break;
        wide += L'\\';
        start = end + 1;
    }
    return wide;
}

std::string Utf8Text(std::wstring_view wide)
{
    if (wide.empty())
        return {};
    const int size = static_cast<int>(wide.size());
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    // A failed measurement gives an empty string.
    std::string utf8(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), n, nullptr, nullptr);
    return utf8;
}

std::string ProgramPath(std::wstring_view wide)
{
    return ForwardSlashes(Utf8Text(wide));
}

std::string ForwardSlashes(std::string path)
{
    for (char& c : path)
        if (c == '\\')
            c = '/';
    return path;
}

std::string SystemErrorText(unsigned long code)
{
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and stores its address
    // here, hence the cast below; LocalFree accepts the null left by a failure.
    wchar_t* buffer = nullptr;
    const DWORD n = ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                         FORMAT_MESSAGE_IGNORE_INSERTS,
                                     nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::string text = n > 0 ? Utf8Text(std::wstring_view(buffer, n)) : std::string();
    ::LocalFree(buffer);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    // A code without a system text still names itself: 99999 gives "Error 99999.".
    return text.empty() ? "Error " + std::to_string(code) + "." : text;
}

FileError SystemFileError(const std::string& action, const std::string& path, unsigned long code)
{
    return FileError(action, path, SystemErrorText(code));
}

}  // namespace fv
