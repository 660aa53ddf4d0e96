/*
 * Picks colours by measured contrast: each channel is made linear, weighted into a luminance, and
 * two luminances give a ratio that the choosing functions test. StandingFrom does most of the
 * work, by blending a colour towards black and towards white and keeping the smaller move; the
 * muted text, the hit marks and the check box outline are built on it. FollowPalette reruns a
 * caller's function when the palette changes, so that colours chosen this way can be chosen again.
 */
#include "platform/widgets/colours.hpp"

#include <QEvent>
#include <QObject>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace fv {

namespace {

double Channel(double c)
{
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(const QColor& colour)
{
    const QColor rgb = colour.toRgb();
    return 0.2126 * Channel(rgb.redF()) + 0.7152 * Channel(rgb.greenF()) + 0.0722 * Channel(rgb.blueF());
}

class PaletteFollower : public QObject {
public:
    PaletteFollower(QWidget* widget, std::function<void()> apply) : QObject(widget), apply_(std::move(apply))
    {
        widget->installEventFilter(this);
        Apply();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // apply_ may set the widget's palette, which sends another PaletteChange before it
        // returns; applying_ keeps that from calling Apply again without end.
        if (event->type() == QEvent::PaletteChange && !applying_)
            Apply();
        return QObject::eventFilter(watched, event);
    }

private:
    void Apply()
    {
        applying_ = true;
        apply_();
        applying_ = false;
    }

    std::function<void()> apply_;
    bool applying_ = false;
};

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableOn(const QColor& background, const QColor& preferred, const QColor& alternative)
{
    if (ContrastRatio(preferred, background) >= kReadableContrast)
        return preferred;
    if (ContrastRatio(alternative, background) >= kReadableContrast)
        return alternative;
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    return ContrastRatio(black, background) >= ContrastRatio(white, background) ? black : white;
}

namespace {

QColor Blend(const QColor& a, const QColor& b, double t)
{
    const QColor x = a.toRgb(), y = b.toRgb();
    return QColor::fromRgbF(static_cast<float>(x.redF() + (y.redF() - x.redF()) * t),
                            static_cast<float>(x.greenF() + (y.greenF() - x.greenF()) * t),
                            static_cast<float>(x.blueF() + (y.blueF() - x.blueF()) * t));
}

// The least blend of `colour` towards `end` that stands `ratio` : 1 from
// `from`; the end itself when none does.
QColor MovedTowards(const QColor& colour, const QColor& end, const QColor& from, double ratio, double& moved)
{
    // Bisection: high passes all along and low does not, so the answer is high. The caller has
    // tested the unmoved colour, and the end is tested next.
    double low = 0, high = 1;
    if (ContrastRatio(end, from) < ratio) {
        // Above the 0 to 1 of a real blend, so the other direction wins the comparison in
        // StandingFrom, and two of them mean neither end is enough.
        moved = 2;  // never preferred
        return end;
    }
    for (int i = 0; i < 20; ++i) {
        const double mid = (low + high) / 2;
        (ContrastRatio(Blend(colour, end, mid), from) >= ratio ? high : low) = mid;
    }
    moved = high;
    return Blend(colour, end, high);
}

const QColor kMutedGrey(128, 128, 128);
const QColor kHitYellow(255, 236, 110);

}  // namespace

QColor StandingFrom(const QColor& colour, const QColor& from, double ratio)
{
    if (ContrastRatio(colour, from) >= ratio)
        return colour;
    double towardsBlack = 0, towardsWhite = 0;
    const QColor dark = MovedTowards(colour, Qt::black, from, ratio, towardsBlack);
    const QColor light = MovedTowards(colour, Qt::white, from, ratio, towardsWhite);
    // Reached just for ratios above about 4.58 (the square root of 21); up to there black or white
    // is far enough from any background.
    if (towardsBlack > 1 && towardsWhite > 1)
        return ContrastRatio(Qt::black, from) >= ContrastRatio(Qt::white, from) ? QColor(Qt::black) : QColor(Qt::white);
    return towardsBlack <= towardsWhite ? dark : light;
}

QColor MutedTextOn(const QColor& background)
{
    // On white this grey has about 3.95 : 1 and is darkened; on black it has about 5.3 : 1 and
    // stays as it is.
    return StandingFrom(kMutedGrey, background, kReadableContrast);
}

HitMarks HitMarksOf(const QPalette& palette)
{
    HitMarks marks;
    // The theme's selection, its colour moved as far as its text needs.
    marks.currentText = palette.color(QPalette::Active, QPalette::HighlightedText);
    marks.current =
        StandingFrom(palette.color(QPalette::Active, QPalette::Highlight), marks.currentText, kReadableContrast);
    // The order matters: each colour is measured against one settled before it, first the text,
    // then the current mark, the other mark and the other text.
    marks.other = StandingFrom(kHitYellow, marks.current, kDistinctContrast);
    marks.otherText = ReadableOn(marks.other, Qt::black, Qt::white);
    return marks;
}

QColor CheckBoxOutline(const QPalette& palette)
{
    const QColor base = palette.color(QPalette::Base);
    return StandingFrom(Blend(palette.color(QPalette::Text), base, 0.5), base, kDistinctContrast);
}

void FollowPalette(QWidget* widget, std::function<void()> apply)
{
    new PaletteFollower(widget, std::move(apply));
}

}  // namespace fv
