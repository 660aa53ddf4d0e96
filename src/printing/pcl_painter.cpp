/*
 * Turns a PCL byte stream back into sheets of positioned text and draws those sheets on a canvas.
 * One pass over the bytes keeps a printer state (page set-up, font, cursor); commands change that
 * state, text is recorded as runs stamped with it, and a form feed, a reset or a set-up change
 * closes the sheet in progress. A sequence outside the accepted subset throws with its byte
 * offset, so a job is returned whole or not at all. Painting works from the finished job alone,
 * scaling decipoints to canvas units.
 */
#include "printing/pcl_painter.hpp"

#include "platform/core/files.hpp"
#include "printing/pcl_commands.hpp"

#include <cmath>
#include <charconv>
#include <cstdio>
#include <optional>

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

// The screen face's proportions: the advance of a character and the ascent
// above the baseline, as parts of the em.
constexpr double kFaceAdvance = 0.602;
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

// What carries over from one command to the next. Sheets and the duplex request are kept outside
// it, so assigning a fresh PrinterState at a reset loses neither.
struct PrinterState {
    bool landscape = false;
    bool legal = false;
    double pitch = 10;   // the printer's default font: 10 cpi, 12 pt
    double height = 12;
    double x = 0, y = 0;
};

// Reads one stream once: Read moves the job out at the end. The bytes are viewed, not owned, so
// they must outlive the reader; the runs hold copies, so the job does not depend on them.
class StreamReader {
public:
    StreamReader(std::string_view s, Progress& progress) : s_(s), progress_(progress) {}

    PclJob Read()
    {
        progress_.Begin({"Reading the composed sheets", s_.size()});
        std::size_t i = 0;
        while (i < s_.size()) {
            const char b = s_[i];
            if (b == kPclEsc) {
                i = Escape(i);
            } else if (b == kPclFormFeed) {
                // Opens a sheet if no text has done so, which makes a form feed with nothing
                // before it yield a blank sheet. Eject also relies on a sheet being open. Font and
                // page set-up stay as they are; the cursor alone returns to the origin.
                BeginSheet(i);
                Eject();
                state_.x = 0;
                state_.y = 0;
                ++i;
                progress_.Advance(i);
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
        // Text after the last form feed still comes out as a sheet, while trailing set-up commands
        // or an empty stream add none.
        if (sheet_ && marked_)
            Eject();
        return std::move(job_);
    }

private:
    [[noreturn]] void Fail(std::size_t offset, const std::string& what) const
    {
        throw PclStreamError(offset, what);
    }

    // Sheets open lazily, at the first text or form feed, so the set-up commands before them have
    // already taken effect. The first sheet fixes the job's orientation and paper. A reset returns
    // the state to portrait letter, so a landscape job has to send its orientation again after
    // each reset, before the next sheet opens.
    void BeginSheet(std::size_t offset)
    {
        if (sheet_)
            return;
        if (job_.sheets.empty()) {
            job_.landscape = state_.landscape;
            job_.legal = state_.legal;
        } else if (state_.landscape != job_.landscape || state_.legal != job_.legal) {
            Fail(offset, "this sheet's orientation or paper differs from the first sheet's; one job prints on one kind of sheet");
        }
        sheet_.emplace();
        sheet_->landscape = state_.landscape;
        sheet_->legal = state_.legal;
        marked_ = false;
    }

    // Requires an open sheet: the optional is dereferenced unchecked.
    void Eject()
    {
        job_.sheets.push_back(std::move(*sheet_));
        sheet_.reset();
        marked_ = false;
    }

    // A sheet with text on it comes out before the page set-up changes.
    void EjectMarked()
    {
        if (sheet_ && marked_)
            Eject();
        else
            sheet_.reset();
    }

    void Text(std::size_t offset, std::string_view bytes)
    {
        BeginSheet(offset);
        // The run keeps the cursor and font as they are now, so later commands do not alter it.
        sheet_->runs.push_back({state_.x, state_.y, state_.pitch, state_.height, std::string(bytes)});
        marked_ = true;
        // One byte fills one cell: at pitch 12 a cell is 720 / 12 = 60 decipoints, so ten bytes
        // move the cursor 600 to the right.
        state_.x += kDecipointsPerInch / state_.pitch * static_cast<double>(bytes.size());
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
            EjectMarked();
            state_ = PrinterState{};
            return i;
        }
        if (c != '&' && c != '(')
            Fail(start, "unknown command " + Shown(s_, start, i));
        char group = 0;
        // The group letter is optional: "(s0p" has group 's', while "(10U" goes straight to its
        // number and keeps group 0.
        if (i < s_.size() && s_[i] >= '`' && s_[i] <= '~')
            group = s_[i++];
        // A lowercase letter ends one value and continues the sequence; an uppercase one ends
        // both. "ESC &a0540v0180H" therefore passes here twice: 540 with 'v', then 180 with 'H',
        // which returns.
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
            // Subtracting 32 maps a continuing letter to its final form ('v' to 'V'), so Apply
            // needs one case for either position.
            Apply(start, i, c, group, v, static_cast<char>(final ? p : p - 32));
            if (final)
                return i;
        }
    }

    // Carries out one value of a sequence. Values take effect as they are read, in stream order;
    // start and end serve the error message.
    void Apply(std::size_t start, std::size_t end, char c, char group, const Value& v, char p)
    {
        auto unknown = [&] { Fail(start, "unknown command " + Shown(s_, start, end)); };
        // Returns the value if it is unsigned, has no decimal point and is in the list; otherwise
        // it throws through unknown(), so the closing return is not reached.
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
                // The sheet in progress goes out first, so the text that follows opens a new one
                // under the new set-up. This happens even when the value repeats the current one,
                // and the cursor goes back to the origin.
                EjectMarked();
                state_.landscape = landscape;
                state_.x = state_.y = 0;
            } else if (p == 'A') {
                const bool legal = whole({2, 3}) == 3;
                EjectMarked();
                state_.legal = legal;
                state_.x = state_.y = 0;
            } else if (p == 'S') {
                // Recorded for the job as a whole: a later 0 or a reset does not clear it, and no
                // sheet is ejected.
                if (whole({0, 1, 2}) != 0)
                    job_.duplex = true;
            } else {
                unknown();
            }
        } else if (c == '(' && group == 's') {
            if (p == 'P') {
                whole({0});  // fixed spacing only
            } else if (p == 'H' || p == 'V') {
                // Zero must be refused because Text and ScreenPoints divide by the pitch.
                if (v.sign || v.number <= 0)
                    unknown();
                (p == 'H' ? state_.pitch : state_.height) = v.number;
            } else if (p == 'S') {
                whole({0});  // upright
            } else if (p == 'B') {
                // A signed value is legitimate here, unlike in the whole() cases. The weight is
                // checked and then dropped.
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
            // The number keeps its sign, so adding it moves either way: y 1200 with "-60V" gives
            // 1140, while "060V" sets 60.
            at = v.sign ? at + v.number : v.number;
        } else {
            unknown();
        }
    }

    std::string_view s_;
    Progress& progress_;
    PclJob job_;
    PrinterState state_;
    std::optional<PclSheet> sheet_;
    bool marked_ = false;
};

// The size in points at which the screen face's characters are as wide as
// the printer's cells at this pitch.
int ScreenPoints(double pitch)
{
    // A point is 1/72 inch, so 72 / pitch is the cell width in points. Pitch 12 gives 6 / 0.602 =
    // 9.97, hence 10; pitch 16.67 gives 4.32 / 0.602 = 7.17, hence 7. The floor of 1 keeps very
    // high pitches from rounding to size 0.
    const long points = std::lround(72.0 / pitch / kFaceAdvance);
    return points < 1 ? 1 : static_cast<int>(points);
}

}  // namespace

PclStreamError::PclStreamError(std::size_t offset, const std::string& what)
    : std::runtime_error("PCL stream, byte " + std::to_string(offset) + ": " + what), offset_(offset)
{
}

PclJob ReadPclJob(std::string_view stream, Progress& progress)
{
    return StreamReader(stream, progress).Read();
}

PclJob ReadPclFile(const std::string& path, Progress& progress)
{
    InFile in(path);
    std::string bytes;
    bytes.reserve(in.Size());
    char buffer[65536];
    // A read of 0 bytes ends the loop. The whole file is in memory before parsing starts, so error
    // offsets count from the file's first byte.
    while (std::size_t n = in.Read(buffer, sizeof buffer))
        bytes.append(buffer, n);
    return ReadPclJob(bytes, progress);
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

void PaintPclJob(const PclJob& job, Canvas& canvas)
{
    if (job.sheets.empty())
        return;
    canvas.SetOrientation(job.landscape ? PageOrientation::Landscape : PageOrientation::Portrait);
    // Canvas units per decipoint, separately for each axis, so the sheet fills the page even if
    // the proportions differ.
    const double sx = static_cast<double>(canvas.PageWidth()) / PclSheetWidth(job);
    const double sy = static_cast<double>(canvas.PageHeight()) / PclSheetHeight(job);
    const double originX = job.landscape ? kLandscapeOriginX : kPortraitOriginX;
    DrawDocument(canvas, [&] {
        bool first = true;
        for (const PclSheet& sheet : job.sheets) {
            if (!first)
                canvas.NewPage();
            first = false;
            // Zero matches no size ScreenPoints returns, so the first run of each page sets the
            // font again instead of relying on it surviving NewPage.
            int fontPoints = 0;
            for (const PclTextRun& run : sheet.runs) {
                const int points = ScreenPoints(run.pitch);
                if (points != fontPoints) {
                    canvas.SetFont(kPclScreenFace, points, false);
                    fontPoints = points;
                }
                // The printer's cursor is the baseline; the canvas places a
                // text's top left corner.
                const double baseline = (kOriginY + run.y) * sy;
                // A point is 10 decipoints, so at 7 points the ascent is 0.928 * 7 * 10, about 65
                // decipoints, before scaling.
                const double ascent = kFaceAscent * points * 10 * sy;
                // Origin and cursor are summed before scaling and rounded once, so rounding errors
                // do not build up along a row. In portrait, x 540 lands at 180 + 540 = 720
                // decipoints, one inch from the sheet's left edge.
                canvas.DrawText(static_cast<int>(std::lround((originX + run.x) * sx)),
                                static_cast<int>(std::lround(baseline - ascent)), run.text);
            }
        }
    });
}

}  // namespace fv
