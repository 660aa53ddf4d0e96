/*
 * Turns raw mouse events into signals, after the base class has handled each one.
 */
#include "platform/widgets/click_targets.hpp"

#include <QMouseEvent>

namespace fv {

ClickLabel::ClickLabel(QWidget* parent) : QLabel(parent) {}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    // Qt keeps sending mouse events to the label where the button went down, so a release can lie
    // outside it and then doesn't count.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

void ClickLabel::mouseDoubleClickEvent(QMouseEvent* event)
{
    QLabel::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        emit clicked();
}

PressBox::PressBox(QWidget* parent) : QListWidget(parent) {}

void PressBox::mousePressEvent(QMouseEvent* event)
{
    QListWidget::mousePressEvent(event);
    emit mousePressed();
}

}  // namespace fv
