// The print preview and the PDF file of the current print mode, from the main
// window, on the sample day.
#include "platform/core/clock.hpp"
#include "platform/core/text_lines.hpp"
#include "platform/widgets/qt_text.hpp"
#include "platform/widgets/status_note.hpp"
#include "printing/page_reader.hpp"
#include "printing/pcl_painter.hpp"
#include "printing/print_job.hpp"
#include "printing/print_modes.hpp"
#include "platform/cups/printers.hpp"
#include "printing/forms/driver_printer.hpp"
#include "printing/forms/pdf_canvas.hpp"
#include "printing/forms/print_preview.hpp"
#include "printing/win_composer.hpp"
#include "sampleday/sample_day.hpp"
#include "state/folder_tree.hpp"
#include "support/pdf_tools.hpp"
#include "support/program_fixture.hpp"
#include "support/recording_canvas.hpp"
#include "support/special_files.hpp"

#include <QAction>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QApplication>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <utility>

namespace fv {
namespace {

class PrintPreview : public ShownProgram {
protected:
    void SetUp() override
    {
        SetFixedNow(LocalTime{2015, 11, 26, 14, 5, 33, 4});
        StartShown();
        ASSERT_GT(program->list().itemCount(), 30);
    }
    void TearDown() override
    {
        SetPreviewInspector(nullptr);
        SetFixedNow(std::nullopt);
    }

    // Leaves only the first E report checked and returns its name.
    std::string CheckOneEReport()
    {
        ReportList& list = program->list();
        std::string name;
        for (int row = 0; row < list.itemCount(); ++row) {
            const bool take = name.empty() && list.itemText(row).rfind("E", 0) == 0;
            list.setChecked(row, take);
            if (take)
                name = list.itemText(row);
        }
        return name;
    }

};

// What the preview shows, and how many sheets the same print file makes when
// the mode's composer prints it, both read while the preview is open.
struct Opened {
    int pages = -1;
    int sheets = -1;
    bool previewOffersPdf = false;
};

Opened OpenPreview(StartedProgram& program, int mode)
{
    Opened opened;
    program.state.Print.mode = mode;
    const std::string base = program.state.BaseFolder;
    SetPreviewInspector([&](QPrintPreviewDialog& dialog) {
        opened.pages = dialog.findChild<QPrintPreviewWidget*>()->pageCount();
        for (QAction* action : dialog.findChild<QToolBar*>()->actions())
            opened.previewOffersPdf |= action->objectName() == "PreviewSavePdf";
        if (PrintModeAt(mode).family == PrintFamily::Pcl) {
            opened.sheets = static_cast<int>(ReadPclFile(CaselessPath(base, kPclOutputFile)).sheets.size());
        } else {
            RecordingCanvas canvas;
            ComposeWIN(base, kPrintFile, PrintModeAt(mode).letter, canvas);
            opened.sheets = static_cast<int>(canvas.Sheets().size());
        }
    });
    program.form->findChild<QAction*>("PreviewMenu")->trigger();
    return opened;
}

TEST_F(PrintPreview, ShowsEverySheetOfTheModeAndRemovesTheWorkFiles)
{
    for (int mode : {3, 7, 4}) {
        SCOPED_TRACE(mode);
        const Opened opened = OpenPreview(*program, mode);
        EXPECT_GT(opened.sheets, 20);
        EXPECT_EQ(opened.pages, opened.sheets);
        EXPECT_TRUE(opened.previewOffersPdf);
        EXPECT_FALSE(profile.Exists("QuillmarshData/Furlview/Furlview.PRN"));
        EXPECT_FALSE(profile.Exists("QuillmarshData/Furlview/Furlview.PCL"));
    }
    EXPECT_TRUE(program->messages.texts.empty());
}

TEST_F(PrintPreview, OpensAsAModalWindowUntilClosed)
{
    program->state.Print.mode = 7;
    int pages = -1;
    WhileOpen<QPrintPreviewDialog>([this] { Trigger("PreviewMenu"); },
                                   [&](QPrintPreviewDialog& dialog) {
                                       pages = dialog.findChild<QPrintPreviewWidget*>()->pageCount();
                                       dialog.reject();
                                   });
    EXPECT_GT(pages, 20);
    EXPECT_FALSE(profile.Exists("QuillmarshData/Furlview/Furlview.PCL"));
}

TEST_F(PrintPreview, SavesItsSheetsAsAPdfFromTheToolBar)
{
    CheckOneEReport();
    program->state.Print.mode = 4;
    SetPreviewInspector([&](QPrintPreviewDialog& dialog) {
        SetNextFileAnswer(profile.path() + "view.pdf");
        for (QAction* action : dialog.findChild<QToolBar*>()->actions())
            if (action->objectName() == "PreviewSavePdf")
                action->trigger();
    });
    Trigger("PreviewMenu");
    EXPECT_TRUE(program->messages.texts.empty());
    EXPECT_EQ(ReadBytes(profile.path() + "view.pdf").substr(0, 5), "%PDF-");
    EXPECT_EQ(StatusNoteText(program->form).toStdString(), "Saved as PDF: " + profile.path() + "view.pdf");
}

// From the keyboard: the tool bar's buttons take no focus, so its commands
// have keys.
TEST_F(PrintPreview, CtrlSInTheOpenPreviewSavesItsSheetsAsAPdf)
{
    CheckOneEReport();
    program->state.Print.mode = 4;
    // The preview's commands wait while its sheets are painted, with the
    // event loop turning: the keys go to it once they are painted.
    SetPreviewInspector([&](QPrintPreviewDialog& dialog) {
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.isActiveWindow(); }));
        SetNextFileAnswer(profile.path() + "keys.pdf");
        QTest::keyClick(&dialog, Qt::Key_S, Qt::ControlModifier);
        dialog.reject();
    });
    Trigger("PreviewMenu");
    EXPECT_TRUE(program->messages.texts.empty());
    EXPECT_EQ(ReadBytes(profile.path() + "keys.pdf").substr(0, 5), "%PDF-");
}

TEST_F(PrintPreview, NothingCheckedOpensNothingAndSaysSo)
{
    program->form->findChild<QPushButton*>("clearALL")->click();
    bool opened = false;
    SetPreviewInspector([&](QPrintPreviewDialog&) { opened = true; });
    Trigger("PreviewMenu");
    Trigger("SavePdfMenu");  // asks no file name either: no answer is queued
    EXPECT_FALSE(opened);
    EXPECT_EQ(program->messages.texts, (std::vector<std::string>{"No report is checked.", "No report is checked."}));
}

TEST_F(PrintPreview, AReportCarryingPrinterCommandsPreviewsThemAsText)
{
    // A report whose text carries an escape sequence and a tab of its own:
    // the PCL stream holds them as blanks, so the preview opens as PRINT
    // would print.
    const std::string name = CheckOneEReport();
    const std::string path = profile.Base(name);
    std::string bytes = ReadBytes(path);
    bytes.insert(bytes.find("\r\n") + 2, "\x1B*p100X\tend\r\n");
    profile.Write("QuillmarshData/Furlview/" + name, bytes);
    bool opened = false;
    SetPreviewInspector([&](QPrintPreviewDialog&) { opened = true; });
    program->state.Print.mode = 6;
    Trigger("PreviewMenu");
    EXPECT_TRUE(opened);
    EXPECT_TRUE(program->messages.texts.empty());
    EXPECT_FALSE(profile.Exists("QuillmarshData/Furlview/Furlview.PCL"));
}

// A text with its runs of blanks made one and none at either end.
std::string Squeezed(const std::string& text)
{
    std::string squeezed;
    for (char c : text) {
        if (c == '\f' || (c == ' ' && (squeezed.empty() || squeezed.back() == ' ')))
            continue;
        squeezed.push_back(c);
    }
    while (!squeezed.empty() && squeezed.back() == ' ')
        squeezed.pop_back();
    return squeezed;
}

// The text of a PDF file in the order it was drawn, each line with its runs
// of blanks made one.
std::vector<std::string> PdfLines(const std::string& pdf)
{
    const std::string text = RunTool("pdftotext", {"-raw", "-enc", "UTF-8", QString::fromStdString(pdf), "-"});
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line, '\n');)
        if (std::string squeezed = Squeezed(line); !squeezed.empty())
            lines.push_back(squeezed);
    return lines;
}

struct PdfCase {
    const char* name;
    int mode;
};
void PrintTo(const PdfCase& c, std::ostream* os) { *os << c.name; }

class PdfOfMode : public PrintPreview, public ::testing::WithParamInterface<PdfCase> {};

TEST_P(PdfOfMode, HoldsTheReportsRowsInOrder)
{
    const std::string report = CheckOneEReport();
    program->state.Print.mode = GetParam().mode;
    // A name without an extension gets ".pdf".
    SetNextFileAnswer(profile.path() + "day");
    Trigger("SavePdfMenu");
    ASSERT_TRUE(program->messages.texts.empty()) << program->messages.texts[0];
    ASSERT_TRUE(profile.Exists("day.pdf"));
    EXPECT_EQ(StatusNoteText(program->form).toStdString(), "Saved as PDF: " + profile.path() + "day.pdf");
    EXPECT_FALSE(profile.Exists("QuillmarshData/Furlview/Furlview.PRN"));

    // Every non-blank row of the report's pages, stamped as PRINT stamps
    // it, in the mode's characters: code page 437 in PCL, plain stand-ins
    // through the driver (which skips pages of a single line).
    TempFolder folder;
    folder.Write(report, ReadBytes(profile.Base(report)));
    WritePrintFile(folder.path(), {{report, true}}, MakePrintStamp(Now()));
    const bool pcl = PrintModeAt(GetParam().mode).family == PrintFamily::Pcl;
    std::vector<std::string> expected;
    ReportStream input(folder.path() + kPrintFile);
    ReportPage page;
    while (!input.AtEnd()) {
        ReadReportPage(input, pcl ? PageVariant::Pcl : PageVariant::Driver, page);
        if (!pcl && page.LineCount() < 2)
            continue;
        for (std::size_t i = 0; i < page.LineCount(); ++i)
            if (!IsBlankLine(page.Line(i)))
                expected.push_back(Squeezed(Cp437ToQString(page.Line(i)).toStdString()));
    }
    ASSERT_GT(expected.size(), 40u);

    const std::vector<std::string> lines = PdfLines(profile.path() + "day.pdf");
    std::size_t found = 0;
    for (const std::string& line : lines)
        if (found < expected.size() && line == expected[found])
            ++found;
    EXPECT_EQ(found, expected.size()) << "first row not found in order: " << expected[std::min(found, expected.size() - 1)];
}

INSTANTIATE_TEST_SUITE_P(Modes, PdfOfMode,
                         ::testing::Values(PdfCase{"PclLandscape", 7}, PdfCase{"DriverPortrait", 2}),
                         [](const ::testing::TestParamInfo<PdfCase>& info) { return std::string(info.param.name); });

// Save as PDF onto what stands at the chosen name: a link has the file it
// leads to written and stays a link; what is no regular file is refused with
// its name and the reason, and stays as it was.
TEST_F(PrintPreview, SaveAsPdfWritesWhereALinkLeadsAndReplacesNothingButAFile)
{
    CheckOneEReport();
    program->state.Print.mode = 7;
    ForEachReplacementTarget([this](const ReplacementTarget& c, const TempFolder& out, const std::string& path) {
        program->messages.texts.clear();
        SetNextFileAnswer(path);
        Trigger("SavePdfMenu");
        if (c.written) {
            EXPECT_TRUE(program->messages.texts.empty()) << program->messages.texts[0];
            EXPECT_EQ(out.Read(c.written).substr(0, 5), "%PDF-");
        } else {
            ASSERT_EQ(program->messages.texts.size(), 1u);
            EXPECT_NE(program->messages.texts[0].find("\"" + path + "\""), std::string::npos) << program->messages.texts[0];
            EXPECT_NE(program->messages.texts[0].find(c.refusal), std::string::npos) << program->messages.texts[0];
        }
        EXPECT_FALSE(profile.Exists("QuillmarshData/Furlview/Furlview.PRN"));
    });
}

// The page of a PDF file, made without the print scheduler, is the one the
// driver path's QPrinter gives a document when no printer says otherwise
// (as without a scheduler, or on a raw queue): A4 portrait with 10-point
// margins, or the paper, orientation and margins confirmed in the printer
// set-up.
TEST(PdfPage, IsTheDriverPrintersPageWithoutAPrinter)
{
    auto paper = [](const char* name, PaperOrientation orientation, std::optional<PageMargins> margins = {}) {
        PrinterSettings settings;
        settings.paperName = name;
        settings.orientation = orientation;
        settings.margins = margins;
        return settings;
    };
    const std::optional<PrinterSettings> confirmed[] = {std::nullopt,
                                                        PrinterSettings{},
                                                        paper("Letter", PaperOrientation::Portrait),
                                                        paper("Legal", PaperOrientation::Landscape),
                                                        paper("A5", PaperOrientation::Portrait),
                                                        paper("Letter", PaperOrientation::Portrait, PageMargins{36, 18, 24, 30})};
    for (const std::optional<PrinterSettings>& page : confirmed) {
        SCOPED_TRACE(page ? page->paperName + (page->orientation == PaperOrientation::Landscape ? " landscape" : "")
                          : std::string("list not read"));
        FixedPrinterList printers({}, "");
        if (page)
            printers.ChoosePrinter(-1, *page);
        const QPageLayout pdf = PdfPageLayout(printers);
        const std::unique_ptr<QPrinter> driver = MakeDriverPrinter(printers);
        EXPECT_EQ(driver->resolution(), kDriverResolution);
        EXPECT_EQ(pdf.pageSize().id(), driver->pageLayout().pageSize().id());
        EXPECT_EQ(pdf.orientation(), driver->pageLayout().orientation());
        EXPECT_EQ(pdf.fullRectPoints(), driver->pageLayout().fullRectPoints());
        EXPECT_EQ(pdf.paintRectPixels(kDriverResolution), driver->pageLayout().paintRectPixels(kDriverResolution));
    }
}

// A PCL mode's PDF file, painted sheet by sheet as the stream is read, holds
// the same bytes as one painted from the whole job.
TEST(PclPdf, PaintedSheetBySheetHoldsTheBytesOfTheWholeJob)
{
    const auto withoutDate = [](std::string pdf) {
        const std::size_t at = pdf.find("/CreationDate");
        return at == std::string::npos ? pdf : pdf.erase(at, pdf.find(')', at) - at);
    };
    for (const auto& [mode, legal] : {std::pair{7, false}, std::pair{4, true}}) {
        SCOPED_TRACE(mode);
        TempFolder folder;
        folder.Write(kPrintFile, sampleday::MakeDayText({}));
        FixedPrinterList printers({}, "");
        const ModeSheets sheets(folder.path(), mode, PaperOptions{legal, false});
        SavePdf(sheets, folder.path() + "streamed.pdf", printers);

        PdfCanvas canvas(folder.path() + "whole.pdf", PdfPageLayout(printers), kDriverResolution, "Furlview");
        canvas.UseWholeSheet(QPageSize(legal ? QPageSize::Legal : QPageSize::Letter));
        PaintPclJob(ReadPclFile(folder.path() + kPclOutputFile), canvas);
        const std::string streamed = folder.Read("streamed.pdf");
        ASSERT_GT(streamed.size(), 10000u);
        EXPECT_TRUE(withoutDate(streamed) == withoutDate(folder.Read("whole.pdf")));
    }
}

TEST_F(PrintPreview, ACancelledFilePromptWritesNothing)
{
    CheckOneEReport();
    SetNextFileAnswer(std::nullopt);
    Trigger("SavePdfMenu");
    EXPECT_TRUE(program->messages.texts.empty());
    EXPECT_TRUE(StatusNoteText(program->form).isEmpty());
    EXPECT_FALSE(profile.Exists("QuillmarshData/Furlview/Furlview.PRN"));
}

}  // namespace
}  // namespace fv
