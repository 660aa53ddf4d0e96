// PRINT and "PRINT Current View  Only" on the real main window, through the
// private scheduler: what the loopback printer receives must be what the
// composers make of the combined print file, raw PCL byte for byte, and the
// driver's PDF holding every row of the composed sheets.
#include "e2e/cups_test_support.hpp"
#include "e2e/program_on_scheduler.hpp"
#include "platform/core/clock.hpp"
#include "platform/core/files.hpp"
#include "platform/cups/printers.hpp"
#include "platform/widgets/dialogs.hpp"
#include "platform/widgets/status_bar.hpp"
#include "platform/widgets/up_down.hpp"
#include "printing/forms/preview_form.hpp"
#include "printing/pcl_composer.hpp"
#include "printing/pcl_painter.hpp"
#include "printing/print_job.hpp"
#include "printing/print_modes.hpp"
#include "printing/win_composer.hpp"
#include "state/folder_tree.hpp"
#include "support/pdf_tools.hpp"
#include "support/program_fixture.hpp"
#include "support/recording_canvas.hpp"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPrintDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace fv {
namespace {

const std::string kStamp = "    4 09:03:07";

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

class PrintJobs : public e2e::ProgramOnScheduler {
protected:

    void PrintCurrentView() { program->form->findChild<QAction*>("test1")->trigger(); }

    // The combined print file of a job, written apart from the program's folder.
    std::string StampedPrintFile()
    {
        WritePrintFile(profile.base(), Items(), MakePrintStamp(e2e::Thursday()));
        return TakeWorkFile(kPrintFile);
    }
    std::string ViewPrintFile(const std::string& viewPath)
    {
        WriteViewPrintFile(profile.base(), viewPath);
        return TakeWorkFile(kPrintFile);
    }
    std::string TakeWorkFile(const char* name)
    {
        const std::string path = CaselessPath(profile.base(), name);
        std::string bytes = ReadBytes(path);
        DeleteIfExists(path);
        return bytes;
    }
    // What the PCL composer makes of a print file.
    std::string ComposedPcl(const std::string& printFile, char letter, bool legal)
    {
        apart.Write(kPrintFile, printFile);
        ComposePCL(apart.path(), kPrintFile, letter, legal, false);
        return apart.Read(kPclOutputFile);
    }
    void ExpectJobEndedCleanly(const char* status)
    {
        EXPECT_TRUE(program->messages.texts.empty()) << program->messages.texts.front();
        EXPECT_TRUE(program->form->findChild<QPushButton*>("PrintButton")->isEnabled());
        const std::string cell = program->form->findChild<QLabel*>("PrintStatus")->text().toStdString();
        if (std::string(status) == "-OK-") {
            EXPECT_TRUE(e2e::HandedOverCell(cell)) << cell;
        } else {
            EXPECT_EQ(cell, status);
        }
        EXPECT_FALSE(FileExists(CaselessPath(profile.base(), kPrintFile)));
        EXPECT_FALSE(FileExists(CaselessPath(profile.base(), kPclOutputFile)));
    }

    // The note a finished job leaves: how many sheets went to which printer.
    void ExpectNote(std::size_t sheets)
    {
        EXPECT_EQ(StatusNoteText(program->form).toStdString(),
                  "PRINT: " + std::to_string(sheets) + " sheets sent to " + e2e::SchedulerPrinters().CurrentDeviceName() +
                      ".");
    }

    TempFolder apart;
};

TEST_F(PrintJobs, PrintInPclLandscapeDeliversTheComposedStampedReports)
{
    Start('7');
    const std::string received = Received([this] { ClickPrint(); });
    const std::string printFile = StampedPrintFile();
    ASSERT_TRUE(Contains(printFile, kStamp));
    const std::string expected = ComposedPcl(printFile, 'G', false);
    EXPECT_EQ(received.size(), expected.size());
    EXPECT_TRUE(received == expected) << "the printer received other bytes than the composer made";
    ExpectJobEndedCleanly("-OK-");
    ExpectNote(ReadPclJob(received).sheets.size());  // the sheets as the page painter reads them
}

TEST_F(PrintJobs, CurrentViewInPclPortraitDeliversThatReportAloneUnstamped)
{
    Start('4');
    // Another report than the first one on view.
    const std::vector<ReportRow> items = Items();
    std::string name;
    for (auto it = items.rbegin(); it != items.rend() && name.empty(); ++it)
        if (!it->name.empty() && it->name[0] == 'E')
            name = it->name;
    ASSERT_FALSE(name.empty());
    program->form->ShowInViewer(name);
    const std::string view = program->state.CurrentViewFile;

    const std::string received = Received([this] { PrintCurrentView(); });
    const std::string printFile = ViewPrintFile(view);
    EXPECT_TRUE(received == ComposedPcl(printFile, 'J', false)) << "not the current report alone";
    EXPECT_FALSE(Contains(received, kStamp));
    ExpectJobEndedCleanly("");
}

// The legal flag restored at start-up holds for the current view until PRINT
// copies the (unchecked) "Legal" box of the PCL dialog.
TEST_F(PrintJobs, RestoredLegalFlagServesTheCurrentViewButNotPrint)
{
    Start('F');  // mode 7 on legal paper
    const std::string view = program->state.CurrentViewFile;
    ASSERT_FALSE(view.empty());

    const std::string quick = Received([this] { PrintCurrentView(); });
    EXPECT_TRUE(quick == ComposedPcl(ViewPrintFile(view), 'G', true)) << "the current view not on legal paper";

    const std::string print = Received([this] { ClickPrint(); });
    EXPECT_TRUE(print == ComposedPcl(StampedPrintFile(), 'G', false)) << "PRINT not on the box's letter paper";
    EXPECT_FALSE(program->state.Print.paper.LegalFlag);
    EXPECT_EQ(PrintFlagsFor(program->state.settings.Print), 0xF);  // only a mode change rewrites the flags
    ExpectJobEndedCleanly("-OK-");
}

// Whitespace runs as one blank, none at the ends.
std::string Squeezed(const std::string& text)
{
    std::string out;
    for (char c : text) {
        const bool blank = c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
        if (blank) {
            if (!out.empty() && out.back() != ' ')
                out += ' ';
        } else {
            out += c;
        }
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

std::string PdfText(const std::string& pdf, const TempFolder& folder)
{
    const std::string in = folder.Write("job.pdf", pdf);
    return RunTool("pdftotext", {"-layout", QString::fromStdString(in), "-"});
}

TEST_F(PrintJobs, PrintInDriverPortraitDeliversAPdfHoldingEveryRowInOrder)
{
    Start('2');
    const std::string received = Received([this] { ClickPrint(); });
    ASSERT_EQ(received.rfind("%PDF", 0), 0u) << "not a PDF document";
    ExpectJobEndedCleanly("-OK-");
    const std::string info = RunTool("pdfinfo", {QString::fromStdString(apart.Write("pages.pdf", received))});
    const std::size_t pages = info.find("Pages:");
    ASSERT_NE(pages, std::string::npos);
    ExpectNote(std::stoul(info.substr(pages + 6)));

    // The rows the driver composer draws from the same print file.
    apart.Write(kPrintFile, StampedPrintFile());
    RecordingCanvas sheets;
    ComposeWIN(apart.path(), kPrintFile, 'H', sheets);
    std::vector<std::string> rows;
    for (const auto& sheet : sheets.Sheets())
        for (const CanvasCall& call : sheet)
            if (std::string row = Squeezed(call.text); !row.empty())
                rows.push_back(row);
    ASSERT_GT(rows.size(), 100u);

    const std::string text = PdfText(received, apart);
    ASSERT_FALSE(text.empty()) << "pdftotext read no text";
    const std::string squeezed = Squeezed(text);
    std::size_t at = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::size_t found = squeezed.find(rows[i], at);
        ASSERT_NE(found, std::string::npos) << "row " << i << " missing or out of order: " << rows[i];
        at = found + rows[i].size();
    }
    // Box drawing reached the page as plain characters.
    EXPECT_FALSE(Contains(text, "\xE2\x94")) << "box-drawing glyphs in the PDF text";
    EXPECT_FALSE(Contains(text, "\xE2\x95")) << "box-drawing glyphs in the PDF text";
}

// Print in the preview is PRINT's job: the printer receives the bytes PRINT
// sends (the driver's PDF but for its creation time), with PRINT's status
// and note, and the preview stays open.
TEST_F(PrintJobs, PrintFromThePreviewDeliversWhatPrintDelivers)
{
    const auto withoutDate = [](std::string bytes) {
        const std::size_t at = bytes.find("/CreationDate");
        return at == std::string::npos ? bytes : bytes.erase(at, bytes.find(')', at) - at);
    };
    for (char mode : {'7', '2'}) {
        SCOPED_TRACE(mode);
        Start(mode);
        const std::string printed = Received([this] { ClickPrint(); });
        ASSERT_FALSE(printed.empty());
        bool stayedOpen = false;
        const std::string fromPreview = Received([&] {
            WhileOpen<TPreviewForm>([this] { program->form->findChild<QAction*>("PreviewMenu")->trigger(); },
                                    [&](TPreviewForm& preview) {
                                        QTest::mouseClick(preview.findChild<QToolButton*>("PreviewPrint"),
                                                          Qt::LeftButton);
                                        stayedOpen = preview.isVisible();
                                        preview.reject();
                                    });
        });
        EXPECT_TRUE(stayedOpen);
        EXPECT_TRUE(withoutDate(fromPreview) == withoutDate(printed)) << "the preview printed other bytes than PRINT";
        ExpectJobEndedCleanly("-OK-");
        EXPECT_EQ(StatusNoteText(program->form).left(6).toStdString(), "PRINT:");
        program.reset();
    }
}

// The printer set-up of the driver modes chooses the current printer of every
// print path: the driver's PDF goes to that queue on the paper chosen, and so
// does the raw PCL after a change to a PCL mode.
TEST_F(PrintJobs, PrinterSetUpChoiceTakesDriverAndRawJobsToItsQueue)
{
    Start('2');
    const std::string other = e2e::OtherQueue();
    const auto defaultBefore = e2e::ReceivedFiles(e2e::DefaultQueue());
    PrinterSettings legal;
    legal.paperName = "Legal";
    SetNextPrinterSetupAnswer(PrinterSetup{other, legal});
    QTest::mouseClick(program->form->findChild<QLabel*>("SpinFont"), Qt::LeftButton);
    ASSERT_EQ(e2e::SchedulerPrinters().CurrentDeviceName(), other);

    const std::string pdf = Received([this] { ClickPrint(); });
    ASSERT_EQ(pdf.rfind("%PDF", 0), 0u);
    // The first page's box, however its numbers are written (612 or 612.000000).
    const std::size_t box = pdf.find("/MediaBox [");
    ASSERT_NE(box, std::string::npos);
    std::istringstream numbers(pdf.substr(box + 11, 64));
    double left = -1, bottom = -1, width = 0, height = 0;
    numbers >> left >> bottom >> width >> height;
    EXPECT_EQ(std::vector<double>({left, bottom, width, height}), std::vector<double>({0, 0, 612, 1008}))
        << "not on legal paper";

    auto* fontSelect = program->form->findChild<UpDown*>("FontSelect");
    fontSelect->stepDown();
    fontSelect->stepDown();
    ASSERT_EQ(program->state.Print.mode, 4);
    const std::string view = program->state.CurrentViewFile;
    const std::string pcl = Received([this] { PrintCurrentView(); });
    EXPECT_TRUE(pcl == ComposedPcl(ViewPrintFile(view), 'J', false));
    EXPECT_EQ(e2e::ReceivedFiles(e2e::DefaultQueue()).size(), defaultBefore.size());
    ExpectJobEndedCleanly("-OK-");
}

// The copies and the queue's own options confirmed in the printer set-up go
// with every job on that printer: the driver's (all of them), the schedule's,
// and the raw PCL job's (the copies, which the scheduler sends the stream
// for once each, and the options it carries out itself, but none that shapes
// a document the queue's filters make).
TEST_F(PrintJobs, TheSetUpsCopiesAndOptionsGoWithEveryJobOnThePrinter)
{
    Start('2');
    PrinterSettings chosen;
    chosen.copies = 2;
    chosen.queueOptions = {{"job-priority", "80"}, {"number-up", "2"}};
    SetNextPrinterSetupAnswer(PrinterSetup{e2e::DefaultQueue(), chosen});
    QTest::mouseClick(program->form->findChild<QLabel*>("SpinFont"), Qt::LeftButton);

    // The job a command made, and what the queue received of it.
    auto sent = [this](const std::function<void()>& command) {
        const auto filesBefore = e2e::ReceivedFiles(e2e::DefaultQueue());
        const int before = e2e::LastJobId();
        command();
        const auto jobs = e2e::WaitForJobsAfter(before);
        EXPECT_EQ(jobs.size(), 1u);
        if (jobs.size() != 1)
            return std::pair<std::map<std::string, std::string>, std::string>();
        EXPECT_EQ(jobs[0].state, IPP_JSTATE_COMPLETED);
        const auto files = e2e::ReceivedFiles(e2e::DefaultQueue());
        EXPECT_EQ(files.size(), filesBefore.size() + 1);
        return std::pair(e2e::JobAttributes(jobs[0].id), files.empty() ? std::string() : ReadBytes(files.back()));
    };
    const struct {
        const char* what;
        int mode;  // the print mode the command runs in
        std::function<void()> command;
        std::map<std::string, std::string> attributes;
        bool printNote;  // the command leaves PRINT's note
    } cases[] = {
        {"driver PRINT", 2, [this] { ClickPrint(); }, {{"copies", "2"}, {"job-priority", "80"}, {"number-up", "2"}},
         true},
        {"schedule", 2,
         [this] { QTest::mouseClick(program->form->findChild<QPushButton*>("PrintSimo"), Qt::LeftButton); },
         {{"copies", "2"}, {"job-priority", "80"}, {"number-up", "2"}}, false},
        // (number-up 1: the scheduler's own default)
        {"PCL current view", 4, [this] { PrintCurrentView(); },
         {{"copies", "2"}, {"job-priority", "80"}, {"number-up", "1"}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* fontSelect = program->form->findChild<UpDown*>("FontSelect");
        while (program->state.Print.mode != c.mode)
            fontSelect->stepDown();
        const auto [attributes, received] = sent(c.command);
        for (const auto& [name, value] : c.attributes)
            EXPECT_EQ(attributes.count(name) ? attributes.at(name) : "(none)", value) << name;
        if (PrintModeAt(c.mode).family == PrintFamily::Pcl) {
            const std::string once = ComposedPcl(ViewPrintFile(program->state.CurrentViewFile), 'J', false);
            EXPECT_EQ(received.size(), 2 * once.size());
            EXPECT_TRUE(received == once + once) << "the stream did not arrive twice";
        }
        if (c.printNote) {
            const std::string note = StatusNoteText(program->form).toStdString();
            EXPECT_EQ(note.rfind("PRINT: 2 copies of ", 0), 0u) << note;
        }
    }
    EXPECT_TRUE(program->messages.texts.empty()) << program->messages.texts.front();
}

// Qt's own printer dialog as the set-up: it offers no pages to print (a
// choice of one print, which every job would keep), and the copies and page
// order confirmed in it go with the jobs on the printer chosen.
TEST_F(PrintJobs, TheSetUpDialogOffersNoPagesToPrintAndItsCopiesGoWithTheJobs)
{
    Start('2');
    WhileOpen<QPrintDialog>([this] { QTest::mouseClick(program->form->findChild<QLabel*>("SpinFont"), Qt::LeftButton); },
                            [](QPrintDialog& dialog) {
                                for (const char* name : {"gbPrintRange", "pageSetCombo", "pageSetLabel"}) {
                                    auto* choice = dialog.findChild<QWidget*>(name);
                                    ASSERT_NE(choice, nullptr) << name;
                                    EXPECT_TRUE(choice->isHidden()) << name;
                                }
                                auto* copies = dialog.findChild<QSpinBox*>("copies");
                                ASSERT_NE(copies, nullptr);
                                EXPECT_FALSE(copies->isHidden());
                                copies->setValue(3);
                                dialog.findChild<QCheckBox*>("reverse")->setChecked(true);
                                dialog.accept();
                            });
    EXPECT_EQ(e2e::SchedulerPrinters().Settings().copies, 3);
    EXPECT_TRUE(e2e::SchedulerPrinters().Settings().lastPageFirst);

    const int before = e2e::LastJobId();
    ClickPrint();
    const auto jobs = e2e::WaitForJobsAfter(before);
    ASSERT_EQ(jobs.size(), 1u);
    const auto attributes = e2e::JobAttributes(jobs[0].id);
    EXPECT_EQ(attributes.count("copies") ? attributes.at("copies") : "(none)", "3");
    EXPECT_EQ(attributes.count("outputorder") ? attributes.at("outputorder") : "(none)", "reverse");
    EXPECT_TRUE(program->messages.texts.empty()) << program->messages.texts.front();
}

// A driver job whose printer has gone since the list was read: the user is
// told, nothing goes to a file or to another queue (Qt would fall back to the
// default one), and the job cleans up.
TEST_F(PrintJobs, DriverJobOnAPrinterThatIsGoneIsReported)
{
    const std::string gone = "FurlGone";
    ASSERT_TRUE(e2e::RunClient("lpadmin -p " + gone + " -E -v socket://127.0.0.1:9 -m raw"));
    Start('2');
    e2e::SchedulerPrinters().Reread();
    const int index = e2e::SchedulerPrinters().IndexOf(gone);
    ASSERT_GE(index, 0);
    e2e::SchedulerPrinters().SetCurrent(index);
    ASSERT_TRUE(e2e::RunClient("lpadmin -x " + gone));

    const int before = e2e::LastJobId();
    ClickPrint();
    EXPECT_EQ(e2e::LastJobId(), before);
    ASSERT_EQ(program->messages.texts.size(), 1u);
    EXPECT_TRUE(Contains(program->messages.texts[0], gone)) << program->messages.texts[0];
    EXPECT_TRUE(program->form->findChild<QPushButton*>("PrintButton")->isEnabled());
    EXPECT_FALSE(FileExists(CaselessPath(profile.base(), kPrintFile)));
}

}  // namespace
}  // namespace fv
