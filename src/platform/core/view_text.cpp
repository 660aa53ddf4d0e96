/*
 * Turns a file into display text of bounded size, reading forward through one fixed buffer.
 * ReadViewText joins what ReadLine gives; ReadLine keeps only the start of a long line but counts
 * its full length for the mark. Once the text limit is reached, LinesLeft uses up the rest of the
 * file just to count it.
 */
#include "platform/core/view_text.hpp"

#include <cstring>

namespace fv {

std::string CutLineMark(std::size_t omitted)
{
    return " \xAF\xAF\xAF line cut: " + std::to_string(omitted) + " more characters";
}

std::string CutFileMark(std::size_t omitted)
{
    return "\xAF\xAF\xAF report cut: " + std::to_string(omitted) + " more lines";
}

ViewLineReader::ViewLineReader(const std::string& path, std::size_t maxLineChars, std::size_t maxTextBytes)
    : file_(path), maxLineChars_(maxLineChars), maxTextBytes_(maxTextBytes), buffer_(64 * 1024)
{
}

bool ViewLineReader::Fill()
{
    pos_ = 0;
    len_ = file_.Read(buffer_.data(), buffer_.size());
    return len_ > 0;
}

std::size_t ViewLineReader::LinesLeft()
{
    std::size_t lines = 0;
    bool open = false;  // bytes after the last LF
    while (pos_ < len_ || Fill()) {
        const char* at = buffer_.data() + pos_;
        const char* end = buffer_.data() + len_;
        while (const void* lf = std::memchr(at, '\n', static_cast<std::size_t>(end - at))) {
            ++lines;
            at = static_cast<const char*>(lf) + 1;
        }
        // Each block overwrites this, so the last one decides: "a\nb" and "a\nb\n" both count as
        // two lines.
        open = end > at;
        pos_ = len_;
    }
    return lines + (open ? 1 : 0);
}

bool ViewLineReader::ReadLine(std::string& line)
{
    line.clear();
    if (ended_)
        return false;
    // Tested only between lines, so the line that crosses the limit is still given. With a limit
    // of 10 and lines of 6 bytes, the second brings given_ to 14 and the third becomes the mark.
    if (given_ >= maxTextBytes_) {
        ended_ = true;
        const std::size_t left = LinesLeft();
        if (left == 0)
            return false;
        line = CutFileMark(left);
        return true;
    }
    std::size_t length = 0;  // of the whole line, a CR before its LF included
    char last = 0;           // the line's last byte so far
    bool ended = false;      // the line ends at an LF
    while (pos_ < len_ || Fill()) {
        const char* at = buffer_.data() + pos_;
        const std::size_t n = len_ - pos_;
        const void* lf = std::memchr(at, '\n', n);
        const std::size_t take = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - at) : n;
        if (line.size() < maxLineChars_)
            line.append(at, std::min(take, maxLineChars_ - line.size()));
        // Kept apart from the text because a CR may lie past the kept characters or end the
        // previous block, with its LF first in this one.
        if (take > 0)
            last = at[take - 1];
        length += take;
        pos_ += take;
        if (lf) {
            ++pos_;
            ended = true;
            break;
        }
    }
    if (!ended && length == 0) {
        ended_ = true;  // the end of the file at the start of a line
        return false;
    }
    // With a limit of 4, "abcd\r\n" has length 5 but shows 4, so it gets no cut mark.
    const std::size_t shown = ended && last == '\r' ? length - 1 : length;
    if (line.size() > shown)
        line.resize(shown);
    if (shown > maxLineChars_)
        line += CutLineMark(shown - maxLineChars_);
    // A last line without an LF used up the file, so the next call returns false at once.
    if (!ended)
        ended_ = true;
    given_ += line.size() + 1;
    return true;
}

std::string ReadViewText(const std::string& path, std::size_t maxLineChars, std::size_t maxTextBytes)
{
    ViewLineReader reader(path, maxLineChars, maxTextBytes);
    std::string text, line;
    for (bool first = true; reader.ReadLine(line); first = false) {
        if (!first)
            text.push_back('\n');
        text += line;
    }
    return text;
}

}  // namespace fv
