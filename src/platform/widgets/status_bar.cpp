/*
 * Finds the status bar and its labels by object name on each call, so no pointer to them is kept
 * between calls. Each setter goes from any widget of the window to its label and hands the text to
 * one helper, which sets it, shows or hides the label and tells screen readers; the getters read
 * the same label back. Where no bar is found, the setters do nothing and the getters return an
 * empty string.
 */
#include "platform/widgets/status_bar.hpp"

#include <QAccessible>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <QTimer>

namespace fv {

namespace {

constexpr const char* kNote = "StatusNote";
constexpr const char* kFindCount = "FindCount";
constexpr const char* kJob = "StatusJob";

QStatusBar* BarOf(const QWidget* window)
{
    auto* main = window ? qobject_cast<QMainWindow*>(window->window()) : nullptr;
    return main ? main->findChild<QStatusBar*>("StatusBar", Qt::FindDirectChildrenOnly) : nullptr;
}

QLabel* Place(const QWidget* window, const char* name)
{
    QStatusBar* bar = BarOf(window);
    return bar ? bar->findChild<QLabel*>(name) : nullptr;
}

QLabel* MakePlace(QStatusBar* bar, const char* name, const char* what, bool permanent)
{
    auto* label = new QLabel(bar);
    label->setObjectName(name);
    label->setAccessibleDescription(what);  // its text is what it reads
    label->setTextFormat(Qt::PlainText);
    label->hide();
    // Permanent widgets sit at the right end of the bar; the other label gets stretch 1 and so
    // takes the width that is left.
    if (permanent)
        bar->addPermanentWidget(label);
    else
        bar->addWidget(label, 1);
    return label;
}

void Show(QLabel* label, const QString& text)
{
    if (!label)
        return;
    label->setText(text);
    label->setVisible(!text.isEmpty());
    QAccessibleEvent changed(label, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
    if (!text.isEmpty()) {
        QAccessibleEvent alert(label, QAccessible::Alert);
        QAccessible::updateAccessibility(&alert);
    }
}

QString TextOf(const QLabel* label)
{
    // isHidden() and not !isVisible(): a label that was shown counts as on show even while its
    // window is hidden.
    return label && !label->isHidden() ? label->text() : QString();
}

}  // namespace

void MakeStatusBar(QWidget* window)
{
    auto* main = window ? qobject_cast<QMainWindow*>(window->window()) : nullptr;
    if (!main || BarOf(main))
        return;
    auto* bar = new QStatusBar(main);
    bar->setObjectName("StatusBar");
    bar->setAccessibleName("Status");
    bar->setSizeGripEnabled(false);
    QLabel* note = MakePlace(bar, kNote, "Note", false);
    MakePlace(bar, kFindCount, "Hits in the report on view", true);
    MakePlace(bar, kJob, "Print job", true);
    // A child of the label, so the timer goes with it and ShowStatusNote() can find it there.
    auto* hide = new QTimer(note);
    hide->setObjectName("StatusNoteTimer");
    hide->setSingleShot(true);
    hide->setInterval(kStatusNoteMs);
    QObject::connect(hide, &QTimer::timeout, note, [note] { Show(note, QString()); });
    main->setStatusBar(bar);
}

void ShowStatusNote(QWidget* window, const QString& text)
{
    QLabel* note = Place(window, kNote);
    if (!note)
        return;
    Show(note, text);
    // Starting a running timer begins its interval again: a note set 7 seconds after another still
    // gets its full 8.
    if (auto* hide = note->findChild<QTimer*>("StatusNoteTimer"))
        hide->start();
}

QString StatusNoteText(const QWidget* window)
{
    return TextOf(Place(window, kNote));
}

void ShowFindCount(QWidget* window, const QString& text)
{
    Show(Place(window, kFindCount), text);
}

QString FindCountText(const QWidget* window)
{
    return TextOf(Place(window, kFindCount));
}

void ShowJobState(QWidget* window, const QString& text)
{
    Show(Place(window, kJob), text);
}

QString JobStateText(const QWidget* window)
{
    return TextOf(Place(window, kJob));
}

}  // namespace fv
