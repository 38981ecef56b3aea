#include <gtest/gtest.h>

#include <QLineEdit>
#include <QCoreApplication>
#include <QKeyEvent>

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
    QLineEdit box;
    RestrictToField(&box, 5);
    // Typed one character at a time, as a keyboard with those letters would send them.
    for (QChar c : QString::fromUtf8("ab\u0416c\u00e9\u20acxyz")) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(&box, &press);
    }
    // The Cyrillic letter has no byte in the code page; the euro sign and é do. Five fit.
    EXPECT_EQ(box.text(), QString::fromUtf8("abc\u00e9\u20ac"));

    Cp1252Validator validator(3);
    int pos = 0;
    QString text = "abcd";
    EXPECT_EQ(validator.validate(text, pos), QValidator::Invalid);
    text = QString::fromUtf8("\u4e2d");
    EXPECT_EQ(validator.validate(text, pos), QValidator::Invalid);
    text = "";
    EXPECT_EQ(validator.validate(text, pos), QValidator::Acceptable);
}

}  // namespace
}  // namespace kv
