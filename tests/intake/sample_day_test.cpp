// The sample race day and the embedded texts: deterministic bytes, a race-data
// file that the decoder's transform turns back into the day's text, report names
// the program can use, and report layouts exactly as the intake, the limiter, the
// scratch editor and the printing code read them.
#include "intake/report_names.hpp"
#include "platform/core/errors.hpp"
#include "sampleday/sample_day.hpp"
#include "support/temp_profile.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <set>

namespace fv {
namespace {

using namespace sampleday;

// Swaps the two halves of the byte and then inverts all eight bits: 0x41 becomes 0x14 and then
// 0xEB. Applying it twice gives the byte back, so it maps the 256 values one to one. It is written
// out here rather than taken from the code under test, so that a mistake there cannot cancel
// itself out.
unsigned char Decode(unsigned char b)
{
    return static_cast<unsigned char>(255 - (((b * 16) & 0xF0) | (b / 16)));
}

// Reads a 16-bit number stored low byte first, so the bytes 34 12 give 0x1234. The casts to
// unsigned char keep bytes above 127 from being sign-extended into the result. Both at and at + 1
// must lie inside the string.
unsigned Word(const std::string& bytes, std::size_t at)
{
    return unsigned(static_cast<unsigned char>(bytes[at])) | unsigned(static_cast<unsigned char>(bytes[at + 1])) << 8;
}

// The decoder's view of a race-data file: the decoded bytes of its data records.
std::string DecodeRecords(const std::string& file)
{
    std::string out;
    // The first 4096 bytes are the header record and are not scrambled text, so decoding starts
    // after them. A file that holds only the header gives an empty string.
    for (std::size_t i = 4096; i < file.size(); ++i)
        out += char(Decode(static_cast<unsigned char>(file[i])));
    return out;
}

// Lines of a CR LF text up to its 0x1A; fails the test on a bare CR or LF.
std::vector<std::string> CrLfLines(const std::string& text)
{
    // With no 0x1A, find gives npos and substr then keeps the whole text, so texts without an end
    // mark can be checked as well.
    std::string body = text.substr(0, text.find('\x1A'));
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < body.size()) {
        std::size_t end = body.find("\r\n", start);
        EXPECT_NE(end, std::string::npos) << "text does not end with CR LF";
        // EXPECT_NE records the failure but does not stop the function. Without this break, npos +
        // 2 would wrap round to 1 and the loop would start over without end.
        if (end == std::string::npos)
            break;
        lines.push_back(body.substr(start, end - start));
        start = end + 2;
    }
    // The text was cut only at whole CR LF pairs, so a CR or LF still inside a line is one that
    // stood alone.
    for (const std::string& line : lines)
        EXPECT_TRUE(line.find('\r') == std::string::npos && line.find('\n') == std::string::npos) << line;
    return lines;
}

// One report as cut from the day's text; lines begins with the marker line that gave the name.
struct Report {
    std::string name;
    std::vector<std::string> lines;
};

// Cuts the text at the lines for which MarkerName gives a name. A form feed line without a name
// starts nothing and stays in the report that is open.
std::vector<Report> ReportsOf(const std::string& text)
{
    std::vector<Report> reports;
    for (const std::string& line : CrLfLines(text)) {
        std::string name = MarkerName(line);
        if (!name.empty())
            reports.push_back({name, {}});
        // The marker line is added here too, as its report was pushed just before. Lines ahead of
        // the first marker find no open report and are dropped.
        if (!reports.empty())
            reports.back().lines.push_back(line);
    }
    return reports;
}

// GroupOf relies on this form: the letter at index 1, and a blank before each code.
const std::vector<std::string> kTrackGroups = {
    "(A) Tam", "(B) Pln Fer SRx Sac Fno", "(C) SAx Dmr LRC LAx", "(D) Del", "(E) Cby EmD",
    "(F) GPx GPW OTC", "(G) WOx", "(H) Ind", "(I) Haw FPk", "(J) Mth Med", "(K) CDx Kee TPx ElP KDx",
    "(L) FGx LaD", "(M) Pim Lrl Tim Cnl", "(N) Pen", "(O) MVR Tdn BtP PrM", "(P) Prx", "(Q) PID FEx",
    "(R) OPx RPx WRD FMT", "(S) Sun TuP Zia Ril SrP", "(T) LSx Hou Ret", "(U) DeD EvD", "(V) CTx",
    "(W) Mnr", "(X) FLx", "(Y) Bel Aqu Sar"};

// The letter of the track group that lists a code, or 0.
char GroupOf(const std::string& code)
{
    // The blank in front ties the match to the start of a code, so "Kee" is found in the entry
    // "(K) CDx Kee TPx ElP KDx" and gives 'K'. The first letters of a code would match as well, so
    // callers pass the full three characters.
    for (const std::string& entry : kTrackGroups)
        if (entry.find(" " + code) != std::string::npos)
            return entry[1];
    return 0;
}

// Columns count from 1, as in the printed layout, and must not be below 1. A column past the end
// of the line gives 0, which equals none of the border bytes compared here, so short lines simply
// fail the tests below.
unsigned char At(const std::string& line, int column)
{
    return std::size_t(column) <= line.size() ? static_cast<unsigned char>(line[std::size_t(column - 1)]) : 0;
}

// Placed at offset 41, the corner falls in column 42 and the tee in column 51. Only seven strokes
// after the tee are matched; the rest of the top border is left open, while the bottom pattern
// runs on to its corner in column 64.
const std::string kBoxTop = "\xDA" + std::string(8, '\xC4') + "\xC2" + std::string(7, '\xC4');
const std::string kBoxBottom = "\xC0" + std::string(8, '\xC4') + "\xC1" + std::string(12, '\xC4') + "\xD9";

// Columns 42 and 64 are the box's left and right borders. A performance line has plain verticals
// there and a gap line has tees, so no line can be both.
bool IsPerformanceLine(const std::string& line) { return At(line, 42) == 0xB3 && At(line, 64) == 0xB3; }
bool IsGapLine(const std::string& line) { return At(line, 42) == 0xC3 && At(line, 64) == 0xB4; }

// Checks every performance box of the lines the way the limiter counts them and
// returns the performance-line count of each box.
std::vector<int> CheckBoxes(const std::vector<std::string>& lines, const std::string& where)
{
    // A count is stored only when a box's bottom is reached. lastWasPerformance carries the order
    // rule: a gap line needs a performance line directly before it, and so does the bottom border.
    std::vector<int> counts;
    bool inBox = false;
    int count = 0;
    bool lastWasPerformance = false;
    for (const std::string& line : lines) {
        bool top = line.find(kBoxTop) != std::string::npos;
        bool bottom = line.find(kBoxBottom) != std::string::npos;
        if (top) {
            EXPECT_FALSE(inBox) << where << ": box opened inside a box";
            EXPECT_EQ(line.find(kBoxTop), 41u) << where;
            inBox = true;
            count = 0;
            // Cleared at the top so that a gap line cannot come first in a box and a box with no
            // performance line fails at its bottom.
            lastWasPerformance = false;
            continue;
        }
        if (bottom) {
            EXPECT_TRUE(inBox) << where << ": box bottom outside a box";
            EXPECT_EQ(line.find(kBoxBottom), 41u) << where;
            EXPECT_TRUE(lastWasPerformance) << where << ": box does not end with a performance line";
            counts.push_back(count);
            inBox = false;
            continue;
        }
        if (!inBox) {
            // Border bytes in these columns outside a box would mean that a top line is missing or
            // was not recognised.
            EXPECT_FALSE(IsPerformanceLine(line) || IsGapLine(line)) << where << ": box line outside a box: " << line;
            continue;
        }
        if (IsPerformanceLine(line)) {
            // The inner divider must stand under the tee of the top border, in column 51.
            EXPECT_EQ(At(line, 51), 0xB3) << line;
            ++count;
            lastWasPerformance = true;
        } else {
            EXPECT_TRUE(IsGapLine(line)) << where << ": neither performance nor gap line in a box: " << line;
            EXPECT_TRUE(lastWasPerformance) << where << ": gap line not between performance lines";
            lastWasPerformance = false;
        }
    }
    EXPECT_FALSE(inBox) << where << ": box left open";
    return counts;
}

// The two tees fall at offsets 71 and 76, exactly where IsEntryRow expects the decimal points of
// the rows below. The length is tested first, so that substr cannot start past the end of a short
// line.
bool IsOddsHeader(const std::string& line)
{
    return line.size() == 80 && line.substr(69, 9) == "\xC4\xC4\xC2\xC4\xC4\xC4\xC4\xC2\xC4";
}

// The points at offsets 71 and 76 are the third characters of the four-character odds fields that
// start at offsets 69 and 74.
bool IsEntryRow(const std::string& line)
{
    return line.size() == 80 && line[71] == '.' && line[76] == '.';
}

// An odds field as the scratch editor writes and reads it: " 4.0", "12.5", "  .8".
bool IsOddsField(const std::string& field)
{
    // The point is fixed in third place with one digit after it, so "4.00" and "125." are refused.
    if (field.size() != 4 || field[2] != '.' || !std::isdigit(static_cast<unsigned char>(field[3])))
        return false;
    if (field[0] == ' ' && field[1] == ' ')
        return true;
    // A blank may stand only in the tens place: " 4.0" and "12.5" pass, but "1 .5" does not, as
    // the units place needs a digit here.
    return (field[0] == ' ' || std::isdigit(static_cast<unsigned char>(field[0]))) &&
           std::isdigit(static_cast<unsigned char>(field[1]));
}

TEST(SampleDay, IsTheSameForTheSameOptionsAndDiffersWithSeedOrDay)
{
    Options options;
    std::string text = MakeDayText(options);
    EXPECT_EQ(MakeDayText(options), text);
    EXPECT_EQ(ScrambleRaceData(text, options.dayNumber), ScrambleRaceData(MakeDayText(options), options.dayNumber));

    Options otherSeed{7, options.dayNumber};
    EXPECT_NE(MakeDayText(otherSeed), text);
    // The seed changes the text but not the reports it holds, so a test can rely on the names
    // whichever of these seeds it uses.
    EXPECT_EQ(ReportNamesOf(otherSeed), ReportNamesOf(options));
    Options otherDay{options.seed, 16000};
    std::string later = MakeDayText(otherDay);
    EXPECT_NE(later, text);
    EXPECT_NE(later.find(DateText(16000)), std::string::npos);

    EXPECT_GT(text.size(), 150'000u);
    EXPECT_LT(text.size(), 700'000u);
}

TEST(SampleDay, ScrambledBytesDecodeByTheProgramsTransform)
{
    // Going through all 256 values shows that ScrambleByte is the full inverse of Decode, so no
    // byte of a text can be lost or confused with another.
    for (int d = 0; d < 256; ++d)
        EXPECT_EQ(Decode(ScrambleByte(static_cast<unsigned char>(d))), d) << d;
    // Stored 0x0F decodes to 0x0F, 0x10 to 0xFE and 0xEF to a marker 0x01.
    EXPECT_EQ(ScrambleByte(0x0F), 0x0F);
    EXPECT_EQ(ScrambleByte(0xFE), 0x10);
    EXPECT_EQ(ScrambleByte(0x01), 0xEF);

    struct Case {
        std::string text;
        unsigned records;
        std::string decodedStart;  // the text as it comes back, end mark included
    };
    const std::string full(4095, 'x');
    // The cases stand around the record limit. 4095 bytes and an end mark fill one record exactly.
    // 4096 bytes without a mark need one added, which makes 4097 and so a second record. An empty
    // text gets no data record at all, and so no end mark either.
    const Case cases[] = {
        {"", 0, ""},
        {"AB\r\n", 1, "AB\r\n\x1A"},
        {"AB\r\n\x1A", 1, "AB\r\n\x1A"},
        {full + "\x1A", 1, full + "\x1A"},
        {full + "y", 2, full + "y\x1A"},
    };
    for (const Case& c : cases) {
        std::string file = ScrambleRaceData(c.text, 0x1234);
        // The extra record is the header, whose first two words hold the record count and the day
        // number. This is an ASSERT because Word reads from the file next.
        ASSERT_EQ(file.size(), 4096u * (c.records + 1)) << c.text.size();
        EXPECT_EQ(Word(file, 0), c.records);
        EXPECT_EQ(Word(file, 2), 0x1234u);
        std::string decoded = DecodeRecords(file);
        EXPECT_EQ(decoded.substr(0, c.decodedStart.size()), c.decodedStart);
        // Filler after the end mark is more end marks: nothing a reader could take for text.
        EXPECT_EQ(decoded.find_first_not_of('\x1A', c.decodedStart.size()), std::string::npos);
    }

    Options options;
    std::string text = MakeDayText(options);
    // The text must already end with its mark: ScrambleRaceData then has none to add, and the
    // record count below follows from text.size() alone.
    ASSERT_EQ(text.back(), '\x1A');
    ASSERT_EQ(text.find('\x1A'), text.size() - 1) << "one end mark, at the end";
    std::string file = ScrambleRaceData(text, options.dayNumber);
    // Adding 4095 rounds up to whole records: 4096 bytes give 1 and 4097 give 2.
    EXPECT_EQ(Word(file, 0), (text.size() + 4095) / 4096);
    EXPECT_EQ(Word(file, 2), options.dayNumber);
    EXPECT_EQ(DecodeRecords(file).substr(0, text.size()), text);
}

TEST(SampleDay, WritesTheRaceDataFileIntoTheDataFolder)
{
    TempFolder folder;
    Options options{5, 15400};
    // The writer does not make the Data folder itself; without it the call must fail with a
    // FileError.
    EXPECT_THROW(WriteSampleDay(folder.path(), options), FileError);

    std::filesystem::create_directory(folder.path() + "Data");
    WriteSampleDay(folder.path(), options);
    EXPECT_EQ(folder.Read("Data/Furlview.DAT"), ScrambleRaceData(MakeDayText(options), options.dayNumber));
}

TEST(SampleDay, ReportNamesFollowTheNamingRules)
{
    Options options;
    std::string text = MakeDayText(options);
    std::vector<std::string> names = ReportNamesOf(options);
    std::vector<std::string> found;
    for (const Report& r : ReportsOf(text))
        found.push_back(r.name);
    // Compared as lists, so the order in the text and any repeated name count as well as the names
    // themselves.
    EXPECT_EQ(found, names);

    const std::set<std::string> programFiles = {"furlview.txt", "furlview.prn", "furlview.pcl", "furlview.tmp",
                                                "simodump.lst", "data", "exec", "help", "archive"};
    auto lower = [](std::string s) {
        // The cast is needed because tolower is undefined for negative values, which a plain char
        // above 127 can have.
        for (char& c : s)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    std::set<std::string> files;  // plain names and twins, without regard to case
    std::map<std::string, std::string> kinds;  // track code -> kinds in text order
    for (const std::string& name : names) {
        // The checks below read the third character and the track code in characters 4 to 6, so a
        // shorter name has to stop the test here.
        ASSERT_GE(name.size(), 6u) << name;
        EXPECT_LE(name.size(), 15u) << name;
        EXPECT_NE(std::string("AXEB").find(name[0]), std::string::npos) << name;
        // The twin is made by putting '~' in third place, so a name that already had it there
        // would be its own twin.
        EXPECT_NE(name[2], '~') << name;
        EXPECT_EQ(name.find_first_of("/\\ "), std::string::npos) << name;
        std::string code = name.substr(3, 3);
        EXPECT_NE(GroupOf(code), 0) << name;
        std::string twin = name;
        twin[2] = '~';
        // Names and twins go into one set, because two names that differ only in their third
        // character, such as E1-Aqu and E1xAqu, would share a twin file.
        for (const std::string& file : {name, twin}) {
            EXPECT_TRUE(files.insert(lower(file)).second) << "name or twin used twice: " << file;
            EXPECT_EQ(programFiles.count(lower(file)), 0u) << file;
        }
        kinds[code] += name[0];
    }

    std::vector<std::string> codes = TrackCodesOf();
    EXPECT_GE(codes.size(), 10u);
    std::map<char, int> tracksPerGroup;
    int twoB = 0, aWithoutX = 0;
    for (const std::string& code : codes) {
        // Looking up a code that has no report adds an empty entry, and the count of E reports
        // below then fails for that track.
        const std::string& k = kinds[code];
        ++tracksPerGroup[GroupOf(code)];
        EXPECT_EQ(std::count(k.begin(), k.end(), 'E'), 1) << code;
        EXPECT_EQ(std::count(k.begin(), k.end(), 'A'), 1) << code;
        EXPECT_LE(std::count(k.begin(), k.end(), 'X'), 1) << code;
        // The comparisons add 1 or 0: twoB counts the tracks with exactly two B reports, aWithoutX
        // those with an A report but no X report.
        twoB += std::count(k.begin(), k.end(), 'B') == 2;
        aWithoutX += k.find('X') == std::string::npos;
    }
    // The loop has touched each listed code, so a larger map here means a report for a track that
    // TrackCodesOf does not list.
    EXPECT_EQ(kinds.size(), codes.size());
    EXPECT_GE(tracksPerGroup.size(), 5u);
    EXPECT_TRUE(std::any_of(tracksPerGroup.begin(), tracksPerGroup.end(), [](auto& g) { return g.second >= 2; }));
    EXPECT_GE(twoB, 2);
    EXPECT_GE(aWithoutX, 2);
    EXPECT_LT(aWithoutX, int(codes.size()) / 2);
}

TEST(SampleDay, ReportsHaveTheLayoutsTheProgramReads)
{
    // The layouts must hold for more than one seed, since the seed changes what the reports
    // contain.
    for (unsigned seed : {1u, 2u}) {
        Options options{seed, 15338};
        std::string text = MakeDayText(options);
        std::vector<std::string> lines = CrLfLines(text);

        // A header before the first marker, form feeds only at line starts, no 0x02.
        ASSERT_FALSE(lines.empty());
        EXPECT_TRUE(MarkerName(lines[0]).empty());
        EXPECT_EQ(text.find('\x02'), std::string::npos);
        for (const std::string& line : lines) {
            EXPECT_LE(line.size(), 80u) << line;
            std::size_t ff = line.find('\x0C');
            if (ff == std::string::npos)
                continue;
            EXPECT_EQ(ff, 0u) << line;
            // A form feed has just two uses: alone on its line as a page break inside a report, or
            // at the start of a report's marker line.
            EXPECT_TRUE(line == "\x0C" || !MarkerName(line).empty()) << line;
        }

        // Every marker byte belongs to an "ID: " line that the print stamp rewrites.
        std::size_t markers = std::count(text.begin(), text.end(), '\x01');
        std::size_t idLines = 0;
        for (const Report& r : ReportsOf(text)) {
            int reportIds = 0;
            for (const std::string& line : r.lines) {
                std::size_t p = line.find("ID: ");
                if (line.find('\x01') == std::string::npos)
                    continue;
                ASSERT_NE(p, std::string::npos) << line;
                EXPECT_GT(p + 1, 16u) << line;
                // The 0x01 must follow "ID: " directly, with three 0xFF bytes behind it to fill a
                // field of four.
                EXPECT_EQ(line.substr(p + 4, 4), "\x01\xFF\xFF\xFF") << line;
                EXPECT_EQ(std::count(line.begin(), line.end(), '\x01'), 1) << line;
                ++reportIds;
            }
            EXPECT_GE(reportIds, 1) << r.name;
            idLines += std::size_t(reportIds);

            // Performance boxes in the E reports, and nowhere else.
            std::vector<int> boxes = CheckBoxes(r.lines, r.name);
            // CheckBoxes runs for all kinds of report, so stray box lines in the other kinds fail
            // too.
            if (r.name[0] == 'E') {
                ASSERT_FALSE(boxes.empty()) << r.name;
                for (int n : boxes) {
                    EXPECT_GE(n, 2) << r.name;
                    EXPECT_LE(n, 10) << r.name;
                }
            } else {
                EXPECT_TRUE(boxes.empty()) << r.name;
            }

            // Odds tables: a header, entry rows, and a line that is neither.
            int tables = 0;
            for (std::size_t i = 0; i < r.lines.size(); ++i) {
                if (!IsOddsHeader(r.lines[i]))
                    continue;
                ++tables;
                std::size_t j = i + 1;
                // Stops at the first line that is not an entry row, or at the end of the report.
                // With the header at 10 and rows at 11 to 16, j ends at 17 and j - i - 1 gives 6
                // rows.
                while (j < r.lines.size() && IsEntryRow(r.lines[j])) {
                    EXPECT_EQ(r.lines[j].find('!'), std::string::npos);
                    EXPECT_TRUE(IsOddsField(r.lines[j].substr(69, 4))) << r.lines[j];
                    EXPECT_TRUE(IsOddsField(r.lines[j].substr(74, 4))) << r.lines[j];
                    ++j;
                }
                EXPECT_GE(j - i - 1, 5u) << r.name;
                // A table may not be the last thing in its report: the line after the rows is what
                // ends it, and it is read just below.
                ASSERT_LT(j, r.lines.size()) << r.name;
                EXPECT_FALSE(IsOddsHeader(r.lines[j])) << r.name;
                EXPECT_EQ(r.lines[j].find('!'), std::string::npos) << r.name;
            }
            EXPECT_EQ(tables > 0, r.name[0] == 'A') << r.name;
        }
        // idLines was counted inside reports only, so equal totals show that no marker byte stands
        // before the first report or after the end mark.
        EXPECT_EQ(markers, idLines);

        // Report pages as the printing code cuts them: most fit one panel, some need
        // two or three in the portrait modes (capacities 120 and 90).
        std::string body = text.substr(0, text.find('\x1A'));
        std::vector<std::size_t> pageLines;
        // Pages run from one form feed to the next; the header lines before the first one belong
        // to no page and are not counted.
        std::size_t start = body.find('\x0C');
        while (start != std::string::npos) {
            std::size_t end = body.find('\x0C', start + 1);
            std::string page = body.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
            // Lines end in CR LF, so counting the CRs counts the lines, including the one that
            // begins right after the form feed.
            pageLines.push_back(std::size_t(std::count(page.begin(), page.end(), '\r')));
            start = end;
        }
        // Counts pages with more than low and at most high lines, so that neighbouring ranges do
        // not overlap: a page of 240 lines falls in (120, 240] and not in (240, 480].
        auto pages = [&](std::size_t low, std::size_t high) {
            return std::count_if(pageLines.begin(), pageLines.end(),
                                 [&](std::size_t n) { return n > low && n <= high; });
        };
        EXPECT_GT(pages(0, 90), long(pageLines.size()) * 3 / 4);
        EXPECT_GE(pages(120, 240), 3);
        EXPECT_GE(pages(240, 480), 2);
    }
}

TEST(EmbeddedTexts, AreTheCommittedResourcesAndKeepTheirLayouts)
{
    for (const std::string& name : EmbeddedTextNames()) {
        std::string text = EmbeddedText(name);
        // Compares the built-in text with the file in the source tree byte for byte, so changing
        // one without the other fails here.
        EXPECT_EQ(ReadBytes(std::string(FV_SOURCE_DIR) + "/resources/embedded/" + name), text)
            << "resources/embedded/" << name << " differs from make-sample-day --embedded";
        EXPECT_FALSE(CrLfLines(text).empty()) << name;
        // These bytes act as controls in a day's text: 0x0C and 0x02 can make a line a report
        // marker, and 0x1A ends the text.
        EXPECT_EQ(text.find_first_of(std::string("\x01\x02\x0C\x1A", 4)), std::string::npos) << name;
        // Z is left out of the size range because its exact size is checked further down.
        if (name != "Z") {
            EXPECT_GE(text.size(), 1500u) << name;
            EXPECT_LE(text.size(), 6500u) << name;
        }
    }
    EXPECT_THROW(EmbeddedText("Q"), std::invalid_argument);

    const std::string a = EmbeddedText("A");
    EXPECT_EQ(EmbeddedText("X"), a);
    EXPECT_EQ(a.substr(0, 20), "\r\n    A-Report.HLP\r\n");
    EXPECT_NE(a.find("INCREMENTAL EFFORT"), std::string::npos);
    EXPECT_NE(a.find("TOTAL EFFORT"), std::string::npos);

    std::vector<int> boxes = CheckBoxes(CrLfLines(EmbeddedText("E")), "E");
    EXPECT_EQ(boxes, std::vector<int>{5});
    EXPECT_NE(EmbeddedText("E").find('\xC3'), std::string::npos) << "the example shows a gap line";

    // The maker's contact block names no real place to write to.
    const std::string b = EmbeddedText("B");
    EXPECT_NE(b.find("Quillmarsh"), std::string::npos);
    // The address runs to the next blank or CR, and its last eight characters must be ".invalid",
    // a top-level domain reserved so that it does not resolve.
    for (std::size_t at = b.find('@'); at != std::string::npos; at = b.find('@', at + 1))
        EXPECT_EQ(b.substr(b.find_first_of(" \r", at) - 8, 8), ".invalid");
    // A slash may end the host name here as well, so that a path after it is not searched for
    // ".invalid".
    for (std::size_t at = b.find("www."); at != std::string::npos; at = b.find("www.", at + 1))
        EXPECT_NE(b.substr(at, b.find_first_of(" /\r", at) - at).find(".invalid"), std::string::npos);

    // The schedule: 57 lines of 40 characters in post-time order, for the day's tracks.
    const std::string z = EmbeddedText("Z");
    // 57 lines of 40 characters and a CR LF make 57 * 42 = 2394 bytes, which leaves no room for an
    // end mark.
    EXPECT_EQ(z.size(), 2394u);
    std::vector<std::string> lines = CrLfLines(z);
    ASSERT_EQ(lines.size(), 57u);
    std::string previous;
    std::map<std::string, int> lastRace;
    for (const std::string& line : lines) {
        ASSERT_EQ(line.size(), 40u) << line;
        std::string post = line.substr(8, 5);
        EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(post[0])) && post[2] == ':') << line;
        // Comparing the times as strings works because they have a fixed width and begin with a
        // digit. Equal times are allowed, and the empty string at the start lets the first line
        // pass.
        EXPECT_GE(post, previous) << line;
        previous = post;
        int race = std::stoi(line.substr(16, 2));
        std::string code = line.substr(19, 3);
        // A code not seen yet starts at 0 in the map, so a track's races must run 1, 2, 3 in
        // schedule order, with none left out or repeated.
        EXPECT_EQ(race, lastRace[code] + 1) << line;
        lastRace[code] = race;
        std::string distance = line.substr(27, 4);
        EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(distance[0])) && distance[1] == '.' && distance[3] == 'f')
            << line;
        EXPECT_NE(std::string("DTA").find(line[32]), std::string::npos) << line;
    }
    std::vector<std::string> codes = TrackCodesOf(), scheduled;
    for (const auto& [code, races] : lastRace)
        scheduled.push_back(code);
    // The map gives its codes in sorted order, so the list from TrackCodesOf is sorted to match.
    // Equality then means that all tracks of the day are scheduled and no others.
    std::sort(codes.begin(), codes.end());
    EXPECT_EQ(scheduled, codes);
}

}  // namespace
}  // namespace fv
