#pragma once
// Colours that stay readable in any theme: the contrast of two colours as
// screen readers' guidelines measure it, a text colour chosen for a
// background so that the pair reads at least kReadableContrast : 1, and marks
// and outlines that stand at least kDistinctContrast : 1 from what they lie
// on or beside. Every colour here is taken from the palette in use, so a
// light, a dark and a high-contrast theme each get their own.
#include <QColor>
#include <QPalette>

#include <functional>

class QWidget;

namespace fv {

inline constexpr double kReadableContrast = 4.5;
inline constexpr double kDistinctContrast = 3.0;

// (L1 + 0.05) / (L2 + 0.05) of the two colours' relative luminances, the
// lighter one over the darker: 1 for equal colours, 21 for black on white.
double ContrastRatio(const QColor& a, const QColor& b);

// `preferred` where it reads on `background`; otherwise `alternative` where
// that reads; otherwise black or white, whichever reads better.
QColor ReadableOn(const QColor& background, const QColor& preferred, const QColor& alternative);

// `colour` moved towards black or towards white (whichever gets there with
// the smaller move), as little as needed, until it stands at least `ratio` : 1
// from `from`; black or white, whichever stands further, when neither move
// gets there.
QColor StandingFrom(const QColor& colour, const QColor& from, double ratio);

// A muted (grey) text that still reads kReadableContrast : 1 on `background`:
// grey where it reads, else moved towards the theme's text.
QColor MutedTextOn(const QColor& background);

// The marks of found text: the current hit in the theme's selection colours
// (the selection's colour moved until its text reads on it), every other hit a yellow mark that stands kDistinctContrast : 1 from the
// current one, each with a text colour that reads on it.
struct HitMarks {
    QColor current, currentText;
    QColor other, otherText;
};
HitMarks HitMarksOf(const QPalette& palette);

// The outline of a check box on the palette's base colour: the theme's text
// colour softened to a grey that stands kDistinctContrast : 1 from the base.
QColor CheckBoxOutline(const QPalette& palette);

// Runs `apply` now and again whenever the widget's palette changes (a new
// theme, a palette set on a parent), but not for the palette `apply` sets
// itself. The widget owns what is installed.
void FollowPalette(QWidget* widget, std::function<void()> apply);

}  // namespace fv
