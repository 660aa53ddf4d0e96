/*
 * Marks blank actions on a QMenuBar as spacers, hides as many of them as the other items need room
 * for, and walks the bar from the keyboard. A dynamic property on the action is the mark that the
 * accessibility factory, the walk and the fitter all go by. The walk and the fitter are event
 * filters made once per bar as its children, so they die with it and can keep a plain pointer to
 * it. The walk listens on the whole application, but only between Start and Stop; the fitter stays
 * on the bar for good.
 */
#include "platform/widgets/menu_spacer.hpp"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPointer>
#include <QToolButton>

#include <vector>

namespace fv {

namespace {

constexpr const char* kSpacerProperty = "fvMenuBarSpacer";

// The accessibility layer may still hold this after the action or the bar is gone, hence the
// QPointers: once either is null, isValid is false and rect is empty.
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
        // actionGeometry is in the bar's coordinates, while assistive tools expect screen
        // coordinates.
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
    QPointer<QAction> action_;
    QPointer<QMenuBar> bar_;
};

// Qt offers an object's class names to the factories; a null answer leaves the object to the
// others. The key test must come first, as it is what makes the static_cast to QAction right.
QAccessibleInterface* SpacerFactory(const QString& key, QObject* object)
{
    if (key != QLatin1String("QAction"))
        return nullptr;
    auto* action = static_cast<QAction*>(object);
    if (!IsMenuBarSpacer(action))
        return nullptr;
    return new SpacerAccessible(action, qobject_cast<QMenuBar*>(action->parent()));
}

}  // namespace

QAction* AddMenuBarSpacer(QMenuBar* bar)
{
    // The comma expression runs installFactory once per process, on the first spacer, however many
    // bars get one.
    static const bool factoryInstalled = (QAccessible::installFactory(SpacerFactory), true);
    (void)factoryInstalled;
    QAction* spacer = new QAction(bar);
    // Set before addAction, so that whatever reacts to the new item already finds it marked.
    spacer->setProperty(kSpacerProperty, true);
    spacer->setEnabled(false);
    bar->addAction(spacer);
    return spacer;
}

bool IsMenuBarSpacer(const QAction* action)
{
    return action && action->property(kSpacerProperty).toBool();
}

namespace {

// The walk along a menu bar opened from the keyboard: while it lasts, Left
// and Right (in an open menu or wherever the focus is) take the bar to the
// previous or next item it shows, around the ends, opening the item's menu
// or, for an item without one, marking it, which Enter, Space or Down then
// run. Escape, another key on an item without a menu, or a click ends it.
class MenuBarWalk : public QObject {
public:
    explicit MenuBarWalk(QMenuBar* bar) : QObject(bar), bar_(bar) {}

    void Start(QAction* first)
    {
        if (!walking_)
            qApp->installEventFilter(this);
        walking_ = true;
        bar_->setActiveAction(first);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::WindowDeactivate) {
            // Other widgets get WindowDeactivate too; only that of the bar's own window ends the
            // walk.
            if (event->type() == QEvent::MouseButtonPress || watched == bar_->window())
                Stop(false);
            return false;
        }
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        QWidget* popup = QApplication::activePopupWidget();
        // A menu that is no longer the bar's (its command ran) ends the walk.
        if (!popup && !bar_->activeAction()) {
            Stop(false);
            return false;
        }
        switch (key->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
            // A popup that is not a menu, such as a combo box's list, keeps its arrow keys.
            if (popup && !qobject_cast<QMenu*>(popup))
                return false;
            Step(key->key() == Qt::Key_Right ? 1 : -1);
            return true;
        case Qt::Key_Escape:
            if (popup)
                popup->close();
            Stop(true);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
        case Qt::Key_Down:
            if (popup)
                return false;  // the open menu's own keys
            // Taken before Stop(true), which clears the active item. The filter is gone before
            // trigger() runs, so a dialog opened by the command gets its keys.
            if (QAction* item = bar_->activeAction()) {
                Stop(true);
                if (item->menu())
                    bar_->setActiveAction(item);
                else
                    item->trigger();
            }
            return true;
        default:
            // Without a popup the key is swallowed either way: a plain letter also ends the walk,
            // while Up or a letter with Ctrl held leaves it going.
            if (!popup && !(key->modifiers() & ~Qt::KeypadModifier) && key->key() != Qt::Key_Up)
                Stop(true);
            return !popup;
        }
    }

private:
    void Step(int direction)
    {
        const QList<QAction*> items = bar_->actions();
        const int count = static_cast<int>(items.size());
        int at = static_cast<int>(items.indexOf(bar_->activeAction()));
        for (int tried = 0; tried < count; ++tried) {
            // Adding count keeps the remainder from going negative: with 5 items, Left from 0
            // gives (0 - 1 + 5) % 5 = 4. At most count items are tried, so a bar with nothing to
            // stop at keeps its active item.
            at = (at + direction + count) % count;
            QAction* item = items[at];
            if (item->isVisible() && item->isEnabled() && !item->isSeparator() && !IsMenuBarSpacer(item) &&
                !bar_->actionGeometry(item).isEmpty()) {
                // The new item has no menu to take the open one's place, so that one is closed
                // here.
                if (QWidget* popup = QApplication::activePopupWidget(); popup && !item->menu())
                    popup->close();
                bar_->setActiveAction(item);
                return;
            }
        }
    }
    void Stop(bool clearItem)
    {
        if (!walking_)
            return;
        walking_ = false;
        qApp->removeEventFilter(this);
        // While a popup is still open, its item stays active.
        if (clearItem && !QApplication::activePopupWidget())
            bar_->setActiveAction(nullptr);
    }

    QMenuBar* bar_;
    bool walking_ = false;
};

}  // namespace

void OpenMenuBarByKeyboard(QMenuBar* bar, QAction* first)
{
    MenuBarWalk* walk = nullptr;
    // MenuBarWalk has no Q_OBJECT, hence dynamic_cast. Reusing the bar's walk keeps a second
    // filter from handling the same keys.
    for (QObject* child : bar->children())
        if (auto* found = dynamic_cast<MenuBarWalk*>(child))
            walk = found;
    if (!walk)
        walk = new MenuBarWalk(bar);
    walk->Start(first);
}

namespace {

// Gives up spacers while the bar's items would not all fit: the spacers of
// the longest run go first, from its end, so that the runs stay alike.
class SpacerFitter : public QObject {
public:
    explicit SpacerFitter(QMenuBar* bar) : QObject(bar), bar_(bar)
    {
        setObjectName("SpacerFitter");
        bar->installEventFilter(this);
    }

    void Fit()
    {
        // Showing or hiding a spacer changes the bar's layout, which may bring events back here;
        // the flag turns a nested call away.
        if (fitting_)
            return;
        fitting_ = true;
        // One vector per unbroken stretch of spacers: items F s s E s H give {s, s}, {s} and an
        // empty last run, which the search below skips.
        std::vector<std::vector<QAction*>> runs(1);
        for (QAction* item : bar_->actions()) {
            if (IsMenuBarSpacer(item)) {
                // All spacers come back first, so each fit starts afresh and a widened bar regains
                // them.
                item->setVisible(true);
                runs.back().push_back(item);
            } else if (!runs.back().empty()) {
                runs.emplace_back();
            }
        }
        while (Folds()) {
            std::vector<QAction*>* longest = nullptr;
            for (auto& run : runs)
                if (!run.empty() && (!longest || run.size() > longest->size()))
                    longest = &run;
            // No spacer is left to give up, so the loop ends even if items still fold.
            if (!longest)
                break;
            longest->back()->setVisible(false);
            longest->pop_back();
        }
        fitting_ = false;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == bar_ && (event->type() == QEvent::Resize || event->type() == QEvent::FontChange ||
                                event->type() == QEvent::ApplicationFontChange || event->type() == QEvent::StyleChange))
            Fit();
        return false;
    }

private:
    // Whether an item that is not a spacer is folded into the bar's
    // overflow menu (its place on the bar is then empty).
    bool Folds() const
    {
        bool folds = false;
        for (QAction* item : bar_->actions()) {
            const QRect place = bar_->actionGeometry(item);  // lays the bar out first
            // QRect::right() is the last column inside: on a bar 400 wide, an item ending at 399
            // fits and one ending at 400 does not.
            if (item->isVisible() && !IsMenuBarSpacer(item) && (place.isEmpty() || place.right() >= bar_->width()))
                folds = true;
        }
        // Read after the loop, whose layout decides whether this button shows. isHidden, unlike
        // isVisible, does not depend on the window being shown.
        const auto* overflow = bar_->findChild<QToolButton*>("qt_menubar_ext_button");
        return folds || (overflow && !overflow->isHidden());
    }

    QMenuBar* bar_;
    bool fitting_ = false;
};

}  // namespace

void KeepMenuBarItemsInSight(QMenuBar* bar)
{
    // Found by object name, as the class has no Q_OBJECT to be told apart by; the name must stay
    // the one set in the constructor.
    auto* fitter = bar->findChild<SpacerFitter*>("SpacerFitter", Qt::FindDirectChildrenOnly);
    if (!fitter)
        fitter = new SpacerFitter(bar);
    fitter->Fit();
}

}  // namespace fv
