/*
 * Resolves fonts and bytes to glyphs once and keeps the results, so that repeated text costs only
 * lookups. FontFor keeps one font for each name, size, weight and cell. GlyphOf lays a byte out
 * with Qt on its first use and files the glyph under a Face, shared by all its sizes, and a
 * SizedFace. These records are held by unique_ptr and are not removed here, so references and
 * pointers to them stay valid while the containers grow.
 */
#include "printing/forms/print_fonts.hpp"

#include "platform/widgets/qt_text.hpp"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QTextLayout>

namespace fv {

PrintFonts::PrintFonts(int resolution)
{
    // An inch is 0.0254 m and QImage takes whole dots per meter: 600 dots an inch become 23622.
    const int dotsPerMeter = qRound(resolution / 0.0254);
    device_.setDotsPerMeterX(dotsPerMeter);
    device_.setDotsPerMeterY(dotsPerMeter);
}

PrintFonts::Font& PrintFonts::FontFor(std::string_view name, double points, bool bold, double cell)
{
    std::unique_ptr<Font>& asked = asked_[{std::string(name), points, bold, cell}];
    if (!asked) {
        asked = std::make_unique<Font>();
        QFont font(QString::fromStdString(std::string(name)));
        font.setStyleHint(QFont::TypeWriter);
        font.setPointSizeF(points);
        font.setBold(bold);
        asked->font = QFont(font, &device_);
        asked->ascent = QFontMetrics(asked->font, &device_).ascent();
        asked->cell = cell;
    }
    return *asked;
}

PrintFonts::Face& PrintFonts::FaceOf(const QRawFont& raw)
{
    // Names alone could match two different font files, so the head table is compared too. The
    // size is left out, so that one face serves every size.
    const QByteArray head = raw.fontTable("head");
    for (auto& face : faces_)
        if (face->raw.familyName() == raw.familyName() && face->raw.styleName() == raw.styleName() &&
            face->raw.fontTable("head") == head)
            return *face;
    auto face = std::make_unique<Face>();
    face->raw = raw;
    face->glyphOfCode.fill(-1);
    // Taken before the push, the index equals the face's place in faces_.
    face->index = faces_.size();
    faces_.push_back(std::move(face));
    return *faces_.back();
}

PrintFonts::SizedFace& PrintFonts::SizedOf(Face& face, const QRawFont& raw, double cell)
{
    for (auto& s : sized_)
        if (s->face == &face && s->pixelSize == raw.pixelSize() && s->cell == cell)
            return *s;
    auto s = std::make_unique<SizedFace>();
    s->face = &face;
    s->raw = raw;
    s->pixelSize = raw.pixelSize();
    s->cell = cell;
    s->index = sized_.size();
    sized_.push_back(std::move(s));
    return *sized_.back();
}

const PrintFonts::Glyph& PrintFonts::GlyphOf(Font& font, unsigned char byte)
{
    std::optional<Glyph>& glyph = font.glyphs[byte];
    if (glyph)
        return *glyph;
    // Filled before the early returns, so that a byte without a glyph is remembered too, with a
    // null font and the cell as its advance.
    glyph.emplace();
    glyph->advance = font.cell;
    // The character the QPrinter canvas hands Qt for the byte (a line feed
    // stays one, which Qt draws as nothing).
    const char byteChar = static_cast<char>(byte);
    QTextLayout layout(Cp437ToQString(std::string_view(&byteChar, 1)), font.font, &device_);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    if (runs.isEmpty() || runs.front().glyphIndexes().isEmpty())
        return *glyph;
    const QGlyphRun& run = runs.front();
    const QRawFont raw = run.rawFont();
    const auto index = static_cast<std::uint16_t>(run.glyphIndexes().front());
    if (font.cell <= 0)
        glyph->advance = raw.advancesForGlyphIndexes(QList<quint32>{index}).front().x();
    Face& face = FaceOf(raw);
    if (face.glyphOfCode[byte] >= 0 && face.glyphOfCode[byte] != index)
        return *glyph;  // a byte stands for one glyph of a face; never the case for one character
    face.glyphOfCode[byte] = index;
    glyph->font = &SizedOf(face, raw, font.cell);
    glyph->glyph = index;
    return *glyph;
}

}  // namespace fv
