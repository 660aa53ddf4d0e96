#include "printing/pcl_painter.hpp"

#include "platform/core/errors.hpp"
#include "platform/core/files.hpp"
#include "printing/pcl_commands.hpp"

#include <cmath>
#include <charconv>
#include <cstdio>
#include <functional>
#include <optional>
#include <utility>

namespace fv {

namespace {

constexpr double kDecipointsPerInch = 720;

// The sheet, in decipoints.
constexpr int kShortSide = 6120;       // 8.5 in
constexpr int kLetterLongSide = 7920;  // 11 in
constexpr int kLegalLongSide = 10080;  // 14 in

// Where the printer's logical page puts the cursor's origin on the sheet: a
// quarter inch from the left edge in portrait (0.2 in in landscape), the top
// margin half an inch below the top edge.
constexpr double kPortraitOriginX = 180;
constexpr double kLandscapeOriginX = 144;
constexpr double kOriginY = 360;

// The screen face's proportions: the advance of a character (1233 of the
// face's 2048 units) and the ascent above the baseline, as parts of the em.
constexpr double kFaceAdvance = 1233.0 / 2048.0;
constexpr double kFaceAscent = 0.928;

// A few bytes from offset on, readable: ESC as "ESC", other control bytes and
// bytes from 0x7F as hex.
std::string Shown(std::string_view s, std::size_t offset, std::size_t end)
{
    // Takes at most 24 source bytes, stopping at `end` or the stream's end, so a message stays
    // short whatever the stream holds. A tab, for example, shows as "<09>".
    std::string out;
    for (std::size_t i = offset; i < end && i < s.size() && i < offset + 24; ++i) {
        unsigned char b = static_cast<unsigned char>(s[i]);
        if (b == 0x1B) {
            out += "ESC ";
        } else if (b < 0x20 || b >= 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "<%02X>", b);
            out += hex;
        } else {
            out.push_back(static_cast<char>(b));
        }
    }
    return out;
}

// The control bytes a printer acts on that the composer never writes.
bool IsForeignControl(unsigned char b)
{
    // Adds LF and CR to the bytes PclTextOnly blanks out of report rows. ESC and the form feed are
    // absent because Read handles both before it asks here.
    return b == 0x08 || b == 0x09 || b == 0x0A || b == 0x0D || b == 0x0E || b == 0x0F;
}

}  // namespace

// What carries over from one command to the next. Sheets and the duplex request are kept outside
// it, so assigning a fresh PrinterState at a reset loses neither.
struct PrinterState {
    bool landscape = false;
    bool legal = false;
    double pitch = 10;   // the printer's default font: 10 cpi, 12 pt
    double height = 12;
    double x = 0, y = 0;
};

// Where the reading of a sheet may start over: the offset of the first byte
// that concerns it, and the printer's state before that byte.
struct PclSheetIndex::SheetStart {
    std::uint64_t offset = 0;
    PrinterState state;
};

namespace {

// Reads a stream piece by piece, handing each sheet on as soon as it is
// complete. A piece ends just after a form feed or at the stream's end, so
// that no command and no run of text is cut between two pieces (neither
// holds a form feed); the printer's state carries over from one to the next.
class StreamReader {
public:
    StreamReader(std::uint64_t size, Progress& progress, std::function<void(PclSheet&&)> take)
        : progress_(progress), take_(std::move(take))
    {
        progress_.Begin({"Reading the composed sheets", size});
    }

    // Notes where each sheet's reading may start over instead of keeping its
    // text: a reader that only checks the stream and finds its sheets.
    void FindStarts(std::vector<PclSheetIndex::SheetStart>& starts)
    {
        starts_ = &starts;
        keepRuns_ = false;
    }
    // Reads on from `start`, a place such a reader noted.
    void StartAt(const PclSheetIndex::SheetStart& start)
    {
        base_ = start.offset;
        state_ = start.state;
        restart_ = start;
    }

    void Feed(std::string_view piece)
    {
        s_ = piece;
        std::size_t i = 0;
        while (i < s_.size()) {
            const char b = s_[i];
            if (b == kPclEsc) {
                i = Escape(i);
            } else if (b == kPclFormFeed) {
                BeginSheet(i);
                Eject();
                state_.x = 0;
                state_.y = 0;
                ++i;
                restart_ = {base_ + i, state_};
                progress_.Advance(base_ + i);
            } else if (IsForeignControl(static_cast<unsigned char>(b))) {
                Fail(i, "control byte " + Shown(s_, i, i + 1) + " is not part of the PCL the program writes");
            } else {
                std::size_t end = i;
                while (end < s_.size() && s_[end] != kPclEsc && s_[end] != kPclFormFeed &&
                       !IsForeignControl(static_cast<unsigned char>(s_[end])))
                    ++end;
                Text(i, s_.substr(i, end - i));
                i = end;
            }
        }
        base_ += s_.size();
    }

    // The stream has ended: the job, without its sheets (each went to take).
    PclJob Finish()
    {
        if (sheet_ && marked_)
            Eject();
        return std::move(job_);
    }

private:
    [[noreturn]] void Fail(std::size_t offset, const std::string& what) const
    {
        throw PclStreamError(base_ + offset, what);
    }

    void BeginSheet(std::size_t offset)
    {
        if (sheet_)
            return;
        if (sheets_ == 0) {
            job_.landscape = state_.landscape;
            job_.legal = state_.legal;
        } else if (state_.landscape != job_.landscape || state_.legal != job_.legal) {
            Fail(offset, "this sheet's orientation or paper differs from the first sheet's; one job prints on one kind of sheet");
        }
        sheet_.emplace();
        sheet_->landscape = state_.landscape;
        sheet_->legal = state_.legal;
        marked_ = false;
        if (starts_)
            starts_->push_back(restart_);
    }

    void Eject()
    {
        ++sheets_;
        PclSheet sheet = std::move(*sheet_);
        sheet_.reset();
        marked_ = false;
        take_(std::move(sheet));
    }

    // A sheet with text on it comes out before the page set-up changes (at
    // the command at `offset`, which the next sheet's reading starts with).
    void EjectMarked(std::size_t offset)
    {
        if (sheet_ && marked_) {
            Eject();
            restart_ = {base_ + offset, state_};
        } else {
            sheet_.reset();
        }
    }

    void Text(std::size_t offset, std::string_view bytes)
    {
        BeginSheet(offset);
        if (keepRuns_)
            sheet_->runs.push_back({state_.x, state_.y, state_.pitch, state_.height, std::string(bytes)});
        marked_ = true;
        state_.x += PclCellWidth(state_.pitch) * static_cast<double>(bytes.size());
    }

    // One value of a parameterised sequence: its number, whether it carried a
    // sign (a relative move), whether any digit was there.
    struct Value {
        double number = 0;
        bool sign = false;
        bool digits = false;
        bool integral = true;
    };

    // Moves i past the number and stops at the first byte that cannot belong to it, a second '.'
    // included. Having no digits is reported through `digits`, not as an error, and a decimal
    // point clears `integral` even in "2.".
    Value ReadValue(std::size_t& i) const
    {
        Value v;
        std::string number;
        if (i < s_.size() && (s_[i] == '+' || s_[i] == '-')) {
            v.sign = true;
            number.push_back(s_[i++]);
        }
        bool point = false;
        while (i < s_.size() && ((s_[i] >= '0' && s_[i] <= '9') || (s_[i] == '.' && !point))) {
            point = point || s_[i] == '.';
            v.digits = v.digits || s_[i] != '.';
            number.push_back(s_[i++]);
        }
        v.integral = !point;
        // Read without regard to the locale: the stream's decimal point is '.'.
        if (v.digits) {
            // from_chars accepts a leading '-' but not a '+', so the plus is skipped; `sign` still
            // marks the value as relative.
            const char* first = number.data() + (v.sign && number[0] == '+' ? 1 : 0);
            std::from_chars(first, number.data() + number.size(), v.number);
        }
        return v;
    }

    // Interprets the escape sequence at `start` (its ESC byte); returns the
    // offset after it.
    std::size_t Escape(std::size_t start)
    {
        std::size_t i = start + 1;
        if (i >= s_.size())
            Fail(start, "the stream ends inside an escape sequence");
        const char c = s_[i++];
        if (c == 'E') {
            EjectMarked(start);
            state_ = PrinterState{};
            return i;
        }
        if (c != '&' && c != '(')
            Fail(start, "unknown command " + Shown(s_, start, i));
        char group = 0;
        if (i < s_.size() && s_[i] >= '`' && s_[i] <= '~')
            group = s_[i++];
        for (;;) {
            Value v = ReadValue(i);
            if (i >= s_.size())
                Fail(start, "the stream ends inside the command " + Shown(s_, start, i));
            const char p = s_[i++];
            const bool final = p >= '@' && p <= '^';
            if (!final && !(p >= '`' && p <= '~'))
                Fail(start, "malformed command " + Shown(s_, start, i));
            if (!v.digits)
                Fail(start, "command without a value: " + Shown(s_, start, i));
            Apply(start, i, c, group, v, static_cast<char>(final ? p : p - 32));
            if (final)
                return i;
        }
    }

    void Apply(std::size_t start, std::size_t end, char c, char group, const Value& v, char p)
    {
        auto unknown = [&] { Fail(start, "unknown command " + Shown(s_, start, end)); };
        auto whole = [&](std::initializer_list<int> allowed) {
            if (!v.integral || v.sign)
                unknown();
            for (int a : allowed)
                if (v.number == a)
                    return static_cast<int>(v.number);
            unknown();
            return 0;
        };
        if (c == '&' && group == 'l') {
            if (p == 'O') {
                const bool landscape = whole({0, 1}) == 1;
                EjectMarked(start);
                state_.landscape = landscape;
                state_.x = state_.y = 0;
            } else if (p == 'A') {
                const bool legal = whole({2, 3}) == 3;
                EjectMarked(start);
                state_.legal = legal;
                state_.x = state_.y = 0;
            } else if (p == 'S') {
                if (whole({0, 1, 2}) != 0)
                    job_.duplex = true;
            } else {
                unknown();
            }
        } else if (c == '(' && group == 's') {
            if (p == 'P') {
                whole({0});  // fixed spacing only
            } else if (p == 'H' || p == 'V') {
                if (v.sign || v.number <= 0)
                    unknown();
                (p == 'H' ? state_.pitch : state_.height) = v.number;
            } else if (p == 'S') {
                whole({0});  // upright
            } else if (p == 'B') {
                if (!v.integral || v.number < -7 || v.number > 7)
                    unknown();
            } else if (p == 'T') {
                whole({0});  // Line Printer
            } else {
                unknown();
            }
        } else if (c == '(' && group == 0 && p == 'U') {
            whole({10});  // PC-8, code page 437
        } else if (c == '&' && group == 'a' && (p == 'V' || p == 'H')) {
            double& at = p == 'V' ? state_.y : state_.x;
            at = v.sign ? at + v.number : v.number;
        } else {
            unknown();
        }
    }

    std::string_view s_;  // the piece being read
    std::uint64_t base_ = 0;  // the stream's bytes before it
    Progress& progress_;
    std::function<void(PclSheet&&)> take_;
    PclJob job_;
    std::size_t sheets_ = 0;  // handed on so far
    PrinterState state_;
    std::optional<PclSheet> sheet_;
    bool marked_ = false;
    bool keepRuns_ = true;
    PclSheetIndex::SheetStart restart_;  // where the next sheet's reading may start
    std::vector<PclSheetIndex::SheetStart>* starts_ = nullptr;
};

// The pieces of a read of the file: up to just after the last form feed of
// what is read at a time.
constexpr std::size_t kFilePiece = 1 << 20;
// What a read of one sheet takes at a time (a sheet of the composer's is
// rarely more than half of it).
constexpr std::size_t kSheetPiece = 64 << 10;

// Feeds the file to the reader a piece at a time, each up to just after the
// last form feed of what was read, and returns the job.
PclJob FeedFile(InFile& in, StreamReader& reader)
{
    std::string bytes;
    for (;;) {
        const std::size_t kept = bytes.size();
        bytes.resize(kept + kFilePiece);
        const std::size_t n = in.Read(bytes.data() + kept, kFilePiece);
        bytes.resize(kept + n);
        if (n == 0)
            break;
        const std::size_t lastFeed = std::string_view(bytes).substr(kept).rfind(kPclFormFeed);
        if (lastFeed == std::string_view::npos)
            continue;  // no sheet's end yet: read on
        reader.Feed(std::string_view(bytes).substr(0, kept + lastFeed + 1));
        bytes.erase(0, kept + lastFeed + 1);
    }
    reader.Feed(bytes);
    return reader.Finish();
}


// The size in points at which the screen face's characters are exactly as
// wide as the printer's cells at this pitch (a decipoint is a tenth of a
// point), so that a row is as long on the screen and in a PDF file as on
// paper.
double ScreenPoints(double pitch)
{
    return PclCellWidth(pitch) / 10.0 / kFaceAdvance;
}

}  // namespace

PclStreamError::PclStreamError(std::size_t offset, const std::string& what)
    : std::runtime_error("PCL stream, byte " + std::to_string(offset) + ": " + what), offset_(offset)
{
}

PclJob ReadPclJob(std::string_view stream, Progress& progress)
{
    std::vector<PclSheet> sheets;
    StreamReader reader(stream.size(), progress, [&sheets](PclSheet&& sheet) { sheets.push_back(std::move(sheet)); });
    reader.Feed(stream);
    PclJob job = reader.Finish();
    job.sheets = std::move(sheets);
    return job;
}

PclJob ReadPclFile(const std::string& path, Progress& progress)
{
    std::vector<PclSheet> sheets;
    PclJob job = ReadPclFileBySheet(path, [&sheets](PclSheet&& sheet) { sheets.push_back(std::move(sheet)); }, progress);
    job.sheets = std::move(sheets);
    return job;
}

PclJob ReadPclFileBySheet(const std::string& path, const std::function<void(PclSheet&&)>& take, Progress& progress)
{
    InFile in(path);
    StreamReader reader(in.Size(), progress, take);
    return FeedFile(in, reader);
}

PclSheetIndex::PclSheetIndex(const std::string& path, Progress& progress) : path_(path)
{
    InFile in(path);
    StreamReader reader(in.Size(), progress, [](PclSheet&&) {});
    reader.FindStarts(starts_);
    job_ = FeedFile(in, reader);
}

PclSheetIndex::~PclSheetIndex() = default;

std::size_t PclSheetIndex::SheetCount() const
{
    return starts_.size();
}
PclSheetIndex::PclSheetIndex(PclSheetIndex&&) noexcept = default;

PclSheet PclSheetIndex::ReadSheet(std::size_t sheet) const
{
    const SheetStart& start = starts_.at(sheet);
    InFile in(path_);
    in.SeekTo(start.offset);
    std::optional<PclSheet> read;
    StreamReader reader(0, NoProgress(), [&read](PclSheet&& taken) {
        if (!read)
            read = std::move(taken);
    });
    reader.StartAt(start);
    // The sheet ends at the first form feed from its start on (or earlier,
    // at a reset), or else at the end of the stream.
    std::string bytes;
    for (;;) {
        const std::size_t kept = bytes.size();
        bytes.resize(kept + kSheetPiece);
        const std::size_t n = in.Read(bytes.data() + kept, kSheetPiece);
        bytes.resize(kept + n);
        const std::size_t feed = bytes.find(kPclFormFeed, kept);
        if (feed != std::string::npos) {
            reader.Feed(std::string_view(bytes).substr(0, feed + 1));
            break;
        }
        if (n == 0) {
            reader.Feed(bytes);
            reader.Finish();
            break;
        }
    }
    if (!read)
        throw FileError::WithMessage("The PCL stream \"" + path_ + "\" changed while its sheets were shown.", path_);
    return std::move(*read);
}

double PclCellWidth(double pitch)
{
    constexpr double kHmiUnitsPerInch = 7200;
    return std::round(kHmiUnitsPerInch / pitch) * kDecipointsPerInch / kHmiUnitsPerInch;
}

int PclSheetWidth(const PclJob& job)
{
    const int longSide = job.legal ? kLegalLongSide : kLetterLongSide;
    return job.landscape ? longSide : kShortSide;
}

int PclSheetHeight(const PclJob& job)
{
    const int longSide = job.legal ? kLegalLongSide : kLetterLongSide;
    return job.landscape ? kShortSide : longSide;
}

namespace {

// Draws the sheets of a job one after another, each on a page of its own of
// the canvas's open document: the orientation is set and the whole sheet
// mapped onto the canvas's page when the painter is made.
class SheetPainter {
public:
    SheetPainter(const PclJob& job, Canvas& canvas) : canvas_(canvas)
    {
        canvas.SetOrientation(job.landscape ? PageOrientation::Landscape : PageOrientation::Portrait);
        sx_ = static_cast<double>(canvas.PageWidth()) / PclSheetWidth(job);
        sy_ = static_cast<double>(canvas.PageHeight()) / PclSheetHeight(job);
        originX_ = job.landscape ? kLandscapeOriginX : kPortraitOriginX;
    }

    // The next sheet: on the document's first page, or on a new one.
    void Paint(const PclSheet& sheet)
    {
        if (!first_)
            canvas_.NewPage();
        first_ = false;
        Draw(sheet);
    }

    // The sheet's texts on the canvas's page.
    void Draw(const PclSheet& sheet)
    {
        double fontPitch = 0;
        for (const PclTextRun& run : sheet.runs) {
            const double points = ScreenPoints(run.pitch);
            if (run.pitch != fontPitch) {
                canvas_.SetCellFont(kPclScreenFace, points, false, PclCellWidth(run.pitch) * sx_);
                fontPitch = run.pitch;
            }
            // The printer's cursor is the baseline; the canvas places a
            // text's top left corner.
            const double baseline = (kOriginY + run.y) * sy_;
            const double ascent = kFaceAscent * points * 10 * sy_;
            canvas_.DrawText(static_cast<int>(std::lround((originX_ + run.x) * sx_)),
                             static_cast<int>(std::lround(baseline - ascent)), run.text);
        }
    }

private:
    Canvas& canvas_;
    double sx_ = 1, sy_ = 1, originX_ = 0;
    bool first_ = true;
};

}  // namespace

void PaintPclJob(const PclJob& job, Canvas& canvas)
{
    if (job.sheets.empty())
        return;
    SheetPainter painter(job, canvas);
    DrawDocument(canvas, [&] {
        for (const PclSheet& sheet : job.sheets)
            painter.Paint(sheet);
    });
}

void PaintPclSheet(const PclJob& job, const PclSheet& sheet, Canvas& canvas)
{
    SheetPainter(job, canvas).Draw(sheet);
}

void PaintPclFile(const std::string& path, Progress& progress,
                  const std::function<Canvas&(const PclJob& job, std::size_t sheets)>& canvasFor)
{
    std::size_t sheets = 0;
    const PclJob job = ReadPclFileBySheet(path, [&sheets](PclSheet&&) { ++sheets; }, progress);
    if (sheets == 0)
        return;
    Canvas& canvas = canvasFor(job, sheets);
    SheetPainter painter(job, canvas);
    DrawDocument(canvas, [&] { ReadPclFileBySheet(path, [&painter](PclSheet&& sheet) { painter.Paint(sheet); }); });
}

}  // namespace fv
