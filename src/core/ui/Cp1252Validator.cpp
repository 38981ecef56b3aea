#include "core/ui/Cp1252Validator.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <memory>
#include <utility>

#include "core/Cp1252.h"
#include "core/Interface.h"
#include "core/ui/SelectOnFocus.h"
#include "core/ui/TextBoxes.h"

namespace kv {

namespace {

// What a change put into a text: the part of after that is not before's, found between their
// common start and common end (a replaced selection, a paste, a typed key). Whole characters:
// neither end splits a surrogate pair.
QString InsertedText(const QString& before, const QString& after) {
    const qsizetype shorter = std::min(before.size(), after.size());
    qsizetype start = 0;
    while (start < shorter && before[start] == after[start]) ++start;
    if (start > 0 && after[start - 1].isHighSurrogate()) --start;
    qsizetype end = 0;
    while (end < shorter - start && before[before.size() - 1 - end] == after[after.size() - 1 - end]) ++end;
    if (end > 0 && after[after.size() - end].isLowSurrogate()) --end;
    return after.mid(start, after.size() - start - end);
}

std::function<void(const QString&)> MessageBoxOf(Interface& iface) {
    return [&iface](const QString& text) { iface.ShowMessage(text); };
}

}  // namespace

Cp1252Validator::Cp1252Validator(int maxBytes, QObject* parent) : QValidator(parent), maxBytes_(maxBytes) {}

QValidator::State Cp1252Validator::validate(QString& input, int&) const {
    // Kept until the box asks: the box may look at its restored text before it says that it
    // refused the change.
    const QString outside = OutsideCp1252(input);
    if (!outside.isEmpty()) {
        refused_ = outside;
        refusedText_ = input;
        return Invalid;
    }
    return maxBytes_ >= 0 && input.size() > maxBytes_ ? Invalid : Acceptable;
}

QString Cp1252Validator::TakeRefused() const {
    return std::exchange(refused_, QString());
}

void RestrictToField(QLineEdit* box, int maxBytes, std::function<void(const QString&)> showMessage, FieldRules rules) {
    GiveBoxVoice(box, std::move(showMessage));
    if (rules.limitLength) box->setMaxLength(maxBytes);
    auto* validator = new Cp1252Validator(maxBytes, box);
    box->setValidator(validator);
    // The box's text before a change: what a refused change gives way to. It always fits unless
    // the box shows a preference as it was given.
    auto held = std::make_shared<QString>(box->text());
    // What the box says of text it refused for characters it cannot store: a password box names
    // none of them.
    const auto refusal = [box, own = rules.refusal](const QString& text, const QString& whole) {
        if (box->echoMode() != QLineEdit::Normal) return PasswordRefusalMessage();
        return own ? own(text, whole) : Cp1252RefusalMessage(text);
    };
    QObject::connect(box, &QLineEdit::textChanged, validator,
                     [box, validator, held, rules, refusal](const QString& text) {
                         // A text set by the program is no typing the box refused.
                         validator->TakeRefused();
                         if (FitsCp1252(text) || !rules.refuseProgramText) {
                             *held = text;
                             return;
                         }
                         // The program's text is refused whole.
                         box->setText(*held);
                         SayForBox(box, refusal(text, text));
                     });
    // A box that refused a full field's extra letter says nothing (a paste or drop that does not
    // fit was refused aloud before it came); one that refused a character it cannot store says
    // so, and names what was left out when more than that was typed or pasted. (A text the program
    // puts in is refused too, but is told of above: the box's edit history, which the program's
    // text clears, tells the two apart.)
    QObject::connect(box, &QLineEdit::inputRejected, box, [box, validator, held, refusal] {
        if (validator->TakeRefused().isEmpty() || !box->isUndoAvailable()) return;
        const QString put = InsertedText(*held, validator->RefusedText());
        // A box that already held such text (a preference) refuses any change to it.
        SayForBox(box, refusal(FitsCp1252(put) ? validator->RefusedText() : put, validator->RefusedText()));
    });
}

void RestrictToField(QLineEdit* box, int maxBytes, Interface& iface, FieldRules rules) {
    RestrictToField(box, maxBytes, MessageBoxOf(iface), rules);
}

Cp1252TextEdit::Cp1252TextEdit(std::function<void(const QString&)> showMessage, QWidget* parent)
    : QPlainTextEdit(parent), beep_([] { QApplication::beep(); }) {
    GiveBoxVoice(this, std::move(showMessage));
    // Tab moves on to the next control: a tab is no character these texts hold.
    setTabChangesFocus(true);
    // First of the box's handlers, so that the window's own see only text that fits.
    connect(this, &QPlainTextEdit::textChanged, this, &Cp1252TextEdit::TextChanged);
}

Cp1252TextEdit::Cp1252TextEdit(Interface& iface, QWidget* parent) : Cp1252TextEdit(MessageBoxOf(iface), parent) {
    beep_ = [&iface] { iface.Ui().Beep(); };
}

void Cp1252TextEdit::SetMaxLength(int characters) {
    maxLength_ = characters;
    TextChanged();
}

void Cp1252TextEdit::SetMaxLines(int lines) {
    maxLines_ = lines;
    TextChanged();
}

qsizetype Cp1252TextEdit::StoredLength(const QString& text) {
    qsizetype length = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // CR LF is one line break in the box, as a lone CR or LF is, and as the box's own
        // paragraph and line separators are.
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) ++i;
        length += IsLineBreak(c.unicode()) ? 2 : 1;
    }
    return length;
}

qsizetype Cp1252TextEdit::LineBreaks(const QString& text) {
    qsizetype breaks = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) ++i;
        if (IsLineBreak(text.at(i).unicode())) ++breaks;
    }
    return breaks;
}

void Cp1252TextEdit::Say(const QString& text) {
    SayForBox(this, text);
}

bool Cp1252TextEdit::Refused(const QString& text) {
    if (!RefusedInBox(text, true).isEmpty()) {
        Say(ControlRefusalMessage(text, true));
        return true;
    }
    if (FitsCp1252(text)) return false;
    Say(Cp1252RefusalMessage(text));
    return true;
}

bool Cp1252TextEdit::TooLong(const QString& text, const QString& replaced) const {
    if (maxLength_ < 0) return false;
    return StoredLength(BoxText(this)) - StoredLength(replaced) + StoredLength(text) > maxLength_;
}

bool Cp1252TextEdit::TooManyLines(const QString& text, const QString& replaced) const {
    if (maxLines_ < 0) return false;
    return LineBreaks(BoxText(this)) - LineBreaks(replaced) + LineBreaks(text) + 1 > maxLines_;
}

bool Cp1252TextEdit::EnterText(const QString& given) {
    if (isReadOnly()) return false;
    // Another program's line and paragraph separators are line breaks here.
    QString text = given;
    text.replace(QChar::LineSeparator, QLatin1Char('\n')).replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    if (Refused(text)) return false;
    if (const QString noRoom = NoRoomFor(this, text, textCursor().selectedText()); !noRoom.isEmpty()) {
        Say(noRoom);
        return false;
    }
    insertPlainText(text);
    return true;
}

QString Cp1252TextEdit::KeyText(const QKeyEvent* event) const {
    const bool control =
        event->modifiers().testFlag(Qt::ControlModifier) && !event->modifiers().testFlag(Qt::AltModifier);
    if (control) return {};
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return QStringLiteral("\n");
    const QString text = event->text();
    if (text.isEmpty()) return {};
    if (text.at(0) == QLatin1Char('\t')) return tabChangesFocus() ? QString() : text;
    return text.at(0).isPrint() ? text : QString();
}

void Cp1252TextEdit::keyPressEvent(QKeyEvent* event) {
    if (isReadOnly()) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    const QString text = KeyText(event);
    const QString replaced = textCursor().selectedText();
    // A full box takes no more keys, as a one-line box at its width does, without a word; a line
    // break past the box's lines is refused with a beep.
    if (Refused(text) || TooLong(text, replaced)) {
        event->accept();
        return;
    }
    const bool lineBreak = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (lineBreak && TooManyLines(text, replaced)) {
        beep_();
        event->accept();
        return;
    }
    if (lineBreak && event->modifiers().testFlag(Qt::ShiftModifier)) {
        // Shift+Enter would put a line separator in the line; a line break is what the text holds.
        QKeyEvent plain(event->type(), event->key(), event->modifiers() & ~Qt::ShiftModifier, event->text(),
                        event->isAutoRepeat(), static_cast<ushort>(event->count()));
        QPlainTextEdit::keyPressEvent(&plain);
        event->setAccepted(plain.isAccepted());
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void Cp1252TextEdit::inputMethodEvent(QInputMethodEvent* event) {
    const QString commit = event->commitString();
    const QString replaced = textCursor().selectedText();
    // (Composed text of more than one character that does not fit was refused aloud by the paste
    // guard; a single character is refused as a typed key is.)
    if (isReadOnly() || commit.isEmpty() ||
        (!Refused(commit) && !TooLong(commit, replaced) && !TooManyLines(commit, replaced))) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    // The composition goes on; only the refused text is not committed.
    QInputMethodEvent kept(event->preeditString(), event->attributes());
    QPlainTextEdit::inputMethodEvent(&kept);
    event->accept();
}

bool Cp1252TextEdit::canInsertFromMimeData(const QMimeData* source) const {
    return source && source->hasText();
}

void Cp1252TextEdit::insertFromMimeData(const QMimeData* source) {
    // A paste or drop is taken whole or not at all, as a one-line box takes it, and its data is read
    // once: what the toolkit would read again may be gone by then.
    const QString text = source ? source->text() : QString();
    if (!text.isEmpty()) EnterText(text);
}

void Cp1252TextEdit::TextChanged() {
    if (restoring_) return;
    QString text = BoxText(this);
    if (!FitsCp1252(text)) {
        // Put in by the program (typing, pasting and dropping are refused before they change it),
        // and refused whole.
        restoring_ = true;
        setPlainText(kept_);
        moveCursor(QTextCursor::End);
        restoring_ = false;
        Say(Cp1252RefusalMessage(text));
        return;
    }
    const auto fits = [this](const QString& t) {
        return (maxLength_ < 0 || StoredLength(t) <= maxLength_) && (maxLines_ < 0 || LineBreaks(t) < maxLines_);
    };
    if (!fits(text)) {
        // The program's text (a stored one, or a limit set after it) is cut to what the box takes.
        while (!text.isEmpty() && !fits(text)) text.chop(1);
        restoring_ = true;
        setPlainText(text);
        moveCursor(QTextCursor::End);
        restoring_ = false;
    }
    kept_ = text;
}

}  // namespace kv
