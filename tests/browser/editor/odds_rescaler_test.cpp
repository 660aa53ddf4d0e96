// Odds tables re-priced after entries are struck out with "!".
#include "browser/editor/odds_rescaler.hpp"
#include "platform/core/errors.hpp"
#include "support/host.hpp"
#include "support/temp_profile.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace fv {
namespace {

// An odds-table header of the given length (80 makes a real one).
std::string Header(std::size_t length = 80)
{
    std::string header(80, '\xC4');
    header[71] = '\xC2';
    header[76] = '\xC2';
    header.resize(length, '\xC4');
    return header;
}

// An entry row: the horse, then the two four-character odds fields at
// characters 70 to 73 and 75 to 78.
std::string Row(const std::string& horse, const std::string& first, const std::string& second)
{
    std::string row = "  " + horse;
    row.resize(69, ' ');
    return row + first + " " + second + "  ";
}

struct RescaleCase {
    const char* name;
    std::vector<std::string> in;
    std::vector<std::string> out;
};

void PrintTo(const RescaleCase& c, std::ostream* os)
{
    *os << c.name;
}

class Rescaling : public ::testing::TestWithParam<RescaleCase> {};

TEST_P(Rescaling, RewritesTheTables)
{
    EXPECT_EQ(RescaleOddsLines(GetParam().in), GetParam().out);
}

const std::string kLong = std::string(90, '=') + " a remark! of more than 127 characters " + std::string(20, '=');

INSTANTIATE_TEST_SUITE_P(
    Cases, Rescaling,
    ::testing::Values(
        // S1 = 0.5 + 0.2 = 0.7: 2 x 0.7 - 1 = 0.4 and 5 x 0.7 - 1 = 2.5.
        RescaleCase{"StrikeOneOfThree",
                    {"Race 1", Header(), Row("Able", " 1.0", " 3.0"), Row("Baker", " 4.0", " 3.0"),
                     Row("Charlie !", " 9.0", " 1.0"), "   Pace shape: even."},
                    {"Race 1", Header(), Row("Able", "  .4", " 1.0"), Row("Baker", " 2.5", " 1.0"),
                     "   Pace shape: even."}},
        RescaleCase{"BangOutsideATableStays",
                    {"Scratch! noted", Header(), Row("Able", " 1.0", " 1.0"), Row("Baker", " 1.0", " 1.0"), "",
                     "after! the table"},
                    {"Scratch! noted", Header(), Row("Able", " 1.0", " 1.0"), Row("Baker", " 1.0", " 1.0"), "",
                     "after! the table"}},
        RescaleCase{"HeaderOf79IsNone",
                    {Header(79), Row("Able", " 1.0", " 1.0"), Row("Baker!", " 4.0", " 4.0")},
                    {Header(79), Row("Able", " 1.0", " 1.0"), Row("Baker!", " 4.0", " 4.0")}},
        RescaleCase{"HeaderOf81IsNone",
                    {Header(81), Row("Able", " 1.0", " 1.0"), Row("Baker!", " 4.0", " 4.0")},
                    {Header(81), Row("Able", " 1.0", " 1.0"), Row("Baker!", " 4.0", " 4.0")}},
        // A row one character short or long ends the table; the "!" row after
        // it is outside and stays.
        RescaleCase{"RowsOf79And81EndTheTable",
                    {Header(), Row("Able", " 3.0", " 3.0"), Row("Baker", " 3.0", " 3.0"),
                     Row("Short", " 1.0", " 1.0").substr(0, 79), Row("Dog!", " 1.0", " 1.0"), Header(),
                     Row("Able", " 3.0", " 3.0"), Row("Long", " 1.0", " 1.0") + " ", Row("Easy!", " 1.0", " 1.0")},
                    {Header(), Row("Able", " 1.0", " 1.0"), Row("Baker", " 1.0", " 1.0"),
                     Row("Short", " 1.0", " 1.0").substr(0, 79), Row("Dog!", " 1.0", " 1.0"), Header(),
                     Row("Able", "  .0", "  .0"), Row("Long", " 1.0", " 1.0") + " ", Row("Easy!", " 1.0", " 1.0")}},
        // Chances of 1/3 each, and of 1/2 + 1/4 + 1/4: already a whole field.
        RescaleCase{"CompleteFieldUnchanged",
                    {Header(), Row("Able", " 2.0", " 1.0"), Row("Baker", " 2.0", " 3.0"), Row("Charlie", " 2.0", " 3.0"),
                     "end"},
                    {Header(), Row("Able", " 2.0", " 1.0"), Row("Baker", " 2.0", " 3.0"), Row("Charlie", " 2.0", " 3.0"),
                     "end"}},
        // Each table has its own sums: 0.7 in the first; 0.5 and 1/3 in the second.
        RescaleCase{"TwoTablesEachWithItsOwnSums",
                    {Header(), Row("Able", " 1.0", " 1.0"), Row("Baker", " 4.0", " 4.0"), Row("!Charlie", " 9.0", " 9.0"),
                     "", Header(), Row("Dog", " 3.0", "11.0"), Row("Easy", " 3.0", " 3.0"), Row("Fox!", " 1.0", " 1.0"),
                     "end"},
                    {Header(), Row("Able", "  .4", "  .4"), Row("Baker", " 2.5", " 2.5"), "", Header(),
                     Row("Dog", " 1.0", " 3.0"), Row("Easy", " 1.0", "  .3"), "end"}},
        // "  .4" is 0.4 (the rescaler's own way of writing it): 1/1.4 + 1/3.5 = 1.
        RescaleCase{"ReadsItsOwnOutputAgain",
                    {Header(), Row("Able", "  .4", "  .4"), Row("Baker", " 2.5", " 2.5")},
                    {Header(), Row("Able", "  .4", "  .4"), Row("Baker", " 2.5", " 2.5")}},
        // A row whose field is not a number stands as it is and counts for nothing.
        RescaleCase{"FieldThatIsNoNumberLeavesItsRow",
                    {Header(), Row("Able", " 1.0", " 1.0"), Row("Odd", " x.5", " 1.0"), Row("Blank", " 1. ", " 1.0"),
                     Row("Cut!", " 3.0", " 1.0")},
                    {Header(), Row("Able", "  .0", "  .0"), Row("Odd", " x.5", " 1.0"), Row("Blank", " 1. ", " 1.0")}},
        // The report ends inside the table: its rows are still written.
        RescaleCase{"EndsInsideATable",
                    {Header(), Row("Able", " 1.0", " 1.0"), Row("Baker", " 4.0", " 4.0"), Row("Charlie!", " 9.0", " 9.0")},
                    {Header(), Row("Able", "  .4", "  .4"), Row("Baker", " 2.5", " 2.5")}},
        // A line of more than 127 characters is never dropped: it ends the table
        // and stays whole.
        RescaleCase{"LongLineStaysWhole",
                    {Header(), Row("Able", " 3.0", " 3.0"), kLong, Row("Baker!", " 1.0", " 1.0")},
                    {Header(), Row("Able", "  .0", "  .0"), kLong, Row("Baker!", " 1.0", " 1.0")}}),
    [](const ::testing::TestParamInfo<RescaleCase>& info) { return std::string(info.param.name); });

TEST(Rescaling, BlockOfFortyRowsKeepsEveryRowInOrder)
{
    // Forty entries at 39-1 make a whole field; one struck out leaves 39 at
    // 40 x 39/40 - 1 = 38.
    std::vector<std::string> in{Header()};
    std::vector<std::string> out{Header()};
    for (int k = 1; k <= 40; ++k) {
        std::string horse = "Horse " + std::to_string(k) + (k == 17 ? " !" : "");
        in.push_back(Row(horse, "39.0", "39.0"));
        if (k != 17)
            out.push_back(Row(horse, "38.0", "38.0"));
    }
    in.push_back("end");
    out.push_back("end");
    EXPECT_EQ(RescaleOddsLines(in), out);
}

TEST(Rescaling, FieldsAreFourCharacters)
{
    EXPECT_EQ(OddsField(0.4), "  .4");
    EXPECT_EQ(OddsField(0.04), "  .0");
    EXPECT_EQ(OddsField(-1e-17), "  .0");  // a last remaining row
    EXPECT_EQ(OddsField(2.46), " 2.5");
    EXPECT_EQ(OddsField(10.0), "10.0");
    EXPECT_EQ(OddsField(123.4), "123.");
}

class RescaleFile : public ::testing::Test {
protected:
    std::string Report() const { return folder.Read("A1-Aqu.RPT"); }
    void Rescale() { RescaleOdds(folder.path(), "a1-aqu.rpt"); }  // found whatever its case
    std::string Lines(const std::vector<std::string>& lines)
    {
        std::string bytes;
        for (const std::string& l : lines)
            bytes += l + "\r\n";
        return bytes;
    }
    TempFolder folder;
};

TEST_F(RescaleFile, ReplacesTheReportThroughTheWorkFileAndCarriesTheTextAfter1A)
{
    std::string table = Lines({"\x0C@A1-Aqu.RPT", Header(), Row("Able", " 1.0", " 1.0"), Row("Baker", " 4.0", " 4.0"),
                               Row("Charlie!", " 9.0", " 9.0"), "end"});
    std::string after = std::string("\x1A" "after the mark\r\n", 16) + Lines({Header(), Row("Dog!", " 1.0", " 1.0")}) + "\xFF";
    folder.Write("A1-Aqu.RPT", table + "last line" + after);
    Rescale();
    EXPECT_EQ(Report(), Lines({"\x0C@A1-Aqu.RPT", Header(), Row("Able", "  .4", "  .4"), Row("Baker", " 2.5", " 2.5"),
                               "end"}) +
                            "last line" + after);
    EXPECT_FALSE(folder.Exists("Furlview.TMP"));
}

TEST_F(RescaleFile, FailedRewriteLeavesTheReportAndNoWorkFile)
{
    FV_NEEDS_FILE_SIZE_LIMIT();
    std::string report = Lines({"\x0C@A1-Aqu.RPT", Header()});
    for (int k = 0; k < 200; ++k)
        report += Lines({Row("Horse" + std::to_string(k), " 9.0", " 9.0")});
    report += Lines({Row("Struck!", " 1.0", " 1.0"), "end"});
    folder.Write("A1-Aqu.RPT", report);
    {
        FileSizeLimit limit(4096);
        EXPECT_THROW(Rescale(), FileError);
    }
    EXPECT_EQ(Report(), report);
    EXPECT_FALSE(folder.Exists("Furlview.TMP"));
}

TEST_F(RescaleFile, MissingReportIsAFileError)
{
    EXPECT_THROW(Rescale(), FileError);
    EXPECT_FALSE(folder.Exists("Furlview.TMP"));
}

}  // namespace
}  // namespace fv
