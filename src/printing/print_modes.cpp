#include "printing/print_modes.hpp"

namespace fv {

namespace {
constexpr std::string_view kModeTexts[kPrintModeCount] = {
    "     WIN Portrait 9pt        ",
    "     WIN  *reserved*         ",
    "     WIN Portrait 7pt        ",
    "     WIN Landscape 7pt       ",
    "     PCL Portrait 10pt       ",
    "     PCL  *reserved*         ",
    "     PCL Portrait 6pt        ",
    "     PCL Landscape 6pt       ",
};
}  // namespace

std::string_view PrintModeText(int mode)
{
    return kModeTexts[static_cast<unsigned>(mode) & 7u];
}

char LayoutLetter(int mode)
{
    return static_cast<char>('J' - (mode & 3));
}

bool IsPclMode(int mode)
{
    return (mode & 7) >= 4;
}

std::optional<std::size_t> LayoutRow(char letter)
{
    switch (letter) {
    case 'G': return 0;
    case 'H': return 1;
    case 'I':
    case 'J': return 2;
    default: return std::nullopt;
    }
}

}  // namespace fv
