#include "browser/editor/odds_rescaler.hpp"

#include "platform/core/files.hpp"
#include "platform/core/text_lines.hpp"
#include "state/folder_tree.hpp"

#include <cstdio>
#include <exception>

namespace fv {

namespace {

constexpr std::string_view kHeaderRule = "\xC4\xC4\xC2\xC4\xC4\xC4\xC4\xC2\xC4";
constexpr std::size_t kRuleAt = 69;     // character 70
constexpr std::size_t kFirstOdds = 69;  // characters 70 to 73
constexpr std::size_t kSecondOdds = 74; // characters 75 to 78
constexpr std::size_t kFieldWidth = 4;
constexpr char kEndOfFile = 0x1A;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// One entry row kept in a table, with its two values when both are numbers.
struct KeptRow {
    std::string line;
    bool priced = false;
    double x = 0;
    double y = 0;
};

// Goes through a report's lines, holding the kept rows of the table it is in
// until the table ends.
class OddsTableRewriter {
public:
    explicit OddsTableRewriter(std::vector<std::string>& out) : out_(out) {}

    void Take(const std::string& line)
    {
        if (!inTable_) {
            out_.push_back(line);
            if (IsOddsHeader(line))
                StartTable();
            return;
        }
        if (line.size() <= kExaminedLineLength && line.find('!') != std::string::npos)
            return;  // struck out
        if (IsOddsEntryRow(line)) {
            Keep(line);
            return;
        }
        EndTable();
        out_.push_back(line);  // not itself examined as a header
    }

    void Finish()
    {
        if (inTable_)
            EndTable();
    }

private:
    void StartTable()
    {
        inTable_ = true;
        s1_ = 0;
        s2_ = 0;
        rows_.clear();
    }

    void Keep(const std::string& line)
    {
        KeptRow row{line};
        row.priced = ReadOddsField(std::string_view(line).substr(kFirstOdds, kFieldWidth), row.x) &&
                     ReadOddsField(std::string_view(line).substr(kSecondOdds, kFieldWidth), row.y);
        if (row.priced) {
            s1_ += 1 / (row.x + 1);
            s2_ += 1 / (row.y + 1);
        }
        rows_.push_back(std::move(row));
    }

    void EndTable()
    {
        for (KeptRow& row : rows_) {
            if (row.priced) {
                row.line.replace(kFirstOdds, kFieldWidth, OddsField((row.x + 1) * s1_ - 1));
                row.line.replace(kSecondOdds, kFieldWidth, OddsField((row.y + 1) * s2_ - 1));
            }
            out_.push_back(std::move(row.line));
        }
        rows_.clear();
        inTable_ = false;
    }

    std::vector<std::string>& out_;
    bool inTable_ = false;
    double s1_ = 0;
    double s2_ = 0;
    std::vector<KeptRow> rows_;
};

// What line-by-line reading leaves of a file: the bytes from its first 0x1A
// on, and whether the line before it was ended (so that none is added).
struct EndMarkTail {
    std::string bytes;
    bool lineEnded = true;
};

EndMarkTail TextAfterEndMark(const std::string& path)
{
    InFile in(path);
    EndMarkTail tail;
    char buffer[64 * 1024];
    bool found = false;
    char last = '\n';
    while (std::size_t n = in.Read(buffer, sizeof buffer)) {
        std::string_view chunk(buffer, n);
        if (!found) {
            std::size_t at = chunk.find(kEndOfFile);
            if (at == std::string_view::npos) {
                last = chunk.back();
                continue;
            }
            found = true;
            if (at > 0)
                last = chunk[at - 1];
            tail.lineEnded = last == '\n';
            chunk.remove_prefix(at);
        }
        tail.bytes.append(chunk);
    }
    return tail;
}

// Removes the work file unless it has been renamed into place.
class WorkFile {
public:
    explicit WorkFile(std::string path) : path_(std::move(path)) {}
    ~WorkFile()
    {
        if (placed_)
            return;
        try {
            DeleteIfExists(path_);
        } catch (const std::exception&) {
            // The failure that ended the rewrite is the one the user sees.
        }
    }
    WorkFile(const WorkFile&) = delete;
    WorkFile& operator=(const WorkFile&) = delete;
    const std::string& path() const { return path_; }
    void PlaceAt(const std::string& target)
    {
        RenameFile(path_, target);
        placed_ = true;
    }

private:
    std::string path_;
    bool placed_ = false;
};

}  // namespace

bool IsOddsHeader(std::string_view line)
{
    return line.size() == kOddsLineLength && line.substr(kRuleAt, kHeaderRule.size()) == kHeaderRule;
}

bool IsOddsEntryRow(std::string_view line)
{
    return line.size() == kOddsLineLength && line[71] == '.' && line[76] == '.';
}

bool ReadOddsField(std::string_view field, double& value)
{
    if (field.size() != kFieldWidth || field[2] != '.' || !IsDigit(field[3]))
        return false;
    char tens = field[0], units = field[1];
    if (tens != ' ' && !(IsDigit(tens) && IsDigit(units)))
        return false;
    if (units != ' ' && !IsDigit(units))
        return false;
    int whole = (tens == ' ' ? 0 : tens - '0') * 10 + (units == ' ' ? 0 : units - '0');
    value = whole + (field[3] - '0') / 10.0;
    return true;
}

std::string OddsField(double value)
{
    // The rescaled odds of a row are never below 0; a last remaining row can
    // come out a rounding error below it, which would read "-0.0".
    if (value < 0)
        value = 0;
    char text[64];
    std::snprintf(text, sizeof text, "%4.1f", value);
    std::string field(text, kFieldWidth);
    if (field[0] == ' ' && field[1] == '0')
        field[1] = ' ';
    return field;
}

std::vector<std::string> RescaleOddsLines(const std::vector<std::string>& lines)
{
    std::vector<std::string> out;
    out.reserve(lines.size());
    OddsTableRewriter rewriter(out);
    for (const std::string& line : lines)
        rewriter.Take(line);
    rewriter.Finish();
    return out;
}

void RescaleOdds(const std::string& baseFolder, const std::string& name)
{
    std::string report = CaselessPath(baseFolder, name);
    std::vector<std::string> lines = RescaleOddsLines(ReadAllLines(report));
    EndMarkTail tail = TextAfterEndMark(report);

    WorkFile work(CaselessPath(baseFolder, kScratchFile));
    OutFile out(work.path());
    std::string text;
    for (const std::string& line : lines) {
        text.append(line);
        text.append("\r\n");
    }
    if (!tail.bytes.empty() && !tail.lineEnded && !lines.empty())
        text.resize(text.size() - 2);  // the last line ran up to the 0x1A
    text.append(tail.bytes);
    out.Write(text);
    out.Commit();
    work.PlaceAt(report);
}

}  // namespace fv
