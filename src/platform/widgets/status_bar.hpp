#pragma once
// The status bar at the foot of a main window, below its client area. It
// says what the window's commands did and do, without asking for an answer,
// in three places, left to right:
//   - the note: what a command just did ("Saved as PDF: ...", "PRINT: 91
//     sheets sent to Laser."); a new note replaces the one on show, and a
//     note goes by itself after kStatusNoteMs;
//   - the find count of the report on view ("3 of 17", "No hits"), while
//     the find bar is open;
//   - the job's state: what a job under way is doing or last did ("printing
//     on Laser (sheet 12 of 91)", "printed"); it stays until it is replaced
//     or cleared.
// Each place is a label with its object name ("StatusNote", "FindCount",
// "StatusJob"), hidden while it is empty, and each change is told to screen
// readers. The functions take any widget of a main window; a window that is
// not a main window has no status bar, and they do nothing for it.
#include <QString>

class QWidget;

namespace fv {

inline constexpr int kStatusNoteMs = 8000;

// Gives the main window of `window` its status bar (once; further calls do
// nothing). The status bar's height adds to the window's client area.
void MakeStatusBar(QWidget* window);

// The note: replaces the one on show.
void ShowStatusNote(QWidget* window, const QString& text);
// The text of the window's note while it is on show; empty otherwise.
QString StatusNoteText(const QWidget* window);

// The find count; an empty text clears it.
void ShowFindCount(QWidget* window, const QString& text);
QString FindCountText(const QWidget* window);

// The job's state; an empty text clears it.
void ShowJobState(QWidget* window, const QString& text);
QString JobStateText(const QWidget* window);

}  // namespace fv
