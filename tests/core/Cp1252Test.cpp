#include <gtest/gtest.h>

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
        EXPECT_EQ(static_cast<unsigned char>(ToCp1252(QString(QChar(c.unicode))).at(0)), c.byte);
    }
}

TEST(Cp1252, CharactersOutsideTheCodePageBecomeQuestionMarks) {
    const QString text = QString::fromUtf8("a\u4e2db\u0101");
    EXPECT_EQ(ToCp1252(text), QByteArray("a?b?"));
    EXPECT_FALSE(FitsCp1252(text));
}

}  // namespace
}  // namespace kv
