#pragma once
// The multi-line text views that show report text: a fixed-pitch font with the
// code page 437 glyphs, no line wrapping, the given colours.
#include <QColor>

class QPlainTextEdit;

namespace fv {

void StyleReportTextView(QPlainTextEdit* view, const QColor& text, const QColor& background);

}  // namespace fv
