/*
 * Generates tournament entry pages, works each one in a browser script and checks every field the
 * page posts. For each case the fixture is reset, the pool is configured, and a page is generated
 * into its own folder under a loopback server's root. The expected picks, trimmed team names and
 * typed player fields are gathered into a JSON plan. The plan is handed to the browser script, and
 * the server logs every request it receives. Logged POSTs are matched to cases by their Referer
 * path and decoded, then compared with the page's loaded values and the expected picks.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <array>
#include <iostream>
#include <map>

#include "EntryPageFixture.h"
#include "LoopbackServer.h"
#include "core/BracketCodes.h"
#include "core/Cp1252.h"
#include "core/EntryPage.h"

namespace kv {
namespace {

using test::SetFlag;

// A form post's fields, decoded as the page's Windows-1252 sends them.
std::map<QString, QString> PostedFields(const QString& body) {
    std::map<QString, QString> fields;
    // Empty pieces from a leading, trailing or doubled '&' are skipped, and a repeated field name
    // keeps its last value.
    for (const QString& pair : body.split('&', Qt::SkipEmptyParts)) {
        const qsizetype eq = pair.indexOf('=');
        const auto decode = [](QString text) {
            // '+' becomes a space before percent-decoding, so an encoded %2B still comes back as a
            // literal plus.
            text.replace('+', ' ');
            // The decoded bytes are Windows-1252, not UTF-8, so é arrives as one byte and must go
            // through FromCp1252.
            return FromCp1252(QByteArray::fromPercentEncoding(text.toLatin1()));
        };
        fields[decode(pair.left(eq))] = decode(pair.mid(eq + 1));
    }
    return fields;
}

// One generated page per case; name is also its web subfolder and the path segment its posts carry
// in the Referer.
struct BrowserCase {
    const char* name;
    int size;
    bool pointAndClick;
    int lastPickRound;  // 0: the whole bracket
    // A 1-based team slot renamed BYE.
    int byeSlot;        // 0: none
    bool comments;
    bool tieBreak;
    // The page's WebMethod letter; with "A" the ADMINEMAIL value is not checked.
    const char* method;
};

class EntryBrowserTest : public test::EntryPageFixture {
protected:
    // The TeamCode of side (0 upper, 1 lower) of game g of the pool's first played round, from
    // the pool's results before it.
    int FirstRoundTeam(int g, int side) const {
        const int size = ctx.pool.Setup.PoolSize;
        const auto& results = ctx.pool.Pairings.GameResults;
        // In a full pool, game g holds zero-based codes 2g-2 and 2g-1, e.g. game 5 is 8 against 9.
        if (size == 64) return 2 * g - 2 + side;
        if (size == 2) return side == 0 ? 0 : 32;
        // Smaller pools start later, so the team is the stored result of feeder game 2g-65+side
        // (game 33's sides come from games 1 and 2), offset by 16 per region.
        const int feeder = 2 * g - 65 + side;
        return results[static_cast<std::size_t>(feeder - 1)] + 16 * (RegionOfGame(feeder) - 1);
    }
    // Every pick after the browser run: the upper team everywhere, the first game's lower team
    // along its path; the bye's team in its game; 64 after the last pick round.
    std::map<int, int> ExpectedPicks(int lastGame, int byeGame, int byeWinnerSide) const {
        const int size = ctx.pool.Setup.PoolSize;
        const int first = PoolFirstGame(size);
        const int firstRoundLast = LastGameOfBoardRound(PoolFirstBoardRound(size));
        std::map<int, int> picks;
        // The ascending loop relies on a game's feeder being filled first; operator[] would
        // otherwise read a default 0.
        for (int g = first; g <= 63; ++g) {
            if (g > lastGame)
                picks[g] = 64;
            else if (g == byeGame)
                picks[g] = FirstRoundTeam(g, byeWinnerSide);
            else if (g <= firstRoundLast)
                picks[g] = FirstRoundTeam(g, g == first ? 1 : 0);
            else
                picks[g] = picks[FeedingGame(g, 1)];
        }
        // A second pass walks the first game's path through NextGame and overwrites the cascaded
        // upper picks with the first game's pick, stopping past lastGame or at game 63.
        for (int g = first; g <= lastGame && g < 63;) {
            const int next = NextGame(g);
            if (next > lastGame) break;
            picks[next] = picks[first];
            g = next;
        }
        return picks;
    }
};

TEST_F(EntryBrowserTest, PlayersPickWholeBracketsInChromiumAndEveryFieldIsPosted) {
    const QString site = folder.Path("site");
    ASSERT_TRUE(QDir().mkpath(site));
    QJsonObject routes;
    for (int size : {64, 32, 16, 8, 4, 2})
        routes[EntryServicePath(size)] = QJsonObject{{"status", 200}, {"body", "<html><body>Received</body></html>"}};
    routes["/cgi-bin/record.pl"] = QJsonObject{{"status", 200}, {"body", "<html><body>Received</body></html>"}};
    ASSERT_TRUE(test::WriteRoutes(folder.Path("routes.json"), routes));
    test::LoopbackServer server;
    ASSERT_TRUE(server.Start("http_stand_in.py", {"origin", "--root", site, "--routes", folder.Path("routes.json"),
                                                  "--log", folder.Path("requests.log")}))
        << server.Error().toStdString();

    // Covers drop-down and point-and-click pages at each pool size, partial brackets, a bye, each
    // method letter, and a page whose pairings are still pending.
    const BrowserCase cases[] = {
        {"dd64", 64, false, 0, 0, true, true, "B"},
        {"pc64bye", 64, true, 0, 10, false, false, "B"},
        {"dd32r3", 32, false, 3, 0, true, true, "B"},
        {"pc32r3", 32, true, 3, 0, false, true, "A"},
        {"pc16", 16, true, 0, 0, true, true, "A"},
        {"dd8", 8, false, 0, 0, false, true, "S"},
        {"pc8", 8, true, 0, 0, true, false, "B"},
        {"dd4r5", 4, false, 5, 0, true, true, "B"},
        {"pc4", 4, true, 0, 0, true, true, "B"},
        {"dd2", 2, false, 0, 0, true, true, "B"},
        {"pc2", 2, true, 0, 0, false, true, "B"},
        {"pending", 16, false, 0, 0, true, true, "B"},
    };
    // Quote, ampersand, angle brackets, backslash and a non-ASCII letter all need escaping in
    // HTML, script and the posted form.
    const QString quoted = QString::fromUtf8("O\"Ne & <S> \\ Caf\u00e9");
    const QString comment = QString::fromUtf8("Great pool & <thanks> \"\u00e9\"");
    QJsonArray plan;
    std::map<QString, std::map<int, int>> expectedPicks;
    std::map<QString, BrowserCase> byName;
    std::map<QString, std::array<QString, 64>> teamNames;
    for (const BrowserCase& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp() runs again for each case, so settings from the previous case do not carry over.
        SetUp();
        Size(c.size);
        engine.entryService.Address = server.Url();
        EntryPageOptions& o = engine.entryPage;
        o.WebFolder = site + "/" + c.name;
        o.TeamSelection = c.pointAndClick ? "P" : "D";
        o.AllowComments = c.comments ? 1 : 0;
        o.WebMethod = c.method;
        o.ScriptPath = "/cgi-bin/";
        o.ScriptFile = "record.pl";
        ctx.pool.Setup.TieBreakers = {static_cast<int16_t>(c.tieBreak ? 1 : 8), 0, 0};
        if (c.lastPickRound) RoundByRound(c.lastPickRound);
        // The pool's first team holds every character that needs escaping.
        int firstSlot = 1;
        while (ctx.pool.Pairings.TeamNames[static_cast<std::size_t>(firstSlot - 1)].IsBlank()) ++firstSlot;
        ctx.pool.Pairings.TeamNames[static_cast<std::size_t>(firstSlot - 1)].Set(quoted);
        ctx.pool.Setup.RegionNames[0].Set("E\"a&st");
        if (c.byeSlot) ctx.pool.Pairings.TeamNames[static_cast<std::size_t>(c.byeSlot - 1)].Set("BYE");
        // Only the "pending" case marks pairings incomplete; its page is expected to offer no
        // picks and no submit.
        engine.PairingsIncomplete = QString(c.name) == "pending";
        ASSERT_TRUE(Generate()) << ui.BoxTexts().join("|").toStdString();
        const int lastRound = c.lastPickRound ? c.lastPickRound : 6;
        const int lastGame = LastGameOfBoardRound(lastRound);
        // Slots 2k-1 and 2k share game k, so (slot+1)/2 finds it.
        const int byeGame = c.byeSlot ? (c.byeSlot + 1) / 2 : 0;
        expectedPicks[c.name] = ExpectedPicks(lastGame, byeGame, c.byeSlot % 2);
        // Names are read after Generate, trimmed, and compared later with the TEAM fields.
        for (std::size_t t = 0; t < 64; ++t) teamNames[c.name][t] = ctx.pool.Pairings.TeamNames[t].Trimmed();
        byName[c.name] = c;
        // Values the script types into the player fields; TIEBREAKER is typed in every case but
        // expected back only on whole-bracket pages.
        QJsonObject typed{{"PLAYERID", "ann@example.test"}, {"PLAYERINFO1", quoted}, {"PLAYERINFO2", "555-0100"},
                          {"TIEBREAKER", "141"}};
        plan.append(QJsonObject{{"name", c.name},
                                {"url", server.Url(QString("/") + c.name + "/tournamententry.html")},
                                {"pointAndClick", c.pointAndClick},
                                {"poolSize", c.size},
                                {"firstGame", PoolFirstGame(c.size)},
                                {"lastGame", lastGame},
                                {"pending", engine.PairingsIncomplete},
                                {"typed", typed},
                                {"commentText", comment}});
    }
    QString failure;
    QByteArray out;
    const std::optional<QJsonArray> ran = test::RunBrowserCases(KV_ENTRY_BROWSER_SCRIPT, plan, folder, &failure, &out);
    ASSERT_TRUE(ran) << failure.toStdString();
    // One result per case, in any order; results are looked up by name.
    ASSERT_EQ(ran->size(), static_cast<qsizetype>(std::size(cases)));
    // Setting KV_ENTRY_BROWSER_DUMP prints the script's raw output for debugging.
    if (qEnvironmentVariableIsSet("KV_ENTRY_BROWSER_DUMP")) std::cerr << out.toStdString() << "\n";

    // The posts the recorder received, by the page that sent them.
    std::map<QString, QStringList> posts;
    for (const QJsonValue v : test::LoggedRequests(folder.Path("requests.log"))) {
        const QJsonObject r = v.toObject();
        if (r["method"].toString() != "POST") continue;
        const QString referer = r["headers"].toObject()["Referer"].toString();
        posts[referer.section('/', 3, 3)] << r["body"].toString();
    }

    for (const QJsonValue v : *ran) {
        const QJsonObject r = v.toObject();
        const QString name = r["name"].toString();
        const BrowserCase& c = byName.at(name);
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(r["errors"].toArray().isEmpty()) << QJsonDocument(r["errors"].toArray()).toJson().toStdString();
        // A pending page shows a notice, has no controls and no form action, and must never post.
        if (name == "pending") {
            EXPECT_TRUE(r["notice"].toBool());
            EXPECT_EQ(r["submitButtons"].toInt(), 0);
            EXPECT_EQ(r["pickControls"].toInt(), 0);
            EXPECT_FALSE(r["formHasAction"].toBool());
            EXPECT_EQ(posts.count(name), 0u);
            continue;
        }
        // Refusals: nothing picked, then the player ID emptied; each its own alert, no post.
        EXPECT_EQ(r["unpicked"].toObject()["alerts"].toArray(), QJsonArray{" You must enter a selection for every game."});
        EXPECT_FALSE(r["unpicked"].toObject()["navigated"].toBool());
        EXPECT_EQ(r["emptyId"].toObject()["alerts"].toArray(), QJsonArray{" You must enter: E-Mail."});
        EXPECT_FALSE(r["emptyId"].toObject()["navigated"].toBool());
        EXPECT_TRUE(r["submitted"].toObject()["alerts"].toArray().isEmpty());
        EXPECT_TRUE(r["submitted"].toObject()["navigated"].toBool());
        // With comments allowed, the script meets one confirm and one prompt, whose answer becomes
        // PLAYERCOMMENT.
        EXPECT_EQ(r["confirms"].toInt(), c.comments ? 1 : 0);
        EXPECT_EQ(r["prompts"].toInt(), c.comments ? 1 : 0);

        // The first game changed: drop-downs clear the later games, point-and-click carries on.
        const QJsonArray after = r["afterChange"].toArray();
        const int first = PoolFirstGame(c.size);
        const std::map<int, int>& picks = expectedPicks.at(name);
        // Index 0 is the changed first game itself; every later entry is checked.
        for (qsizetype i = 1; i < after.size(); ++i) {
            if (c.pointAndClick)
                EXPECT_EQ(after[i].toString(), QString::number(picks.at(first))) << i;
            else
                EXPECT_TRUE(after[i].isNull()) << i;
        }

        // Only the final submit may post; both refusals must have been stopped in the page.
        ASSERT_EQ(posts[name].size(), 1);
        const std::map<QString, QString> fields = PostedFields(posts[name].first());
        const QJsonObject loaded = r["loaded"].toObject();
        // Every field of the page is posted once, and only those (the Submit button too).
        QStringList postedNames, pageNames;
        for (const auto& [key, value] : fields) postedNames << key;
        pageNames = loaded.keys();
        pageNames << "Submit";
        // std::map already yields postedNames sorted, so sorting pageNames makes the comparison
        // order-free.
        pageNames.sort();
        EXPECT_EQ(postedNames, pageNames);
        for (const auto& [g, code] : picks)
            EXPECT_EQ(fields.count("PICK" + QString::number(g)) ? fields.at("PICK" + QString::number(g)) : "<none>",
                      QString::number(code))
                << "PICK" << g;
        for (int t = 1; t <= 64; ++t)
            EXPECT_EQ(fields.at("TEAM" + QString::number(t)), teamNames[name][static_cast<std::size_t>(t - 1)]) << t;
        // The quoted name sits in slot 1 here only when slot 1 is filled, so VERSUS1 is checked
        // for containment.
        EXPECT_TRUE(fields.at("VERSUS1").contains(quoted));
        EXPECT_EQ(fields.at("QUADRANT1"), "E\"a&st");
        EXPECT_EQ(fields.at("TOURNEYNAME"), "Spring <Classic>");
        EXPECT_EQ(fields.at("PLAYERID"), "ann@example.test");
        EXPECT_EQ(fields.at("PLAYERINFO1"), quoted);
        EXPECT_EQ(fields.at("PLAYERINFO2"), "555-0100");
        EXPECT_EQ(fields.at("PLAYERINFO3"), "");
        EXPECT_EQ(fields.at("PLAYERINFO4"), "Y");  // the box starts checked
        EXPECT_EQ(fields.at("PLAYERINFO5"), "D");  // not on the page
        // dd32r3 sets tieBreak but stops at round 3, so its TIEBREAKER must post empty.
        const bool tieBreak = c.tieBreak && (c.lastPickRound == 0 || c.lastPickRound == 6);
        EXPECT_EQ(fields.at("TIEBREAKER"), tieBreak ? "141" : "");
        EXPECT_EQ(fields.count("PLAYERCOMMENT"), c.comments ? 1u : 0u);
        if (c.comments) {
            EXPECT_EQ(fields.at("PLAYERCOMMENT"), comment);
        }
        EXPECT_EQ(fields.at("VALID"), "40417");
        EXPECT_EQ(fields.at("POOLSIZE"), QString::number(c.size));
        if (QString(c.method) != "A") {
            EXPECT_EQ(fields.at("ADMINEMAIL"), "pool@example.test");
        }
        // Every other field posts what the page holds.
        for (const QString& key : loaded.keys()) {
            // Picks, player fields and the tiebreaker hold what the script entered, not the loaded
            // values, and are checked above.
            if (key.startsWith("PICK") || key.startsWith("PLAYER") || key == "TIEBREAKER") continue;
            EXPECT_EQ(fields.at(key), loaded[key].toString()) << key.toStdString();
        }
    }
}

}  // namespace
}  // namespace kv
