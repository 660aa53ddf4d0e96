#pragma once
// A blank item of a menu bar that only pushes the items after it to the
// right: shown as an empty, disabled item, skipped by the keyboard (the bar
// passes over disabled items) and by screen readers (it reads as a hidden
// separator, not as a "blank" item). And the menu bar opened from the keyboard.
class QAction;
class QMenuBar;

namespace fv {

QAction* AddMenuBarSpacer(QMenuBar* bar);

// Whether the action is such a spacer.
bool IsMenuBarSpacer(const QAction* action);

// From now on the bar's spacers give way, as many as needed, whenever the
// bar is too narrow for its items (a larger font, a narrower window), so that
// no item folds into the bar's overflow menu; they come back when there is room.
void KeepMenuBarItemsInSight(QMenuBar* bar);

// Opens the menu bar from the keyboard (F10), its item `first` active (and
// its menu open), with the bar in the keyboard mode that a press of Alt
// gives it: Left and Right then go along every item of the bar, those without
// a menu included, around both ends, Enter or Down opens or runs the item,
// and Escape gives the focus back to where it was.
void OpenMenuBarByKeyboard(QMenuBar* bar, QAction* first);

}  // namespace fv
