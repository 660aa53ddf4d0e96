/*
 * Reads a report in blocks, then turns it into the editor's text in a second pass. The first pass
 * refuses oversized input while still reading, which bounds the memory used; the second drops the
 * CR of each CR LF pair and checks line lengths exactly.
 */
#include "browser/editor/edit_text.hpp"

#include "platform/core/files.hpp"

#include <stdexcept>
#include <vector>

namespace fv {

namespace {

std::string TooBigToEdit(const std::string& path, const EditLimits& limits)
{
    std::string name = path.substr(path.find_last_of('/') + 1);
    return "The report " + name + " is too big for the editor: it takes reports of at most " +
           std::to_string(limits.bytes / (1024 * 1024)) + " MB with lines of at most " +
           std::to_string(limits.lineChars) + " characters.";
}

}  // namespace

std::string ReadEditText(const std::string& path, EditLimits limits)
{
    InFile in(path);
    std::string bytes;
    std::vector<char> buffer(64 * 1024);
    std::size_t run = 0;  // bytes since the last LF: past the most a line holds and its CR, refused at once
    while (std::size_t n = in.Read(buffer.data(), buffer.size())) {
        // bytes never holds more than the limit, so this subtraction cannot wrap around.
        if (n > limits.bytes - bytes.size())
            throw std::runtime_error(TooBigToEdit(path, limits));
        // At the default of 65536 a run of 65537 passes, as its last byte may be a CR; 65538 is
        // refused.
        for (std::size_t i = 0; i < n; ++i)
            if ((run = buffer[i] == '\n' ? 0 : run + 1) > limits.lineChars + 1)
                throw std::runtime_error(TooBigToEdit(path, limits));
        bytes.append(buffer.data(), n);
    }
    std::string text;
    text.reserve(bytes.size());
    std::size_t lineLength = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            continue;
        text.push_back(bytes[i]);
        lineLength = bytes[i] == '\n' ? 0 : lineLength + 1;
        if (lineLength > limits.lineChars)
            throw std::runtime_error(TooBigToEdit(path, limits));
    }
    // Only one LF goes: a text ending in two keeps the first, and so its blank last line.
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

}  // namespace fv
