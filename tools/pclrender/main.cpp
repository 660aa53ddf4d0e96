// pcl-render IN.PCL OUT-PREFIX [DPI]
//
// Paints each sheet of a PCL stream, as the PCL composer writes it, to
// OUT-PREFIX-001.png, OUT-PREFIX-002.png, ... at 100 dots per inch (or DPI).
// It understands exactly that subset: reset (ESC E), orientation (ESC &l#O),
// paper size (ESC &l#A, 3 = legal, else letter), duplex (ESC &l#S, noted
// only), the fixed-pitch font (ESC (s#p#h#v#s#b#T: pitch and height), the
// symbol set (ESC (#U, code page 437 assumed), the decipoint cursor
// (ESC &a#v#H, absolute or signed relative), text, and the form feed.
//
// Text is drawn in DejaVu Sans Mono through the code page 437 table, scaled
// so that every character cell is 1/pitch inch wide and the font's full
// height (ascent + descent) is the point height: box-drawing characters fill
// their cell and join up when rows are no further apart than the font is tall.
// Positions follow the printer's logical page: x from the left edge of the
// logical page (0.25 in from the sheet's edge in portrait, 0.2 in in
// landscape), y from the default top margin (0.5 in), each text's baseline at
// the cursor. This is a viewing aid, not a printer: margins are approximate.
#include "platform/widgets/qt_text.hpp"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace {

struct PrinterState {
    bool landscape = false;
    bool legal = false;
    double pitch = 10;   // characters per inch
    double height = 12;  // points
    double x = 0, y = 0; // decipoints
    void Reset() { *this = PrinterState{}; }
};

class SheetPainter {
public:
    SheetPainter(std::string prefix, double dpi) : prefix_(std::move(prefix)), dpi_(dpi) {}

    void Text(const PrinterState& state, const std::string& bytes)
    {
        if (bytes.empty())
            return;
        Begin(state);
        QFont font("DejaVu Sans Mono");
        font.setStyleStrategy(QFont::NoAntialias);
        font.setPixelSize(100);
        QFontMetricsF metrics(font);
        const double fullHeightPx = state.height / 72.0 * dpi_;
        const double scaleY = fullHeightPx / (metrics.ascent() + metrics.descent());
        const double cellPx = dpi_ / state.pitch;
        const double scaleX = cellPx / metrics.horizontalAdvance(QChar('M'));
        // The glyphs sit inside the cell with their descent below the baseline.
        painter_->save();
        painter_->translate(Px(state.x + originX_), Px(state.y + originY_));
        painter_->scale(scaleX, scaleY);
        painter_->setFont(font);
        painter_->setPen(Qt::black);
        painter_->drawText(QPointF(0, 0), fv::Cp437ToQString(bytes));
        painter_->restore();
        marked_ = true;
    }

    // The form feed: the sheet comes out, marked or not.
    void FormFeed(const PrinterState& state)
    {
        Begin(state);
        End();
    }

    // A reset ejects a sheet that holds anything.
    void Reset()
    {
        if (painter_ && marked_)
            End();
        else
            Discard();
    }

    void Finish() { Reset(); }
    int Sheets() const { return sheets_; }

private:
    double Px(double decipoints) const { return decipoints * dpi_ / 720.0; }

    void Begin(const PrinterState& state)
    {
        if (painter_)
            return;
        const double shortSide = 8.5, longSide = state.legal ? 14 : 11;
        const double w = state.landscape ? longSide : shortSide, h = state.landscape ? shortSide : longSide;
        image_ = QImage(int(w * dpi_ + 0.5), int(h * dpi_ + 0.5), QImage::Format_RGB32);
        image_.fill(Qt::white);
        originX_ = state.landscape ? 144 : 180;
        originY_ = 360;
        painter_.emplace(&image_);
        marked_ = false;
    }

    void End()
    {
        painter_.reset();
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, "-%03d.png", ++sheets_);
        const std::string name = prefix_ + suffix;
        if (!image_.save(QString::fromStdString(name)))
            std::fprintf(stderr, "pcl-render: cannot write %s\n", name.c_str());
        else
            std::printf("%s\n", name.c_str());
        marked_ = false;
    }

    void Discard()
    {
        painter_.reset();
        marked_ = false;
    }

    std::string prefix_;
    double dpi_;
    QImage image_;
    std::optional<QPainter> painter_;
    double originX_ = 0, originY_ = 0;
    bool marked_ = false;
    int sheets_ = 0;
};

// One value of a parameterised escape sequence: the number's text and whether
// it carried a sign (a relative move for the cursor).
struct Value {
    double number = 0;
    bool signedValue = false;
};

class Interpreter {
public:
    Interpreter(const std::string& bytes, SheetPainter& sheets) : s_(bytes), sheets_(sheets) {}

    void Run()
    {
        std::string text;
        auto flush = [&] {
            sheets_.Text(state_, text);
            // The cursor moves on by the width of the text.
            state_.x += 720.0 / state_.pitch * static_cast<double>(text.size());
            text.clear();
        };
        while (i_ < s_.size()) {
            unsigned char b = static_cast<unsigned char>(s_[i_]);
            if (b == 0x1B) {
                flush();
                ++i_;
                Escape();
            } else if (b == 0x0C) {
                flush();
                ++i_;
                sheets_.FormFeed(state_);
                state_.x = 0;
                state_.y = 0;
            } else if (b == 0x0D) {
                flush();
                ++i_;
                state_.x = 0;
            } else if (b == 0x0A) {
                flush();
                ++i_;
                state_.y += 720.0 / 6;
            } else {
                text.push_back(static_cast<char>(b));
                ++i_;
            }
        }
        flush();
        sheets_.Finish();
    }

private:
    Value ReadValue()
    {
        Value v;
        std::size_t start = i_;
        if (i_ < s_.size() && (s_[i_] == '+' || s_[i_] == '-')) {
            v.signedValue = true;
            ++i_;
        }
        while (i_ < s_.size() && (std::isdigit(static_cast<unsigned char>(s_[i_])) || s_[i_] == '.'))
            ++i_;
        std::string digits = s_.substr(start, i_ - start);
        v.number = digits.empty() || digits == "+" || digits == "-" ? 0 : std::atof(digits.c_str());
        return v;
    }

    void Escape()
    {
        if (i_ >= s_.size())
            return;
        char c = s_[i_++];
        if (c == 'E') {
            sheets_.Reset();
            state_.Reset();
            return;
        }
        if (c < '!' || c > '/')
            return;  // another two-character escape: ignored
        char group = 0;
        if (i_ < s_.size() && s_[i_] >= '`' && s_[i_] <= '~')
            group = s_[i_++];
        while (i_ < s_.size()) {
            Value v = ReadValue();
            if (i_ >= s_.size())
                return;
            char p = s_[i_++];
            bool last = p >= '@' && p <= '^';
            Apply(c, group, v, static_cast<char>(last ? p : p - 32));
            if (last || p < '`' || p > '~')
                return;
        }
    }

    void Apply(char c, char group, Value v, char p)
    {
        if (c == '&' && group == 'l') {
            if (p == 'O')
                state_.landscape = v.number == 1 || v.number == 3;
            else if (p == 'A')
                state_.legal = v.number == 3;
        } else if (c == '(' && group == 's') {
            if (p == 'H' && v.number > 0)
                state_.pitch = v.number;
            else if (p == 'V' && v.number > 0)
                state_.height = v.number;
        } else if (c == '&' && group == 'a') {
            if (p == 'V')
                state_.y = v.signedValue ? state_.y + v.number : v.number;
            else if (p == 'H')
                state_.x = v.signedValue ? state_.x + v.number : v.number;
            else if (p == 'R')
                state_.y = (v.signedValue ? state_.y / 120 : 0) * 120 + v.number * 120;
            else if (p == 'C')
                state_.x = (v.signedValue ? state_.x : 0) + v.number * 720.0 / state_.pitch;
        }
        // Symbol set (ESC (#U) and duplex (ESC &l#S) change nothing on screen.
    }

    const std::string& s_;
    std::size_t i_ = 0;
    PrinterState state_;
    SheetPainter& sheets_;
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: pcl-render IN.PCL OUT-PREFIX [DPI]\n");
        return 2;
    }
    if (!std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);

    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "pcl-render: cannot open %s\n", argv[1]);
        return 1;
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const double dpi = argc == 4 ? std::atof(argv[3]) : 100;
    if (dpi < 10 || dpi > 1200) {
        std::fprintf(stderr, "pcl-render: DPI must be between 10 and 1200\n");
        return 2;
    }
    SheetPainter sheets(argv[2], dpi);
    Interpreter(bytes, sheets).Run();
    std::fprintf(stderr, "pcl-render: %d sheet(s)\n", sheets.Sheets());
    return 0;
}
