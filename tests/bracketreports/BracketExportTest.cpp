/*
 * Exercises the export of the pick sheet ("PS"), results ("TR") and player picks ("PP") reports
 * through ReportEngine and ReportExport, and compares the bytes each writes to the file. The
 * fixture wires a FakeUserInterface into an AppContext, a ScoringContext, the engine and the
 * exporter. It replaces the export window with a script that loads the choices, records the
 * offered list, picks the type and rows, and confirms. Each case sizes the bracket with Size, adds
 * players with AddPlayer, then calls Export, which runs the report, checks the run and reads the
 * file back. Some cases also pass the file to the external xmllint or python3 csv tools.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QUrl>
#include <stdexcept>

#include "FakeUserInterface.h"
#include "StandingsFixture.h"
#include "TestSupport.h"
#include "bracketreports/BracketExport.h"
#include "bracketreports/BracketPage.h"
#include "bracketreports/PickSheetReport.h"
#include "core/AppContext.h"
#include "core/BracketCodes.h"
#include "core/Cp1252.h"
#include "core/PoolFile.h"
#include "platform/PaperDocument.h"
#include "reports/ReportEngine.h"
#include "reports/ReportExport.h"
#include "scoring/ScoringContext.h"
#include "setup/PlayIn.h"

namespace kv {
namespace {

using test::FakeUserInterface;
using test::SetFlag;
using test::TempFolder;

// Every XML export starts with this prolog, ended by CRLF like every other line of the file.
const QString kProlog = "<?xml version=\"1.0\"?>\r\n";

// Ends each line with CRLF, the last one included, as the exporter writes them: {"a", "b"} gives
// "a\r\nb\r\n", and an empty list gives an empty string.
QString CrLf(const QStringList& lines) {
    QString out;
    for (const QString& line : lines) out += line + "\r\n";
    return out;
}

// xmllint's exit code (0: well formed) and what it said.
std::pair<int, QString> Xmllint(const QString& path) {
    QProcess p;
    // Merging the channels lets readAll return xmllint's complaints together with anything else it
    // printed.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start("xmllint", {"--noout", path});
    // A run that does not finish within the patience, or never starts, yields -1, so the test
    // fails instead of hanging.
    if (!p.waitForFinished(test::kPatienceMs)) return {-1, "xmllint did not run"};
    // A crashed run also counts as -1, so only a normal exit's own code can equal 0.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromLocal8Bit(p.readAll())};
}

// The bracket reports exported through the report engine: the Export Properties choices (rows of
// the offered list, answered by a script), the export file and what the writer sends per page.
class BracketExportTest : public ::testing::Test {
protected:
    // The fake answers file prompts from its queue of paths and records the message boxes and
    // opened targets that the tests inspect.
    FakeUserInterface ui;
    AppContext ctx{ui};
    ScoringContext scoring;
    ReportEngine engine{ctx, scoring};
    ReportExport exporter{engine};
    TempFolder folder;
    // The letter the script hands to ChooseType. Export decodes "X" files as UTF-8 and every other
    // type as CP1252.
    QString type = "D";
    QList<int> rows;  // offered rows to add, in this order; empty: All
    // The list the window offered, as captured by the script, kept for assertions and failure
    // messages.
    QStringList offered;

    // The report settings are set so the engine runs without asking. The three codes register the
    // same writer, so every report here goes through WritePickSheetReport.
    void SetUp() override {
        NewPool(ctx);
        ctx.settings.DisplayReportSelection = "N";
        ctx.settings.ReportDefault = "1";
        ctx.settings.ExportDelimiter = ",";
        ctx.settings.ExportTextSeparator = "\"";
        for (const char* code : {"PS", "TR", "PP"}) engine.RegisterWriter(code, WritePickSheetReport);
        // The script runs inside RunReport whenever the export window would open, and it reads
        // type and rows as the current case has set them.
        exporter.showExportWindow = [this](ExportChoices& c) {
            c.Load();
            offered = c.SelectFrom();
            c.ChooseType(type);
            // The delimiter and qualifier boxes are filled only when the chosen type enables them.
            if (c.BoxesEnabled()) {
                c.delimiterText = ",";
                c.qualifierText = "\"";
            }
            if (rows.isEmpty()) c.All();
            QList<int> added;
            // Each added row leaves the offered list, so later indexes shift down. With rows {1,
            // 6}, row 1 is added at index 1, then row 6 is added at index 5. With {1, 0}, row 0
            // stays at 0 because 1 is not below it. The order of rows is the order of fields in
            // each record.
            for (int row : rows) {
                // The list shrinks as rows move over.
                int at = row;
                for (int done : added)
                    if (done < row) --at;
                c.SelectFromClicked({at});
                c.Add();
                added << row;
            }
            // Ok must accept the choices, or the run would not write the file the test reads.
            EXPECT_TRUE(c.Ok());
        };
        exporter.Install();
        // These tie breakers make the tie breaker the trailing field offered after the game
        // winners, as in the 65-field records read back below.
        ctx.pool.Setup.TieBreakers = {1, 0, 0};
    }
    // Resets the pool between cases: fixture teams of the given size, no records, ties or play-in,
    // and zero players with arrays resized to match.
    void Size(int size) {
        test::UseFixtureBracket(ctx.pool, size);
        SetFlag(ctx.pool.Setup.UseTeamRecords, "N");
        SetFlag(ctx.pool.Setup.IncludeTies, "N");
        SetFlag(ctx.pool.Setup.PlayInRegion, "0");
        ctx.pool.Players.PlayerCount = 0;
        ctx.pool.Players.ResizePlayerArrays();
    }
    // Every pool game won by its side 1, the tie breaker guessed.
    int AddPlayer(const char* id, int tieBreaker) {
        // Picks start as a copy of the current results, then each game from the pool's first
        // through the final takes side 1's code. Entry 63 holds the tie breaker guess instead of a
        // game.
        auto picks = ctx.pool.Pairings.GameResults;
        for (int g = PoolFirstGame(ctx.pool.Setup.PoolSize); g <= kFinalGame; ++g)
            picks[static_cast<std::size_t>(g - 1)] = static_cast<int16_t>(test::ChalkCode(g, 1));
        picks[63] = static_cast<int16_t>(tieBreaker);
        const int row = test::AddPlayer(ctx.pool, id, picks);
        // Flags are resized to the new row count plus one, so every player added so far is
        // printed, while entry 0 stays 'N'.
        ctx.report.PrintPlayerFlags.assign(static_cast<std::size_t>(row) + 1, 'Y');
        ctx.report.PrintPlayerFlags[0] = 'N';
        return row;
    }
    QString Export(const char* code, const QString& name) {
        const QString path = folder.Path(name);
        // The queued path answers the save prompt that RunReport raises.
        ui.QueuePath(path);
        ctx.report.ReportCode = code;
        ui.SetMousePointer(PointerHourglass);
        engine.RunReport();
        // Status "W" marks a finished write. On failure, the boxes shown explain why.
        EXPECT_EQ(ctx.report.ReportStatus, "W") << ui.BoxTexts().join("|").toStdString();
        // The last target opened must be this file's URL, so a successful export ends by opening
        // what it wrote.
        EXPECT_EQ(ui.openedTargets.value(ui.openedTargets.size() - 1), QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded));
        const QByteArray bytes = test::ReadAll(path);
        return type == "X" ? QString::fromUtf8(bytes) : FromCp1252(bytes);
    }
};

// The pick sheet writes one line per chosen opening game, its two teams as the page opens them.
TEST_F(BracketExportTest, PickSheetLinesForEveryPoolSize) {
    // Play-in teams given as name, short name, wins, losses and one more empty text.
    const PlayInTeamTexts albany{"Albany", "ALB", "20", "10", ""};
    const PlayInTeamTexts boston{"Boston", "BOS", "19", "11", ""};
    // Turns records on and gives team 0 seed 1 and a 25-4 record, and team 1 seed 16, so the first
    // opening caption carries seeds and records.
    const auto seedsAndRecords = [&](Pool& pool) {
        SetFlag(pool.Setup.UseTeamRecords, "Y");
        pool.Pairings.TeamSeeds[0] = 1;
        pool.Pairings.TeamWins[0].Set("25");
        pool.Pairings.TeamLosses[0].Set("4");
        pool.Pairings.TeamSeeds[1] = 16;
    };
    const struct Case {
        const char* name;
        int size;
        const char* type;
        QList<int> rows;
        std::function<void(Pool&)> prepare;
        QString file;
    } cases[] = {
        {"2 teams: the final's matchup", 2, "D", {0}, {}, CrLf({"\"T1 vs. T33\""})},
        {"4 teams, XML, chosen order", 4, "X", {1, 0}, {},
         kProlog + CrLf({"<TOURNAMENT_PICK_SHEET_REPORT>", "<BRACKET>",
                         "<REGION3_REGION4_ROUND1_GAME>T33 vs. T49</REGION3_REGION4_ROUND1_GAME>",
                         "<REGION1_REGION2_ROUND1_GAME>T1 vs. T17</REGION1_REGION2_ROUND1_GAME>", "</BRACKET>",
                         "</TOURNAMENT_PICK_SHEET_REPORT>"})},
        {"8 teams, XML, region 4", 8, "X", {3}, {},
         kProlog + CrLf({"<TOURNAMENT_PICK_SHEET_REPORT>", "<BRACKET>",
                         "<REGION4_ROUND1_GAME1>T49 vs. T57</REGION4_ROUND1_GAME1>", "</BRACKET>",
                         "</TOURNAMENT_PICK_SHEET_REPORT>"})},
        {"16 teams, two games, no delimiters", 16, "D", {1, 6}, {}, CrLf({"\"T9 vs. T13\"", "\"T49 vs. T53\""})},
        {"32 teams with a bye, spreadsheet", 32, "E", {0, 1},
         [](Pool& pool) { pool.Pairings.TeamNames[2].Set("BYE"); }, CrLf({"T1 vs. BYE", "T5 vs. T7"})},
        {"64 teams, fixed width as built", 64, "F", {0, 31}, {}, CrLf({"T1 vs. T2", "T63 vs. T64"})},
        {"65 teams, the play-in game undecided", 64, "D", {0},
         [&](Pool& pool) {
             seedsAndRecords(pool);
             StorePlayInGame(pool, "1", 0, albany, boston);
         },
         CrLf({"\"(1) T1 (25-4) vs. (16) ALB/BOS (\?\?-\?\?)\""})},
        {"65 teams, the play-in game decided", 64, "D", {0},
         [&](Pool& pool) {
             seedsAndRecords(pool);
             // With result 65, the expected caption names Boston with its 19-11 record in place of
             // the two short names.
             StorePlayInGame(pool, "1", 65, albany, boston);
         },
         CrLf({"\"(1) T1 (25-4) vs. (16) Boston (19-11)\""})},
    };
    // Each case reuses the fixture. Size clears the previous case's teams and players, but
    // settings changed by prepare, such as team records, are set again by Size only where it sets
    // them.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Size(c.size);
        if (c.prepare) c.prepare(ctx.pool);
        type = c.type;
        rows = c.rows;
        // Files get .xml for XML, .xls for spreadsheet and .txt otherwise, e.g. "ps16.txt".
        const QString name = QString("ps%1.%2").arg(c.size).arg(type == "X" ? "xml" : type == "E" ? "xls" : "txt");
        EXPECT_EQ(Export("PS", name), c.file);
        if (type == "X") {
            // The XML text is also checked for well-formedness by xmllint, not only compared.
            EXPECT_EQ(Xmllint(folder.Path(name)).first, 0);
        }
    }
}

// Player picks give one record per player, results one record; a caption of a game that is not
// decided yet ("Result3") is still that game's field.
TEST_F(BracketExportTest, PlayerPicksAndResultsRecords) {
    // Fixed-width records pad the player ID to 50 characters and a winner to 30, as the expected
    // lines spell out.
    const QString pad50 = QString("Pat Doe").leftJustified(50);
    const struct Case {
        const char* name;
        const char* code;
        int size;
        const char* type;
        QList<int> rows;
        QString file;
    } cases[] = {
        {"PP 64 delimited", "PP", 64, "D", {0, 1, 64}, CrLf({"\"Pat Doe\",\"T1\",141", "\"Ann\",\"T2\",99"})},
        {"PP 64 XML", "PP", 64, "X", {0, 1, 64},
         kProlog + CrLf({"<PLAYER_PICKS_REPORT>", "<BRACKET>",
                         "<PLAYERID>Pat Doe</PLAYERID><REGION1_ROUND1_GAME1_WINNER>T1</REGION1_ROUND1_GAME1_WINNER>"
                         "<TIE_BREAKER>141</TIE_BREAKER>",
                         "</BRACKET>", "<BRACKET>",
                         "<PLAYERID>Ann</PLAYERID><REGION1_ROUND1_GAME1_WINNER>T2</REGION1_ROUND1_GAME1_WINNER>"
                         "<TIE_BREAKER>99</TIE_BREAKER>",
                         "</BRACKET>", "</PLAYER_PICKS_REPORT>"})},
        {"PP 64 fixed width", "PP", 64, "F", {0, 1, 64},
         CrLf({pad50 + QString("T1").leftJustified(30) + "141  ",
               QString("Ann").leftJustified(50) + QString("T2").leftJustified(30) + "99   "})},
        {"PP 4 spreadsheet, every field", "PP", 4, "E", {},
         CrLf({"Pat Doe\tT1\tT33\tT1\t141", "Ann\tT1\tT33\tT1\t99"})},
        {"PP 16 XML, later rounds", "PP", 16, "X", {9, 13, 15},
         kProlog + CrLf({"<PLAYER_PICKS_REPORT>", "<BRACKET>",
                         "<REGION1_ROUND2_GAME1_WINNER>T1</REGION1_ROUND2_GAME1_WINNER>"
                         "<REGION1_REGION2_ROUND3_WINNER>T1</REGION1_REGION2_ROUND3_WINNER>"
                         "<ROUND4_WINNER>T1</ROUND4_WINNER>",
                         "</BRACKET>", "<BRACKET>",
                         "<REGION1_ROUND2_GAME1_WINNER>T1</REGION1_ROUND2_GAME1_WINNER>"
                         "<REGION1_REGION2_ROUND3_WINNER>T1</REGION1_REGION2_ROUND3_WINNER>"
                         "<ROUND4_WINNER>T1</ROUND4_WINNER>",
                         "</BRACKET>", "</PLAYER_PICKS_REPORT>"})},
        {"TR 4, a semifinal undecided", "TR", 4, "D", {}, CrLf({"\"T17\",\"\",\"\",145"})},
        {"TR 2 XML", "TR", 2, "X", {},
         kProlog + CrLf({"<TOURNAMENT_RESULTS_REPORT>", "<BRACKET>",
                         "<ROUND1_WINNER>T33</ROUND1_WINNER><TOTAL_POINTS_IN_FINAL_GAME>145</TOTAL_POINTS_IN_FINAL_GAME>",
                         "</BRACKET>", "</TOURNAMENT_RESULTS_REPORT>"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Size(c.size);
        // Both players pick side 1 in every game, with tie breakers 141 and 99.
        AddPlayer("Pat Doe", 141);
        const int ann = AddPlayer("Ann", 99);
        // Ann takes the second team of game 1.
        ctx.pool.Players.Picks[ann][0] = static_cast<int16_t>(test::ChalkCode(1, 2));
        auto& results = ctx.pool.Pairings.GameResults;
        // Entry 63 holds the final's total points, which TR writes as its last field (145).
        results[63] = 145;
        // A result of 1 takes a game's second side. In the 4-team TR case, the first semifinal's
        // winner is therefore T17 while the other games stay blank. In the 2-team case, the
        // final's winner is T33.
        if (c.size == 4) results[kSemifinal1 - 1] = 1;
        if (c.size == 2) results[kFinalGame - 1] = 1;
        type = c.type;
        // Rows index the offered list: the ID, each game's winner in game order, then the tie
        // breaker. For 16 teams, {9, 13, 15} takes games 9, 13 and 15, the first of round 2, the
        // first of round 3 and the final.
        rows = c.rows;
        const QString name = QString("%1%2.%3").arg(c.code).arg(c.size).arg(type == "X" ? "xml" : "txt");
        // On a mismatch, the offered list is printed so a wrong row index can be spotted.
        EXPECT_EQ(Export(c.code, name), c.file) << offered.join("|").toStdString();
        if (type == "X") {
            EXPECT_EQ(Xmllint(folder.Path(name)).first, 0);
        }
    }
}

// Two opening games between teams of the same names: the field chosen in the window writes its own
// game, not the first with that caption.
TEST_F(BracketExportTest, EqualCaptionsWriteTheChosenGame) {
    // Only XML is used, because its tags name the game that was written.
    type = "X";
    const struct Case {
        const char* code;
        QList<int> rows;
        QString record;
    } cases[] = {
        {"PS", {1}, "<REGION1_ROUND1_GAME2>(8) T1 vs. T2</REGION1_ROUND1_GAME2>"},
        {"PP", {2}, "<REGION1_ROUND1_GAME2_WINNER>T2</REGION1_ROUND1_GAME2_WINNER>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Size(64);
        // Games 1 and 2 now both pair teams named T1 and T2, so their captions collide. The seed
        // of 8 shows in the pick sheet's game 2 caption.
        ctx.pool.Pairings.TeamNames[2].Set("T1");
        ctx.pool.Pairings.TeamNames[3].Set("T2");
        ctx.pool.Pairings.TeamSeeds[2] = 8;
        const int player = AddPlayer("Pat Doe", 141);
        // The player picks side 2 of game 2, so its field must read T2, while game 1's reads T1.
        ctx.pool.Players.Picks[player][1] = static_cast<int16_t>(test::ChalkCode(2, 2));
        rows = c.rows;
        const QString file = Export(c.code, QString("equal-%1.xml").arg(c.code));
        // Both games are offered under the same caption, "T1 vs T2" on the pick sheet and "T1/T2"
        // for picks. Row 1 of the sheet and row 2 of picks, after the ID, are the second game.
        ASSERT_EQ(offered.count(QString(c.code) == "PS" ? "T1 vs T2" : "T1/T2"), 2);
        EXPECT_TRUE(file.contains("<BRACKET>\r\n" + c.record + "\r\n</BRACKET>")) << file.toStdString();
    }
}

// Names given without their game (a field list kept from elsewhere) are matched by caption: an
// unknown one leaves an empty column in a delimited record and nothing in XML, a blank delimiter
// is one blank, and of two equal captions the earlier game's field is written.
TEST_F(BracketExportTest, NamesWithoutTheirGameMatchByCaption) {
    Size(64);
    ctx.pool.Pairings.TeamNames[2].Set("T1");
    ctx.pool.Pairings.TeamNames[3].Set("T2");
    const int player = AddPlayer("Pat Doe", 141);
    ctx.pool.Players.Picks[player][1] = static_cast<int16_t>(test::ChalkCode(2, 2));
    // Builds the page the way an export of player picks on paper would, then asks
    // BracketExportRecord for records directly, without the engine or window.
    BracketRunInfo info;
    info.ReportCode = "PP";
    info.Paper = true;
    info.Export = true;
    BracketPage page;
    LoadRegionTeamNames(page, ctx.pool, info);
    LoadPrintTeams(page, ctx.pool, info);
    // The calculation callback is answered with success, so loading can finish.
    ASSERT_TRUE(LoadPlayerPicksPage(page, ctx.pool, ctx.colorTables, info, player, scoring.Standings, [] { return true; }));
    // The ID field's name is the pool's trimmed caption, which is how a field list names it.
    const QString id = ctx.pool.Setup.PlayerIDCaption.Trimmed();
    const struct Case {
        const char* type;
        const char* delimiter;
        QStringList fields;
        QString record;
    } cases[] = {
        {"D", ",", {id, "Nobody's game", "Tie Breaker"}, "\"Pat Doe\",,141"},
        {"X", ",", {id, "Nobody's game", "Tie Breaker"}, "<PLAYERID>Pat Doe</PLAYERID><TIE_BREAKER>141</TIE_BREAKER>"},
        {"D", " ", {id, "Tie Breaker"}, "\"Pat Doe\" 141"},
        {"D", ",", {"", id}, ",\"Pat Doe\""},
        {"D", ",", {"T1/T2"}, "\"T1\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields.join("|").toStdString() + " " + c.type);
        ExportSettings settings;
        settings.Type = c.type;
        settings.Delimiter = c.delimiter;
        settings.Fields = c.fields;
        // Lines comes back as a single record, wrapped in BRACKET tags for XML, as the expected
        // lists show.
        const QStringList lines = BracketExportRecord(ctx.pool, "PP", settings).Lines(page);
        EXPECT_EQ(lines, QString(c.type) == "X" ? QStringList({"<BRACKET>", c.record, "</BRACKET>"})
                                                : QStringList{c.record});
    }
}

// A 64-team export of every field: the XML file is well formed with markup and accents in names,
// and the delimited one reads back field by field through Python's csv module.
TEST_F(BracketExportTest, LargeExportsReadBackWhole) {
    Size(64);
    // Markup characters in a team name must come out escaped in XML and verbatim in the delimited
    // file.
    ctx.pool.Pairings.TeamNames[0].Set("A & B <C>");
    // The quotes and comma in this ID check that the delimited file quotes and doubles them as the
    // csv module reads them back.
    AddPlayer("Pat \"The Hat\" Doe, Jr.", 141);
    // The row returned by AddPlayer lets the ID be replaced with a non-ASCII name, which must
    // survive both the UTF-8 and the CP1252 encoding.
    ctx.pool.Players.PlayerID[AddPlayer("placeholder", 120)].Set(QString::fromUtf8("Zoë"));
    AddPlayer("O'Brien <3", 99);

    type = "X";
    const QString xml = Export("PP", "picks.xml");
    // One BRACKET element per player, three in all.
    EXPECT_EQ(xml.count("<BRACKET>"), 3);
    EXPECT_TRUE(xml.contains("<REGION1_ROUND1_GAME1_WINNER>A &amp; B &lt;C&gt;</REGION1_ROUND1_GAME1_WINNER>"));
    EXPECT_TRUE(xml.contains(QString::fromUtf8("<PLAYERID>Zoë</PLAYERID>")));
    const auto [code, said] = Xmllint(folder.Path("picks.xml"));
    EXPECT_EQ(code, 0) << said.toStdString();

    type = "D";
    Export("PP", "picks.txt");
    // Python's csv reader decodes the file as CP1252 and prints the records as JSON, so quoting is
    // judged by an independent parser.
    const QString json = test::RunTool(
        "python3", {"-c",
                    "import csv,json,sys\n"
                    "with open(sys.argv[1], newline='', encoding='cp1252') as f:\n"
                    "    print(json.dumps(list(csv.reader(f))))\n",
                    folder.Path("picks.txt")});
    const QJsonArray records = QJsonDocument::fromJson(json.toUtf8()).array();
    ASSERT_EQ(records.size(), 3) << json.toStdString();
    const QStringList ids = {"Pat \"The Hat\" Doe, Jr.", QString::fromUtf8("Zoë"), "O'Brien <3"};
    for (int i = 0; i < 3; ++i) {
        const QJsonArray record = records[i].toArray();
        ASSERT_EQ(record.size(), 65) << json.toStdString();  // the ID, 63 winners, the tie breaker
        EXPECT_EQ(record[0].toString(), ids[i]);
        EXPECT_EQ(record[1].toString(), "A & B <C>");
        // Tie breakers follow the order the players were added: 141, 120, 99.
        EXPECT_EQ(record[64].toString(), QString::number(i == 0 ? 141 : i == 1 ? 120 : 99));
    }
}

// An export lays its pages out on a document that keeps none; the preview's document is left
// alone, and the records are those of a page-keeping layout.
TEST_F(BracketExportTest, ExportLaysOutOnADocumentThatKeepsNoPages) {
    Size(64);
    // Forty players, with tie breakers 101 through 140, so the layout spans at least forty pages.
    for (int p = 1; p <= 40; ++p) AddPlayer(QString("Player %1").arg(p).toLatin1().constData(), 100 + p);
    const QString pageless = Export("PP", "pageless.txt");
    // The export's own layout counts pages it laid out (LaidOutPages) but keeps none (PageCount
    // 0).
    const PaperDocument* layout = engine.ExportLayout();
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->PageCount(), 0);
    EXPECT_GE(layout->LaidOutPages(), 40);
    // The preview's paper document gets no document and no pages from an export.
    EXPECT_FALSE(ctx.paper.HasDocument());
    EXPECT_EQ(ctx.paper.PageCount(), 0);

    // Keeping the pages must change neither the records nor their order, only what the layout
    // retains.
    engine.exportKeepsPages = true;
    const QString kept = Export("PP", "kept.txt");
    EXPECT_EQ(engine.ExportLayout()->PageCount(), engine.ExportLayout()->LaidOutPages());
    EXPECT_GE(engine.ExportLayout()->PageCount(), 40);
    // One CRLF-ended record per player.
    EXPECT_EQ(pageless.count("\r\n"), 40);
    EXPECT_EQ(pageless, kept);
}

// A failure while the record moves to the file is told with its message and ends the run; the
// lines already written stay.
TEST_F(BracketExportTest, FailureMovingTheRecordEndsTheRun) {
    Size(8);
    AddPlayer("Pat Doe", 141);
    AddPlayer("Ann", 99);
    int written = 0;
    // The first line is written through the exporter's file. The second throws, as a failing write
    // would.
    engine.writeExportLine = [&](const QString& line) {
        if (++written > 1) throw std::runtime_error("disk full");
        exporter.File().WriteLine(line);
    };
    const QString path = folder.Path("broken.txt");
    ui.QueuePath(path);
    ctx.report.ReportCode = "PP";
    engine.RunReport();
    // The box must carry the thrown message after the fixed text. The run then stops with no
    // further lines.
    EXPECT_TRUE(ui.BoxTexts().contains("An error occurred moving the tourney data4.\n\nError: 5/disk full"))
        << ui.BoxTexts().join("|").toStdString();
    // The run is not marked written, and the file is never opened for the user.
    EXPECT_NE(ctx.report.ReportStatus, "W");
    EXPECT_TRUE(ui.openedTargets.isEmpty());
    // The single line written before the failure stays in the file.
    EXPECT_EQ(test::ReadAll(path).count("\r\n"), 1);
}

}  // namespace
}  // namespace kv
