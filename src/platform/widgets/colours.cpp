/*
 * Measures the contrast of two colours, picks a text colour by it, and reapplies a widget's
 * colours when its palette changes. ReadableOn tests each candidate through ContrastRatio, which
 * rests on Luminance and Channel. FollowPalette stands apart from these: it hands its callback to
 * an event filter that is a child of the widget and is destroyed with it.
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
    // Undoes the sRGB gamma of a channel from 0 to 1: 0.5 becomes about 0.214.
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
        if (event->type() == QEvent::PaletteChange && !applying_)
            Apply();
        return QObject::eventFilter(watched, event);
    }

private:
    void Apply()
    {
        // A palette set inside apply_ sends PaletteChange back to this filter at once; without the
        // flag that would recurse.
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

void FollowPalette(QWidget* widget, std::function<void()> apply)
{
    new PaletteFollower(widget, std::move(apply));
}

}  // namespace fv
