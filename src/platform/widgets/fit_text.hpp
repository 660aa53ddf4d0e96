#pragma once
// Texts kept whole in the controls of a window laid out at fixed places: a
// label or a push button whose text, in the theme's font (a larger system
// font, say), would be wider or higher than its room is drawn in a smaller
// size of that font, down to kLeastTextPoints, and in the theme's size again
// once the text fits. The control's own font choices (bold) stay.
class QWidget;

namespace fv {

inline constexpr double kLeastTextPoints = 6.0;

// From now on, whatever text the control is given and whatever font the
// theme sets; a font given in pixels is the control's own and left alone.
void KeepTextInside(QWidget* control);

// Whether the control's text, in its current font, fits its room.
bool TextFitsInside(const QWidget* control);

}  // namespace fv
