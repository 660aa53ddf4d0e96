/*
 * Shrinks the font of a label or push button until its text fits, and gives it the theme's size
 * back when there is room again. KeepTextInside attaches a TextFitter, owned by the control, which
 * watches the control's events and measures again at each paint, resize, font or style change.
 * Each fit starts from the control's own font and not from the last shrunken one, so sizes don't
 * creep down.
 */
#include "platform/widgets/fit_text.hpp"

#include <QApplication>
#include <QEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

namespace fv {

namespace {

// The text as drawn: a push button's mnemonic marks are not.
QString ShownText(const QWidget* control)
{
    if (auto* label = qobject_cast<const QLabel*>(control))
        return label->text();
    if (auto* button = qobject_cast<const QPushButton*>(control)) {
        QString text = button->text();
        // A doubled mark is a real ampersand, parked as a control character while the single ones
        // are removed: "Save && &Quit" is measured as "Save & Quit".
        text.replace(QLatin1String("&&"), QLatin1String("\x01"));
        text.remove(QLatin1Char('&'));
        text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
        return text;
    }
    return QString();
}

QSizeF Room(const QWidget* control)
{
    if (auto* label = qobject_cast<const QLabel*>(control)) {
        const int margin = 2 * label->margin() + std::max(0, label->indent());
        return QSizeF(label->contentsRect().width() - margin, label->contentsRect().height());
    }
    auto* button = qobject_cast<const QPushButton*>(control);
    QStyleOptionButton option;
    option.initFrom(button);
    const QRect contents = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, &option, button);
    return QSizeF(std::min(contents.width(), button->width() - 2 * margin), contents.height());
}

bool Fits(const QString& text, const QFont& font, const QSizeF& room)
{
    const QFontMetricsF metrics(font);
    double width = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        width = std::max(width, metrics.horizontalAdvance(line));
    return width <= room.width() && metrics.height() * (text.count(QLatin1Char('\n')) + 1) <= room.height() + 1;
}

class TextFitter : public QObject {
public:
    explicit TextFitter(QWidget* control) : QObject(control), control_(control), own_(control->font())
    {
        // The name is how KeepTextInside finds a fitter; the class has no Q_OBJECT, so its type
        // alone wouldn't tell it from other children.
        setObjectName("TextFitter");
        control->installEventFilter(this);
        Fit();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // setFont in Fit sends FontChange at once; without fitting_ the shrunken font would be
        // taken for the control's own.
        if (watched != control_ || fitting_)
            return false;
        switch (event->type()) {
        case QEvent::FontChange:
            // A font set from outside becomes the control's own.
            if (control_->font() != fitted_)
                own_ = control_->font();
            [[fallthrough]];
        case QEvent::Paint:  // a new text shows at the next paint
        case QEvent::Resize:
        case QEvent::ApplicationFontChange:
        case QEvent::StyleChange:
            Fit();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void Fit()
    {
        const QFont parent = control_->parentWidget() ? control_->parentWidget()->font() : QApplication::font(control_);
        const QFont theme = own_.resolve(parent);
        const QString text = ShownText(control_);
        const QSizeF room = Room(control_);
        QFont font = theme;
        // Half-point steps, say 10, 9.5, 9, until the text fits or the next step would fall below
        // kLeastTextPoints; the text can then still be too big. A font sized in pixels has no
        // point size and is left alone.
        if (theme.pointSizeF() > 0)
            while (!Fits(text, font, room) && font.pointSizeF() - 0.5 >= kLeastTextPoints)
                font.setPointSizeF(font.pointSizeF() - 0.5);
        // Fit runs at every paint, and setting a font asks for another paint, so an unchanged font
        // must not be set again.
        if (font == control_->font())
            return;
        fitting_ = true;
        // The theme's size again: the control follows the theme as before.
        control_->setFont(font == theme ? own_ : font);
        fitted_ = control_->font();
        fitting_ = false;
    }

    QWidget* control_;
    QFont own_;
    QFont fitted_;
    bool fitting_ = false;
};

}  // namespace

void KeepTextInside(QWidget* control)
{
    if (!qobject_cast<QLabel*>(control) && !qobject_cast<QPushButton*>(control))
        return;
    if (control->font().pixelSize() > 0 || control->findChild<TextFitter*>("TextFitter", Qt::FindDirectChildrenOnly))
        return;
    new TextFitter(control);
}

bool TextFitsInside(const QWidget* control)
{
    // The control must be a label or a push button: Room treats whatever isn't a label as a
    // button.
    return Fits(ShownText(control), control->font(), Room(control));
}

}  // namespace fv
