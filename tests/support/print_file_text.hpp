#pragma once
// Small print files built in a test: lines ended with CR LF, and groups of
// numbered lines separated by one blank line.
#include <string>
#include <vector>

namespace fv {

inline std::string Lines(const std::vector<std::string>& lines)
{
    std::string bytes;
    for (const std::string& line : lines)
        bytes += line + "\r\n";
    return bytes;
}

// A group of n numbered lines.
inline std::vector<std::string> Group(int n, const std::string& tag = "r")
{
    std::vector<std::string> lines;
    for (int i = 0; i < n; ++i)
        lines.push_back(tag + std::to_string(i));
    return lines;
}

// Groups of the given sizes, one blank line between each two; tags a, b, c ...
inline std::string Groups(const std::vector<int>& sizes)
{
    std::vector<std::string> lines;
    for (std::size_t g = 0; g < sizes.size(); ++g) {
        if (g > 0)
            lines.emplace_back();
        for (const std::string& line : Group(sizes[g], std::string(1, static_cast<char>('a' + g))))
            lines.push_back(line);
    }
    return Lines(lines);
}

}  // namespace fv
