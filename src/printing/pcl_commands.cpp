/*
 * Builds PCL escape sequences as text and gathers a job's bytes in one buffer on their way to the
 * file. PclOpen must come before WriteThrough, which flushes the buffer each time it fills;
 * PclClose writes the remainder and commits the file. The write position and the room left move
 * together, so the bytes pending are always the buffer size less the room.
 */
#include "printing/pcl_commands.hpp"

#include "platform/core/errors.hpp"

#include <cerrno>
#include <cstring>
#include <cstdio>
#include <utility>

namespace fv {

namespace {
// The output buffer: a whole number of file-system blocks, passed to the file
// in one piece when full.
constexpr std::size_t kBufferSize = 256 * 1024;

// The number of decimal digits of n.
std::size_t DecimalLength(std::uint64_t n)
{
    // Each division by 10000 accounts for four digits: 12345 leaves 1 with a length of 5, and zero
    // still counts as one digit.
    std::size_t length = 1;
    for (; n >= 10000; n /= 10000)
        length += 4;
    return length + (n >= 10) + (n >= 100) + (n >= 1000);
}

// The decimal digits of n at `at`, written in place from the last digit back,
// two at a time; returns the end of what was written.
char* PutDecimal(char* at, std::uint64_t n)
{
    static constexpr char kPairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    char* const end = at + DecimalLength(n);
    char* digit = end;
    // Positions and sizes are small: 32-bit steps serve them.
    for (; n > 0xFFFFFFFFu; n /= 100) {
        const std::size_t pair = static_cast<std::size_t>(n % 100) * 2;
        *--digit = kPairs[pair + 1];
        *--digit = kPairs[pair];
    }
    auto small = static_cast<std::uint32_t>(n);
    for (; small >= 100; small /= 100) {
        const std::size_t pair = (small % 100) * 2;
        *--digit = kPairs[pair + 1];
        *--digit = kPairs[pair];
    }
    // At most two digits remain here; a single one gets no leading zero, to match DecimalLength.
    if (small >= 10) {
        *--digit = kPairs[small * 2 + 1];
        *--digit = kPairs[small * 2];
    } else {
        *--digit = static_cast<char>('0' + small);
    }
    return end;
}

}  // namespace

char* PutPclNumber(char* at, std::int64_t n, bool withSign)
{
    // Negating as unsigned keeps the lowest 64-bit value defined, where a signed negation would
    // overflow.
    std::uint64_t magnitude = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
    // Without withSign a minus is not written, so PclInteger puts its own in front.
    if (withSign)
        *at++ = n < 0 ? '-' : '+';
    return PutDecimal(at, magnitude);
}

std::string PclInteger(std::int64_t n)
{
    char text[24];
    char* at = text;
    if (n < 0)
        *at++ = '-';
    return std::string(text, PutPclNumber(at, n, false));
}

std::string PclReal(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%3.2f", value);
    return text;
}

std::string PclResetBytes()
{
    return std::string{kPclEsc, 'E'};
}

std::string PclDuplexBytes(std::uint8_t n)
{
    return std::string{kPclEsc} + "&l" + PclInteger(n) + "S";
}

std::string PclPaperSizeBytes(std::uint8_t n)
{
    return std::string{kPclEsc} + "&l" + PclInteger(n) + "A";
}

std::string PclOrientationBytes(std::uint8_t n)
{
    return std::string{kPclEsc} + "&l" + PclInteger(n) + "O";
}

std::string PclSymbolSetBytes(std::uint8_t n)
{
    return std::string{kPclEsc} + "(" + PclInteger(n) + "U";
}

std::string PclFontBytes(std::uint8_t typeface, std::int8_t weight, std::uint8_t style, double pitch,
                         double height)
{
    // The parts share one escape prefix, so only the last letter is upper case, which ends the
    // sequence. Pitch 16.67, height 8.5, style 0, weight 0 and typeface 3 give
    // "(s0p16.67h8.50v0s0b3T" after the escape; pitch 0 selects proportional spacing and leaves
    // out the "h" part.
    std::string bytes{kPclEsc};
    bytes += "(s";
    if (pitch == 0)
        bytes += "1p";
    else
        bytes += "0p" + PclReal(pitch) + "h";
    bytes += PclReal(height) + "v" + PclInteger(style) + "s" + PclInteger(weight) + "b" + PclInteger(typeface) + "T";
    return bytes;
}

char* PutPclCursorBytes(char* at, std::int32_t h, std::int32_t v, bool decipoints, bool relative)
{
    *at++ = kPclEsc;
    *at++ = '&';
    *at++ = 'a';
    // A sign marks a PCL move as relative, so absolute numbers carry none: v 90 and h 300 in
    // decipoints give "&a090v0300H", while a relative v 0 and h -5 in rows and columns give
    // "&a+0r-5C".
    if (!relative)
        *at++ = '0';
    at = PutPclNumber(at, v, relative);
    *at++ = decipoints ? 'v' : 'r';
    if (!relative)
        *at++ = '0';
    at = PutPclNumber(at, h, relative);
    *at++ = decipoints ? 'H' : 'C';
    return at;
}

PclChannel::PclChannel() = default;

PclChannel::~PclChannel()
{
    // An unfinished composition (an error on the way) leaves its file as far
    // as it got; the caller does not spool it.
    if (file_) {
        // An exception must not leave a destructor. The file is flushed here but not committed.
        try {
            Flush();
        } catch (...) {
        }
    }
}

void PclChannel::PclOpen(const std::string& path)
{
    PclClose();
    path_ = path;
    file_ = std::make_unique<OutFile>(path);
    if (!buffer_)
        buffer_ = std::make_unique<char[]>(kBufferSize);
    at_ = buffer_.get();
    room_ = kBufferSize;
}

void PclChannel::PclClose()
{
    if (!file_)
        return;
    // Taking the file out of the member first leaves the channel closed even if the write or
    // commit throws.
    std::unique_ptr<OutFile> file = std::move(file_);
    const std::size_t pending = kBufferSize - room_;
    at_ = buffer_.get();
    room_ = 0;
    file->Write(buffer_.get(), pending);
    file->Commit();
}

void PclChannel::WriteThrough(std::string_view bytes)
{
    if (!file_)
        throw FileError("write", path_, EBADF);
    if (bytes.empty())
        return;
    // An exact fit also flushes, so some room is left afterwards. With room for 10, 25 bytes go as
    // 10, a flush, then 15.
    while (bytes.size() >= room_) {
        std::memcpy(at_, bytes.data(), room_);
        bytes.remove_prefix(room_);
        at_ += room_;
        room_ = 0;
        Flush();
    }
    std::memcpy(at_, bytes.data(), bytes.size());
    at_ += bytes.size();
    room_ -= bytes.size();
}

void PclChannel::KeepRowTail(std::int32_t h)
{
    // Keeps the end of an absolute decipoint cursor command ("v0300H" for h 300), the part that
    // stays the same while only the vertical position changes.
    char* at = rowTail_;
    *at++ = 'v';
    *at++ = '0';
    at = PutPclNumber(at, h, false);
    *at++ = 'H';
    rowTailLength_ = static_cast<std::size_t>(at - rowTail_);
    rowH_ = h;
    rowTailKept_ = true;
}

void PclChannel::Flush()
{
    if (!file_)
        return;
    const std::size_t pending = kBufferSize - room_;
    // The buffer is free before the write, so that a failing write leaves
    // nothing to write twice.
    at_ = buffer_.get();
    room_ = kBufferSize;
    file_->Write(buffer_.get(), pending);
}

std::string_view PclTextOnly(std::string_view row, std::string& scratch)
{
    constexpr std::string_view kActing("\x1B\x0E\x0F\x08\x09", 5);
    std::size_t at = row.find_first_of(kActing);
    if (at == std::string_view::npos)
        return row;
    // Each acting byte becomes one space, so the row keeps its length and columns. The returned
    // view then points into scratch, which must stay unchanged while the view is used.
    scratch.assign(row);
    for (; at < scratch.size(); at = scratch.find_first_of(kActing, at + 1))
        scratch[at] = ' ';
    return scratch;
}

}  // namespace fv
