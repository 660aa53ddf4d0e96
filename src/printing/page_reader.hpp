#pragma once
// The report page reader shared by both page composers. The combined print
// file is read byte by byte into report pages (the text between two
// page-ending bytes) of at most 480 lines of at most 80 bytes.
//
// Two variants differ in two points only: the driver variant translates every
// byte from 0x80 up through BoxToAscii (the driver's font has no box-drawing
// glyphs) and ends a page at 0x02 as well as at 0x0C; the PCL variant passes
// every byte through unchanged and ends a page at 0x0C only.
#include "platform/core/files.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fv {

enum class PageVariant { Pcl, Driver };

inline constexpr std::size_t kReportLineMax = 80;   // bytes kept of one line
inline constexpr std::size_t kReportPageMax = 480;  // lines kept of one page

namespace detail {
constexpr std::array<char, 128> MakeBoxToAscii()
{
    struct Run { int first, last; char out; };
    constexpr Run runs[] = {
        {0x80, 0xAD, ' '}, {0xAE, 0xAE, '<'}, {0xAF, 0xAF, '>'}, {0xB0, 0xB0, '_'},
        {0xB1, 0xB1, '*'}, {0xB2, 0xB2, '#'}, {0xB3, 0xB6, '|'}, {0xB7, 0xB8, '+'},
        {0xB9, 0xBA, '|'}, {0xBB, 0xC2, '+'}, {0xC3, 0xC3, '|'}, {0xC4, 0xC4, '-'},
        {0xC5, 0xC5, '+'}, {0xC6, 0xC7, '|'}, {0xC8, 0xCB, '+'}, {0xCC, 0xCC, '|'},
        {0xCD, 0xCD, '-'}, {0xCE, 0xDA, '+'}, {0xDB, 0xDF, '*'}, {0xE0, 0xFF, ' '},
    };
    std::array<char, 128> table{};
    for (const Run& run : runs)
        for (int b = run.first; b <= run.last; ++b)
            table[static_cast<std::size_t>(b - 0x80)] = run.out;
    return table;
}
}  // namespace detail

// Plain ASCII stand-ins for code page 437 bytes 0x80 to 0xFF (entry = byte -
// 0x80): box-drawing lines become | - +, shades _ * #, guillemets < >, and
// every letter or symbol a space. Every entry is a printable ASCII byte.
inline constexpr std::array<char, 128> BoxToAscii = detail::MakeBoxToAscii();

// The path of the print file a composer reads: baseFolder + fileName, the
// name cut to the program's 127 bytes and found without regard to case, the
// folder kept whole (so a deep profile folder never reads another file).
std::string PrintFilePath(const std::string& baseFolder, std::string_view fileName);

// The print file as a byte stream, read through a large buffer in big blocks.
// The stream lives for one composer call and carries over from one report
// page to the next.
class ReportStream {
public:
    explicit ReportStream(const std::string& path);  // throws FileError
    // The stream from `offset` bytes into the file on (where a report page
    // began when the file was read from its start).
    ReportStream(const std::string& path, std::uint64_t offset);

    bool AtEnd() { return pos_ == len_ && !Fill(); }
    // The next byte; only while !AtEnd().
    unsigned char Next() { return buffer_[pos_++]; }
    // The bytes read ahead and not yet taken, refilled when none are left;
    // empty only at the end. Take(n) takes the first n of them.
    std::string_view Ahead()
    {
        if (pos_ == len_ && !Fill())
            return {};
        return {reinterpret_cast<const char*>(buffer_.data()) + pos_, len_ - pos_};
    }
    void Take(std::size_t n) { pos_ += n; }
    // The file's size, and the bytes of it taken so far.
    std::uint64_t Size() const { return file_.Size(); }
    std::uint64_t Offset() const { return from_ + file_.BytesRead() - (len_ - pos_); }

private:
    // Reads the next block once every byte read so far is taken; false at
    // the end.
    bool Fill();
    InFile file_;
    std::vector<unsigned char> buffer_;
    std::size_t pos_ = 0;
    std::size_t len_ = 0;
    std::uint64_t from_ = 0;  // where in the file the stream began
    bool ended_ = false;
};

// One report page: up to 480 lines in reading order, blank lines included.
// The line slots (80 bytes each, in one block) are reused from page to page,
// so one page object serves a whole print file without growing.
class ReportPage {
public:
    ReportPage();
    std::size_t LineCount() const { return count_; }
    // Line i, counted from 0.
    std::string_view Line(std::size_t i) const { return {&text_[i * kReportLineMax], length_[i]}; }
    // Whether any byte read for the page is a control byte (below 0x20) other
    // than the line and page ends and line feeds; true for a page built by
    // hand. A page without one needs no look for bytes a printer acts on.
    bool HoldsControlBytes() const { return controls_; }

    // For building a page by hand (tests, tools): stores up to 480 lines,
    // each cut to 80 bytes.
    void Assign(const std::vector<std::string>& lines);

private:
    friend void ReadReportPage(ReportStream& stream, PageVariant variant, ReportPage& page);
    std::vector<char> text_;             // line i at i * kReportLineMax
    // Bytes kept of line i. Held wider than they need: a length the compiler
    // knows to be small has its copies inlined as slow string moves.
    std::vector<std::uint32_t> length_;
    std::size_t count_ = 0;
    bool controls_ = true;
};

// Reads the next report page from the stream into `page`. Called while the
// stream is not at its end. The text between the last carriage return and the
// page-ending byte is discarded with that byte; text after the page-ending
// byte on the same line starts the next page. Line feeds are dropped wherever
// they stand; bytes after the 80th of a line and lines after the 480th of a
// page are read and dropped.
void ReadReportPage(ReportStream& stream, PageVariant variant, ReportPage& page);

// A line is blank when every byte is 0x20 or below; an empty line is blank.
bool IsBlankLine(std::string_view line);

}  // namespace fv
