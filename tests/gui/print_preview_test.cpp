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
#include "printing/forms/preview_form.hpp"
#include "printing/forms/preview_sheets.hpp"
#include "printing/forms/print_preview.hpp"
#include "printing/forms/sheet_view.hpp"
#include "printing/win_composer.hpp"
#include "sampleday/sample_day.hpp"
#include "state/folder_tree.hpp"
#include "support/pdf_tools.hpp"
#include "support/program_fixture.hpp"
#include "support/recording_canvas.hpp"
#include "support/special_files.hpp"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <QRegularExpression>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <tuple>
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
    void TearDown() override { SetFixedNow(std::nullopt); }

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

// The sheets the mode's composer makes of the print file now in the folder.
std::size_t ComposedSheets(const std::string& base, int mode)
{
    if (PrintModeAt(mode).family == PrintFamily::Pcl)
        return ReadPclFile(CaselessPath(base, kPclOutputFile)).sheets.size();
    RecordingCanvas canvas;
    ComposeWIN(base, kPrintFile, PrintModeAt(mode).letter, canvas);
    return canvas.Sheets().size();
}

class Preview : public PrintPreview {
protected:
    // Opens the preview in the mode and runs `act` on it while it is open,
    // with the keyboard in it; the preview is closed with Escape afterwards
    // unless act closed it.
    void WhilePreviewed(int mode, const std::function<void(TPreviewForm&)>& act)
    {
        program->state.Print.mode = mode;
        WhileOpen<TPreviewForm>([this] { Trigger("PreviewMenu"); }, [&](TPreviewForm& preview) {
            preview.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&preview));
            act(preview);
            if (preview.isVisible())
                QTest::keyClick(preview.focusWidget(), Qt::Key_Escape);
        });
    }
    static QSpinBox& Page(TPreviewForm& preview) { return *preview.findChild<QSpinBox*>("PreviewPage"); }
    static void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
    static void Click(TPreviewForm& preview, const char* button)
    {
        QTest::mouseClick(preview.findChild<QToolButton*>(button), Qt::LeftButton);
    }
};

// The preview shows every sheet the mode prints, counted ("Page 1 of 91"),
// and draws only those in sight; its work files go when it closes.
TEST_F(Preview, ShowsEverySheetOfTheModeCountedAndRemovesTheWorkFiles)
{
    for (int mode : {3, 7, 4}) {
        SCOPED_TRACE(mode);
        WhilePreviewed(mode, [&](TPreviewForm& preview) {
            const std::size_t sheets = ComposedSheets(program->state.BaseFolder, mode);
            EXPECT_GT(sheets, 20u);
            EXPECT_EQ(preview.Sheets().Count(), sheets);
            EXPECT_EQ(Page(preview).text().toStdString(), "Page 1 of " + std::to_string(sheets));
            QTest::qWait(50);
            EXPECT_TRUE(preview.Sheets().Holds(0));
            EXPECT_FALSE(preview.Sheets().Holds(sheets - 1));
        });
        EXPECT_TRUE(program->messages.texts.empty());
        EXPECT_FALSE(profile.Exists("QuillmarshData/Furlview/Furlview.PRN"));
        EXPECT_FALSE(profile.Exists("QuillmarshData/Furlview/Furlview.PCL"));
    }
}

// Paging by the keys, the buttons, the page field and the thumbnails; two
// pages side by side page on by two.
TEST_F(Preview, PagesByKeyboardButtonsFieldAndThumbnails)
{
    WhilePreviewed(7, [&](TPreviewForm& preview) {
        const int last = static_cast<int>(preview.Sheets().Count());
        SheetThumbnails& thumbnails = preview.Thumbnails();
        auto at = [&] { return Page(preview).value(); };
        Press(Qt::Key_PageDown);
        EXPECT_EQ(at(), 2);
        EXPECT_EQ(preview.View().Current(), 1u);
        EXPECT_EQ(thumbnails.currentIndex().row(), 1);
        Press(Qt::Key_End);
        EXPECT_EQ(at(), last);
        Press(Qt::Key_PageDown);
        EXPECT_EQ(at(), last);
        Press(Qt::Key_PageUp);
        EXPECT_EQ(at(), last - 1);
        Press(Qt::Key_Home);
        EXPECT_EQ(at(), 1);
        Click(preview, "PreviewNext");
        Click(preview, "PreviewNext");
        EXPECT_EQ(at(), 3);
        Click(preview, "PreviewPrevious");
        EXPECT_EQ(at(), 2);
        Click(preview, "PreviewLast");
        EXPECT_EQ(at(), last);
        Click(preview, "PreviewFirst");
        EXPECT_EQ(at(), 1);

        // Go to a page: its number and Enter.
        Page(preview).setFocus();
        Page(preview).selectAll();
        QTest::keyClicks(&Page(preview), "12");
        Press(Qt::Key_Return);
        EXPECT_EQ(preview.View().Current(), 11u);
        EXPECT_EQ(thumbnails.currentIndex().row(), 11);

        // A thumbnail clicked, and the arrow keys in the strip.
        const QModelIndex fifth = thumbnails.model()->index(4, 0);
        thumbnails.scrollTo(fifth);
        QTest::mouseClick(thumbnails.viewport(), Qt::LeftButton, {}, thumbnails.visualRect(fifth).center());
        EXPECT_EQ(preview.View().Current(), 4u);
        thumbnails.setFocus();
        Press(Qt::Key_Down);
        EXPECT_EQ(at(), 6);

        Click(preview, "PreviewTwoPages");
        EXPECT_EQ(preview.View().Columns(), 2);
        preview.View().setFocus();
        Press(Qt::Key_PageDown);
        EXPECT_EQ(preview.View().Current(), 6u);  // the row of sheets 7 and 8
        Click(preview, "PreviewOnePage");
        EXPECT_EQ(preview.View().Columns(), 1);
    });
    EXPECT_TRUE(program->messages.texts.empty());
}

// Fit page (the start), fit width and the zoom keys: the sheet's size on
// screen follows.
TEST_F(Preview, FitsAndZoomsByKeysAndButtons)
{
    WhilePreviewed(2, [&](TPreviewForm& preview) {
        SheetView& view = preview.View();
        auto zoomShown = [&] { return preview.findChild<QLabel*>("PreviewZoom")->text().toStdString(); };
        const QSize paper = preview.Sheets().PaperPixels();
        const double trueScale = view.logicalDpiX() / double(preview.Sheets().Resolution());
        auto onScreen = [&] { return QSizeF(paper) * (view.Zoom() * trueScale); };
        EXPECT_EQ(view.fit(), SheetView::Fit::Page);
        EXPECT_LE(onScreen().height(), view.viewport()->height());
        EXPECT_GT(onScreen().height(), view.viewport()->height() - 40);

        Click(preview, "PreviewFitWidth");
        EXPECT_EQ(view.fit(), SheetView::Fit::Width);
        EXPECT_NEAR(onScreen().width(), view.viewport()->width() - 28, 2);

        const double before = view.Zoom();
        view.setFocus();
        Press(Qt::Key_Plus, Qt::ControlModifier);
        EXPECT_NEAR(view.Zoom(), before * 1.25, 1e-9);
        EXPECT_EQ(view.fit(), SheetView::Fit::Free);
        EXPECT_EQ(zoomShown(), std::to_string(std::lround(before * 125)) + " %");
        Press(Qt::Key_Minus, Qt::ControlModifier);
        Press(Qt::Key_Minus, Qt::ControlModifier);
        EXPECT_NEAR(view.Zoom(), before / 1.25, 1e-9);
        Click(preview, "PreviewZoomIn");
        EXPECT_NEAR(view.Zoom(), before, 1e-9);
        Click(preview, "PreviewFitPage");
        EXPECT_EQ(view.fit(), SheetView::Fit::Page);
        // The sheet looked at stays in view through the zooms.
        Press(Qt::Key_End);
        Press(Qt::Key_Plus, Qt::ControlModifier);
        EXPECT_EQ(view.Current(), preview.Sheets().Count() - 1);
    });
}

// The strip's thumbnails are made as they come into sight, one a turn, and
// show the sheet: ink on paper.
TEST_F(Preview, MakesTheThumbnailsInSight)
{
    WhilePreviewed(4, [&](TPreviewForm& preview) {
        SheetThumbnails& thumbnails = preview.Thumbnails();
        ASSERT_TRUE(QTest::qWaitFor([&] { return thumbnails.Made() >= 3; }));
        QTest::qWait(100);
        EXPECT_LT(thumbnails.Made(), 20u);
        EXPECT_GT(preview.Sheets().Count(), 40u);
        const QImage strip = thumbnails.viewport()->grab().toImage().convertToFormat(QImage::Format_Grayscale8);
        const QRect first = thumbnails.visualRect(thumbnails.model()->index(0, 0)).adjusted(20, 10, -20, -24);
        int ink = 0;
        for (int y = first.top(); y < first.bottom(); ++y)
            for (int x = first.left(); x < first.right(); ++x)
                ink += qGray(strip.pixel(x, y)) < 160;
        EXPECT_GT(ink, 50);
    });
}

// Tab reaches every control of the window, and each has a name a screen
// reader reads.
TEST_F(Preview, TabReachesEveryControlAndEachIsNamed)
{
    WhilePreviewed(7, [&](TPreviewForm&) {
        std::set<std::string> reached;
        QWidget* start = QApplication::focusWidget();
        ASSERT_NE(start, nullptr);
        for (int step = 0; step < 40; ++step) {
            Press(Qt::Key_Tab);
            QWidget* focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr);
            QWidget* control = qobject_cast<QSpinBox*>(focus->parentWidget()) ? focus->parentWidget() : focus;
            reached.insert(control->objectName().toStdString());
            EXPECT_FALSE(control->accessibleName().isEmpty()) << control->objectName().toStdString();
            if (focus == start)
                break;
        }
        for (const char* name : {"PreviewPrint", "PreviewSavePdf", "PreviewFirst", "PreviewPrevious", "PreviewPage",
                                 "PreviewNext", "PreviewLast", "PreviewFitWidth", "PreviewFitPage", "PreviewZoomOut",
                                 "PreviewZoomIn", "PreviewOnePage", "PreviewTwoPages", "PreviewClose",
                                 "PreviewThumbnails", "PreviewSheets"})
            EXPECT_TRUE(reached.count(name)) << name;
    });
}

TEST_F(Preview, EscapeAndCloseCloseIt)
{
    bool closed = false;
    WhilePreviewed(7, [&](TPreviewForm& preview) {
        Press(Qt::Key_Escape);
        closed = !preview.isVisible();
    });
    EXPECT_TRUE(closed);
    WhilePreviewed(2, [&](TPreviewForm& preview) {
        Click(preview, "PreviewClose");
        EXPECT_FALSE(preview.isVisible());
    });
    EXPECT_TRUE(program->messages.texts.empty());
}

// Save as PDF from the preview, by its button and by Ctrl+S.
TEST_F(Preview, SavesItsSheetsAsAPdfByButtonAndCtrlS)
{
    CheckOneEReport();
    WhilePreviewed(4, [&](TPreviewForm& preview) {
        SetNextFileAnswer(profile.path() + "view.pdf");
        Click(preview, "PreviewSavePdf");
        SetNextFileAnswer(profile.path() + "keys.pdf");
        Press(Qt::Key_S, Qt::ControlModifier);
        EXPECT_TRUE(preview.isVisible());
    });
    EXPECT_TRUE(program->messages.texts.empty());
    EXPECT_EQ(ReadBytes(profile.path() + "view.pdf").substr(0, 5), "%PDF-");
    EXPECT_EQ(ReadBytes(profile.path() + "keys.pdf").substr(0, 5), "%PDF-");
    EXPECT_EQ(StatusNoteText(program->form).toStdString(), "Saved as PDF: " + profile.path() + "keys.pdf");
}

// Print from the preview is PRINT's job: without a printer it says so, as
// PRINT does, and the preview stays open.
TEST_F(Preview, PrintWithoutAPrinterSaysSoAsPrintDoes)
{
    std::vector<std::string> fromPrint;
    WhilePreviewed(7, [&](TPreviewForm& preview) {
        Press(Qt::Key_P, Qt::ControlModifier);
        EXPECT_TRUE(preview.isVisible());
    });
    ASSERT_EQ(program->messages.texts.size(), 1u);
    fromPrint = program->messages.texts;
    program->messages.texts.clear();
    QTest::mouseClick(program->form->findChild<QPushButton*>("PrintButton"), Qt::LeftButton);
    EXPECT_EQ(program->messages.texts, fromPrint);
    EXPECT_TRUE(program->form->findChild<QPushButton*>("PrintButton")->isEnabled());
}

// The first and the last sheet stand in the preview as in the PDF file of
// the same job: the same pages, every word at its place.
TEST_F(Preview, FirstAndLastSheetsStandAsInThePdf)
{
    for (int mode : {2, 7}) {
        SCOPED_TRACE(mode);
        const std::string pdf = profile.path() + "sheets-" + std::to_string(mode) + ".pdf";
        std::vector<std::vector<PdfWord>> shown;
        std::size_t count = 0;
        WhilePreviewed(mode, [&](TPreviewForm& preview) {
            count = preview.Sheets().Count();
            SetNextFileAnswer(pdf);
            Press(Qt::Key_S, Qt::ControlModifier);
            const double toPoints = 72.0 / preview.Sheets().Resolution();
            for (std::size_t sheet : {std::size_t{0}, count - 1}) {
                std::vector<PdfWord> words;
                for (const SheetDrawing::Run& run : preview.Sheets().Sheet(sheet)->runs) {
                    const QList<QPointF> places = run.glyphs.positions();
                    for (std::size_t i = 0; i < run.text.size();) {
                        if (run.text[i] == ' ') {
                            ++i;
                            continue;
                        }
                        const std::size_t end = std::min(run.text.find(' ', i), run.text.size());
                        words.push_back({Cp437ToQString(run.text.substr(i, end - i)).toStdString(),
                                         {places[static_cast<qsizetype>(i)].x() * toPoints,
                                          places[static_cast<qsizetype>(i)].y() * toPoints, 0, 0}});
                        i = end;
                    }
                }
                shown.push_back(words);
            }
        });
        ASSERT_TRUE(program->messages.texts.empty()) << program->messages.texts[0];
        const QString info = QString::fromStdString(RunTool("pdfinfo", {QString::fromStdString(pdf)}));
        EXPECT_EQ(QRegularExpression(R"(Pages:\s+(\d+))").match(info).captured(1).toStdString(), std::to_string(count));
        ASSERT_EQ(shown.size(), 2u);
        // The words in one order, whatever order the PDF reader finds them in.
        const auto inOrder = [](std::vector<PdfWord>& words) {
            std::sort(words.begin(), words.end(), [](const PdfWord& a, const PdfWord& b) {
                return std::tie(a.text, a.box[0], a.box[1]) < std::tie(b.text, b.box[0], b.box[1]);
            });
        };
        for (int k = 0; k < 2; ++k) {
            std::vector<PdfWord> printed = PdfWords(pdf, k == 0 ? 1 : static_cast<int>(count));
            inOrder(printed);
            inOrder(shown[k]);
            ASSERT_GT(printed.size(), 20u);
            ASSERT_EQ(printed.size(), shown[k].size()) << "sheet " << k;
            for (std::size_t w = 0; w < printed.size(); ++w) {
                EXPECT_EQ(printed[w].text, shown[k][w].text);
                EXPECT_NEAR(printed[w].box[0], shown[k][w].box[0], 0.05) << printed[w].text;
                // The baseline lies inside the word's box.
                EXPECT_GT(shown[k][w].box[1], printed[w].box[1]) << printed[w].text;
                EXPECT_LT(shown[k][w].box[1], printed[w].box[3]) << printed[w].text;
            }
        }
    }
}

// A work file that goes while the preview is open (another program deleted
// it) ends the preview with a message naming it, at the next sheet laid out.
TEST_F(Preview, AWorkFileGoneEndsThePreviewWithAMessage)
{
    const std::string stream = profile.Base("Furlview.PCL");
    WhilePreviewed(7, [&](TPreviewForm& preview) {
        ASSERT_TRUE(FileExists(stream));
        std::filesystem::remove(stream);
        Press(Qt::Key_End);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !preview.isVisible(); }));
    });
    ASSERT_EQ(program->messages.texts.size(), 1u);
    EXPECT_NE(program->messages.texts[0].find(stream), std::string::npos) << program->messages.texts[0];
    EXPECT_TRUE(program->form->findChild<QAction*>("PreviewMenu")->isEnabled());
}

TEST_F(PrintPreview, NothingCheckedOpensNothingAndSaysSo)
{
    program->form->findChild<QPushButton*>("clearALL")->click();
    Trigger("PreviewMenu");
    Trigger("SavePdfMenu");  // asks no file name either: no answer is queued
    EXPECT_EQ(program->messages.texts, (std::vector<std::string>{"No report is checked.", "No report is checked."}));
}

TEST_F(Preview, AReportCarryingPrinterCommandsPreviewsThemAsText)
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
    WhilePreviewed(6, [&](TPreviewForm&) { opened = true; });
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

// A PCL mode's row in its PDF file is as long as on paper: the printer puts
// 16.67 characters an inch 0.06 in apart (its character distance is held in
// 1/7200 inch), so 80 of them take 4.8 in, 345.6 points, and 80 at 12
// characters an inch 480 points. (No PCL interpreter to print on is at hand
// here: the lengths are the printer's arithmetic.)
TEST(PclPdf, ARowIsAsLongAsThePrinterPrintsIt)
{
    const std::string row = "0123456789ABCDEFGHIJ0123456789ABCDEFGHIJ0123456789ABCDEFGHIJ0123456789ABCDEFGHIJ";
    ASSERT_EQ(row.size(), 80u);
    const struct {
        int mode;
        double points;
    } cases[] = {{6, 345.6}, {7, 345.6}, {4, 480}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        TempFolder folder;
        folder.Write(kPrintFile, row + "\r\nend\r\n");
        FixedPrinterList printers({}, "");
        SavePdf(ModeSheets(folder.path(), c.mode, {}), folder.path() + "row.pdf", printers);
        const std::vector<PdfWord> words = PdfWords(folder.path() + "row.pdf");
        ASSERT_EQ(words.size(), 2u);
        EXPECT_EQ(words[0].text, row);
        EXPECT_NEAR(words[0].box[2] - words[0].box[0], c.points, 0.05);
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
