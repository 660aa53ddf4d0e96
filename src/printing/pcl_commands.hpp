#pragma once
// The PCL output channel and the few printer commands the PCL print path uses.
// Every byte goes to the output file exactly as built: report text, form feeds
// and escape sequences alike. ESC is the byte 0x1B; numbers are decimal ASCII.
#include "platform/core/files.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace fv {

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
// Vertical part first. decipoints: "v"/"H" units, else rows "r"/columns "C".
// relative: each number carries its sign; absolute: each number is written
// with a leading "0" and without its sign.
std::string PclCursorBytes(std::int32_t h, std::int32_t v, bool decipoints, bool relative);
// The same, appended to `bytes`.
void AppendPclCursorBytes(std::string& bytes, std::int32_t h, std::int32_t v, bool decipoints, bool relative);

// The PCL output file of one composition. Writes are gathered in a buffer and
// passed to the file in large pieces; a failing create or write throws
// FileError. A channel destroyed while open closes its file without reporting.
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
    void PclWrite(std::string_view bytes);

    void PclReset() { PclWrite(PclResetBytes()); }
    void PclDuplex(std::uint8_t n) { PclWrite(PclDuplexBytes(n)); }
    void PclPaperSize(std::uint8_t n) { PclWrite(PclPaperSizeBytes(n)); }
    void PclOrientation(std::uint8_t n) { PclWrite(PclOrientationBytes(n)); }
    void PclSymbolSet(std::uint8_t n) { PclWrite(PclSymbolSetBytes(n)); }
    void PclFont(std::uint8_t typeface, std::int8_t weight, std::uint8_t style, double pitch, double height)
    {
        PclWrite(PclFontBytes(typeface, weight, style, pitch, height));
    }
    // Appends the cursor sequence straight to the buffer: it comes before
    // every row of a page.
    void PclCursor(std::int32_t h, std::int32_t v, bool decipoints, bool relative);

private:
    void Flush();
    std::unique_ptr<OutFile> file_;
    std::string pending_;
    std::string path_;
};

}  // namespace fv
