// The program's own PDF canvas against Qt's PDF printer on the same drawing:
// the same pages on the same paper, the same fonts (another font where the
// first lacks a character, as Qt takes it), every word at the same place, and
// pictures of the pages apart only where a glyph's edge is antialiased (Qt
// embeds each glyph's outline redrawn, the canvas the font's own). Control
// bytes are drawn as their code page 437 glyphs, a line feed as nothing.
#include "printing/forms/pdf_canvas.hpp"
#include "printing/forms/printer_canvas.hpp"
#include "support/case_names.hpp"
#include "support/pdf_tools.hpp"
#include "support/temp_profile.hpp"

#include <QDir>
#include <QFile>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace fv {
namespace {

struct Drawing {
    const char* what;
    QPageSize paper;
    bool wholeSheet;  // the page is the whole sheet (the PCL modes' sheets)
    std::function<void(Canvas&)> draw;
    int resolution = 1200;  // dots an inch of the layout: Qt's PDF printer's, or a printer's
};

void PrintTo(const Drawing& d, std::ostream* os)
{
    *os << d.what;
}

std::string EveryByte(unsigned char from, unsigned char to)
{
    std::string bytes;
    for (unsigned b = from; b <= to; ++b)
        bytes.push_back(static_cast<char>(b));
    return bytes;
}

const Drawing kDrawings[] = {
    {"driver rows on two landscape sheets", QPageSize(QPageSize::Letter), false,
     [](Canvas& c) {
         c.SetOrientation(PageOrientation::Landscape);
         DrawDocument(c, [&] {
             c.SetFont("Courier New", 7, true);
             c.DrawText(306, 251, "Quillmarsh Furlview race data for Thu 26-Nov-2015");
             c.DrawText(306, 371, EveryByte(0x20, 0x7E));
             c.DrawText(6300, 371, "  the right panel  ");
             c.NewPage();
             c.DrawText(306, 251, "second sheet (with) \\ and  blanks");
         });
     }},
    {"two sizes and every byte above the blank", QPageSize(QPageSize::Letter), false,
     [](Canvas& c) {
         c.SetOrientation(PageOrientation::Portrait);
         DrawDocument(c, [&] {
             c.SetFont("Courier New", 18, true);
             c.DrawText(600, 300, "Simulcast  Thu 26-Nov-2015");
             c.SetFont("Courier New", 12, true);
             c.DrawText(600, 900, std::string(1, '\0') + EveryByte(0x01, 0x1F) + "\x7F");
             c.DrawText(600, 1200, EveryByte(0xB0, 0xDF));
             c.DrawText(600, 1500, EveryByte(0x80, 0xAF) + EveryByte(0xE0, 0xFF));
         });
     }},
    {"the whole sheet of legal paper", QPageSize(QPageSize::Legal), true,
     [](Canvas& c) {
         c.SetOrientation(PageOrientation::Landscape);
         DrawDocument(c, [&] {
             c.SetFont("DejaVu Sans Mono", 8, false);
             c.DrawText(0, 0, "top left corner of the sheet");
             c.DrawText(9000, 5000, "\xC9\xCD\xCD\xBB box \xB3 \xC8\xCD\xBC");
         });
     }},
    // A driver mode as the printer lays it out: rows that begin on an edge
    // of the pictures' pixels (the margin of 83 dots and 637 make 720, six
    // dots a pixel), where the page's matrix rounded another way than Qt's
    // would move every glyph by a pixel.
    {"rows on the edges of the pixels at 600 dots an inch", QPageSize(QPageSize::A4), false,
     [](Canvas& c) {
         c.SetOrientation(PageOrientation::Portrait);
         DrawDocument(c, [&] {
             c.SetFont("Liberation Mono", 7, true);
             for (int row = 0; row < 8; ++row)
                 c.DrawText(637, 143 + 104 * row, "Race 1   8.0f Dirt   OC 50000   Furlview Data Service");
         });
     },
     600},
};

class PdfCanvasLooks : public ::testing::TestWithParam<Drawing> {};


std::string Lines(const std::string& text, const QString& starting)
{
    std::string kept;
    for (const QString& line : QString::fromStdString(text).split('\n'))
        if (line.startsWith(starting))
            kept += line.simplified().toStdString() + "\n";
    return kept;
}

// The pages drawn as grey pictures, one byte a pixel.
std::vector<QByteArray> Pictures(const std::string& pdf, const std::string& prefix, int dotsAnInch)
{
    RunTool("pdftoppm", {"-r", QString::number(dotsAnInch), "-gray", QString::fromStdString(pdf), QString::fromStdString(prefix)});
    std::vector<QByteArray> pages;
    QDir folder(QString::fromStdString(prefix).section('/', 0, -2));
    const QString stem = QString::fromStdString(prefix).section('/', -1);
    for (const QString& name : folder.entryList({stem + "-*.pgm"}, QDir::Files, QDir::Name)) {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        pages.push_back(file.readAll());
    }
    return pages;
}

TEST_P(PdfCanvasLooks, AsQtsPdfOfTheSameDrawing)
{
    const Drawing& d = GetParam();
    TempFolder folder;
    const std::string qt = folder.path() + "qt.pdf", own = folder.path() + "own.pdf";
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setResolution(d.resolution);
        printer.setOutputFileName(QString::fromStdString(qt));
        printer.setFullPage(d.wholeSheet);
        printer.setPageSize(d.paper);
        PrinterCanvas canvas(printer);
        d.draw(canvas);
    }
    {
        // Qt's PDF printer: margins of 10 points.
        PdfCanvas canvas(own, QPageLayout(d.paper, QPageLayout::Portrait, QMarginsF(10, 10, 10, 10)), d.resolution,
                         "Furlview");
        if (d.wholeSheet)
            canvas.UseWholeSheet(d.paper);
        d.draw(canvas);
    }

    auto info = [](const std::string& pdf) {
        return Lines(RunTool("pdfinfo", {QString::fromStdString(pdf)}), "Page");
    };
    EXPECT_EQ(info(own), info(qt));
    // The fonts by name (the canvas names a font once for each size it is
    // drawn in, all of them with the one program embedded).
    auto fonts = [](const std::string& pdf) {
        std::set<std::string> names;
        for (const QString& line : QString::fromStdString(RunTool("pdffonts", {QString::fromStdString(pdf)})).split('\n').mid(2))
            if (!line.isEmpty())
                names.insert(line.section(' ', 0, 0, QString::SectionSkipEmpty).toStdString());
        return names;
    };
    EXPECT_EQ(fonts(own), fonts(qt));

    const std::vector<PdfWord> ownWords = PdfWords(own), qtWords = PdfWords(qt);
    ASSERT_EQ(ownWords.size(), qtWords.size());
    for (std::size_t i = 0; i < qtWords.size(); ++i) {
        EXPECT_EQ(ownWords[i].text, qtWords[i].text);
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(ownWords[i].box[k], qtWords[i].box[k], 0.01) << qtWords[i].text;
    }

    // At 72 dots an inch, or at a sixth of a printer's dots.
    const int dotsAnInch = d.resolution == 1200 ? 72 : d.resolution / 6;
    const std::vector<QByteArray> ownPages = Pictures(own, folder.path() + "own", dotsAnInch),
                                  qtPages = Pictures(qt, folder.path() + "qt", dotsAnInch);
    ASSERT_EQ(ownPages.size(), qtPages.size());
    for (std::size_t p = 0; p < qtPages.size(); ++p) {
        ASSERT_EQ(ownPages[p].size(), qtPages[p].size());
        int worst = 0;
        for (qsizetype i = 0; i < qtPages[p].size(); ++i)
            worst = std::max(worst, std::abs(static_cast<unsigned char>(ownPages[p][i]) - static_cast<unsigned char>(qtPages[p][i])));
        EXPECT_LE(worst, 24) << "page " << p + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Drawings, PdfCanvasLooks, ::testing::ValuesIn(kDrawings),
                         [](const ::testing::TestParamInfo<Drawing>& info) { return CaseName(info.param.what); });

}  // namespace
}  // namespace fv
