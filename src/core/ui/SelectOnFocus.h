#pragma once

class QEvent;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace kv {

// The box's text (without trailing blanks) is selected whenever the focus enters the box, also by
// a mouse click, whose press would otherwise put the caret in place of the selection. When the
// focus only comes back to the box, from a message shown over its window (a refused character's),
// a menu or another program, the text is left as the user left it: the caret where it was and no
// selection, so that the next key goes on from there instead of replacing everything.
void SelectTextOnFocus(QLineEdit* box);
void SelectTextOnFocus(QPlainTextEdit* box);

// For a window that does more than select when a box gets the focus: whether this focus-in event
// brings the focus into the box (true) or only back to it, as above (false). From its first call
// on, the box's focus-out events are watched to tell the two apart.
bool FocusEntersBox(QWidget* box, const QEvent* event);

// For a focus-out kept from the box (while the box's refusal is shown): counts it as one the box
// saw, so that the focus coming back is told apart as above.
void CountFocusOut(QWidget* box, const QEvent* event);

}  // namespace kv
