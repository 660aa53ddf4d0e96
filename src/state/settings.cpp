/*
 * Turns four lines of text into a Settings record and back. The last line packs two numbers:
 * reading takes its characters through HexValue and PrintChoiceOf, writing goes through
 * PrintFlagsFor and HexText. Apart from the track letters, ReadOptions changes only the fields
 * whose lines it reaches, so the record must hold usable values beforehand.
 */
#include "state/settings.hpp"

#include "platform/core/text_lines.hpp"

namespace fv {

namespace {
constexpr std::string_view kDigits = "0123456789ABCDEF";

std::string Cut(std::string text)
{
    if (text.size() > kSettingsTextLength)
        text.resize(kSettingsTextLength);
    return text;
}

constexpr std::uint16_t kPrintModeBits = 0x07;
constexpr std::uint16_t kLegalBit = 0x08;
constexpr std::uint16_t kDuplexBit = 0x10;
}  // namespace

PrintChoice PrintChoiceOf(std::uint16_t printFlags)
{
    return {printFlags & kPrintModeBits, {(printFlags & kLegalBit) != 0, (printFlags & kDuplexBit) != 0}};
}

std::uint16_t PrintFlagsFor(const PrintChoice& choice)
{
    return static_cast<std::uint16_t>((choice.mode & kPrintModeBits) | (choice.paper.LegalFlag ? kLegalBit : 0) |
                                      (choice.paper.DuplexFlag ? kDuplexBit : 0));
}

std::string HexText(std::uint32_t value, unsigned width)
{
    std::string text;
    // The body runs at least once, so 0 gives "0" and not an empty text. Digits come lowest first
    // and go in front: 0x1A3 grows as "3", "A3", "1A3".
    do {
        text.insert(text.begin(), kDigits[value & 15]);
        value >>= 4;
    } while (value != 0);
    if (width == 0 || width == text.size())
        return text;
    if (text.size() > width)
        return text.substr(text.size() - width);
    return std::string(width - text.size(), '0') + text;
}

std::uint32_t HexValue(std::string_view text)
{
    std::uint32_t value = 0;
    for (char c : text) {
        char upper = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
        std::size_t digit = kDigits.find(upper);
        // A skipped character does not shift the value: "1-2" gives 18.
        if (digit != std::string_view::npos)
            value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    return value;
}

void ReadOptions(const std::string& path, Settings& settings)
{
    LineReader reader(path);
    std::string* fields[] = {&settings.ReservedLine, &settings.ReportKinds, &settings.TrackLetters,
                             &settings.FlagsLine};
    bool flagsRead = false;
    std::string line;
    for (int i = 0; i < 4 && !reader.AtEnd(); ++i) {
        reader.ReadLine(line);
        *fields[i] = Cut(line);
        flagsRead = i == 3;
    }
    // A file that ends before its fourth line leaves Print and EMax as they were. A missing
    // character is taken from "27". "A5" gives 10, which is mode 2 with legal paper, and EMax 5.
    if (flagsRead) {
        const std::string defaults = "27";
        std::string flags = settings.FlagsLine;
        char first = flags.size() > 0 ? flags[0] : defaults[0];
        char second = flags.size() > 1 ? flags[1] : defaults[1];
        settings.Print = PrintChoiceOf(static_cast<std::uint16_t>(HexValue(std::string_view(&first, 1))));
        settings.EMax = static_cast<std::uint16_t>(HexValue(std::string_view(&second, 1)));
    }
    // Cut drops the added letter from a text that already has 31 characters, so reading and
    // writing in turn cannot lengthen the line further.
    settings.TrackLetters = Cut(settings.TrackLetters + "G");
}

void WriteOptions(const std::string& path, Settings& settings)
{
    LineWriter writer(path, OutFile::Replace::Atomically);
    writer.WriteLine(settings.ReservedLine);
    writer.WriteLine(settings.ReportKinds);
    writer.WriteLine(settings.TrackLetters);
    // Rebuilt from Print and EMax, so a change made to FlagsLine alone is lost here.
    settings.FlagsLine = HexText(PrintFlagsFor(settings.Print), 1) + HexText(settings.EMax, 1);
    writer.WriteLine(settings.FlagsLine);
    writer.Commit();
}

}  // namespace fv
