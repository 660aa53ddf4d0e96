#pragma once
// The multi-line text views that show report text: a fixed-pitch font with the
// code page 437 glyphs, no line wrapping, colours that read in any theme.
#include <QColor>
#include <QPlainTextEdit>

#include <string>

namespace fv {

// The ruler line the viewer shows before any report: a mark every 8 columns
// across the 80 columns of a report line.
inline constexpr const char* kViewerRuler =
    "+-------+-------+-------+-------+-------+-------+-------+-------+-------+-------";

// The font and wrapping of a report text view, `text` on `background`
// whatever the theme (both are set, so the pair reads as chosen).
void StyleReportTextView(QPlainTextEdit* view, const QColor& text, const QColor& background);
// The same font and wrapping over the palette's window colour: `text` where
// it reads on it (a light theme), otherwise the palette's own window text
// (a dark theme), kept readable. The colours follow the palette.
void StyleReportTextViewOnWindow(QPlainTextEdit* view, const QColor& text);

// A read-only view of a report file: every byte shown as its code page 437
// glyph, over-long lines cut with a mark (not by the text-file rules). It
// takes the keyboard focus and shows a caret that the arrow keys move, so
// that the text can be read line by line without the mouse.
class ReportView : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit ReportView(QWidget* parent = nullptr);

    // Shows the file's whole text. Throws FileError when it cannot be read.
    void ShowFile(const std::string& path);
    // What the view shows, as code page 437 bytes, lines separated by LF.
    std::string Bytes() const;
};

}  // namespace fv
