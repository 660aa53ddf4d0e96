#pragma once
// What every fuzz target shares: one private base folder (with the program's
// folder tree) per process, and the files it holds written and read as bytes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace fv::fuzz {

// The base folder of this process, ending with '/'; removed at exit.
inline const std::string& Base()
{
    static const std::string base = [] {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/fvfuzz-XXXXXX";
        if (!::mkdtemp(pattern.data()))
            std::abort();
        std::string path = pattern + "/";
        for (const char* sub : {"Data", "Exec", "Help", "Archive"})
            std::filesystem::create_directory(path + sub);
        static struct Remover {
            std::string path;
            ~Remover()
            {
                std::error_code ec;
                std::filesystem::remove_all(path, ec);
            }
        } remover{pattern};
        return path;
    }();
    return base;
}

// Removes every entry of the base folder but the folder tree's folders (whose
// contents go too), so one input never sees what another left.
inline void ClearBase()
{
    for (const auto& entry : std::filesystem::directory_iterator(Base())) {
        std::string name = entry.path().filename().string();
        std::error_code ec;
        if (name == "Data" || name == "Exec" || name == "Help" || name == "Archive") {
            for (const auto& inner : std::filesystem::directory_iterator(entry.path()))
                std::filesystem::remove_all(inner.path(), ec);
        } else {
            std::filesystem::remove_all(entry.path(), ec);
        }
    }
}

inline void WriteBytes(const std::string& path, std::string_view bytes)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        std::abort();
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size())
        std::abort();
    std::fclose(f);
}

inline std::string ReadBytes(const std::string& path)
{
    std::string bytes;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return bytes;
    char buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        bytes.append(buffer, n);
    std::fclose(f);
    return bytes;
}

// A fresh base folder holding a day's text of the given bytes and a schedule
// list of one line.
inline void LayOutDay(std::string_view day)
{
    ClearBase();
    WriteBytes(Base() + "SimoDump.LST", "s\r\n");
    WriteBytes(Base() + "Furlview.TXT", day);
}

// A layout letter picked by a byte: one of the letters the print modes hand
// their composers ('J', 'H', 'G', 'I'), or, with `unknown`, also one that no
// mode has ('K'), which makes no layout.
inline char LayoutLetter(std::uint8_t byte, bool unknown = true)
{
    static constexpr char kLetters[] = {'J', 'H', 'G', 'I', 'K'};
    return kLetters[byte % (unknown ? 5 : 4)];
}

inline std::string_view AsText(const std::uint8_t* data, std::size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

// The text-file rules written out plainly, as the model the readers are held
// to: a line ends at LF, every CR is dropped, a 0x1A ends the file.
inline std::vector<std::string> ModelLines(std::string_view bytes)
{
    std::vector<std::string> lines;
    std::size_t end = bytes.find('\x1A');
    if (end != std::string_view::npos)
        bytes = bytes.substr(0, end);
    std::string line;
    bool open = false;
    for (char c : bytes) {
        open = true;
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
            open = false;
        } else if (c != '\r') {
            line.push_back(c);
        }
    }
    if (open)
        lines.push_back(line);
    return lines;
}

// The input cut at every LF, bytes kept as they are: always one line more
// than there are LFs.
inline std::vector<std::string> SplitAtLf(std::string_view bytes)
{
    std::vector<std::string> lines;
    std::string line;
    for (char c : bytes) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line.push_back(c);
        }
    }
    lines.push_back(line);
    return lines;
}

// A check that stops the run with a finding when it fails.
#define FV_FUZZ_CHECK(cond)                                                              \
    do {                                                                                 \
        if (!(cond)) {                                                                   \
            std::fprintf(stderr, "check failed: %s (%s:%d)\n", #cond, __FILE__, __LINE__); \
            std::abort();                                                                \
        }                                                                                \
    } while (0)

}  // namespace fv::fuzz
