/*
 * Builds the text of a sample race day and turns it into a scrambled race-data file. MakeDayText
 * gets the fields from MakeFields, asks PlansOf which reports a track has, and lets one writer for
 * each kind fill a ReportText, which checks the lines and appends them to the shared day string.
 * ScrambleRaceData pads that text to whole records behind a header, and WriteRaceDataFile stores
 * the result. MakeLargeDayText cuts finished day texts apart at their report markers, so it
 * depends on the exact marker line ReportText writes.
 */
#include "sampleday/sample_day.hpp"

#include "platform/core/files.hpp"
#include "sampleday/day_parts.hpp"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string_view>

namespace fv::sampleday {

using namespace detail;

namespace {

constexpr std::size_t kRecordSize = 4096;
constexpr std::size_t kMaxLine = 80;
const std::string kMarkerRun = "\x01\xFF\xFF\xFF";  // where the decoder puts the user ID

std::string NameOf(char kind, int part, const std::string& code)
{
    return std::string(1, kind) + std::to_string(part) + "-" + code + ".RPT";
}

// The reports of one track in the order the maker writes them.
struct ReportPlan {
    char kind;
    int part;
    std::string name;
};

// Both the day text and ReportNamesOf go through this list, which keeps their order and names in
// step. A track with an X report and two B reports gives E1, A1, X1, B1, B2.
std::vector<ReportPlan> PlansOf(const Track& track)
{
    std::vector<ReportPlan> plans;
    plans.push_back({'E', 1, NameOf('E', 1, track.code)});
    plans.push_back({'A', 1, NameOf('A', 1, track.code)});
    if (track.hasX)
        plans.push_back({'X', 1, NameOf('X', 1, track.code)});
    for (int b = 1; b <= track.bReports; ++b)
        plans.push_back({'B', b, NameOf('B', b, track.code)});
    return plans;
}

// Writes one report: its marker line, pages with an ID line at the top of each,
// and page breaks between them. Every line is checked against the report rules:
// at most 80 bytes and no control bytes but the form feed of a page break and
// the marker run of the ID line.
class ReportText {
public:
    // Creating the object already appends the marker line and the first ID line to out, so one
    // report must be finished before the next is created. The string is held by reference and must
    // outlive the object.
    ReportText(std::string& out, const std::string& name, const std::string& title,
               const std::string& idPrefix)
        : out_(out), idPrefix_(idPrefix)
    {
        Raw("\x0C@" + name + " " + title);
        IdLine();
    }

    void Line(const std::string& line)
    {
        // The loop variable is unsigned so that code page 437 bytes from 0x80 up, such as the box
        // rules, are not taken for negative values and refused as control bytes.
        for (unsigned char c : line)
            if (c < 0x20)
                throw std::logic_error("sample day: control byte in a report line");
        Raw(line);
    }
    void Lines(const std::vector<std::string>& lines)
    {
        for (const std::string& line : lines)
            Line(line);
    }
    void Blank() { Raw(""); }
    void NewPage()
    {
        // The form feed stands alone on its line here, while a report's start has "@" right after
        // it; MakeLargeDayText tells the two apart by that.
        Raw("\x0C");
        IdLine();
    }

private:
    void IdLine()
    {
        ++page_;
        // Goes through Raw because Line would refuse the 0x01 of the marker run.
        Raw(PadTo(idPrefix_, 50) + "ID: " + kMarkerRun + Format("  page %d", page_));
    }
    void Raw(const std::string& line)
    {
        if (line.size() > kMaxLine)
            throw std::logic_error("sample day: report line longer than 80 bytes: " + line);
        out_ += line;
        out_ += "\r\n";
    }

    std::string& out_;
    std::string idPrefix_;
    int page_ = 0;
};

void WritePerformances(ReportText& r, const TrackDay& td)
{
    bool first = true;
    for (const Race& race : td.races) {
        // The constructor has already opened the first page, so only later races start a new one.
        if (!first)
            r.NewPage();
        first = false;
        r.Blank();
        r.Lines(RaceHeadingLines(*race.card));
        r.Line(Format("         %d starters, latest races first", int(race.horses.size())));
        r.Blank();
        for (const Horse& h : race.horses) {
            r.Lines(HorseBlockLines(h));
            r.Blank();
        }
    }
}

void WriteFigures(ReportText& r, const TrackDay& td)
{
    r.Blank();
    r.Line("   Pace figures (INCREMENTAL EFFORT) and final figures (TOTAL EFFORT) from each");
    r.Line("   starter's latest races; fair odds follow from the figures.");
    r.Blank();
    int onPage = 0;
    for (const Race& race : td.races) {
        // Tested before a race is written, not after, so that no empty page follows the last one:
        // five races give pages of 2, 2 and 1.
        if (onPage == 2) {
            r.NewPage();
            r.Blank();
            onPage = 0;
        }
        r.Lines(FigureTableLines(race));
        r.Blank();
        ++onPage;
    }
}

struct Ranked {
    int pp;
    std::string name;
    int value;
};

// Sorts from the highest value down; equal values keep the order of race.horses. The result has
// one entry for each horse, which lets WriteRankings index three rankings with the same i.
std::vector<Ranked> RankBy(const Race& race, int (*value)(const Horse&))
{
    std::vector<Ranked> out;
    for (const Horse& h : race.horses)
        out.push_back({h.pp, h.name, value(h)});
    std::stable_sort(out.begin(), out.end(), [](const Ranked& a, const Ranked& b) { return a.value > b.value; });
    return out;
}

// The past races run from the latest back, so front() is the last race run. A horse must have at
// least one, as front() on an empty vector is undefined; BestTotal gives 0 in that case.
int EarlyPace(const Horse& h) { return h.past.front().pace[0] + h.past.front().pace[1]; }
int LatePace(const Horse& h) { return h.past.front().pace[2] + h.past.front().pace[3]; }
int BestTotal(const Horse& h)
{
    int best = 0;
    for (std::size_t k = 0; k < h.past.size() && k < 3; ++k)
        best = std::max(best, h.past[k].speed);
    return best;
}

std::string RankColumn(const Ranked& r)
{
    // 23 characters wide, as the name is both padded and cut to 15. Three such columns with the
    // rank and the gaps make 79 bytes, just inside the 80 that ReportText allows.
    return Format("%2d %-15.15s %4d", r.pp, r.name.c_str(), r.value);
}

void WriteRankings(ReportText& r, const TrackDay& td)
{
    r.Blank();
    r.Line("   Each race's starters ranked three ways: early pace, late pace, total effort.");
    r.Blank();
    for (const Race& race : td.races) {
        r.Lines(RaceHeadingLines(*race.card));
        r.Line(" Rank  Early Pace (1st+2nd)    Late Pace (Str+Fin)     Total Effort (best)");
        auto early = RankBy(race, EarlyPace);
        auto late = RankBy(race, LatePace);
        auto total = RankBy(race, BestTotal);
        for (std::size_t i = 0; i < race.horses.size(); ++i)
            r.Line(Format("%4d  %s  %s  %s", int(i + 1), RankColumn(early[i]).c_str(),
                          RankColumn(late[i]).c_str(), RankColumn(total[i]).c_str()));
        r.Blank();
    }
}

// One row of a breakdown: a trainer or jockey with today's starters and records.
struct Person {
    std::vector<int> races;
    int meetStarts, meetWins, yearStarts, yearWins;
    double roi;
};

void WriteBreakdown(ReportText& r, const TrackDay& td, bool jockeys, unsigned seed)
{
    std::map<std::string, Person> people;
    for (const Race& race : td.races)
        for (const Horse& h : race.horses) {
            Person& p = people[jockeys ? h.jockey : h.trainer];
            // Races are visited one after another, so comparing with the last number is enough to
            // list a race once for a trainer with two horses in it.
            if (p.races.empty() || p.races.back() != race.card->number)
                p.races.push_back(race.card->number);
        }
    // Shifts bind tighter than ^, so each letter of the track code is moved into place before it
    // is mixed in with the seed and the choice of trainers or jockeys.
    Rng rng((std::uint64_t(seed) << 16) ^ (jockeys ? 0x51u : 0x7Bu) ^ std::uint64_t(td.track->code[0]) << 40 ^
            std::uint64_t(td.track->code[1]) << 32 ^ std::uint64_t(td.track->code[2]) << 24);
    std::vector<std::pair<std::string, Person>> rows;
    // The map runs in name order, which fixes who gets which random numbers; changing the order or
    // number of draws changes the report. With two races and a draw of 10, meetStarts is 16 and
    // meetWins lies between 1 and 4. Starts are at least 7, so the percentages below never divide
    // by zero.
    for (auto& [name, p] : people) {
        p.meetStarts = int(p.races.size()) * 3 + rng.Between(4, 60);
        p.meetWins = rng.Between(p.meetStarts / 12, p.meetStarts / 4);
        p.yearStarts = p.meetStarts * 4 + rng.Between(10, 300);
        p.yearWins = p.meetWins * 3 + rng.Between(0, p.yearStarts / 6);
        p.roi = rng.Between(55, 145) / 100.0;
        rows.emplace_back(name, p);
    }
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        // Compares win rates by cross-multiplying, without rounding: 2 wins of 10 go before 3 of
        // 20, since 2 * 20 is more than 3 * 10.
        return a.second.meetWins * b.second.meetStarts > b.second.meetWins * a.second.meetStarts;
    });

    r.Blank();
    r.Line(jockeys ? "   Jockeys riding today, best win percentage at the meet first."
                   : "   Trainers starting today, best win percentage at the meet first.");
    r.Line("   ROI is the return of a $1.00 win bet on each starter over the last 365 days.");
    r.Blank();
    std::string head;
    Put(head, 2, jockeys ? "Jockey" : "Trainer");
    Put(head, 15, jockeys ? "Mounts" : "Horses");
    Put(head, 24, "Races");
    Put(head, 43, "Meet  Win  Pct");
    Put(head, 62, "Year  Win  Pct  ROI");
    r.Line(head);
    for (const auto& [name, p] : rows) {
        std::string races;
        int count = 0;
        // Counts horses, while p.races holds races: two starters in race 3 give a count of 2 but a
        // single "R3".
        for (const Race& race : td.races)
            for (const Horse& h : race.horses)
                count += (jockeys ? h.jockey : h.trainer) == name;
        for (int n : p.races)
            races += (races.empty() ? "R" : " R") + std::to_string(n);
        std::string row;
        Put(row, 2, name.substr(0, 13));
        Put(row, 15, Format("%6d", count));
        Put(row, 24, races);
        Put(row, 43, Format("%4d %4d %3d%%", p.meetStarts, p.meetWins, p.meetWins * 100 / p.meetStarts));
        // These 19 characters fill columns 62 to 80 exactly; a wider number would make the line
        // too long and Raw would throw.
        Put(row, 62, Format("%4d %4d %3d%% %4.2f", p.yearStarts, p.yearWins, p.yearWins * 100 / p.yearStarts, p.roi));
        r.Line(row);
    }
    r.Blank();
}

std::string TitleOf(const ReportPlan& plan, const Track& track, const std::string& date)
{
    std::string what;
    switch (plan.kind) {
    case 'E': what = "Performances"; break;
    case 'A': what = "Pace and Speed Figures"; break;
    case 'X': what = "Figure Rankings"; break;
    default: what = plan.part == 1 ? "Trainer Breakdown" : "Jockey Breakdown"; break;
    }
    return track.name + " " + what + "  Race Day " + date;
}

}  // namespace

std::string DateText(unsigned short dayNumber)
{
    return DateTextOf(dayNumber);
}

std::vector<std::string> TrackCodesOf()
{
    std::vector<std::string> codes;
    for (const Track& t : Tracks())
        codes.push_back(t.code);
    return codes;
}

// The options play no part, since the names depend on the tracks alone. A reissued report repeats
// a name already listed and is not counted again.
std::vector<std::string> ReportNamesOf(const Options&)
{
    std::vector<std::string> names;
    for (const Track& t : Tracks())
        for (const ReportPlan& plan : PlansOf(t))
            names.push_back(plan.name);
    return names;
}

std::string MakeDayText(const Options& options)
{
    std::vector<TrackDay> days = MakeFields(options.seed, options.dayNumber);
    std::string date = DateTextOf(options.dayNumber);
    int races = 0;
    for (const TrackDay& td : days)
        races += int(td.races.size());

    std::string out;
    auto plain = [&out](const std::string& line) { out += line + "\r\n"; };
    plain("Quillmarsh Furlview race data for " + date);
    plain(Format("%d tracks, %d races, %d reports.  Set %u.", int(days.size()), races,
                 int(ReportNamesOf(options).size()), options.seed));
    plain("");

    for (const TrackDay& td : days) {
        std::string idPrefix = "  Furlview Data Service   " + date + "  " + td.track->code;
        for (const ReportPlan& plan : PlansOf(*td.track)) {
            ReportText r(out, plan.name, TitleOf(plan, *td.track, date), idPrefix);
            switch (plan.kind) {
            case 'E': WritePerformances(r, td); break;
            case 'A': WriteFigures(r, td); break;
            case 'X': WriteRankings(r, td); break;
            default: WriteBreakdown(r, td, plan.part == 2, options.seed); break;
            }
        }
    }
    if (options.reissue) {
        const TrackDay& td = days.front();
        std::string idPrefix = "  Furlview Data Service   " + date + "  " + td.track->code;
        for (const ReportPlan& plan : PlansOf(*td.track)) {
            if (plan.kind != 'A')
                continue;
            // The same name and the same fields are used again, so this issue differs from the
            // first only by the correction line, which comes right after the ID line the
            // constructor writes.
            ReportText r(out, plan.name, TitleOf(plan, *td.track, date), idPrefix);
            r.Line(kCorrectionLine);
            WriteFigures(r, td);
            break;
        }
    }
    out += '\x1A';
    return out;
}

// For 'A' (0x41) the inverted byte is 0xBE and the result 0xEB; swapping that back gives 0xBE, and
// 255 less 0xBE is 0x41 again.
unsigned char ScrambleByte(unsigned char d)
{
    unsigned char inverted = static_cast<unsigned char>(255 - d);
    return static_cast<unsigned char>(((inverted << 4) & 0xF0) | (inverted >> 4));
}

std::string ScrambleRaceData(const std::string& dayText, unsigned short dayNumber)
{
    std::string text = dayText;
    if (!text.empty() && text.back() != '\x1A')
        text += '\x1A';
    // Rounds up to whole records: 4096 bytes make 1, 4097 make 2 and an empty text 0. The limit
    // below exists because the header has two bytes for the count.
    std::size_t records = (text.size() + kRecordSize - 1) / kRecordSize;
    if (records > 0xFFFF)
        throw std::length_error("sample day: text too long for a race-data file");
    // Filler after the end mark decodes to further end marks.
    text.resize(records * kRecordSize, '\x1A');

    std::string out(kRecordSize, '\0');
    // The header is stored unscrambled, low byte first: day 15338 is 0x3BEA and gives the bytes EA
    // 3B.
    out[0] = char(records & 0xFF);
    out[1] = char(records >> 8);
    out[2] = char(dayNumber & 0xFF);
    out[3] = char(dayNumber >> 8);
    out.reserve(kRecordSize + text.size());
    for (char c : text)
        out += char(ScrambleByte(static_cast<unsigned char>(c)));
    return out;
}

void WriteRaceDataFile(const std::string& baseFolder, const std::string& dayText, unsigned short dayNumber)
{
    std::string bytes = ScrambleRaceData(dayText, dayNumber);
    OutFile file(CaselessPath(baseFolder, "Data/Furlview.DAT"), OutFile::Replace::Atomically);
    file.Write(bytes);
    file.Commit();
}

std::string MakeLargeDayText(int days)
{
    // Anything below 1 counts as one day. From two days on each body is written twice, so half as
    // many sample days are needed, rounded up: 34 days take 17 and 5 take 3.
    days = std::max(days, 1);
    const int repeat = std::min(days, 2);
    const int sampleDays = (days + repeat - 1) / repeat;
    std::string dayText;
    for (int d = 0; d < sampleDays; ++d) {
        std::string text = MakeDayText({static_cast<unsigned>(d + 1), 15338});
        // An end mark left here would stand in the middle of the joined text.
        if (!text.empty() && text.back() == 0x1A)
            text.pop_back();
        // Names look like "E1-Aqu.RPT": the day's number replaces "PT".
        std::vector<std::size_t> markers;
        // Counted from the form feed, "PT" lies at offsets 10 and 11, which holds only for
        // three-letter track codes and one-digit parts. Seed 8 has d = 7 and gives "R07"; two
        // digits tell 100 sample days apart.
        for (std::size_t at = text.find("\x0C@"); at != std::string::npos; at = text.find("\x0C@", at + 2)) {
            text[at + 10] = static_cast<char>('0' + d / 10 % 10);
            text[at + 11] = static_cast<char>('0' + d % 10);
            markers.push_back(at);
        }
        if (markers.empty()) {
            dayText += text;
            continue;
        }
        // The day's heading lines before the first report are kept once.
        dayText.append(text, 0, markers.front());
        for (std::size_t m = 0; m < markers.size(); ++m) {
            std::size_t end = m + 1 < markers.size() ? markers[m + 1] : text.size();
            std::string_view report = std::string_view(text).substr(markers[m], end - markers[m]);
            // The body starts after the marker line, with the first ID line. Only the body is
            // repeated, so a doubled report still has one marker and one name.
            std::size_t bodyAt = report.find('\n') + 1;
            dayText.append(report.substr(0, bodyAt));
            for (int r = 0; r < repeat; ++r)
                dayText.append(report.substr(bodyAt));
        }
    }
    return dayText;
}

void WriteSampleDay(const std::string& baseFolder, const Options& options)
{
    WriteRaceDataFile(baseFolder, MakeDayText(options), options.dayNumber);
}

}  // namespace fv::sampleday
