/*
 * Builds a PDF in one forward pass, with Put as the single path for bytes: it counts them and
 * gathers small writes in memory before they reach the file. NewObject reserves a slot in the
 * offset table, and Begin fills it with the running count when the object is written. Finish turns
 * those offsets into the cross-reference table, so it must come after the last object. The two
 * Append functions only format text into a caller's string.
 */
#include "printing/pdf_file.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace fv {

namespace {
constexpr std::size_t kPending = 256 * 1024;
}  // namespace

PdfFile::PdfFile(const std::string& path, OutFile::Replace replace) : file_(path, replace)
{
    // The second line's bytes above 127 tell tools the file is binary.
    Put("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
}

int PdfFile::NewObject()
{
    offsets_.push_back(0);
    return static_cast<int>(offsets_.size());
}

void PdfFile::Put(std::string_view bytes)
{
    // Counted before any flush, so written_ is a position in the finished file even while bytes
    // still wait in pending_.
    written_ += bytes.size();
    if (pending_.size() + bytes.size() > kPending) {
        file_.Write(pending_);
        pending_.clear();
        if (bytes.size() > kPending) {
            file_.Write(bytes);
            return;
        }
    }
    pending_.append(bytes);
}

void PdfFile::Begin(int number)
{
    // Numbers start at 1, slots at 0; at() throws for a number NewObject never gave out.
    offsets_.at(static_cast<std::size_t>(number - 1)) = written_;
    char text[32];
    const int n = std::snprintf(text, sizeof text, "%d 0 obj\n", number);
    Put(std::string_view(text, static_cast<std::size_t>(n)));
}

void PdfFile::WriteObject(int number, std::string_view content)
{
    Begin(number);
    Put(content);
    Put("\nendobj\n");
}

void PdfFile::WriteStream(int number, std::string_view entries, std::string_view bytes)
{
    Begin(number);
    std::string dictionary = "<<";
    dictionary += entries;
    // /Length covers the stream's bytes alone, not the line break put before endstream.
    dictionary += " /Length " + std::to_string(bytes.size()) + " >>\nstream\n";
    Put(dictionary);
    Put(bytes);
    Put("\nendstream\nendobj\n");
}

void PdfFile::Finish(int catalog, int info)
{
    // Taken before the table itself is put, since startxref must point at its first byte.
    const std::uint64_t table = written_;
    std::string xref = "xref\n0 " + std::to_string(offsets_.size() + 1) + "\n0000000000 65535 f \n";
    char line[32];
    for (std::uint64_t offset : offsets_) {
        // Each entry must be exactly 20 bytes, the space before the line break included, because
        // readers seek into the table by object number.
        std::snprintf(line, sizeof line, "%010llu 00000 n \n", static_cast<unsigned long long>(offset));
        xref += line;
    }
    xref += "trailer\n<< /Size " + std::to_string(offsets_.size() + 1) + " /Root " + std::to_string(catalog) +
            " 0 R /Info " + std::to_string(info) + " 0 R >>\nstartxref\n" + std::to_string(table) + "\n%%EOF\n";
    Put(xref);
    file_.Write(pending_);
    pending_.clear();
    file_.Commit();
}

void AppendPdfString(std::string& out, std::string_view bytes)
{
    out.push_back('(');
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (c == '(' || c == ')' || c == '\\') {
            out.push_back('\\');
            out.push_back(c);
        } else if (b < 0x20) {
            // Always three digits, so a digit that follows is not read as part of the escape: a
            // line feed (10) becomes \012.
            const char octal[4] = {'\\', static_cast<char>('0' + (b >> 6)), static_cast<char>('0' + (b >> 3 & 7)),
                                   static_cast<char>('0' + (b & 7))};
            out.append(octal, 4);
        } else {
            out.push_back(c);
        }
    }
    out.push_back(')');
}

void AppendPdfNumber(std::string& out, double value)
{
    char text[32];
    if (value == std::floor(value) && std::fabs(value) < 1e15) {
        const auto r = std::to_chars(text, text + sizeof text, static_cast<long long>(value));
        out.append(text, r.ptr);
        return;
    }
    int n = std::snprintf(text, sizeof text, "%.6f", value);
    // The point stops the trimming, so 0.5 goes from 0.500000 to 0.5, and 2.0000001 ends as "2."
    // with its whole part intact.
    while (n > 0 && text[n - 1] == '0')
        --n;
    out.append(text, static_cast<std::size_t>(n));
}

}  // namespace fv
