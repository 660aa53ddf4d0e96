// One table of documents drawn on every canvas the program has: the recording
// canvas of the composer tests and the QPrinter canvas (here writing a PDF
// file, read back with the poppler tools). Each must give back the pages, in
// order, with their texts, in the orientation asked for.
#include "printing/canvas.hpp"
#include "platform/widgets/qt_text.hpp"
#include "printing/forms/printer_canvas.hpp"
#include "support/pdf_tools.hpp"
#include "support/recording_canvas.hpp"
#include "support/temp_profile.hpp"

#include <QPageSize>
#include <QPrinter>
#include <QRegularExpression>
#include <QString>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace fv {
namespace {

using Pages = std::vector<std::vector<std::string>>;

struct DocumentCase {
    const char* name;
    PageOrientation orientation;
    Pages pages;  // the texts of each page, top to bottom
};

const std::vector<DocumentCase> kDocuments = {
    {"one portrait page", PageOrientation::Portrait, {{"ONE PAGE"}}},
    {"three pages in order", PageOrientation::Portrait, {{"FIRST"}, {"SECOND", "MORE"}, {"THIRD"}}},
    {"a landscape page", PageOrientation::Landscape, {{"WIDE PAGE", "SECOND ROW"}}},
    {"code page 437 letters", PageOrientation::Portrait, {{"CAF\x82 ESPA\xA5" "A"}}},
};

// Draws a case as the composers draw: orientation first, then one document,
// a NewPage between pages, each row one text at its own position.
void Draw(Canvas& canvas, const DocumentCase& c)
{
    canvas.SetOrientation(c.orientation);
    DrawDocument(canvas, [&] {
        for (std::size_t p = 0; p < c.pages.size(); ++p) {
            if (p > 0)
                canvas.NewPage();
            canvas.SetFont("Courier New", 12, true);
            for (std::size_t row = 0; row < c.pages[p].size(); ++row)
                canvas.DrawText(300, 300 + static_cast<int>(row) * 300, c.pages[p][row]);
        }
    });
}

// The recording canvas: its pages are what it recorded.
struct RecordingSurface {
    RecordingCanvas canvas;
    Canvas& Get() { return canvas; }
    Pages Read()
    {
        Pages pages;
        for (const auto& sheet : canvas.Sheets()) {
            pages.emplace_back();
            for (const CanvasCall& call : sheet)
                pages.back().push_back(call.text);
        }
        return pages;
    }
    bool LastPageLandscape() { return canvas.PageWidth() > canvas.PageHeight(); }
};

// The QPrinter canvas on a PDF file: its pages are read back from the file.
struct PdfSurface {
    TempFolder folder;
    std::string pdf = folder.path() + "out.pdf";
    QPrinter printer{QPrinter::HighResolution};
    std::unique_ptr<PrinterCanvas> canvas;

    PdfSurface()
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf));
        printer.setPageSize(QPageSize(QPageSize::Letter));
        canvas = std::make_unique<PrinterCanvas>(printer);
    }
    Canvas& Get() { return *canvas; }
    Pages Read()
    {
        Pages pages;
        const QString text =
            QString::fromStdString(RunTool("pdftotext", {"-layout", "-enc", "UTF-8", QString::fromStdString(pdf), "-"}));
        for (const QString& page : text.split('\f')) {
            std::vector<std::string> lines;
            for (const QString& line : page.split('\n'))
                if (QString squeezed = line.simplified(); !squeezed.isEmpty())
                    lines.push_back(squeezed.toStdString());
            pages.push_back(lines);
        }
        if (!pages.empty() && pages.back().empty())
            pages.pop_back();
        return pages;
    }
    bool LastPageLandscape()
    {
        const QString info = QString::fromStdString(RunTool("pdfinfo", {QString::fromStdString(pdf)}));
        const QRegularExpressionMatch size = QRegularExpression(R"(Page size:\s+([\d.]+) x ([\d.]+))").match(info);
        EXPECT_TRUE(size.hasMatch()) << info.toStdString();
        return size.captured(1).toDouble() > size.captured(2).toDouble();
    }
};


template <class Surface>
class EveryCanvas : public ::testing::Test {};
using Surfaces = ::testing::Types<RecordingSurface, PdfSurface>;
TYPED_TEST_SUITE(EveryCanvas, Surfaces);

TYPED_TEST(EveryCanvas, GivesBackThePagesInOrderInTheirOrientation)
{
    for (const DocumentCase& c : kDocuments) {
        SCOPED_TRACE(c.name);
        TypeParam surface;
        Draw(surface.Get(), c);
        const bool landscape = c.orientation == PageOrientation::Landscape;
        EXPECT_EQ(surface.Get().PageWidth() > surface.Get().PageHeight(), landscape);
        Pages expected = c.pages;
        if constexpr (std::is_same_v<TypeParam, PdfSurface>)
            for (auto& page : expected)
                for (auto& line : page)
                    line = Cp437ToQString(line).toStdString();  // the PDF's text is UTF-8
        EXPECT_EQ(surface.Read(), expected);
        EXPECT_EQ(surface.LastPageLandscape(), landscape);
    }
}

}  // namespace
}  // namespace fv
