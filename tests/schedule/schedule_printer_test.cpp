/*
 * Tests a schedule's way from choosing its lines to putting them on paper. Lines built in a fixed
 * 40-character layout go through selection by track code, into the list file and onto a canvas
 * that records its calls. The drawing tests group the recorded calls into columns and check texts
 * and coordinates against numbers worked out for a 4800 by 6360 page, so another page size needs
 * new numbers. The last tests make the canvas fail part way and print from a list file.
 */
#include "schedule/schedule_printer.hpp"

#include "platform/core/errors.hpp"
#include "support/recording_canvas.hpp"
#include "support/temp_profile.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace fv {
namespace {

// A schedule line as the list holds it: the line number, the post time at
// character 9, the race at 17, the track code at 20, the race kind after it.
std::string Line(int k, const std::string& code)
{
    char buffer[64];
    // The 6.0f has no percent sign, so it is plain text. With k below 1000 and a code of three
    // characters the line is 40 characters long and fits the buffer. For example, k = 65 gives the
    // time 13:05 and race 6.
    std::snprintf(buffer, sizeof buffer, "%3d     %02d:%02d   %2d %-3s     6.0f D Clm   ", k, 12 + k / 60, k % 60,
                  k % 12 + 1, code.c_str());
    return buffer;
}

// What a schedule line looks like on paper: eight blanks, then characters 9 to 40.
std::string Printed(const std::string& line)
{
    // The size test is needed because substr throws when its start lies past the end, as it would
    // for an empty line. A line of 8 characters or fewer gives the eight blanks alone, a longer
    // one at most 40 characters in all.
    return std::string(8, ' ') + (line.size() >= 9 ? line.substr(8, 32) : std::string());
}

std::vector<std::string> Lines(int count)
{
    std::vector<std::string> lines;
    // Odd lines get Aqu and even ones Tam. The line number is cut off on paper, but the post time
    // is printed and differs from line to line, so lines drawn in the wrong order are noticed.
    for (int k = 1; k <= count; ++k)
        lines.push_back(Line(k, k % 2 ? "Aqu" : "Tam"));
    return lines;
}

// ---- Selection

struct SelectCase {
    const char* name;
    std::vector<std::string> schedule;
    // Names of checked reports; the cases expect the track code after the third character, as Aqu
    // in E1-Aqu.RPT.
    std::vector<std::string> checked;
    std::vector<std::string> selected;
};

// GoogleTest finds this function by argument-dependent lookup and uses it to show a case in its
// messages.
void PrintTo(const SelectCase& c, std::ostream* os)
{
    *os << c.name;
}

class ScheduleSelection : public ::testing::TestWithParam<SelectCase> {};

TEST_P(ScheduleSelection, KeepsTheLinesOfTheCheckedTracksInOrder)
{
    const SelectCase& c = GetParam();
    // Comparing whole vectors checks order and count too: EveryCheckedTrack names Aqu before Tam
    // but expects Tam first, as in the schedule.
    EXPECT_EQ(SelectScheduleLines(c.schedule, c.checked), c.selected);
}

// The added signs start at character 41, so they must reach the list file but not the paper.
const std::string kLong = Line(1, "Aqu") + std::string(23, '#');  // 63 characters, written whole

// The case names become part of the test names, so they must be unique and hold just letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScheduleSelection,
    ::testing::Values(
        SelectCase{"NothingChecked", {Line(1, "Aqu"), Line(2, "Tam")}, {}, {}},
        SelectCase{"OneTrackOfTwo",
                   {Line(1, "Aqu"), Line(2, "Tam"), kLong, Line(4, "Tam")},
                   {"E1-Aqu.RPT", "A1-Aqu.RPT"},
                   {Line(1, "Aqu"), kLong}},
        SelectCase{"EveryCheckedTrack",
                   {Line(1, "Tam"), Line(2, "Kee"), Line(3, "Aqu")},
                   {"B1-Aqu.RPT", "E1-Tam.RPT"},
                   {Line(1, "Tam"), Line(3, "Aqu")}},
        SelectCase{"CodesAreCaseSensitive", {Line(1, "AQU")}, {"E1-Aqu.RPT"}, {}},
        // A line ending inside its code compares by the characters it has.
        SelectCase{"ShortCodesCompareAsTexts",
                   {std::string(19, '.') + "Aq", std::string(19, '.') + "Aqu"},
                   {"E1-Aq"},
                   {std::string(19, '.') + "Aq"}},
        // A line too short for a code and a name too short for one both have
        // the empty code, so they match; an empty name matches them too.
        SelectCase{"EmptyCodesMatch",
                   {"", "short line", Line(3, "Aqu")},
                   {"E1-"},
                   {"", "short line"}},
        SelectCase{"EmptyItemMatchesOnlyEmptyCodes", {"", Line(2, "Aqu")}, {""}, {""}}),
    [](const ::testing::TestParamInfo<SelectCase>& info) { return std::string(info.param.name); });

// ---- The schedule list file

TEST(ScheduleList, IsRewrittenUnderItsExistingSpellingWithNothingLeftBeside)
{
    TempProfile profile;
    // The file is there beforehand in capitals, so on a case-sensitive file system a writer using
    // another spelling would leave two files. The old lines must vanish, which rules out
    // appending.
    const std::string old = profile.Write("QuillmarshData/Furlview/SIMODUMP.LST", "old line\r\nold line\r\n");
    WriteScheduleList(profile.base(), {kLong, Line(2, "Tam")});
    EXPECT_EQ(ReadBytes(old), kLong + "\r\n" + Line(2, "Tam") + "\r\n");
    // Regular files directly in the folder add 1 each and subfolders add 0.
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(profile.base()))
        entries += entry.is_regular_file();
    EXPECT_EQ(entries, 1) << "no second spelling, no temporary file";

    // An empty selection must also replace the earlier content, or the previous list would still
    // be there to print.
    WriteScheduleList(profile.base(), {});
    EXPECT_EQ(ReadBytes(old), "");
}

TEST(ScheduleList, AListThatCannotBeWrittenThrowsTheFileError)
{
    TempProfile profile(false);
    EXPECT_THROW(WriteScheduleList(profile.base(), {Line(1, "Aqu")}), FileError);
}

// ---- Drawing

constexpr int kWidth = 4800;
constexpr int kHeight = 6360;
const std::string kHeading = "Thu 26-Nov-2015";

// A page or column as drawn: its heading call and its line calls.
struct Column {
    CanvasCall heading;
    std::vector<CanvasCall> lines;
};

// The columns of a sheet, in drawing order; a heading starts a column.
std::vector<Column> Columns(const std::vector<CanvasCall>& sheet)
{
    // The split goes by text alone, so no schedule line in a test may equal kHeading. A text
    // before the first heading is reported as a failure and left out of the columns.
    std::vector<Column> columns;
    for (const CanvasCall& c : sheet) {
        if (c.text == kHeading)
            columns.push_back({c, {}});
        else if (!columns.empty())
            columns.back().lines.push_back(c);
        else
            ADD_FAILURE() << "a line before the first heading: " << c.text;
    }
    return columns;
}

class ScheduleDrawing : public ::testing::Test {
protected:
    RecordingCanvas canvas{kWidth, kHeight};

    void Draw(const std::vector<std::string>& lines, ScheduleFit fit, bool twoUp)
    {
        // The callback counts the questions and notes how many texts were drawn by then, so a test
        // can check both whether and when DrawSchedule asks.
        DrawSchedule(lines, fit, kHeading, [&, twoUp] {
            ++asked;
            textsWhenAsked = Texts();
            return twoUp;
        }, canvas);
    }
    int Texts() const
    {
        int n = 0;
        for (const CanvasCall& c : canvas.calls)
            n += c.kind == CanvasCall::Text;
        return n;
    }
    // Every line of a column: at x, the texts of `lines` in order, the first
    // at firstTop, a step apart, with the gap after every fourth line.
    static void ExpectColumn(const Column& column, int x, const std::vector<std::string>& lines, int firstTop,
                             int step, int gap)
    {
        // The heading is placed from the column's left edge: at 525 in the first column and at
        // 2400 + 525 = 2925 in the second.
        EXPECT_EQ(column.heading.x, x + 525);
        EXPECT_EQ(column.heading.y, 75);
        // This check has to end the function on failure, because the loop below indexes both
        // vectors with the same k.
        ASSERT_EQ(column.lines.size(), lines.size());
        int y = firstTop;
        for (std::size_t k = 0; k < lines.size(); ++k) {
            SCOPED_TRACE("line " + std::to_string(k + 1) + " of the column");
            EXPECT_EQ(column.lines[k].x, x);
            EXPECT_EQ(column.lines[k].y, y);
            EXPECT_EQ(column.lines[k].text, Printed(lines[k]));
            // With step 107 and gap 26 the tops run 338, 445, 552, 659, and then 659 + 107 + 26 =
            // 792 for the fifth line.
            y += step + ((k + 1) % 4 == 0 ? gap : 0);
        }
    }

    int asked = 0;
    // Stays -1 when the question is never asked, which 0 could not tell from asking before the
    // first text.
    int textsWhenAsked = -1;
};

// 6360 x 0.9375 / (52 x 1.0625) = 107.9: step 107, gap 26, first line at 13 + 325.
constexpr int kStep52 = 107, kGap52 = 26, kTop52 = 338;

// The gap is a quarter of the step, cut to a whole number. One gap per four lines adds a sixteenth
// of a step per line, hence the factor 1.0625. The first top is an eighth of the step plus 325.
// The 100 lines split into 52 and 48, and both columns start at the same height.
TEST_F(ScheduleDrawing, TwoUpPutsTheSecondHalfBesideTheFirstOnOneSheet)
{
    const auto lines = Lines(100);
    Draw(lines, {52, ScheduleFormat::TwoPages}, true);

    EXPECT_EQ(asked, 1);
    EXPECT_EQ(textsWhenAsked, 1 + 52) << "asked when the first column is full";
    const auto sheets = canvas.Sheets();
    ASSERT_EQ(sheets.size(), 1u);
    const auto columns = Columns(sheets[0]);
    ASSERT_EQ(columns.size(), 2u);
    ExpectColumn(columns[0], 0, {lines.begin(), lines.begin() + 52}, kTop52, kStep52, kGap52);
    ExpectColumn(columns[1], kWidth / 2, {lines.begin() + 52, lines.end()}, kTop52, kStep52, kGap52);
    EXPECT_EQ(canvas.calls.back().kind, CanvasCall::End);
}

// Only the answer differs from the test before: the 48 remaining lines start again at x = 0, under
// a heading of their own.
TEST_F(ScheduleDrawing, WithoutTwoUpTheSecondHalfGoesOnASecondSheet)
{
    const auto lines = Lines(100);
    Draw(lines, {52, ScheduleFormat::TwoPages}, false);

    const auto sheets = canvas.Sheets();
    ASSERT_EQ(sheets.size(), 2u);
    for (std::size_t s = 0; s < 2; ++s) {
        const auto columns = Columns(sheets[s]);
        ASSERT_EQ(columns.size(), 1u);
        const auto first = lines.begin() + static_cast<long>(52 * s);
        ExpectColumn(columns[0], 0, {first, s == 0 ? first + 52 : lines.end()}, kTop52, kStep52, kGap52);
    }
}

TEST_F(ScheduleDrawing, EveryPageOfALongScheduleHasItsHeadingAndNoneIsAskedForTwoUp)
{
    // 6360 x 0.9375 / (32 x 1.0625) = 175.4: step 175, gap 43, first line at 21 + 325.
    const auto lines = Lines(130);
    // The callback would say yes, so a wrongly asked question would show in the count. 130 lines
    // fill four pages of 32 and leave 2 for the fifth.
    Draw(lines, {32, ScheduleFormat::MorePages}, true);

    EXPECT_EQ(asked, 0);
    const auto sheets = canvas.Sheets();
    ASSERT_EQ(sheets.size(), 5u);
    for (std::size_t s = 0; s < sheets.size(); ++s) {
        SCOPED_TRACE("page " + std::to_string(s + 1));
        const auto columns = Columns(sheets[s]);
        ASSERT_EQ(columns.size(), 1u);
        const auto first = lines.begin() + static_cast<long>(32 * s);
        ExpectColumn(columns[0], 0, {first, s < 4 ? first + 32 : lines.end()}, 346, 175, 43);
    }
}

TEST_F(ScheduleDrawing, HeadingInEighteenPointsAndLinesInTwelvePointsCourierNewBold)
{
    // An empty line and one of exactly 8 characters have nothing from character 9 on, yet each
    // still takes its place on the page as eight blanks.
    const std::vector<std::string> lines = {"", "12345678", kLong};
    Draw(lines, {32, ScheduleFormat::OnePage}, true);

    auto text = [](int x, int y, const std::string& bytes) {
        return CanvasCall{.kind = CanvasCall::Text, .x = x, .y = y, .text = bytes};
    };
    const CanvasCall big{.kind = CanvasCall::Font, .points = 18, .bold = true, .text = "Courier New"};
    const CanvasCall small{.kind = CanvasCall::Font, .points = 12, .bold = true, .text = "Courier New"};
    const std::vector<CanvasCall> expected = {
        {.kind = CanvasCall::Begin}, big, text(525, 75, kHeading), small,
        text(0, 346, "        "),
        text(0, 346 + 175, "        "),
        text(0, 346 + 350, Printed(kLong)),
        {.kind = CanvasCall::End}};
    // Comparing the full call list also fixes the order: the large font before the heading, the
    // small one before the lines.
    EXPECT_EQ(canvas.calls, expected);
    EXPECT_EQ(Printed(kLong).size(), 40u);
}

TEST_F(ScheduleDrawing, NoLinesNoDocument)
{
    // Without lines not even a Begin may reach the canvas.
    Draw({}, {32, ScheduleFormat::OnePage}, true);
    EXPECT_TRUE(canvas.calls.empty());
}

// A printer that fails after a number of texts, as a queue that goes away
// half way through a job does.
class FailingCanvas : public RecordingCanvas {
public:
    explicit FailingCanvas(int textsBeforeFailing) : left_(textsBeforeFailing) {}
    void DrawText(int x, int y, std::string_view text) override
    {
        // The value is compared before it is lowered, so a start of 40 lets 40 texts through and
        // the 41st throws without being recorded.
        if (left_-- == 0)
            throw std::runtime_error("printer went away");
        RecordingCanvas::DrawText(x, y, text);
    }

private:
    int left_;
};

TEST(ScheduleDrawingFailure, APrinterErrorAbortsTheDocumentAndIsPassedOn)
{
    FailingCanvas canvas(40);
    try {
        // The heading is the first text, so the failure comes at the 40th line, within the first
        // column of 52.
        DrawSchedule(Lines(100), {52, ScheduleFormat::TwoPages}, kHeading, [] { return false; }, canvas);
        FAIL() << "no error passed on";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "printer went away");
    }
    // front() and back() need at least one recorded call.
    ASSERT_FALSE(canvas.calls.empty());
    EXPECT_EQ(canvas.calls.front().kind, CanvasCall::Begin);
    EXPECT_EQ(canvas.calls.back().kind, CanvasCall::Abort);
    for (const CanvasCall& c : canvas.calls)
        EXPECT_NE(c.kind, CanvasCall::End);
}

// ---- Printing the list file

TEST(SchedulePrint, PrintsTheListFileFittedAndNothingForAnEmptyList)
{
    TempProfile profile;
    RecordingCanvas canvas(kWidth, kHeight);
    // The list file exists but is empty. This must return false and leave the canvas untouched, so
    // the same canvas can serve the second half of the test.
    WriteScheduleList(profile.base(), {});
    EXPECT_FALSE(PrintScheduleList(profile.base(), 32, 64, kHeading, [] { return true; }, canvas));
    EXPECT_TRUE(canvas.calls.empty());

    const auto lines = Lines(100);
    WriteScheduleList(profile.base(), lines);
    EXPECT_TRUE(PrintScheduleList(profile.base(), 32, 64, kHeading, [] { return true; }, canvas));
    const auto sheets = canvas.Sheets();
    ASSERT_EQ(sheets.size(), 1u);
    const auto columns = Columns(sheets[0]);
    ASSERT_EQ(columns.size(), 2u);
    // Half of 100 is 50; the expected first column holds 52, the next multiple of four, which
    // keeps the groups of four whole.
    EXPECT_EQ(columns[0].lines.size(), 52u);
    EXPECT_EQ(columns[1].lines.size(), 48u);
    EXPECT_EQ(columns[1].lines.back().text, Printed(lines.back()));
}

}  // namespace
}  // namespace fv
