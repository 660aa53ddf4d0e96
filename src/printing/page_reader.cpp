#include "printing/page_reader.hpp"

#include "platform/core/byte_scan.hpp"

#include <algorithm>
#include <cstring>

namespace fv {

namespace {
constexpr std::size_t kStreamBuffer = 64 * 1024;
constexpr unsigned char kFormFeed = 0x0C;
constexpr unsigned char kDriverPageEnd = 0x02;
constexpr unsigned char kCarriageReturn = 0x0D;
constexpr unsigned char kLineFeed = 0x0A;

enum class LineEnd { Stream, Line, Page };

// The first byte from `at` on, before `end`, that ends a line or a page or is
// a line feed (which is dropped); `end` when there is none. Every such byte
// is a control byte, and report lines hold few others: the control bytes are
// found sixteen at a time and told apart one by one. `controls` is set when
// another control byte is passed.
const char* FindStop(const char* at, const char* end, bool driver, bool& controls)
{
    for (;; ++at) {
        at = FindFirstBelow(at, end, 0x20);
        if (at == end)
            return end;
        const auto b = static_cast<unsigned char>(*at);
        if (b == kCarriageReturn || b == kLineFeed || b == kFormFeed || (driver && b == kDriverPageEnd))
            return at;
        controls = true;
    }
}

// Keeps the run of n bytes at `from` in the line at `line`, which holds
// `kept` bytes so far, up to kReportLineMax bytes; the driver variant
// translates what it keeps. Returns the bytes the line now holds.
std::size_t KeepRun(char* line, std::size_t kept, const char* from, std::size_t n, bool driver)
{
    const std::size_t taken = std::min(n, kReportLineMax - kept);
    if (taken == 0)
        return kept;
    std::memcpy(line + kept, from, taken);
    if (driver) {
        // The stand-ins are printable ASCII, so translating after the line
        // end was found changes no line end.
        for (std::size_t i = kept; i < kept + taken; ++i) {
            auto b = static_cast<unsigned char>(line[i]);
            if (b >= 0x80)
                line[i] = BoxToAscii[b - 0x80];
        }
    }
    return kept + taken;
}
constexpr std::size_t kPrintFileNameMax = 127;
}  // namespace

std::string PrintFilePath(const std::string& baseFolder, std::string_view fileName)
{
    return CaselessPath(baseFolder, fileName.substr(0, kPrintFileNameMax));
}

ReportStream::ReportStream(const std::string& path) : file_(path), buffer_(kStreamBuffer) {}

ReportStream::ReportStream(const std::string& path, std::uint64_t offset) : ReportStream(path)
{
    file_.SeekTo(offset);
    from_ = offset;
}

bool ReportStream::Fill()
{
    if (ended_)
        return false;
    len_ = file_.Read(buffer_.data(), buffer_.size());
    pos_ = 0;
    if (len_ == 0)
        ended_ = true;
    return len_ > 0;
}

ReportPage::ReportPage() : text_(kReportPageMax * kReportLineMax), length_(kReportPageMax, 0) {}

void ReportPage::Assign(const std::vector<std::string>& lines)
{
    controls_ = true;
    count_ = std::min(lines.size(), kReportPageMax);
    for (std::size_t i = 0; i < count_; ++i) {
        const std::size_t kept = std::min(lines[i].size(), kReportLineMax);
        std::memcpy(&text_[i * kReportLineMax], lines[i].data(), kept);
        length_[i] = static_cast<std::uint32_t>(kept);
    }
}

void ReadReportPage(ReportStream& stream, PageVariant variant, ReportPage& page)
{
    const bool driver = variant == PageVariant::Driver;
    page.count_ = 0;
    page.controls_ = false;
    // Lines past the 480th are read into this scratch line and dropped; the
    // piece before a page-ending byte lands in the next slot and is never
    // counted.
    char dropped[kReportLineMax];
    // A line begins with any byte after the end of the line before it (a line
    // feed too); the end of the stream ends the line it is in.
    while (!stream.AtEnd()) {
        const bool stored = page.count_ < kReportPageMax;
        char* const line = stored ? &page.text_[page.count_ * kReportLineMax] : dropped;
        std::size_t kept = 0;
        LineEnd end = LineEnd::Stream;
        // The bytes are taken from the stream's buffer a run at a time:
        // everything up to the next line feed or the byte that ends the line.
        for (std::string_view ahead = stream.Ahead(); !ahead.empty(); ahead = stream.Ahead()) {
            const char* const from = ahead.data();
            const char* const stop = FindStop(from, from + ahead.size(), driver, page.controls_);
            const auto run = static_cast<std::size_t>(stop - from);
            kept = KeepRun(line, kept, from, run, driver);
            if (run == ahead.size()) {
                stream.Take(run);
                continue;
            }
            const auto b = static_cast<unsigned char>(*stop);
            stream.Take(run + 1);
            if (b == kLineFeed)
                continue;
            end = b == kCarriageReturn ? LineEnd::Line : LineEnd::Page;
            break;
        }
        if (end == LineEnd::Page)
            break;
        if (stored)
            page.length_[page.count_++] = static_cast<std::uint32_t>(kept);
    }
}

bool IsBlankLine(std::string_view line)
{
    return std::all_of(line.begin(), line.end(),
                       [](char c) { return static_cast<unsigned char>(c) <= 0x20; });
}

}  // namespace fv
