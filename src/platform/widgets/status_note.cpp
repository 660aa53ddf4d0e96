/*
 * Keeps one label per top-level window and finds it again by its object name, so a second message
 * reuses the label and restarts its timer. The label is a child of the area it covers, which owns
 * it, and it filters that area's events to keep to the corner. Reading the text back uses the same
 * lookup.
 */
#include "platform/widgets/status_note.hpp"

#include <QAccessible>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>

#include <algorithm>

namespace fv {

namespace {

constexpr int kMargin = 8;

class StatusNote : public QLabel {
public:
    explicit StatusNote(QWidget* area) : QLabel(area), hide_(new QTimer(this))
    {
        setObjectName("StatusNote");
        setAccessibleDescription("Note");
        setFrameShape(QFrame::Box);
        setMargin(6);
        setWordWrap(false);
        setTextInteractionFlags(Qt::NoTextInteraction);
        // Clicks go through to whatever lies under the note.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // The tool-tip colours: a note reads like one in any theme.
        setAutoFillBackground(true);
        setBackgroundRole(QPalette::ToolTipBase);
        setForegroundRole(QPalette::ToolTipText);
        hide_->setSingleShot(true);
        hide_->setInterval(kStatusNoteMs);
        connect(hide_, &QTimer::timeout, this, &QWidget::hide);
        // A child gets no event of its own when its parent is resized, so the label watches the
        // area.
        area->installEventFilter(this);
        hide();
    }

    void Show(const QString& text)
    {
        setText(text);
        // Placed after setText(), since the size hint follows the text.
        Place();
        show();
        raise();
        // Starting a running timer begins its interval anew, so a replacing note gets its full
        // time.
        hide_->start();
        QAccessibleEvent changed(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&changed);
        QAccessibleEvent alert(this, QAccessible::Alert);
        QAccessible::updateAccessibility(&alert);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == parent() && event->type() == QEvent::Resize && isVisible())
            Place();
        return QLabel::eventFilter(watched, event);
    }

private:
    // Over the lower right corner of the area, as wide as the text, never
    // wider than the area.
    void Place()
    {
        const QWidget* area = parentWidget();
        // With an area 300 wide and a hint of 400, the width is 300 - 16 = 284 and the left edge
        // 300 - 8 - 284 = 8.
        const int width = std::min(sizeHint().width(), area->width() - 2 * kMargin);
        const int height = sizeHint().height();
        setGeometry(area->width() - kMargin - width, area->height() - kMargin - height, width, height);
    }

    QTimer* hide_;
};

// Where the note shows: the client area of a main window, else the window.
QWidget* NoteArea(QWidget* window)
{
    if (auto* main = qobject_cast<QMainWindow*>(window); main && main->centralWidget())
        return main->centralWidget();
    return window;
}

StatusNote* FindNote(const QWidget* window)
{
    return window ? dynamic_cast<StatusNote*>(window->window()->findChild<QLabel*>("StatusNote")) : nullptr;
}

}  // namespace

void ShowStatusNote(QWidget* window, const QString& text)
{
    if (!window)
        return;
    StatusNote* note = FindNote(window);
    if (!note)
        note = new StatusNote(NoteArea(window->window()));
    note->Show(text);
}

QString StatusNoteText(const QWidget* window)
{
    const StatusNote* note = FindNote(window);
    // isHidden() looks at the note's own state, so the text still reads while the window itself is
    // not visible.
    return note && !note->isHidden() ? note->text() : QString();
}

}  // namespace fv
