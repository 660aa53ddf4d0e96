#pragma once
// A blank item of a menu bar that only pushes the items after it to the
// right: shown as an empty, disabled item, skipped by the keyboard (the bar
// passes over disabled items) and by screen readers (it reads as a hidden
// separator, not as a "blank" item).
class QAction;
class QMenuBar;

namespace fv {

QAction* AddMenuBarSpacer(QMenuBar* bar);

// Whether the action is such a spacer.
bool IsMenuBarSpacer(const QAction* action);

}  // namespace fv
