#include "core/ui/TextBoxes.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDoubleSpinBox>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QValidator>
#include <algorithm>
#include <utility>

#include "core/Cp1252.h"
#include "core/Interface.h"
#include "core/PathRefusals.h"
#include "core/ui/Cp1252Validator.h"
#include "core/ui/SelectOnFocus.h"
#include "platform/PathText.h"

namespace kv {

namespace {

constexpr const char* kVoiceName = "kvBoxVoice";
constexpr const char* kPathProperty = "kvHoldsPath";

// While a drop is handled, what a box says waits until the drop has ended: a message shown in the
// middle of it would keep the drag under way (the program it came from waits for the drop's end,
// holding the mouse, and takes the next click for the drop), so the message comes once the drag
// is over, as a paste's does once the paste is refused.
int heldVoices = 0;
struct HoldVoices {
    HoldVoices() { ++heldVoices; }
    ~HoldVoices() { --heldVoices; }
    HoldVoices(const HoldVoices&) = delete;
    HoldVoices& operator=(const HoldVoices&) = delete;
};

class BoxVoice : public QObject {
public:
    BoxVoice(std::function<void(const QString&)> say, QObject* parent) : QObject(parent), say(std::move(say)) {
        setObjectName(QString::fromLatin1(kVoiceName));
    }
    std::function<void(const QString&)> say;
};

BoxVoice* VoiceOf(const QWidget* box) {
    return box ? dynamic_cast<BoxVoice*>(
                     box->findChild<QObject*>(QString::fromLatin1(kVoiceName), Qt::FindDirectChildrenOnly))
               : nullptr;
}

// The focus a refusal's message takes comes back to the box when it closes: the user has not left
// the box. So the box's focus-out is kept from the box and from whatever watches it: an item
// view would end an edit in place (and delete its editor under the key still being handled), a
// window would act as if the user had moved on. Only whether the focus left with the window is
// kept, for the selection on entering.
class KeepBox : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::FocusOut) return false;
        CountFocusOut(static_cast<QWidget*>(watched), event);
        return true;
    }
};

bool IsTextEdit(const QWidget* w) {
    return qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w);
}

// The text box an event's receiver stands for: the box itself, an editable combo's or a spin
// box's line (which get the keys for it), or a box of several lines whose viewport gets the mouse.
QWidget* BoxOf(QObject* receiver) {
    auto* w = qobject_cast<QWidget*>(receiver);
    if (!w) return nullptr;
    if (qobject_cast<QLineEdit*>(w) || IsTextEdit(w)) return w;
    if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->isEditable() ? combo->lineEdit() : nullptr;
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(w))
        return spin->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    if (QWidget* parent = w->parentWidget(); parent && IsTextEdit(parent)) {
        const auto* area = static_cast<const QAbstractScrollArea*>(parent);
        if (area->viewport() == w) return parent;
    }
    return nullptr;
}

bool Editable(const QWidget* box) {
    if (!box || !box->isEnabled()) return false;
    if (const auto* line = qobject_cast<const QLineEdit*>(box)) return !line->isReadOnly();
    if (const auto* lines = qobject_cast<const QPlainTextEdit*>(box)) return !lines->isReadOnly();
    if (const auto* rich = qobject_cast<const QTextEdit*>(box)) return !rich->isReadOnly();
    return false;
}

bool MultiLine(const QWidget* box) {
    return IsTextEdit(box);
}

bool IsPassword(const QWidget* box) {
    const auto* line = qobject_cast<const QLineEdit*>(box);
    return line && line->echoMode() != QLineEdit::Normal;
}

// The refusal of a text with characters the box takes from no one.
QString RefusalOf(const QWidget* box, const QString& text) {
    return IsPassword(box) ? PasswordRefusalMessage(true) : ControlRefusalMessage(text, MultiLine(box));
}

QString TextOf(const QWidget* box) {
    if (const auto* line = qobject_cast<const QLineEdit*>(box)) return line->text();
    if (const auto* lines = qobject_cast<const QPlainTextEdit*>(box)) return BoxText(lines);
    if (const auto* rich = qobject_cast<const QTextEdit*>(box)) return rich->toPlainText();
    return {};
}

QString SelectedText(const QWidget* box) {
    if (const auto* line = qobject_cast<const QLineEdit*>(box)) return line->selectedText();
    if (const auto* lines = qobject_cast<const QPlainTextEdit*>(box)) return lines->textCursor().selectedText();
    if (const auto* rich = qobject_cast<const QTextEdit*>(box)) return rich->textCursor().selectedText();
    return {};
}

// A box takes a paste's or a drop's text with its letters composed (an "e" and a combining
// diaeresis, as some systems write "ë", are the "ë" the pool keeps). A one-line box takes it
// without the one line break at its end that a copied spreadsheet cell, or a line copied from a
// terminal or an editor, ends with. A line break alone is no such line: it is refused as any other.
QString AsPasted(const QWidget* box, const QString& given) {
    // A path is taken as it is: composed, a name written with a letter and its accent apart would
    // name another file.
    const QString text = HoldsPath(box) ? given : Composed(given);
    if (MultiLine(box)) return text;
    const qsizetype end = text.endsWith(QLatin1String("\r\n")) ? 2 : text.endsWith(QLatin1Char('\n')) ? 1 : 0;
    return end == 0 || end == text.size() ? text : text.chopped(end);
}

// The most characters a one-line box takes: its maximum length, or its code-page field's width when
// that is less.
int MostCharacters(const QLineEdit* line) {
    int most = line->maxLength();
    if (const auto* field = qobject_cast<const Cp1252Validator*>(line->validator()); field && field->MaxBytes() >= 0)
        most = std::min(most, field->MaxBytes());
    return most;
}

// The text a one-line box would hold with `text` put in: where a drop at `at` puts it, else in
// place of its selection or at its caret.
QString LineAfter(QLineEdit* line, const QString& text, const std::optional<QPoint>& at) {
    QString after = line->text();
    if (at) return after.insert(line->cursorPositionAt(*at), text);
    if (line->hasSelectedText()) return after.replace(line->selectionStart(), line->selectedText().size(), text);
    return after.insert(line->cursorPosition(), text);
}

// What a box of numbers (a spin box's line, or a box whose rule is a range of whole numbers) says
// when `given`, put in as `text`, would leave it holding a number outside its range or no number.
// Nothing for any other box, nor for a text that only begins a number (a minus sign).
QString OutOfRange(QWidget* box, const QString& given, const QString& text, const std::optional<QPoint>& at) {
    auto* line = qobject_cast<QLineEdit*>(box);
    const QValidator* rule = line ? line->validator() : nullptr;
    const auto* spin = line ? qobject_cast<const QAbstractSpinBox*>(line->parentWidget()) : nullptr;
    const auto* whole = qobject_cast<const QIntValidator*>(rule);
    if (!rule || (!spin && !whole)) return {};
    QString after = LineAfter(line, text, at);
    int position = static_cast<int>(after.size());
    const QValidator::State state = rule->validate(after, position);
    if (state == QValidator::Acceptable) return {};
    QString lowest, highest, prefix, suffix;
    if (const auto* ints = qobject_cast<const QSpinBox*>(spin)) {
        lowest = line->locale().toString(ints->minimum());
        highest = line->locale().toString(ints->maximum());
        prefix = ints->prefix();
        suffix = ints->suffix();
    } else if (const auto* reals = qobject_cast<const QDoubleSpinBox*>(spin)) {
        lowest = line->locale().toString(reals->minimum(), 'f', reals->decimals());
        highest = line->locale().toString(reals->maximum(), 'f', reals->decimals());
        prefix = reals->prefix();
        suffix = reals->suffix();
    } else if (whole) {
        lowest = QString::number(whole->bottom());
        highest = QString::number(whole->top());
    } else {
        return {};
    }
    if (state == QValidator::Intermediate) {
        // A number the box could still come to hold is no refusal; a whole number past its range is.
        if (after.startsWith(prefix)) after.remove(0, prefix.size());
        if (!suffix.isEmpty() && after.endsWith(suffix)) after.chop(suffix.size());
        bool number = false;
        line->locale().toDouble(after.trimmed(), &number);
        if (!number) return {};
    }
    return RangeRefusalMessage(given, lowest, highest);
}

// What a box says when it refuses a pasted or dropped text: `given` as it came, `text` as the box
// would take it in place of `replaced` (a drop's: where it is dropped). Nothing when it takes it
// (its code page judges it then).
QString RefusalFor(QWidget* box, const QString& given, const QString& text, const QString& replaced,
                   const std::optional<QPoint>& at = {}) {
    if (!RefusedInBox(text, MultiLine(box)).isEmpty()) return RefusalOf(box, given);
    if (HoldsPath(box))
        if (const PathText path = PathTextOf(text); !path.Ok()) return UnnamedPathText(path);
    if (QString noRoom = NoRoomFor(box, text, replaced); !noRoom.isEmpty()) return noRoom;
    return OutOfRange(box, given, text, at);
}

// Refused aloud when the box takes the text from no one, or has no room for it.
bool Refused(QWidget* box, const QString& given, const QString& text, const QString& replaced,
             const std::optional<QPoint>& at = {}) {
    const QString refusal = RefusalFor(box, given, text, replaced, at);
    if (refusal.isEmpty()) return false;
    SayForBox(box, refusal);
    return true;
}

// Whether a box will refuse the text by a rule of its own when it comes where it is dropped: a
// box that keeps the pool's code page refuses a character outside it (aloud, when the text
// comes), and a box of digits or of a range what its validator rejects (in silence, as it refuses
// a key).
bool ItsOwnRuleRefuses(QWidget* box, const QString& text, const QPoint& at) {
    if (qobject_cast<const Cp1252TextEdit*>(box)) return !FitsCp1252(text);
    auto* line = qobject_cast<QLineEdit*>(box);
    const QValidator* rule = line ? line->validator() : nullptr;
    if (!rule) return false;
    if (qobject_cast<const Cp1252Validator*>(rule) && !FitsCp1252(text)) return true;
    QString after = line->text();
    int position = line->cursorPositionAt(at);
    after.insert(position, text);
    return rule->validate(after, position) == QValidator::Invalid;
}

// What a drop puts its text in place of: nothing but where it is dropped, unless it moves the
// box's own selection.
QString ReplacedByDrop(const QWidget* box, const QDropEvent* drop) {
    QObject* source = drop->source();
    const bool ownMove = source && BoxOf(source) == box && drop->dropAction() == Qt::MoveAction;
    return ownMove ? SelectedText(box) : QString();
}

// Whether a key is a paste, and of what: Ctrl+Shift+Insert pastes the X primary selection.
bool IsPasteKey(const QKeyEvent* key, QClipboard::Mode* mode) {
    if (!key->matches(QKeySequence::Paste)) return false;
    const bool selection = key->key() == Qt::Key_Insert &&
                           key->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier) &&
                           QGuiApplication::clipboard()->supportsSelection();
    *mode = selection ? QClipboard::Selection : QClipboard::Clipboard;
    return true;
}

// The program-wide watch over text boxes: every paste, drop and composed text, whatever box and
// whatever way, is taken here before the box's own handling of it.
class TextBoxGuard : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* receiver, QEvent* event) override {
        // The events this watch sends on itself are the box's to handle.
        if (event == forwarded_) return false;
        switch (event->type()) {
            case QEvent::KeyPress:
                return KeyPress(receiver, static_cast<QKeyEvent*>(event));
            case QEvent::MouseButtonRelease:
                return MiddleButton(receiver, static_cast<QMouseEvent*>(event));
            case QEvent::ContextMenu:
                return ContextMenu(receiver, static_cast<QContextMenuEvent*>(event));
            case QEvent::DragEnter:
            case QEvent::DragMove:
                return DragOver(receiver, static_cast<QDragMoveEvent*>(event));
            case QEvent::DragLeave:
                dragged_ = {};
                return false;
            case QEvent::Drop:
                return Drop(receiver, static_cast<QDropEvent*>(event));
            case QEvent::InputMethod:
                return Composed(receiver, static_cast<QInputMethodEvent*>(event));
            default:
                return false;
        }
    }

private:
    bool KeyPress(QObject* receiver, QKeyEvent* key) {
        QClipboard::Mode mode;
        if (!IsPasteKey(key, &mode)) return false;
        QWidget* box = BoxOf(receiver);
        if (!Editable(box)) return false;
        PasteIntoBox(box, mode);
        key->accept();
        return true;
    }

    // The middle button pastes the X primary selection where it is released.
    bool MiddleButton(QObject* receiver, QMouseEvent* mouse) {
        if (mouse->button() != Qt::MiddleButton || !QGuiApplication::clipboard()->supportsSelection()) return false;
        QWidget* box = BoxOf(receiver);
        if (!Editable(box)) return false;
        const QPoint at = mouse->position().toPoint();
        if (auto* line = qobject_cast<QLineEdit*>(box)) {
            // The press put the caret there.
            line->deselect();
        } else if (auto* lines = qobject_cast<QPlainTextEdit*>(box)) {
            lines->setTextCursor(lines->cursorForPosition(at));
        } else if (auto* rich = qobject_cast<QTextEdit*>(box)) {
            rich->setTextCursor(rich->cursorForPosition(at));
        }
        PasteIntoBox(box, QClipboard::Selection);
        mouse->accept();
        return true;
    }

    bool ContextMenu(QObject* receiver, QContextMenuEvent* event) {
        QWidget* box = BoxOf(receiver);
        if (!Editable(box)) return false;
        // Only in place of the toolkit's own menu: a window may give a box a menu of its own.
        const QWidget* owner = IsTextEdit(box) ? box : static_cast<QWidget*>(receiver);
        if (owner->contextMenuPolicy() != Qt::DefaultContextMenu) return false;
        QMenu* menu = TextBoxMenu(box).release();
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(event->globalPos());
        event->accept();
        return true;
    }

    // The text dragged over a box, taken once, as the drag enters it.
    QString DraggedText(QWidget* box, const QDropEvent* event) {
        const QMimeData* data = event->mimeData();
        if (event->type() == QEvent::DragEnter || dragged_.box != box || dragged_.data != data)
            dragged_ = {box, data, data ? data->text() : QString()};
        return dragged_.text;
    }

    // A drag over a box gets the box's own answer, but a text the box will refuse is offered to be
    // copied, not moved (or is not taken at all when the dragging program offers no copy): the
    // program it is dragged from takes the answer given here, not the drop's, to delete its text.
    // A drag from another program is always offered as a copy where it may be: a box can still
    // turn the text away when it comes (a box that puts its own value back as its text changes),
    // which no answer given before the drop can know, and the text must not be lost then.
    bool DragOver(QObject* receiver, QDragMoveEvent* drag) {
        QWidget* box = BoxOf(receiver);
        if (!Editable(box)) return false;
        const QString given = DraggedText(box, drag);
        Forward(receiver, drag);
        if (!drag->isAccepted() || drag->dropAction() != Qt::MoveAction) return true;
        const QString text = AsPasted(box, given);
        const QPoint at = box->mapFromGlobal(static_cast<QWidget*>(receiver)->mapToGlobal(drag->position().toPoint()));
        const bool refused = text.isEmpty() || !RefusalFor(box, given, text, ReplacedByDrop(box, drag), at).isEmpty() ||
                             ItsOwnRuleRefuses(box, text, at);
        const bool copyOffered = drag->possibleActions().testFlag(Qt::CopyAction);
        if (copyOffered && (refused || !drag->source()))
            drag->setDropAction(Qt::CopyAction);
        else if (refused)
            drag->ignore();
        return true;
    }

    // A drop's text is taken once; what the box refuses is refused aloud and the drop not taken,
    // the rest goes on to the box as a copy of its own, which the dragging program cannot take
    // away meanwhile.
    bool Drop(QObject* receiver, QDropEvent* drop) {
        QWidget* box = BoxOf(receiver);
        if (!Editable(box)) return false;
        const HoldVoices held;
        const QString given = DraggedText(box, drop);
        dragged_ = {};
        const QString text = AsPasted(box, given);
        const QPoint at = box->mapFromGlobal(static_cast<QWidget*>(receiver)->mapToGlobal(drop->position().toPoint()));
        if (text.isEmpty() || Refused(box, given, text, ReplacedByDrop(box, drop), at)) {
            drop->setDropAction(Qt::IgnoreAction);
            drop->ignore();
            return true;
        }
        const QString before = TextOf(box);
        QMimeData copy;
        copy.setText(text);
        QDropEvent again(drop->position(), drop->possibleActions(), &copy, drop->buttons(), drop->modifiers());
        Forward(receiver, &again);
        // A box that refused the text itself (for its code page) did not take the drop either.
        const bool taken = again.isAccepted() && TextOf(box) != before;
        Qt::DropAction action = taken ? again.dropAction() : Qt::IgnoreAction;
        // Taken from another program as a copy, as offered while it was dragged.
        if (taken && !drop->source() && drop->possibleActions().testFlag(Qt::CopyAction)) action = Qt::CopyAction;
        drop->setDropAction(action);
        drop->setAccepted(taken);
        return true;
    }

    // A composition goes on; only text it commits that the box takes from no one, or more than
    // one character that does not fit, is refused (a single one is typed: a full box refuses it
    // without a word, as it refuses a key).
    bool Composed(QObject* receiver, QInputMethodEvent* event) {
        QWidget* box = BoxOf(receiver);
        const QString commit = event->commitString();
        if (!Editable(box) || commit.isEmpty()) return false;
        const QString refusal = !RefusedInBox(commit, MultiLine(box)).isEmpty() ? RefusalOf(box, commit)
                                : commit.toUcs4().size() > 1 ? NoRoomFor(box, commit, SelectedText(box))
                                                             : QString();
        if (refusal.isEmpty()) return false;
        SayForBox(box, refusal);
        QInputMethodEvent kept(event->preeditString(), event->attributes());
        Forward(receiver, &kept);
        event->accept();
        return true;
    }

    void Forward(QObject* receiver, QEvent* event) {
        const QEvent* before = std::exchange(forwarded_, event);
        QCoreApplication::sendEvent(receiver, event);
        forwarded_ = before;
    }

    const QEvent* forwarded_ = nullptr;
    struct Dragged {
        QPointer<QWidget> box;
        const QMimeData* data = nullptr;  // which drag's, never read
        QString text;
    };
    Dragged dragged_;
};

QAction* AddAction(QMenu& menu, const QString& text, const char* name, QKeySequence::StandardKey key, bool enabled,
                   const std::function<void()>& run) {
    QString caption = text;
    const QKeySequence sequence(key);
    if (!sequence.isEmpty()) caption += QLatin1Char('\t') + sequence.toString(QKeySequence::NativeText);
    QAction* action = menu.addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    action->setEnabled(enabled);
    QObject::connect(action, &QAction::triggered, &menu, run);
    return action;
}

// One of the menu's edits on whichever kind of box it is for.
template <typename Line, typename Lines, typename Rich>
std::function<void()> Do(const QPointer<QWidget>& target, Line line, Lines lines, Rich rich) {
    return [target, line, lines, rich] {
        if (auto* b = qobject_cast<QLineEdit*>(target)) (b->*line)();
        if (auto* b = qobject_cast<QPlainTextEdit*>(target)) (b->*lines)();
        if (auto* b = qobject_cast<QTextEdit*>(target)) (b->*rich)();
    };
}

}  // namespace

std::optional<QString> ClipboardText(QClipboard::Mode mode) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard || (mode == QClipboard::Selection && !clipboard->supportsSelection())) return std::nullopt;
    // Once: the owner may take the data away as soon as it is read.
    const QMimeData* data = clipboard->mimeData(mode);
    if (!data) return std::nullopt;
    QString text = data->text();
    if (text.isEmpty()) return std::nullopt;
    return text;
}

void MarkPathBox(QWidget* box) {
    if (box) box->setProperty(kPathProperty, true);
}

bool HoldsPath(const QWidget* box) {
    return box && box->property(kPathProperty).toBool();
}

void GuardEveryTextBox() {
    static QPointer<TextBoxGuard> guard;
    if (guard || !qApp) return;
    guard = new TextBoxGuard(qApp);
    qApp->installEventFilter(guard);
}

void GiveBoxVoice(QWidget* box, std::function<void(const QString&)> say) {
    GuardEveryTextBox();
    if (QWidget* b = BoxOf(box)) box = b;
    if (!box) return;
    delete VoiceOf(box);
    new BoxVoice(std::move(say), box);
}

void GiveBoxVoice(QWidget* box, Interface& iface) {
    GiveBoxVoice(box, [&iface](const QString& text) { iface.ShowMessage(text); });
}

void SayForBox(QWidget* box, const QString& text) {
    if (DropUnderWay()) {
        // Said by the box once the drop is over, if the box is still there.
        QTimer::singleShot(0, box, [box, text] { SayForBox(box, text); });
        return;
    }
    const BoxVoice* voice = VoiceOf(box);
    if (!voice || !voice->say) {
        QApplication::beep();
        return;
    }
    // Kept: the box, and its voice with it, may be gone when the message closes.
    const std::function<void(const QString&)> say = voice->say;
    // Put on last, so that it sees the focus-out first.
    KeepBox keep;
    const QPointer<QWidget> kept(box);
    box->installEventFilter(&keep);
    say(text);
    if (kept) kept->removeEventFilter(&keep);
}

bool DropUnderWay() {
    return heldVoices > 0;
}

bool PutPathInBox(QLineEdit* box, const QString& path, bool folder) {
    const int most = MostCharacters(box);
    if (path.size() <= most) {
        box->setText(path);
        return true;
    }
    SayForBox(box, PathTooLongMessage(path, most, folder));
    return false;
}

void PasteIntoBox(QWidget* box, QClipboard::Mode mode) {
    if (!Editable(box)) return;
    const std::optional<QString> text = ClipboardText(mode);
    if (!text) return;
    EnterIntoBox(box, *text);
}

QString NoRoomFor(const QWidget* box, const QString& text, const QString& replaced) {
    if (const auto* line = qobject_cast<const QLineEdit*>(box)) {
        const int most = MostCharacters(line);
        return line->text().size() - replaced.size() + text.size() > most ? TooLongRefusalMessage(most) : QString();
    }
    if (const auto* edit = qobject_cast<const Cp1252TextEdit*>(box)) {
        if (edit->TooLong(text, replaced)) return TooLongRefusalMessage(edit->MaxLength(), true);
        if (edit->TooManyLines(text, replaced)) return TooManyLinesRefusalMessage(edit->MaxLines());
    }
    return {};
}

bool EnterIntoBox(QWidget* box, const QString& given) {
    if (!Editable(box)) return false;
    const QString text = AsPasted(box, given);
    if (Refused(box, given, text, SelectedText(box))) return false;
    if (auto* line = qobject_cast<QLineEdit*>(box)) {
        line->insert(text);
        return true;
    }
    if (auto* edit = qobject_cast<Cp1252TextEdit*>(box)) return edit->EnterText(text);
    if (auto* lines = qobject_cast<QPlainTextEdit*>(box)) lines->insertPlainText(text);
    if (auto* rich = qobject_cast<QTextEdit*>(box)) rich->insertPlainText(text);
    return true;
}

std::unique_ptr<QMenu> TextBoxMenu(QWidget* box) {
    auto menu = std::make_unique<QMenu>(box);
    auto* line = qobject_cast<QLineEdit*>(box);
    auto* lines = qobject_cast<QPlainTextEdit*>(box);
    auto* rich = qobject_cast<QTextEdit*>(box);
    const bool editable = Editable(box);
    bool selected = false, undo = false, redo = false, empty = true, shown = true;
    if (line) {
        selected = line->hasSelectedText();
        undo = line->isUndoAvailable();
        redo = line->isRedoAvailable();
        empty = line->text().isEmpty();
        // A password is neither cut nor copied.
        shown = line->echoMode() == QLineEdit::Normal;
    } else if (lines || rich) {
        QTextDocument* document = lines ? lines->document() : rich->document();
        selected = lines ? lines->textCursor().hasSelection() : rich->textCursor().hasSelection();
        undo = document->isUndoAvailable();
        redo = document->isRedoAvailable();
        empty = document->isEmpty();
    }
    const QPointer<QWidget> target(box);
    AddAction(*menu, QMenu::tr("&Undo"), "edit-undo", QKeySequence::Undo, editable && undo,
              Do(target, &QLineEdit::undo, &QPlainTextEdit::undo, &QTextEdit::undo));
    AddAction(*menu, QMenu::tr("&Redo"), "edit-redo", QKeySequence::Redo, editable && redo,
              Do(target, &QLineEdit::redo, &QPlainTextEdit::redo, &QTextEdit::redo));
    menu->addSeparator();
    AddAction(*menu, QMenu::tr("Cu&t"), "edit-cut", QKeySequence::Cut, editable && selected && shown,
              Do(target, &QLineEdit::cut, &QPlainTextEdit::cut, &QTextEdit::cut));
    AddAction(*menu, QMenu::tr("&Copy"), "edit-copy", QKeySequence::Copy, selected && shown,
              Do(target, &QLineEdit::copy, &QPlainTextEdit::copy, &QTextEdit::copy));
    // Whether the clipboard holds text is not asked here: the paste itself looks, once.
    AddAction(*menu, QMenu::tr("&Paste"), "edit-paste", QKeySequence::Paste, editable, [target] {
        if (target) PasteIntoBox(target);
    });
    AddAction(*menu, QMenu::tr("Delete"), "edit-delete", QKeySequence::UnknownKey, editable && selected, [target] {
        if (auto* b = qobject_cast<QLineEdit*>(target)) b->del();
        if (auto* b = qobject_cast<QPlainTextEdit*>(target)) b->textCursor().removeSelectedText();
        if (auto* b = qobject_cast<QTextEdit*>(target)) b->textCursor().removeSelectedText();
    });
    menu->addSeparator();
    AddAction(*menu, QMenu::tr("Select All"), "select-all", QKeySequence::SelectAll, !empty,
              Do(target, &QLineEdit::selectAll, &QPlainTextEdit::selectAll, &QTextEdit::selectAll));
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(box ? box->parentWidget() : nullptr)) {
        menu->addSeparator();
        const QPointer<QAbstractSpinBox> stepped(spin);
        AddAction(*menu, QMenu::tr("&Step up"), "step-up", QKeySequence::UnknownKey, !spin->isReadOnly(), [stepped] {
            if (stepped) stepped->stepUp();
        });
        AddAction(*menu, QMenu::tr("Step &down"), "step-down", QKeySequence::UnknownKey, !spin->isReadOnly(),
                  [stepped] {
                      if (stepped) stepped->stepDown();
                  });
    }
    return menu;
}

QString BoxText(const QPlainTextEdit* box) {
    QString text;
    for (QTextBlock block = box->document()->begin(); block.isValid(); block = block.next()) {
        if (block != box->document()->begin()) text += QLatin1Char('\n');
        text += block.text();
    }
    return text;
}

}  // namespace kv
