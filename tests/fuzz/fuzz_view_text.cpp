// The viewer's reader against its rule written out plainly: lines broken at
// LF, a CR right before the LF dropped, every other byte kept (a lone CR, a
// 0x1A and what follows it); a line longer than the most characters cut with
// its mark; once the lines shown reach the most text, one last line with the
// count of the lines left out. The limits are small ones the input picks.
#include "fuzz_support.hpp"
#include "platform/core/view_text.hpp"

#include <vector>

using namespace fv;

namespace {

// The lines a viewer shows without limits: always one more piece than LFs,
// the last one gone when it is empty.
std::vector<std::string> ShownLines(std::string_view bytes)
{
    std::vector<std::string> lines = fuzz::SplitAtLf(bytes);
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
        if (!lines[i].empty() && lines[i].back() == '\r')
            lines[i].pop_back();
    if (lines.back().empty())
        lines.pop_back();
    return lines;
}

std::string Model(std::string_view bytes, std::size_t maxLine, std::size_t maxText)
{
    const std::vector<std::string> lines = ShownLines(bytes);
    std::vector<std::string> shown;
    std::size_t given = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (given >= maxText) {
            shown.push_back(CutFileMark(lines.size() - i));
            break;
        }
        std::string line = lines[i];
        if (line.size() > maxLine)
            line = line.substr(0, maxLine) + CutLineMark(line.size() - maxLine);
        given += line.size() + 1;
        shown.push_back(line);
    }
    std::string text;
    for (std::size_t i = 0; i < shown.size(); ++i)
        text += (i > 0 ? "\n" : "") + shown[i];
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const std::size_t maxLine = 1 + data[0] % 64;
    const std::size_t maxText = 1 + data[1] * 8;
    std::string_view bytes = fuzz::AsText(data + 2, size - 2);
    const std::string path = fuzz::Base() + "report";
    fuzz::WriteBytes(path, bytes);

    const std::string shown = ReadViewText(path, maxLine, maxText);
    FV_FUZZ_CHECK(shown == Model(bytes, maxLine, maxText));

    // Without limits in reach the viewer shows the bytes themselves, but for
    // the CR of each CR LF and the last line end.
    std::string plain;
    for (const std::string& line : ShownLines(bytes))
        plain += line + "\n";
    if (!plain.empty())
        plain.pop_back();
    FV_FUZZ_CHECK(ReadViewText(path) == plain);
    return 0;
}
