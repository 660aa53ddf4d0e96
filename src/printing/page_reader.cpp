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

// Appends the bytes of `piece` to `line` but its line feeds, which are dropped
// wherever they stand, keeping no more than kReportLineMax bytes.
void AppendLinePiece(std::string_view piece, std::string& line)
{
    while (!piece.empty() && line.size() < kReportLineMax) {
        std::size_t lineFeed = piece.find(static_cast<char>(kLineFeed));
        std::string_view part = piece.substr(0, lineFeed);
        line.append(part.substr(0, kReportLineMax - line.size()));
        if (lineFeed == std::string_view::npos)
            break;
        piece.remove_prefix(lineFeed + 1);
    }
}

// The position of the first byte of `bytes` that ends a line or a page, or
// bytes.size() when none does.
std::size_t FindLineEnd(std::string_view bytes, PageVariant variant)
{
    std::size_t end = bytes.find(static_cast<char>(kCarriageReturn));
    if (end == std::string_view::npos)
        end = bytes.size();
    std::size_t page = bytes.substr(0, end).find(static_cast<char>(kFormFeed));
    if (page != std::string_view::npos)
        end = page;
    if (variant == PageVariant::Driver) {
        std::size_t driverPage = bytes.substr(0, end).find(static_cast<char>(kDriverPageEnd));
        if (driverPage != std::string_view::npos)
            end = driverPage;
    }
    return end;
}

// Reads one line into `line` (cleared first) and says what ended it. The
// bytes are taken from the stream's buffer a run at a time: everything up to
// the byte that ends the line.
LineEnd ReadReportLine(ReportStream& stream, PageVariant variant, std::string& line)
{
    line.clear();
    for (;;) {
        std::string_view ahead = stream.Ahead();
        if (ahead.empty())
            return LineEnd::Stream;
        std::size_t end = FindLineEnd(ahead, variant);
        const std::size_t kept = line.size();
        AppendLinePiece(ahead.substr(0, end), line);
        if (variant == PageVariant::Driver) {
            // The stand-ins are printable ASCII, so translating after the line
            // end was found changes no line end.
            for (std::size_t i = kept; i < line.size(); ++i) {
                auto b = static_cast<unsigned char>(line[i]);
                if (b >= 0x80)
                    line[i] = BoxToAscii[b - 0x80];
            }
        }
        if (end == ahead.size()) {
            stream.Take(end);
            continue;
        }
        auto b = static_cast<unsigned char>(ahead[end]);
        stream.Take(end + 1);
        return b == kCarriageReturn ? LineEnd::Line : LineEnd::Page;
    }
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

std::string_view ReportStream::Ahead()
{
    if (!Fill())
        return {};
    return {reinterpret_cast<const char*>(buffer_.data()) + pos_, len_ - pos_};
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
