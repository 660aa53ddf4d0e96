#pragma once
// A TrueType font cut down for embedding in a PDF file: the tables a viewer
// needs to draw its glyphs, the glyph outlines only of the glyphs in use (and
// of the parts composite ones are made of). Every glyph keeps its number, so
// the text drawn with the font names the glyphs as the font itself does.
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>

namespace fv {

// A table of the font by its four-letter tag ("glyf", "cvt " ...); empty when
// the font has none.
using FontTables = std::function<std::string(std::string_view tag)>;

// What a PDF font descriptor says of a font, in its own units.
struct TrueTypeMetrics {
    int unitsPerEm = 1000;
    int ascender = 0, descender = 0;  // of the horizontal header
    int xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    double italicAngle = 0;
    int underlineThickness = 0;
};

// The font's metrics from its head, hhea and post tables; throws
// std::runtime_error for a font without them.
TrueTypeMetrics MetricsOf(const FontTables& tables);

// The font's PostScript name (entry 6 of its name table); empty when it has
// none.
std::string PostScriptNameOf(const FontTables& tables);

// The font program with the tables head, hhea, maxp, loca, glyf, hmtx and,
// when the font has them, OS/2 and name; glyf holds the outlines of `glyphs`
// only. The hinting is left out, the font's programs and every glyph's own
// instructions: a printer and a viewer draw the outlines as they are, as Qt's
// own PDF files have them (a renderer that runs a glyph's instructions would
// fit it to its pixels otherwise). Throws std::runtime_error for a font whose
// tables do not hold together.
std::string SubsetTrueType(const FontTables& tables, const std::set<std::uint16_t>& glyphs);

}  // namespace fv
