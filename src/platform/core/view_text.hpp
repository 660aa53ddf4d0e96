#pragma once
// A file as the viewer shows it: every byte as it stands (a lone CR, a 0x1A
// and what follows it included), lines broken at LF (a CR right before the LF
// belongs to the line end). A line longer than the viewer shows is cut, and a
// mark says how much was left out, so a file of any line length shows in
// bounded time and memory.
#include <cstddef>
#include <string>

namespace fv {

// The most characters of one line that the viewer shows.
inline constexpr std::size_t kViewerLineChars = 4096;

// The file's lines joined by LF, each cut to maxLineChars characters followed
// by the mark of a cut line. Throws FileError when the file cannot be read.
std::string ReadViewText(const std::string& path, std::size_t maxLineChars = kViewerLineChars);

// The mark put after a cut line: omitted is the number of characters left out.
std::string CutLineMark(std::size_t omitted);

}  // namespace fv
