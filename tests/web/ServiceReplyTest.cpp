#include <gtest/gtest.h>

#include "web/ServiceReply.h"

namespace kv {
namespace {

TEST(ServiceReplyTest, ReplyCodes) {
    struct Case {
        QByteArray reply;
        bool missingAllowed;
        int code;
    };
    const Case cases[] = {
        {"<KVRC=0>", false, 0},    // exactly the tag (8 characters)
        {"<KVRC=0", false, 9999},  // 7 characters: too short to hold one
        {"<KVRC=0", true, 0},
        {"", false, 9999},
        {"", true, 0},
        {"a^{^{b^{^{^^^^<kvrc=0>", false, 0},  // any letter case, after the records
        {"a^{^{^^^^<KVRC=0>\r\n", false, 0},   // line ends after the tag
        {"<KVRC=12>The pool was not found.", false, 12},
        {"<KVRC=9996>An error occurred in the execHttpPost.", false, 9996},
        {"plain text without a tag", false, 9999},
        {"plain text without a tag", true, 0},                       // a downloaded file
        {"a player wrote <KVRC=5> here^{^{^^^^<KVRC=0>", false, 0},  // a tag inside the records stays data
        {"a^^^^b <KVRC=5> c^^^^<KVRC=0>", false, 0},
        {"prefix text <KVRC=12>Bad pool password", false, 12},  // the tag anywhere after the records
        {"prefix text <KVRC=12>Bad pool password", true, 12},
        {"records^^^^ trailing <KVRC=0> text", false, 0},
        {"first <KVRC=3>then <KVRC=4>", false, 4},  // the last tag counts: the service writes its own after all
        // An entries file sent whole holds no records: a player's tag in it is data, the service's own
        // comes after it.
        {"SECTION=HEADER\r\nTITLE=Pool\r\nSECTION=DATA\r\nPLAYERID=Ann,PLAYERCOMMENT=<KVRC=5>,TIMESTAMP=x\r\n<KVRC=0>",
         false, 0},
        {"PLAYERID=Ann,PLAYERCOMMENT=<kvrc=5> and ^^^^ <KVRC=7>,TIMESTAMP=x\r\n<KVRC=0>", false, 0},
        {"PLAYERID=Ann,PLAYERCOMMENT=<KVRC=5>,TIMESTAMP=x\r\n<KVRC=12>Bad pool password", false, 12},
        {"<html><body>no tag here</body></html>", true, 0},
        {"<KVRC=>message", false, 9999},  // malformed tags count as no tag
        {"<KVRC=1x>message", true, 9999},
        {"<KVRC=12 message without end", false, 9999},
        {"records^^^^<KVRC=0", true, 9999},  // cut off at the end
        {"records^^^^<KVRC=zero>", false, 9999},
        {"text <KVRC=>message", true, 9999},
        {"<KVRC=1234567890>too many digits", false, 9999},
        // Blanks and line breaks a server puts before a leading tag: the tag still leads the reply.
        {"\r\n<KVRC=0>3^{^{12/01/2026^{^{3^{^{497^{^{^^^^", false, 0},
        {" <KVRC=0>3^{^{^^^^", false, 0},
        {"\n\n<KVRC=12>Bad pool password^^^^", false, 12},
        {" \t\r\n <kvrc=7>message^^^^", true, 7},
        {"\r\n<KVRC=x>a^^^^", true, 9999},  // a malformed leading tag
        {"\r\n<KVRC=0", true, 9999},
        {"\r\nplayer <KVRC=5> typed^^^^<KVRC=0>", false, 0},  // a tag in a record after blanks stays data
        {"\r\n a^^^^", false, 9999},
        {"\r\n a^^^^", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply.toStdString());
        EXPECT_EQ(ParseReplyCode(c.reply, c.missingAllowed), c.code);
    }
}

TEST(ServiceReplyTest, RecordsAndFields) {
    const QByteArray reply = "a^{^{b^{^{^^^^c^{^{^^^^trailing<KVRC=0>";
    const QList<QByteArray> records = SplitReplyRecords(reply);
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(GetReplyField(records[0], 1), "a");
    EXPECT_EQ(GetReplyField(records[0], 2), "b");
    EXPECT_EQ(GetReplyField(records[0], 3), "");
    EXPECT_EQ(GetReplyField(records[1], 1), "c");
    EXPECT_EQ(SplitReplyRecords("<KVRC=0>"), QList<QByteArray>{"EOF"});

    // Within a whole record the last field may also be ended by the record's separator.
    struct Case {
        QByteArray record;
        int n;
        QByteArray field;
    };
    const Case fields[] = {
        {"x^{^{y^^^^", 2, "y"}, {"x^{^{y", 2, ""},  // nothing ends it
        {"x^{^{", 1, "x"},      {"", 1, ""},       {"^{^{^{^{z^{^{", 3, "z"},
    };
    for (const Case& c : fields) {
        SCOPED_TRACE(c.record.toStdString());
        EXPECT_EQ(GetReplyField(c.record, c.n), c.field);
    }
}

TEST(ServiceReplyTest, UrlEncodeKeepsTheSafeCharacters) {
    struct Case {
        QByteArray text;
        QByteArray encoded;
    };
    const Case cases[] = {
        {"AZaz09.$-_@!*(),", "AZaz09.$-_@!*(),"},
        {"a b", "a%20b"},
        {"1+1", "1%2B1"},
        {"a/b", "a%2Fb"},
        {"line\nend", "line%0Aend"},
        {"&=%?#", "%26%3D%25%3F%23"},
        {"\x01", "%01"},
        {"caf\xE9", "caf%E9"},  // the code page's byte
        {" lead", "%20lead"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(UrlEncode(c.text), c.encoded);
    }
}

TEST(ServiceReplyTest, FormFieldsAreAppendedInOrder) {
    RequestBody body;
    body.AddFormField("Action", QString("DownloadEntries"));
    body.AddFormField("Email", QString("me@example.org"));
    body.AddFormField("Name", QString::fromUtf8("Jos\u00e9 & Co"));
    EXPECT_EQ(body.Bytes(), "&Action=DownloadEntries&Email=me@example.org&Name=Jos%E9%20%26%20Co");
    body.ResetFormFields();
    EXPECT_TRUE(body.Bytes().isEmpty());
}

TEST(ServiceReplyTest, TextBetweenMarkers) {
    const QString line = "<VERSION>a</VERSION><LATESTVERSION>2003</LATESTVERSION>";
    EXPECT_EQ(TextBetweenMarkers(line, "<VERSION>", "</VERSION>"), QString("a"));
    EXPECT_EQ(TextBetweenMarkers(line, "<LATESTVERSION>", "</LATESTVERSION>"), QString("2003"));
    EXPECT_EQ(TextBetweenMarkers("<VERSION></VERSION>", "<VERSION>", "</VERSION>"), QString(""));
    EXPECT_FALSE(TextBetweenMarkers("<version>a</version>", "<VERSION>", "</VERSION>"));  // case counts
    EXPECT_FALSE(TextBetweenMarkers("<VERSION>a", "<VERSION>", "</VERSION>"));
    EXPECT_FALSE(TextBetweenMarkers("</VERSION>a<VERSION>", "<VERSION>", "</VERSION>"));
}

}  // namespace
}  // namespace kv
