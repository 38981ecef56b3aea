/*
 * Tests a fixed-width text field of N bytes. Text set through the code page is padded with blanks
 * or cut to N, while raw bytes can be set directly. Reads return the padded text, the trimmed text
 * or flag answers. A message handler keeps only the code page's log category, so the one message
 * logged when a text is refused can be checked.
 */
#include <gtest/gtest.h>

#include <QStringList>
#include <cstring>

#include "core/FixedText.h"

namespace kv {
namespace {

// Four characters in a six-byte field leave two blanks. Text keeps the blanks and Trimmed drops
// them.
TEST(FixedTextTest, ShortValueIsBlankPadded) {
    FixedText<6> t;
    t.Set("Left");
    EXPECT_EQ(t.Bytes(), QByteArray("Left  "));
    EXPECT_EQ(t.Text(), "Left  ");
    EXPECT_EQ(t.Trimmed(), "Left");
}

// Twenty letters fill FixedText<20> exactly. Set still stores a twenty-first letter's text, but
// the letter is dropped and the field does not grow.
TEST(FixedTextTest, TeamNameOfTwentyKeepsEveryCharacterAndTwentyOneLosesTheLast) {
    FixedText<20> name;
    name.Set("ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(name.Bytes(), QByteArray("ABCDEFGHIJKLMNOPQRST"));
    name.Set("ABCDEFGHIJKLMNOPQRSTU");
    EXPECT_EQ(name.Bytes(), QByteArray("ABCDEFGHIJKLMNOPQRST"));
}

// Each of the two characters takes one byte in the code page, and two blanks fill the rest of the
// four bytes. Trimmed converts the bytes back to the same text.
TEST(FixedTextTest, TextGoesThroughTheCodePage) {
    FixedText<4> t;
    t.Set(QString::fromUtf8("é€"));
    EXPECT_EQ(t.Bytes(), QByteArray("\xE9\x80  ", 4));
    EXPECT_EQ(t.Trimmed(), QString::fromUtf8("é€"));
}

// Points at the test's list only while RecordRefusal is installed, and is null otherwise, so
// messages logged outside that window are not recorded.
QStringList* loggedRefusals = nullptr;

// Keeps only messages of the code page log category. Every other message is dropped, not passed to
// the previous handler.
void RecordRefusal(QtMsgType, const QMessageLogContext& context, const QString& message) {
    if (loggedRefusals && context.category && std::strcmp(context.category, kCodePageLogCategory) == 0)
        *loggedRefusals << message;
}

// A character the code page lacks is not stored as a '?': the field refuses the whole text, keeps
// its bytes and logs the fault, naming the characters but not the text (it may be a password).
TEST(FixedTextTest, ATextTheCodePageCannotHoldIsRefusedAloud) {
    QStringList logged;
    loggedRefusals = &logged;
    const QtMessageHandler previous = qInstallMessageHandler(RecordRefusal);
    FixedText<8> t;
    // Every character here is in the code page, so Set succeeds. The resulting eight bytes are
    // what must survive the refused Set below.
    EXPECT_TRUE(t.Set(QString::fromUtf8("Zo\u00eb \u20ac5")));
    EXPECT_FALSE(t.Set(QString::fromUtf8("Za\u017c\u00f3\u0142\u0107")));
    // The old handler is put back before ASSERT_EQ, which could end the test early and leave
    // RecordRefusal installed.
    qInstallMessageHandler(previous);
    loggedRefusals = nullptr;
    EXPECT_EQ(t.Bytes(), QByteArray("Zo\xeb \x80") + "5  ");
    ASSERT_EQ(logged.size(), 1);
    EXPECT_TRUE(logged[0].contains(QString::fromUtf8("'\u017c', '\u0142', '\u0107'"))) << logged[0].toStdString();
    EXPECT_FALSE(logged[0].contains("Za")) << logged[0].toStdString();
}

TEST(FixedTextTest, OnlyBlanksAreTrimmed) {
    FixedText<8> t;
    // Five bytes set into eight. The leading space and the padding after the NUL are trimmed,
    // while the tab, the x and the NUL stay because only blanks are trimmed.
    t.SetBytes(QByteArray(" \tx\0 ", 5));
    EXPECT_EQ(t.TrimmedBytes(), QByteArrayView(QByteArray("\tx\0", 3)));
    EXPECT_FALSE(t.IsBlank());
    t.Clear();
    EXPECT_TRUE(t.IsBlank());
    EXPECT_EQ(t.Trimmed(), QString());
}

TEST(FixedTextTest, Flags) {
    struct Case {
        const char* bytes;
        bool isY;
    };
    // Only an upper-case Y counts as yes. A lower-case y and a blank are both false.
    for (const Case& c : {Case{"Y", true}, Case{"N", false}, Case{" ", false}, Case{"y", false}}) {
        FixedText<1> flag;
        flag.SetBytes(c.bytes);
        EXPECT_EQ(flag.IsY(), c.isY) << c.bytes;
    }
    FixedText<1> flag;
    flag.SetFlag(true);
    EXPECT_TRUE(flag.Is("Y"));
    flag.SetFlag(false);
    EXPECT_TRUE(flag.Is("N"));
    FixedText<3> version;
    version.Set("7");
    EXPECT_TRUE(version.Is("7"));
    // Is matches the trimmed content, so an argument carrying the padding blanks no longer
    // matches.
    EXPECT_FALSE(version.Is("7  "));
}

// Built from "ab", the field holds "ab " and equals the same three bytes set directly. A tab in
// place of the blank makes the two differ.
TEST(FixedTextTest, EqualityComparesAllBytes) {
    FixedText<3> a{QStringLiteral("ab")};
    FixedText<3> b;
    b.SetBytes("ab ");
    EXPECT_EQ(a, b);
    b.SetBytes("ab\t");
    EXPECT_NE(a, b);
}

}  // namespace
}  // namespace kv
