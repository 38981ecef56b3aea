#pragma once

class QLineEdit;
class QPlainTextEdit;

namespace kv {

// The box's text (without trailing blanks) is selected whenever the box gets the focus, also by a
// mouse click, whose press would otherwise put the caret in place of the selection.
void SelectTextOnFocus(QLineEdit* box);
void SelectTextOnFocus(QPlainTextEdit* box);

}  // namespace kv
