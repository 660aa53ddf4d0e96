#include "printing/page_reader.hpp"

#include <algorithm>

namespace fv {

namespace {
constexpr std::size_t kStreamBuffer = 64 * 1024;
constexpr unsigned char kFormFeed = 0x0C;
constexpr unsigned char kDriverPageEnd = 0x02;
constexpr unsigned char kCarriageReturn = 0x0D;
constexpr unsigned char kLineFeed = 0x0A;

enum class LineEnd { Stream, Line, Page };

// Reads one line into `line` (cleared first) and says what ended it.
LineEnd ReadReportLine(ReportStream& stream, PageVariant variant, std::string& line)
{
    line.clear();
    while (!stream.AtEnd()) {
        unsigned char b = stream.Next();
        if (variant == PageVariant::Driver && b >= 0x80)
            b = static_cast<unsigned char>(BoxToAscii[b - 0x80]);
        bool endOfPage = b == kFormFeed || (variant == PageVariant::Driver && b == kDriverPageEnd);
        if (endOfPage)
            return LineEnd::Page;
        if (b == kCarriageReturn)
            return LineEnd::Line;
        if (b != kLineFeed && line.size() < kReportLineMax)
            line.push_back(static_cast<char>(b));
    }
    return LineEnd::Stream;
}
constexpr std::size_t kPrintFileNameMax = 127;
}  // namespace

std::string PrintFilePath(const std::string& baseFolder, std::string_view fileName)
{
    return CaselessPath(baseFolder, fileName.substr(0, kPrintFileNameMax));
}

ReportStream::ReportStream(const std::string& path) : file_(path), buffer_(kStreamBuffer) {}

bool ReportStream::Fill()
{
    if (pos_ < len_)
        return true;
    if (ended_)
        return false;
    len_ = file_.Read(buffer_.data(), buffer_.size());
    pos_ = 0;
    if (len_ == 0)
        ended_ = true;
    return len_ > 0;
}

bool ReportStream::AtEnd()
{
    return !Fill();
}

unsigned char ReportStream::Next()
{
    return buffer_[pos_++];
}

ReportPage::ReportPage() : slots_(kReportPageMax)
{
    for (std::string& slot : slots_)
        slot.reserve(kReportLineMax);
}

void ReportPage::Assign(const std::vector<std::string>& lines)
{
    count_ = std::min(lines.size(), kReportPageMax);
    for (std::size_t i = 0; i < count_; ++i)
        slots_[i].assign(lines[i], 0, kReportLineMax);
}

void ReadReportPage(ReportStream& stream, PageVariant variant, ReportPage& page)
{
    page.count_ = 0;
    // Lines past the 480th are read into this scratch line and dropped; the
    // piece before a page-ending byte lands here too and is never stored.
    std::string dropped;
    dropped.reserve(kReportLineMax);
    while (!stream.AtEnd()) {
        std::string& target = page.count_ < kReportPageMax ? page.slots_[page.count_] : dropped;
        LineEnd end = ReadReportLine(stream, variant, target);
        if (end == LineEnd::Page)
            break;
        if (page.count_ < kReportPageMax)
            ++page.count_;
    }
}

bool IsBlankLine(std::string_view line)
{
    return std::all_of(line.begin(), line.end(),
                       [](char c) { return static_cast<unsigned char>(c) <= 0x20; });
}

}  // namespace fv
