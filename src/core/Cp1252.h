#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

namespace kv {

// Record text on disk is single-byte Windows-1252. These convert it to and from QString.
// The five bytes that code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the
// C1 control characters of the same value, so every byte survives a round trip.
QString FromCp1252(QByteArrayView bytes);

// One of those five bytes: no text of the code page holds it.
constexpr bool IsUndefinedCp1252Byte(unsigned char b) {
    return b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
}

// The text as the code page's bytes, or nothing when a character has no byte there: a character
// is never stored as another one (a '?'), the caller refuses the text aloud instead.
std::optional<QByteArray> ToCp1252(const QString& text);

// Logs, in the category below, that a record field refused a text for characters outside the
// code page (which ones; never the text, which may be a password). Text reaching a field should
// have been refused where it was typed or read, so this marks a fault; the tests fail on it.
void LogRefusedRecordText(const QString& text);
inline constexpr const char* kCodePageLogCategory = "kv.codepage";

// A letter of the code page as other programs may write it: as its letter and a combining mark
// ("e" and U+0308 for "ë"), or as another character that stands for it (the Angstrom sign for
// "Å"). Derived once from the code page's letters by Unicode's canonical equivalence, and the one
// table of them: the text boxes, the web picks loader and the generated entry scripts all compose
// by it, so that a name reads alike wherever it is typed, pasted, loaded or posted.
struct Cp1252Composition {
    QString sequence;  // what is written
    QChar letter;      // the letter of the code page it makes
};
// Ordered by the letter's byte, then by sequence.
const QList<Cp1252Composition>& Cp1252Compositions();

// Text from outside (a paste, a line of a file in UTF-8) as the pool judges and stores it: every
// sequence of the table above, taken from left to right and the longest first, is the letter it
// makes; the rest is left as it is (text of the code page always is). What stays outside the code
// page is refused by whoever takes the text, as any other such character is.
QString Composed(const QString& text);
QString FromUtf8Composed(QByteArrayView bytes);

// True when every character of the text has a byte in the code page.
bool FitsCp1252(const QString& text);

// The characters of the text that have no byte in the code page, each once, in order.
QString OutsideCp1252(const QString& text);

// The sentence that names the characters of a text that the code page has no byte for, for a
// failure's message: "The characters 'ż', 'ł' cannot be stored in the Western European character
// set (Windows-1252)."
QString OutsideCp1252Text(const QString& text);

// What a text box says when it refuses text (typed, pasted or put in by the program) because it
// holds such characters: nothing of that text was entered, and the message says so.
QString Cp1252RefusalMessage(const QString& refusedText);

// What a password box says when it refuses such text, or a control character: it repeats none of
// it, and names no pool (a password is kept in the password store).
QString PasswordRefusalMessage(bool controlCharacter = false);

// Whether a character is a line break as a box takes it: LF, CR, and the line and paragraph
// separators of other programs' text. (NEL, U+0085, is one of the C1 control characters, and
// named so.)
bool IsLineBreak(char32_t c);

// Whether a character is one of the control characters (C0, DEL and C1: a tab, CR, LF, U+0085...).
bool IsControlCharacter(char32_t c);

// The characters of a text that a box refuses whatever character set it keeps, each once, in
// order: a one-line box every control character and line break (LF, CR, U+2028, U+2029); a box of
// several lines the control characters that are no line break.
QString RefusedInBox(const QString& text, bool multiLine);

// What a box says when it refuses a typed, pasted, dropped or composed text for such characters:
// nothing of it was entered; the text is quoted with what cannot be seen shown, and each refused
// character is named.
QString ControlRefusalMessage(const QString& refusedText, bool multiLine);

// What a text box says when a paste (or a drop) would make its text longer than it takes: nothing
// of it was entered. A multi-line box counts a line break as the two characters it is stored as.
QString TooLongRefusalMessage(int maxChars, bool multiLine = false);

// What a box of numbers says when a paste (or a drop) would leave it holding a number outside the
// range it takes, or no number: nothing of it was entered.
QString RangeRefusalMessage(const QString& refusedText, const QString& lowest, const QString& highest);

// What a box of several lines says when a paste (or a drop) would give it more lines than it
// takes: nothing of it was entered.
QString TooManyLinesRefusalMessage(int maxLines);

// A character as a message names it: "the character 'ż'", or, for one that cannot be seen, "a
// tab", "a line break", "a blank", "a control character (U+0007)", "an invisible character
// (U+200B)".
QString NamedCharacter(char32_t c);

// A text as a message quotes it: each character that cannot be seen but a plain blank is shown by
// its name in brackets ("[tab]", "[line break]", "[U+0085]", "[U+200B]").
QString ShownText(const QString& text);

// The text as the code page's bytes, a character outside it as an HTML numeric character
// reference ("&#1048;"), as a browser sends such a character in a form of this code page: the
// readers of entries find and refuse it instead of taking a "?".
QByteArray ToCp1252WithReferences(const QString& text);

// The text with each HTML numeric character reference ("&#1055;", "&#x41F;") as the character it
// stands for, for showing: a player's comment shows its letters.
QString FromCharacterReferences(const QString& text);

// Whether bytes of record text hold an HTML numeric character reference ("&#1048;", "&#x418;"):
// what a browser sends for a character outside the code page from a form of that code page.
bool HoldsCharacterReference(QByteArrayView bytes);

// Whether a whole file is UTF-8: every byte above 127 stands in a whole UTF-8 sequence, and there
// is at least one. A file is read in one character set or the other as a whole, never field by
// field. A file that is no UTF-8 is the code page's; one that is may be either, as text of the code
// page forms such sequences by chance ("CAFÉ’S" does): the web picks loader then reads a file as
// its sign says, or asks. Posts are never judged by their bytes: the entry page sends a sign of its
// own (core/EntryPage.h).
bool IsUtf8File(QByteArrayView bytes);

// A text file the organiser writes and names to the program (a custom HTML header or footer, a
// Rules, Prizes or News file, a team list, a text message in place of a bracket file), from its
// whole bytes: read as UTF-8 where the whole file is UTF-8 (IsUtf8File; a byte order mark at its
// start is no text of it), else as the code page, whatever editor wrote it. What it holds
// outside the code page stays as it is: whoever takes the text refuses or shows it.
QString FromTextFile(QByteArrayView bytes);

}  // namespace kv
