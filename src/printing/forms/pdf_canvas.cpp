#include "printing/forms/pdf_canvas.hpp"

#include "platform/core/files.hpp"
#include "platform/widgets/qt_text.hpp"
#include "printing/forms/print_fonts.hpp"
#include "printing/pdf_file.hpp"
#include "printing/truetype_subset.hpp"

#include <QByteArray>
#include <QDateTime>
#include <QPageSize>
#include <QRawFont>

#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <vector>

namespace fv {

namespace {

// Deflated as PDF's FlateDecode reads it (qCompress puts the length first).
std::string Deflated(std::string_view bytes, int level)
{
    const QByteArray packed = qCompress(reinterpret_cast<const uchar*>(bytes.data()), static_cast<qsizetype>(bytes.size()), level);
    if (packed.size() <= 4)
        throw std::runtime_error("Cannot compress a page of the PDF file.");
    return packed.sliced(4).toStdString();
}

// Page content is written often and read once: the fastest deflate.
constexpr int kContentLevel = 1;
constexpr int kFontLevel = 6;

std::string PdfName(std::string_view name)
{
    std::string out;
    for (const char c : name)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' || c == '+')
            out.push_back(c);
    return out.empty() ? "Font" : out;
}

std::string Number(double value)
{
    std::string out;
    AppendPdfNumber(out, value);
    return out;
}

// A number of the page's matrix as a QPrinter's PDF file has it: nine digits
// in all, the rest cut off rather than rounded. The rows stand on the
// printer's dots, so a matrix rounded the other way would move every glyph
// across a dot's edge where a renderer draws at that resolution.
std::string MatrixNumber(double value)
{
    std::string out = value < 0 ? "-" : "";
    value = std::fabs(value);
    auto whole = static_cast<unsigned long long>(value);
    auto fraction = static_cast<long long>((value - static_cast<double>(whole)) * 1e9);
    if (fraction == 1000000000) {
        ++whole;
        fraction = 0;
    }
    const std::string digits = std::to_string(whole);
    out += digits;
    for (std::size_t i = whole ? digits.size() : 0; i > 0; --i)
        fraction /= 10;
    if (fraction) {
        std::string decimals = std::to_string(fraction);
        decimals.insert(0, (whole ? 9 - digits.size() : 9) - decimals.size(), '0');
        out += "." + decimals;
    }
    return out;
}

std::string Ref(int object)
{
    return std::to_string(object) + " 0 R";
}

// What the document embeds of a face: the glyphs drawn with it, and the
// objects written for it at the end.
struct EmbeddedFace {
    std::set<std::uint16_t> glyphs;
    int descriptor = 0, encoding = 0, toUnicode = 0;
};

// What it writes of a face at one size: a font resource of its own, since
// its widths (the advances, rounded as Qt rounds them at that size) are its
// own.
struct EmbeddedSize {
    std::map<std::uint16_t, double> widths;  // glyph -> advance in thousandths of the size
    std::string resource;                    // "/F3"
    int object = 0;
};

}  // namespace

struct PdfCanvas::Document {
    Document(const std::string& path, OutFile::Replace replace, int resolution) : fonts(resolution), file(path, replace)
    {
        pagesObject = file.NewObject();
        resourcesObject = file.NewObject();
    }

    PrintFonts fonts;
    PdfFile file;
    int pagesObject, resourcesObject;
    std::vector<int> pages;
    std::string content;
    bool pageOpen = false;
    const PrintFonts::SizedFace* pageFont = nullptr;  // the font set on the open page
    PrintFonts::Font* current = nullptr;

    // By the index of the face and of the sized face.
    std::vector<EmbeddedFace> faces;
    std::vector<EmbeddedSize> sizes;

    EmbeddedSize& SizeOf(const PrintFonts::SizedFace& font)
    {
        while (sizes.size() <= font.index) {
            sizes.emplace_back();
            sizes.back().resource = "/F" + std::to_string(sizes.size());
        }
        return sizes[font.index];
    }
    EmbeddedFace& FaceOf(const PrintFonts::Face& face)
    {
        if (faces.size() <= face.index)
            faces.resize(face.index + 1);
        return faces[face.index];
    }
};

PdfCanvas::PdfCanvas(std::string path, const QPageLayout& layout, int resolution, std::string title,
                     OutFile::Replace replace)
    : path_(std::move(path)), layout_(layout), resolution_(resolution), title_(std::move(title)), replace_(replace)
{
}

PdfCanvas::~PdfCanvas()
{
    AbortDocument();
}

void PdfCanvas::UseWholeSheet(const QPageSize& size)
{
    layout_.setMode(QPageLayout::FullPageMode);
    layout_.setPageSize(size);
}

void PdfCanvas::SetOrientation(PageOrientation orientation)
{
    layout_.setOrientation(orientation == PageOrientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

int PdfCanvas::PageWidth() const
{
    return layout_.paintRectPixels(resolution_).width();
}

int PdfCanvas::PageHeight() const
{
    return layout_.paintRectPixels(resolution_).height();
}

void PdfCanvas::BeginDocument()
{
    document_ = std::make_unique<Document>(path_, replace_, resolution_);
    if (fontSet_)
        SetCellFont(std::get<0>(fontKey_), std::get<1>(fontKey_), std::get<2>(fontKey_), std::get<3>(fontKey_));
    NewPage();
}

void PdfCanvas::NewPage()
{
    if (!document_)
        throw std::logic_error("page begun outside a document");
    Document& d = *document_;
    if (d.pageOpen) {
        d.content += "ET\nQ\n";
        const int contents = d.file.NewObject();
        d.file.WriteStream(contents, " /Filter /FlateDecode", Deflated(d.content, kContentLevel));
        const QRect full = layout_.fullRectPoints();
        const int page = d.file.NewObject();
        d.file.WriteObject(page, "<< /Type /Page /Parent " + Ref(d.pagesObject) + " /MediaBox [0 0 " +
                                     std::to_string(full.width()) + " " + std::to_string(full.height()) +
                                     "] /Contents " + Ref(contents) + " /Resources " + Ref(d.resourcesObject) + " >>");
        d.pages.push_back(page);
    }
    // Device units to points, the origin at the printable area's top left
    // corner, as Qt's PDF pages have them.
    const double scale = 72.0 / resolution_;
    const QRect paint = layout_.paintRectPixels(resolution_);
    const bool whole = layout_.mode() == QPageLayout::FullPageMode;
    d.content = "q\n" + MatrixNumber(scale) + " 0 0 " + MatrixNumber(-scale) + " " +
                MatrixNumber(whole ? 0 : scale * paint.left()) + " " +
                MatrixNumber(layout_.fullRectPoints().height() - (whole ? 0 : scale * paint.top())) + " cm\nBT\n";
    d.pageOpen = true;
    d.pageFont = nullptr;
}

void PdfCanvas::SetCellFont(std::string_view name, double points, bool bold, double cell)
{
    fontKey_ = {std::string(name), points, bold, cell};
    fontSet_ = true;
    if (document_)
        document_->current = &document_->fonts.FontFor(name, points, bold, cell);
}

void PdfCanvas::DrawText(int x, int y, std::string_view text)
{
    if (!document_)
        throw std::logic_error("text drawn outside a document");
    Document& d = *document_;
    if (text.empty() || !d.current)
        return;
    PrintFonts::Font& asked = *d.current;
    const int baseline = y + asked.ascent;
    // A run of the bytes drawn with one font, placed where its first glyph goes.
    d.fonts.ForEachRun(asked, x, text, [&](const PrintFonts::SizedFace* font, std::size_t begin, std::size_t end, double runX) {
        if (!font)
            return;
        EmbeddedSize& size = d.SizeOf(*font);
        for (std::size_t i = begin; i < end; ++i) {
            const PrintFonts::Glyph& drawn = d.fonts.GlyphOf(asked, static_cast<unsigned char>(text[i]));
            if (!size.widths.count(drawn.glyph)) {
                size.widths.emplace(drawn.glyph, drawn.advance / font->pixelSize * 1000.0);
                d.FaceOf(*font->face).glyphs.insert(drawn.glyph);
            }
        }
        if (d.pageFont != font) {
            d.content += size.resource + " " + Number(font->pixelSize) + " Tf\n";
            d.pageFont = font;
        }
        d.content += "1 0 0 -1 ";
        AppendPdfNumber(d.content, runX);
        d.content.push_back(' ');
        AppendPdfNumber(d.content, baseline);
        d.content += " Tm ";
        AppendPdfString(d.content, text.substr(begin, end - begin));
        d.content += " Tj\n";
    });
}

void PdfCanvas::EndDocument()
{
    if (!document_)
        return;
    NewPage();  // writes the last page
    Document& d = *document_;

    // Every font: its program once, its byte-to-glyph map, and one resource
    // for each size drawn.
    const std::string systemInfo = "<< /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>";
    std::string fontResources;
    std::vector<std::string> names;
    for (std::size_t f = 0; f < d.fonts.Faces().size(); ++f) {
        const PrintFonts::Face& shared = *d.fonts.Faces()[f];
        EmbeddedFace& face = d.FaceOf(shared);
        const FontTables tables = [&shared](std::string_view tag) {
            const QByteArray table = shared.raw.fontTable(std::string(tag).c_str());
            return std::string(table.constData(), static_cast<std::size_t>(table.size()));
        };
        std::string name = PdfName(PostScriptNameOf(tables));
        if (name == "Font")
            name = PdfName(shared.raw.familyName().toStdString() + "-" + shared.raw.styleName().toStdString());
        names.push_back(name);
        const std::string program = SubsetTrueType(tables, face.glyphs);
        const int fontFile = d.file.NewObject();
        d.file.WriteStream(fontFile, " /Length1 " + std::to_string(program.size()) + " /Filter /FlateDecode",
                           Deflated(program, kFontLevel));
        const TrueTypeMetrics m = MetricsOf(tables);
        auto units = [&m](int value) { return Number(value * 1000.0 / m.unitsPerEm); };
        face.descriptor = d.file.NewObject();
        std::string tag = "FVAAAA+";
        tag[5] = static_cast<char>('A' + f % 26);
        d.file.WriteObject(face.descriptor,
                           "<< /Type /FontDescriptor /FontName /" + tag + name + " /Flags 4 /FontBBox [" +
                               units(m.xMin) + " " + units(m.yMin) + " " + units(m.xMax) + " " + units(m.yMax) +
                               "] /ItalicAngle " + Number(m.italicAngle) + " /Ascent " + units(m.ascender) +
                               " /Descent " + units(m.descender) + " /CapHeight " + units(m.ascender) + " /StemV " +
                               units(m.underlineThickness) + " /FontFile2 " + Ref(fontFile) + " >>");
        // The bytes drawn with the face name its glyphs (whose numbers are the
        // font's character identifiers).
        std::string cmap = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n/CIDSystemInfo " +
                           systemInfo + " def\n/CMapName /Furlview-Bytes-" + std::to_string(f + 1) +
                           " def\n/CMapType 1 def\n1 begincodespacerange\n<00> <FF>\nendcodespacerange\n";
        std::vector<std::pair<int, int>> pairs;
        for (int code = 0; code < 256; ++code)
            if (shared.glyphOfCode[static_cast<std::size_t>(code)] >= 0)
                pairs.emplace_back(code, shared.glyphOfCode[static_cast<std::size_t>(code)]);
        for (std::size_t at = 0; at < pairs.size(); at += 100) {
            const std::size_t n = std::min<std::size_t>(100, pairs.size() - at);
            cmap += std::to_string(n) + " begincidchar\n";
            char line[32];
            for (std::size_t k = at; k < at + n; ++k) {
                std::snprintf(line, sizeof line, "<%02X> %d\n", pairs[k].first, pairs[k].second);
                cmap += line;
            }
            cmap += "endcidchar\n";
        }
        cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
        // What every byte drawn with the face means as text: its code page
        // 437 character; a byte drawn as the missing glyph means nothing.
        std::string toUnicode = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n/CIDSystemInfo << "
                                "/Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n/CMapName /Adobe-Identity-UCS "
                                "def\n/CMapType 2 def\n1 begincodespacerange\n<00> <FF>\nendcodespacerange\n";
        std::vector<int> meaning;
        for (const auto& [code, glyph] : pairs)
            if (glyph != 0)
                meaning.push_back(code);
        for (std::size_t at = 0; at < meaning.size(); at += 100) {
            const std::size_t n = std::min<std::size_t>(100, meaning.size() - at);
            toUnicode += std::to_string(n) + " beginbfchar\n";
            char line[32];
            for (std::size_t k = at; k < at + n; ++k) {
                std::snprintf(line, sizeof line, "<%02X> <%04X>\n", meaning[k],
                              static_cast<unsigned>(Cp437ToQString(std::string(1, static_cast<char>(meaning[k])))[0].unicode()));
                toUnicode += line;
            }
            toUnicode += "endbfchar\n";
        }
        toUnicode += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
        face.toUnicode = d.file.NewObject();
        d.file.WriteStream(face.toUnicode, "", toUnicode);
        face.encoding = d.file.NewObject();
        d.file.WriteStream(face.encoding,
                           " /Type /CMap /CMapName /Furlview-Bytes-" + std::to_string(f + 1) + " /CIDSystemInfo " + systemInfo,
                           cmap);
    }
    for (const auto& sized : d.fonts.SizedFaces()) {
        EmbeddedSize* s = &d.SizeOf(*sized);
        const EmbeddedFace& face = d.FaceOf(*sized->face);
        const std::string& name = names[sized->face->index];
        // Every glyph drawn with its width, runs of glyphs one after another
        // of one width as a range; the default is the width rounded, which
        // some readers take as a whole number only.
        std::string widths;
        double common = 0;
        for (auto at = s->widths.begin(); at != s->widths.end();) {
            auto last = at;
            for (auto next = std::next(at); next != s->widths.end() && next->first == last->first + 1 &&
                                            next->second == at->second;
                 ++next)
                last = next;
            widths += std::to_string(at->first) + " " + std::to_string(last->first) + " ";
            AppendPdfNumber(widths, at->second);
            widths += " ";
            common = at->second;
            at = std::next(last);
        }
        const std::string dw = std::to_string(static_cast<long>(std::lround(common)));
        const int cidFont = d.file.NewObject();
        d.file.WriteObject(cidFont, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + name +
                                        " /CIDSystemInfo " + systemInfo + " /FontDescriptor " +
                                        Ref(face.descriptor) + " /CIDToGIDMap /Identity /DW " + dw + " /W [" +
                                        widths + "] >>");
        s->object = d.file.NewObject();
        d.file.WriteObject(s->object, "<< /Type /Font /Subtype /Type0 /BaseFont /" + name + " /Encoding " +
                                          Ref(face.encoding) + " /DescendantFonts [" + Ref(cidFont) +
                                          "] /ToUnicode " + Ref(face.toUnicode) + " >>");
        fontResources += s->resource + " " + Ref(s->object) + " ";
    }

    d.file.WriteObject(d.resourcesObject, "<< /Font << " + fontResources + ">> /ProcSet [/PDF /Text] >>");
    std::string kids;
    for (int page : d.pages)
        kids += Ref(page) + " ";
    d.file.WriteObject(d.pagesObject, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(d.pages.size()) + " >>");
    const int catalog = d.file.NewObject();
    d.file.WriteObject(catalog, "<< /Type /Catalog /Pages " + Ref(d.pagesObject) + " >>");
    const int info = d.file.NewObject();
    std::string infoText = "<< /Title ";
    AppendPdfString(infoText, title_);
    infoText += " /Producer (Furlview) /CreationDate (D:" +
                QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmss")).toStdString() + "Z) >>";
    d.file.WriteObject(info, infoText);
    d.file.Finish(catalog, info);
    document_.reset();
    ended_ = true;
}

void PdfCanvas::AbortDocument() noexcept
{
    // The file unfinished goes with its writer (an unnamed one leaves nothing).
    document_.reset();
}

}  // namespace fv
