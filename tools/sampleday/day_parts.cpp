/*
 * Invents a racing day from fixed word tables and a seeded generator, then renders its races and
 * horses as fixed-width text lines. Tracks() builds the card once, each track from a generator
 * seeded by its own code, so the card changes with neither the seed nor the day. MakeFields()
 * fills that card with horses and their past races, drawing from one generator that runs through
 * the whole day, and prices a field once its last horse is made. Its results point into the card
 * instead of copying it. The line makers draw no random numbers and work only on finished fields.
 */
#include "sampleday/day_parts.hpp"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <set>
#include <stdexcept>

namespace fv::sampleday::detail {

// ---------------------------------------------------------------- helpers

std::uint64_t Rng::Next()
{
    // SplitMix64: the state moves by a fixed odd step and the shifts and multiplications scramble
    // a copy of it. Unsigned arithmetic wraps, which the method relies on.
    state_ += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int Rng::Between(int low, int high)
{
    // An empty or one-value range returns low without drawing, so the stream does not advance.
    // Whether a range can collapse therefore affects the draws that follow.
    if (high <= low)
        return low;
    // Both ends are included: Between(0, 2) has a span of 3 and gives 0, 1 or 2.
    std::uint64_t span = std::uint64_t(high - low) + 1;
    return low + int(Next() % span);
}

// Formats as printf does, so strings must be passed with c_str() and each argument must match its
// specifier.
std::string Format(const char* format, ...)
{
    char buffer[512];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    // vsnprintf returns the length the full text needs, so 512 or more means it was cut. Throwing
    // keeps a shortened line out of the day; the longest result allowed is 511 characters.
    if (n < 0 || n >= int(sizeof buffer))
        throw std::logic_error("sample day: formatted text too long");
    return std::string(buffer, std::size_t(n));
}

// Pads with blanks on the right and never cuts: text already at or past width comes back
// unchanged.
std::string PadTo(std::string text, std::size_t width)
{
    if (text.size() < width)
        text.append(width - text.size(), ' ');
    return text;
}

// Writes text over the line from a column counted from 1, overwriting what is there and inserting
// nothing. A line that is too short is first filled with blanks, so fields can be put at their
// columns without padding between them. Column must be at least 1, since 0 would wrap to a huge
// offset.
void Put(std::string& line, int column, const std::string& text)
{
    std::size_t at = std::size_t(column - 1);
    if (line.size() < at + text.size())
        line.resize(at + text.size(), ' ');
    line.replace(at, text.size(), text);
}

namespace {

std::string TrimRight(std::string text)
{
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

// Puts a comma after a digit when the number of digits still to come is a multiple of three: for
// 150000 that is after the third digit, giving 150,000. Expects a value of zero or more, because a
// minus sign would be counted as a digit.
std::string WithCommas(long value)
{
    std::string digits = std::to_string(value);
    std::string out;
    int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        out += digits[std::size_t(i)];
        if ((n - i - 1) % 3 == 0 && i != n - 1)
            out += ',';
    }
    return out;
}

// Turns a track code into a generator seed that is the same in each run. The bytes are read as
// unsigned so that the result does not depend on whether char is signed.
std::uint64_t NameHash(const std::string& text)
{
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text)
        h = (h ^ c) * 1099511628211ull;
    return h;
}

}  // namespace

// ---------------------------------------------------------------- calendar

Date DayToDate(int dayNumber)
{
    // Shifts the count so that day 1 is 1 March of year 0. With years starting in March the leap
    // day comes last, and month lengths follow a regular pattern. Day number 0 becomes 720896,
    // which works out below as 28 November 1973.
    int n = dayNumber + 720896;
    int t = 4 * n - 1;
    // 146097 is the number of days in 400 years, so c counts whole centuries and r the days left
    // in the current one. For day 0, c is 19 and r is 26935.
    int c = t / 146097;
    int r = (t % 146097) / 4;
    t = 4 * r + 3;
    // 1461 days make four years. For day 0, t is 107743, giving 73 years past 1900 and, on the
    // next line, day 273 of the March-based year.
    int year = t / 1461 + 100 * c;
    r = ((t % 1461) + 4) / 4;
    t = 5 * r - 3;
    // 153 days make five months from March on, in the pattern 31, 30, 31, 30, 31. Day 273 gives t
    // = 1362, so month 8 and day 28.
    int month = t / 153;
    int day = ((t % 153) + 5) / 5;
    // Months 0 to 9 are March to December; 10 and 11 are January and February, which belong to the
    // next calendar year. Month 8 becomes 11, November.
    if (month < 10) {
        month += 3;
    } else {
        month -= 9;
        year += 1;
    }
    return {year, month, day};
}

namespace {
const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// Starts at Wednesday because day number 0 is a Wednesday.
const char* const kWeekdays[] = {"Wed", "Thu", "Fri", "Sat", "Sun", "Mon", "Tue"};
}  // namespace

std::string DateTextOf(int dayNumber)
{
    Date d = DayToDate(dayNumber);
    // The remainder of a negative number is negative in C++, so 7 is added before the second
    // remainder: day -1 gives 6, Tuesday.
    int weekday = ((dayNumber % 7) + 7) % 7;
    return Format("%s %02d-%s-%d", kWeekdays[weekday], d.day, kMonths[d.month - 1], d.year);
}

std::string ShortDate(int dayNumber)
{
    Date d = DayToDate(dayNumber);
    // Always two digits for day and year, as in 28Nov73, so the date takes seven columns in a past
    // race line.
    return Format("%02d%s%02d", d.day, kMonths[d.month - 1], ((d.year % 100) + 100) % 100);
}

std::string MonthDay(int dayNumber)
{
    Date d = DayToDate(dayNumber);
    return Format("%02d%s", d.day, kMonths[d.month - 1]);
}

// ---------------------------------------------------------------- the card

std::string DistanceText(int tenths)
{
    // Tenths of a furlong: 65 gives 6.5f. Expects zero or more.
    return Format("%d.%df", tenths / 10, tenths % 10);
}

std::string SurfaceWord(char surface)
{
    switch (surface) {
    case 'T': return "Turf";
    case 'A': return "All Weather";
    default: return "Dirt";
    }
}

namespace {

// One class of race. The klass text is both what is printed and the key that ParOf() looks up.
struct ClassInfo {
    const char* klass;
    const char* kind;
    const char* title;
    int purse;
    int par;  // the figure a typical winner of the class earns
};

// Must hold at least one class starting with "Md" and one that does not, or the redraw loop in
// MakePastRace() would never end.
const std::vector<ClassInfo>& Classes()
{
    static const std::vector<ClassInfo> classes = {
        {"Md 30000", "Mcl", "Maiden Claiming $30,000", 28000, 66},
        {"MdSpWt", "Msw", "Maiden Special Weight", 62000, 78},
        {"Clm 16000", "Clm", "Claiming $16,000", 22000, 70},
        {"Clm 25000", "Clm", "Claiming $25,000", 30000, 76},
        {"Clm 40000", "Clm", "Claiming $40,000", 38000, 82},
        {"Alw 62000", "Alw", "Allowance", 62000, 88},
        {"OC 50000", "Aoc", "Allowance Optional Claiming $50,000", 70000, 92},
    };
    return classes;
}

const ClassInfo kStakes = {"Stk", "Stk", "Stakes", 150000, 98};

// Matches the whole text, so graded stakes such as "Stk G2", which are not in the table, fall
// through to the stakes par of 98.
int ParOf(const std::string& klass)
{
    for (const ClassInfo& c : Classes())
        if (klass == c.klass)
            return c.par;
    return kStakes.par;
}

const std::vector<std::string> kStakesNames = {
    "Autumn Lantern", "Copper Kettle", "Harvest Moon", "Longfield", "Brass Bell",
    "Old Orchard", "Winter Gate", "Red Maple", "Cider Mill", "Stonebridge",
    "Lamplighter", "Fairweather", "Northwind"};

// The fixed facts of one track, from which BuildTracks() draws its races.
struct TrackPlan {
    const char* code;
    const char* name;
    // Tracks with the same letter are sisters, and OtherTrack() favours them for past races run
    // away from home.
    char group;
    int firstPost;  // minutes after midnight
    int interval;
    int races;
    // The first letter is the main surface; a T anywhere in the text allows turf races as well.
    // "AT" means All Weather with some turf.
    const char* surfaces;
    bool hasX;
    int bReports;
    // Gives the track's last race 14 horses with ten past races each, the largest field made here.
    bool hugeFeature;
};

// The maker's order of the tracks in the day's text.
const TrackPlan kPlans[] = {
    {"Aqu", "Aqueduct", 'Y', 12 * 60 + 20, 29, 5, "D", true, 2, true},
    {"Sar", "Saratoga", 'Y', 13 * 60 + 5, 30, 4, "DT", true, 1, false},
    {"Kee", "Keeneland", 'K', 12 * 60 + 35, 29, 5, "DT", true, 2, true},
    {"CDx", "Churchill Downs", 'K', 12 * 60 + 45, 31, 4, "DT", false, 1, false},
    {"GPx", "Gulfstream Park", 'F', 12 * 60 + 30, 30, 5, "DT", true, 1, false},
    {"Tam", "Tampa Bay Downs", 'A', 12 * 60 + 25, 27, 5, "DT", true, 1, false},
    {"Pim", "Pimlico", 'M', 12 * 60 + 40, 30, 4, "DT", false, 1, false},
    {"Mth", "Monmouth Park", 'J', 12 * 60 + 50, 28, 5, "DT", true, 2, false},
    {"Prx", "Parx", 'P', 12 * 60 + 55, 26, 4, "D", true, 1, false},
    {"WOx", "Woodbine", 'G', 13 * 60 + 10, 30, 4, "AT", true, 1, false},
    {"FGx", "Fair Grounds", 'L', 13 * 60 + 15, 30, 4, "DT", false, 1, false},
    {"SAx", "Santa Anita", 'C', 15 * 60 + 30, 30, 4, "DT", true, 2, true},
    {"Dmr", "Del Mar", 'C', 16 * 60 + 2, 30, 4, "DT", true, 1, false},
};

std::vector<Track> BuildTracks()
{
    std::vector<Track> tracks;
    // Counts features across all tracks, so the 13 tracks, with one feature each, use the 13
    // stakes names once each. Another track would start the names again.
    int stakes = 0;
    for (const TrackPlan& plan : kPlans) {
        Track track{plan.code, plan.name, plan.group, plan.hasX, plan.bReports, plan.hugeFeature, {}};
        // A generator of its own for each track: changing the number of races or the draws at one
        // track leaves the other cards as they were.
        Rng rng(NameHash(plan.code));
        std::string surfaces = plan.surfaces;
        for (int r = 1; r <= plan.races; ++r) {
            CardRace race{};
            race.number = r;
            // The first post, plus the interval for each earlier race, plus up to two minutes.
            // Aqueduct's third race is at 740 + 2 * 29 = 798 to 800 minutes, 13:18 to 13:20. The
            // intervals are far longer than the two minutes, so posts stay in race order.
            race.post = plan.firstPost + (r - 1) * plan.interval + rng.Between(0, 2);
            race.feature = r == plan.races;
            char main = surfaces[0];
            // The turf test comes first, so a track without turf makes no draw here.
            bool turf = surfaces.find('T') != std::string::npos && rng.Chance(35);
            race.surface = turf ? 'T' : main;
            static const std::vector<int> sprints = {50, 55, 60, 65, 70};
            static const std::vector<int> routes = {80, 85, 90};
            static const std::vector<int> turfs = {50, 55, 80, 85, 90};
            if (race.surface == 'T')
                race.tenths = rng.Pick(turfs);
            else
                race.tenths = rng.Chance(60) ? rng.Pick(sprints) : rng.Pick(routes);
            if (race.feature) {
                int grade = rng.Between(1, 3);
                race.klass = Format("Stk G%d", grade);
                race.kind = kStakes.kind;
                race.title = kStakesNames[std::size_t(stakes++) % kStakesNames.size()] +
                             Format(" Stakes (Grade %s)", grade == 1 ? "I" : grade == 2 ? "II" : "III");
                race.purse = kStakes.purse * (4 - grade);
            } else {
                const ClassInfo& c = rng.Pick(Classes());
                race.klass = c.klass;
                race.kind = c.kind;
                race.title = c.title;
                race.purse = c.purse;
            }
            track.races.push_back(race);
        }
        tracks.push_back(std::move(track));
    }
    return tracks;
}

}  // namespace

const std::vector<Track>& Tracks()
{
    // Built on first use and kept for the life of the program, because TrackDay and Race hold
    // pointers into it. The first call must come after this file's own name tables are built, so
    // not from a static initialiser elsewhere.
    static const std::vector<Track> tracks = BuildTracks();
    return tracks;
}

// ---------------------------------------------------------------- the fields

namespace {

const std::vector<std::string> kFirstWords = {
    "Quiet", "Copper", "Silver", "Northern", "Royal", "Midnight", "Golden", "Lucky",
    "Wild", "Stormy", "Velvet", "Crimson", "Distant", "Hidden", "Brave", "Gentle",
    "Rapid", "Iron", "Misty", "Sunny", "Clever", "Bold", "Amber", "Cobalt",
    "Jade", "Rustic", "Lonely", "Sly", "Merry", "Proud", "Restless", "Windy"};
const std::vector<std::string> kSecondWords = {
    "Harbor", "Lantern", "Comet", "Meadow", "Ridge", "River", "Thunder", "Arrow",
    "Dancer", "Echo", "Falcon", "Garden", "Legend", "Mariner", "Rebel", "Ranger",
    "Spirit", "Tempest", "Voyage", "Warrior", "Whisper", "Canyon", "Prairie", "Sonnet",
    "Cadence", "Beacon", "Quarry", "Signal", "Orchard", "Compass", "Fiddler", "Kestrel"};
const std::vector<std::string> kJockeys = {
    "Castellan", "Okafor", "Prewitt", "Lindqvist", "Marlowe", "Ferrante", "Baptiste",
    "Quintero", "Halvorsen", "Moravec", "Tillery", "Cordeiro", "Bramwell", "Estrada",
    "Nakamura", "Delorme", "Ruiz", "Sokolov", "Albright", "Pereda"};
const std::vector<std::string> kTrainers = {
    "Ashcombe", "Bellamy", "Carrow", "Delacroix", "Eskridge", "Fairbank", "Gorman",
    "Hollis", "Inman", "Jessup", "Kettering", "Larkin", "Mayhew", "Northcott", "Oakes",
    "Pendry", "Quayle", "Radley", "Stroud", "Thackery", "Upshaw", "Varney", "Whitlock",
    "Yardley"};
const std::vector<std::string> kColours = {"B.", "Dk B.", "Ch.", "Gr.", "Ro."};

std::string PersonName(Rng& rng, const std::vector<std::string>& surnames)
{
    // Drawn in a statement of its own so that the initial comes before the surname in the stream.
    std::string initial(1, char('A' + rng.Between(0, 25)));
    return rng.Pick(surnames) + " " + initial;
}

double Round1(double v)
{
    // Rounds to one decimal, halves upward.
    return std::floor(v * 10.0 + 0.5) / 10.0;
}

const std::vector<double> kLines = {0.6, 0.8, 1.0, 1.2, 1.4, 1.5, 1.6, 1.8, 2.0, 2.5, 3.0,
                                    3.5, 4.0, 4.5, 5.0, 6.0, 8.0, 10.0, 12.0, 15.0, 20.0,
                                    30.0, 50.0};

// Picks the listed price nearest on the scale log(odds + 1), where equal ratios are equal steps.
// Odds of 7 lie midway between 6 and 8 by plain difference but go to 8, since 9/8 is a smaller
// ratio than 8/7. On a tie the lower price stays, and anything above 50 becomes 50.
double NearestLine(double odds)
{
    double best = kLines.front();
    for (double v : kLines)
        if (std::fabs(std::log(v + 1) - std::log(odds + 1)) < std::fabs(std::log(best + 1) - std::log(odds + 1)))
            best = v;
    return best;
}

std::string OtherTrack(Rng& rng, const Track& home)
{
    std::vector<std::string> sisters, others;
    for (const Track& t : Tracks()) {
        if (t.code == home.code)
            continue;
        (t.group == home.group ? sisters : others).push_back(t.code);
    }
    // A track alone in its group has no sisters and skips the chance draw; picking from an empty
    // list must not happen.
    if (!sisters.empty() && rng.Chance(65))
        return rng.Pick(sisters);
    return rng.Pick(others);
}

bool IsMaiden(const std::string& klass)
{
    return klass.compare(0, 2, "Md") == 0;
}

// Invents one earlier race of a horse that runs in today's race. Speed is drawn around the horse's
// ability, and the finish, margin and odds follow from it, so good figures go with good results.
PastRace MakePastRace(Rng& rng, const Track& track, const CardRace& today, int ability,
                      const std::string& jockey, int day)
{
    PastRace p{};
    p.day = day;
    int roll = rng.Between(1, 100);
    p.track = roll <= 70 ? track.code : OtherTrack(rng, track);
    p.surface = today.surface;
    if (rng.Chance(20))
        p.surface = today.surface == 'T' ? 'D' : 'T';
    // Leaving turf gives D above, but Woodbine's main surface is All Weather, so a race at home
    // there is set to A.
    if (p.surface == 'D' && track.code == "WOx" && p.track == "WOx")
        p.surface = 'A';
    int tenths = today.tenths + 5 * rng.Between(-2, 2);
    // Up to a furlong either side of today's distance in half-furlong steps, held to 4.5 to 9.5
    // furlongs: 50 less 10 is 40 and becomes 45.
    p.tenths = std::clamp(tenths, 45, 95);
    bool maiden = IsMaiden(today.klass);
    if (today.feature)
        p.klass = rng.Chance(40) ? Format("Stk G%d", rng.Between(1, 3)) : "OC 50000";
    else if (rng.Chance(50))
        p.klass = today.klass;
    else
        do
            p.klass = rng.Pick(Classes()).klass;
        while (IsMaiden(p.klass) != maiden);
    // Under a mile counts as a sprint, with faster fractions than a route.
    bool sprint = p.tenths < 80;
    p.fraction1 = sprint ? 21.6 + rng.Between(0, 180) / 100.0 : 23.1 + rng.Between(0, 190) / 100.0;
    p.fraction2 = sprint ? 44.6 + rng.Between(0, 280) / 100.0 : 46.8 + rng.Between(0, 300) / 100.0;
    p.speed = ability + rng.Between(-12, 8);
    // Paces spread around the speed before it is clamped, so this loop has to stay above the next
    // clamp.
    for (int& pace : p.pace)
        pace = std::clamp(p.speed + rng.Between(-12, 12), 30, 125);
    p.speed = std::clamp(p.speed, 30, 125);
    int field = rng.Between(5, 9);  // one digit per call position in the box
    // The further the speed falls below the horse's best, ability + 8, the worse the finish.
    // Ability 80 and speed 76 give 12 / 3 = 4, moved by -2 to 1, so third to sixth before the cap
    // at the field size.
    int finish = 1 + std::max(0, (ability + 8 - p.speed) / 3 + rng.Between(-2, 1));
    finish = std::min(finish, field);
    // Comes after the cap; a field has at least five, so second place always exists. MakeHorse()
    // counts wins from these finishes and so finds none for a maiden.
    if (maiden)
        finish = std::max(finish, 2);  // a maiden has never won
    for (int i = 0; i < 3; ++i)
        p.calls[i] = std::clamp(finish + rng.Between(-3, 4), 1, field);
    // The last call is the finish itself; the line makers read the result from here.
    p.calls[3] = finish;
    p.beaten = finish == 1 ? 0.0 : (finish - 1) * rng.Between(4, 22) / 10.0;
    // Worse finishes tend to longer odds. A winner's first term can be negative, so the floor of
    // 0.4 is needed.
    p.odds = Round1(std::max(0.4, (finish + rng.Between(-2, 3)) * 1.7 + rng.Between(0, 90) / 10.0));
    p.favourite = p.odds < 2.0;
    p.jockey = rng.Chance(75) ? jockey : PersonName(rng, kJockeys);
    p.weight = rng.Between(116, 124);
    return p;
}

// Makes one horse with its past races, newest first. The list always has at least two entries,
// which PriceField() and FigureTableLines() need when they read the first and divide by the number
// read.
Horse MakeHorse(Rng& rng, const Track& track, const CardRace& race, int pp, int dayNumber,
                bool huge, std::set<std::string>& used,
                const std::vector<std::string>& jockeys, const std::vector<std::string>& trainers)
{
    Horse h{};
    h.pp = pp;
    // insert() reports false for a name already taken by any horse of the day, and another is
    // drawn. The words make 32 * 32 = 1024 names against at most 514 horses, so the loop ends;
    // much larger fields would need more words.
    do {
        h.name = rng.Pick(kFirstWords) + " " + rng.Pick(kSecondWords);
    } while (!used.insert(h.name).second);
    int age = race.feature ? rng.Between(3, 5) : rng.Between(3, 6);
    static const std::vector<std::string> young = {"c", "g", "f"};
    static const std::vector<std::string> older = {"h", "g", "m"};
    std::string sex = rng.Pick(age < 5 ? young : older);
    h.description = rng.Pick(kColours) + sex + "." + std::to_string(age);
    h.sire = rng.Pick(kFirstWords) + " " + rng.Pick(kSecondWords);
    h.dam = rng.Pick(kFirstWords) + " " + rng.Pick(kSecondWords);
    h.trainer = rng.Pick(trainers);
    h.jockey = rng.Pick(jockeys);
    h.weight = rng.Between(118, 124);

    int ability = ParOf(race.klass) + rng.Between(-10, 10);
    int count;
    if (huge)
        count = 10;
    else if (race.feature)
        count = rng.Between(6, 10);
    else
        count = 2 + std::min(rng.Between(0, 8), rng.Between(0, 8));
    int day = dayNumber - rng.Between(10, 35);
    for (int k = 0; k < count; ++k) {
        PastRace p = MakePastRace(rng, track, race, ability, h.jockey, day);
        if (k > 0) {
            // The previous entry is the more recent race, so the difference is the time between
            // the two. The gap is stored on the older race and printed above it.
            int gap = h.past.back().day - day;
            // Ordinary steps are 14 to 40 days and layoffs 60 to 200, so 60 separates them
            // exactly.
            p.gapBefore = gap >= 60;
            p.layoffDays = gap;
        }
        h.past.push_back(p);
        // The largest fields get their layoffs at fixed places, before the fourth, seventh and
        // tenth race, so each of their blocks has three gap lines and the same height.
        bool layoff = huge ? (k == 2 || k == 5 || k == 8) : rng.Chance(12);
        day -= layoff ? rng.Between(60, 200) : rng.Between(14, 40);
    }
    h.starts = count + rng.Between(0, 12);
    h.wins = 0;
    for (const PastRace& p : h.past)
        h.wins += p.calls[3] == 1;
    // Wins in starts older than the listed races, at most a third of those starts; a maiden can
    // have none.
    if (!IsMaiden(race.klass))
        h.wins += rng.Between(0, (h.starts - count) / 3);
    // Each count is capped by the starts still left, so wins, places and shows never add up to
    // more than the starts.
    h.places = std::min(h.starts - h.wins, rng.Between(0, h.starts / 3));
    h.shows = std::min(h.starts - h.wins - h.places, rng.Between(0, h.starts / 3));
    // A win earns 60% of today's purse and a place or show a sixth. With a purse of 30000, two
    // wins and three others make 36000 + 15000, plus up to 10000 in steps of 250.
    h.earnings = long(h.wins) * race.purse * 6 / 10 + long(h.places + h.shows) * race.purse / 6 +
                 rng.Between(0, 40) * 250;
    int workDay = dayNumber - rng.Between(3, 12);
    int furlongs = rng.Between(3, 5);
    double time = furlongs * 12.0 + rng.Between(-10, 25) / 10.0;
    // From a minute up the seconds keep a leading zero: 61.2 becomes 1:01.20, and 59.5 becomes
    // :59.50.
    std::string clock = time < 60 ? Format(":%05.2f", time) : Format("1:%05.2f", time - 60);
    h.work = Format("Wk %s %s %df %s %s", MonthDay(workDay).c_str(), track.code.c_str(), furlongs,
                    clock.c_str(), rng.Chance(30) ? "b" : "h");
    return h;
}

// Fair odds from the figures; the morning line is the maker's rounded, shaded line.
void PriceField(std::vector<Horse>& horses)
{
    std::vector<double> weight;
    double total = 0;
    for (const Horse& h : horses) {
        int best = 0, sum = 0, n = 0;
        // Only the three latest races count, the same ones FigureTableLines() shows as best and
        // average.
        for (std::size_t k = 0; k < h.past.size() && k < 3; ++k, ++n) {
            best = std::max(best, h.past[k].speed);
            sum += h.past[k].speed;
        }
        double rating = 0.6 * best + 0.4 * (double(sum) / n);
        // Eight points of rating multiply a horse's weight by e, about 2.7; its chance is its
        // share of the total, so the chances add up to 1.
        weight.push_back(std::exp(rating / 8.0));
        total += weight.back();
    }
    double shadedTotal = 0;
    // A power below 1 flattens the chances: favourites lose a little and outsiders gain. The sum
    // is needed first to bring the shares back to 1.
    for (double w : weight)
        shadedTotal += std::pow(w / total, 0.85);
    for (std::size_t i = 0; i < horses.size(); ++i) {
        double chance = weight[i] / total;
        horses[i].fairOdds = std::clamp(Round1(1.0 / chance - 1.0), 0.5, 99.0);
        // The factor makes the shares add up to 1.18, so the line is shorter than fair odds
        // overall. Four equal horses have a chance of 0.25 and fair odds of 3.0; their line share
        // is 0.295, odds of about 2.39, and the nearest price is 2.5.
        double line = std::pow(chance, 0.85) / shadedTotal * 1.18;
        horses[i].morningLine = NearestLine(std::max(0.6, 1.0 / line - 1.0));
    }
}

}  // namespace

// The same seed and day number repeat the same fields. One generator serves all tracks in order,
// so an added or removed draw changes every horse after it.
std::vector<TrackDay> MakeFields(unsigned seed, int dayNumber)
{
    Rng rng(0xF0A1u ^ (std::uint64_t(seed) << 20) ^ (std::uint64_t(dayNumber) << 1));
    std::vector<TrackDay> days;
    std::set<std::string> used;
    for (const Track& track : Tracks()) {
        TrackDay td{&track, {}};
        // A small pool for each track, so the same jockeys and trainers turn up in several of its
        // races.
        std::vector<std::string> jockeys, trainers;
        for (int i = 0; i < 7; ++i)
            jockeys.push_back(PersonName(rng, kJockeys));
        for (int i = 0; i < 9; ++i)
            trainers.push_back(PersonName(rng, kTrainers));
        for (const CardRace& card : track.races) {
            Race race{&card, {}};
            bool huge = card.feature && track.hugeFeature;
            int size = huge ? 14 : card.feature ? rng.Between(10, 12) : rng.Between(5, 8);
            for (int pp = 1; pp <= size; ++pp)
                race.horses.push_back(MakeHorse(rng, track, card, pp, dayNumber, huge, used, jockeys, trainers));
            // Waits for the whole field, since each price depends on the other horses.
            PriceField(race.horses);
            td.races.push_back(std::move(race));
        }
        days.push_back(std::move(td));
    }
    return days;
}

// ---------------------------------------------------------------- renderers

std::string OddsText(double odds)
{
    // Keeps the text four characters wide with the point in the third: 0.84 gives "  .8" and 12
    // gives "12.0". The ticks of the odds table depend on this.
    double v = std::clamp(Round1(odds), 0.1, 99.9);
    if (v < 1.0)
        return Format("  .%d", int(std::lround(v * 10)));
    return Format("%4.1f", v);
}

std::string MorningLineText(double odds)
{
    struct Pair { double v; const char* text; };
    static const Pair fractions[] = {{0.6, "3-5"}, {0.8, "4-5"}, {1.0, "1-1"}, {1.2, "6-5"},
                                     {1.4, "7-5"}, {1.5, "3-2"}, {1.6, "8-5"}, {1.8, "9-5"},
                                     {2.5, "5-2"}, {3.5, "7-2"}, {4.5, "9-2"}};
    // Compared with a tolerance because the prices are doubles. Each price in kLines that is not
    // whole needs an entry here, or it would be rounded to a whole number to one.
    for (const Pair& p : fractions)
        if (std::fabs(p.v - odds) < 0.01)
            return p.text;
    return Format("%d-1", int(std::lround(odds)));
}

// Two heading lines, a box of past races with their gaps, and a last line with the workout. The
// box characters take one byte each, so a byte offset is also a column.
std::vector<std::string> HorseBlockLines(const Horse& h)
{
    std::vector<std::string> lines;
    lines.push_back(TrimRight(Format(" %2d  %-18s %-6s Trn: %-12s ML %s", h.pp, h.name.c_str(),
                                     h.description.c_str(), h.trainer.c_str(),
                                     MorningLineText(h.morningLine).c_str())));
    lines.push_back(Format("     %s - %s   Life %d: %d-%d-%d  $%s", h.sire.c_str(), h.dam.c_str(),
                           h.starts, h.wins, h.places, h.shows, WithCommas(h.earnings).c_str()));

    std::string top;
    Put(top, 2, "Date");
    Put(top, 10, "Trk");
    Put(top, 14, "Dist");
    Put(top, 19, "S");
    Put(top, 21, "Class");
    Put(top, 31, "Fr1");
    Put(top, 37, "Fr2");
    // The border spans both box columns, hence the + 1; the tee stands where the inner column
    // divides calls from margins.
    std::string rule(BoxRightColumn - BoxLeftColumn + 1, box::Horizontal);
    rule.front() = box::TopLeft;
    rule[BoxInnerColumn - BoxLeftColumn] = box::DownTee;
    rule.back() = box::TopRight;
    Put(top, BoxLeftColumn, rule);
    Put(top, 66, "Jockey");
    Put(top, 78, "Wt");
    lines.push_back(top);

    for (const PastRace& p : h.past) {
        if (p.gapBefore) {
            std::string gap;
            Put(gap, 4, Format("- - -  %d days away  - - -", p.layoffDays));
            std::string g(BoxRightColumn - BoxLeftColumn + 1, box::Horizontal);
            g.front() = box::LeftTee;
            g[BoxInnerColumn - BoxLeftColumn] = box::Cross;
            g.back() = box::RightTee;
            Put(gap, BoxLeftColumn, g);
            lines.push_back(gap);
        }
        std::string line;
        Put(line, 2, ShortDate(p.day));
        Put(line, 10, p.track);
        Put(line, 14, DistanceText(p.tenths));
        Put(line, 19, std::string(1, p.surface));
        Put(line, 21, p.klass);
        Put(line, 31, Format("%5.2f", p.fraction1));
        Put(line, 37, Format("%5.2f", p.fraction2));
        Put(line, BoxLeftColumn, std::string(1, box::Vertical));
        // Two columns for each call, which stay apart only while positions are single digits;
        // MakePastRace() keeps fields to nine or fewer for this.
        Put(line, 43, Format("%2d%2d%2d%2d", p.calls[0], p.calls[1], p.calls[2], p.calls[3]));
        Put(line, BoxInnerColumn, std::string(1, box::Vertical));
        // Both forms are five characters wide, so the odds after them stay in line.
        std::string margin = p.calls[3] == 1 ? "  won" : Format("%5.1f", p.beaten);
        Put(line, 52, margin + " " + Format("%5.1f", p.odds) + (p.favourite ? "*" : " "));
        Put(line, BoxRightColumn, std::string(1, box::Vertical));
        // Cut to 11 characters so that column 77 stays blank before the weight.
        Put(line, 66, p.jockey.substr(0, 11));
        Put(line, 78, Format("%3d", p.weight));
        lines.push_back(line);
    }

    std::string bottom;
    Put(bottom, 2, h.work);
    std::string b(BoxRightColumn - BoxLeftColumn + 1, box::Horizontal);
    b.front() = box::BottomLeft;
    b[BoxInnerColumn - BoxLeftColumn] = box::UpTee;
    b.back() = box::BottomRight;
    Put(bottom, BoxLeftColumn, b);
    lines.push_back(bottom);
    return lines;
}

std::vector<std::string> RaceHeadingLines(const CardRace& c)
{
    std::string head = Format("Race %d   %s %s   %s", c.number, DistanceText(c.tenths).c_str(),
                              SurfaceWord(c.surface).c_str(), c.klass.c_str());
    Put(head, 69, Format("Post %02d:%02d", c.post / 60, c.post % 60));
    return {head, Format("         %s   Purse $%s", c.title.c_str(), WithCommas(c.purse).c_str())};
}

std::vector<std::string> FigureTableLines(const Race& race)
{
    std::vector<std::string> lines = RaceHeadingLines(*race.card);
    std::string label1, label2;
    Put(label1, 26, "INCREMENTAL EFFORT");
    Put(label1, 50, "TOTAL EFFORT");
    Put(label1, 70, "Morn Fair");
    Put(label2, 1, " PP Horse");
    Put(label2, 26, "1st  2nd  Str  Fin");
    Put(label2, 50, "Last Best  Avg");
    Put(label2, 70, "Line Odds");
    lines.push_back(label1);
    lines.push_back(label2);

    // The odds-table header: a rule with ticks over the decimal points of both columns.
    std::string header(80, box::Horizontal);
    // Columns are counted from 1 and string offsets from 0. Columns 72 and 77 are where the two
    // points fall in the rows below.
    header[72 - 1] = box::DownTee;
    header[77 - 1] = box::DownTee;
    lines.push_back(header);

    int topFigure = -1;
    const Horse* top = nullptr;
    for (const Horse& h : race.horses) {
        const PastRace& last = h.past.front();
        int best = 0, sum = 0, n = 0;
        for (std::size_t k = 0; k < h.past.size() && k < 3; ++k, ++n) {
            best = std::max(best, h.past[k].speed);
            sum += h.past[k].speed;
        }
        std::string row = Format("%3d %-20s", h.pp, h.name.c_str());
        Put(row, 26, Format("%3d  %3d  %3d  %3d", last.pace[0], last.pace[1], last.pace[2], last.pace[3]));
        Put(row, 50, Format("%4d %4d %4d", last.speed, best, int(std::lround(double(sum) / n))));
        // The prices start at column 70: four characters, a blank, four characters and two blanks
        // fill the row to 80.
        row = PadTo(row, 69) + OddsText(h.morningLine) + " " + OddsText(h.fairOdds) + "  ";
        // A row of any other length would have its points away from the ticks, so it stops the run
        // here.
        if (row.size() != 80)
            throw std::logic_error("sample day: odds row is not 80 characters");
        lines.push_back(row);
        // Strictly greater, so on equal figures the horse listed first stays on top.
        if (best > topFigure) {
            topFigure = best;
            top = &h;
        }
    }
    int early = 0, late = 0;
    for (const Horse& h : race.horses) {
        early += h.past.front().pace[0] + h.past.front().pace[1];
        late += h.past.front().pace[2] + h.past.front().pace[3];
    }
    // Needs a lead of more than four points for each horse: with eight horses, 33 points decide
    // and 32 are still even.
    const char* shape = early > late + 4 * int(race.horses.size()) ? "fast early, closers may gain"
                        : late > early + 4 * int(race.horses.size()) ? "slow early, speed holds"
                                                                     : "even";
    // A race without horses prints an empty name and -1.
    lines.push_back(Format("   Pace shape: %s.  Top: %s (%d)", shape,
                           top ? top->name.c_str() : "", topFigure));
    return lines;
}

}  // namespace fv::sampleday::detail
