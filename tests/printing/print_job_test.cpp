// The print jobs without a window: the print stamp, the combined print file,
// composing for the mode and the work files that every job removes.
#include "printing/print_job.hpp"

#include "platform/core/clock.hpp"
#include "platform/core/errors.hpp"
#include "platform/core/files.hpp"
#include "printing/pcl_composer.hpp"
#include "printing/pcl_painter.hpp"
#include "printing/print_modes.hpp"
#include "printing/win_composer.hpp"
#include "state/folder_tree.hpp"
#include "support/case_names.hpp"
#include "support/local_time.hpp"
#include "support/print_file_text.hpp"
#include "support/recording_canvas.hpp"
#include "support/temp_profile.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace fv {
namespace {

// Wednesday, 14:05:33.
LocalTime Wednesday()
{
    // The last argument is the ISO weekday, Monday 1 to Sunday 7. It is passed by hand and has to
    // agree with the date, because the stamp takes its digit from this field.
    return MakeLocalTime(2026, 12, 16, 14, 5, 33, 3);
}

// With n blanks in front, a mark starts at position n + 1 counted from one, so Blanks(39) puts
// "ID: " at 40.
std::string Blanks(std::size_t n)
{
    return std::string(n, ' ');
}

// ---- The stamp and the "ID: " rewrite.

TEST(PrintStamp, WeekdayDigitAndTimeWithLeadingZeros)
{
    PrintStamp afternoon = MakePrintStamp(Wednesday());
    EXPECT_EQ(afternoon.weekday, '3');
    EXPECT_EQ(afternoon.time, "14:05:33");

    // Only the weekday and the time change while the date stays that of a Wednesday. The '7' below
    // therefore shows that the digit comes from isoWeekday and is not worked out from the date.
    // The one-digit fields check the zero padding.
    LocalTime sunday = Wednesday();
    sunday.isoWeekday = 7;
    sunday.hour = 0;
    sunday.minute = 4;
    sunday.second = 5;
    PrintStamp midnight = MakePrintStamp(sunday);
    EXPECT_EQ(midnight.weekday, '7');
    EXPECT_EQ(midnight.time, "00:04:05");
}

// The name labels the case in failure messages and, after cleaning, becomes part of the test name,
// so it has to be unique within the suite.
struct StampCase {
    const char* name;
    std::string line;
    std::string expected;
};
// GoogleTest finds this overload through the namespace of the argument and prints the name instead
// of the raw bytes of the struct.
void PrintTo(const StampCase& c, std::ostream* os) { *os << c.name; }

class IdLines : public ::testing::TestWithParam<StampCase> {};

TEST_P(IdLines, AreRewrittenAfterPositionSixteen)
{
    EXPECT_EQ(StampIdLine(GetParam().line, MakePrintStamp(Wednesday())), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IdLines,
    ::testing::Values(
        StampCase{"at 40 the rest is dropped", Blanks(39) + "ID: 0042 Belmont 12/16",
                  Blanks(39) + "ID: 0042" + "    3 14:05:33"},
        StampCase{"at 17 rewritten", Blanks(16) + "ID: 0042 tail", Blanks(16) + "ID: 0042    3 14:05:33"},
        StampCase{"at 16 unchanged", Blanks(15) + "ID: 0042 tail", Blanks(15) + "ID: 0042 tail"},
        StampCase{"short tail kept whole", Blanks(30) + "ID: 04", Blanks(30) + "ID: 04    3 14:05:33"},
        StampCase{"nothing after the mark", Blanks(30) + "ID: ", Blanks(30) + "ID:     3 14:05:33"},
        StampCase{"only the first mark counts", "ID: 0042" + Blanks(30) + "ID: 0042 x",
                  "ID: 0042" + Blanks(30) + "ID: 0042 x"},
        StampCase{"no mark", "Race 1  Belmont Park  6 Furlongs", "Race 1  Belmont Park  6 Furlongs"},
        StampCase{"mark without its blank", Blanks(30) + "ID:0042 x", Blanks(30) + "ID:0042 x"}),
    NamedCase);

// ---- Whole jobs in a base folder of their own.

// Three reports, each with an "ID: " line and a page break.
const std::vector<std::string> kReportA = {"A report BEL race 1", Blanks(40) + "ID: 0042 BEL 12/16", "\x0C" "A page 2"};
// The form feed is a literal of its own because B is a hex digit and would otherwise be read as
// part of the escape. The mark starts at 21, so this line gets stamped.
const std::vector<std::string> kReportB = {"B report AQU", Blanks(20) + "ID: 0042 AQU", "\x0C" "B page 2"};
// Neither mark lies beyond position 16: one starts at 3, the other at 16. A PRINT job therefore
// passes this report through unchanged, which kUnchangedC relies on.
const std::vector<std::string> kReportC = {"C report SAR", "  ID: 0042 early mark", Blanks(15) + "ID: 0042 SAR x"};

// What a job sent on: the pages drawn, or the PCL stream the raw spooler got.
struct Sent : SheetOutput {
    std::string printFile;  // the combined print file as the composer read it
    std::string pcl;        // what the raw spooler was given
    int spoolCalls = 0;
    RecordingCanvas page;

    // The same canvas is handed out on each call, so a whole job ends up in one recording.
    Canvas& DriverCanvas(Progress&) override { return page; }
    void TakePclStream(const std::string& path, Progress&) override
    {
        // The bytes are copied now because the work file is gone once RunPrintJob returns.
        pcl = ReadBytes(path);
        ++spoolCalls;
    }
};

// A case with items takes the PRINT path and ignores viewFile. An empty viewFile is passed on as
// an empty path, not as the base folder itself.
struct JobCase {
    const char* name;
    std::vector<ReportRow> items;  // a PRINT job; with none, a current-view job
    std::string viewFile;           // the current view, relative to the base folder
    int mode;
    bool legal = false, duplex = false;
    std::string expectedPrintFile;
};
void PrintTo(const JobCase& c, std::ostream* os) { *os << c.name; }

class Jobs : public ::testing::TestWithParam<JobCase> {
protected:
    void SetUp() override
    {
        // The jobs stamp with Now(), so the clock is held still to make the expected time a
        // constant. TearDown releases it again, or the fixed time would carry over into other
        // tests.
        SetFixedNow(Wednesday());
        folder.Write("AXBEL01", Lines(kReportA));
        folder.Write("EXAQU01", Lines(kReportB));
        folder.Write("BXSAR01", Lines(kReportC));
    }
    void TearDown() override { SetFixedNow(std::nullopt); }

    // Runs the job the way the main window does and keeps what was sent.
    Sent Run(const JobCase& c)
    {
        Sent sent;
        const std::string base = folder.path();
        // Writing, reading back and sending all happen inside the callback, since RunPrintJob
        // removes the work files when the callback is done. A read after the call would find
        // nothing.
        RunPrintJob(base, [&] {
            if (c.items.empty())
                WriteViewPrintFile(base, c.viewFile.empty() ? std::string() : base + c.viewFile);
            else
                WritePrintFile(base, c.items, MakePrintStamp(Now()));
            // Kept before composing, so that a wrong print file can be told from wrong composing.
            sent.printFile = ReadBytes(CaselessPath(base, kPrintFile));
            ModeJob(base, c.mode, {c.legal, c.duplex}).SendTo(sent);
        });
        return sent;
    }
    // PRINT of one checked report in a mode, sent to `output`.
    void PrintOneReport(int mode, SheetOutput& output)
    {
        // The caller owns the output here, so it can pass one that fails and can still look at
        // what was sent after the job has thrown. Run would lose its own Sent in that case.
        const std::string base = folder.path();
        RunPrintJob(base, [&] {
            WritePrintFile(base, {{"AXBEL01", true}}, MakePrintStamp(Now()));
            ModeJob(base, mode, {}).SendTo(output);
        });
    }
    void ExpectNoWorkFiles()
    {
        EXPECT_FALSE(folder.Exists(kPrintFile));
        EXPECT_FALSE(folder.Exists(kPclOutputFile));
    }

    // GoogleTest builds a new fixture object for each test, so no test sees the files of another.
    TempFolder folder;
};

TEST_P(Jobs, SendTheComposedPrintFileAndLeaveNoWorkFile)
{
    const JobCase& c = GetParam();
    Sent sent = Run(c);
    EXPECT_EQ(sent.printFile, c.expectedPrintFile);
    ExpectNoWorkFiles();

    // What the composer makes of the expected print file, composed apart.
    TempFolder apart;
    // The expected text goes straight to the composer, without the job around it. Equal output
    // shows that the job passes on the right file, letter and paper options; what the composer
    // itself should draw is not judged here.
    apart.Write(kPrintFile, c.expectedPrintFile);
    const PrintModeRow& mode = PrintModeAt(c.mode);
    if (mode.family == PrintFamily::Pcl) {
        ComposePCL(apart.path(), kPrintFile, mode.letter, c.legal, c.duplex);
        // The two families exclude each other: a PCL job spools once and draws nothing, a driver
        // job draws and never spools.
        EXPECT_EQ(sent.spoolCalls, 1);
        EXPECT_EQ(sent.pcl, apart.Read(kPclOutputFile));
        EXPECT_TRUE(sent.page.calls.empty());
    } else {
        // Built with the default page size like Sent::page, because the recorded positions depend
        // on the size.
        RecordingCanvas expected;
        ComposeWIN(apart.path(), kPrintFile, mode.letter, expected);
        EXPECT_EQ(sent.spoolCalls, 0);
        EXPECT_EQ(sent.page.calls, expected.calls);
    }
}

// The stamp replaces what followed the four kept characters, so " BEL 12/16" is gone. These
// constants are built from the kReport vectors and have to stay below them, since globals of one
// file are initialized in order.
const std::string kStampedA = Lines({kReportA[0], Blanks(40) + "ID: 0042    3 14:05:33", kReportA[2]});
const std::string kStampedB = Lines({kReportB[0], Blanks(20) + "ID: 0042    3 14:05:33", kReportB[2]});
const std::string kUnchangedC = Lines(kReportC);

INSTANTIATE_TEST_SUITE_P(
    Cases, Jobs,
    ::testing::Values(
        JobCase{"three reports the second unchecked in PCL landscape",
                {{"AXBEL01", true}, {"EXAQU01", false}, {"BXSAR01", true}}, "", 7, false, false,
                kStampedA + kUnchangedC},
        JobCase{"list order not name order on legal duplex paper",
                {{"EXAQU01", true}, {"", false}, {"AXBEL01", true}}, "", 4, true, true, kStampedB + kStampedA},
        JobCase{"spacers skipped in the reserved PCL mode", {{"", true}, {"BXSAR01", true}}, "", 5, false, false,
                kUnchangedC},
        JobCase{"driver portrait 7pt", {{"AXBEL01", true}, {"EXAQU01", true}}, "", 2, false, false,
                kStampedA + kStampedB},
        JobCase{"driver landscape", {{"AXBEL01", true}, {"BXSAR01", true}}, "", 3, false, false,
                kStampedA + kUnchangedC},
        JobCase{"current view copied unstamped", {}, "EXAQU01", 7, true, false, Lines(kReportB)},
        JobCase{"current view on the driver", {}, "AXBEL01", 0, false, false, Lines(kReportA)},
        JobCase{"no current view gives an empty print file", {}, "", 0, false, false, ""}),
    NamedCase);

TEST_F(Jobs, ReservedDriverModePrintsExactlyAsModeZero)
{
    // The expected print file stays empty in these cases because Run does not look at it.
    const std::vector<ReportRow> items = {{"AXBEL01", true}, {"EXAQU01", true}, {"BXSAR01", true}};
    Sent mode0 = Run({"mode 0", items, "", 0, false, false, ""});
    Sent mode1 = Run({"mode 1", items, "", 1, false, false, ""});
    // Guards the comparison below: two recordings without a sheet would also be equal.
    EXPECT_FALSE(mode0.page.Sheets().empty());
    EXPECT_EQ(mode1.page.calls, mode0.page.calls);
}

TEST_F(Jobs, LegalAndDuplexReachOnlyThePclOutput)
{
    const std::vector<ReportRow> items = {{"AXBEL01", true}};
    // The PCL pair differs in legal alone, so a changed stream can only come from that flag. The
    // driver pair switches both flags on at once and must still draw the same calls.
    Sent plain = Run({"plain", items, "", 4, false, false, ""});
    Sent legal = Run({"legal", items, "", 4, true, false, ""});
    EXPECT_NE(legal.pcl, plain.pcl);
    Sent driverPlain = Run({"plain", items, "", 2, false, false, ""});
    Sent driverLegal = Run({"legal", items, "", 2, true, true, ""});
    EXPECT_EQ(driverLegal.page.calls, driverPlain.page.calls);
}

// The count PRINT's tooltip and note give before a job: the sheets the job
// then puts out, in every mode and on both papers, for reports of several
// panels and a report that does not begin a page of its own (its lines join
// the last page of the report before it in the print file).
TEST_F(Jobs, TheSheetsCountedBeforeAreTheSheetsTheJobPutsOut)
{
    std::vector<std::string> long_ = {"\x0C" "A long report"};
    for (int i = 0; i < 300; ++i)
        long_.push_back(i % 10 == 9 ? std::string() : "row " + std::to_string(i) + " of the long report");
    folder.Write("AXLONG1", Lines(long_));
    const std::vector<ReportRow> items = {{"AXBEL01", true}, {"AXLONG1", true}, {"BXSAR01", true}, {"EXAQU01", false}};
    for (int mode = 0; mode < kPrintModeCount; ++mode)
        for (bool legal : {false, true}) {
            SCOPED_TRACE("mode " + std::to_string(mode) + (legal ? " legal" : ""));
            const std::uint64_t counted = CountCheckedSheets(folder.path(), items, mode, {legal, false});
            ExpectNoWorkFiles();
            const Sent sent = Run({"job", items, "", mode, legal, false, ""});
            const std::uint64_t put = PrintModeAt(mode).family == PrintFamily::Pcl
                                          ? std::count(sent.pcl.begin(), sent.pcl.end(), '\x0C')
                                          : sent.page.Sheets().size();
            EXPECT_EQ(counted, put);
            EXPECT_GE(counted, 3u);
        }
    EXPECT_EQ(CountCheckedSheets(folder.path(), {{"AXBEL01", false}}, 0, {}), 0u);
    // A report gone from under the list is told as PRINT tells it.
    std::filesystem::remove(folder.path() + "BXSAR01");
    EXPECT_THROW(CountCheckedSheets(folder.path(), items, 2, {}), FileError);
}

// ---- Jobs stopped half way.

// A report file that has gone from under the window (deleted or moved) stops
// the job before anything is written or sent, and the message names it.
TEST_F(Jobs, AReportFileGoneFromUnderTheListStopsTheJobNamingIt)
{
    const struct {
        const char* name;
        JobCase job;
        std::vector<std::string> gone;  // the files the message names
    } cases[] = {
        {"one of three checked", {"", {{"AXBEL01", true}, {"AXGONE1", true}, {"BXSAR01", true}}, "", 7, false, false, ""}, {"AXGONE1"}},
        {"every checked one, on the driver", {"", {{"AXGONE1", true}, {"", true}, {"EXGONE2", true}}, "", 2, false, false, ""},
         {"AXGONE1", "EXGONE2"}},
        {"an unchecked one does not count", {"", {{"AXGONE1", false}, {"BXSAR01", true}}, "", 7, false, false, ""}, {}},
        {"the report on view", {"", {}, "AXGONE1", 4, false, false, ""}, {"AXGONE1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        folder.Write(kPrintFile, "left over\r\n");
        Sent sent;
        try {
            sent = Run(c.job);
            EXPECT_TRUE(c.gone.empty()) << "the job ran";
        } catch (const FileError& e) {
            ASSERT_FALSE(c.gone.empty()) << e.what();
            for (const std::string& name : c.gone)
                EXPECT_NE(std::string(e.what()).find(folder.path() + name), std::string::npos) << e.what();
            EXPECT_EQ(e.path(), folder.path() + c.gone.front());
            EXPECT_EQ(sent.spoolCalls, 0);
            EXPECT_TRUE(sent.page.calls.empty());
        }
        ExpectNoWorkFiles();
    }
}

TEST_F(Jobs, AComposerThatCannotWriteStopsTheJobAndLeavesNoPrintFile)
{
    // The PCL output name taken by a folder: the composer cannot create it.
    std::filesystem::create_directory(folder.path() + kPclOutputFile);
    Sent sent;
    EXPECT_THROW(PrintOneReport(7, sent), FileError);
    // No spool call means that the job stopped at composing. Only the print file is checked
    // afterwards, because the PCL name belongs to the folder made above.
    EXPECT_EQ(sent.spoolCalls, 0);
    EXPECT_FALSE(folder.Exists(kPrintFile));
}

TEST_F(Jobs, AFailingSpoolerStillRemovesBothWorkFilesAndItsErrorGoesOn)
{
    // Fails at the last step, when the composer has already produced its output, so there are two
    // work files to remove. Mode 6 is used because a driver mode would never reach TakePclStream.
    struct FailingSpooler : Sent {
        void TakePclStream(const std::string& path, Progress&) override { throw FileError("open", path, EIO); }
    } failing;
    EXPECT_THROW(PrintOneReport(6, failing), FileError);
    ExpectNoWorkFiles();
}

TEST_F(Jobs, LeftOverWorkFilesOfAnyCaseAreReplacedAndRemoved)
{
    folder.Write("furlview.prn", "left over\r\n");
    folder.Write("FURLVIEW.PCL", "left over");
    Sent sent = Run({"again", {{"BXSAR01", true}}, "", 7, false, false, ""});
    // The exact match shows that the old text was replaced and not added to. The checks that
    // follow look for both spellings, the ones the job uses and the ones written above.
    EXPECT_EQ(sent.printFile, kUnchangedC);
    ExpectNoWorkFiles();
    EXPECT_FALSE(folder.Exists("furlview.prn"));
    EXPECT_FALSE(folder.Exists("FURLVIEW.PCL"));
}

// ---- The mode table and the composers agree.

// Every row of the mode table prints in the orientation and the font size
// of the layout it carries, through the composer of its family.
TEST(PrintModes, EveryModePrintsAsItsRowSays)
{
    for (int m = 0; m < kPrintModeCount; ++m) {
        const PrintModeRow& row = PrintModeAt(m);
        SCOPED_TRACE(std::string(row.label));
        TempFolder folder;
        folder.Write(kPrintFile, Lines({"first row", "second row", "third row"}));
        Sent sent;
        ModeJob(folder.path(), m, {}).SendTo(sent);
        if (row.family == PrintFamily::Pcl) {
            const PclJob job = ReadPclJob(sent.pcl);
            ASSERT_NE(row.pcl, nullptr);
            EXPECT_EQ(job.landscape, row.pcl->landscape);
            ASSERT_FALSE(job.sheets.empty());
            ASSERT_FALSE(job.sheets[0].runs.empty());
            EXPECT_EQ(job.sheets[0].runs[0].height, row.pcl->height);
        } else {
            EXPECT_TRUE(sent.pcl.empty());
            ASSERT_NE(row.driver, nullptr);
            ASSERT_FALSE(sent.page.calls.empty());
            EXPECT_EQ(sent.page.calls.front().kind, CanvasCall::Orientation);
            EXPECT_EQ(sent.page.calls.front().orientation, row.driver->orientation);
            const auto font = std::find_if(sent.page.calls.begin(), sent.page.calls.end(),
                                           [](const CanvasCall& c) { return c.kind == CanvasCall::Font; });
            ASSERT_NE(font, sent.page.calls.end());
            EXPECT_EQ(font->points, row.driver->points);
        }
    }
}

TEST(AnyChecked, SpacerRowsDoNotCount)
{
    EXPECT_FALSE(AnyChecked({}));
    // The checked row has no file name and the named row is not checked, so neither counts. An
    // empty list gives false as well.
    EXPECT_FALSE(AnyChecked({{"", true}, {"AXBEL01", false}}));
    EXPECT_TRUE(AnyChecked({{"", false}, {"AXBEL01", true}}));
}

}  // namespace
}  // namespace fv
