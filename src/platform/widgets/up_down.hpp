#pragma once
// An up-down control: two small arrow buttons that move a position within a
// range by an increment, wrapping around or stopping at the ends. Each click
// emits clicked() after the position has moved, as the windows' handlers expect.
// It is a Tab stop: with the focus on it the Up and Down keys act as the
// arrows. Screen readers see a spin box whose value is the position (or the
// position counted from the range's other end), and whose text is the number
// or the text the owner gives for the position.
#include <QWidget>

#include <functional>

class QToolButton;

namespace fv {

class UpDown : public QWidget {
    Q_OBJECT
public:
    explicit UpDown(QWidget* parent = nullptr);

    void setRange(int minimum, int maximum);
    void setIncrement(int step) { increment_ = step; }
    int increment() const { return increment_; }
    void setWrap(bool wrap) { wrap_ = wrap; }
    void setPosition(int position);
    int position() const { return position_; }
    int minimum() const { return minimum_; }
    int maximum() const { return maximum_; }

    // What a screen reader reads as the value of a position (the number
    // itself unless given).
    void setValueText(std::function<QString(int position)> text) { valueText_ = std::move(text); }
    QString valueText() const;
    // The value a screen reader sees: the position, or with counting down
    // set, minimum + maximum - position (a value one higher is a click on
    // the lower arrow).
    void setValueCountsDown(bool down) { countsDown_ = down; }
    int value() const { return countsDown_ ? minimum_ + maximum_ - position_ : position_; }
    int positionOfValue(int value) const { return countsDown_ ? minimum_ + maximum_ - value : value; }
    // The click that makes the value one higher or one lower.
    void stepValueUp() { countsDown_ ? stepDown() : stepUp(); }
    void stepValueDown() { countsDown_ ? stepUp() : stepDown(); }

    // What a click on the upper or lower arrow does (tests call these too).
    void stepUp();
    void stepDown();

signals:
    void clicked(bool up);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void move(int delta, bool up);
    void PlaceArrows();
    void TellValue(const QString& textBefore);
    QToolButton* up_;
    QToolButton* down_;
    int minimum_ = 0, maximum_ = 100, increment_ = 1, position_ = 0;
    bool wrap_ = false;
    bool countsDown_ = false;
    std::function<QString(int)> valueText_;
};

}  // namespace fv
