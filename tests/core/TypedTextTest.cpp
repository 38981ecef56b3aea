#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <functional>

#include "FakeUserInterface.h"
#include "TestSupport.h"
#include "core/AppContext.h"
#include "core/Cp1252.h"
#include "core/NumericText.h"
#include "core/ui/Cp1252Validator.h"
#include "core/ui/TextBoxes.h"

namespace kv {
namespace {

TEST(NumericText, AcceptsSignDigitsAndOnePoint) {
    struct Case {
        const char* text;
        bool numeric;
        double value;
    };
    const Case cases[] = {{"12", true, 12},     {" -3 ", true, -3},   {"+2.5", true, 2.5}, {".5", true, 0.5},
                          {"5.", true, 5},      {"", false, 0},       {"  ", false, 0},    {"-", false, 0},
                          {".", false, 0},      {"1.2.3", false, 0},  {"1e3", false, 0},   {"0x10", false, 0},
                          {"1,000", false, 0},  {"1 2", false, 0},    {"--1", false, 0},   {"\xd9\xa3", false, 0}};
    for (const auto& c : cases) {
        double v = -999;
        EXPECT_EQ(ParseNumericText(QString::fromUtf8(c.text), &v), c.numeric) << c.text;
        if (c.numeric) {
            EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        }
        EXPECT_EQ(IsNumericText(QString::fromUtf8(c.text)), c.numeric) << c.text;
    }
}

TEST(Cp1252Validator, RefusesCharactersOutsideTheCodePageAndBeyondTheWidth) {
    test::FakeUserInterface ui;
    AppContext ctx(ui);
    QLineEdit box;
    RestrictToField(&box, 5, ctx.iface);
    const QString refusal = QString::fromUtf8(
        "The character '\u0416' cannot be stored in this pool and was not entered.\n\nA pool keeps its names and "
        "texts in the Western European character set (Windows-1252) only.");
    struct Case {
        const char* typed;  // one key each
        const char* text;   // what the box holds afterwards
        QStringList boxes;  // the messages shown
    };
    const Case cases[] = {
        // The Cyrillic letter has no byte in the code page: refused with its message. The euro sign
        // and é have one. Five fit; the keys beyond the width are refused without a word.
        {"ab\u0416c\u00e9\u20acxyz", "abc\u00e9\u20ac", {refusal}},
        {"\u00d1\u00fa\u00f1ez", "\u00d1\u00fa\u00f1ez", {}},
    };
    for (const Case& c : cases) {
        box.clear();
        const qsizetype before = ui.Boxes().size();
        // Typed one character at a time, as a keyboard with those letters would send them.
        for (QChar ch : QString::fromUtf8(c.typed)) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QCoreApplication::sendEvent(&box, &press);
        }
        EXPECT_EQ(box.text(), QString::fromUtf8(c.text)) << c.typed;
        EXPECT_EQ(ui.BoxTexts().mid(before), c.boxes) << c.typed;
    }

    // A name pasted into a box of the player ID's width: refused whole, and the message names the
    // text that was not entered and each character it cannot store once.
    QLineEdit idBox;
    RestrictToField(&idBox, 50, ctx.iface);
    idBox.setText("Ann");
    idBox.setCursorPosition(3);
    const qsizetype before = ui.Boxes().size();
    test::PasteInto(&idBox, QString::fromUtf8(" Ivanov \u0418\u0432\u0430\u043d\u043e\u0432 \u041f\u0451\u0442\u0440"));
    EXPECT_EQ(idBox.text(), "Ann");
    ASSERT_EQ(ui.Boxes().size(), before + 1);
    EXPECT_TRUE(ui.LastBox().text.startsWith(QString::fromUtf8(
        "The text \" Ivanov \u0418\u0432\u0430\u043d\u043e\u0432 \u041f\u0451\u0442\u0440\" was not entered, because "
        "the characters '\u0418', '\u0432', '\u0430', '\u043d', '\u043e', '\u041f', '\u0451', '\u0442', '\u0440' "
        "cannot be stored in this pool.")))
        << ui.LastBox().text.toStdString();
    // Pasted over the whole name: the name stays.
    idBox.selectAll();
    test::PasteInto(&idBox, QString::fromUtf8("\u0418\u0432\u0430\u043d\u043e\u0432"));
    EXPECT_EQ(idBox.text(), "Ann");
    EXPECT_TRUE(
        ui.LastBox().text.startsWith(QString::fromUtf8("The characters '\u0418', '\u0432', '\u0430', "
                                                       "'\u043d', '\u043e' cannot be stored in this pool and "
                                                       "were not entered.")))
        << ui.LastBox().text.toStdString();

    Cp1252Validator validator(3);
    int pos = 0;
    QString text = "abcd";
    EXPECT_EQ(validator.validate(text, pos), QValidator::Invalid);
    EXPECT_EQ(validator.TakeRefused(), "");
    text = QString::fromUtf8("\u4e2d\U0001F600\u4e2d");
    EXPECT_EQ(validator.validate(text, pos), QValidator::Invalid);
    EXPECT_EQ(validator.TakeRefused(), QString::fromUtf8("\u4e2d\U0001F600"));
    text = "";
    EXPECT_EQ(validator.validate(text, pos), QValidator::Acceptable);
}

// A paste longer than the box has room for is refused whole, with a message that says how much the
// box takes, whether the box stops typing at its width or only refuses longer text; a key typed
// into a full box is refused without a word, and text that fits comes in.
TEST(Cp1252Validator, APasteLongerThanTheBoxIsRefusedWhole) {
    test::FakeUserInterface ui;
    AppContext ctx(ui);
    const QString title = QString(31, 'T');
    const struct {
        const char* box;
        int width;
        FieldRules rules;
        QString held;    // before
        QString pasted;  // at the end of what it holds
        bool refused;
    } cases[] = {
        {"report title", 25, {}, "", title, true},
        {"report title holding text", 25, {}, "Standings", QString(17, 'x'), true},
        {"full report title", 25, {}, QString(25, 'x'), "ab", true},
        {"report title, a paste that fits", 25, {}, "Standings", " of week 2", false},
        {"background image", 100, {.limitLength = false}, "", QString(300, 'b'), true},
        {"background image, a paste that fits", 100, {.limitLength = false}, "images/", "bg.jpg", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        QLineEdit box;
        RestrictToField(&box, c.width, ctx.iface, c.rules);
        box.setText(c.held);
        box.setCursorPosition(static_cast<int>(c.held.size()));
        const qsizetype before = ui.Boxes().size();
        test::PasteInto(&box, c.pasted);
        const QStringList shown = ui.BoxTexts().mid(before);
        if (!c.refused) {
            EXPECT_EQ(box.text(), c.held + c.pasted);
            EXPECT_TRUE(shown.isEmpty());
            continue;
        }
        EXPECT_EQ(test::StateOf(&box), (test::BoxState{c.held, static_cast<int>(c.held.size()), false}));
        EXPECT_EQ(shown, QStringList{"The text was not entered, because this box takes at most " +
                                     QString::number(c.width) + " characters and the text would make it longer."});
        // Undo has nothing of the paste to bring back.
        box.undo();
        EXPECT_EQ(box.text(), c.held);
    }
    // A key typed into a full box says nothing.
    QLineEdit full;
    RestrictToField(&full, 3, ctx.iface);
    QLineEdit stored;
    RestrictToField(&stored, 3, ctx.iface, {.limitLength = false});
    for (QLineEdit* box : {&full, &stored}) {
        box->setText("abc");
        const qsizetype before = ui.Boxes().size();
        test::TypeKeys(box, "d");
        EXPECT_EQ(box->text(), "abc");
        EXPECT_EQ(ui.Boxes().size(), before);
    }
}

// A password box that refuses a character repeats nothing of what was typed or pasted, and speaks
// of no pool: the password is kept in the password store.
TEST(Cp1252Validator, APasswordBoxNamesNothingItRefused) {
    test::FakeUserInterface ui;
    AppContext ctx(ui);
    QLineEdit box;
    RestrictToField(&box, 50, ctx.iface);
    box.setEchoMode(QLineEdit::Password);
    box.setText("s3cret");
    box.setCursorPosition(6);
    const QString secret = QString::fromUtf8("Ж");
    const struct {
        const char* way;
        std::function<void()> enter;
    } ways[] = {
        {"typed", [&] { test::TypeKeys(&box, secret); }},
        {"pasted", [&] { test::PasteInto(&box, "pass" + secret + "word"); }},
        {"put in", [&] { box.setText("pass" + secret); }},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        const qsizetype before = ui.Boxes().size();
        w.enter();
        EXPECT_EQ(box.text(), "s3cret");
        ASSERT_EQ(ui.Boxes().size(), before + 1);
        EXPECT_EQ(ui.LastBox().text, PasswordRefusalMessage());
    }
    EXPECT_FALSE(PasswordRefusalMessage().contains(secret));
    EXPECT_FALSE(PasswordRefusalMessage().contains("pool"));
}

// A chosen file or folder put into a box by the program is refused like typed text, except in a
// box of a preference, which shows it as it is.
TEST(Cp1252Validator, TextPutInByTheProgramIsRefusedLikeTypedText) {
    test::FakeUserInterface ui;
    AppContext ctx(ui);
    const QString chosen = QString::fromUtf8("/home/\u043f\u0451\u0442\u0440/news.txt");
    QLineEdit box;
    RestrictToField(&box, 250, ctx.iface);
    box.setText(QString::fromUtf8("/home/zo\u00eb/news.txt"));
    EXPECT_TRUE(ui.Boxes().isEmpty());
    box.setText(chosen);
    EXPECT_EQ(box.text(), QString::fromUtf8("/home/zo\u00eb/news.txt"));
    ASSERT_EQ(ui.Boxes().size(), 1);
    EXPECT_TRUE(ui.LastBox().text.startsWith(QString::fromUtf8(
        "The text \"/home/\u043f\u0451\u0442\u0440/news.txt\" was not entered, because the characters "
        "'\u043f', '\u0451', '\u0442', '\u0440' cannot be stored in this pool.")))
        << ui.LastBox().text.toStdString();

    QLineEdit preference;
    RestrictToField(&preference, 250, ctx.iface, {.refuseProgramText = false});
    preference.setText(chosen);
    EXPECT_EQ(preference.text(), chosen);
    EXPECT_EQ(ui.Boxes().size(), 1);
}

// A drop of the text where the caret is, as a drag from another program brings it.
void DropAtCaret(Cp1252TextEdit& box, const QString& text) {
    QMimeData data;
    data.setText(text);
    const QPoint at = box.cursorRect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(box.viewport(), &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(box.viewport(), &move);
    QDropEvent event(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(box.viewport(), &event);
    // What the box says of a refused drop comes once the drop is over.
    test::LetEventsRun();
}

// Text committed by an input method.
void Compose(Cp1252TextEdit& box, const QString& text) {
    QInputMethodEvent event;
    event.setCommitString(text);
    QCoreApplication::sendEvent(&box, &event);
}

// The multi-line box refuses a text with a character the pool cannot store however it comes in,
// and keeps what it held; text that fits comes in as it is.
TEST(Cp1252TextEdit, RefusesWhatThePoolCannotStoreHoweverItComes) {
    test::FakeUserInterface ui;
    AppContext ctx(ui);
    Cp1252TextEdit box(ctx.iface);
    box.resize(300, 200);
    const auto paste = [&box](const QString& text) { test::PasteInto(&box, text); };
    const auto drop = [&box](const QString& text) { DropAtCaret(box, text); };
    const auto compose = [&box](const QString& text) { Compose(box, text); };
    const auto put = [&box](const QString& text) { box.setPlainText(box.toPlainText() + text); };
    const auto type = [&box](const QString& text) { test::TypeKeys(&box, text); };
    const QString cyrillic = QString::fromUtf8("\u041d\u043e\u0432\u043e\u0441\u0442\u0438 Zo\u00eb");
    const QString refusedWhole =
        QString::fromUtf8("The text \"\u041d\u043e\u0432\u043e\u0441\u0442\u0438 Zo\u00eb\" was not entered");
    const struct {
        const char* way;
        std::function<void(const QString&)> enter;
        QString held;       // after the text with Cyrillic letters
        QStringList boxes;  // the starts of the messages shown for it
    } cases[] = {
        // Typed a key at a time: each Cyrillic letter is refused, the rest goes in.
        {"typed",
         type,
         QString::fromUtf8("Line\n Zo\u00eb"),
         {QString::fromUtf8("The character '\u041d'"), QString::fromUtf8("The character '\u043e'"),
          QString::fromUtf8("The character '\u0432'"), QString::fromUtf8("The character '\u043e'"),
          QString::fromUtf8("The character '\u0441'"), QString::fromUtf8("The character '\u0442'"),
          QString::fromUtf8("The character '\u0438'")}},
        {"pasted", paste, "Line\n", {refusedWhole}},
        {"dropped", drop, "Line\n", {refusedWhole}},
        {"composed", compose, "Line\n", {refusedWhole}},
        {"put in by the program",
         put,
         "Line\n",
         {QString::fromUtf8(
             "The text \"Line[line break]\u041d\u043e\u0432\u043e\u0441\u0442\u0438 Zo\u00eb\" was not entered")}},
    };
    for (const auto& c : cases) {
        box.setPlainText("Line\n");
        box.moveCursor(QTextCursor::End);
        const qsizetype before = ui.Boxes().size();
        c.enter(cyrillic);
        EXPECT_EQ(box.toPlainText(), c.held) << c.way;
        const QStringList shown = ui.BoxTexts().mid(before);
        ASSERT_EQ(shown.size(), c.boxes.size()) << c.way;
        for (qsizetype i = 0; i < shown.size(); ++i)
            EXPECT_TRUE(shown[i].startsWith(c.boxes[i])) << c.way << ": " << shown[i].toStdString();
        // Text the pool can store, accents and the euro sign included, comes in.
        box.setPlainText("Line\n");
        box.moveCursor(QTextCursor::End);
        c.enter(QString::fromUtf8("Zo\u00eb \u20ac5"));
        EXPECT_EQ(box.toPlainText(), QString::fromUtf8("Line\nZo\u00eb \u20ac5")) << c.way;
        EXPECT_EQ(ui.Boxes().size(), before + shown.size()) << c.way;
    }
}

// A multi-line box with a limit counts a line break as the two characters it is stored as. What a
// paste, a drop or composed text would make longer is refused whole, with the message that says
// how much the box takes, and the box keeps its text and caret; a key typed into a full box is
// refused without a word; the program's own text is cut to the limit.
TEST(Cp1252TextEdit, TextLongerThanTheBoxTakesIsRefusedWhole) {
    test::FakeUserInterface ui;
    AppContext ctx(ui);
    Cp1252TextEdit box(ctx.iface);
    box.resize(300, 200);
    box.SetMaxLength(12);
    const QString message =
        "The text was not entered, because this box takes at most 12 characters (a line break counts as two) and "
        "the text would make it longer.";
    const auto drop = [&box](const QString& text) { DropAtCaret(box, text); };
    const auto compose = [&box](const QString& text) { Compose(box, text); };
    const auto paste = [&box](const QString& text) { test::PasteInto(&box, text); };
    const auto type = [&box](const QString& text) { test::TypeKeys(&box, text); };
    const auto enter = [&box](const QString&) { QTest::keyClick(&box, Qt::Key_Return); };
    const struct {
        const char* what;
        QString held;  // the box's text, the caret at its end unless a selection is given
        int selectFrom;
        std::function<void(const QString&)> put;
        QString text;
        QString after;  // empty: refused
        bool told;      // refused with the message (a key typed is refused without a word)
    } cases[] = {
        {"a paste past the limit", "Paid ", -1, paste, "by Friday", {}, true},
        {"a paste of as many characters, one a line break", "Paid", -1, paste, "\nFriday!", {}, true},
        {"a paste whose CR LF is one line break", "Paid", -1, paste, "\r\nFriday", "Paid\nFriday", false},
        {"a paste that fills the box", "Paid", -1, paste, " Friday!", "Paid Friday!", false},
        {"a paste in place of a selection", "Paid Monday", 5, paste, "Friday", "Paid Friday", false},
        {"a drop past the limit", "Paid ", -1, drop, "by Friday", {}, true},
        {"composed text past the limit", "Paid ", -1, compose, "by Friday", {}, true},
        {"a composed letter into a full box", "Paid Friday!", -1, compose, "x", {}, false},
        {"a key into a full box", "Paid Friday!", -1, type, "x", {}, false},
        {"Enter a character short of the limit", "Paid Friday", -1, enter, {}, {}, false},
        {"Enter two characters short of the limit", "Paid Friday", 10, enter, {}, "Paid Frida\n", false},
        {"a key in place of a selection in a full box", "Paid Friday!", 11, type, ".", "Paid Friday.", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        box.setPlainText(c.held);
        box.moveCursor(QTextCursor::End);
        if (c.selectFrom >= 0) {
            QTextCursor cursor = box.textCursor();
            cursor.setPosition(c.selectFrom, QTextCursor::KeepAnchor);
            box.setTextCursor(cursor);
        }
        const test::BoxState before = test::StateOf(&box);
        const qsizetype shown = ui.Boxes().size();
        c.put(c.text);
        if (!c.after.isEmpty()) {
            EXPECT_EQ(box.toPlainText(), c.after);
            EXPECT_EQ(ui.Boxes().size(), shown);
            continue;
        }
        EXPECT_EQ(test::StateOf(&box), before);
        EXPECT_EQ(ui.BoxTexts().mid(shown), c.told ? QStringList{message} : QStringList{});
        EXPECT_FALSE(box.document()->isUndoAvailable());
    }
    // The program's own text is cut to what the box takes, whole characters and line breaks.
    box.setPlainText("Paid by\nFriday");
    EXPECT_EQ(box.toPlainText(), "Paid by\nFri");
    box.setPlainText("Paid by Fri\nday");
    EXPECT_EQ(box.toPlainText(), "Paid by Fri");
}

// Shift+Enter breaks the line as Enter does (the toolkit would put a line separator into the line),
// and a no-break space typed stays one in the text the box gives.
TEST(Cp1252TextEdit, ShiftEnterBreaksTheLineAndANoBreakSpaceStays) {
    test::FakeUserInterface ui;
    AppContext ctx(ui);
    Cp1252TextEdit box(ctx.iface);
    test::TypeKeys(&box, QString::fromUtf8("Paid\u00a05"));
    QTest::keyClick(&box, Qt::Key_Return, Qt::ShiftModifier);
    test::TypeKeys(&box, "Friday");
    EXPECT_EQ(BoxText(&box), QString::fromUtf8("Paid\u00a05\nFriday"));
    EXPECT_EQ(box.document()->blockCount(), 2);
}

// Text outside the code page written as a form of that code page sends it: character
// references, whole code points.
TEST(Cp1252, CharactersOutsideTheCodePageBecomeReferences) {
    EXPECT_EQ(ToCp1252WithReferences(QString::fromUtf8("\u00d1\u20ac\u0418x\U0001F600")),
              QByteArray("\xd1\x80&#1048;x&#128512;"));
    EXPECT_EQ(OutsideCp1252(QString::fromUtf8("a\u0418b\u0418\u00e9")), QString::fromUtf8("\u0418"));
}

}  // namespace
}  // namespace kv
