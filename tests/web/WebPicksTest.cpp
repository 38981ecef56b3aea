/*
 * Tests for three parts of web entry loading: WebPickNumber reads a run of digits, DecodeWebRecord
 * turns one comma-separated KEY=value line into a pool record with a status and a message, and
 * UnwrapEmailPicks rebuilds a mailed entry in the data-file layout. Each test builds a pool with
 * WebPool and a line or e-mail from a WebEntry through the test fixture. It then checks the status
 * and the exact message, or the codes stored per game. Most decode tests are tables looped case by
 * case, with the case's text streamed into each failure so the failing row is named.
 */
#include <gtest/gtest.h>

#include <QRandomGenerator>

#include "FakeUserInterface.h"
#include "WebPicksFixture.h"
#include "core/AppContext.h"
#include "web/WebPicks.h"

namespace kv {
namespace {

using test::WebEntry;
using test::WebRecordLine;
using Status = WebRecord::Status;

// A pool of n teams for the decoder: a 64-team one unless said otherwise.
std::unique_ptr<Pool> WebPool(int poolSize = 64) {
    // The fixture fills in the teams and pairings for the given size; the decoder reads both.
    auto pool = std::make_unique<Pool>();
    test::SetUpWebPool(*pool, poolSize, {});
    return pool;
}

// Picks of keys G1.. as a list with the given keys set (key -> value), others 64.
QList<int> Picks(int poolSize, const QList<QPair<int, int>>& set) {
    // One slot per game of the record, so a pool of n teams has n-1 keys (G1..G{n-1}), each preset
    // to kNoTeamIndex.
    QList<int> picks(poolSize - 1, kNoTeamIndex);
    // Keys are 1-based, so key k lands at index k-1 and must lie in 1..poolSize-1.
    for (const auto& [k, v] : set) picks[k - 1] = v;
    return picks;
}

// Game numbers are 1-based in the full 63-game layout; the slot after the last game (index 63)
// holds the tie-breaker guess, as the tie-breaker tests read it.
int PickOf(const WebRecord& r, int game) { return r.record.Picks[static_cast<std::size_t>(game - 1)]; }

TEST(WebPickNumber, DigitsOnly) {
    EXPECT_EQ(WebPickNumber("0"), 0);
    EXPECT_EQ(WebPickNumber("064"), 64);
    // Too many digits is not refused: twelve digits come back as 99999.
    EXPECT_EQ(WebPickNumber("123456789012"), 99999);
    // Anything but plain digits gives no value, including the empty string, a sign, surrounding
    // blanks, a decimal point, an exponent and a byte outside ASCII.
    for (const char* bad : {"", " 1", "1 ", "+1", "-1", "1.0", "1e2", "\xB2"}) EXPECT_FALSE(WebPickNumber(bad)) << bad;
}

// Each pick value against the rules of its game, in pools of several sizes.
TEST(DecodeWebRecord, PickValidityTable) {
    // picks are keyed by the record's own keys, while codes are keyed by game in the 63-game
    // layout. For example, the 32-team row sets key 1 to 0 and key 2 to 4 and expects games 33 and
    // 34 to store 0 and 4.
    struct Case {
        const char* what;
        int poolSize;
        QList<QPair<int, int>> picks;  // key -> value
        int failingKey;                // 0: valid
        QList<QPair<int, int>> codes;  // game -> stored code
    };
    // Traced rows: game 9 given 17 stores 1 and game 2 given 3 stores 3. With nothing picked,
    // games 1 and 33 store 16 while games 61 and 63 store 2.
    const QList<Case> cases = {
        {"all open", 64, {}, 0, {{1, 16}, {33, 16}, {61, 2}, {63, 2}}},
        {"first round, either team", 64, {{1, 0}, {2, 3}, {9, 17}}, 0, {{1, 0}, {2, 3}, {9, 1}}},
        {"first round, a team of another game", 64, {{1, 2}}, 1, {}},
        {"round two follows its feeders", 64, {{1, 1}, {2, 2}, {33, 2}}, 0, {{33, 2}}},
        {"round two names a team its feeder dropped", 64, {{1, 1}, {2, 2}, {33, 0}}, 33, {}},
        {"an undecided feeder: its teams are refused", 64, {{5, 64}, {35, 8}}, 35, {}},
        {"an undecided feeder: 16 is taken and stays open", 64, {{5, 64}, {35, 16}}, 0, {{35, 16}}},
        {"a region-two game counts from 16", 64, {{9, 16}, {37, 16}}, 0, {{37, 0}}},
        {"regional final to final", 64,
         {{1, 0}, {33, 0}, {49, 0}, {57, 0}, {61, 0}, {63, 0}},
         0,
         {{57, 0}, {61, 0}, {63, 0}}},
        {"semifinal from its second side", 64,
         {{9, 16}, {37, 16}, {51, 16}, {58, 16}, {61, 16}},
         0,
         {{61, 1}}},
        {"a semifinal with an undecided feeder is refused", 64, {{61, 16}}, 61, {}},
        {"a final naming an open semifinal's value", 64, {{63, 0}}, 63, {}},
        {"a 32-team record starts with game 33", 32, {{1, 0}, {2, 4}}, 0, {{33, 0}, {34, 4}}},
        {"a 32-team game 33 takes only its two teams", 32, {{1, 1}}, 1, {}},
        {"4 teams", 4, {{1, 16}, {2, 32}, {3, 32}}, 0, {{61, 1}, {62, 0}, {63, 1}}},
        {"4 teams, a final naming neither semifinal pick", 4, {{1, 16}, {2, 32}, {3, 48}}, 3, {}},
        {"2 teams, side one", 2, {{1, 0}}, 0, {{63, 0}}},
        {"2 teams, side two", 2, {{1, 32}}, 0, {{63, 1}}},
        {"2 teams, no such team", 2, {{1, 16}}, 1, {}},
    };
    for (const Case& c : cases) {
        // A fresh pool per case, since the size changes from row to row.
        const auto pool = WebPool(c.poolSize);
        WebEntry e;
        e.picks = Picks(c.poolSize, c.picks);
        const WebRecord r = DecodeWebRecord(*pool, WebRecordLine(c.poolSize, e), 4, {});
        if (c.failingKey) {
            EXPECT_EQ(r.status, Status::Failed) << c.what;
            // The failure names the record's key, not the mapped game, so the 4-team row with a
            // bad final reports Game 3.
            EXPECT_EQ(r.message, "Invalid Game " + QString::number(c.failingKey) + " pick found.") << c.what;
            continue;
        }
        EXPECT_EQ(r.status, Status::Valid) << c.what << ": " << r.message.toStdString();
        for (const auto& [game, code] : c.codes) EXPECT_EQ(PickOf(r, game), code) << c.what << " game " << game;
        // Games before the pool's first game are not read from the line and must hold the pool's
        // preset results.
        for (int g = 1; g < PoolFirstGame(c.poolSize); ++g)
            EXPECT_EQ(PickOf(r, g), pool->Pairings.GameResults[static_cast<std::size_t>(g - 1)]) << c.what;
    }
}

// A whole 4-team line: G1=16, G2=32 and G3=32 become games 61, 62 and 63 with codes 1, 0 and 1,
// and TIEBREAKER=141 lands in slot 63.
TEST(DecodeWebRecord, TheFourTeamExample) {
    const auto pool = WebPool(4);
    // PLAYERINFO4=D takes this default, which is why the field comes out "Y".
    pool->Setup.PlayerInfo4Default = 1;
    const WebRecord r = DecodeWebRecord(
        *pool,
        "PLAYERID=Pat Doe,PLAYERINFO1=,PLAYERINFO2=,PLAYERINFO3=,PLAYERINFO4=D,PLAYERINFO5=N,G1=16,G2=32,G3=32,"
        "TIEBREAKER=141,PLAYERCOMMENT=Go team,TIMESTAMP=3/15/02 10:12:33 PM",
        3, {});
    ASSERT_EQ(r.status, Status::Valid) << r.message.toStdString();
    EXPECT_EQ(r.record.PlayerID.Trimmed(), "Pat Doe");
    EXPECT_EQ(PickOf(r, 61), 1);
    EXPECT_EQ(PickOf(r, 62), 0);
    EXPECT_EQ(PickOf(r, 63), 1);
    EXPECT_EQ(r.record.Picks[63], 141);
    EXPECT_EQ(r.record.PlayerInfo4.Trimmed(), "Y");
    EXPECT_EQ(r.record.PlayerInfo5.Trimmed(), "N");
    // The expected RouteMail is "Y" here, although the line has no key of that name.
    EXPECT_EQ(r.record.RouteMail.Trimmed(), "Y");
}

TEST(DecodeWebRecord, TieBreakerTable) {
    struct Case {
        QByteArray text;
        bool includeTies;
        int guess;
        Status status;
    };
    // With ties included, "0", "00" and "999" are kept, but "000", "1000", letters, an empty value
    // and a leading blank warn. With ties left out, any text is accepted and the guess stays 0.
    const QList<Case> cases = {
        {"000", true, 0, Status::Warned},  {"1000", true, 0, Status::Warned}, {"abc", true, 0, Status::Warned},
        {"", true, 0, Status::Warned},     {" 5", true, 0, Status::Warned},   {"0", true, 0, Status::Valid},
        {"999", true, 999, Status::Valid}, {"00", true, 0, Status::Valid},    {"abc", false, 0, Status::Valid},
        {"1000", false, 0, Status::Valid},
    };
    const auto pool = WebPool();
    for (const Case& c : cases) {
        WebEntry e;
        e.id = "  Lee  ";
        e.tieBreaker = c.text;
        // The first option turns tie-breaker checking on; the second turns on the comment and
        // timestamp fields.
        const WebRecord r = DecodeWebRecord(*pool, WebRecordLine(64, e), 5, {c.includeTies, false});
        EXPECT_EQ(r.status, c.status) << c.text.constData();
        EXPECT_EQ(r.record.Picks[63], c.guess) << c.text.constData();
        if (c.status == Status::Warned) {
            // The warning names the trimmed player ID, not "  Lee  " as stored in the line.
            EXPECT_EQ(r.message, "WARNING - INVALID TIE BREAKER FOR Lee - TIE BREAKER SET TO ZERO");
        }
    }
}

TEST(DecodeWebRecord, YesNoAndDefaultFields) {
    struct Case {
        QByteArray value;
        int16_t poolDefault;
        const char* flag;
    };
    // "Y" and "Yes" give Y, and "D" takes the pool default (1 gives Y, 0 gives N). Lowercase "d",
    // "x" and an empty value give N whatever the default.
    const QList<Case> cases = {{"Y", 0, "Y"},   {"N", 1, "N"},  {"D", 1, "Y"}, {"D", 0, "N"},
                               {"Yes", 0, "Y"}, {"x", 1, "N"},  {"", 1, "N"},  {"d", 1, "N"}};
    const auto pool = WebPool();
    for (const Case& c : cases) {
        pool->Setup.PlayerInfo4Default = c.poolDefault;
        pool->Setup.PlayerInfo5Default = c.poolDefault;
        WebEntry e;
        e.info4 = c.value;
        e.info5 = c.value;
        const WebRecord r = DecodeWebRecord(*pool, WebRecordLine(64, e), 2, {});
        ASSERT_EQ(r.status, Status::Valid);
        EXPECT_EQ(r.record.PlayerInfo4.Trimmed(), c.flag) << c.value.constData();
        EXPECT_EQ(r.record.PlayerInfo5.Trimmed(), c.flag) << c.value.constData();
    }
}

// A key that is missing makes the record fail with the key's name and the line number.
TEST(DecodeWebRecord, MissingKeyTable) {
    struct Case {
        QByteArray cut;  // removed from the line
        QString key;
        bool comments;
        int poolSize = 64;
    };
    // The expected name differs by key: some carry the "=" and some do not, and the message must
    // match exactly. G1 is cut from an 8-team line.
    const QList<Case> cases = {
        {",PLAYERINFO1=pat@example.com", "PLAYERINFO1", false}, {",PLAYERINFO2=", "PLAYERINFO2", false},
        {",PLAYERINFO3=", "PLAYERINFO3", false},                {",PLAYERINFO4=D", "PLAYERINFO4", false},
        {",PLAYERINFO5=N", "PLAYERINFO5", false},               {",G1=64", "G1", false, 8},
        {",G5=64", "G5=", false},                               {",TIEBREAKER=141", "TIEBREAKER=", false},
        {",PLAYERCOMMENT=", "PLAYERCOMMENT=", false},           {",TIMESTAMP=3/15/02 10:12:33 PM", "TIMESTAMP=", true},
    };
    for (const Case& c : cases) {
        const auto pool = WebPool(c.poolSize);
        QByteArray line = WebRecordLine(c.poolSize, {});
        // Guards against a fixture change that would leave nothing to cut and let the case pass
        // without testing anything.
        ASSERT_TRUE(line.contains(c.cut));
        line.replace(c.cut, "");
        const WebRecord r = DecodeWebRecord(*pool, line, 12, {false, c.comments});
        EXPECT_EQ(r.status, Status::Failed) << c.key.toStdString();
        EXPECT_EQ(r.message, "Invalid data found at Line# 12 - " + c.key + " not found.");
    }
    // Without comments the timestamp is never looked for.
    const auto pool = WebPool();
    QByteArray line = WebRecordLine(64, {});
    line.replace(",TIMESTAMP=3/15/02 10:12:33 PM", "");
    EXPECT_EQ(DecodeWebRecord(*pool, line, 1, {}).status, Status::Valid);
}

TEST(DecodeWebRecord, FieldsAndTheirLimits) {
    const auto pool = WebPool();
    WebEntry e;
    e.id = "Doe, Pat";
    e.comment = "Go, team,TIMESTAMP=early";
    // Commas inside the ID and the comment survive. With comments on, the comment ends where
    // ",TIMESTAMP=" begins, so "Go, team,TIMESTAMP=early" keeps "Go, team".
    WebRecord r = DecodeWebRecord(*pool, WebRecordLine(64, e), 1, {false, true});
    ASSERT_EQ(r.status, Status::Valid);
    EXPECT_EQ(r.record.PlayerID.Trimmed(), "Doe, Pat");
    EXPECT_EQ(r.record.PlayerInfo1.Trimmed(), "pat@example.com");
    EXPECT_EQ(r.comment, "Go, team");

    // 60 letters are cut to the field's 50.
    e.id = QByteArray(60, 'x');
    r = DecodeWebRecord(*pool, WebRecordLine(64, e), 1, {});
    EXPECT_EQ(r.record.PlayerID.Text(), QString(50, 'x'));

    e.id = "\xC9mile";  // a code-page letter is the player's own
    r = DecodeWebRecord(*pool, WebRecordLine(64, e), 1, {});
    EXPECT_EQ(r.record.PlayerID.Trimmed(), QString::fromUtf8("\u00C9mile"));

    // An ID of blanks only fails just as an empty one does.
    for (const QByteArray& id : {QByteArray("   "), QByteArray("")}) {
        e.id = id;
        r = DecodeWebRecord(*pool, WebRecordLine(64, e), 1, {});
        EXPECT_EQ(r.status, Status::Failed);
        EXPECT_EQ(r.message, "Invalid Player ID found.");
    }
    // A byte no text of the pool holds (a control character, or one the code page leaves undefined)
    // is refused with the line and the field that hold it, by its label where the page gave one.
    const QString undefinedByte =
        "Not loaded from Line# 9: %1 holds the byte %2 (hexadecimal), which stands for no letter in Western European "
        "(Windows-1252).  Correct it in the errors file and load that file again.";
    // Only the first offending byte is reported: PLAYERINFO3 with two bad bytes names the first.
    const struct {
        QByteArray from, to;  // replaced in a valid line
        QString message;
    } unprintable[] = {
        {"PLAYERID=Pat Doe", "PLAYERID=Tab\there",
         "Not loaded from Line# 9: Name holds a tab.  Correct it in the errors file and load that file again."},
        {"PLAYERID=Pat Doe",
         "PLAYERID=Bad\x81"
         "Byte",
         undefinedByte.arg("Name", "81")},
        {"PLAYERINFO1=pat@example.com", "PLAYERINFO1=pat\x8D", undefinedByte.arg("PLAYERINFO1", "8D")},
        {"PLAYERINFO2=,", "PLAYERINFO2=\x8F,", undefinedByte.arg("PLAYERINFO2", "8F")},
        {"PLAYERINFO3=,", "PLAYERINFO3=x\x90\x9D,", undefinedByte.arg("PLAYERINFO3", "90")},
        {"PLAYERINFO3=,", "PLAYERINFO3=\x7F,",
         "Not loaded from Line# 9: PLAYERINFO3 holds a control character (U+007F).  Correct it in the errors file "
         "and load that file again."},
    };
    for (const auto& u : unprintable) {
        QByteArray line = WebRecordLine(64, {});
        ASSERT_TRUE(line.contains(u.from));
        line.replace(u.from, u.to);
        WebRecordOptions options;
        // Label 0 replaces PLAYERID in messages; fields with no label are named by their key.
        options.labels[0] = "Name";
        r = DecodeWebRecord(*pool, line, 9, options);
        EXPECT_EQ(r.status, Status::Failed) << u.to.toStdString();
        EXPECT_EQ(r.message, u.message) << u.to.toStdString();
    }

    // A value glued to the next key with no separator is no number.
    QByteArray line = WebRecordLine(64, {});
    // Dropping the comma glues G1's value to "G2=", so G1 no longer reads as a number and game 1
    // is refused.
    line.replace(",G2=", "G2=");
    r = DecodeWebRecord(*pool, line, 1, {});
    EXPECT_EQ(r.message, "Invalid Game 1 pick found.");
}

// Text from outside the pool's code page, as a browser sends it from a page of that code page
// (character references), is refused with its line, not stored; text of the code page and an
// ampersand of its own are kept, whatever UTF-8 its letters happen to form: the file, read as a
// whole, decides the character set, never a record.
TEST(DecodeWebRecord, TextFromOutsideTheCodePageIsRefused) {
    const auto pool = WebPool();
    const QString refusal =
        "Text this pool cannot store found at Line# 7 in %1: the pool keeps Western European "
        "(Windows-1252) text only.";
    struct Case {
        QByteArray from, to;  // replaced in a valid line
        const char* field;    // nullptr: kept
    };
    // References to characters outside the code page are refused, in decimal or hexadecimal form.
    // Bare or empty forms such as "&#;" and a lone "&" are kept as text.
    const Case cases[] = {
        {"PLAYERID=Pat Doe", "PLAYERID=&#1048;&#1074;&#1072;&#1085;&#1086;&#1074;,&#1055;&#1105;&#1090;&#1088;",
         "PLAYERID"},
        {"PLAYERID=Pat Doe", "PLAYERID=Pat &#x418;", "PLAYERID"},
        {"PLAYERINFO2=,", "PLAYERINFO2=&#8364;5,", "PLAYERINFO2"},
        {"PLAYERINFO3=,", "PLAYERINFO3=&#128512;,", "PLAYERINFO3"},
        {"PLAYERINFO1=pat@example.com", "PLAYERINFO1=Caf\xc3\xa9", nullptr},
        {"PLAYERID=Pat Doe",
         "PLAYERID=\xd1\xfa\xf1"
         "ez,In\xe9s",
         nullptr},
        {"PLAYERID=Pat Doe", "PLAYERID=Smith & Sons &#; &#x;", nullptr},
        // Letters of the code page that happen to form UTF-8, alone and beside ones that do not.
        {"PLAYERID=Pat Doe", "PLAYERID=CAF\xc9\x92S POOL", nullptr},
        {"PLAYERINFO2=,", "PLAYERINFO2=caf\xe9\xa1\xbf ok,", nullptr},
        {"PLAYERID=Pat Doe", "PLAYERID=JOS\xc9\x92 Caf\xe9", nullptr},
    };
    for (const Case& c : cases) {
        QByteArray line = WebRecordLine(64, {});
        ASSERT_TRUE(line.contains(c.from));
        line.replace(c.from, c.to);
        const WebRecord r = DecodeWebRecord(*pool, line, 7, {});
        if (c.field) {
            EXPECT_EQ(r.status, Status::Failed) << c.to.toStdString();
            EXPECT_EQ(r.message, refusal.arg(c.field)) << c.to.toStdString();
        } else {
            EXPECT_EQ(r.status, Status::Valid) << c.to.toStdString() << " " << r.message.toStdString();
        }
    }
    QByteArray line = WebRecordLine(64, {});
    line.replace("PLAYERID=Pat Doe",
                 "PLAYERID=\xd1\xfa\xf1"
                 "ez,In\xe9s");
    // Bytes that are code-page letters are read as those letters, and the comma between them stays
    // part of the ID.
    EXPECT_EQ(DecodeWebRecord(*pool, line, 1, {}).record.PlayerID.Trimmed(),
              QString::fromUtf8("\u00d1\u00fa\u00f1ez,In\u00e9s"));
}

TEST(UnwrapEmailPicks, RebuildsTheDataFileLayout) {
    const auto pool = WebPool(8);
    WebEntry e;
    e.picks = {0, 18, 32, 48, 0, 32, 32};
    e.comment = "Good luck";
    // Mail headers before the entry and the signature after it are dropped; only the entry text is
    // rebuilt.
    const QString mail = "From: entries@example.com\r\nSubject: entry\r\n\r\nHello,\r\n" + test::WebEmailText(*pool, e) +
                         "\r\n-- \r\nThe entry service";
    EXPECT_EQ(UnwrapEmailPicks(mail, 8), test::WebEmailDat(*pool, e));
}

TEST(UnwrapEmailPicks, ReWrappedAnywhereGivesTheSameText) {
    const auto pool = WebPool(16);
    WebEntry e;
    e.id = "Doe, Pat";
    const QString mail = test::WebEmailText(*pool, e);
    const QString expected = test::WebEmailDat(*pool, e);
    // A fixed seed makes every run insert the same breaks, so a failure can be repeated.
    QRandomGenerator random(31);
    for (int round = 0; round < 40; ++round) {
        QString wrapped = mail;
        // Each of the 40 rounds inserts between 1 and 30 breaks, mixing CRLF and bare LF.
        const int breaks = 1 + static_cast<int>(random.bounded(30));
        for (int b = 0; b < breaks; ++b) {
            // Anywhere after the first "SECTION=HEADER", which is what the text is found by.
            const int at = 15 + static_cast<int>(random.bounded(static_cast<int>(wrapped.size()) - 15));
            wrapped.insert(at, random.bounded(2) ? QStringLiteral("\r\n") : QStringLiteral("\n"));
        }
        EXPECT_EQ(UnwrapEmailPicks(wrapped, 16), expected) << wrapped.toStdString();
    }
}

TEST(UnwrapEmailPicks, KeysOutOfOrderOrForAnotherPoolSize) {
    const auto pool = WebPool(4);
    WebEntry e;
    QString mail = test::WebEmailText(*pool, e);
    // TITLE after VERSION: nothing after the header line is found.
    QString swapped = mail;
    // Key order matters: once VERSION comes before TITLE, only the header line is rebuilt.
    swapped.replace("TITLE=Office Pool Entries VERSION=2002", "VERSION=2002 TITLE=Office Pool Entries");
    EXPECT_EQ(UnwrapEmailPicks(swapped, 4), "SECTION=HEADER VERSION=2002\r\n");
    // An e-mail for 4 teams read for 8: G4= never comes, so the record stops before G3.
    const QString rebuilt = UnwrapEmailPicks(mail, 8);
    EXPECT_TRUE(rebuilt.endsWith(",G2=64,")) << rebuilt.toStdString();
    EXPECT_FALSE(rebuilt.contains("TIEBREAKER"));
    // Blanks at a value's end go; blanks inside stay.
    EXPECT_TRUE(UnwrapEmailPicks(mail, 4).contains("\r\nTITLE=Office Pool Entries\r\n"));
    // No closing "---": the timestamp is not part of the text.
    mail.chop(4);
    EXPECT_TRUE(UnwrapEmailPicks(mail, 4).endsWith(",PLAYERCOMMENT=,"));
    // Text without the header gives an empty string rather than an error.
    EXPECT_EQ(UnwrapEmailPicks("no entry here", 4), "");
}

}  // namespace
}  // namespace kv
