#pragma once
// A report as the scratch editor holds it: every byte of the file (the text
// after a 0x1A too), its lines ended by a lone LF (a CR before an LF ends the
// line with it; any other byte is kept), the last line's ending left off.
#include <cstddef>
#include <string>

namespace fv {

// The most the editor takes: a bigger report, or one with a longer line, is
// refused with a message when it is opened (nothing is cut or lost).
inline constexpr std::size_t kMaxEditBytes = 8 * 1024 * 1024;
inline constexpr std::size_t kMaxEditLineChars = 64 * 1024;
// The byte that ends a text file for line-by-line reading; OK refuses a text
// that holds more of them than the report did when it was opened.
inline constexpr char kEndOfFileByte = 0x1A;

struct EditLimits {
    std::size_t bytes = kMaxEditBytes;          // of the file
    std::size_t lineChars = kMaxEditLineChars;  // of a line, without its end
};

// The file's text as the editor holds it. A file of more than limits.bytes,
// or with a line of more than limits.lineChars characters, throws
// std::runtime_error with a message that names the report, before more than
// limits.bytes of it are read; FileError when it cannot be read.
std::string ReadEditText(const std::string& path, EditLimits limits = {});

}  // namespace fv
