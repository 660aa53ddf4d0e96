#include "printing/pcl_painter.hpp"
#include "printing/page_reader.hpp"
#include "printing/panel_splitter.hpp"
#include "printing/pcl_composer.hpp"
#include "sampleday/sample_day.hpp"
#include "support/recording_canvas.hpp"
#include "support/temp_profile.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace fv {
namespace {

const std::string ESC = "\x1B";

// The sample day composed in one layout, with what the stream must show.
struct Composed {
    std::string stream;
    std::vector<std::string> printedLines;  // every non-blank line, in order
    int expectedSheets = 0;
};

Composed ComposeSampleDay(char letter, bool legal)
{
    TempFolder folder;
    folder.Write("Furlview.PRN", sampleday::MakeDayText({}));
    ComposePCL(folder.path(), "Furlview.PRN", letter, legal, false);
    Composed c;
    c.stream = folder.Read("Furlview.PCL");

    // What the composer's rules make of the print file: the panels of each
    // report page, one sheet each in portrait, two a sheet in landscape.
    const int capacity = letter == 'G' ? 90 : letter == 'H' ? (legal ? 156 : 120) : (legal ? 117 : 90);
    ReportStream input(folder.path() + "Furlview.PRN");
    ReportPage page;
    while (!input.AtEnd()) {
        ReadReportPage(input, PageVariant::Pcl, page);
        if (page.LineCount() == 0)
            continue;
        const int panels = static_cast<int>(SplitPanels(GroupLines(page), PanelCount(page.LineCount(), capacity)).PanelTotal());
        c.expectedSheets += letter == 'G' ? (panels + 1) / 2 : panels;
        for (std::size_t i = 0; i < page.LineCount(); ++i)
            if (!IsBlankLine(page.Line(i)))
                c.printedLines.emplace_back(page.Line(i));
    }
    return c;
}

struct LayoutCase {
    const char* name;
    char letter;
    bool legal;
    bool landscape;
    std::set<double> columns;  // decipoints
    int sheetWidth, sheetHeight;
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class PclPainterSampleDay : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(PclPainterSampleDay, EverySheetEveryRowInOrderAtItsDecipointPosition)
{
    const LayoutCase& layout = GetParam();
    const Composed composed = ComposeSampleDay(layout.letter, layout.legal);
    const PclJob job = ReadPclJob(composed.stream);

    EXPECT_EQ(job.landscape, layout.landscape);
    EXPECT_EQ(job.legal, layout.legal);
    EXPECT_EQ(PclSheetWidth(job), layout.sheetWidth);
    EXPECT_EQ(PclSheetHeight(job), layout.sheetHeight);
    ASSERT_GT(composed.expectedSheets, 10);
    EXPECT_EQ(static_cast<int>(job.sheets.size()), composed.expectedSheets);

    std::vector<std::string> texts;
    for (const PclSheet& sheet : job.sheets) {
        ASSERT_FALSE(sheet.runs.empty());
        // Each column of the sheet starts at the first row, y 90, and steps
        // down by one even step of at most 120 decipoints (six rows an inch);
        // a separator row leaves one step free.
        std::map<double, std::vector<double>> rowsOfColumn;
        for (const PclTextRun& run : sheet.runs) {
            EXPECT_TRUE(layout.columns.count(run.x)) << run.x;
            EXPECT_EQ(run.pitch, layout.letter == 'J' ? 12 : 16.67);
            EXPECT_EQ(run.height, layout.letter == 'J' ? 10 : 8.5);
            rowsOfColumn[run.x].push_back(run.y);
            texts.push_back(run.text);
        }
        EXPECT_LE(rowsOfColumn.size(), layout.landscape ? 2u : 1u);
        for (const auto& [x, ys] : rowsOfColumn) {
            EXPECT_EQ(ys.front(), 90);
            double step = 0;
            for (std::size_t i = 1; i < ys.size(); ++i) {
                const double gap = ys[i] - ys[i - 1];
                if (step == 0 || gap < step)
                    step = gap;
            }
            EXPECT_LE(step, 120);
            for (double y : ys)
                EXPECT_EQ(std::fmod(y - 90, step == 0 ? 1 : step), 0) << "x " << x << " y " << y;
        }
    }
    EXPECT_EQ(texts, composed.printedLines);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, PclPainterSampleDay,
    ::testing::Values(LayoutCase{"PortraitTenPoint", 'J', false, false, {540}, 6120, 7920},
                      LayoutCase{"PortraitSixPointLegal", 'H', true, false, {1080}, 6120, 10080},
                      LayoutCase{"Landscape", 'G', false, true, {180, 4050}, 7920, 6120},
                      LayoutCase{"LandscapeLegal", 'G', true, true, {720, 5670}, 10080, 6120}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

TEST(PclPainter, MapsTheSheetOntoTheCanvasPageOneCanvasPagePerSheet)
{
    const PclJob job = ReadPclJob(ComposeSampleDay('G', false).stream);
    // A canvas whose device unit is a tenth of a decipoint on a letter sheet.
    RecordingCanvas canvas(61200, 79200);
    PaintPclJob(job, canvas);

    ASSERT_EQ(canvas.calls.front().kind, CanvasCall::Orientation);
    EXPECT_EQ(canvas.calls.front().orientation, PageOrientation::Landscape);
    EXPECT_EQ(canvas.calls.back().kind, CanvasCall::End);
    const auto sheets = canvas.Sheets();
    ASSERT_EQ(sheets.size(), job.sheets.size());
    // The logical page starts 0.2 in from the left edge in landscape, its top
    // margin half an inch down; the cursor is the baseline, the canvas places
    // the text's top: the glyphs of the face at 16.67 characters an inch reach
    // 66.6 decipoints above it.
    const CanvasCall& first = sheets[0][0];
    EXPECT_EQ(first.x, (144 + 180) * 10);
    EXPECT_EQ(first.y, (360 + 90) * 10 - 666);
    EXPECT_EQ(first.text, job.sheets[0].runs[0].text);
    for (const CanvasCall& call : canvas.calls)
        if (call.kind == CanvasCall::Font) {
            EXPECT_EQ(call.text, kPclScreenFace);
            // Every character stands in the printer's cell, 0.06 in (43.2
            // decipoints) at 16.67 characters an inch, and the face's
            // characters (1233 of its 2048 units wide) are as wide as that.
            EXPECT_NEAR(call.cell, 432, 1e-9);
            EXPECT_NEAR(call.points * 1233 / 2048, 4.32, 1e-9);
        }
}

// The printer holds the distance between characters in 1/7200 inch: 16.67
// characters an inch are 0.06 in apart, so a row of 80 is 4.8 in long, not
// the 4.7990 in of 1/16.67 in a character; 12 and 10 characters an inch are
// exact.
TEST(PclPainter, CharactersStandAtThePrintersCells)
{
    EXPECT_DOUBLE_EQ(PclCellWidth(16.67), 43.2);
    EXPECT_DOUBLE_EQ(PclCellWidth(12), 60);
    EXPECT_DOUBLE_EQ(PclCellWidth(10), 72);
    // Text that follows text goes on at the next cell.
    const PclJob job = ReadPclJob(ESC + "E" + ESC + "(s0p16.67h8.50v0s2b0T" + ESC + "&a0100v0200Hab" + ESC +
                                  "(s0p12.00h10.00v0s2b0Tc\x0C");
    ASSERT_EQ(job.sheets.size(), 1u);
    ASSERT_EQ(job.sheets[0].runs.size(), 2u);
    EXPECT_DOUBLE_EQ(job.sheets[0].runs[1].x, 200 + 2 * 43.2);
}

TEST(PclPainter, SheetsComeOutAtFormFeedsAndAtResetsOfMarkedPages)
{
    // A blank sheet fed out is a sheet; text that no form feed ends comes out
    // at the reset; a reset after a form feed starts no sheet.
    const std::string stream = ESC + "E" + "\x0C" + ESC + "&a0100v0200Hone" + ESC + "E" + ESC + "&a0100v0200Htwo\x0C" +
                               ESC + "E" + ESC + "&a+50v-20Hthree";
    const PclJob job = ReadPclJob(stream);
    ASSERT_EQ(job.sheets.size(), 4u);
    EXPECT_TRUE(job.sheets[0].runs.empty());
    EXPECT_EQ(job.sheets[1].runs[0].text, "one");
    EXPECT_EQ(job.sheets[2].runs[0].text, "two");
    // Relative moves count from the cursor, here the top left (0, 0).
    EXPECT_EQ(job.sheets[3].runs[0].x, -20);
    EXPECT_EQ(job.sheets[3].runs[0].y, 50);

    RecordingCanvas canvas;
    PaintPclJob(ReadPclJob(""), canvas);
    EXPECT_TRUE(canvas.calls.empty());
}

// A stream file read sheet by sheet gives the sheets of the whole stream,
// one at a time, in order, and the job's paper and orientation.
TEST(PclPainter, AFileReadSheetBySheetGivesTheSheetsOfTheWholeStream)
{
    const std::string one = ComposeSampleDay('G', true).stream;
    const std::string stream = one + one + one + one + one + one;
    ASSERT_GT(stream.size(), 2u << 20);
    TempFolder folder;
    const std::string path = folder.Write("Furlview.PCL", stream);
    const PclJob whole = ReadPclJob(stream);
    std::vector<PclSheet> sheets;
    const PclJob job = ReadPclFileBySheet(path, [&sheets](PclSheet&& sheet) { sheets.push_back(std::move(sheet)); });
    EXPECT_TRUE(job.sheets.empty());
    EXPECT_EQ(job.landscape, whole.landscape);
    EXPECT_EQ(job.legal, whole.legal);
    EXPECT_EQ(job.duplex, whole.duplex);
    ASSERT_EQ(sheets.size(), whole.sheets.size());
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        ASSERT_EQ(sheets[i].runs.size(), whole.sheets[i].runs.size()) << "sheet " << i;
        for (std::size_t r = 0; r < sheets[i].runs.size(); ++r) {
            const PclTextRun& a = sheets[i].runs[r];
            const PclTextRun& b = whole.sheets[i].runs[r];
            EXPECT_TRUE(a.x == b.x && a.y == b.y && a.pitch == b.pitch && a.height == b.height && a.text == b.text)
                << "sheet " << i << " run " << r;
        }
    }
}

// Each sheet read on its own from the index is the sheet the whole stream
// reads: sheets ended by form feeds or by a reset, blank ones, relative moves,
// and a large job read a piece at a time.
TEST(PclSheetIndex, EachSheetAloneIsTheSheetOfTheWholeStream)
{
    const std::string day = ComposeSampleDay('G', true).stream;
    const std::string odd = ESC + "E" + "\x0C" + ESC + "&a0100v0200Hone" + ESC + "E" + ESC + "&a0100v0200Htwo\x0C" +
                            ESC + "E" + ESC + "(s0p12.00h10.00v0s2b0T" + ESC + "&a+50v-20Hthree" + "\x0C" +
                            "four" + ESC + "&a+50v+20Hfive";
    for (const std::string& stream : {odd, day + day + day + day + day}) {
        TempFolder folder;
        const std::string path = folder.Write("Furlview.PCL", stream);
        const PclJob whole = ReadPclJob(stream);
        const PclSheetIndex index(path);
        EXPECT_EQ(index.job().landscape, whole.landscape);
        EXPECT_EQ(index.job().legal, whole.legal);
        ASSERT_EQ(index.SheetCount(), whole.sheets.size());
        for (std::size_t i = 0; i < whole.sheets.size(); i += std::max<std::size_t>(1, whole.sheets.size() / 50)) {
            const PclSheet sheet = index.ReadSheet(i);
            ASSERT_EQ(sheet.runs.size(), whole.sheets[i].runs.size()) << "sheet " << i;
            for (std::size_t r = 0; r < sheet.runs.size(); ++r) {
                const PclTextRun& a = sheet.runs[r];
                const PclTextRun& b = whole.sheets[i].runs[r];
                EXPECT_TRUE(a.x == b.x && a.y == b.y && a.pitch == b.pitch && a.height == b.height && a.text == b.text)
                    << "sheet " << i << " run " << r;
            }
        }
        EXPECT_EQ(index.ReadSheet(index.SheetCount() - 1).runs.size(), whole.sheets.back().runs.size());
    }
}

struct BadStream {
    const char* name;
    std::string insert;  // put in after the first report page's set-up
    std::size_t extra;   // the error's offset past the insertion point
    bool atEnd = false;  // put in at the end of the stream instead
};

void PrintTo(const BadStream& c, std::ostream* os) { *os << c.name; }

class PclPainterRefuses : public ::testing::TestWithParam<BadStream> {};

TEST_P(PclPainterRefuses, AnythingOutsideTheSubsetNamingItsOffset)
{
    const std::string composed = ComposeSampleDay('J', false).stream;
    const std::string setUp = ESC + "(10U";
    const std::size_t at = GetParam().atEnd ? composed.size() : composed.find(setUp) + setUp.size();
    const std::string stream = composed.substr(0, at) + GetParam().insert + composed.substr(at);
    try {
        ReadPclJob(stream);
        FAIL() << "no error";
    } catch (const PclStreamError& e) {
        EXPECT_EQ(e.offset(), at + GetParam().extra);
        EXPECT_NE(std::string(e.what()).find("byte " + std::to_string(at + GetParam().extra)), std::string::npos)
            << e.what();
    }
    // The same far into a file, which is read a piece at a time.
    const std::string before = composed + composed + composed + composed;
    ASSERT_GT(before.size(), 1u << 20);
    TempFolder folder;
    const std::string path = folder.Write("Furlview.PCL", before + stream);
    try {
        ReadPclFile(path);
        FAIL() << "no error in the file";
    } catch (const PclStreamError& e) {
        EXPECT_EQ(e.offset(), before.size() + at + GetParam().extra);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Streams, PclPainterRefuses,
    ::testing::Values(BadStream{"UnknownEscape", ESC + "&k2G", 0}, BadStream{"TwoCharacterEscape", ESC + "9", 0},
                      BadStream{"RowColumnCursor", ESC + "&a5r3C", 0},
                      BadStream{"ProportionalFont", "text" + ESC + "(s1p10v0s0b0T", 4},
                      BadStream{"OtherSymbolSet", ESC + "(8U", 0},
                      BadStream{"CarriageReturn", "ab\rcd", 2}, BadStream{"Tab", "\t", 0},
                      BadStream{"ParameterWithoutValue", ESC + "&lO", 0},
                      BadStream{"LandscapeInAPortraitJob", ESC + "E" + ESC + "&l1Otext", 7, true}),
    [](const ::testing::TestParamInfo<BadStream>& info) { return std::string(info.param.name); });

TEST(PclPainter, StreamCutInsideAnEscapeIsAnError)
{
    const std::string stream = ESC + "E" + ESC + "&a0100v";
    try {
        ReadPclJob(stream);
        FAIL() << "no error";
    } catch (const PclStreamError& e) {
        EXPECT_EQ(e.offset(), 2u);
    }
}

}  // namespace
}  // namespace fv
