#include "printing/pcl_commands.hpp"

#include "platform/core/errors.hpp"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <utility>

namespace fv {

namespace {
constexpr char kEsc = '\x1B';
constexpr std::size_t kFlushAt = 64 * 1024;

// Writes n in decimal at `at`: with its sign ("+" or "-") when signed, else
// as its magnitude alone. Returns the end of what was written.
char* PutNumber(char* at, char* end, std::int64_t n, bool withSign)
{
    std::uint64_t magnitude = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
    if (withSign)
        *at++ = n < 0 ? '-' : '+';
    return std::to_chars(at, end, magnitude).ptr;
}
}  // namespace

std::string PclInteger(std::int64_t n)
{
    return std::to_string(n);
}

std::string PclReal(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%3.2f", value);
    return text;
}

std::string PclResetBytes()
{
    return std::string{kEsc, 'E'};
}

std::string PclDuplexBytes(std::uint8_t n)
{
    return std::string{kEsc} + "&l" + PclInteger(n) + "S";
}

std::string PclPaperSizeBytes(std::uint8_t n)
{
    return std::string{kEsc} + "&l" + PclInteger(n) + "A";
}

std::string PclOrientationBytes(std::uint8_t n)
{
    return std::string{kEsc} + "&l" + PclInteger(n) + "O";
}

std::string PclSymbolSetBytes(std::uint8_t n)
{
    return std::string{kEsc} + "(" + PclInteger(n) + "U";
}

std::string PclFontBytes(std::uint8_t typeface, std::int8_t weight, std::uint8_t style, double pitch,
                         double height)
{
    std::string bytes{kEsc};
    bytes += "(s";
    if (pitch == 0)
        bytes += "1p";
    else
        bytes += "0p" + PclReal(pitch) + "h";
    bytes += PclReal(height) + "v" + PclInteger(style) + "s" + PclInteger(weight) + "b" + PclInteger(typeface) + "T";
    return bytes;
}

void AppendPclCursorBytes(std::string& bytes, std::int32_t h, std::int32_t v, bool decipoints, bool relative)
{
    // Built in place and appended in one piece: it comes before every row.
    char text[64];
    char* const end = text + sizeof text;
    char* at = text;
    *at++ = kEsc;
    *at++ = '&';
    *at++ = 'a';
    if (!relative)
        *at++ = '0';
    at = PutNumber(at, end, v, relative);
    *at++ = decipoints ? 'v' : 'r';
    if (!relative)
        *at++ = '0';
    at = PutNumber(at, end, h, relative);
    *at++ = decipoints ? 'H' : 'C';
    bytes.append(text, static_cast<std::size_t>(at - text));
}

std::string PclCursorBytes(std::int32_t h, std::int32_t v, bool decipoints, bool relative)
{
    std::string bytes;
    AppendPclCursorBytes(bytes, h, v, decipoints, relative);
    return bytes;
}

PclChannel::PclChannel() = default;

PclChannel::~PclChannel()
{
    // An unfinished composition (an error on the way) leaves its file as far
    // as it got; the caller does not spool it.
    if (file_) {
        try {
            Flush();
        } catch (...) {
        }
    }
}

void PclChannel::PclOpen(const std::string& path)
{
    PclClose();
    pending_.clear();
    pending_.reserve(kFlushAt);
    path_ = path;
    file_ = std::make_unique<OutFile>(path);
}

void PclChannel::PclClose()
{
    if (!file_)
        return;
    std::unique_ptr<OutFile> file = std::move(file_);
    std::string pending = std::move(pending_);
    pending_.clear();
    file->Write(pending);
    file->Commit();
}

void PclChannel::PclWrite(std::string_view bytes)
{
    if (!file_)
        throw FileError("write", path_, EBADF);
    pending_.append(bytes);
    if (pending_.size() >= kFlushAt)
        Flush();
}

void PclChannel::PclCursor(std::int32_t h, std::int32_t v, bool decipoints, bool relative)
{
    if (!file_)
        throw FileError("write", path_, EBADF);
    AppendPclCursorBytes(pending_, h, v, decipoints, relative);
    if (pending_.size() >= kFlushAt)
        Flush();
}

void PclChannel::Flush()
{
    if (!file_ || pending_.empty())
        return;
    file_->Write(pending_);
    pending_.clear();
}

}  // namespace fv
