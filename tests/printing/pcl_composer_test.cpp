/*
 * Runs ComposePCL on small, hand-made and generated print files and checks the PCL that comes out.
 * Short outputs are compared as whole strings; for longer ones Parse turns the bytes into a list
 * of Items, so that a test can follow cursor moves, texts and form feeds. The large checks work
 * out the expected pages separately with ModelPages, then walk pages and Items side by side in
 * CheckComposition. Parse accepts just the commands these tests expect and reports a failure on an
 * unknown escape.
 */
#include "printing/pcl_composer.hpp"
#include "platform/core/errors.hpp"
#include "printing/panel_splitter.hpp"
#include "printing/pcl_painter.hpp"
#include "sampleday/sample_day.hpp"
#include "support/print_file_text.hpp"
#include "support/temp_profile.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <utility>
#include <random>
#include <string>
#include <vector>

namespace fv {
namespace {

const std::string ESC = "\x1B";
const std::string FF = "\x0C";

// ---- A reader of the PCL this composer writes, for checking its structure.

struct Item {
    // Paper stands for the paper size command and Cursor for a combined vertical and horizontal
    // move. Text runs up to the next escape or form feed.
    enum Kind { Reset, Orientation, Duplex, Paper, Font, SymbolSet, Cursor, Text, FormFeed } kind;
    std::string text;  // the font sequence or the row text
    long n = 0;        // the number of a one-number command
    // Set for Cursor items only, in decipoints; Parse drops the leading 0 of an absolute move.
    long x = 0, y = 0;
};

Item Of(Item::Kind kind, std::string text = {}, long n = 0)
{
    Item item{kind, std::move(text), n, 0, 0};
    return item;
}

// Reads a number at i and leaves i on the byte after it. The base is ten, so the leading 0 of
// 01080 does no harm and gives 1080. Without a digit std::stol throws, which ends the test instead
// of letting a malformed command pass.
long Number(const std::string& s, std::size_t& i)
{
    std::size_t start = i;
    while (i < s.size() && (std::isdigit(static_cast<unsigned char>(s[i])) || s[i] == '-' || s[i] == '+'))
        ++i;
    return std::stol(s.substr(start, i - start));
}

// Each branch moves i past what it has read. The test for "(s" has to come before the one for "(",
// or a font sequence would be taken for a symbol set.
std::vector<Item> Parse(const std::string& s)
{
    std::vector<Item> items;
    std::size_t i = 0;
    while (i < s.size()) {
        if (s[i] == '\x0C') {
            items.push_back(Of(Item::FormFeed));
            ++i;
        } else if (s[i] != '\x1B') {
            std::size_t end = s.find_first_of(std::string("\x1B\x0C"), i);
            if (end == std::string::npos)
                end = s.size();
            items.push_back(Of(Item::Text, s.substr(i, end - i)));
            i = end;
        } else if (s.compare(i, 2, ESC + "E") == 0) {
            items.push_back(Of(Item::Reset));
            i += 2;
        } else if (s.compare(i, 3, ESC + "&l") == 0) {
            i += 3;
            long n = Number(s, i);
            // The at() throws when the stream is cut off here, where [] would give no such signal.
            char unit = s.at(i++);
            // An unexpected letter is filed as Paper, but the check below has then already failed
            // the test.
            Item::Kind kind = unit == 'O' ? Item::Orientation : unit == 'S' ? Item::Duplex : Item::Paper;
            EXPECT_TRUE(unit == 'O' || unit == 'S' || unit == 'A') << unit;
            items.push_back(Of(kind, "", n));
        } else if (s.compare(i, 3, ESC + "(s") == 0) {
            // A font sequence is one combined escape whose parameters end in lower case letters;
            // the upper case T closes it. The whole sequence is kept as text.
            std::size_t end = s.find('T', i);
            items.push_back(Of(Item::Font, s.substr(i, end + 1 - i)));
            i = end + 1;
        } else if (s.compare(i, 2, ESC + "(") == 0) {
            i += 2;
            long n = Number(s, i);
            EXPECT_EQ(s.at(i), 'U');
            ++i;
            items.push_back(Of(Item::SymbolSet, "", n));
        } else if (s.compare(i, 3, ESC + "&a") == 0) {
            i += 3;
            // The 0 that marks an absolute move is checked before Number reads it as part of the
            // value; a + or - here would mean a relative move.
            EXPECT_EQ(s.at(i), '0');
            long y = Number(s, i);
            EXPECT_EQ(s.at(i++), 'v');
            EXPECT_EQ(s.at(i), '0');
            long x = Number(s, i);
            EXPECT_EQ(s.at(i++), 'H');
            Item item = Of(Item::Cursor);
            item.x = x;
            item.y = y;
            items.push_back(item);
        } else {
            // Nothing tells how long an unknown escape is, so reading stops and the caller gets
            // the items found so far.
            ADD_FAILURE() << "unknown escape at " << i;
            return items;
        }
    }
    return items;
}

// ---- Helpers.

std::string Compose(TempFolder& folder, const std::string& input, char letter, bool legal = false,
                    bool duplex = false)
{
    // The output is read back whole, under the input's name with the extension PCL, which
    // ComposePCL picks itself.
    folder.Write("Furlview.PRN", input);
    ComposePCL(folder.path(), "Furlview.PRN", letter, legal, duplex);
    return folder.Read("Furlview.PCL");
}


// The expected absolute cursor move, vertical part first: At(1080, 90) gives the escape byte and
// &a090v01080H.
std::string At(long x, long y)
{
    return ESC + "&a0" + std::to_string(y) + "v0" + std::to_string(x) + "H";
}

// The cursor items of the output, in order.
std::vector<Item> Cursors(const std::string& out)
{
    std::vector<Item> cursors;
    for (const Item& item : Parse(out))
        if (item.kind == Item::Cursor)
            cursors.push_back(item);
    return cursors;
}

// ---- The worked example and the set-up runs.

TEST(ComposePcl, WorkedExampleForLetterH)
{
    TempFolder folder;
    std::string out = Compose(folder, "first\r\nsecond\r\n\r\nthird\r\n", 'H');
    // Four lines give the full step of 120, so the rows stand at 90, 210, 330 and 450. The blank
    // third line still gets its cursor move, At(1080, 330), but no text. The line end after
    // "third" makes no fifth row.
    std::string expected = ESC + "E" + ESC + "&l0O" + ESC + "(s0p16.67h8.50v0s2b0T" + ESC + "(10U" +
                           At(1080, 90) + "first" + At(1080, 210) + "second" + At(1080, 330) + At(1080, 450) +
                           "third" + FF + ESC + "E";
    EXPECT_EQ(out, expected);
}

TEST(ComposePcl, SetUpRunPerLetterPaperAndDuplex)
{
    // The x is the left edge of the first panel. Legal paper moves it only in landscape, from 180
    // to 720.
    struct Row { char letter; bool legal, duplex; std::string setUp; long x; };
    const std::string font6 = ESC + "(s0p16.67h8.50v0s2b0T", font10 = ESC + "(s0p12.00h10.00v0s2b0T";
    const std::string pc8 = ESC + "(10U";
    // The order is fixed: reset, orientation, duplex, paper size, font, symbol set. Letter paper
    // gets no paper size command, and simplex no duplex command.
    const Row rows[] = {
        {'J', false, false, ESC + "E" + ESC + "&l0O" + font10 + pc8, 540},
        {'J', true, true, ESC + "E" + ESC + "&l0O" + ESC + "&l1S" + ESC + "&l3A" + font10 + pc8, 540},
        {'I', true, false, ESC + "E" + ESC + "&l0O" + ESC + "&l3A" + font10 + pc8, 540},
        {'H', false, true, ESC + "E" + ESC + "&l0O" + ESC + "&l1S" + font6 + pc8, 1080},
        {'G', false, true, ESC + "E" + ESC + "&l1O" + font6 + pc8, 180},  // never a duplex command
        {'G', true, true, ESC + "E" + ESC + "&l1O" + ESC + "&l3A" + font6 + pc8, 720},
    };
    for (const Row& r : rows) {
        TempFolder folder;
        std::string out = Compose(folder, "only line\r\n", r.letter, r.legal, r.duplex);
        EXPECT_EQ(out, r.setUp + At(r.x, 90) + "only line" + FF + ESC + "E")
            << r.letter << " legal " << r.legal << " duplex " << r.duplex;
    }
}

// ---- Steps between rows.

TEST(ComposePcl, RowStepRoundsHalvesToEvenAndNeverExceeds120)
{
    struct Row { char letter; bool legal; int rows; long advance; };
    // The step is the text height, 7200 in portrait and 5400 in landscape, divided by the rows and
    // rounded; on legal portrait it is then multiplied by 1.3 and rounded again. The first
    // rounding matters: 7200 / 117 is 61.54, which becomes 62 and then 80.6, so 81, while 61.54 x
    // 1.3 would give 80.
    const Row table[] = {
        {'H', false, 4, 120},    // 1800, capped
        {'H', false, 50, 120},   // 144, capped
        {'H', false, 100, 72},
        {'H', true, 100, 94},    // 72 x 1.3 = 93.6
        {'H', false, 64, 112},   // 112.5 to the even 112
        {'H', true, 85, 110},    // 85 x 1.3 = 110.5 to the even 110
        {'H', true, 150, 62},    // 48 x 1.3 = 62.4
        {'J', false, 90, 80},
        {'J', true, 117, 81},    // 62 x 1.3 = 80.6
        {'G', false, 48, 112},   // 5400 / 48 = 112.5 to the even 112
        {'G', true, 90, 60},     // landscape has no legal factor
    };
    for (const Row& r : table) {
        TempFolder folder;
        // The lines form one group and so one panel, which makes cursor i the move for row i.
        std::vector<Item> cursors = Cursors(Compose(folder, Lines(Group(r.rows)), r.letter, r.legal));
        ASSERT_EQ(cursors.size(), static_cast<std::size_t>(r.rows)) << r.letter << r.rows;
        for (std::size_t i = 0; i < cursors.size(); ++i)
            ASSERT_EQ(cursors[i].y, 90 + static_cast<long>(i) * r.advance)
                << r.letter << " legal " << r.legal << " rows " << r.rows << " row " << i;
    }
}

// ---- Panels and sheets.

TEST(ComposePcl, PortraitPrintsEachPanelOnItsOwnSheet)
{
    // 121 lines: two panels with 'H' on letter paper, one on legal.
    std::vector<std::string> lines = Group(60, "a");
    lines.push_back("");
    for (const std::string& l : Group(60, "b"))
        lines.push_back(l);
    TempFolder folder;
    std::string letter = Compose(folder, Lines(lines), 'H');
    std::vector<Item> items = Parse(letter);
    int formFeeds = 0;
    for (const Item& item : items)
        formFeeds += item.kind == Item::FormFeed;
    EXPECT_EQ(formFeeds, 2);
    // The blank line between the groups is where the panels part. It must not take the first row
    // of the new sheet, so the text of group b follows the move to y 90 directly. No reset or
    // set-up run stands between the two sheets.
    EXPECT_NE(letter.find(FF + At(1080, 90) + "b0"), std::string::npos) << "panel 2 starts a new sheet at the top";

    std::string legal = Compose(folder, Lines(lines), 'H', true);
    // Legal paper holds 156 rows of this font, so the 121 lines fit on one sheet.
    EXPECT_EQ(std::count(legal.begin(), legal.end(), '\x0C'), 1);
}

TEST(ComposePcl, LandscapeSheetsHoldTwoPanelsAndTheSecondFormFeedComesOnlyWithThreeOrFour)
{
    // Groups of 70 lines: 2, 3 and 4 groups give 141, 212 and 283 lines: 2, 3 and 4 panels.
    for (int groups : {2, 3, 4}) {
        std::vector<std::string> lines;
        for (int g = 0; g < groups; ++g) {
            if (g)
                lines.push_back("");
            for (const std::string& l : Group(70, std::string(1, char('a' + g))))
                lines.push_back(l);
        }
        TempFolder folder;
        std::vector<Item> items = Parse(Compose(folder, Lines(lines), 'G', false, true));
        // Sheets as lists of (x of each panel start).
        std::vector<std::vector<long>> sheets(1);
        // A move to y 90 marks the first row of a panel, and each form feed opens a new list, so
        // the form feed that ends the job leaves one empty list behind.
        for (const Item& item : items) {
            if (item.kind == Item::FormFeed)
                sheets.emplace_back();
            if (item.kind == Item::Cursor && item.y == 90)
                sheets.back().push_back(item.x);
        }
        ASSERT_TRUE(sheets.back().empty());  // the last sheet ends with its form feed
        sheets.pop_back();
        // Indexed by groups - 2. A third panel goes to the left column of a second sheet, which
        // still gets its own form feed.
        const std::vector<std::vector<long>> expected[] = {
            {{180, 4050}}, {{180, 4050}, {180}}, {{180, 4050}, {180, 4050}}};
        EXPECT_EQ(sheets, expected[groups - 2]) << groups << " panels";
        EXPECT_EQ(items.back().kind, Item::Reset);
        // Duplex was asked for in the call, but landscape output must not carry the command.
        for (const Item& item : items)
            EXPECT_NE(item.kind, Item::Duplex);
    }
}

TEST(ComposePcl, PanelCountAboveTheGroupCountUsesOnePanelPerGroup)
{
    // 200 lines but a single group: one panel, on one sheet.
    std::vector<std::string> lines = Group(100);
    for (int i = 0; i < 100; ++i)
        lines.push_back("");
    TempFolder folder;
    std::string out = Compose(folder, Lines(lines), 'J');
    EXPECT_EQ(std::count(out.begin(), out.end(), '\x0C'), 1);
    // The 100 blank lines at the end count towards the panels asked for but get no rows, not even
    // a cursor move.
    EXPECT_EQ(Cursors(out).size(), 100u);
}

// ---- Bytes, pages and files.

TEST(ComposePcl, ReportBytesReachTheOutputUnchanged)
{
    std::string high1, high2;
    // The 128 high bytes are split into two lines of 64, since a report line keeps only 80 bytes.
    for (int b = 0x80; b < 0xC0; ++b)
        high1 += static_cast<char>(b);
    for (int b = 0xC0; b <= 0xFF; ++b)
        high2 += static_cast<char>(b);
    TempFolder folder;
    std::string out = Compose(folder, high1 + "\r\n" + high2 + "\r\n" + std::string("\x02\x7F\x01", 3) + "\r\n", 'G');
    EXPECT_NE(out.find(At(180, 90) + high1 + At(180, 210) + high2 + At(180, 330) + "\x02\x7F\x01" + FF),
              std::string::npos);
}

TEST(ComposePcl, ReportBytesThatAPrinterActsOnPrintAsBlanksAndThePainterReadsTheStream)
{
    // From the day's data: a printer job language escape, a tab, the symbol
    // set shifts and a backspace; the bytes a printer ignores pass as before.
    const std::string row = "a" + ESC + "%-12345X@PJL\tb\x0E\x0F\x08" + "c\x02\x7F\x01";
    TempFolder folder;
    for (char letter : {'G', 'H', 'J'}) {
        SCOPED_TRACE(letter);
        std::string out = Compose(folder, row + "\r\n", letter);
        // Each byte acted on becomes exactly one blank: the escape before the %, the tab before
        // the b and the three control bytes before the c. The first % must therefore stand one
        // place after the start of the expected text. Should neither be found, npos and npos + 1
        // differ and the check fails.
        EXPECT_EQ(out.find("%-12345X"), out.find(" %-12345X@PJL b   c\x02\x7F\x01") + 1);
        EXPECT_EQ(out.find(ESC + "%"), std::string::npos);
        // ReadPclJob throws on a tab or an escape outside its subset, so getting a job back also
        // shows that none of them came through.
        PclJob job = ReadPclJob(out);
        ASSERT_EQ(job.sheets.size(), 1u);
        ASSERT_EQ(job.sheets[0].runs.size(), 1u);
        EXPECT_EQ(job.sheets[0].runs[0].text, "a %-12345X@PJL b   c\x02\x7F\x01");
    }
}

TEST(ComposePcl, EveryReportPageIsSelfContainedAndBlankPagesPrintNothing)
{
    TempFolder folder;
    // Four report pages: p1, one with two blank lines, one with no lines at all, and p4. The
    // middle two leave no trace, not even a reset, and the last page needs no form feed to be
    // printed.
    std::string out = Compose(folder, "p1\r\n\x0C   \r\n\r\n\x0C\x0C" "p4\r\n", 'H');
    std::string page1 = ESC + "E" + ESC + "&l0O" + ESC + "(s0p16.67h8.50v0s2b0T" + ESC + "(10U" + At(1080, 90) +
                        "p1" + FF + ESC + "E";
    std::string page4 = ESC + "E" + ESC + "&l0O" + ESC + "(s0p16.67h8.50v0s2b0T" + ESC + "(10U" + At(1080, 90) +
                        "p4" + FF + ESC + "E";
    EXPECT_EQ(out, page1 + page4);
}

TEST(ComposePcl, EmptyInputGivesAnEmptyCreatedFile)
{
    TempFolder folder;
    // The old content has to be gone even though the new job writes no bytes.
    folder.Write("Furlview.PCL", "stale output of an earlier job");
    EXPECT_EQ(Compose(folder, "", 'J'), "");
    EXPECT_TRUE(folder.Exists("Furlview.PCL"));
}

TEST(ComposePcl, ReservedLetterPrintsAsJ)
{
    // 95 lines: two panels at J's capacity of 90.
    std::vector<std::string> lines = Group(45, "a");
    lines.push_back("");
    for (const std::string& l : Group(49, "b"))
        lines.push_back(l);
    TempFolder folder;
    // On letter paper the 95 lines exceed J's 90 rows and take two panels; on legal paper, with
    // 117 rows, they fit in one. Both layouts are compared.
    for (bool legal : {false, true}) {
        std::string j = Compose(folder, Lines(lines), 'J', legal, true);
        std::string i = Compose(folder, Lines(lines), 'I', legal, true);
        EXPECT_EQ(i, j);
    }
    std::string j = Compose(folder, Lines(lines), 'J');
    EXPECT_EQ(std::count(j.begin(), j.end(), '\x0C'), 2);
}

TEST(ComposePcl, UnknownLetterWritesNothingAndMissingInputThrows)
{
    TempFolder folder;
    // The letter is checked before any file is touched, so the missing input raises no error here.
    // The lower case g shows that the case of the letter counts.
    for (char letter : {'K', 'g', 'A', '\0'}) {
        ComposePCL(folder.path(), "Furlview.PRN", letter, false, false);  // no input either: no error
        EXPECT_FALSE(folder.Exists("Furlview.PCL")) << letter;
    }
    // With a known letter the input is opened before the output is created, so the failure leaves
    // no empty PCL file.
    EXPECT_THROW(ComposePCL(folder.path(), "Furlview.PRN", 'H', false, false), FileError);
    EXPECT_FALSE(folder.Exists("Furlview.PCL"));
}

TEST(ComposePcl, FindsTheInputWithoutRegardToCase)
{
    TempFolder folder;
    folder.Write("furlview.prn", "x\r\n");
    ComposePCL(folder.path(), "Furlview.PRN", 'J', false, false);
    EXPECT_NE(folder.Read("Furlview.PCL").find(At(540, 90) + "x"), std::string::npos);
}

// ---- Invariants over a larger generated print file.

// A print file of report pages with groups of many sizes, blank runs of
// several kinds, box-drawing bytes and some pages of blank lines only.
std::string GeneratePrintFile(unsigned seed, int count)
{
    std::mt19937 random(seed);
    // Both ends are included: pick(0, 9) is random() % 10. The numbers of mt19937 are fixed by the
    // C++ standard, while those of its distribution classes are not, so this way a seed gives the
    // same file with every standard library.
    auto pick = [&](int lo, int hi) { return lo + static_cast<int>(random() % static_cast<unsigned>(hi - lo + 1)); };
    const std::string box = "\xDA\xC4\xC2\xBF\xB3\xC3\xC5\xB4\xC0\xC1\xD9\xCD\xBA\xC9\xBB\xC8\xBC\xB0\xB1\xB2\xDB";
    std::string bytes;
    for (int p = 0; p < count; ++p) {
        struct { std::vector<std::string> lines; } page;
        // About one page in ten is tiny, with 0 to 5 lines; the rest aim at 20 to 470, under the
        // limit of 480 lines a page.
        int target = pick(0, 9) == 0 ? pick(0, 5) : pick(20, 470);
        bool blankOnly = pick(0, 14) == 0;
        int leading = pick(0, 2);
        // The leading blank lines are added without regard to the target, so a page with target 0
        // may still hold two of them.
        for (int i = 0; i < leading; ++i)
            page.lines.push_back(pick(0, 1) ? "" : "   ");
        while (static_cast<int>(page.lines.size()) < target) {
            int size = pick(0, 6) == 0 ? pick(20, 60) : pick(1, 12);
            for (int i = 0; i < size && static_cast<int>(page.lines.size()) < target; ++i) {
                std::string line;
                int length = pick(1, 80);
                // The plain characters start at 0x21, so a line holds no spaces and cannot turn
                // out blank by chance. No control bytes come up either, so the text reaches the
                // output unchanged and can be compared as it is.
                for (int c = 0; c < length; ++c)
                    line += pick(0, 3) == 0 ? box[static_cast<std::size_t>(pick(0, static_cast<int>(box.size()) - 1))]
                                            : static_cast<char>(pick(0x21, 0x7E));
                page.lines.push_back(blankOnly ? std::string(" ") : line);
            }
            int blanks = pick(1, 3);
            for (int i = 0; i < blanks && static_cast<int>(page.lines.size()) < target; ++i)
                page.lines.push_back(pick(0, 1) ? "" : " \t ");
        }
        bytes += Lines(page.lines) + FF;
    }
    return bytes;
}

// The report pages of a print file, worked out piece by piece: pages end at
// form feeds, lines at carriage returns; the piece before a form feed is
// dropped, line feeds vanish, lines keep 80 bytes and pages 480 lines.
std::vector<std::vector<std::string>> ModelPages(const std::string& bytes)
{
    std::vector<std::vector<std::string>> pages;
    std::size_t start = 0;
    // A form feed as the last byte starts no further page, while two in a row give a page without
    // lines.
    while (start < bytes.size()) {
        std::size_t ff = bytes.find('\x0C', start);
        const bool endsWithFormFeed = ff != std::string::npos;
        std::string chunk = bytes.substr(start, (endsWithFormFeed ? ff : bytes.size()) - start);
        start = endsWithFormFeed ? ff + 1 : bytes.size();
        std::vector<std::string> pieces;
        std::size_t from = 0;
        // For "a\r\nb\r\n" before a form feed the pieces are "a" and "\nb". The "\n" left after
        // the last carriage return is dropped, and the other line feeds go below.
        for (std::size_t cr; (cr = chunk.find('\r', from)) != std::string::npos; from = cr + 1)
            pieces.push_back(chunk.substr(from, cr - from));
        std::string last = chunk.substr(from);
        if (!endsWithFormFeed && !last.empty())
            pieces.push_back(last);  // the end of the file ends the last line
        std::vector<std::string> lines;
        for (std::string piece : pieces) {
            // Line feeds are removed before the cut to 80 bytes, so they don't count towards the
            // length.
            piece.erase(std::remove(piece.begin(), piece.end(), '\n'), piece.end());
            if (lines.size() < 480)
                lines.push_back(piece.substr(0, 80));
        }
        pages.push_back(lines);
    }
    return pages;
}

struct Mode { char letter; bool legal, duplex; };

// Composes the input in one mode and checks every report page of the output:
// the set-up run, every non-blank line printed once in order, evenly spaced
// rows from y 90 down, the panel count the line count asks for (at most one
// panel per group), the columns of each sheet and the closing reset.
void CheckComposition(const std::string& input)
{
    const std::vector<std::vector<std::string>> pages = ModelPages(input);
    const Mode modes[] = {{'G', false, false}, {'G', true, true}, {'H', false, true}, {'H', true, false},
                          {'J', false, false}, {'J', true, true}, {'I', false, false}};
    for (const Mode& mode : modes) {
        SCOPED_TRACE(std::string("letter ") + mode.letter + (mode.legal ? " legal" : "") + (mode.duplex ? " duplex" : ""));
        const bool landscape = mode.letter == 'G';
        // Legal paper raises the portrait capacities by the factor 1.3: 120 to 156 and 90 to 117.
        // Landscape stays at 90 rows on both papers.
        const int capacity = landscape ? 90 : mode.letter == 'H' ? (mode.legal ? 156 : 120) : (mode.legal ? 117 : 90);
        const long portraitX = mode.letter == 'H' ? 1080 : 540;
        const long leftX = mode.legal ? 720 : 180, rightX = mode.legal ? 5670 : 4050;
        const long textHeight = landscape ? 5400 : mode.legal ? 9360 : 7200;

        TempFolder folder;
        std::vector<Item> items = Parse(Compose(folder, input, mode.letter, mode.legal, mode.duplex));
        // The place in the output, carried on from page to page. Each page must use up exactly its
        // own items, so one item too many or too few shows up at the next page or at the end.
        std::size_t at = 0;
        for (std::size_t p = 0; p < pages.size(); ++p) {
            std::vector<std::string> printed;
            std::size_t groups = 0;
            // Starts as true so that a page that opens with text counts its first group. The lines
            // "", "a", "b", "", "c" give two groups.
            bool previousBlank = true;
            for (const std::string& line : pages[p]) {
                bool blank = IsBlankLine(line);
                if (!blank) {
                    printed.push_back(line);
                    groups += previousBlank;
                }
                previousBlank = blank;
            }
            if (groups == 0)
                continue;  // prints nothing at all
            // Panels break only between groups, so 200 lines in a single group still make one
            // panel.
            const std::size_t panels =
                std::min<std::size_t>(static_cast<std::size_t>(PanelCount(pages[p].size(), capacity)), groups);

            // The set-up run.
            ASSERT_LT(at, items.size()) << "page " << p << " missing";
            ASSERT_EQ(items[at++].kind, Item::Reset) << "page " << p;
            ASSERT_EQ(items[at].kind, Item::Orientation);
            EXPECT_EQ(items[at++].n, landscape ? 1 : 0);
            if (!landscape && mode.duplex) {
                EXPECT_EQ(items[at++].kind, Item::Duplex);
            }
            if (mode.legal) {
                EXPECT_EQ(items[at].kind, Item::Paper);
                EXPECT_EQ(items[at++].n, 3);
            }
            EXPECT_EQ(items[at++].kind, Item::Font);
            EXPECT_EQ(items[at].kind, Item::SymbolSet);
            EXPECT_EQ(items[at++].n, 10);

            // Rows, panels and sheets up to the closing reset.
            std::vector<std::string> texts;
            std::vector<std::vector<long>> sheets(1);  // the x of each panel on each sheet
            // An advance of 0 means that no step has been measured yet in this panel. The second
            // row sets it, and the later rows must repeat it.
            long lastY = 0, advance = 0;
            while (at < items.size() && items[at].kind != Item::Reset) {
                const Item& item = items[at++];
                if (item.kind == Item::FormFeed) {
                    sheets.emplace_back();
                    continue;
                }
                ASSERT_EQ(item.kind, Item::Cursor) << "page " << p;
                ASSERT_GE(item.y, 90);
                if (item.y == 90) {
                    sheets.back().push_back(item.x);
                    // Each panel is measured afresh, since only the rows within a panel are
                    // checked for even spacing.
                    advance = 0;
                } else {
                    if (advance == 0)
                        advance = item.y - lastY;
                    ASSERT_EQ(item.y - lastY, advance) << "rows evenly spaced";
                    ASSERT_LE(advance, 120);
                    // Rounding the step up may reach half a step's worth per row past the
                    // text height, never more.
                    ASSERT_LE(item.y, 90 + textHeight + 240) << "page " << p;
                }
                lastY = item.y;
                // A blank line inside a panel has a cursor move without text, so it adds a step
                // but no entry to the texts.
                if (at < items.size() && items[at].kind == Item::Text)
                    texts.push_back(items[at++].text);
            }
            // The loop has to have stopped at a reset and not at the end of the items.
            ASSERT_LT(at, items.size());
            ++at;  // the closing reset
            EXPECT_EQ(texts, printed) << "page " << p;
            ASSERT_TRUE(sheets.back().empty()) << "a sheet ends with its form feed";
            sheets.pop_back();
            std::size_t panelTotal = 0;
            for (const std::vector<long>& sheet : sheets) {
                panelTotal += sheet.size();
                if (landscape) {
                    ASSERT_GE(sheet.size(), 1u);
                    ASSERT_LE(sheet.size(), 2u);
                    EXPECT_EQ(sheet[0], leftX);
                    // Only an odd number of panels leaves a sheet with its left column alone; the
                    // sheet count below rules out further half-filled sheets.
                    if (sheet.size() == 2) {
                        EXPECT_EQ(sheet[1], rightX);
                    }
                } else {
                    EXPECT_EQ(sheet, std::vector<long>{portraitX});
                }
            }
            EXPECT_EQ(panelTotal, panels) << "page " << p << " of " << pages[p].size() << " lines";
            if (landscape) {
                // Rounded up: 3 panels need 2 sheets, 4 panels also 2.
                EXPECT_EQ(sheets.size(), (panels + 1) / 2);
            }
        }
        EXPECT_EQ(at, items.size()) << "nothing after the last page";
    }
}

TEST(ComposePcl, GeneratedPrintFileKeepsEveryLineInOrderInSelfContainedPages)
{
    // The seed is fixed, so a failure can be repeated with the same 160 pages.
    CheckComposition(GeneratePrintFile(20240601, 160));
}

TEST(ComposePcl, SampleDayKeepsEveryLineInOrderInSelfContainedPages)
{
    sampleday::Options options;
    options.seed = 3;
    CheckComposition(sampleday::MakeDayText(options));
}

}  // namespace
}  // namespace fv
