#include <gtest/gtest.h>

#include <QHash>
#include <random>

#include "core/Cp1252.h"

namespace kv {
namespace {

TEST(Cp1252, EveryByteRoundTrips) {
    QByteArray all;
    for (int b = 0; b < 256; ++b) all.append(static_cast<char>(b));
    const QString text = FromCp1252(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(ToCp1252(text), all);
    EXPECT_TRUE(FitsCp1252(text));
}

TEST(Cp1252, MapsTheWindowsOnlyCharacters) {
    struct Case {
        unsigned char byte;
        char16_t unicode;
    };
    const Case cases[] = {{0x41, u'A'}, {0x80, 0x20AC}, {0x92, 0x2019}, {0x96, 0x2013}, {0x9F, 0x0178},
                          {0xE9, 0x00E9}, {0x81, 0x0081}, {0xA0, 0x00A0}, {0xFF, 0x00FF}};
    for (const auto& c : cases) {
        const QString s = FromCp1252(QByteArray(1, static_cast<char>(c.byte)));
        EXPECT_EQ(s.at(0).unicode(), c.unicode) << int(c.byte);
        EXPECT_EQ(static_cast<unsigned char>(ToCp1252(QString(QChar(c.unicode))).value().at(0)), c.byte);
    }
}

// A character the code page lacks is never written as another one: the text has no bytes, and
// the sentence for the failure names each such character once.
TEST(Cp1252, ATextWithACharacterOutsideTheCodePageHasNoBytes) {
    const QString text = QString::fromUtf8("a\u4e2db\u0101\u4e2d");
    EXPECT_EQ(ToCp1252(text), std::nullopt);
    EXPECT_FALSE(FitsCp1252(text));
    EXPECT_EQ(OutsideCp1252Text(text),
              QString::fromUtf8("The characters '\u4e2d', '\u0101' cannot be stored in the Western European character "
                                "set (Windows-1252)."));
    EXPECT_EQ(OutsideCp1252Text(QString::fromUtf8("\u017c")),
              QString::fromUtf8("The character '\u017c' cannot be stored in the Western European character set "
                                "(Windows-1252)."));
}

// What a box says when it refuses text: characters it cannot store typed or pasted alone were not
// entered; a text with others as well was not entered either, and the message names it.
TEST(Cp1252, TheRefusalSaysWhatWasNotEntered) {
    const QString note =
        "\n\nA pool keeps its names and texts in the Western European character set (Windows-1252) only.";
    struct Case {
        const char* refused;
        const char* message;
    };
    const Case cases[] = {
        {"\u0416", "The character '\u0416' cannot be stored in this pool and was not entered."},
        {"\u0416\u0418\u0416", "The characters '\u0416', '\u0418' cannot be stored in this pool and were not entered."},
        {"\U0001F600", "The character '\U0001F600' cannot be stored in this pool and was not entered."},
        {"Ivanov \u0418\u0432\u0430\u043d\u043e\u0432 \u041f\u0451\u0442\u0440",
         "The text \"Ivanov \u0418\u0432\u0430\u043d\u043e\u0432 \u041f\u0451\u0442\u0440\" was not entered, because "
         "the characters '\u0418', '\u0432', '\u0430', '\u043d', '\u043e', '\u041f', '\u0451', '\u0442', '\u0440' "
         "cannot be stored in this pool."},
        {"Za\u017c\u00f3\u0142\u0107 \u20ac5",
         "The text \"Za\u017c\u00f3\u0142\u0107 \u20ac5\" was not entered, because the characters '\u017c', '\u0142', "
         "'\u0107' cannot be stored in this pool."},
        // A long text is shown by its start, what cannot be seen in it by name; a character beyond
        // the first plane is not cut in two.
        {"Line one\nline two, and a third line that is long \u0416",
         "The text \"Line one[line break]line two, and a third line that...\" was not entered, because the "
         "character '\u0416' cannot be stored in this pool."},
        {"123456789012345678901234567890123456789\U0001F600 \u0416",
         "The text \"123456789012345678901234567890123456789...\" was not entered, because the characters "
         "'\U0001F600', '\u0416' cannot be stored in this pool."},
        // A character that cannot be seen is named, in the list and in the text quoted.
        {"\u200b", "An invisible character (U+200B) cannot be stored in this pool and was not entered."},
        {"Zo\u200b\u00eb \u0416\u0080\u2028x",
         "The text \"Zo[U+200B]\u00eb \u0416[U+0080][line break]x\" was not entered, because the character '\u0416', "
         "an invisible character (U+200B), a control character (U+0080) and a line break cannot be stored in this "
         "pool."},
        // NEL is a control character, named by its code; a tab shows as one.
        {"\t\u0416\u0085",
         "The text \"[tab]\u0416[U+0085]\" was not entered, because the character '\u0416' and a control character "
         "(U+0085) cannot be stored in this pool."},
        {"\u0301\u3000",
         "An accent on its own (U+0301) and a blank (U+3000) cannot be stored in this pool and were "
         "not entered."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Cp1252RefusalMessage(QString::fromUtf8(c.refused)), QString::fromUtf8(c.message) + note) << c.refused;
}

// What a box says when it refuses a text for characters it takes from no one: a one-line box every
// control character and line break, a box of several lines the control characters but line breaks;
// each is named, and the text quoted with them shown.
TEST(Cp1252, TheRefusalOfControlCharactersNamesEach) {
    const QString oneLine = "\n\nA box of one line takes no tab, line break or other control character.";
    const QString lines = "\n\nA box of several lines takes line breaks, but no tab or other control character.";
    struct Case {
        const char* refused;
        bool multiLine;
        const char* characters;  // what the box refuses of it
        QString message;         // "": the box takes it
    };
    const Case cases[] = {
        {"A\tB\x01"
         "C\nD",
         false, "\t\x01\n",
         "The text \"A[tab]B[U+0001]C[line break]D\" was not entered, because a tab, a control character (U+0001) "
         "and a line break cannot be entered in this box." +
             oneLine},
        {"555-0101\r\n", false, "\r\n",
         "The text \"555-0101[line break]\" was not entered, because a line break cannot be entered in this box." +
             oneLine},
        {"\t", false, "\t", "A tab cannot be entered in this box and was not entered." + oneLine},
        {"Line\u2028two", false, "\u2028",
         "The text \"Line[line break]two\" was not entered, because a line break cannot be entered in this box." +
             oneLine},
        {"Line one\r\nLine two", true, "", ""},
        {"Line one\n\tLine two\u0085", true, "\t\u0085",
         "The text \"Line one[line break][tab]Line two[U+0085]\" was not entered, because a tab and a control "
         "character (U+0085) cannot be entered in this box." +
             lines},
        {"Zo\u00eb\u00a0Smith", false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refused);
        const QString text = QString::fromUtf8(c.refused);
        EXPECT_EQ(RefusedInBox(text, c.multiLine), QString::fromUtf8(c.characters));
        if (!c.message.isEmpty()) {
            EXPECT_EQ(ControlRefusalMessage(text, c.multiLine), c.message);
        }
    }
}

// A letter of the code page written as its letter and a combining mark, or as a character that
// stands for it, is that letter, taken from left to right; the rest is left as it is, and what
// makes no letter of the code page is left for the box to refuse.
TEST(Cp1252, ALetterWrittenWithItsMarkIsTheLetterItMakes) {
    const struct {
        const char* given;
        const char* composed;
    } cases[] = {
        {"Zoe\u0308", "Zo\u00eb"},
        {"A\u0301lvarez, S\u030ckola", "\u00c1lvarez, \u0160kola"},
        {"\u212bngstr\u00f6m", "\u00c5ngstr\u00f6m"},
        {"Caf\u0065\u0341", "Caf\u00e9"},                    // the grave and acute tone marks stand for the accents
        {"z\u0307 \u0308e", "z\u0307 \u0308e"},              // no letter of the code page; a mark before its letter
        {"e\u0308\u0301", "\u00eb\u0301"},                   // one mark each
        {"Zo\u00eb \u00e9\u0301", "Zo\u00eb \u00e9\u0301"},  // a letter of the code page stays as it is
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        EXPECT_EQ(Composed(QString::fromUtf8(c.given)), QString::fromUtf8(c.composed));
    }
}

// The composition is Unicode's wherever Unicode's gives text of the code page, and gives text of
// the code page nowhere else: random text of letters, marks in and out of their canonical order,
// and characters that stand for letters.
TEST(Cp1252, TheCompositionIsUnicodesWhereverThatFitsTheCodePage) {
    const QString alphabet = QString::fromUtf8(
        "aeoAKSz; \u00e9\u00c5\u0300\u0301\u0302\u0308\u030a\u030c\u0327\u0323\u0307\u0340\u0341\u212a\u212b\u037e"
        "\u1fef\u0387");
    std::mt19937 rng(1252);
    int fitting = 0;
    for (int i = 0; i < 20000; ++i) {
        QString text;
        for (int n = 1 + static_cast<int>(rng() % 6); n > 0; --n)
            text += alphabet.at(static_cast<qsizetype>(rng() % alphabet.size()));
        const QString unicodes = text.normalized(QString::NormalizationForm_C);
        const QString ours = Composed(text);
        if (!FitsCp1252(unicodes) && !FitsCp1252(ours)) continue;
        ++fitting;
        ASSERT_EQ(ours, unicodes) << text.toStdString();
    }
    EXPECT_GT(fitting, 1000);
}

// The table the scripts carry: every letter of the code page that decomposes is there as its letter
// and mark, and each sequence makes its letter by Unicode's composition and holds a character the
// code page lacks (so text of the code page is never changed).
TEST(Cp1252, TheCompositionTableHoldsEachLetterOfTheCodePageAsItsLetterAndMark) {
    QHash<QString, QChar> table;
    for (const Cp1252Composition& c : Cp1252Compositions()) {
        EXPECT_FALSE(table.contains(c.sequence)) << c.sequence.toStdString();
        table.insert(c.sequence, c.letter);
        EXPECT_EQ(c.sequence.normalized(QString::NormalizationForm_C), QString(c.letter)) << c.sequence.toStdString();
        EXPECT_FALSE(FitsCp1252(c.sequence)) << c.sequence.toStdString();
        EXPECT_TRUE(FitsCp1252(QString(c.letter)));
    }
    int decomposing = 0;
    for (int b = 0; b < 256; ++b) {
        const QString letter = FromCp1252(QByteArray(1, static_cast<char>(b)));
        const QString decomposed = letter.normalized(QString::NormalizationForm_D);
        if (decomposed == letter) continue;
        ++decomposing;
        EXPECT_EQ(table.value(decomposed), letter.at(0)) << b;
    }
    EXPECT_EQ(decomposing, 58);
    EXPECT_EQ(table.value(QString::fromUtf8("\u212b")), QChar(0xC5));
    EXPECT_FALSE(table.contains(QString::fromUtf8("z\u0307")));
}

}  // namespace
}  // namespace kv
