/*
 * Makes a disabled, empty menu bar action and gives it an accessible interface that reports an
 * invisible separator. A property on the action links the two halves: AddMenuBarSpacer sets it,
 * and SpacerFactory reads it through IsMenuBarSpacer to decide which actions to answer for. For
 * other actions the factory returns null, which leaves them to Qt's remaining factories.
 */
#include "platform/widgets/menu_spacer.hpp"

#include <QAccessible>
#include <QAction>
#include <QMenuBar>
#include <QPointer>

namespace fv {

namespace {

constexpr const char* kSpacerProperty = "fvMenuBarSpacer";

class SpacerAccessible : public QAccessibleInterface {
public:
    SpacerAccessible(QAction* action, QMenuBar* bar) : action_(action), bar_(bar) {}

    bool isValid() const override { return action_ && bar_; }
    QObject* object() const override { return action_; }
    QAccessibleInterface* parent() const override
    {
        return bar_ ? QAccessible::queryAccessibleInterface(bar_.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text) const override { return QString(); }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!isValid())
            return QRect();
        const QRect place = bar_->actionGeometry(action_);
        return QRect(bar_->mapToGlobal(place.topLeft()), place.size());
    }
    QAccessible::Role role() const override { return QAccessible::Separator; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invisible = true;
        state.disabled = true;
        return state;
    }

private:
    // These turn null when the action or the bar is destroyed, so isValid() goes false instead of
    // a dangling pointer being used.
    QPointer<QAction> action_;
    QPointer<QMenuBar> bar_;
};

QAccessibleInterface* SpacerFactory(const QString& key, QObject* object)
{
    if (key != QLatin1String("QAction"))
        return nullptr;
    // Qt passes a class name from the object's own inheritance chain as the key, so the cast holds
    // once it equals QAction.
    auto* action = static_cast<QAction*>(object);
    if (!IsMenuBarSpacer(action))
        return nullptr;
    return new SpacerAccessible(action, qobject_cast<QMenuBar*>(action->parent()));
}

}  // namespace

QAction* AddMenuBarSpacer(QMenuBar* bar)
{
    // The static initialiser runs once, so later spacers do not install the factory again.
    static const bool factoryInstalled = (QAccessible::installFactory(SpacerFactory), true);
    (void)factoryInstalled;
    QAction* spacer = new QAction(bar);
    spacer->setProperty(kSpacerProperty, true);
    spacer->setEnabled(false);
    bar->addAction(spacer);
    return spacer;
}

bool IsMenuBarSpacer(const QAction* action)
{
    return action && action->property(kSpacerProperty).toBool();
}

}  // namespace fv
