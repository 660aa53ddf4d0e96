#pragma once
// A small drawing of a print mode beside its label, as print dialogs draw
// their layout: a sheet in the mode's orientation with the panels it prints
// on it (one a sheet in portrait, two side by side in landscape; a report
// page takes one to four panels), their rows closer in the smaller sizes.
// It lies in the blank the label's text begins with, and a click on it is a
// click on the label.
#include <QString>
#include <QWidget>

namespace fv {

class PrintModeSketch : public QWidget {
    Q_OBJECT
public:
    // Drawn inside `label`, at its left end.
    explicit PrintModeSketch(QWidget* label);

    void ShowMode(int mode);

    bool Landscape() const { return landscape_; }
    int PanelsASheet() const { return landscape_ ? 2 : 1; }
    // What the drawing shows, in words ("Portrait sheets, one panel a sheet").
    QString Description() const;
    // The sheet as drawn, in the widget's coordinates.
    QRectF SheetRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The room the label's leading blanks leave.
    void Fit();

    bool landscape_ = false;
    int rows_ = 6;  // rows drawn in a panel
};

}  // namespace fv
