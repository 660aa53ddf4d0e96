#pragma once
// Report text on the screen: code page 437 bytes shown as their glyphs in Qt's
// text widgets, and the glyphs mapped back to the same bytes.
#include <QString>

#include <string>
#include <string_view>

namespace fv {

// LF stays a line break; every other byte becomes its code page 437 glyph.
QString Cp437ToQString(std::string_view bytes);
// Characters with no code page 437 byte become '?'.
std::string QStringToCp437(const QString& text);

}  // namespace fv
