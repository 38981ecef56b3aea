#pragma once

#include <QPlainTextEdit>
#include <QValidator>
#include <functional>

class QLineEdit;

namespace kv {

class Interface;

// Typed text must have a byte in code page 1252 for every character and fit the record field it
// is stored in. The width is counted in bytes of that code page, which is one per character.
class Cp1252Validator : public QValidator {
    Q_OBJECT
public:
    explicit Cp1252Validator(int maxBytes, QObject* parent = nullptr);
    State validate(QString& input, int& pos) const override;
    int MaxBytes() const { return maxBytes_; }
    // The characters outside the code page of the last text refused, once.
    QString TakeRefused() const;
    // The whole text last refused for such characters, as the box would have held it.
    QString RefusedText() const { return refusedText_; }

private:
    int maxBytes_;
    mutable QString refused_;
    mutable QString refusedText_;
};

// How a code-page box treats what it is given.
struct FieldRules {
    // Typing stops at the width; false shows a longer value already stored whole.
    bool limitLength = true;
    // Text the program puts into the box (a chosen file or folder) is refused like typed text. A
    // box whose value is kept outside the pool (a preference) may show such text as it is.
    bool refuseProgramText = true;
    // What the box says of text it refuses for such characters, given what was typed, pasted or put
    // in and the whole text the box would then have held; the code page's refusal when empty.
    std::function<QString(const QString& refused, const QString& whole)> refusal = {};
};

// Puts the validator on a text box, and the maximum length unless the rules say otherwise. Text
// with a character outside the code page, typed, pasted, dropped or put in by the program, is
// refused whole with a message that says so and names it (through showMessage, or the program's
// message box), and the box keeps what it held; a password box names nothing of what it refused.
// A paste or drop longer than the box has room for is refused whole too, by the paste guard
// (NoRoomFor, which reads the width from here); a key typed into a full box is refused without a
// word.
// While a refusal's message is up the box is not left: an edit in place goes on after it, and
// nothing that watches the box for the user leaving it is told.
void RestrictToField(QLineEdit* box, int maxBytes, std::function<void(const QString&)> showMessage,
                     FieldRules rules = {});
void RestrictToField(QLineEdit* box, int maxBytes, Interface& iface, FieldRules rules = {});

// The multi-line text box for text that goes into the pool or a written file (news, messages,
// comments): the same rules and messages as RestrictToField's boxes, for text typed, pasted,
// dropped, entered through an input method or put in by the program. It keeps line breaks and
// refuses tabs and the other control characters (Tab moves on to the next control).
class Cp1252TextEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    Cp1252TextEdit(std::function<void(const QString&)> showMessage, QWidget* parent = nullptr);
    Cp1252TextEdit(Interface& iface, QWidget* parent = nullptr);

    // The most characters the box holds, counted as the text is stored: a line break as the two
    // characters (CR LF) it is written as. A paste, drop or composed text that would make the
    // text longer is refused whole with a message that says how much the box takes (NoRoomFor),
    // and the box keeps its text and caret; a key typed into a full box is refused without a word;
    // text the program puts in is cut to it. No limit (-1) unless set.
    void SetMaxLength(int characters);
    int MaxLength() const { return maxLength_; }
    // The most lines the box holds: a paste, drop or composed text that would make more is refused
    // whole with a message that says so; Enter on the last line beeps; text the program puts in
    // is cut to them. No limit (-1) unless set.
    void SetMaxLines(int lines);
    int MaxLines() const { return maxLines_; }
    // The length of a text as it is stored, a line break counting two.
    static qsizetype StoredLength(const QString& text);
    // Whether putting text in place of `replaced` would make the box's text longer, or of more
    // lines, than it takes.
    bool TooLong(const QString& text, const QString& replaced) const;
    bool TooManyLines(const QString& text, const QString& replaced) const;

    // Text put in where the caret is, as a paste puts it: refused whole, with the message that
    // says why, when it holds a character the box refuses or does not fit. False then.
    bool EnterText(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    static qsizetype LineBreaks(const QString& text);
    void Say(const QString& text);
    // True (and the message shown) when the text holds a character the box refuses.
    bool Refused(const QString& text);
    // The text a key puts into the box: its character, a line break for Enter, nothing for a key
    // that moves, deletes or is a shortcut.
    QString KeyText(const QKeyEvent* event) const;
    void TextChanged();

    std::function<void()> beep_;
    int maxLength_ = -1;
    int maxLines_ = -1;
    QString kept_;  // the text as it last fitted
    bool restoring_ = false;
};

}  // namespace kv
