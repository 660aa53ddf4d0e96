// The QPrinter canvas for real: the driver composer prints a small print file
// into a PDF file, which is read back with the poppler tools.
#include "printing/forms/printer_canvas.hpp"
#include "printing/win_composer.hpp"
#include "support/pdf_tools.hpp"
#include "support/temp_profile.hpp"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace fv {
namespace {

std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find(separator, start)) != std::string::npos; start = end + 1)
        parts.push_back(text.substr(start, end - start));
    parts.push_back(text.substr(start));
    return parts;
}

std::string Trimmed(const std::string& s)
{
    std::size_t first = s.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// The non-blank lines of each page of a PDF, as pdftotext -layout lays them out.
std::vector<std::vector<std::string>> PageLines(const std::string& pdf)
{
    std::vector<std::vector<std::string>> pages;
    for (const std::string& page : Split(RunTool("pdftotext", {"-layout", QString::fromStdString(pdf), "-"}), '\f')) {
        std::vector<std::string> lines;
        for (const std::string& line : Split(page, '\n'))
            if (!Trimmed(line).empty())
                lines.push_back(Trimmed(line));
        pages.push_back(lines);
    }
    if (!pages.empty() && pages.back().empty())
        pages.pop_back();  // after the last form feed
    return pages;
}

// Runs of blanks as one blank: pdftotext places small text on a grid of its
// own, which may narrow two blanks to one.
std::vector<std::vector<std::string>> Squeezed(std::vector<std::vector<std::string>> pages)
{
    for (std::vector<std::string>& page : pages)
        for (std::string& line : page)
            line = QString::fromStdString(line).simplified().toStdString();
    return pages;
}

class PdfCanvas : public ::testing::Test {
protected:
    PdfCanvas()
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf));
        printer.setPageSize(QPageSize(QPageSize::Letter));
    }

    TempFolder folder;
    std::string pdf = folder.path() + "out.pdf";
    QPrinter printer{QPrinter::HighResolution};
};

TEST_F(PdfCanvas, ComposedRowsComeOutInOrderInTheBoldFace)
{
    const std::string input =
        "\xC9\xCD\xCD\xCD\xBB  ID: 7 14:05:09 0000\r\n"
        "\xBA ONE \xBA  first row\r\n"
        "\xC8\xCD\xCD\xCD\xBC\r\n"
        "\r\n"
        "second group\r\n"
        "\x0C"
        "next page\r\n"
        "last row \xB1\xB1\r\n";
    folder.Write("Furlview.PRN", input);
    {
        PrinterCanvas canvas(printer);
        ComposeWIN(folder.path(), "Furlview.PRN", 'H', canvas);
    }
    const std::vector<std::vector<std::string>> expected = {
        {"+---+ ID: 7 14:05:09 0000", "| ONE | first row", "+---+", "second group"},
        {"next page", "last row **"},
    };
    EXPECT_EQ(Squeezed(PageLines(pdf)), expected);

    const std::string fonts = RunTool("pdffonts", {QString::fromStdString(pdf)});
    EXPECT_NE(fonts.find("LiberationMono-Bold"), std::string::npos) << fonts;
    EXPECT_EQ(fonts.find("LiberationMono-Regular"), std::string::npos) << fonts;
}

// A text's top left corner is where it was drawn: the first row's top stands at
// device y 75 + the top margin, and its size is the font's at the printer's
// resolution (7 pt, not 7 screen pixels scaled up).
TEST_F(PdfCanvas, TextTopLeftCornerIsTheDrawnPosition)
{
    PrinterCanvas canvas(printer);
    canvas.SetOrientation(PageOrientation::Portrait);
    const double toPoints = 72.0 / printer.resolution();
    const QRectF paint = printer.pageLayout().paintRect(QPageLayout::Point);
    EXPECT_NEAR(canvas.PageWidth() * toPoints, paint.width(), 1);
    EXPECT_NEAR(canvas.PageHeight() * toPoints, paint.height(), 1);
    canvas.BeginDocument();
    canvas.SetFont("Courier New", 7, true);
    canvas.DrawText(1200, 1200, "Mark");
    canvas.EndDocument();

    const std::string bbox = RunTool("pdftotext", {"-bbox", QString::fromStdString(pdf), "-"});
    QRegularExpression word(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">Mark<)re");
    QRegularExpressionMatch m = word.match(QString::fromStdString(bbox));
    ASSERT_TRUE(m.hasMatch()) << bbox;
    EXPECT_NEAR(m.captured(1).toDouble(), paint.left() + 72, 0.5);
    EXPECT_NEAR(m.captured(2).toDouble(), paint.top() + 72, 0.75);
    // Four characters of a 7 pt face whose advance is 0.6 em.
    EXPECT_NEAR(m.captured(3).toDouble() - m.captured(1).toDouble(), 4 * 0.6 * 7, 0.2);
    EXPECT_NEAR(m.captured(4).toDouble() - m.captured(2).toDouble(), 7, 1.5);
}

TEST_F(PdfCanvas, LandscapeSwapsThePageAndPanelsShareASheet)
{
    PrinterCanvas canvas(printer);
    canvas.SetOrientation(PageOrientation::Portrait);
    const int portraitWidth = canvas.PageWidth(), portraitHeight = canvas.PageHeight();
    canvas.SetOrientation(PageOrientation::Landscape);
    EXPECT_EQ(canvas.PageWidth(), portraitHeight);
    EXPECT_EQ(canvas.PageHeight(), portraitWidth);
    EXPECT_GT(canvas.PageWidth(), canvas.PageHeight());

    // 91 lines: two panels of 45 lines, side by side on one landscape sheet.
    std::string input;
    for (int i = 0; i < 45; ++i)
        input += "left " + std::to_string(i) + "\r\n";
    input += "\r\n";
    for (int i = 0; i < 45; ++i)
        input += "right " + std::to_string(i) + "\r\n";
    folder.Write("Furlview.PRN", input);
    ComposeWIN(folder.path(), "Furlview.PRN", 'G', canvas);
    std::vector<std::vector<std::string>> pages = PageLines(pdf);
    ASSERT_EQ(pages.size(), 1u);
    ASSERT_EQ(pages[0].size(), 45u);
    for (int i = 0; i < 45; ++i) {
        QStringList parts = QString::fromStdString(pages[0][static_cast<std::size_t>(i)])
                                .split(QRegularExpression(" {2,}"));
        EXPECT_EQ(parts, (QStringList{QString("left %1").arg(i), QString("right %1").arg(i)}));
    }
    const std::string info = RunTool("pdfinfo", {QString::fromStdString(pdf)});
    EXPECT_NE(info.find("792 x 612"), std::string::npos) << info;
}

TEST_F(PdfCanvas, PrinterThatCannotBeginNamesItself)
{
    const std::string bad = folder.path() + "missing/out.pdf";
    printer.setOutputFileName(QString::fromStdString(bad));
    PrinterCanvas canvas(printer);
    try {
        canvas.BeginDocument();
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot print on " + bad);
    }
    canvas.AbortDocument();  // nothing begun: nothing to do, no error
}

}  // namespace
}  // namespace fv
