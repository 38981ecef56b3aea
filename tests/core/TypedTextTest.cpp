#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include "FakeUserInterface.h"
#include "core/AppContext.h"
#include "core/Cp1252.h"
#include "core/NumericText.h"
#include "core/ui/Cp1252Validator.h"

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

    // A name pasted whole into a box of the player ID's width: refused whole, each character it
    // cannot store named once.
    QLineEdit idBox;
    RestrictToField(&idBox, 50, ctx.iface);
    idBox.setText("Ann");
    QApplication::clipboard()->setText(
        QString::fromUtf8("\u0418\u0432\u0430\u043d\u043e\u0432,\u041f\u0451\u0442\u0440"));
    idBox.selectAll();
    const qsizetype before = ui.Boxes().size();
    idBox.paste();
    EXPECT_EQ(idBox.text(), "Ann");
    ASSERT_EQ(ui.Boxes().size(), before + 1);
    EXPECT_TRUE(ui.LastBox().text.startsWith(QString::fromUtf8(
        "The characters '\u0418', '\u0432', '\u0430', '\u043d', '\u043e', '\u041f', '\u0451', '\u0442', '\u0440' "
        "cannot be stored in this pool and were not entered.")))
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

// Text outside the code page written as a form of that code page sends it: character
// references, whole code points.
TEST(Cp1252, CharactersOutsideTheCodePageBecomeReferences) {
    EXPECT_EQ(ToCp1252WithReferences(QString::fromUtf8("\u00d1\u20ac\u0418x\U0001F600")),
              QByteArray("\xd1\x80&#1048;x&#128512;"));
    EXPECT_EQ(OutsideCp1252(QString::fromUtf8("a\u0418b\u0418\u00e9")), QString::fromUtf8("\u0418"));
}

}  // namespace
}  // namespace kv
