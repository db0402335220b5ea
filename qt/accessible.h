// The game's windows and controls as a screen reader sees them.
#pragma once

#include <QString>

namespace thl {

// Teaches Qt's accessibility how to present the game's own widgets: a screen is a window whose
// children are its controls less the secrets of the mouse and the labels that name another
// control (read with that control, once); a label or picture that the player clicks, and a
// button, is a button with a press action that Enter and Space give too; a window's heading is a
// heading. Installed once, before the first window is built.
void installGameAccessibility();

// A caption as a screen reader says it: its parts, set apart by runs of blanks on the screen, one
// pause apart, and a row of stars as their count ("市中心      ★" → "市中心，一星").
QString spokenCaption(const QString& caption);

}  // namespace thl
