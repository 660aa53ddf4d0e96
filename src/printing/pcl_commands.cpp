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

// Appends n in decimal: with its sign ("+" or "-") when signed, else as its
// magnitude alone.
void AppendNumber(std::string& out, std::int64_t n, bool withSign)
{
    char digits[24];
    std::uint64_t magnitude = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
    char* end = std::to_chars(digits, digits + sizeof digits, magnitude).ptr;
    if (withSign)
        out.push_back(n < 0 ? '-' : '+');
    out.append(digits, end);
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
    const char u1 = decipoints ? 'v' : 'r';
    const char u2 = decipoints ? 'H' : 'C';
    bytes.push_back(kEsc);
    bytes.append("&a");
    if (!relative)
        bytes.push_back('0');
    AppendNumber(bytes, v, relative);
    bytes.push_back(u1);
    if (!relative)
        bytes.push_back('0');
    AppendNumber(bytes, h, relative);
    bytes.push_back(u2);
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
