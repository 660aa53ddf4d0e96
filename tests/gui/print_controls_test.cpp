// The print controls of the main window, driven as a user drives them: the
// print-mode up-down and its label, the printer options they open, and PRINT
// and "PRINT Current View  Only" when they cannot go ahead.
#include "platform/cups/printers.hpp"
#include "platform/widgets/dialogs.hpp"
#include "platform/widgets/status_bar.hpp"
#include "platform/widgets/up_down.hpp"
#include "printing/forms/print_mode_sketch.hpp"
#include "printing/forms/printer_x_form.hpp"
#include "printing/print_modes.hpp"
#include "printing/print_job.hpp"
#include "sampleday/sample_day.hpp"
#include "state/folder_tree.hpp"
#include "support/program_fixture.hpp"
#include "support/silent_scheduler.hpp"

#include <QAction>
#include <QGroupBox>
#include <QRadioButton>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <cups/cups.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace fv {
namespace {

class PrintControls : public ShownProgram {
protected:
    // Starts the program on the sample day with the print flags given in
    // the options file (one hexadecimal digit).
    void Start(char printFlags = '2')
    {
        StartShown(printFlags, printers);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(program->form));
    }

    TPrinterXForm& pcl() { return *program->windows.printerX; }
    UpDown& fontSelect() { return *form().findChild<UpDown*>("FontSelect"); }
    QLabel& spinFont() { return *form().findChild<QLabel*>("SpinFont"); }
    QLabel& printStatus() { return *form().findChild<QLabel*>("PrintStatus"); }
    QPushButton& printButton() { return *form().findChild<QPushButton*>("PrintButton"); }
    std::string Label() { return spinFont().text().toStdString(); }
    void SetPclBox(const char* name, bool checked) { pcl().findChild<QCheckBox*>(name)->setChecked(checked); }
    bool WorkFileLeft()
    {
        return profile.Exists("QuillmarshData/Furlview/" + std::string(kPrintFile)) ||
               std::filesystem::is_regular_file(profile.Base(kPclOutputFile));
    }
    // The program goes before the printers it prints on.
    void TearDown() override { program.reset(); }

    FixedPrinterList printers{{"FurlA", "FurlB"}, "FurlA"};
};

TEST_F(PrintControls, UpArrowWrapsFromModeZeroToSevenAndBack)
{
    Start('0');
    ASSERT_EQ(state().Print.mode, 0);
    EXPECT_EQ(fontSelect().position(), 7);
    EXPECT_EQ(Label(), "     WIN Portrait 9pt        ");

    fontSelect().stepUp();
    EXPECT_EQ(state().Print.mode, 7);
    EXPECT_EQ(fontSelect().position(), 0);
    EXPECT_EQ(Label(), "     PCL Landscape 6pt       ");
    EXPECT_EQ(PrintFlagsFor(state().settings.Print), 7);
    EXPECT_TRUE(printButton().isEnabled());

    fontSelect().stepDown();
    EXPECT_EQ(state().Print.mode, 0);
    EXPECT_EQ(Label(), "     WIN Portrait 9pt        ");
    fontSelect().stepDown();
    EXPECT_EQ(state().Print.mode, 1);
    EXPECT_EQ(Label(), "     WIN  *reserved*         ");
    EXPECT_EQ(PrintFlagsFor(state().settings.Print), 1);
}

TEST_F(PrintControls, ModeChangesCopyTheLegalAndDuplexBoxesIntoTheFlags)
{
    Start('F');  // mode 7 on legal paper, as the last run left it
    ASSERT_EQ(state().Print.mode, 7);
    EXPECT_TRUE(state().Print.paper.LegalFlag);

    SetPclBox("LegalBox", true);
    fontSelect().stepUp();  // to mode 6
    EXPECT_EQ(PrintFlagsFor(state().settings.Print), 6 | 8);
    EXPECT_TRUE(state().Print.paper.LegalFlag);
    EXPECT_FALSE(state().Print.paper.DuplexFlag);

    SetPclBox("LegalBox", false);
    SetPclBox("DuplexBox", true);
    fontSelect().stepUp();  // to mode 5
    EXPECT_EQ(PrintFlagsFor(state().settings.Print), 5 | 16);
    EXPECT_FALSE(state().Print.paper.LegalFlag);
    EXPECT_TRUE(state().Print.paper.DuplexFlag);
}

TEST_F(PrintControls, LabelInADriverModeOpensThePrinterSetUpThatSetsTheCurrentPrinter)
{
    Start('2');
    EXPECT_EQ(spinFont().toolTip().toStdString(), "CLICK for  More Options");

    PrinterSettings chosen;
    chosen.paperName = "Legal";
    chosen.orientation = PaperOrientation::Landscape;
    chosen.copies = 3;
    chosen.sides = Sides::LongEdge;
    chosen.queueOptions = {{"number-up", "2"}, {"job-priority", "80"}};
    PrinterSetup shown;
    SetNextPrinterSetupAnswer(PrinterSetup{"FurlB", chosen}, &shown);
    QTest::mouseClick(&spinFont(), Qt::LeftButton);
    EXPECT_EQ(shown, (PrinterSetup{"FurlA", {}}));  // the default printer to start from
    EXPECT_EQ(printers.Current(), 1);
    EXPECT_EQ(printers.Settings(), chosen);

    // Cancelled: nothing changes; the dialog starts from what was confirmed.
    SetNextPrinterSetupAnswer(std::nullopt, &shown);
    QTest::mouseClick(&spinFont(), Qt::LeftButton);
    EXPECT_EQ(shown, (PrinterSetup{"FurlB", chosen}));
    EXPECT_EQ(printers.Current(), 1);

    // A printer the program's list does not hold is refused with a message.
    SetNextPrinterSetupAnswer(PrinterSetup{"Elsewhere", {}});
    QTest::mouseClick(&spinFont(), Qt::LeftButton);
    EXPECT_EQ(program->messages.texts, std::vector<std::string>{"Printer selected is not valid"});
    EXPECT_EQ(printers.Current(), 1);
    EXPECT_EQ(printers.Settings(), chosen);
}

TEST_F(PrintControls, LabelInAPclModeShowsThePclPrinterDialogModally)
{
    Start('7');
    QWidget* modal = nullptr;
    QTimer::singleShot(0, [&modal] {
        modal = QApplication::activeModalWidget();
        if (modal)
            modal->close();
    });
    QTest::mouseClick(&spinFont(), Qt::LeftButton);
    EXPECT_EQ(modal, &pcl());
    EXPECT_FALSE(pcl().isVisible());
}

// The printer list comes from a scheduler that takes the connection and never
// answers: the window shows without asking it, and the PCL printer dialog,
// the first to need the list, asks it once for the whole run.
class PrintControlsSilentScheduler : public ShownProgram {
protected:
    void SetUp() override
    {
        cupsSetServer(socket.c_str());
        printers.emplace();
    }
    void TearDown() override
    {
        program.reset();
        cupsSetServer(nullptr);
    }

    const std::string socket = profile.path() + "silent.sock";
    SilentScheduler silent{socket};
    std::optional<CupsPrinterList> printers;  // the program's list, made as the program entry makes it
};

TEST_F(PrintControlsSilentScheduler, TheWindowShowsBeforeTheListIsReadWhichThePclDialogReadsOnce)
{
    StartShown('7', *printers);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(program->form));
    EXPECT_EQ(silent.Connections(), 0);
    EXPECT_FALSE(printers->IsRead());

    auto* spinFont = form().findChild<QLabel*>("SpinFont");
    for (int showing = 0; showing < 2; ++showing) {
        WhileOpen<TPrinterXForm>([&] { QTest::mouseClick(spinFont, Qt::LeftButton); },
                                 [](TPrinterXForm& dialog) {
                                     auto* box = dialog.findChild<QGroupBox*>("PrinterList");
                                     EXPECT_TRUE(box->findChildren<QRadioButton*>().isEmpty());
                                     dialog.reject();
                                 });
        EXPECT_TRUE(printers->IsRead());
        EXPECT_EQ(silent.Connections(), 1) << "showing " << showing;
    }
}

// A scheduler that does not answer is told as one, in a driver mode and in
// a PCL mode, not as a machine without printers; the list is asked once.
TEST_F(PrintControlsSilentScheduler, PrintSaysTheSchedulerDoesNotAnswer)
{
    StartShown('2', *printers);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(program->form));
    const std::string told = "The print scheduler (" + socket + ") does not answer.";

    QTest::mouseClick(form().findChild<QPushButton*>("PrintButton"), Qt::LeftButton);
    EXPECT_EQ(program->messages.texts, std::vector<std::string>{told});
    EXPECT_EQ(form().findChild<QLabel*>("PrintStatus")->text().toStdString(), "");

    form().findChild<UpDown*>("FontSelect")->stepUp();  // mode 2 to mode 1 ... to a PCL mode
    form().findChild<UpDown*>("FontSelect")->stepUp();
    form().findChild<UpDown*>("FontSelect")->stepUp();
    ASSERT_EQ(state().Print.mode, 7);
    form().findChild<QAction*>("test1")->trigger();
    EXPECT_EQ(program->messages.texts, (std::vector<std::string>{told, told}));
    EXPECT_EQ(silent.Connections(), 1);
}

// A PDF file needs no printer: Save as PDF, in a driver mode and a PCL mode,
// writes the file in its usual time without a word to the scheduler, whose
// list stays unread.
TEST_F(PrintControlsSilentScheduler, SaveAsPdfAsksTheSchedulerNothing)
{
    StartShown('2', *printers);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(program->form));
    for (int mode : {2, 7}) {
        SCOPED_TRACE(mode);
        program->state.Print.mode = mode;
        const std::string pdf = profile.path() + "mode" + std::to_string(mode) + ".pdf";
        SetNextFileAnswer(pdf);
        QElapsedTimer clock;
        clock.start();
        Trigger("SavePdfMenu");
        EXPECT_LT(clock.elapsed(), 20000);
        EXPECT_TRUE(program->messages.texts.empty()) << program->messages.texts[0];
        EXPECT_EQ(ReadBytes(pdf).substr(0, 5), "%PDF-");
        EXPECT_EQ(silent.Connections(), 0);
        EXPECT_FALSE(printers->IsRead());
    }
}

// Before a PRINT: the sheets it would send, in the status bar as the checks
// or the mode change, and in PRINT's tooltip, counted as the job counts them.
TEST_F(PrintControls, TheSheetsAPrintWouldSendShowAsTheChecksAndTheModeChange)
{
    Start('2');
    auto noteAfterPause = [this](const char* start) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return StatusNoteText(&form()).startsWith(start); }))
            << StatusNoteText(&form()).toStdString();
        return StatusNoteText(&form()).toStdString();
    };
    // Shown and laid out, the window has made no change a note should tell.
    QTest::qWait(3 * 250);
    EXPECT_EQ(StatusNoteText(&form()).toStdString(), "");
    QTest::mouseClick(form().findChild<QPushButton*>("clearALL"), Qt::LeftButton);
    EXPECT_EQ(noteAfterPause("PRINT: no"), "PRINT: no report is checked.");
    EXPECT_EQ(printButton().toolTip().toStdString(), "Prints the checked reports (Ctrl+P)");

    const std::vector<ReportRow> checked = {{list().itemText(Report(0)), true}, {list().itemText(Report(3)), true}};
    for (int k : {0, 3}) {
        list().selectFromCode(Report(k));
        QTest::keyClick(&list(), Qt::Key_Space);
    }
    const std::uint64_t portrait = CountCheckedSheets(state().BaseFolder, checked, 2, {});
    ASSERT_GT(portrait, 0u);
    const std::string sheets = std::to_string(portrait) + (portrait == 1 ? " sheet" : " sheets");
    EXPECT_EQ(noteAfterPause("PRINT would"), "PRINT would send " + sheets + " to FurlA.");
    EXPECT_EQ(printButton().toolTip().toStdString(),
              "Prints the checked reports (Ctrl+P): " + sheets + " in WIN Portrait 7pt to FurlA");

    ShowStatusNote(&form(), QString());
    fontSelect().stepDown();  // mode 3, two panels a sheet
    const std::uint64_t landscape = CountCheckedSheets(state().BaseFolder, checked, 3, {});
    EXPECT_LE(landscape, portrait);
    noteAfterPause("PRINT would");
    EXPECT_TRUE(printButton().toolTip().endsWith(QString(": %1 %2 in WIN Landscape 7pt to FurlA")
                                                     .arg(landscape)
                                                     .arg(landscape == 1 ? "sheet" : "sheets")))
        << printButton().toolTip().toStdString();
    EXPECT_FALSE(WorkFileLeft());
}

// The drawing beside the mode's label: the sheet in the mode's orientation
// with its panels, drawn in the blanks the label's text begins with.
TEST_F(PrintControls, TheModeDrawingShowsTheSheetAndItsPanelsBesideTheLabel)
{
    Start('0');
    auto* sketch = form().findChild<PrintModeSketch*>("PrintModeSketch");
    ASSERT_NE(sketch, nullptr);
    ASSERT_TRUE(sketch->isVisible());
    for (int mode = 0; mode < kPrintModeCount; ++mode) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        if (mode > 0)
            fontSelect().stepDown();
        ASSERT_EQ(state().Print.mode, mode);
        const bool landscape = mode == 3 || mode == 7;
        EXPECT_EQ(sketch->Landscape(), landscape);
        EXPECT_EQ(sketch->PanelsASheet(), landscape ? 2 : 1);
        EXPECT_EQ(sketch->accessibleDescription(), sketch->Description());
        const QRectF sheet = sketch->SheetRect();
        EXPECT_EQ(sheet.width() > sheet.height(), landscape);

        // Drawn: its outline in the text colour, inside the label's blanks.
        const QImage drawn = sketch->grab().toImage();
        const QColor text = sketch->palette().color(QPalette::Text);
        int inked = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                inked += drawn.pixelColor(x, y) == text;
        EXPECT_GT(inked, 20);
        const QString label = spinFont().text();
        const qsizetype blanks = label.indexOf(label.trimmed());
        const double textStart = QFontMetricsF(spinFont().font()).horizontalAdvance(label.left(blanks));
        EXPECT_LT(sketch->geometry().right(), textStart);
    }
}

TEST_F(PrintControls, PrintWithNothingCheckedDoesNothing)
{
    Start('7');
    QTest::mouseClick(form().findChild<QPushButton*>("clearALL"), Qt::LeftButton);
    QTest::mouseClick(&printButton(), Qt::LeftButton);
    EXPECT_TRUE(printButton().isEnabled());
    EXPECT_EQ(printStatus().text().toStdString(), "");
    EXPECT_FALSE(WorkFileLeft());
    EXPECT_TRUE(program->messages.texts.empty());
}

TEST_F(PrintControls, AJobStoppedByAFileErrorLeavesNoWorkFileAndAnEnabledButton)
{
    Start('7');
    // The PCL output name is taken by a folder: composing cannot write it.
    std::filesystem::create_directory(profile.Base(kPclOutputFile));

    form().findChild<QAction*>("test1")->trigger();
    ASSERT_EQ(program->messages.texts.size(), 1u);
    EXPECT_NE(program->messages.texts[0].find(kPclOutputFile), std::string::npos);
    EXPECT_TRUE(printButton().isEnabled());
    EXPECT_EQ(printStatus().text().toStdString(), "");  // the current view leaves the cell
    EXPECT_FALSE(WorkFileLeft());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // PRINT, by its Alt+P: stopped after the print file was complete.
    form().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form()));
    QTest::keyClick(form().windowHandle(), Qt::Key_P, Qt::AltModifier);
    // The mnemonic clicks the button as a user sees it: pressed, then released.
    EXPECT_TRUE(QTest::qWaitFor([this] { return program->messages.texts.size() >= 2; }, 5000));
    ASSERT_EQ(program->messages.texts.size(), 2u);
    EXPECT_NE(program->messages.texts[1].find(kPclOutputFile), std::string::npos);
    EXPECT_TRUE(printButton().isEnabled());
    EXPECT_EQ(printStatus().text().toStdString(), "");  // a job that did not go out leaves no sign
    EXPECT_FALSE(WorkFileLeft());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// A report file that has gone from under the window (another program deleted
// it) stops PRINT and "PRINT Current View  Only" with a message naming it:
// nothing is sent, no note says a sheet went, and the status cell stays blank.
TEST_F(PrintControls, AReportFileGoneFromUnderTheWindowIsAnErrorNamingIt)
{
    for (const bool currentView : {false, true}) {
        SCOPED_TRACE(currentView ? "current view" : "PRINT");
        Start('7');
        // The report on view, or a checked one past it.
        int row = Report(0);
        while (!currentView && (row == Report(0) || !Items()[static_cast<std::size_t>(row)].checked))
            ++row;
        const std::string gone = profile.Base(list().itemText(row));
        ASSERT_TRUE(std::filesystem::remove(gone));
        if (currentView) {
            ASSERT_EQ(state().CurrentViewFile, gone);
        }

        if (currentView)
            form().findChild<QAction*>("test1")->trigger();
        else
            QTest::mouseClick(&printButton(), Qt::LeftButton);
        ASSERT_EQ(program->messages.texts.size(), 1u);
        EXPECT_EQ(program->messages.texts[0],
                  "The report file \"" + gone + "\" is not there any more: it was deleted or moved while it was listed.");
        EXPECT_EQ(printStatus().text().toStdString(), "");
        EXPECT_EQ(StatusNoteText(&form()).toStdString(), "");
        EXPECT_TRUE(printButton().isEnabled());
        EXPECT_FALSE(WorkFileLeft());
        program.reset();
    }
}

// Every word the status cell shows on a job's way to paper fits in it whole,
// centred under PRINT where "----" and "-OK-" have always stood.
TEST_F(PrintControls, TheStatusCellShowsEveryStepOfAJobWhole)
{
    Start();
    QLabel& cell = printStatus();
    EXPECT_EQ(cell.geometry().center().x(), printButton().geometry().center().x());
    for (const char* word : {"----", "-OK-", "waiting", "held", "printing", "182/182", "printed", "stopped",
                             "cancelled", "aborted", "unknown"})
        EXPECT_LE(cell.fontMetrics().horizontalAdvance(QString::fromLatin1(word)), cell.width()) << word;
}

}  // namespace
}  // namespace fv
