/*
 * Checks the entry page from the outside. Whole pages are compared with golden files, validated
 * with xmllint, and scanned for field names and tab indexes with regular expressions. Other tests
 * cover refusals, service addresses, the check number and escaping. The helpers behind the page
 * get direct unit tests: JsString, the team lists and options, team record text and the entry URL.
 * EntryPageTest adds scanning helpers to the fixture. Every page test runs Generate first and then
 * reads the file it wrote.
 */
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QRegularExpression>
#include <functional>
#include <map>

#include "EntryPageFixture.h"
#include "Golden.h"
#include "bracketreports/BracketGrid.h"
#include "bracketreports/EntryPage.h"
#include "bracketreports/EntryScripts.h"
#include "core/BracketCodes.h"
#include "core/EntryPage.h"

namespace kv {
namespace {

using test::SetFlag;

class EntryPageTest : public test::EntryPageFixture {
public:
    // Every name of an input or select of the page, in page order.
    QStringList FieldNames() const {
        QStringList names;
        // Group 1 captures an optional opening quote and the backreference \1 requires the same
        // closing one, so name=PICK1 and name="PICK1" both match. The lazy [^>]*? takes the first
        // name inside the tag. The pattern is static, so it is compiled only once.
        static const QRegularExpression tag(R"(<(?:input|select)\b[^>]*?\bname=("?)([A-Za-z0-9]+)\1)",
                                            QRegularExpression::CaseInsensitiveOption);
        for (auto it = tag.globalMatch(PageText()); it.hasNext();) names << it.next().captured(2);
        return names;
    }
    // The tabindex of the control named `name`; -1 when absent.
    int TabIndex(const QString& name) const {
        // The name is put into the pattern raw. The \b after it stops "PICK1" from matching
        // name=PICK10, because 1 and 0 are both word characters. Only the first matching tag
        // counts, and its tabindex must follow the name inside that tag.
        const QRegularExpression re(R"(<(?:input|select)\b[^>]*\bname=)" + name + R"(\b[^>]*\btabindex=(\d+))");
        const auto m = re.match(PageText());
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    }
    // Slots are 1-based, so BeBye(10) renames TeamNames[9].
    void BeBye(int slot) { ctx.pool.Pairings.TeamNames[static_cast<std::size_t>(slot - 1)].Set("BYE"); }
};

TEST_F(EntryPageTest, GoldenPagesOfTheEdgeCases) {
    struct Case {
        const char* golden;
        std::function<void(EntryPageTest&)> setUp;
    };
    // Each case starts from a fresh SetUp, so its lambda only states how it differs from the
    // default 64-team drop-down Basic pool.
    const Case cases[] = {
        {"entry_dd64.html", [](EntryPageTest&) {}},
        {"entry_dd64_bye5.html", [](EntryPageTest& t) { t.BeBye(10); }},
        {"entry_dd64_round1.html", [](EntryPageTest& t) { t.RoundByRound(1); }},
        {"entry_dd2.html", [](EntryPageTest& t) { t.Size(2); }},
        {"entry_dd4_round5.html",
         [](EntryPageTest& t) {
             t.Size(4);
             t.RoundByRound(5);
         }},
        {"entry_pc64.html", [](EntryPageTest& t) { t.engine.entryPage.TeamSelection = "P"; }},
        {"entry_pc4.html",
         [](EntryPageTest& t) {
             t.Size(4);
             t.engine.entryPage.TeamSelection = "P";
         }},
        {"entry_advanced_no_path.html",
         [](EntryPageTest& t) {
             t.Size(8);
             t.engine.entryPage.WebMethod = "A";
             // A whitespace-only script path still generates; the refusal test shows that only a
             // blank script file is refused.
             t.engine.entryPage.ScriptPath = "  ";
             t.engine.entryPage.ScriptFile = " pickentry.pl ";
         }},
        {"entry_basic16.html", [](EntryPageTest& t) { t.Size(16); }},
        {"entry_hosted8.html",
         [](EntryPageTest& t) {
             t.Size(8);
             t.engine.entryService.SwitchWord = "ZEBRA";
             // Send-To is set to the switch word. The loopback test below shows that this
             // combination gives the relative hosted form action.
             t.engine.entryPage.SendTo = " ZEBRA ";
             t.engine.entryPage.WebMethod = "S";
             t.engine.entryPage.IncludeInfo = {0, 0, 1, 0, 1};
         }},
        {"entry_comments_off8.html",
         [](EntryPageTest& t) {
             t.Size(8);
             t.engine.entryPage.AllowComments = 0;
             t.ctx.pool.Setup.TieBreakers = {8, 0, 0};
         }},
        {"entry_pending8.html",
         [](EntryPageTest& t) {
             t.Size(8);
             t.engine.PairingsIncomplete = true;
         }},
        {"entry_pc32_round3.html",
         [](EntryPageTest& t) {
             t.Size(32);
             t.engine.entryPage.TeamSelection = "P";
             t.RoundByRound(3);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        // TEST_F runs SetUp only once, so each case calls it again to rebuild the pool and options
        // before applying its changes.
        SetUp();
        c.setUp(*this);
        // On failure, the message-box texts joined by "|" show why the engine refused.
        ASSERT_TRUE(Generate()) << ui.BoxTexts().join("|").toStdString();
        EXPECT_TRUE(test::MatchesGolden(c.golden, PageBytes()));
    }
}

TEST_F(EntryPageTest, EveryPoolSizeInBothWaysOfPickingIsCleanHtml) {
    // The 24 combinations run without SetUp in between. Each pass overwrites size, selection and
    // bracket style, so no choice carries over from the previous pass.
    for (int size : {64, 32, 16, 8, 4, 2}) {
        for (const char* selection : {"D", "P"}) {
            for (const char* style : {"D", "S"}) {
                SCOPED_TRACE(QString("%1 %2 %3").arg(size).arg(selection, style).toStdString());
                Size(size);
                engine.entryPage.TeamSelection = selection;
                SetFlag(ctx.pool.Report.WebBracketStyle, style);
                SetFlag(ctx.pool.Report.IncludeRegionNames, "Y");
                ASSERT_TRUE(Generate()) << ui.BoxTexts().join("|").toStdString();
                EXPECT_EQ(test::XmllintComplaints(PagePath()), "");
            }
        }
    }
    // The incomplete-pairings notice is checked on whatever the last pass left, a 2-team
    // point-and-click pool with style "S".
    engine.PairingsIncomplete = true;
    ASSERT_TRUE(Generate());
    EXPECT_EQ(test::XmllintComplaints(PagePath()), "");
}

// A bracket-style byte other than "S" (blank in an old or hand-edited pool) makes the two-sided
// page, and tells the entry script so: the same bytes as "D".
TEST_F(EntryPageTest, AnUnknownBracketStyleMakesTheTwoSidedPage) {
    SetFlag(ctx.pool.Report.WebBracketStyle, "D");
    ASSERT_TRUE(Generate());
    const QByteArray twoSided = PageBytes();
    for (const char* style : {" ", "X"}) {
        SetFlag(ctx.pool.Report.WebBracketStyle, style);
        ASSERT_TRUE(Generate());
        // The page is compared byte for byte, so any difference in the page or in what it tells
        // the script fails the test.
        EXPECT_TRUE(PageBytes() == twoSided) << "\"" << style << "\"";
    }
}

TEST_F(EntryPageTest, EachPoolSizePostsEveryPickOnceWithItsTabOrder) {
    struct Case {
        int size;
        int firstGame;
        int tieBreakerTab;     // drop-downs
        int clickTieBreakTab;  // point-and-click
    } cases[] = {{64, 1, 70, 71}, {32, 33, 38, 71}, {16, 49, 22, 71}, {8, 57, 14, 71}, {4, 61, 10, 10}, {2, 63, 10, 10}};
    for (const Case& c : cases) {
        for (const char* selection : {"D", "P"}) {
            SCOPED_TRACE(QString("%1 %2").arg(c.size).arg(selection).toStdString());
            Size(c.size);
            engine.entryPage.TeamSelection = selection;
            ASSERT_TRUE(Generate());
            const QStringList names = FieldNames();
            std::map<QString, int> count;
            // Counting each name lets the next line flag any control that appears twice.
            for (const QString& n : names) ++count[n];
            for (const auto& [name, times] : count) EXPECT_EQ(times, 1) << name.toStdString();
            for (int g = 1; g <= 63; ++g)
                EXPECT_EQ(count.count("PICK" + QString::number(g)), g >= c.firstGame ? 1u : 0u) << g;
            // All 64 TEAM fields are posted whatever the pool size.
            for (int t = 1; t <= 64; ++t) EXPECT_EQ(count.count("TEAM" + QString::number(t)), 1u) << t;
            // The VERSUS count equals the pool size, except that 64 teams gives 32. Checking up to
            // 33 also proves that no extra VERSUS field appears.
            const int versus = c.size == 64 ? 32 : c.size;
            for (int v = 1; v <= 33; ++v) EXPECT_EQ(count.count("VERSUS" + QString::number(v)), v <= versus ? 1u : 0u) << v;
            for (const char* n : {"VALID", "VERSION", "POOLSIZE", "PLAYERID", "PLAYERINFO1", "PLAYERINFO2", "PLAYERINFO3",
                                  "PLAYERINFO4", "PLAYERINFO5", "PLAYERCOMMENT", "TIEBREAKER", "ADMINEMAIL", "POOLID",
                                  "RECEIPTMODE", "PLAYERCOPY", "WEBMETHOD", "COMMENTS1", "FOOTER", "Submit"})
                EXPECT_EQ(count.count(n), 1u) << n;
            EXPECT_TRUE(PageText().contains("<input type=hidden name=POOLSIZE value=\"" + QString::number(c.size) + "\">"));
            if (QString(selection) == "D") {
                // For 4 and 2 teams this loop is skipped, and only the tie-breaker tab of 10 is
                // checked.
                for (int g = c.firstGame; g <= 63 && c.size >= 8; ++g)
                    EXPECT_EQ(TabIndex("PICK" + QString::number(g)), g - c.firstGame + 7) << g;
                EXPECT_EQ(TabIndex("TIEBREAKER"), c.tieBreakerTab);
                EXPECT_EQ(count.count("Reset"), 1u);
            } else {
                // Point-and-click pages put the tie-breaker at 71 for pools of 8 or more teams and
                // at 10 for 4 and 2 teams, and they have no Reset button.
                EXPECT_EQ(TabIndex("TIEBREAKER"), c.clickTieBreakTab);
                EXPECT_EQ(count.count("Reset"), 0u);
            }
        }
    }
}

TEST_F(EntryPageTest, GenerationIsRefusedWithAClearMessageAndNoPage) {
    struct Case {
        const char* what;
        std::function<void(EntryPageTest&)> setUp;
        const char* message;
    } cases[] = {
        {"a last pick round past the final", [](EntryPageTest& t) { t.RoundByRound(7); }, "is not a round of this pool"},
        {"a last pick round before the pool's first",
         [](EntryPageTest& t) {
             t.Size(16);
             t.RoundByRound(2);
         },
         "is not a round of this pool"},
        {"Basic without a service address", [](EntryPageTest& t) { t.engine.entryService.Address = " "; },
         "Entry Service Address"},
        {"Simple without a service address",
         [](EntryPageTest& t) {
             t.engine.entryPage.WebMethod = "S";
             t.engine.entryService.Address.clear();
         },
         "Entry Service Address"},
        {"a plain http service address",
         [](EntryPageTest& t) { t.engine.entryService.Address = "http://entries.example.test"; },
         "must begin with https://"},
        {"an address with a query",
         [](EntryPageTest& t) { t.engine.entryService.Address = "https://entries.example.test/?x=1"; },
         "may not hold"},
        {"Advanced without a script file",
         [](EntryPageTest& t) {
             t.engine.entryPage.WebMethod = "A";
             t.engine.entryPage.ScriptFile = "  ";
         },
         "no entry script file name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fake interface keeps every box across cases, so the count taken before Generate
        // isolates this case's messages.
        SetUp();
        c.setUp(*this);
        const qsizetype before = ui.BoxTexts().size();
        EXPECT_FALSE(Generate());
        EXPECT_EQ(ctx.report.ReportStatus, "Y");
        // The refusal, then the engine's own word that nothing was written.
        ASSERT_EQ(ui.BoxTexts().size(), before + 2);
        EXPECT_TRUE(ui.BoxTexts()[before].contains(c.message)) << ui.BoxTexts()[before].toStdString();
        EXPECT_EQ(ui.BoxTexts().last(), "The report was not printed.");
        // This relies on Generate having removed any earlier page before the refusal.
        EXPECT_FALSE(QFileInfo::exists(PagePath()));
    }
}

TEST_F(EntryPageTest, TheNoticeOfIncompletePairingsNeedsNoServiceAddress) {
    engine.entryService.Address.clear();
    engine.PairingsIncomplete = true;
    ASSERT_TRUE(Generate()) << ui.BoxTexts().join("|").toStdString();
    // The notice page keeps the PickEntry form but has no action, which is why it needs no service
    // address.
    EXPECT_TRUE(PageText().contains("<form Name=PickEntry>"));
    EXPECT_FALSE(PageText().contains("action="));
}

TEST_F(EntryPageTest, ALoopbackHttpServiceAndTheHostedPageNeedNoHttps) {
    engine.entryService.Address = "http://127.0.0.1:8080/";
    ASSERT_TRUE(Generate());
    // A loopback http address is accepted, and the script path is appended after its trailing
    // slash.
    EXPECT_TRUE(PageText().contains("action=\"http://127.0.0.1:8080/cgi-bin/pickentry2002.asp\""));
    engine.entryService.Address.clear();
    engine.entryService.SwitchWord = "ZEBRA";
    engine.entryPage.SendTo = "ZEBRA";
    ASSERT_TRUE(Generate());
    // With no service address and Send-To equal to the switch word, the action is the bare
    // relative path.
    EXPECT_TRUE(PageText().contains("action=\"/cgi-bin/pickentry2002.asp\""));
    // The same Send-To with the variant switched off is an ordinary address.
    engine.entryService.SwitchWord.clear();
    engine.entryService.Address = "https://entries.example.test";
    ASSERT_TRUE(Generate());
    EXPECT_TRUE(PageText().contains("<input type=hidden name=ADMINEMAIL value=\"ZEBRA\">"));
}

// The first Generate draws a number, stores it and saves once. The second reuses it without
// saving. A malformed stored value is replaced, which brings the save count to 2.
TEST_F(EntryPageTest, TheCheckNumberIsDrawnOnceAndStored) {
    int saves = 0;
    engine.hooks.saveEntryServiceSettings = [&] { ++saves; };
    engine.entryService.CheckNumber.clear();
    ASSERT_TRUE(Generate());
    const QString drawn = engine.entryService.CheckNumber;
    EXPECT_TRUE(IsEntryCheckNumber(drawn)) << drawn.toStdString();
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(PageText().contains("<input type=hidden name=VALID value=\"" + drawn + "\">"));
    ASSERT_TRUE(Generate());
    EXPECT_EQ(engine.entryService.CheckNumber, drawn);
    EXPECT_EQ(saves, 1);
    // A damaged stored value is replaced, not posted.
    engine.entryService.CheckNumber = "12a45";
    ASSERT_TRUE(Generate());
    EXPECT_TRUE(IsEntryCheckNumber(engine.entryService.CheckNumber));
    EXPECT_EQ(saves, 2);
}

// A page written with the number already published in the web folder (the organiser kept it) posts
// that number; the preferences keep theirs, and a number that is no check number is not posted.
TEST_F(EntryPageTest, APageKeepsThePublishedCheckNumberWhileThePreferencesKeepTheirs) {
    int saves = 0;
    engine.hooks.saveEntryServiceSettings = [&] { ++saves; };
    engine.entryService.CheckNumber = "40417";
    const struct {
        QString kept;
        QString posted;
    } cases[] = {{"11111", "11111"}, {" 22222 ", "22222"}, {"", "40417"}, {"12a45", "40417"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kept.toStdString());
        engine.entryPage.CheckNumber = c.kept;
        ASSERT_TRUE(Generate());
        EXPECT_TRUE(PageText().contains("<input type=hidden name=VALID value=\"" + c.posted + "\">"));
        EXPECT_EQ(engine.entryService.CheckNumber, "40417");
    }
    EXPECT_EQ(saves, 0);
}

TEST_F(EntryPageTest, NamesAndCaptionsReachThePageEscaped) {
    ctx.pool.Pairings.TeamNames[0].Set("O\"Neil & <Sons>");
    ctx.pool.Pairings.TeamNames[1].Set("Caf\u00e9 \\ Co");
    ctx.pool.Setup.PlayerIDCaption.Set("Your \"mail\"");
    ctx.pool.Setup.RegionNames[0].Set("E&st");
    engine.entryPage.CommentsBefore = "Win <big>";
    ASSERT_TRUE(Generate());
    const QString page = PageText();
    // Attribute values escape ", &, < and > as entities.
    EXPECT_TRUE(page.contains("<input type=hidden name=TEAM1 value=\"O&quot;Neil &amp; &lt;Sons&gt;\">"));
    EXPECT_TRUE(page.contains("<option value=\"0\">O&quot;Neil &amp; &lt;Sons&gt;<option value=\"1\">Caf&#233; \\ Co"));
    // Inside script the caption is a JS string, so its quotes become \" rather than HTML entities.
    EXPECT_TRUE(page.contains("oldAlert(\" You must enter: Your \\\"mail\\\".\");"));
    EXPECT_TRUE(page.contains("<input type=hidden name=QUADRANT1 value=\"E&amp;st\">"));
    EXPECT_TRUE(page.contains("Win &lt;big&gt;<br>"));
    EXPECT_FALSE(page.contains("<Sons>"));
    // In ASCII, the letter a reference: read alike whatever character set a server announces.
    EXPECT_TRUE(PageBytes().contains("<input type=hidden name=TEAM2 value=\"Caf&#233; \\ Co\">"));
    // "\xe9" is the Windows-1252 byte for é, which must not appear raw.
    EXPECT_FALSE(PageBytes().contains("Caf\xe9"));
}

TEST(EntryScriptsTest, JsStringQuotesEverythingThatCouldEndOrBreakTheScript) {
    struct Case {
        QString text;
        QString literal;
    } cases[] = {
        {"Name", "\"Name\""},
        {"a\"b", "\"a\\\"b\""},
        {"back\\slash", "\"back\\\\slash\""},
        {"</script>", "\"\\u003c/script\\u003e\""},
        {"it's & \u00e9", "\"it\\u0027s \\u0026 \\u00e9\""},
        {"two\r\nlines", "\"two\\r\\nlines\""},
        {"", "\"\""},
    };
    for (const Case& c : cases) EXPECT_EQ(JsString(c.text), c.literal) << c.text.toStdString();
}

class EntryTeamListsTest : public test::EntryPageFixture {};

// A winner's code is its result plus 16 times the region index. Game 9 (region 2) with result 0
// gives 16, and game 32 (region 4) with result 1 gives 49. An undecided game takes the region's
// empty entry 16: code 16 in region 1 and 32 in region 2.
TEST_F(EntryTeamListsTest, CodesOfTheFirstRoundWinnersAndTheTeamsOfEachSize) {
    BracketPage page;
    BracketRunInfo info;
    info.ReportCode = "TE";
    auto& results = ctx.pool.Pairings.GameResults;

    Size(64);
    results[4] = 1;  // game 5: region 1, position 1
    results[8] = 0;  // game 9: region 2
    results[31] = 1;  // game 32: region 4
    LoadRegionTeamNames(page, ctx.pool, info);
    EntryTeamLists lists = LoadEntryTeamLists(page, ctx.pool);
    // For a 64-team pool every name in the lists stays empty.
    for (const auto& region : lists.TeamNames)
        for (const QString& name : region) EXPECT_TRUE(name.isEmpty());
    EXPECT_EQ(lists.FirstRoundWinnerCodes[5], 1);
    EXPECT_EQ(lists.FirstRoundWinnerCodes[9], 16);
    EXPECT_EQ(lists.FirstRoundWinnerCodes[32], 49);
    EXPECT_EQ(lists.FirstRoundWinnerCodes[1], 16);  // undecided: the empty entry 16 of region 1

    Size(32);
    results[36] = 4;   // game 37: the 5th of the round, region 2
    results[47] = 12;  // game 48: region 4
    LoadRegionTeamNames(page, ctx.pool, info);
    lists = LoadEntryTeamLists(page, ctx.pool);
    // In a 32-team pool the codes are indexed by position within the round. Game 37 is the 5th of
    // games 33-48, and its result 4 in region 2 gives 16+4=20.
    EXPECT_EQ(lists.FirstRoundWinnerCodes[5], 20);
    EXPECT_EQ(lists.FirstRoundWinnerCodes[16], 60);
    // Region 2's teams are the winners of games 9-16 in game order, then an empty entry.
    for (int i = 0; i < 8; ++i) {
        const int code = results[static_cast<std::size_t>(8 + i)];
        EXPECT_EQ(lists.TeamCodes[1][static_cast<std::size_t>(i)], code + 16);
        // A region-2 winner with result r fills slot 17+r, whose fixture name is "T" followed by
        // that slot number.
        EXPECT_EQ(lists.TeamNames[1][static_cast<std::size_t>(i)], "T" + QString::number(17 + code));
    }
    EXPECT_EQ(lists.TeamNames[1][8], "");
    results[8] = kRegionalUndecided;  // game 9 still open: the empty name, code 16 + 16
    lists = LoadEntryTeamLists(page, ctx.pool);
    EXPECT_EQ(lists.TeamNames[1][0], "");
    EXPECT_EQ(lists.TeamCodes[1][0], 32);

    Size(2);
    LoadRegionTeamNames(page, ctx.pool, info);
    lists = LoadEntryTeamLists(page, ctx.pool);
    // A 2-team pool's teams sit in slots 1 and 33, the first entries of regions 1 and 3 with codes
    // 0 and 32. Regions 2 and 4 stay empty.
    EXPECT_EQ(lists.TeamNames[0][0], "T1");
    EXPECT_EQ(lists.TeamCodes[0][0], 0);
    EXPECT_EQ(lists.TeamNames[2][0], "T33");
    EXPECT_EQ(lists.TeamCodes[2][0], 32);
    EXPECT_EQ(lists.TeamNames[1][0], "");
    EXPECT_EQ(lists.TeamNames[3][0], "");
}

TEST(EntryTeamOptionsTest, OptionsFromTheFeedingCells) {
    BracketPage page;
    EntryTeamLists lists;
    lists.FirstRoundWinnerCodes[1] = 3;
    lists.FirstRoundWinnerCodes[2] = 5;
    struct Case {
        QString first, second;
        QString options;
    } cases[] = {
        {"", "", "<option class=NoPickMade><option class=NoPickMade>"},
        {"  Lions ", "", "<option value=\"3\">Lions<option class=NoPickMade>"},
        {"", "Bears", "<option class=NoPickMade><option value=\"5\">Bears"},
        {"Lions", "Bears", "<option value=\"3\">Lions<option value=\"5\">Bears"},
    };
    for (const Case& c : cases) {
        page.Cells[1].Text = c.first;
        page.Cells[2].Text = c.second;
        // Cells 1 and 2 feed game 33. A blank cell gives a NoPickMade option, and a named cell
        // gives the trimmed name with the matching FirstRoundWinnerCodes value.
        EXPECT_EQ(BuildTeamOptions(page, lists, 33, 1), c.options);
    }
    // A feeding index past the first round's games never reads outside the codes.
    page.Cells[61].Text = "Stray";
    // The cell holds text, yet both options still come out empty.
    EXPECT_EQ(BuildTeamOptions(page, lists, 63, 61), "<option class=NoPickMade><option class=NoPickMade>");
}

TEST(TeamRecordTextTest, BlankPartsStayEmptyBetweenTheirSeparators) {
    struct Case {
        const char *w, *l, *t;
        bool ties;
        const char* text;
    } cases[] = {
        {"3", "", "", false, " (3-)"},   {"", "", "", false, ""},        {"25", "4", "", false, " (25-4)"},
        {"10", "2", "", true, " (10-2-)"}, {"", "", "", true, ""},      {"", "", "1", true, " (--1)"},
        {" 7 ", " 1 ", "", false, " (7-1)"},
    };
    // All-blank parts give an empty string. Otherwise blanks stay empty between the dashes, a
    // third part appears only with ties, and each part is trimmed.
    for (const Case& c : cases) EXPECT_EQ(TeamRecordText(c.w, c.l, c.t, c.ties), c.text) << c.w << "/" << c.l << "/" << c.t;
}

// Style "N" uses the whole-bracket template and "Y" the round template. Spaces and a leading slash
// are dropped so the address joins with one slash. The email is percent-encoded, a blank pool ID
// becomes 0, copy gives Y or N and oneFile gives F or M.
TEST(BuildEntryUrlTest, TheTemplatesAddressWithItsQueryEncoded) {
    Pool pool;
    EntryServiceSettings service;
    service.Address = "https://entries.example.test/";
    pool.Template.EntryPageWhole = " ncaam/entry.html ";
    pool.Template.EntryPageRound = "/ncaam/entryrbr.html";
    struct Case {
        const char* style;
        QString email, poolId;
        bool copy, oneFile;
        QString url;
    } cases[] = {
        {"N", "ann@example.test", "12", true, true,
         "https://entries.example.test/ncaam/entry.html?AdminEmail=ann%40example.test&PoolID=12&PlayerCopy=Y&ReceiptMode=F"},
        {"Y", "ann@example.test", "", false, false,
         "https://entries.example.test/ncaam/entryrbr.html?AdminEmail=ann%40example.test&PoolID=0&PlayerCopy=N&ReceiptMode=M"},
        {"N", "  a&b?c=d+e@x.test  ", " 7 ", true, false,
         "https://entries.example.test/ncaam/entry.html?AdminEmail=a%26b%3Fc%3Dd%2Be%40x.test&PoolID=7&PlayerCopy=Y&ReceiptMode=M"},
        {"N", "", "  ", false, true,
         "https://entries.example.test/ncaam/entry.html?AdminEmail=&PoolID=0&PlayerCopy=N&ReceiptMode=F"},
    };
    for (const Case& c : cases) {
        SetFlag(pool.Setup.EntryStyle, c.style);
        EXPECT_EQ(BuildEntryUrl(pool, service, c.email, c.poolId, c.copy, c.oneFile), c.url) << c.email.toStdString();
    }
    SetFlag(pool.Setup.EntryStyle, "N");
    // An absolute template address stands by itself.
    pool.Template.EntryPageWhole = "https://other.example.test/whole.asp";
    EXPECT_EQ(EntryPageBase(pool, service), "https://other.example.test/whole.asp");
    // A relative one needs the service; no template address, no page.
    pool.Template.EntryPageWhole = "ncaam/entry.html";
    service.Address.clear();
    // A relative template with no service address gives an empty base, and an empty URL for both
    // missing pieces.
    EXPECT_EQ(EntryPageBase(pool, service), "");
    EXPECT_EQ(BuildEntryUrl(pool, service, "ann@example.test", "1", true, true), "");
    service.Address = "https://entries.example.test";
    pool.Template.EntryPageWhole.clear();
    EXPECT_EQ(BuildEntryUrl(pool, service, "ann@example.test", "1", true, true), "");
}

}  // namespace
}  // namespace kv
