#pragma once
// What every Windows twin of the platform layer rests on: the program's
// UTF-8 texts and "/"-separated paths turned into the wide-character texts of
// the system's API and back, and the system's own text of a failure.
#include "platform/core/errors.hpp"

#include <string>
#include <string_view>

namespace fv {

// A UTF-8 text as UTF-16; a text that is not UTF-8 throws FileError naming
// `path` (the file the text is about) with the system's reason.
std::wstring WideText(std::string_view utf8, const std::string& path);
// A path for the wide API: its UTF-16 form, "/" turned into "\". A name in
// the path that is not UTF-8 is read as code page 437, the code page of the
// day's text, which the report names come from: "B01Sar" + 0xB3 names the
// file "B01Sar\u2502" (a name in that code page that happens to be UTF-8 as
// well is read as UTF-8). Every path has its wide form: this never throws.
std::wstring WidePath(const std::string& path);
// A UTF-16 text from the system as UTF-8.
std::string Utf8Text(std::wstring_view wide);
// A path from the system in the program's form: UTF-8, "\" turned into "/".
std::string ProgramPath(std::wstring_view wide);
// A UTF-8 path with "\" turned into "/".
std::string ForwardSlashes(std::string path);

// The system's text of error code `code` (GetLastError), one line.
std::string SystemErrorText(unsigned long code);
// The failure of `action` on path with the error code the system gave.
FileError SystemFileError(const std::string& action, const std::string& path, unsigned long code);

}  // namespace fv
