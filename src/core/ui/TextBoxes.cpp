#include "core/ui/TextBoxes.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextBlock>
#include <QTextEdit>
#include <utility>

#include "core/Cp1252.h"
#include "core/Interface.h"
#include "core/ui/Cp1252Validator.h"
#include "core/ui/SelectOnFocus.h"

namespace kv {

namespace {

// Set on a one-line box while a paste puts its text in: the box tells a paste from a typed key.
constexpr const char* kPasting = "kvPasting";

constexpr const char* kVoiceName = "kvBoxVoice";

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

// Refused aloud when the text holds such characters.
bool Refused(QWidget* box, const QString& text) {
    if (RefusedInBox(text, MultiLine(box)).isEmpty()) return false;
    SayForBox(box, RefusalOf(box, text));
    return true;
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

    // A drop's text is taken once; what the box takes from no one is refused, the rest goes on to
    // the box as a copy of its own, which the dragging program cannot take away meanwhile.
    bool Drop(QObject* receiver, QDropEvent* drop) {
        QWidget* box = BoxOf(receiver);
        if (!Editable(box)) return false;
        const QMimeData* data = drop->mimeData();
        const QString text = data ? data->text() : QString();
        if (text.isEmpty() || Refused(box, text)) {
            drop->setDropAction(Qt::IgnoreAction);
            drop->accept();
            return true;
        }
        QMimeData copy;
        copy.setText(text);
        QDropEvent again(drop->position(), drop->possibleActions(), &copy, drop->buttons(), drop->modifiers());
        Forward(receiver, &again);
        drop->setDropAction(again.dropAction());
        drop->setAccepted(again.isAccepted());
        return true;
    }

    // A composition goes on; only text it commits that the box takes from no one is refused.
    bool Composed(QObject* receiver, QInputMethodEvent* event) {
        QWidget* box = BoxOf(receiver);
        if (!Editable(box) || event->commitString().isEmpty() || !Refused(box, event->commitString())) return false;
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

void PasteIntoBox(QWidget* box, QClipboard::Mode mode) {
    if (!Editable(box)) return;
    const std::optional<QString> text = ClipboardText(mode);
    if (!text) return;
    EnterIntoBox(box, *text);
}

bool EnterIntoBox(QWidget* box, const QString& text) {
    if (!Editable(box) || Refused(box, text)) return false;
    if (auto* line = qobject_cast<QLineEdit*>(box)) {
        const QPointer<QLineEdit> kept(line);
        line->setProperty(kPasting, true);
        line->insert(text);
        if (kept) kept->setProperty(kPasting, false);
        return true;
    }
    if (auto* edit = qobject_cast<Cp1252TextEdit*>(box)) return edit->EnterText(text);
    if (auto* lines = qobject_cast<QPlainTextEdit*>(box)) lines->insertPlainText(text);
    if (auto* rich = qobject_cast<QTextEdit*>(box)) rich->insertPlainText(text);
    return true;
}

bool IsPasting(const QWidget* box) {
    return box && box->property(kPasting).toBool();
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
