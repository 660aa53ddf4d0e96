#pragma once
// The multi-line text views that show report text: a fixed-pitch font with the
// code page 437 glyphs, no line wrapping, the given colours.
#include <QColor>
#include <QPlainTextEdit>

#include <string>

namespace fv {

// The ruler line the viewer shows before any report: a mark every 8 columns
// across the 80 columns of a report line.
inline constexpr const char* kViewerRuler =
    "+-------+-------+-------+-------+-------+-------+-------+-------+-------+-------";

void StyleReportTextView(QPlainTextEdit* view, const QColor& text, const QColor& background);

// A read-only view of a report file: every byte shown as its code page 437
// glyph, over-long lines cut with a mark (not by the text-file rules).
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
