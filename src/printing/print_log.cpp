/*
 * Turns print log entries into tab-separated lines and back, and keeps one day's entries in the
 * log file. LineOf writes the fixed fields and then the reports, escaping each; EntryOf splits at
 * the tabs first and unescapes afterwards, so a tab inside a name survives. The two must keep the
 * same field order, and kStepWords serves both directions. RecordPrintJob reads the whole file,
 * replaces or adds one entry and writes the day's entries back, so a line that EntryOf refuses is
 * gone after the next record.
 */
#include "printing/print_log.hpp"

#include "platform/core/files.hpp"
#include "platform/core/text_lines.hpp"
#include "printing/print_modes.hpp"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>
#include <string_view>

namespace fv {

namespace {

constexpr char kSeparator = '\t';
// The fields before the reports.
constexpr std::size_t kFixedFields = 12;

struct StepWord {
    JobStep step;
    std::string_view word;
};
// These words are part of the file format: once a word is changed, EntryOf refuses the lines
// written with the old one.
constexpr StepWord kStepWords[] = {
    {JobStep::NotSent, "not-sent"},   {JobStep::Sending, "sending"},     {JobStep::Sent, "sent"},
    {JobStep::Waiting, "waiting"},    {JobStep::Held, "held"},           {JobStep::Printing, "printing"},
    {JobStep::Stopped, "stopped"},    {JobStep::Printed, "printed"},     {JobStep::Cancelled, "cancelled"},
    {JobStep::Aborted, "aborted"},    {JobStep::NotKnown, "not-known"},  {JobStep::NoAnswer, "no-answer"},
};

std::string_view WordOf(JobStep step)
{
    for (const StepWord& s : kStepWords)
        if (s.step == step)
            return s.word;
    // A step missing from the table is written as "sent" and so reads back as JobStep::Sent.
    return "sent";
}

std::optional<JobStep> StepOf(std::string_view word)
{
    for (const StepWord& s : kStepWords)
        if (s.word == word)
            return s.step;
    return std::nullopt;
}

std::string Escaped(std::string_view field)
{
    std::string out;
    out.reserve(field.size());
    for (const char c : field) {
        // Where char is signed, a byte from 0x80 up would be negative and pass for a control byte
        // below 0x20.
        const auto byte = static_cast<unsigned char>(c);
        // "%" is escaped too, so that in a written field it only begins a code: a tab becomes
        // "%09" and "50%" becomes "50%25".
        if (byte < 0x20 || byte == 0x7F || c == '%') {
            char code[4];
            std::snprintf(code, sizeof code, "%%%02X", byte);
            out += code;
        } else {
            out += c;
        }
    }
    return out;
}

std::optional<std::string> Unescaped(std::string_view field)
{
    std::string out;
    out.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '%') {
            out += field[i];
            continue;
        }
        unsigned value = 0;
        // Both digits must lie inside the field: at i = 0, "%4" has size 2 and is refused, "%41"
        // has size 3 and is read.
        if (i + 2 >= field.size())
            return std::nullopt;
        const auto [end, error] = std::from_chars(field.data() + i + 1, field.data() + i + 3, value, 16);
        // The conversion stops without an error at a character that is no hexadecimal digit, so
        // for "%4G" only the end position shows the fault.
        if (error != std::errc() || end != field.data() + i + 3)
            return std::nullopt;
        out += static_cast<char>(value);
        i += 2;
    }
    return out;
}

// The views point into the text behind `line`, which must outlive them. Empty fields are kept, so
// an empty line gives one empty field and a closing tab adds one.
std::vector<std::string_view> Fields(std::string_view line)
{
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find(kSeparator, start);
        fields.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos)
            return fields;
        start = tab + 1;
    }
}

// A whole number of at most `max`.
template <class Number>
std::optional<Number> NumberOf(std::string_view text, Number max)
{
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end position refuses trailing text: with a max of 1, "1" is read, but "2", "-1" and "1x"
    // are not.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 0 || value > max)
        return std::nullopt;
    return value;
}

// A report of PRINT's job names a file in the base folder itself: a name
// that would lead elsewhere is not a report of the program's.
bool IsReportFileName(std::string_view name)
{
    // The length is given because the zero byte would otherwise end the literal and drop out of
    // the set; a "%00" in a line unescapes to that byte.
    const std::string_view separators("/\\\0", 3);
    return !name.empty() && name != "." && name != ".." && name.find_first_of(separators) == std::string_view::npos;
}

std::optional<PrintLogEntry> EntryOf(std::string_view line)
{
    const std::vector<std::string_view> fields = Fields(line);
    if (fields.size() < kFixedFields)
        return std::nullopt;
    std::vector<std::string> text;
    for (std::string_view field : fields) {
        std::optional<std::string> plain = Unescaped(field);
        if (!plain)
            return std::nullopt;
        text.push_back(std::move(*plain));
    }
    PrintLogEntry entry;
    entry.date = text[0];
    entry.time = text[1];
    if (text[2] != "P" && text[2] != "V")
        return std::nullopt;
    entry.what = text[2] == "V" ? PrintLogEntry::What::View : PrintLogEntry::What::Checked;
    entry.printer = text[3];
    // A mode beyond the table is refused here; PrintModeAt would fold it onto another row.
    const auto mode = NumberOf<int>(text[4], kPrintModeCount - 1);
    const auto legal = NumberOf<int>(text[5], 1);
    const auto duplex = NumberOf<int>(text[6], 1);
    const auto copies = NumberOf<int>(text[7], 9999);
    const auto sheets = NumberOf<std::size_t>(text[8], std::size_t{1} << 40);
    const auto job = NumberOf<int>(text[9], 1 << 30);
    const auto step = StepOf(text[10]);
    if (!mode || !legal || !duplex || !copies || !sheets || !job || !step)
        return std::nullopt;
    entry.mode = *mode;
    entry.paper = {*legal == 1, *duplex == 1};
    entry.copies = *copies;
    entry.sheets = *sheets;
    entry.job = *job;
    entry.status.step = *step;
    entry.status.text = text[11];
    entry.reports.assign(text.begin() + kFixedFields, text.end());
    // The names are tested unescaped, so a separator written as "%2F" is found too. One bad name
    // refuses the whole entry; a View entry's reports are not tested.
    if (entry.what == PrintLogEntry::What::Checked &&
        !std::all_of(entry.reports.begin(), entry.reports.end(), IsReportFileName))
        return std::nullopt;
    return entry;
}

std::string LineOf(const PrintLogEntry& entry)
{
    std::vector<std::string> fields = {entry.date,
                                       entry.time,
                                       entry.what == PrintLogEntry::What::View ? "V" : "P",
                                       entry.printer,
                                       std::to_string(entry.mode),
                                       entry.paper.LegalFlag ? "1" : "0",
                                       entry.paper.DuplexFlag ? "1" : "0",
                                       std::to_string(entry.copies),
                                       std::to_string(entry.sheets),
                                       std::to_string(entry.job),
                                       std::string(WordOf(entry.status.step)),
                                       entry.status.text};
    fields.insert(fields.end(), entry.reports.begin(), entry.reports.end());
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += kSeparator;
        line += Escaped(fields[i]);
    }
    return line;
}

std::string TwoDigits(int value)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

}  // namespace

FollowedJob PrintLogEntry::Followed() const
{
    // The last value is true for modes 0 to 3, the table's driver rows.
    return {{printer, job}, sheets, copies, PrintModeAt(mode).family == PrintFamily::Driver};
}

// The date, time, kind, mode, paper and reports stay as they were.
void PrintLogEntry::Take(const FollowedJob& followed, const JobStatus& now)
{
    printer = followed.job.device;
    copies = followed.copies;
    sheets = followed.sheets;
    job = followed.job.id;
    status = now;
}

std::string LogDate(const LocalTime& now)
{
    // Month and day are padded to two digits because WritePrintLog compares dates as text.
    return std::to_string(now.year) + "-" + TwoDigits(now.month) + "-" + TwoDigits(now.day);
}

std::string LogTime(const LocalTime& now)
{
    return TwoDigits(now.hour) + ":" + TwoDigits(now.minute) + ":" + TwoDigits(now.second);
}

std::vector<PrintLogEntry> ReadPrintLog(const std::string& path)
{
    std::vector<PrintLogEntry> entries;
    if (!FileExists(path))
        return entries;
    for (const std::string& line : ReadAllLines(path))
        if (std::optional<PrintLogEntry> entry = EntryOf(line))
            entries.push_back(std::move(*entry));
    return entries;
}

void WritePrintLog(const std::string& path, const std::vector<PrintLogEntry>& entries, const std::string& date)
{
    LineWriter writer(path, OutFile::Replace::Atomically);
    for (const PrintLogEntry& entry : entries)
        if (entry.date == date)
            writer.WriteLine(LineOf(entry));
    writer.Commit();
}

}  // namespace fv

namespace fv {

void RecordPrintJob(const std::string& path, const PrintLogEntry& entry)
{
    std::vector<PrintLogEntry> entries = ReadPrintLog(path);
    // The job number alone would not do, as entries without a scheduler job share the number 0.
    auto same = [&entry](const PrintLogEntry& e) {
        return e.date == entry.date && e.time == entry.time && e.printer == entry.printer && e.job == entry.job &&
               e.what == entry.what;
    };
    const auto found = std::find_if(entries.begin(), entries.end(), same);
    if (found != entries.end())
        *found = entry;
    else
        entries.push_back(entry);
    // The new entry's date decides which day is kept: entries of any other date, later ones too,
    // are dropped.
    WritePrintLog(path, entries, entry.date);
}

}  // namespace fv
