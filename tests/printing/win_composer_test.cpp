/*
 * Composes small print files onto a canvas that records the calls made on it, then checks those
 * calls. Compose writes the input to a temporary folder and runs ComposeWIN; the expected calls
 * come from TextAt and FontCall, or Texts cuts a sheet down to its row texts. A job sets the
 * orientation, begins the document, chooses the font, draws rows and then ends or aborts. The last
 * test compares sheets drawn singly through DriverSheetIndex with the sheets of a whole job.
 */
#include "printing/win_composer.hpp"
#include "platform/core/errors.hpp"
#include "sampleday/sample_day.hpp"
#include "support/print_file_text.hpp"
#include "support/recording_canvas.hpp"
#include "support/temp_profile.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace fv {
namespace {

const std::string FF = "\x0C";


// The folder lives only for this call, so a test looks at the canvas afterwards; an exception from
// ComposeWIN passes through to the test.
void Compose(RecordingCanvas& canvas, const std::string& input, char letter)
{
    TempFolder folder;
    folder.Write("Furlview.PRN", input);
    ComposeWIN(folder.path(), "Furlview.PRN", letter, canvas);
}

CanvasCall TextAt(int x, int y, const std::string& text)
{
    return {.kind = CanvasCall::Text, .x = x, .y = y, .text = text};
}

CanvasCall FontCall(double points)
{
    return {.kind = CanvasCall::Font, .points = points, .bold = true, .text = "Courier New"};
}

std::vector<std::string> Texts(const std::vector<CanvasCall>& sheet)
{
    std::vector<std::string> texts;
    for (const CanvasCall& c : sheet)
        texts.push_back(c.text);
    return texts;
}

// ---- The worked example: a printer page of 4800 x 6360 device units.

TEST(ComposeWin, WholeJobForLetterH)
{
    RecordingCanvas canvas(4800, 6360);
    Compose(canvas, "first\r\nsecond\r\n\r\nthird\r\n", 'H');
    // The list is the whole job in order: the orientation comes before the document begins, the
    // font after it. A job of one sheet has no new-page call.
    const std::vector<CanvasCall> expected = {
        {.kind = CanvasCall::Orientation, .orientation = PageOrientation::Portrait},
        {.kind = CanvasCall::Begin},
        FontCall(7),
        TextAt(1025, 75, "first"),
        TextAt(1025, 195, "second"),  // 6057 / 4 rows = 1514, used as 120
        TextAt(1025, 315, ""),        // the separator row
        TextAt(1025, 435, "third"),
        {.kind = CanvasCall::End},
    };
    EXPECT_EQ(canvas.calls, expected);
}

// The row step is the usable height divided by the rows of a panel, rounded, and at most 120. For
// H, 6057 / 90 = 67.3 gives 67, 6057 / 40 = 151.4 is held to 120, and a group of 150 rows still
// goes on one sheet at 6057 / 150 = 40.4, so 40.
TEST(ComposeWin, ColumnsFirstRowAndStepPerLetter)
{
    struct Row { const char* name; char letter; std::vector<int> groups; PageOrientation orientation; int points;
                 std::vector<int> xs; int advance; };
    const Row table[] = {
        {"H, 90 rows: step 67", 'H', {90}, PageOrientation::Portrait, 7, {1025}, 67},
        {"H, 40 rows: step 151 used as 120", 'H', {40}, PageOrientation::Portrait, 7, {1025}, 120},
        {"J, 90 rows", 'J', {90}, PageOrientation::Portrait, 9, {637}, 67},
        {"H, one group of 150 rows: closer than the capacity", 'H', {150}, PageOrientation::Portrait, 7, {1025}, 40},
        {"G, 90 rows: step 50", 'G', {90}, PageOrientation::Landscape, 7, {151}, 50},
        {"G, two panels of 60 rows side by side", 'G', {60, 60}, PageOrientation::Landscape, 7, {151, 3407}, 75},
    };
    for (const Row& r : table) {
        SCOPED_TRACE(r.name);
        RecordingCanvas canvas(4800, 6360);
        Compose(canvas, Groups(r.groups), r.letter);
        ASSERT_GE(canvas.calls.size(), 3u);
        EXPECT_EQ(canvas.calls[0].orientation, r.orientation);
        EXPECT_EQ(canvas.calls[2], FontCall(r.points));
        std::vector<std::vector<CanvasCall>> sheets = canvas.Sheets();
        ASSERT_EQ(sheets.size(), 1u);
        // Runs on across the panels, since the sheet holds the left panel's rows first, then the
        // right panel's. With two panels, i = 119 is row 59 of the second: x 3407, y 75 + 59 * 75
        // = 4500, text "b59".
        std::size_t i = 0;
        for (std::size_t panel = 0; panel < r.groups.size(); ++panel) {
            for (int row = 0; row < r.groups[panel]; ++row, ++i) {
                ASSERT_LT(i, sheets[0].size());
                EXPECT_EQ(sheets[0][i], TextAt(r.xs[panel], 75 + row * r.advance,
                                               std::string(1, static_cast<char>('a' + panel)) + std::to_string(row)))
                    << "panel " << panel << " row " << row;
            }
        }
        EXPECT_EQ(i, sheets[0].size());
    }
}

// The first case rules out rounding halves up, which would give 61; the second rules out cutting
// the fraction off, which would also give 61.
TEST(ComposeWin, RowStepRoundsHalvesToTheEvenNeighbour)
{
    struct Row { const char* name; int pageHeight; int advance; };
    const Row table[] = {
        {"6050 / 100 = 60.5 to 60", 6353, 60},
        {"6150 / 100 = 61.5 to 62", 6458, 62},
    };
    for (const Row& r : table) {
        SCOPED_TRACE(r.name);
        RecordingCanvas canvas(4800, r.pageHeight);
        Compose(canvas, Groups({100}), 'H');
        std::vector<std::vector<CanvasCall>> sheets = canvas.Sheets();
        ASSERT_EQ(sheets.size(), 1u);
        ASSERT_EQ(sheets[0].size(), 100u);
        EXPECT_EQ(sheets[0][1].y - sheets[0][0].y, r.advance);
        // The rounded step is what is repeated: the last row lies 99 * 60 = 5940 below the first,
        // not 99 * 60.5.
        EXPECT_EQ(sheets[0][99].y - sheets[0][0].y, 99 * r.advance);
    }
}

// ---- Pages that print nothing, and the sheets.

TEST(ComposeWin, PagesOfFewerThanTwoLinesPrintNothingAndTakeNoSheet)
{
    RecordingCanvas alone;
    Compose(alone, "only line\r" + FF, 'H');
    const std::vector<CanvasCall> nothing = {
        {.kind = CanvasCall::Orientation, .orientation = PageOrientation::Portrait},
        {.kind = CanvasCall::Begin},
        FontCall(7),
        {.kind = CanvasCall::End},
    };
    EXPECT_EQ(alone.calls, nothing);

    // Skipped pages before, between and after drawn ones: no blank sheet, not
    // even a last one.
    const std::string input = "one\r\n" + FF + "a\r\nb\r\n" + FF + "two\r\n" + FF + "c\r\nd\r\n" + FF +
                              "three\r\n" + FF + FF;
    // G can take two panels side by side, yet the two drawn pages stay on separate sheets: a new
    // print page starts a new sheet.
    for (char letter : {'H', 'G'}) {
        SCOPED_TRACE(letter);
        RecordingCanvas canvas;
        Compose(canvas, input, letter);
        std::vector<std::vector<CanvasCall>> sheets = canvas.Sheets();
        ASSERT_EQ(sheets.size(), 2u);
        EXPECT_EQ(Texts(sheets[0]), (std::vector<std::string>{"a", "b"}));
        EXPECT_EQ(Texts(sheets[1]), (std::vector<std::string>{"c", "d"}));
        EXPECT_EQ(canvas.calls.back().kind, CanvasCall::End);
    }
}

// The middle page has three lines, so it is not too short; it takes no sheet because its lines are
// blank. Spaces and the byte 0xFF count as blank here.
TEST(ComposeWin, PageOfBlankLinesOnlyTakesNoSheet)
{
    RecordingCanvas canvas;
    Compose(canvas, "a\r\nb\r\n" + FF + "\r\n   \r\n\xFF\r\n" + FF + "c\r\nd\r\n", 'J');
    std::vector<std::vector<CanvasCall>> sheets = canvas.Sheets();
    ASSERT_EQ(sheets.size(), 2u);
    EXPECT_EQ(Texts(sheets[1]), (std::vector<std::string>{"c", "d"}));
}

// Two groups of 100 do not fit in 120 lines, nor two of 80 in 90, so each group gets a panel of
// its own. H puts one panel on a sheet; G puts two, which leaves the third alone in the left
// column of a second sheet.
TEST(ComposeWin, ThreePanelsOnThreePortraitSheetsAndOnTwoLandscapeSheets)
{
    // H holds 120 lines a panel, G 90: both pages get three panels.
    RecordingCanvas portrait;
    Compose(portrait, Groups({100, 100, 100}), 'H');
    std::vector<std::vector<CanvasCall>> sheets = portrait.Sheets();
    ASSERT_EQ(sheets.size(), 3u);
    for (std::size_t s = 0; s < 3; ++s) {
        ASSERT_EQ(sheets[s].size(), 100u);
        EXPECT_EQ(sheets[s].front(), TextAt(1025, 75, std::string(1, static_cast<char>('a' + s)) + "0"));
    }

    RecordingCanvas landscape;
    Compose(landscape, Groups({80, 80, 80}), 'G');
    sheets = landscape.Sheets();
    ASSERT_EQ(sheets.size(), 2u);
    ASSERT_EQ(sheets[0].size(), 160u);
    EXPECT_EQ(sheets[0][0], TextAt(151, 75, "a0"));
    EXPECT_EQ(sheets[0][80], TextAt(3407, 75, "b0"));
    ASSERT_EQ(sheets[1].size(), 80u);
    EXPECT_EQ(sheets[1][0], TextAt(151, 75, "c0"));
    EXPECT_EQ(sheets[1][79].x, 151);
}

TEST(ComposeWin, LetterIPrintsExactlyAsJ)
{
    const std::string input = Groups({50, 30, 40}) + FF + Groups({3, 4}) + FF + "x\r\n\xB3\xC4\r\n";
    RecordingCanvas i, j;
    Compose(i, input, 'I');
    Compose(j, input, 'J');
    EXPECT_EQ(i.calls, j.calls);
    // Two empty recordings would be equal too; the count shows that rows were drawn.
    EXPECT_GT(i.calls.size(), 100u);
}

// An unknown letter makes no call at all, not even the begin and end of a job whose pages print
// nothing.
TEST(ComposeWin, OtherLettersPrintNothing)
{
    RecordingCanvas canvas;
    Compose(canvas, Groups({5}), 'K');
    EXPECT_TRUE(canvas.calls.empty());
}

// ---- The driver's reading of the print file.

TEST(ComposeWin, BoxDrawingPrintsAsPlainCharactersAnd0x02EndsAPage)
{
    RecordingCanvas canvas;
    // The literal is split after \x02 because a hex escape takes in the hex digits that follow,
    // and c and e are such digits.
    Compose(canvas, "\xB3\xCD\xC9\xB1\xAE\x81x\r\nb\r\n\x02" "c\r\nd\r\ngone\x02" "e\r\n", 'J');
    std::vector<std::vector<CanvasCall>> sheets = canvas.Sheets();
    ASSERT_EQ(sheets.size(), 3u);
    EXPECT_EQ(Texts(sheets[0]), (std::vector<std::string>{"|-+*< x", "b"}));
    // The text between the last carriage return and the page end is dropped;
    // the text after the page end starts the next page.
    EXPECT_EQ(Texts(sheets[1]), (std::vector<std::string>{"c", "d"}));
    // The last page has no page end after it, and its single line is drawn; one-line pages closed
    // by a form feed take no sheet.
    EXPECT_EQ(Texts(sheets[2]), (std::vector<std::string>{"e"}));
}

// ---- The landscape columns on long paper.

TEST(ComposeWin, LongPaperMovesTheLandscapeColumns360Decipoints)
{
    struct Row { const char* name; int width, height; int leftX, rightX, firstY; };
    // The limit is a width to height ratio of 35/24, about 1.458. Past it both columns move right
    // by 360 * 5/6 = 300 units: 150 to 450 and 3375 to 3675.
    const Row table[] = {
        // Scaled width 6000 either way: 5/6 of a device unit a decipoint.
        {"ratio 35/24 exactly: not long", 6300, 4320, 150, 3375, 67},
        {"ratio 1.5: long", 6300, 4200, 450, 3675, 65},
    };
    for (const Row& r : table) {
        SCOPED_TRACE(r.name);
        RecordingCanvas canvas;
        canvas.SetLandscapePage(r.width, r.height);
        Compose(canvas, Groups({60, 60}), 'G');
        std::vector<std::vector<CanvasCall>> sheets = canvas.Sheets();
        ASSERT_EQ(sheets.size(), 1u);
        ASSERT_EQ(sheets[0].size(), 120u);
        EXPECT_EQ(sheets[0][0], TextAt(r.leftX, r.firstY, "a0"));
        EXPECT_EQ(sheets[0][60], TextAt(r.rightX, r.firstY, "b0"));
    }
}

// ---- Failures.

class JammingCanvas : public RecordingCanvas {
public:
    // Records the call before failing. A job of one sheet never gets here, hence the three groups
    // of 100 rows in the test below.
    void NewPage() override
    {
        RecordingCanvas::NewPage();
        throw std::runtime_error("Paper jam");
    }
};

TEST(ComposeWin, PrinterFailureAbortsTheDocumentAndIsPassedOn)
{
    JammingCanvas canvas;
    try {
        Compose(canvas, Groups({100, 100, 100}), 'H');
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Paper jam");
    }
    ASSERT_FALSE(canvas.calls.empty());
    // The abort must come last and no end may stand anywhere, or a half-printed document would be
    // closed as if complete.
    EXPECT_EQ(canvas.calls.back().kind, CanvasCall::Abort);
    for (const CanvasCall& c : canvas.calls)
        EXPECT_NE(c.kind, CanvasCall::End);
}

TEST(ComposeWin, MissingInputThrowsBeforeAnyDocumentBegins)
{
    TempFolder folder;
    RecordingCanvas canvas;
    EXPECT_THROW(ComposeWIN(folder.path(), "Furlview.PRN", 'H', canvas), FileError);
    EXPECT_TRUE(canvas.calls.empty());
}

TEST(ComposeWin, InputNameIsFoundWithoutRegardToCase)
{
    TempFolder folder;
    folder.Write("FURLVIEW.prn", "a\r\nb\r\n");
    RecordingCanvas canvas;
    ComposeWIN(folder.path(), "Furlview.PRN", 'H', canvas);
    ASSERT_EQ(canvas.Sheets().size(), 1u);
    EXPECT_EQ(Texts(canvas.Sheets()[0]), (std::vector<std::string>{"a", "b"}));
}

}  // namespace
}  // namespace fv

namespace fv {
namespace {

// Every sheet drawn on its own from the index is the sheet the whole job
// draws: the font, every row at its place; on long paper too, and with pages
// that print nothing between those that do.
TEST(DriverSheetIndex, EachSheetAloneIsTheSheetOfTheWholeJob)
{
    std::string day = sampleday::MakeDayText({});
    // Puts two pages that print nothing after the first form feed, one of a single line and one of
    // blank lines, so that sheet numbers and print page numbers drift apart.
    day.insert(day.find(FF) + 1, "lone line\r\n" + FF + "\r\n\r\n" + FF);
    const struct {
        char letter;
        int width, height;  // the portrait page; landscape swaps them
    } cases[] = {{'G', 4800, 6360}, {'G', 4800, 8160}, {'H', 4800, 6360}, {'J', 5100, 6600}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(1, c.letter) + " " + std::to_string(c.height));
        TempFolder folder;
        folder.Write("Furlview.PRN", day);
        RecordingCanvas whole(c.width, c.height);
        ComposeWIN(folder.path(), "Furlview.PRN", c.letter, whole);
        std::vector<std::vector<CanvasCall>> expected = whole.Sheets();

        const DriverSheetIndex index(folder.path(), "furlview.prn", *DriverLayoutOf(c.letter));
        // More than ten sheets keep the five sheet numbers below in range and different from one
        // another.
        ASSERT_GT(index.SheetCount(), 10u);
        ASSERT_EQ(index.SheetCount(), expected.size());
        for (std::size_t sheet : {std::size_t{0}, std::size_t{1}, std::size_t{2}, index.SheetCount() / 2,
                                  index.SheetCount() - 1}) {
            RecordingCanvas alone(c.width, c.height);
            // The caller sets the orientation and begins the document; DrawSheet must choose the
            // font itself, as call 2 shows, since a sheet drawn alone has no earlier one to take
            // it from.
            alone.SetOrientation(index.layout().orientation);
            alone.BeginDocument();
            index.DrawSheet(sheet, alone);
            ASSERT_GE(alone.calls.size(), 3u);
            EXPECT_EQ(alone.calls[2], FontCall(index.layout().points));
            EXPECT_EQ(alone.Sheets().front(), expected[sheet]) << "sheet " << sheet;
        }
    }
}

}  // namespace
}  // namespace fv
