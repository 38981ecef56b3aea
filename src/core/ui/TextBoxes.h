#pragma once

#include <QClipboard>
#include <QString>
#include <climits>
#include <functional>
#include <memory>
#include <optional>

#include "core/PathRefusals.h"

class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QWidget;

namespace kv {

class Interface;

// The text of the clipboard (or of the X primary selection), taken from it once: nothing when it
// holds no data or no text, or when its owner dropped it meanwhile. The one place a text box reads
// the clipboard: Qt 6.4 reads a clipboard's data again and again while it pastes, and crashes when
// another program takes or drops the clipboard in between.
std::optional<QString> ClipboardText(QClipboard::Mode mode = QClipboard::Clipboard);

// Every paste into every text box of the program (Ctrl+V, Shift+Insert, Ctrl+Shift+Insert, the
// middle button's X primary selection, the box's context menu), every drop and every text an
// input method commits passes here: the text is taken once, nothing happens when there is none,
// and text with a character the box takes from no one (a one-line box: a tab, a line break or
// another control character; a box of several lines: a tab or a control character) is refused
// whole, aloud, and the box keeps what it held; so is a paste, a drop or composed text of more
// than one character that does not fit the room the box's cap leaves (NoRoomFor). A paste or drop
// into a one-line box loses one line break at its end, as a copied spreadsheet cell or line of
// text ends. A refused drop is not taken: the program it was dragged from keeps its text, and the
// drag is over before the box says why (what a box says while a drop is handled comes after it). The
// rest goes to the box, whose own rules (the code page) then apply. Each program calls this once
// its application object exists.
void GuardEveryTextBox();

// What a box says when text put in place of `replaced` (a paste's: the box's selection) would not
// fit the room the box's cap leaves: a one-line box's maximum length (or its code-page field's
// width, when that is less), a code-page box of several lines' most characters and most lines.
// Nothing when it fits. The one rule for every box, so that a box with a cap needs no code of its
// own to refuse a paste that does not fit rather than cut it.
QString NoRoomFor(const QWidget* box, const QString& text, const QString& replaced);

// What a box says when it refuses text: its window's program's message box. A box without one
// (a chooser of the desktop's) beeps.
void GiveBoxVoice(QWidget* box, std::function<void(const QString&)> say);
void GiveBoxVoice(QWidget* box, Interface& iface);

// Says a refusal for a box. While the message is up the box is not left: an edit in place goes on
// after it, and nothing that watches the box for the user leaving it is told. Said while a drop is
// handled, it comes once the drop is over.
void SayForBox(QWidget* box, const QString& text);

// Whether a drop on a text box is being handled: what is said meanwhile must wait until it is over.
bool DropUnderWay();

// Marks a box as one for a file's or a folder's path (a PathBox is one): what is pasted or dropped
// into it is taken as it is, never composed (a name written with a letter and its accent apart
// names another file than its composed form), and text holding U+FFFD, the mark of a name's bytes
// that decoding lost, is refused aloud, naming it.
void MarkPathBox(QWidget* box);
bool HoldsPath(const QWidget* box);

// The most characters a box for a file's or a folder's path takes where no field of a file limits
// it: the longest path the system opens.
inline constexpr int kPathBoxChars = kLongestPathChars;

// Puts a path that came from outside a box (the command line, a chooser, a setting) into a
// one-line box whole, or refuses it aloud with PathTooLongMessage and leaves the box as it was: a
// path cut to fit would name another file. False when refused.
bool PutPathInBox(QLineEdit* box, const QString& path, bool folder = false);

// A paste of the clipboard's (or the primary selection's) text into a box, as the user's paste.
void PasteIntoBox(QWidget* box, QClipboard::Mode mode = QClipboard::Clipboard);

// Text put into a box as a paste puts it (checked as above). False when it was refused.
bool EnterIntoBox(QWidget* box, const QString& text);

// The box's context menu (Undo, Redo, Cut, Copy, Paste, Delete, Select All; a spin box's steps):
// the same as the toolkit's, but its Paste goes through the one paste above and building it reads
// nothing of the clipboard.
std::unique_ptr<QMenu> TextBoxMenu(QWidget* box);

// The text of a box of several lines exactly as it holds it, its lines joined by LF: unlike
// toPlainText(), a no-break space stays one.
QString BoxText(const QPlainTextEdit* box);

}  // namespace kv
