#pragma once
// The PCL output channel and the few printer commands the PCL print path uses.
// Every byte goes to the output file exactly as built: report text, form feeds
// and escape sequences alike. ESC is the byte 0x1B; numbers are decimal ASCII.
#include "platform/core/files.hpp"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace fv {

// The escape byte that begins every command, and the form feed that ejects a
// sheet: the two control bytes of the stream.
inline constexpr char kPclEsc = '\x1B';
inline constexpr char kPclFormFeed = '\x0C';

// Whether a byte of report text is one a PCL printer acts on instead of
// printing it: ESC starts a command, SO and SI switch the symbol set, BS and
// HT move the cursor.
constexpr bool IsPclActingByte(unsigned char b)
{
    return b == 0x1B || b == 0x0E || b == 0x0F || b == 0x08 || b == 0x09;
}

// A row of report text as plain text for the printer: every acting byte a
// blank, every other byte as it is. The row itself when it holds none (no
// copy); otherwise the text is built in `scratch`.
std::string_view PclTextOnly(std::string_view row, std::string& scratch);

// An integer parameter in its shortest decimal form ("0", "12", "-2").
std::string PclInteger(std::int64_t n);
// A real parameter (pitch, point size): fixed point, two decimals, rounded,
// at least three characters wide ("16.67", "8.50", "12.00").
std::string PclReal(double value);

// The escape sequences, as bytes.
std::string PclResetBytes();
std::string PclDuplexBytes(std::uint8_t n);
std::string PclPaperSizeBytes(std::uint8_t n);
std::string PclOrientationBytes(std::uint8_t n);
std::string PclSymbolSetBytes(std::uint8_t n);
// One combined "(s" sequence: spacing (and pitch; pitch 0 asks for
// proportional spacing), height, style, stroke weight, typeface.
std::string PclFontBytes(std::uint8_t typeface, std::int8_t weight, std::uint8_t style, double pitch,
                         double height);
// n in decimal at `at`: with its sign when withSign, else its magnitude
// alone; returns the end of what was written (at most 20 bytes).
char* PutPclNumber(char* at, std::int64_t n, bool withSign);
// The most bytes a cursor sequence takes.
inline constexpr std::size_t kPclCursorMax = 48;
// The cursor sequence, vertical part first, written at `at` (room for
// kPclCursorMax bytes); returns the end. decipoints: "v"/"H" units, else rows
// "r"/columns "C". relative: each number carries its sign; absolute: each
// number is written with a leading "0" and without its sign.
char* PutPclCursorBytes(char* at, std::int32_t h, std::int32_t v, bool decipoints, bool relative);

// The PCL output file of one composition. Writes are gathered in one large
// buffer and passed to the file a whole buffer at a time. A failing create or
// write throws FileError. A channel destroyed while open closes its file
// without reporting.
class PclChannel {
public:
    PclChannel();
    ~PclChannel();
    PclChannel(const PclChannel&) = delete;
    PclChannel& operator=(const PclChannel&) = delete;

    // Closes an open file first, then creates (or truncates) the file at path.
    void PclOpen(const std::string& path);
    // Flushes and closes the file; does nothing when the channel is closed.
    void PclClose();
    bool IsOpen() const { return file_ != nullptr; }
    // Appends the bytes exactly as they are.
    void PclWrite(std::string_view bytes)
    {
        // A closed channel has no room at all, so every write takes the slow
        // path, which reports it.
        if (bytes.size() < room_) {
            if (bytes.empty())
                return;  // a separator row's empty text may have no data at all
            std::memcpy(at_, bytes.data(), bytes.size());
            at_ += bytes.size();
            room_ -= bytes.size();
        } else {
            WriteThrough(bytes);
        }
    }

    void PclReset() { PclWrite(PclResetBytes()); }
    void PclDuplex(std::uint8_t n) { PclWrite(PclDuplexBytes(n)); }
    void PclPaperSize(std::uint8_t n) { PclWrite(PclPaperSizeBytes(n)); }
    void PclOrientation(std::uint8_t n) { PclWrite(PclOrientationBytes(n)); }
    void PclSymbolSet(std::uint8_t n) { PclWrite(PclSymbolSetBytes(n)); }
    void PclFont(std::uint8_t typeface, std::int8_t weight, std::uint8_t style, double pitch, double height)
    {
        PclWrite(PclFontBytes(typeface, weight, style, pitch, height));
    }
    // Builds the cursor sequence straight in the buffer: it comes before
    // every row of a page.
    void PclCursor(std::int32_t h, std::int32_t v, bool decipoints, bool relative)
    {
        if (kPclCursorMax < room_) {
            char* end = PutPclCursorBytes(at_, h, v, decipoints, relative);
            room_ -= static_cast<std::size_t>(end - at_);
            at_ = end;
        } else {
            char bytes[kPclCursorMax];
            const char* end = PutPclCursorBytes(bytes, h, v, decipoints, relative);
            WriteThrough({bytes, static_cast<std::size_t>(end - bytes)});
        }
    }

    // An absolute decipoint cursor to (h, v) followed by the row's bytes: what
    // PclCursor(h, v, true, false) and PclWrite(row) write, built in place.
    // The rows of a panel share h, so its part of the sequence is kept.
    void PclRowAt(std::int32_t h, std::int32_t v, std::string_view row)
    {
        if (!rowTailKept_ || h != rowH_)
            KeepRowTail(h);
        if (kPclCursorMax + row.size() < room_) {
            char* at = at_;
            std::memcpy(at, "\x1B&a0", 4);
            at = PutPclNumber(at + 4, v, false);
            std::memcpy(at, rowTail_, sizeof rowTail_);  // what is past its length is overwritten
            at += rowTailLength_;
            if (!row.empty())
                std::memcpy(at, row.data(), row.size());
            at += row.size();
            room_ -= static_cast<std::size_t>(at - at_);
            at_ = at;
        } else {
            PclCursor(h, v, true, false);
            PclWrite(row);
        }
    }

private:
    // Fills the buffer, passes every full buffer to the file and keeps the rest.
    void WriteThrough(std::string_view bytes);
    void Flush();
    // The end of an absolute decipoint cursor sequence to column rowH_: "v0",
    // the column, "H".
    void KeepRowTail(std::int32_t h);
    bool rowTailKept_ = false;
    std::int32_t rowH_ = 0;
    char rowTail_[16] = {};
    std::size_t rowTailLength_ = 0;
    std::unique_ptr<OutFile> file_;
    std::unique_ptr<char[]> buffer_;
    char* at_ = nullptr;     // the next free byte of the buffer
    std::size_t room_ = 0;   // free bytes from at_ on; 0 while closed
    std::string path_;
};

}  // namespace fv
