/*
 * Moves a position within a range by clicks, keys or screen reader requests. Arrows and keys all
 * end in move(), which changes the position, emits clicked() and then tells screen readers;
 * setPosition() changes it without the signal. The accessible class keeps no state of its own: it
 * asks the widget for each answer, and sets a value by stepping, so that the owner's handlers run
 * as for a user's clicks.
 */
#include "platform/widgets/up_down.hpp"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QPainter>
#include <QToolButton>
#include <algorithm>

namespace fv {

namespace {

// A spin box to screen readers: its value, its range, the actions that step
// it, and its text (the value's text, read as the spin box's text).
class UpDownAccessible : public QAccessibleWidget, public QAccessibleValueInterface, public QAccessibleTextInterface {
public:
    explicit UpDownAccessible(UpDown* upDown) : QAccessibleWidget(upDown, QAccessible::SpinBox) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // Each interface base has its own address within the object, so the void pointer must be
        // made from the very type the caller casts it back to.
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return upDown()->valueText();
        return QAccessibleWidget::text(t);
    }

    QVariant currentValue() const override { return upDown()->value(); }
    void setCurrentValue(const QVariant& value) override
    {
        // As the user would: step towards the value, each step a click.
        const int low = std::min(upDown()->positionOfValue(upDown()->minimum()),
                                 upDown()->positionOfValue(upDown()->maximum()));
        const int high = std::max(upDown()->positionOfValue(upDown()->minimum()),
                                  upDown()->positionOfValue(upDown()->maximum()));
        // The ends are put in order first, because counting down swaps them: for 0 to 100 the two
        // calls give 100 and 0.
        const int target = std::clamp(value.toInt(), low, high);
        // The guard ends the loop where no step lands on the target. With a range of 0 to 10,
        // increment 3 and target 4, the value goes 3, 6, 3, 6 and so on, and stops at 3 after 11
        // steps from 0.
        for (int guard = high - low + 1; guard > 0 && upDown()->value() != target; --guard) {
            if (upDown()->value() < target)
                upDown()->stepValueUp();
            else
                upDown()->stepValueDown();
        }
    }
    QVariant maximumValue() const override { return upDown()->maximum(); }
    QVariant minimumValue() const override { return upDown()->minimum(); }
    QVariant minimumStepSize() const override { return upDown()->increment(); }

    QStringList actionNames() const override
    {
        return QStringList{increaseAction(), decreaseAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override
    {
        if (name == increaseAction())
            upDown()->stepValueUp();
        else if (name == decreaseAction())
            upDown()->stepValueDown();
        else
            QAccessibleWidget::doAction(name);
    }

    // The text, read only, without a caret or selection of its own.
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int start, int end) const override
    {
        // `end` is exclusive, and a negative one means the rest of the text. For "12 pages", 3 and
        // 8 give mid(3, 5), which is "pages".
        return upDown()->valueText().mid(start, end < 0 ? -1 : end - start);
    }
    int characterCount() const override { return static_cast<int>(upDown()->valueText().size()); }
    QRect characterRect(int) const override { return QRect(); }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* start, int* end) const override
    {
        *start = *end = offset;
        return QString();
    }

private:
    UpDown* upDown() const { return static_cast<UpDown*>(widget()); }
};

// Qt passes the class name from the meta-object, namespace included, so the string must change
// with the class. Null leaves the object to other factories.
QAccessibleInterface* UpDownFactory(const QString& key, QObject* object)
{
    if (key == QLatin1String("fv::UpDown"))
        return new UpDownAccessible(static_cast<UpDown*>(object));
    return nullptr;
}

}  // namespace

UpDown::UpDown(QWidget* parent) : QWidget(parent), up_(new QToolButton(this)), down_(new QToolButton(this))
{
    // A local static is initialised once, so the first control made installs the factory for all
    // later ones.
    static const bool factoryInstalled = (QAccessible::installFactory(UpDownFactory), true);
    (void)factoryInstalled;

    setFocusPolicy(Qt::StrongFocus);
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    up_->setObjectName("up");
    down_->setObjectName("down");
    up_->setAccessibleName("Up");
    down_->setAccessibleName("Down");
    // The arrows stay out of the Tab order: the control is a single Tab stop, and its own key
    // handler gets the Up and Down keys.
    for (QToolButton* b : {up_, down_}) {
        b->setAutoRaise(false);
        b->setFocusPolicy(Qt::NoFocus);
    }
    connect(up_, &QToolButton::clicked, this, &UpDown::stepUp);
    connect(down_, &QToolButton::clicked, this, &UpDown::stepDown);
}

// Pulls the position into the new range without emitting clicked(): 50 becomes 20 under 0 to 20.
// The minimum must not exceed the maximum, as std::clamp requires.
void UpDown::setRange(int minimum, int maximum)
{
    minimum_ = minimum;
    maximum_ = maximum;
    position_ = std::clamp(position_, minimum_, maximum_);
}

void UpDown::setPosition(int position)
{
    const int before = position_;
    // Taken before the position changes, since valueText() reads the current one.
    const QString textBefore = valueText();
    position_ = std::clamp(position, minimum_, maximum_);
    if (position_ != before)
        TellValue(textBefore);
}

QString UpDown::valueText() const
{
    return valueText_ ? valueText_(position_) : QString::number(position_);
}

void UpDown::stepUp()
{
    move(increment_, true);
}

void UpDown::stepDown()
{
    move(-increment_, false);
}

// A step past an end goes to an end, not on by the remainder: from 95 by 10 in 0 to 100 it lands
// on 0 when wrapping and on 100 otherwise. clicked() goes out even when the position stays the
// same.
void UpDown::move(int delta, bool up)
{
    int next = position_ + delta;
    if (next > maximum_)
        next = wrap_ ? minimum_ : maximum_;
    else if (next < minimum_)
        next = wrap_ ? maximum_ : minimum_;
    const QString textBefore = valueText();
    position_ = next;
    emit clicked(up);
    // Comes after the signal, so that a position or text changed by a handler is what gets
    // reported.
    TellValue(textBefore);
}

void UpDown::TellValue(const QString& textBefore)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleValueChangeEvent event(this, value());
    QAccessible::updateAccessibility(&event);
    QAccessibleTextUpdateEvent text(this, 0, textBefore, valueText());
    QAccessible::updateAccessibility(&text);
}

void UpDown::keyPressEvent(QKeyEvent* event)
{
    // Arrow keys on the numeric keypad carry KeypadModifier and still count; with another
    // modifier, such as Ctrl, the key is left to the base class.
    if (event->modifiers() & ~Qt::KeypadModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Up:
        stepUp();
        break;
    case Qt::Key_Down:
        stepDown();
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

// With the focus on it, a ring of the highlight colour shows around the arrows.
void UpDown::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    PlaceArrows();
    update();
}

void UpDown::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    PlaceArrows();
    update();
}

void UpDown::paintEvent(QPaintEvent*)
{
    if (!hasFocus())
        return;
    QPainter painter(this);
    // Fills the whole control; the arrows lie on top, so only the one-pixel edge left by
    // PlaceArrows() shows.
    painter.fillRect(rect(), palette().color(QPalette::Highlight));
}

void UpDown::resizeEvent(QResizeEvent*)
{
    PlaceArrows();
}

void UpDown::PlaceArrows()
{
    const QRect inner = hasFocus() ? rect().adjusted(1, 1, -1, -1) : rect();
    // The lower arrow takes the odd pixel: a height of 21 without focus gives 10 and 11, and with
    // focus the inner 19 gives 9 and 10.
    const int h = inner.height() / 2;
    up_->setGeometry(inner.x(), inner.y(), inner.width(), h);
    down_->setGeometry(inner.x(), inner.y() + h, inner.width(), inner.height() - h);
}

}  // namespace fv
