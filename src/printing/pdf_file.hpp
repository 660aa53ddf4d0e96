#pragma once
// A PDF file written object by object, front to back: every object gets its
// number when it is asked for and is written when its content is known; the
// cross-reference table and the trailer follow the last one.
#include "platform/core/files.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fv {

class PdfFile {
public:
    // Creates the file, written as `replace` says (OutFile); throws
    // FileError when it cannot. Finish commits it.
    PdfFile(const std::string& path, OutFile::Replace replace);

    // A number for an object written later.
    int NewObject();
    // Writes object `number`: its content (a dictionary, an array, ...).
    void WriteObject(int number, std::string_view content);
    // Writes object `number` as a stream: the entries of its dictionary
    // (without << >> and /Length) and its bytes, as they are to be stored.
    void WriteStream(int number, std::string_view entries, std::string_view bytes);
    // Writes the cross-reference table and the trailer that names the
    // catalogue and the document information, and closes the file.
    void Finish(int catalog, int info);

private:
    void Put(std::string_view bytes);
    void Begin(int number);

    OutFile file_;
    std::string pending_;
    std::uint64_t written_ = 0;  // bytes of the file so far, pending_ included
    std::vector<std::uint64_t> offsets_;  // by object number - 1
};

// A PDF literal string of bytes: in parentheses, with (, ) and \ escaped and
// every control byte written as an octal escape.
void AppendPdfString(std::string& out, std::string_view bytes);
// A number as PDF writes it: integers without a point, other values with at
// most six decimals.
void AppendPdfNumber(std::string& out, double value);

}  // namespace fv
