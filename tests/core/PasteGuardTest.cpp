// A paste takes the clipboard's text once and does nothing when there is none, in every kind of
// box and by every way of pasting: the toolkit reads a clipboard's data again and again while it
// pastes, and crashes when the data is gone in between (another program took or dropped the
// clipboard meanwhile).
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDropEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <memory>
#include <optional>

#include "FakeUserInterface.h"
#include "TestSupport.h"
#include "core/AppContext.h"
#include "core/ui/Cp1252Validator.h"
#include "core/ui/QtUserInterface.h"
#include "core/ui/TextBoxes.h"

namespace kv {
namespace {

// How often the data that vanishes was read.
int readsOfVanishingData = 0;

// The clipboard's data of a program that drops the clipboard as soon as its data is read: the
// clipboard then holds other data and this object is deleted, as the X clipboard's data of a
// program that gave up the clipboard is.
class VanishingData : public QMimeData {
public:
    explicit VanishingData(bool onClipboard) : onClipboard_(onClipboard) {}
    QStringList formats() const override { return {QStringLiteral("text/plain")}; }
    bool hasFormat(const QString& type) const override { return type == QLatin1String("text/plain"); }

protected:
    QVariant retrieveData(const QString& type, QMetaType) const override {
        ++readsOfVanishingData;
        const QVariant text =
            type.startsWith(QLatin1String("text/plain")) ? QVariant(QStringLiteral("late")) : QVariant();
        if (onClipboard_) QGuiApplication::clipboard()->setMimeData(new QMimeData);
        return text;
    }

private:
    bool onClipboard_;
};

// One box of each kind, in a shown window.
struct Kinds {
    explicit Kinds(Interface& iface) {
        window.resize(400, 400);
        line = new QLineEdit(&window);
        RestrictToField(line, 50, iface);
        password = new QLineEdit(&window);
        RestrictToField(password, 50, iface);
        password->setEchoMode(QLineEdit::Password);
        combo = new QComboBox(&window);
        combo->setEditable(true);
        RestrictToField(combo->lineEdit(), 50, iface);
        spin = new QSpinBox(&window);
        GiveBoxVoice(spin, iface);
        lines = new Cp1252TextEdit(iface, &window);
        list = new QListWidget(&window);
        auto* item = new QListWidgetItem(QStringLiteral("Ann"), list);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        window.show();
        list->editItem(item);
        inPlace = list->findChild<QLineEdit*>();
        if (inPlace) GiveBoxVoice(inPlace, iface);
    }
    QWidget window;
    QLineEdit* line;
    QLineEdit* password;
    QComboBox* combo;
    QSpinBox* spin;
    Cp1252TextEdit* lines;
    QListWidget* list;
    QLineEdit* inPlace = nullptr;
};

QString TextOf(QWidget* box) {
    if (auto* l = qobject_cast<QLineEdit*>(box)) return l->text();
    if (auto* c = qobject_cast<QComboBox*>(box)) return c->currentText();
    if (auto* s = qobject_cast<QSpinBox*>(box)) return s->text();
    if (auto* p = qobject_cast<QPlainTextEdit*>(box)) return BoxText(p);
    return {};
}

// The box whose text a way of pasting goes to: a combo's and a spin box's own line.
QWidget* TextBox(QWidget* box) {
    if (auto* c = qobject_cast<QComboBox*>(box)) return c->lineEdit();
    if (auto* s = qobject_cast<QSpinBox*>(box)) return s->findChild<QLineEdit*>();
    return box;
}

void PressKeys(QWidget* box, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QCoreApplication::sendEvent(box, &press);
}

void PasteFromMenu(QWidget* box) {
    const std::unique_ptr<QMenu> menu = TextBoxMenu(TextBox(box));
    for (QAction* action : menu->actions())
        if (action->objectName() == QLatin1String("edit-paste")) action->trigger();
}

// A drop whose data vanishes (or holds nothing) once it is read.
void DropInto(QWidget* box, QMimeData* data) {
    QWidget* target = TextBox(box);
    if (auto* p = qobject_cast<QPlainTextEdit*>(target)) target = p->viewport();
    const QPoint at(5, 5);
    QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &move);
    QDropEvent drop(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    // What the box says of a refused drop comes once the drop is over.
    test::LetEventsRun();
}

// A box holding "Pat" with the caret at its end (a spin box the number 5).
void HoldPat(QWidget* box) {
    if (auto* s = qobject_cast<QSpinBox*>(box)) {
        s->setValue(5);
    } else if (auto* l = qobject_cast<QLineEdit*>(TextBox(box))) {
        l->setText("Pat");
        l->setCursorPosition(3);
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(box)) {
        p->setPlainText("Pat");
        p->moveCursor(QTextCursor::End);
    }
}

// A one-line box in a window, at a place of its own.
QLineEdit* LineAt(QWidget& window, int top) {
    auto* box = new QLineEdit(&window);
    box->setGeometry(10, top, 200, 30);
    return box;
}

// Every kind of box, in a window of a program whose messages the test reads.
class PasteGuardBoxes : public ::testing::Test {
protected:
    test::FakeUserInterface ui;
    AppContext ctx{ui};
    Kinds kinds{ctx.iface};
};

TEST_F(PasteGuardBoxes, APasteFromAnEmptyOrVanishingClipboardDoesNothingInEveryBox) {
    ASSERT_NE(kinds.inPlace, nullptr);
    const struct {
        const char* name;
        QWidget* box;
    } boxes[] = {{"one line", kinds.line}, {"password", kinds.password},   {"editable combo", kinds.combo},
                 {"spin box", kinds.spin}, {"several lines", kinds.lines}, {"edit in place", kinds.inPlace}};
    const struct {
        const char* name;
        std::function<void(QWidget*)> paste;
    } ways[] = {
        {"Ctrl+V", [](QWidget* b) { PressKeys(b, Qt::Key_V, Qt::ControlModifier); }},
        {"Shift+Insert", [](QWidget* b) { PressKeys(b, Qt::Key_Insert, Qt::ShiftModifier); }},
        {"the menu's Paste", PasteFromMenu},
    };
    for (const auto& b : boxes) {
        for (const auto& w : ways) {
            SCOPED_TRACE(std::string(b.name) + ", " + w.name);
            const QString before = TextOf(b.box);
            QGuiApplication::clipboard()->setMimeData(nullptr);
            w.paste(b.box);
            EXPECT_EQ(TextOf(b.box), before);
            QGuiApplication::clipboard()->setMimeData(new QMimeData);
            w.paste(b.box);
            EXPECT_EQ(TextOf(b.box), before);
            readsOfVanishingData = 0;
            HoldPat(b.box);
            QGuiApplication::clipboard()->setMimeData(new VanishingData(true));
            w.paste(b.box);
            // Read once: what was read goes in (a spin box takes no letters), and nothing is read
            // of the data after it is gone.
            EXPECT_EQ(readsOfVanishingData, 1);
            EXPECT_EQ(TextOf(b.box), b.box == kinds.spin ? "5" : "Patlate");
        }
        SCOPED_TRACE(std::string(b.name) + ", a drop");
        readsOfVanishingData = 0;
        auto data = std::make_unique<VanishingData>(false);
        DropInto(b.box, data.get());
        // (A spin box takes no drops.)
        EXPECT_EQ(readsOfVanishingData, b.box == kinds.spin ? 0 : 1);
        QMimeData empty;
        const QString before = TextOf(b.box);
        DropInto(b.box, &empty);
        EXPECT_EQ(TextOf(b.box), before);
    }
    // The spin box said, each way, that it takes no such text; nothing else was said.
    EXPECT_EQ(ui.BoxTexts(), QStringList(3, RangeRefusalMessage("late", "0", "99")));
}

// A box's menu is built without reading the clipboard: its Paste is there for a box that can be
// written, and reads the clipboard only when it is chosen.
TEST_F(PasteGuardBoxes, TheBoxMenuReadsNothingOfTheClipboard) {
    readsOfVanishingData = 0;
    QGuiApplication::clipboard()->setMimeData(new VanishingData(true));
    for (QWidget* box : std::initializer_list<QWidget*>{kinds.line, kinds.lines, kinds.combo->lineEdit()}) {
        const std::unique_ptr<QMenu> menu = TextBoxMenu(box);
        QStringList names;
        for (QAction* action : menu->actions())
            if (!action->isSeparator()) names << action->objectName();
        EXPECT_EQ(names, (QStringList{"edit-undo", "edit-redo", "edit-cut", "edit-copy", "edit-paste", "edit-delete",
                                      "select-all"}));
    }
    EXPECT_EQ(readsOfVanishingData, 0);
    kinds.line->setReadOnly(true);
    const std::unique_ptr<QMenu> menu = TextBoxMenu(kinds.line);
    for (QAction* action : menu->actions()) {
        if (action->objectName() == QLatin1String("edit-paste")) {
            EXPECT_FALSE(action->isEnabled());
        }
    }
}

// A line break inside a paste into a one-line box is refused whole, aloud, however it is pasted,
// and the box keeps its text; a tab or another control character likewise. A box of several lines
// keeps line breaks and refuses the rest.
TEST_F(PasteGuardBoxes, ControlCharactersArePastedIntoNoBox) {
    const QString cell = QStringLiteral("555-0101\r\n");
    const QString mixed = QStringLiteral(
        "A\tB\x01"
        "C\nD");
    const QString oneLine = ControlRefusalMessage(mixed, false);
    struct Case {
        const char* name;
        QWidget* box;
        QString pasted;
        QString message;  // "": taken
        QString after;
    };
    const Case cases[] = {
        {"one line", kinds.line, mixed, oneLine, "Pat"},
        {"password", kinds.password, mixed, PasswordRefusalMessage(true), "Pat"},
        {"editable combo", kinds.combo, mixed, oneLine, "Pat"},
        {"edit in place", kinds.inPlace, mixed, oneLine, "Pat"},
        {"several lines, a tab", kinds.lines, mixed, ControlRefusalMessage(mixed, true), "Pat"},
        {"several lines, a cell", kinds.lines, cell, {}, "Pat555-0101\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (auto* l = qobject_cast<QLineEdit*>(TextBox(c.box))) {
            l->setText("Pat");
            l->setCursorPosition(3);
        } else if (auto* p = qobject_cast<QPlainTextEdit*>(c.box)) {
            p->setPlainText("Pat");
            p->moveCursor(QTextCursor::End);
        }
        const qsizetype shown = ui.Boxes().size();
        test::PasteInto(c.box, c.pasted);
        EXPECT_EQ(TextOf(c.box), c.after);
        EXPECT_EQ(ui.BoxTexts().mid(shown), c.message.isEmpty() ? QStringList() : QStringList{c.message});
    }
    // Dropped and composed alike.
    kinds.line->setText("Pat");
    QMimeData dropped;
    dropped.setText(mixed);
    const qsizetype shown = ui.Boxes().size();
    DropInto(kinds.line, &dropped);
    QInputMethodEvent composed;
    composed.setCommitString(QStringLiteral("\t"));
    QCoreApplication::sendEvent(kinds.line, &composed);
    EXPECT_EQ(kinds.line->text(), "Pat");
    EXPECT_EQ(ui.BoxTexts().mid(shown), (QStringList{oneLine, ControlRefusalMessage("\t", false)}));
}

// A copied spreadsheet cell, or a line copied from a terminal or an editor, ends with a line
// break: a one-line box takes it without that one break (LF or CR LF), pasted or dropped. Any
// other line break is refused whole, aloud, as before; a box of several lines keeps it.
TEST_F(PasteGuardBoxes, AOneLineBoxTakesACopiedLineWithoutItsLineBreak) {
    ASSERT_NE(kinds.inPlace, nullptr);
    const struct {
        const char* name;
        QWidget* box;
        QString pasted;
        QString after;  // empty: refused
    } cases[] = {
        {"LF", kinds.line, "Smith, Ann\n", "Smith, Ann"},
        {"CR LF", kinds.line, "Smith, Ann\r\n", "Smith, Ann"},
        {"editable combo", kinds.combo, "Smith, Ann\r\n", "Smith, Ann"},
        {"edit in place", kinds.inPlace, "Smith, Ann\n", "Smith, Ann"},
        {"password", kinds.password, "s3cret\n", "s3cret"},
        {"a break inside", kinds.line, "A\nB", {}},
        {"two breaks at the end", kinds.line, "Smith\n\n", {}},
        {"a CR alone at the end", kinds.line, "Smith\r", {}},
        {"a break alone", kinds.line, "\n", {}},
        {"a tab before the break", kinds.line, "Smith\t\n", {}},
        {"several lines", kinds.lines, "Smith, Ann\n", "Smith, Ann\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (auto* l = qobject_cast<QLineEdit*>(TextBox(c.box))) l->clear();
        if (auto* p = qobject_cast<QPlainTextEdit*>(c.box)) p->clear();
        const qsizetype shown = ui.Boxes().size();
        test::PasteInto(c.box, c.pasted);
        EXPECT_EQ(TextOf(c.box), c.after);
        const QString refusal =
            c.box == kinds.password ? PasswordRefusalMessage(true) : ControlRefusalMessage(c.pasted, false);
        EXPECT_EQ(ui.BoxTexts().mid(shown), c.after.isEmpty() ? QStringList{refusal} : QStringList{});
    }
    // Dropped alike.
    kinds.line->clear();
    QMimeData dropped;
    dropped.setText("Smith, Ann\r\n");
    DropInto(kinds.line, &dropped);
    EXPECT_EQ(kinds.line->text(), "Smith, Ann");
}

// An accent given as a letter of its own after its letter ("Zoe" and a combining diaeresis, as
// some systems write "Zoë") is the letter the pool keeps, pasted or dropped into any box: it is not
// refused as an accent it cannot store.
TEST_F(PasteGuardBoxes, AnAccentGivenAsALetterOfItsOwnIsTheLetterItMakes) {
    ASSERT_NE(kinds.inPlace, nullptr);
    const QString decomposed = QString::fromUtf8("Zoe\u0308");
    const QString composed = QString::fromUtf8("Zo\u00eb");
    const qsizetype shown = ui.Boxes().size();
    for (QWidget* box : std::initializer_list<QWidget*>{kinds.line, kinds.combo, kinds.lines, kinds.inPlace}) {
        if (auto* l = qobject_cast<QLineEdit*>(TextBox(box))) l->clear();
        if (auto* p = qobject_cast<QPlainTextEdit*>(box)) p->clear();
        test::PasteInto(box, decomposed);
        EXPECT_EQ(TextOf(box), composed) << box->metaObject()->className();
    }
    kinds.line->clear();
    QMimeData dropped;
    dropped.setText(decomposed);
    DropInto(kinds.line, &dropped);
    EXPECT_EQ(kinds.line->text(), composed);
    EXPECT_EQ(ui.BoxTexts().mid(shown), QStringList());
}

// A text dragged from a box of another window (as from another program) onto a box that refuses
// it: the box says why and keeps its text, and what the drag is answered lets the box it came from
// keep its text too. The box a text is dragged from deletes it when the answer to the drag over
// the target was a move (the X drag protocol gives another program no other answer in time), or
// when the drop was taken as one; a text the box takes is moved as the toolkit moves it.
TEST(PasteGuard, ARefusedDropLeavesTheDraggedTextWhereItWas) {
    test::FakeUserInterface ui;
    AppContext ctx(ui);
    QPlainTextEdit news;
    news.resize(300, 200);
    news.show();
    QWidget window;
    window.resize(300, 140);
    QLineEdit* name = LineAt(window, 10);
    RestrictToField(name, 10, ctx.iface);
    // A box of digits refuses by its validator, in silence, as it refuses a key.
    QLineEdit* guess = LineAt(window, 50);
    guess->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,3}"), guess));
    // A box that puts its own value back as its text changes (the board's tie breaker where no
    // guess may be entered).
    QLineEdit* stored = LineAt(window, 90);
    QObject::connect(stored, &QLineEdit::textChanged, stored, [stored](const QString& text) {
        if (text != "0") stored->setText("0");
    });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QString twoLines = QStringLiteral("Keep this news\nsecond line");
    const QString letters = QString::fromUtf8("Wa\u0142\u0119sa");
    // A drag from another program: the box takes a text that fits as a copy, and the program it
    // came from keeps it, as it keeps a text the box refuses.
    const struct {
        const char* name;
        QLineEdit* box;
        QString dragged;
        std::optional<QString> refusal;  // none: taken; empty: refused in silence
    } cases[] = {
        {"two lines", name, twoLines, ControlRefusalMessage(twoLines, false)},
        {"longer than the box takes", name, "Keep this news", TooLongRefusalMessage(10)},
        {"letters outside the code page", name, letters, Cp1252RefusalMessage(letters)},
        {"a text that fits", name, "Keep", {}},
        {"letters in a box of digits", guess, "Keep", QString()},
        {"digits in a box of digits", guess, "123", {}},
        {"a box that puts its own value back", stored, "Keep", QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        news.setPlainText(c.dragged);
        news.selectAll();
        name->clear();
        guess->clear();
        stored->setText("0");
        QMimeData data;
        data.setText(c.dragged);
        // As the window system delivers a drag to a window. The dragging box proposes a move (the
        // toolkit proposes one for Shift where no drag of this program is under way).
        QWindow* target = window.windowHandle();
        const QPoint at = c.box->geometry().center();
        const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
        const qsizetype shown = ui.Boxes().size();
        QDragEnterEvent enter(at, offered, &data, Qt::LeftButton, Qt::ShiftModifier);
        QCoreApplication::sendEvent(target, &enter);
        QDragMoveEvent move(at, offered, &data, Qt::LeftButton, Qt::ShiftModifier);
        QCoreApplication::sendEvent(target, &move);
        const Qt::DropAction answer = move.isAccepted() ? move.dropAction() : Qt::IgnoreAction;
        QDropEvent drop(at, offered, &data, Qt::LeftButton, Qt::ShiftModifier);
        QCoreApplication::sendEvent(target, &drop);
        if (answer == Qt::MoveAction || (drop.isAccepted() && drop.dropAction() == Qt::MoveAction))
            news.textCursor().removeSelectedText();
        test::LetEventsRun();
        EXPECT_EQ(BoxText(&news), c.dragged);
        if (!c.refusal) {
            EXPECT_EQ(c.box->text(), c.dragged);
            EXPECT_EQ(ui.Boxes().size(), shown);
            continue;
        }
        EXPECT_EQ(c.box->text(), c.box == stored ? "0" : "");
        EXPECT_FALSE(drop.isAccepted());
        EXPECT_EQ(ui.BoxTexts().mid(shown), c.refusal->isEmpty() ? QStringList() : QStringList{*c.refusal});
    }
}

// A text dragged from another program onto a box that refuses it: the drop is refused and over
// before the box says why (a message shown while the drop is handled would keep the drag under
// way: the program it came from waits for the drop's end, holding the mouse, and takes the next
// click for the drop, which then moves the text out of it). The program it came from keeps its
// text, and the next click goes where it is aimed. So for a box whose window turns the text away
// with a message of its own.
TEST(PasteGuard, ARefusedDropFromAnotherProgramIsOverBeforeItSaysWhy) {
    test::FakeUserInterface ui;
    AppContext ctx(ui);
    QtUserInterface desktop;
    QWidget window;
    window.resize(300, 180);
    QLineEdit* phone = LineAt(window, 10);
    RestrictToField(phone, 10, ctx.iface);
    // A box whose window shows a message of its own for a text it turns away, through the desktop's
    // boxes (as the board's tie breaker does without a champion).
    QLineEdit* guess = LineAt(window, 50);
    QObject::connect(guess, &QLineEdit::textChanged, guess, [guess, &desktop](const QString& text) {
        if (text.isEmpty()) return;
        guess->clear();
        desktop.MessageBox(BoxIcon::Information, "Board", "Not without a champion.", BoxButtons::Ok, MsgOk);
    });
    auto* next = new QPushButton("Next", &window);
    next->setGeometry(10, 100, 100, 30);
    int clicks = 0;
    QObject::connect(next, &QPushButton::clicked, [&clicks] { ++clicks; });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // Whether a drop is being handled whenever a box is up.
    bool dropping = false;
    QList<bool> upWhileDropping;
    ui.whileBoxShown = [&] { upWhileDropping << dropping; };
    // The desktop's box is closed with the mouse, on its OK button.
    QStringList desktopBoxes;
    const auto closeDesktopBox = [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        upWhileDropping << dropping;
        desktopBoxes << box->text();
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    };
    const QString twoLines = QStringLiteral("555-0101\n555-0102");
    const struct {
        const char* name;
        QLineEdit* box;
        QString dragged;
        QStringList said;  // by the program's boxes
        QStringList saidByTheWindow;
    } cases[] = {
        {"two lines", phone, twoLines, {ControlRefusalMessage(twoLines, false)}, {}},
        {"a window's own message", guess, "42", {}, {"Not without a champion."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QLineEdit source;  // the other program's box the text is dragged from
        source.setText(c.dragged);
        source.selectAll();
        upWhileDropping.clear();
        desktopBoxes.clear();
        const qsizetype shown = ui.Boxes().size();
        QMimeData data;
        data.setText(c.dragged);
        const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
        const QPoint at = c.box->geometry().center();
        QDragEnterEvent enter(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window.windowHandle(), &enter);
        QDragMoveEvent move(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window.windowHandle(), &move);
        const Qt::DropAction answer = move.isAccepted() ? move.dropAction() : Qt::IgnoreAction;
        QDropEvent drop(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, closeDesktopBox);
        closer.start(10);
        dropping = true;
        QCoreApplication::sendEvent(window.windowHandle(), &drop);
        dropping = false;
        // The drag is over, nothing moved: the program it came from deletes its text only for a
        // move answered or taken.
        const bool moved = answer == Qt::MoveAction || (drop.isAccepted() && drop.dropAction() == Qt::MoveAction);
        if (moved) source.del();
        EXPECT_EQ(source.text(), c.dragged);
        EXPECT_FALSE(drop.isAccepted());
        // Then the box says why, and the window is as it was.
        EXPECT_TRUE(test::WaitUntil([&] {
            return ui.Boxes().size() - shown >= c.said.size() && desktopBoxes.size() >= c.saidByTheWindow.size();
        }));
        closer.stop();
        EXPECT_EQ(ui.BoxTexts().mid(shown), c.said);
        EXPECT_EQ(desktopBoxes, c.saidByTheWindow);
        EXPECT_EQ(upWhileDropping, QList<bool>(c.said.size() + c.saidByTheWindow.size(), false));
        EXPECT_EQ(c.box->text(), "");
        // The next click goes where it is aimed.
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        const int before = clicks;
        QTest::mouseClick(next, Qt::LeftButton);
        EXPECT_EQ(clicks, before + 1);
        QTest::mouseClick(phone, Qt::LeftButton);
        EXPECT_TRUE(phone->hasFocus());
    }
}

}  // namespace
}  // namespace kv
