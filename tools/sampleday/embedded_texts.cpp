// The texts the program carries inside itself: the help pages of the four report
// kinds and the sample simulcast schedule. The examples in the help pages are
// drawn by the report renderers, so they show exactly the layout of the reports.
#include "sampleday/day_parts.hpp"
#include "sampleday/sample_day.hpp"

#include <algorithm>
#include <stdexcept>

namespace fv::sampleday {

using namespace detail;

namespace {

// Ends every line with CR LF, the last one too, so the result can be written out as it is. An
// empty list gives an empty string.
std::string Join(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& line : lines)
        out += line + "\r\n";
    return out;
}

// Adds copies of lines to the end of to. An empty line gets no indent, so it does not turn into a
// row of blanks. The two must be different vectors, since push_back can move the storage that the
// loop is reading.
void Append(std::vector<std::string>& to, const std::vector<std::string>& lines, const std::string& indent = "")
{
    for (const std::string& line : lines)
        to.push_back(line.empty() ? line : indent + line);
}

// Turns the literals of ExampleHorse into one performance line. gapBefore and layoffDays keep the
// false and zero of the initialisation; the caller sets them on the one race that has a rest rule
// above it.
PastRace ExampleRace(int day, const char* track, int tenths, char surface, const char* klass,
                     double f1, double f2, std::initializer_list<int> calls, double beaten,
                     double odds, const char* jockey, int weight, int speed,
                     std::initializer_list<int> pace)
{
    PastRace p{};
    p.day = day;
    p.track = track;
    p.tenths = tenths;
    p.surface = surface;
    p.klass = klass;
    p.fraction1 = f1;
    p.fraction2 = f2;
    // calls and pace are arrays of four and std::copy checks no bounds, so a list may hold at most
    // four values; a shorter one leaves zeros at the end. The values must be copied because the
    // braced lists die with the calling expression.
    std::copy(calls.begin(), calls.end(), p.calls);
    p.beaten = beaten;
    p.odds = odds;
    // Derived from the odds rather than passed in: among the example's races the one at 1.9
    // becomes the favourite, while the one at 2.2 does not.
    p.favourite = odds < 2.0;
    p.jockey = jockey;
    p.weight = weight;
    p.speed = speed;
    std::copy(pace.begin(), pace.end(), p.pace);
    return p;
}

// The horse the E help page takes apart, as its box stands in a report.
Horse ExampleHorse()
{
    // Day number of Thursday 26 November 2015. The races count back from it: today - 24 is 2
    // November, the 02Nov15 that HelpE quotes in its column list, and the workout of 19 November
    // falls between that race and today.
    const int today = 15338;
    Horse h{};
    h.pp = 4;
    h.name = "Copper Lantern";
    h.description = "Ch.g.4";
    h.trainer = "Hollis R";
    h.jockey = "Marlowe T";
    h.morningLine = 2.5;
    h.sire = "Bold Compass";
    h.dam = "Amber Whisper";
    h.starts = 14;
    h.wins = 4;
    h.places = 3;
    h.shows = 2;
    h.earnings = 186420;
    h.weight = 120;
    h.work = "Wk 19Nov Kee 4f :48.20 b";
    // The newest race goes in first, as the past list requires. Its figures repeat Copper
    // Lantern's row in HelpA: 94 is the Last column there and 90, 93, 96, 95 are the pace columns.
    // The closing paragraph of HelpE retells these races in words, so a changed position, margin,
    // price or distance must be changed there too.
    h.past.push_back(ExampleRace(today - 24, "Kee", 65, 'D', "Alw 62000", 22.14, 45.30, {3, 3, 2, 1}, 0, 3.4,
                                 "Marlowe T", 120, 94, {90, 93, 96, 95}));
    h.past.push_back(ExampleRace(today - 52, "CDx", 70, 'D', "OC 50000", 22.61, 45.88, {5, 4, 4, 3}, 2.5, 6.1,
                                 "Marlowe T", 122, 89, {85, 88, 91, 90}));
    PastRace away = ExampleRace(today - 149, "Kee", 60, 'D', "Alw 62000", 21.98, 45.02, {2, 2, 2, 2}, 1.0, 1.9,
                                "Okafor D", 120, 91, {95, 94, 89, 88});
    // The rest lies between this race and the newer one pushed just before it: 149 - 52 = 97 days.
    // The number is a literal, so it must follow when either day changes, and HelpE's text names
    // it as well. The other neighbours stand 28 days apart and carry no rule.
    away.gapBefore = true;
    away.layoffDays = 97;
    h.past.push_back(away);
    h.past.push_back(ExampleRace(today - 177, "Kee", 85, 'T', "Alw 62000", 23.90, 48.12, {8, 8, 7, 6}, 7.3, 12.8,
                                 "Okafor D", 120, 79, {76, 78, 84, 80}));
    h.past.push_back(ExampleRace(today - 205, "CDx", 65, 'D', "Clm 40000", 22.35, 45.71, {1, 1, 1, 1}, 0, 2.2,
                                 "Marlowe T", 122, 88, {91, 90, 87, 86}));
    return h;
}

// Builds the page in three parts: fixed text, a table that FigureTableLines draws from an invented
// race of four, and a paragraph that reads that table to the user. EmbeddedText returns the same
// page for X.
std::vector<std::string> HelpA()
{
    std::vector<std::string> t = {
        "",
        "    A-Report.HLP",
        "",
        "    PACE AND SPEED FIGURES",
        "    ======================",
        "",
        "    The A report rates every starter of every race by the way it ran its",
        "    most recent race. Each race of the card gets one table: a line per",
        "    starter, in post position order, with two kinds of figures and two",
        "    odds columns. The figures are on one scale at every track and every",
        "    distance, so a horse shipping in from another circuit can be compared",
        "    directly with the horses it meets today.",
        "",
        "    INCREMENTAL EFFORT",
        "    ------------------",
        "    The four columns under INCREMENTAL EFFORT are pace figures. The race",
        "    is cut into four segments: start to the first call (1st), first call",
        "    to the second call (2nd), second call to the stretch call (Str) and",
        "    stretch call to the wire (Fin). Each figure measures how fast the",
        "    horse itself covered that one segment, after allowing for the track's",
        "    speed that day. A high 1st or 2nd figure belongs to a horse that can",
        "    take the lead or press it; a high Str or Fin figure belongs to a horse",
        "    that finishes strongly. When most of a field shows its best numbers",
        "    early, expect a fast pace that tires the leaders; when few do, the",
        "    speed of the race may well hold on.",
        "",
        "    TOTAL EFFORT",
        "    ------------",
        "    The three columns under TOTAL EFFORT are final speed figures: one",
        "    number for the whole race from start to finish. Last is the figure",
        "    of the most recent race, Best the highest of the last three races and",
        "    Avg their average. A horse whose Last is well above its Avg is on the",
        "    improve; one whose Best is old and whose Last is low may be tailing",
        "    off. Ten points of TOTAL EFFORT are worth roughly three lengths in a",
        "    sprint and four in a route.",
        "",
        "    ODDS COLUMNS",
        "    ------------",
        "    Morn Line is the track's morning line, written as odds to one (2.5 is",
        "    5-2, .8 is 4-5). Fair Odds are the odds at which the figures say the",
        "    horse is a fair bet: the fair chances of a race add up to one. A horse",
        "    whose tote odds stand well above its fair odds is worth a closer look.",
        "",
        "    An example table:",
        "",
    };
    Race race{};
    // The race keeps only a pointer to its card, so the card must outlive the FigureTableLines
    // call below. Fields not set here stay zero, false or empty.
    CardRace card{};
    card.number = 6;
    // Minutes after midnight: 15 * 60 + 5 = 905, a post time of 15:05.
    card.post = 15 * 60 + 5;
    card.tenths = 65;
    card.surface = 'D';
    card.klass = "Alw 62000";
    card.title = "Allowance";
    card.purse = 62000;
    race.card = &card;
    // An initializer_list does not own its numbers. The arrays behind the pace lists live as long
    // as the local table entries, so an Entry must not be kept beyond this function.
    struct Entry { int pp; const char* name; double ml, fair; int speed, best, avg; std::initializer_list<int> pace; };
    // The rows stand in post position order, as the page says. The fair odds are balanced so that
    // the chances 1 / (odds + 1) add up to one, which the page also says: 0.200 + 0.345 + 0.294 +
    // 0.161 = 1.000. Changing one fair price means adjusting another.
    const Entry entries[] = {
        {1, "Restless Falcon", 4.0, 4.0, 86, 90, 87, {92, 95, 84, 80}},
        {2, "Copper Lantern", 2.5, 1.9, 94, 94, 90, {90, 93, 96, 95}},
        {3, "Velvet Sonnet", 1.8, 2.4, 91, 93, 91, {96, 97, 88, 85}},
        {4, "Iron Mariner", 8.0, 5.2, 82, 85, 83, {80, 82, 88, 86}},
    };
    // Avg is a mean of three figures, so the third race takes whatever the first two leave over.
    // For Copper Lantern that is 3 * 90 - 94 - 94 = 82, and (94 + 94 + 82) / 3 = 90 again. Neither
    // speed nor the third figure may exceed best, or Best would no longer be the highest: an avg
    // of 95 would make the third 97.
    for (const Entry& e : entries) {
        Horse h{};
        h.pp = e.pp;
        h.name = e.name;
        h.morningLine = e.ml;
        h.fairOdds = e.fair;
        // Three past races whose figures give the Last, Best and Avg columns.
        int second = e.best, third = 3 * e.avg - e.speed - e.best;
        // Newest first, so e.speed becomes the Last figure. The three races share one set of pace
        // figures, since a row has only one.
        for (int speed : {e.speed, second, third}) {
            PastRace p{};
            p.speed = speed;
            std::copy(e.pace.begin(), e.pace.end(), p.pace);
            h.past.push_back(p);
        }
        race.horses.push_back(h);
    }
    std::vector<std::string> table = FigureTableLines(race);
    // Relies on the renderer putting that line last and returning at least one line, because
    // pop_back on an empty vector is undefined.
    table.pop_back();  // the pace-shape line is the report's comment, not part of the example
    Append(t, table);
    Append(t, {
        "",
        "    Copper Lantern ran the best last race (TOTAL EFFORT 94) and finished",
        "    fastest (Fin 95): the figures make it a fair 1.9 to one against a",
        "    morning line of 5-2. Velvet Sonnet is the speed of the race (1st 96,",
        "    2nd 97) but tired late; Iron Mariner will need a fast pace ahead of it.",
        "",
        "    Under each table a line sums up the pace shape of the race and names",
        "    the starter with the top figure. Pages carry the subscriber ID, and a",
        "    printed page shows the day of the week and the time it was printed.",
        "",
    });
    return t;
}

// Shows one rendered horse block between two stretches of fixed text; the second explains the
// block column by column and then reads it aloud race by race.
std::vector<std::string> HelpE()
{
    std::vector<std::string> t = {
        "",
        "    E-Report.HLP",
        "",
        "    PERFORMANCES",
        "    ============",
        "",
        "    The E report shows every starter's recent races, one line per race,",
        "    newest first. Each horse has a block: two lines about the horse and",
        "    a box of its past performances. Here is one horse as a report shows it:",
        "",
    };
    // The block goes in without an indent although the text around it has one, so that column
    // numbers counted on the page are those of a real report.
    Append(t, HorseBlockLines(ExampleHorse()));
    // The column numbers are typed in, not computed. 42, 51 and 64 repeat BoxLeftColumn,
    // BoxInnerColumn and BoxRightColumn, so a change to those constants has to be carried over
    // here.
    Append(t, {
        "",
        "    THE TWO LINES ABOVE THE BOX",
        "    ---------------------------",
        "    Line 1: post position, name, colour, sex and age (Ch.g.4 is a",
        "            chestnut gelding of four), trainer, morning line odds.",
        "    Line 2: sire - dam, then the lifetime record: starts, wins, seconds",
        "            and thirds, and the money won.",
        "",
        "    THE PERFORMANCE LINES, COLUMN BY COLUMN",
        "    ---------------------------------------",
        "    Columns  2-8    date of the race: day, month, year (02Nov15).",
        "    Columns 10-12   track code, as the track list of the Options shows it.",
        "    Columns 14-17   distance in furlongs (8 furlongs make a mile).",
        "    Column  19      surface: D dirt, T turf, A all weather.",
        "    Columns 21-29   class: Md maiden claiming, MdSpWt maiden special",
        "                    weight, Clm claiming price, Alw allowance, OC",
        "                    optional claiming, Stk stakes with its grade.",
        "    Columns 31-35   the leader's time at the first call, in seconds.",
        "    Columns 37-41   the leader's time at the second call.",
        "    Column  42      left side of the box.",
        "    Columns 43-50   the horse's position at the start, the first call,",
        "                    the stretch call and the finish.",
        "    Column  51      the box's inner rule.",
        "    Columns 52-56   lengths behind the winner, or \"won\".",
        "    Columns 58-62   final odds to one; a \"*\" after them marks the",
        "                    betting favourite.",
        "    Column  64      right side of the box.",
        "    Columns 66-76   the jockey who rode.",
        "    Columns 78-80   the weight carried, in pounds.",
        "",
        "    THE LINES OF THE BOX FRAME",
        "    --------------------------",
        "    Top:     column headings on the left, the top of the box, and the",
        "             headings of the jockey and weight columns.",
        "    Gap:     a rule across the box with \"days away\" on its left marks a",
        "             rest of two months or more between the two races around it.",
        "             A horse back from a rest often needs a race to reach its",
        "             best; a sharp workout says it may not.",
        "    Bottom:  the latest workout: date, track, distance, time, and how it",
        "             was done (b breezing, h handily).",
        "",
        "    HOW MANY LINES",
        "    --------------",
        "    A box holds up to ten races. The Options dialog sets how many lines",
        "    each box shows and prints, from 1 to 14; boxes with more races are cut",
        "    after that many performance lines (a rest rule that would follow the",
        "    last line shown goes too), and the bottom line always stays. The full",
        "    report is kept, so a larger number brings the lines back at once.",
        "",
        "    READING THE EXAMPLE",
        "    -------------------",
        "    Copper Lantern won its last race, an allowance at 6.5 furlongs on the",
        "    dirt, sitting third early and winning in the stretch at 3.40 to one.",
        "    The race before, one step up in class, it was third, 2.5 lengths",
        "    behind. Before that came a rest of 97 days. Its turf race was its",
        "    worst, and its claiming win shows that it can lead all the way.",
        "",
    });
    return t;
}

// Unlike the A and E pages, this one lays out its example itself with Put and Format, so a change
// of the B report's layout has to be repeated here.
std::vector<std::string> HelpB()
{
    std::vector<std::string> t = {
        "",
        "    B-Report.HLP",
        "",
        "    TRAINER AND JOCKEY BREAKDOWNS",
        "    =============================",
        "",
        "    The B reports list the trainers (first B report of a track) and the",
        "    jockeys (second B report, where a track has one) who have starters",
        "    today, with their records at the current meet and over the last 365",
        "    days. The best win percentage at the meet comes first. Example:",
        "",
    };
    // The start columns 2, 15, 24, 43 and 62 appear again in the row loop and must move together.
    // The headings are spaced so that numbers end under them: Pct ends in column 56, where the
    // percent sign of the row falls.
    std::string head;
    Put(head, 2, "Trainer");
    Put(head, 15, "Horses");
    Put(head, 24, "Races");
    Put(head, 43, "Meet  Win  Pct");
    Put(head, 62, "Year  Win  Pct  ROI");
    t.push_back(head);
    struct Row { const char* name; int horses; const char* races; int ms, mw, ys, yw; double roi; };
    // Sorted by hand to match the sentence above the table, best percentage at the meet first: 29,
    // 22 and 15.
    const Row rows[] = {
        {"Hollis R", 3, "R2 R4 R6", 31, 9, 164, 38, 1.84},
        {"Varney K", 1, "R3", 22, 5, 140, 27, 1.12},
        {"Ashcombe L", 2, "R1 R6", 40, 6, 212, 35, 0.94},
    };
    for (const Row& r : rows) {
        std::string row;
        Put(row, 2, r.name);
        Put(row, 15, Format("%6d", r.horses));
        Put(row, 24, r.races);
        // Multiplying before dividing keeps the integer division from giving zero; the rest is cut
        // off, not rounded, so 5 wins in 22 starts show 22%, not 23%. A row with no starts would
        // divide by zero.
        Put(row, 43, Format("%4d %4d %3d%%", r.ms, r.mw, r.mw * 100 / r.ms));
        // With two-digit percentages and a one-digit ROI this group is 19 characters wide and ends
        // exactly in column 80, the widest a report line may be.
        Put(row, 62, Format("%4d %4d %3d%% %4.2f", r.ys, r.yw, r.yw * 100 / r.ys, r.roi));
        t.push_back(row);
    }
    Append(t, {
        "",
        "    Horses  starters of the trainer today (Mounts: rides of the jockey).",
        "    Races   the races they run in.",
        "    Meet    starts at the current meet, wins, and the win percentage.",
        "    Year    the same over the last 365 days at all tracks.",
        "    ROI     what a $1.00 win bet on every starter returned over the year:",
        "            above 1.00 a profit, below 1.00 a loss.",
        "",
        "    A trainer who wins often at the meet and shows a high ROI is placing",
        "    horses well; a jockey with a low percentage on the year but a good",
        "    meet may have found the track to his liking.",
        "",
        "    HOW TO USE THEM",
        "    ---------------",
        "    Read the B reports beside the E report of the same track. A horse",
        "    whose trainer is winning at the meet, and who keeps the same jockey",
        "    as in its last good race, deserves extra weight when the figures are",
        "    close. A trainer with several horses on the card may point one of",
        "    them at an easy spot: the Races column shows where they run. Small",
        "    numbers of starts say little; give them weight only when the Year",
        "    record agrees.",
        "",
        "    With the usual report kinds (A, X and E) the B reports are not",
        "    listed; add B to the report kinds in the Options dialog to see them.",
        "",
        "    QUESTIONS AND SUBSCRIPTIONS",
        "    ---------------------------",
        "    Quillmarsh Data Services",
        "    Subscriber desk ... help@quillmarsh.example.invalid",
        "    On the web ........ https://www.quillmarsh.example.invalid/furlview",
        "    Telephone ......... 555-0147 (sample number)",
        "    Post .............. Quillmarsh Data Services, Box 0000, Sampleton",
        "",
        "    Please quote your subscriber ID, shown in the main window.",
        "",
    });
    return t;
}

// The sample simulcast schedule: every race of the sample day's card in post-time
// order, 40 characters a line.
std::vector<std::string> ScheduleLines()
{
    // Holds pointers into the list that Tracks() returns by reference, so the races are sorted
    // without copying them.
    struct Entry { int post; const Track* track; const CardRace* race; };
    std::vector<Entry> entries;
    for (const Track& t : Tracks())
        for (const CardRace& r : t.races)
            entries.push_back({r.post, &t, &r});
    // The sort is stable so that races with equal post times keep the order of the tracks, and the
    // schedule comes out the same on every run.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.post < b.post; });
    std::vector<std::string> lines;
    for (const Entry& e : entries) {
        // A running number through the whole day, starting at 1. The race's number on its own card
        // follows in column 17.
        std::string line = Format("%3d", int(lines.size() + 1));
        // Splits minutes after midnight into a 24-hour clock: 905 gives 905 / 60 = 15 and 905 % 60
        // = 5, shown as 15:05.
        Put(line, 9, Format("%02d:%02d", e.post / 60, e.post % 60));
        Put(line, 17, Format("%2d", e.race->number));
        Put(line, 20, e.track->code);
        Put(line, 28, DistanceText(e.race->tenths));
        Put(line, 33, std::string(1, e.race->surface));
        // The last field: starting at column 35, a kind of the permitted six characters ends
        // exactly on column 40.
        Put(line, 35, e.race->kind);
        lines.push_back(PadTo(line, 40));
        // Guards the fixed record length. A line of another width stops the run instead of being
        // written.
        if (lines.back().size() != 40)
            throw std::logic_error("sample day: schedule line is not 40 characters");
    }
    return lines;
}

}  // namespace

// Each name serves both as a key for EmbeddedText and as the file name main writes, so a name
// added here needs a branch there, or writing the texts ends with an exception.
std::vector<std::string> EmbeddedTextNames()
{
    return {"A", "X", "E", "B", "Z"};
}

// Builds the text anew on each call. It takes neither seed nor day, and the schedule comes from
// the fixed cards, so the result is the same for every sample day. Names are matched exactly,
// including case.
std::string EmbeddedText(const std::string& name)
{
    if (name == "A" || name == "X")
        return Join(HelpA());
    if (name == "E")
        return Join(HelpE());
    if (name == "B")
        return Join(HelpB());
    if (name == "Z")
        return Join(ScheduleLines());
    throw std::invalid_argument("no embedded text named " + name);
}

}  // namespace fv::sampleday
