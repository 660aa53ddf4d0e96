#pragma once
// Windows that open inside the screen: a window's frame (title bar and
// borders included) placed within the available area of its screen, the
// part that panels and docks leave free.
class QWidget;
class QRect;
class QSize;

namespace fv {

// The window's frame as it stands, or, before it was first shown, as the
// window system will frame it (estimated from another shown window, or from
// the style's title bar height).
QRect FrameOf(const QWidget* window);

// Centres the window's frame in the available area of the screen that holds
// `screenOf` (the window's own screen when null). A frame larger than the
// area keeps its top left corner inside, so that its title bar stays reachable.
void CentreOnScreen(QWidget* window, const QWidget* screenOf = nullptr);

// Moves the window, as little as needed, so that its frame lies inside the
// available area of its screen (after the window grew); a frame larger than
// the area keeps its top left corner inside.
void KeepOnScreen(QWidget* window);

// Gives a main window a client area of `clientSize` (the menu bar above it
// and the status bar below add their heights) and the window the size that
// holds them, as far as the available area of its screen leaves room for
// the window's frame: on a smaller screen, or at a larger scale, the window
// takes the room there is and its client area scrolls inside it. The client
// area is the central widget, or the widget of a central scroll area. Moves
// the window inside the area afterwards (KeepOnScreen).
void FitClientArea(QWidget* window, const QSize& clientSize);

// The client area's size, as FitClientArea last gave it.
QSize ClientAreaSize(const QWidget* window);

// The part of a client area in sight, in its own coordinates: all of it,
// unless it scrolls.
QRect ClientAreaInSight(const QWidget* client);

// Scrolls the client area of `widget`'s main window, when it scrolls, so
// that the widget is in sight.
void ScrollIntoSight(QWidget* widget);

// Centres the window's frame on the frame of `over` (as a dialog opens over
// the window it belongs to), then moves it inside the available area of the
// screen `over` is on.
void CentreOnWindow(QWidget* window, const QWidget* over);

// From this call on, every dialog of the program opens centred on the window
// it belongs to and inside the available area of that window's screen: the
// program's own dialogs, the prompts and message boxes, the printer, file and
// preview dialogs. Once per run is enough; further calls do nothing.
void KeepDialogsOnScreen();

}  // namespace fv
