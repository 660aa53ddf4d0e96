#pragma once
// A short-lived note at the foot of a window, saying what a command did
// ("Saved ... to ...") without asking for an answer: it shows over the lower
// right corner of the window's client area, goes by itself after a few
// seconds, and is announced to screen readers. A new note replaces the one
// on show.
#include <QString>

class QWidget;

namespace fv {

inline constexpr int kStatusNoteMs = 8000;

// Shows `text` as the note of `window` (the top-level window of any widget
// given); the note's label is named "StatusNote".
void ShowStatusNote(QWidget* window, const QString& text);

// The text of the window's note while it is on show; empty otherwise.
QString StatusNoteText(const QWidget* window);

}  // namespace fv
