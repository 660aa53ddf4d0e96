#include "platform/widgets/up_down.hpp"

#include <QToolButton>
#include <algorithm>

namespace fv {

UpDown::UpDown(QWidget* parent) : QWidget(parent), up_(new QToolButton(this)), down_(new QToolButton(this))
{
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    up_->setObjectName("up");
    down_->setObjectName("down");
    for (QToolButton* b : {up_, down_}) {
        b->setAutoRaise(false);
        b->setFocusPolicy(Qt::NoFocus);
    }
    connect(up_, &QToolButton::clicked, this, &UpDown::stepUp);
    connect(down_, &QToolButton::clicked, this, &UpDown::stepDown);
}

void UpDown::setRange(int minimum, int maximum)
{
    minimum_ = minimum;
    maximum_ = maximum;
    position_ = std::clamp(position_, minimum_, maximum_);
}

void UpDown::setPosition(int position)
{
    position_ = std::clamp(position, minimum_, maximum_);
}

void UpDown::stepUp()
{
    move(increment_, true);
}

void UpDown::stepDown()
{
    move(-increment_, false);
}

void UpDown::move(int delta, bool up)
{
    int next = position_ + delta;
    if (next > maximum_)
        next = wrap_ ? minimum_ : maximum_;
    else if (next < minimum_)
        next = wrap_ ? maximum_ : minimum_;
    position_ = next;
    emit clicked(up);
}

void UpDown::resizeEvent(QResizeEvent*)
{
    int h = height() / 2;
    up_->setGeometry(0, 0, width(), h);
    down_->setGeometry(0, h, width(), height() - h);
}

}  // namespace fv
