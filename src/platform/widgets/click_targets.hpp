#pragma once
// Controls that tell a click or a press, for a controller to answer: a label
// that is clicked or double-clicked (the print-mode label), and a list box
// that a mouse button is pressed on (the empty box that makes the desktop
// shortcut).
#include <QLabel>
#include <QListWidget>

namespace fv {

class ClickLabel : public QLabel {
    Q_OBJECT
public:
    explicit ClickLabel(QWidget* parent = nullptr);

signals:
    // A left click released inside the label, or a left double click.
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

class PressBox : public QListWidget {
    Q_OBJECT
public:
    explicit PressBox(QWidget* parent = nullptr);

signals:
    // A mouse button went down on the box (after the list's own handling).
    void mousePressed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

}  // namespace fv
