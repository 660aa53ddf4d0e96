#pragma once
// The fonts of a printed page as the program draws them itself, in its PDF
// file and in its preview alike: a font asked for by name, size and weight is
// resolved as Qt resolves it on a device of the page's resolution, and every
// byte of code page 437 is drawn with the glyph Qt's text layout takes for its
// character (from the font asked for, or from another that has the
// character), placed at the advance Qt gives it there. So a row stands in the
// preview exactly where it stands in the PDF file.
#include <QFont>
#include <QImage>
#include <QRawFont>

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace fv {

class PrintFonts {
public:
    // Device units of `resolution` dots an inch.
    explicit PrintFonts(int resolution);

    // One font program as Qt loads it: the same face at every size.
    struct Face {
        QRawFont raw;                      // at one of its sizes, for its tables
        std::array<int, 256> glyphOfCode;  // the glyph a byte stands for; -1 when not drawn with this face
        std::size_t index = 0;             // faces in the order of their first use
    };
    // A face at one size (and one character cell): its advances are its own.
    struct SizedFace {
        Face* face = nullptr;
        QRawFont raw;  // at this size
        double pixelSize = 0;
        double cell = 0;
        std::size_t index = 0;  // sized faces in the order of their first use
    };
    // What a byte of text is drawn as.
    struct Glyph {
        SizedFace* font = nullptr;  // null: nothing is drawn for it
        std::uint16_t glyph = 0;
        double advance = 0;  // in device units
    };
    // A font asked for.
    struct Font {
        QFont font;
        int ascent = 0;   // device units above the baseline
        double cell = 0;  // every character this far after the one before; 0: the glyphs' own advances
        std::array<std::optional<Glyph>, 256> glyphs;
    };

    // The font of this name, size in points and weight; with a cell above 0
    // every character stands that many device units after the one before it
    // (a printer's fixed pitch), whatever the face's own advance.
    Font& FontFor(std::string_view name, double points, bool bold, double cell);
    const Glyph& GlyphOf(Font& font, unsigned char byte);

    // Cuts text drawn with `font` from pen position x into runs of bytes drawn
    // with one sized face: run(font, begin, end, x) with the run's first byte
    // and one past its last, and the pen at its first glyph; font is null for
    // a run of bytes drawn as nothing.
    template <class Run>
    void ForEachRun(Font& font, double x, std::string_view text, Run run)
    {
        for (std::size_t i = 0; i < text.size();) {
            SizedFace* face = GlyphOf(font, static_cast<unsigned char>(text[i])).font;
            const double runX = x;
            std::size_t end = i;
            for (; end < text.size(); ++end) {
                const Glyph& glyph = GlyphOf(font, static_cast<unsigned char>(text[end]));
                if (glyph.font != face)
                    break;
                x += glyph.advance;
            }
            run(face, i, end, runX);
            i = end;
        }
    }

    const std::vector<std::unique_ptr<Face>>& Faces() const { return faces_; }
    const std::vector<std::unique_ptr<SizedFace>>& SizedFaces() const { return sized_; }

private:
    Face& FaceOf(const QRawFont& raw);
    SizedFace& SizedOf(Face& face, const QRawFont& raw, double cell);

    // The paint device fonts are resolved on: its dots an inch are the
    // page's device units.
    QImage device_{1, 1, QImage::Format_Mono};
    std::vector<std::unique_ptr<Face>> faces_;
    std::vector<std::unique_ptr<SizedFace>> sized_;
    std::map<std::tuple<std::string, double, bool, double>, std::unique_ptr<Font>> asked_;
};

}  // namespace fv
