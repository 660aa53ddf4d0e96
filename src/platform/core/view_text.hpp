#pragma once
// A file as the viewer shows it: every byte as it stands (a lone CR, a 0x1A
// and what follows it included), lines broken at LF (a CR right before the LF
// belongs to the line end). A line longer than the viewer shows is cut, and a
// mark says how much was left out; past the most text the viewer holds, the
// lines are left out and a last line says how many. So a file of any size
// shows in bounded time and memory, and the file itself keeps every byte.
// Finding in the reports reads them by the same rule, so a hit it lists is
// the line the viewer shows.
#include "platform/core/files.hpp"

#include <cstddef>
#include <string>
#include <vector>

namespace fv {

// The most characters of one line that the viewer shows.
inline constexpr std::size_t kViewerLineChars = 4096;
// The most text of one file that the viewer holds (its lines and their
// ends): the scratch editor takes reports of up to this size, and the viewer
// shows each of them whole.
inline constexpr std::size_t kViewerTextBytes = 8 * 1024 * 1024;

// The lines of a file as the viewer shows them, one at a time. Throws
// FileError when the file cannot be opened or read.
class ViewLineReader {
public:
    explicit ViewLineReader(const std::string& path, std::size_t maxLineChars = kViewerLineChars,
                            std::size_t maxTextBytes = kViewerTextBytes);

    // The next line, without its line end: its first maxLineChars characters,
    // followed by the mark of a cut line when it is longer. Once the lines
    // given hold maxTextBytes (each line end counted as one byte), the next
    // line is the mark of a cut file with the number of lines left out, and
    // that is the last. Returns false at the end.
    bool ReadLine(std::string& line);

private:
    bool Fill();
    std::size_t LinesLeft();

    InFile file_;
    std::size_t maxLineChars_;
    std::size_t maxTextBytes_;
    std::vector<char> buffer_;
    std::size_t pos_ = 0;
    std::size_t len_ = 0;
    std::size_t given_ = 0;  // the bytes of the lines given so far, an end counted for each
    bool ended_ = false;     // no line follows
};

// The file's lines joined by LF, as ViewLineReader gives them.
std::string ReadViewText(const std::string& path, std::size_t maxLineChars = kViewerLineChars,
                         std::size_t maxTextBytes = kViewerTextBytes);

// The mark put after a cut line: omitted is the number of characters left out.
std::string CutLineMark(std::size_t omitted);
// The line that ends a cut file: omitted is the number of lines left out.
std::string CutFileMark(std::size_t omitted);

}  // namespace fv
