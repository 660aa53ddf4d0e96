#pragma once
// The pieces the sample day is made of: the fixed race card of each track, the
// generated fields, and the renderers of the report layouts. Shared by the day's
// text and by the help pages, whose examples are drawn by the same renderers so
// that they show exactly the layout of the reports.
#include <cstdint>
#include <string>
#include <vector>

namespace fv::sampleday::detail {

// A small deterministic generator (splitmix64), the same on every platform.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next();
    // A number in [low, high].
    int Between(int low, int high);
    // True with the given chance in percent.
    bool Chance(int percent) { return Between(1, 100) <= percent; }
    template <typename T>
    const T& Pick(const std::vector<T>& items) { return items[Between(0, int(items.size()) - 1)]; }

private:
    std::uint64_t state_;
};

// Box-drawing bytes of code page 437 used by the report layouts.
namespace box {
inline constexpr char Vertical = '\xB3';     // vertical rule
inline constexpr char Horizontal = '\xC4';   // horizontal rule
inline constexpr char TopLeft = '\xDA';
inline constexpr char TopRight = '\xBF';
inline constexpr char BottomLeft = '\xC0';
inline constexpr char BottomRight = '\xD9';
inline constexpr char DownTee = '\xC2';
inline constexpr char UpTee = '\xC1';
inline constexpr char LeftTee = '\xC3';      // starts a gap line
inline constexpr char RightTee = '\xB4';     // ends a gap line
inline constexpr char Cross = '\xC5';
}  // namespace box

// Columns (1-based) of the performance box.
inline constexpr int BoxLeftColumn = 42;
inline constexpr int BoxInnerColumn = 51;
inline constexpr int BoxRightColumn = 64;

// Calendar of the race-date day numbers (days after 28 November 1973).
struct Date {
    int year, month, day;
};
Date DayToDate(int dayNumber);
std::string DateTextOf(int dayNumber);   // "Thu 26-Nov-2015"
std::string ShortDate(int dayNumber);    // "26Nov15"
std::string MonthDay(int dayNumber);     // "26Nov"

// One race of a track's card: fixed, the same for every seed.
struct CardRace {
    int number;
    int post;            // minutes after midnight, Eastern
    int tenths;          // distance in tenths of a furlong (65 = 6.5f)
    char surface;        // 'D' dirt, 'T' turf, 'A' all-weather
    std::string klass;   // class as the performance lines show it, at most 9 characters
    std::string kind;    // short class for the schedule, at most 6 characters
    std::string title;   // class in words
    int purse;
    bool feature;        // the last race of the card: a big stakes field
};

struct Track {
    std::string code;    // three letters, as the track groups list them
    std::string name;
    char group;          // the track group's letter
    bool hasX;           // an X report beside the A report
    int bReports;        // 1 or 2 B reports
    bool hugeFeature;    // the feature race's field fills a very long page
    std::vector<CardRace> races;
};

// The sample day's tracks in the order the maker writes them.
const std::vector<Track>& Tracks();

std::string DistanceText(int tenths);   // "6.5f"
std::string SurfaceWord(char surface);  // "Dirt"

// A past race of a horse, one performance line.
struct PastRace {
    int day;
    std::string track;
    int tenths;
    char surface;
    std::string klass;
    double fraction1, fraction2;
    int calls[4];          // position at the start, first call, stretch, finish
    double beaten;         // lengths behind the winner (0 for a win)
    double odds;
    bool favourite;
    std::string jockey;
    int weight;
    bool gapBefore;        // a layoff rule stands above this line
    int layoffDays;        // days since the race below it, for the layoff rule
    int pace[4];           // incremental effort of each segment
    int speed;             // total effort
};

struct Horse {
    int pp;
    std::string name;
    std::string description;  // "B.g.4"
    std::string sire, dam;
    std::string trainer, jockey;
    int weight;
    int starts, wins, places, shows;
    long earnings;
    std::vector<PastRace> past;  // most recent first
    std::string work;            // latest workout
    double fairOdds;
    double morningLine;
};

struct Race {
    const CardRace* card;
    std::vector<Horse> horses;
};

struct TrackDay {
    const Track* track;
    std::vector<Race> races;
};

// The fields of every track for a seed and day.
std::vector<TrackDay> MakeFields(unsigned seed, int dayNumber);

// Report renderers: each returns lines without ends, at most 80 bytes each.
std::vector<std::string> RaceHeadingLines(const CardRace&);    // race number, distance, class, post
std::vector<std::string> HorseBlockLines(const Horse&);        // header and box of one horse
std::vector<std::string> FigureTableLines(const Race&);  // the A report table of one race
std::string OddsText(double odds);                              // " 4.0", "12.5", "  .8"
std::string MorningLineText(double odds);                       // "5-2", "4-5", "8-1"

std::string PadTo(std::string text, std::size_t width);
// Writes text into line from the 1-based column on, widening the line with blanks.
void Put(std::string& line, int column, const std::string& text);
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace fv::sampleday::detail
