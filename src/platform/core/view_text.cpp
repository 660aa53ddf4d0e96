#include "platform/core/view_text.hpp"

#include "platform/core/files.hpp"

#include <vector>

namespace fv {

std::string CutLineMark(std::size_t omitted)
{
    return " \xAF\xAF\xAF line cut: " + std::to_string(omitted) + " more characters";
}

std::string ReadViewText(const std::string& path, std::size_t maxLineChars)
{
    InFile in(path);
    std::vector<char> buffer(64 * 1024);
    std::string text;
    std::size_t lineStart = 0;  // where the current line starts in text
    std::size_t omitted = 0;    // characters of the current line left out
    bool pendingCr = false;     // a CR was the line's last byte so far
    auto endLine = [&] {
        if (omitted > 0)
            text += CutLineMark(omitted);
        text.push_back('\n');
        lineStart = text.size();
        omitted = 0;
    };
    auto addByte = [&](char c) {
        if (text.size() - lineStart < maxLineChars)
            text.push_back(c);
        else
            ++omitted;
    };
    while (std::size_t n = in.Read(buffer.data(), buffer.size())) {
        for (std::size_t i = 0; i < n; ++i) {
            char c = buffer[i];
            if (pendingCr) {
                pendingCr = false;
                if (c == '\n') {
                    endLine();
                    continue;
                }
                addByte('\r');
            }
            if (c == '\r')
                pendingCr = true;
            else if (c == '\n')
                endLine();
            else
                addByte(c);
        }
    }
    if (pendingCr)
        addByte('\r');
    if (omitted > 0)
        text += CutLineMark(omitted);
    // The break after the last line is a line end, not an empty line.
    else if (!text.empty() && text.size() == lineStart)
        text.pop_back();
    return text;
}

}  // namespace fv
