#include "platform/widgets/screen_place.hpp"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMargins>
#include <QMenuBar>
#include <QScrollArea>
#include <QStatusBar>
#include <QRect>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace fv {

namespace {

QMargins ShownMargins(const QWidget* window)
{
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
}

// The frame a window not yet shown will get.
QMargins Margins(const QWidget* window)
{
    // A window shown before keeps its frame; the window system frames its
    // windows alike, so another shown one's frame serves too.
    if (window->frameGeometry() != window->geometry())
        return ShownMargins(window);
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        const QWindow* handle = other->windowHandle();
        if (other != window && handle && handle->isVisible() && other->frameGeometry() != other->geometry())
            return ShownMargins(other);
    }
    const int title = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    return {0, title, 0, 0};
}

QRect AvailableArea(const QWidget* window, const QWidget* screenOf)
{
    const QWidget* holder = screenOf ? screenOf : window;
    QScreen* screen = holder->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// The top left corner that puts `frame` inside `area`, moved as little as
// needed; a frame too large keeps its top left corner inside.
QPoint Inside(const QRect& frame, const QRect& area)
{
    int x = std::min(frame.x(), area.right() + 1 - frame.width());
    int y = std::min(frame.y(), area.bottom() + 1 - frame.height());
    return {std::max(x, area.x()), std::max(y, area.y())};
}

}  // namespace

// A window's pos() is its frame's top left corner, and move() places that corner.
QRect FrameOf(const QWidget* window)
{
    const QWindow* handle = window->windowHandle();
    if (handle && handle->isVisible())
        return window->frameGeometry();
    const QMargins margins = Margins(window);
    return QRect(window->pos(), window->size().grownBy(margins));
}

void CentreOnScreen(QWidget* window, const QWidget* screenOf)
{
    const QRect area = AvailableArea(window, screenOf);
    if (area.isEmpty())
        return;
    QRect frame = FrameOf(window);
    frame.moveCenter(area.center());
    window->move(Inside(frame, area));
}

void CentreOnWindow(QWidget* window, const QWidget* over)
{
    const QRect area = AvailableArea(window, over);
    if (area.isEmpty())
        return;
    QRect frame = FrameOf(window);
    frame.moveCenter(FrameOf(over).center());
    window->move(Inside(frame, area));
}

namespace {

// Places each dialog as it is about to show. A filter of the application
// sees the show before the dialog's own handler, and a dialog placed here
// counts as moved, so the toolkit's own placement leaves it where it is.
class DialogPlacer : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* dialog = qobject_cast<QDialog*>(watched);
            if (dialog && dialog->isWindow() && !event->spontaneous()) {
                if (const QWidget* parent = dialog->parentWidget())
                    CentreOnWindow(dialog, parent->window());
                else
                    CentreOnScreen(dialog);
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

void KeepDialogsOnScreen()
{
    static DialogPlacer* placer = nullptr;
    if (placer || !qApp)
        return;
    placer = new DialogPlacer(qApp);
    qApp->installEventFilter(placer);
}

namespace {

QWidget* ClientOf(const QMainWindow* window)
{
    QWidget* central = window->centralWidget();
    auto* scroll = qobject_cast<QScrollArea*>(central);
    return scroll && scroll->widget() ? scroll->widget() : central;
}

void FitWindowToClient(QMainWindow* main, QWidget* client);

// Fits the window again once it is shown, when the window system has framed
// it and its frame is known rather than estimated.
class RefitWhenShown : public QObject {
public:
    explicit RefitWhenShown(QMainWindow* window) : QObject(window), window_(window)
    {
        setObjectName("RefitWhenShown");
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_ && event->type() == QEvent::Show)
            QTimer::singleShot(0, this, [this] {
                if (QWidget* client = ClientOf(window_))
                    FitWindowToClient(window_, client);
            });
        return QObject::eventFilter(watched, event);
    }

private:
    QMainWindow* window_;
};

void FitWindowToClient(QMainWindow* main, QWidget* client)
{
    const QSize clientSize = client->size();
    int chrome = 0;
    if (QWidget* bar = main->menuWidget())
        chrome += bar->sizeHint().height();
    if (QStatusBar* bar = main->findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly))
        chrome += bar->sizeHint().height();
    QSize size(clientSize.width(), clientSize.height() + chrome);
    const QRect area = AvailableArea(main, nullptr);
    if (!area.isEmpty())
        size = size.boundedTo(area.size().shrunkBy(Margins(main)));
    if (size != main->size() || main->minimumSize() != main->maximumSize())
        main->setFixedSize(size);
    KeepOnScreen(main);
}

}  // namespace

void FitClientArea(QWidget* window, const QSize& clientSize)
{
    auto* main = qobject_cast<QMainWindow*>(window);
    QWidget* client = main ? ClientOf(main) : nullptr;
    if (!client) {
        window->setFixedSize(clientSize);
        KeepOnScreen(window);
        return;
    }
    client->setFixedSize(clientSize);
    if (!main->findChild<RefitWhenShown*>("RefitWhenShown", Qt::FindDirectChildrenOnly))
        new RefitWhenShown(main);
    FitWindowToClient(main, client);
}

QSize ClientAreaSize(const QWidget* window)
{
    auto* main = qobject_cast<const QMainWindow*>(window);
    const QWidget* client = main ? ClientOf(main) : nullptr;
    return client ? client->size() : window->size();
}

QRect ClientAreaInSight(const QWidget* client)
{
    const QWidget* viewport = client->parentWidget();
    if (!viewport || !qobject_cast<const QScrollArea*>(viewport->parentWidget()))
        return client->rect();
    return QRect(-client->pos(), viewport->size()).intersected(client->rect());
}

void ScrollIntoSight(QWidget* widget)
{
    for (QWidget* up = widget->parentWidget(); up; up = up->parentWidget())
        if (auto* scroll = qobject_cast<QScrollArea*>(up)) {
            scroll->ensureWidgetVisible(widget, 0, 0);
            return;
        }
}

void KeepOnScreen(QWidget* window)
{
    const QRect area = AvailableArea(window, nullptr);
    if (area.isEmpty())
        return;
    const QRect frame = FrameOf(window);
    const QPoint inside = Inside(frame, area);
    if (inside != frame.topLeft())
        window->move(inside);
}

}  // namespace fv
