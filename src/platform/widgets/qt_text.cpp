/*
 * Converts report text between code page 437 bytes and Qt strings, one character at a time, with
 * LF passed through untouched in both directions.
 */
#include "platform/widgets/qt_text.hpp"

#include "platform/core/cp437.hpp"

namespace fv {

QString Cp437ToQString(std::string_view bytes)
{
    QString out;
    out.reserve(static_cast<qsizetype>(bytes.size()));
    // Read as unsigned, so that bytes from 0x80 up arrive as 128 to 255 and not as negative
    // numbers.
    for (unsigned char b : bytes) {
        if (b == '\n') {
            out.append(QChar('\n'));  // line breaks between the lines of a file
            continue;
        }
        out.append(QChar(static_cast<char16_t>(Cp437ToUnicode(b))));
    }
    return out;
}

std::string QStringToCp437(const QString& text)
{
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    for (QChar c : text) {
        char16_t u = c.unicode();
        if (u == '\n') {
            out.push_back('\n');
            continue;
        }
        int b = UnicodeToCp437(u);
        out.push_back(static_cast<char>(b < 0 ? '?' : b));
    }
    return out;
}

}  // namespace fv
