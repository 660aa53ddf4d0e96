#pragma once
// Colours that stay readable in any theme: the contrast of two colours as
// screen readers' guidelines measure it, and a text colour chosen for a
// background so that the pair reads at least kReadableContrast : 1.
#include <QColor>

#include <functional>

class QWidget;

namespace fv {

inline constexpr double kReadableContrast = 4.5;

// (L1 + 0.05) / (L2 + 0.05) of the two colours' relative luminances, the
// lighter one over the darker: 1 for equal colours, 21 for black on white.
double ContrastRatio(const QColor& a, const QColor& b);

// `preferred` where it reads on `background`; otherwise `alternative` where
// that reads; otherwise black or white, whichever reads better.
QColor ReadableOn(const QColor& background, const QColor& preferred, const QColor& alternative);

// Runs `apply` now and again whenever the widget's palette changes (a new
// theme, a palette set on a parent), but not for the palette `apply` sets
// itself. The widget owns what is installed.
void FollowPalette(QWidget* widget, std::function<void()> apply);

}  // namespace fv
