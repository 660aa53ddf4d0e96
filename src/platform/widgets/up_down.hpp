#pragma once
// An up-down control: two small arrow buttons that move a position within a
// range by an increment, wrapping around or stopping at the ends. Each click
// emits clicked() after the position has moved, as the windows' handlers expect.
#include <QWidget>

class QToolButton;

namespace fv {

class UpDown : public QWidget {
    Q_OBJECT
public:
    explicit UpDown(QWidget* parent = nullptr);

    void setRange(int minimum, int maximum);
    void setIncrement(int step) { increment_ = step; }
    void setWrap(bool wrap) { wrap_ = wrap; }
    void setPosition(int position);
    int position() const { return position_; }
    int minimum() const { return minimum_; }
    int maximum() const { return maximum_; }

    // What a click on the upper or lower arrow does (tests call these too).
    void stepUp();
    void stepDown();

signals:
    void clicked(bool up);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void move(int delta, bool up);
    QToolButton* up_;
    QToolButton* down_;
    int minimum_ = 0, maximum_ = 100, increment_ = 1, position_ = 0;
    bool wrap_ = false;
};

}  // namespace fv
