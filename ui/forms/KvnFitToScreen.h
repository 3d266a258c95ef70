#pragma once

class QWidget;

// Sizes a top-level window before it opens: to the room its content asks for, or to its design
// size when that is larger, never past the available area of its screen (what the screen leaves
// beside task bars). Its minimum size is held within that area too, so that no window opens with
// its edge beyond the screen; what still does not fit scrolls inside the window.
void FitToScreen(QWidget& window);

// Lets a window whose content needs more room than its screen has scroll that content: the
// window's layout moves into a scroll area filling the window (its menu bar stays on top) and
// the window is sized within the screen. A window that fits is left as it is.
void ScrollWhenLargerThanScreen(QWidget& window);

// Moves a window placed partly beyond the available area of its screen (a child window opened
// over the lower half of its master) back inside it, its frame included; a window larger than
// the area keeps its top left corner on the screen. A window sized past the room the screen leaves
// is first made smaller (down to its minimum).
void KeepInsideScreen(QWidget& window);
