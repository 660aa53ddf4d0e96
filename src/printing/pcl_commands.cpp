#include "printing/pcl_commands.hpp"

#include "platform/core/errors.hpp"

#include <cerrno>
#include <cstdio>
#include <utility>

namespace fv {

namespace {
constexpr char kEsc = '\x1B';
constexpr std::size_t kFlushAt = 64 * 1024;

std::string Unsigned(std::int64_t n)
{
    return std::to_string(n < 0 ? -n : n);
}

std::string Signed(std::int64_t n)
{
    return (n < 0 ? "-" : "+") + Unsigned(n);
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

std::string PclCursorBytes(std::int32_t h, std::int32_t v, bool decipoints, bool relative)
{
    const char* u1 = decipoints ? "v" : "r";
    const char* u2 = decipoints ? "H" : "C";
    std::string bytes{kEsc};
    bytes += "&a";
    if (relative)
        bytes += Signed(v) + u1 + Signed(h) + u2;
    else
        bytes += "0" + Unsigned(v) + u1 + "0" + Unsigned(h) + u2;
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

void PclChannel::Flush()
{
    if (!file_ || pending_.empty())
        return;
    file_->Write(pending_);
    pending_.clear();
}

}  // namespace fv
