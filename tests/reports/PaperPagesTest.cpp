#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "FakeUserInterface.h"
#include "StandingsFixture.h"
#include "TestSupport.h"
#include "core/AppContext.h"
#include "core/BracketCodes.h"
#include "core/BracketState.h"
#include "core/History.h"
#include "core/PoolFile.h"
#include "platform/DataFolders.h"
#include "platform/PaperDocument.h"
#include "platform/PaperLayoutCheck.h"
#include "reports/HtmlFrame.h"
#include "reports/ReportCommands.h"
#include "reports/ReportEngine.h"
#include "reports/ReportPackage.h"
#include "scoring/ScoringContext.h"
#include "shell/ui/ProgramReports.h"

namespace kv {
namespace {

// Full-length team names (20 characters), so that captions with seed and record run to 30 and more.
const char* const kTeams[] = {"North Carolina State", "Florida Gulf Coast U", "Stephen F. Austin St",
                              "Eastern Washington U", "Middle Tennessee St.", "Cal State Northridge",
                              "Northwestern State U", "Southern Mississippi", "UNC Wilmington Hawks",
                              "Long Beach State 49s", "Wagner College Hawks", "Mississippi Valley S"};

// Every paper report of the program, laid out on the preview's document for a pool of each
// size, and the document's pages checked: no text over text, out of its cell or past the margins.
class PaperPagesTest : public ::testing::Test {
protected:
    test::FakeUserInterface ui;
    AppContext ctx{ui};
    ScoringContext scoring;
    ReportEngine engine{ctx, scoring};
    ReportCommands commands{engine};
    test::TempFolder folder;
    Pool& pool = ctx.pool;

    void SetUp() override {
        // The organiser lets the program fit its fonts and run its calculations; the boxes are
        // looked at by the test.
        ui.standingAnswer = MsgYes;
        ui.allowUnseenBoxes = true;
        RegisterReportWriters(engine);
        engine.hooks.generateReportPackage = GenerateReportPackage;
        engine.Frame().today = [] { return QDate(2026, 3, 21); };
        ctx.settings.DisplayReportSelection = "N";
        ctx.settings.ReportDefault = "4";  // preview
        ctx.report.ShowPreview = [] {};
        // The template's history file, for the history report.
        QDir().mkpath(UserDataDir() + "history");
        QFile file(UserDataDir() + "history/paper.his");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(
            FormatHistory({MakeHistoryEntry("2001", "Old U", "Coach A", "Rival", "None Selected", "", "78", "65"),
                           MakeHistoryEntry("2002", "New U", "Coach B", "Other", "J. Star", "New U", "70", "60")})
                .value());
    }

    // A pool of `size` teams with long names, seeds, records and short names, its games up to the
    // regional finals decided with scores, three players (one of whom lost a pick early) and every
    // optional part of the bracket pages shown; the data rows in `dataSize` points.
    void MakePool(int size, const char* style, const char* regions, int dataSize) {
        NewPool(ctx);
        SetupRecord& s = pool.Setup;
        // The pool of that size as the program makes one: the rounds it lacks have no names and
        // no printed width.
        s.PoolSize = s.SetupPoolSize = s.TourneySize = static_cast<int16_t>(size);
        ResetBracketForSize(pool, size, 64, 0, size);
        for (int r = 1; r < PoolFirstBoardRound(size); ++r) s.RoundNames[static_cast<std::size_t>(r - 1)].Set("");
        s.ReportFolder.Set(folder.Path("web"));
        s.TourneyName.Set("Korvalt Invitational Basketball");
        s.ContactName.Set("Pat Organiser");
        s.ReportComments.Set("Bring your sheet by Thursday noon\r\nEntry fee goes to the prize pot\r\nGood luck");
        s.TieBreakers = {1, 8, 5};
        test::SetFlag(s.UseSeedScoring, "Y");
        test::SetFlag(s.UseUnderdogScoring, "Y");
        s.UseTeamRecords.Set("Y");
        const char* regionNames[] = {"East", "West", "South", "Midwest"};
        if (size > 2)
            for (std::size_t r = 0; r < 4; ++r) s.RegionNames[r].Set(regionNames[r]);
        TournamentTextsFields& t = s.TournamentTexts;
        t.RulesText.Set("Picks close at noon on the first day of the tournament.");
        t.PrizesText.Set("Winner takes the cup.");
        t.NewsText.Set("Round one is over.");
        pool.Template.HistoryFile = "paper.his";
        PairingsRecord& p = pool.Pairings;
        for (int slot = 1; slot <= 64; ++slot) {
            const auto i = static_cast<std::size_t>(slot - 1);
            p.TeamNames[i].Set(kTeams[i % std::size(kTeams)]);
            p.TeamAbbreviations[i].Set(QString("T%1").arg(slot));
            p.TeamSeeds[i] = static_cast<int16_t>((slot - 1) % 16 + 1);
            p.TeamWins[i].Set("28");
            p.TeamLosses[i].Set("10");
        }
        auto& results = p.GameResults;
        for (int g = PoolFirstGame(size); g <= 60; ++g) {
            results[static_cast<std::size_t>(g - 1)] = static_cast<int16_t>(test::ChalkCode(g, 1));
            p.GameScores[0][static_cast<std::size_t>(g - 1)].Set("100");
            p.GameScores[1][static_cast<std::size_t>(g - 1)].Set("98");
        }
        // Players: the favourites throughout, and two who took the second team of the pool's first
        // game (lost at once) or of its last slot all the way.
        int second = 0, last = 0;
        for (int slot = 1; slot <= 64; ++slot) {
            if (!IsCompactSlot(size, slot)) continue;
            if (second == 0 && slot > 1) second = slot;
            last = slot;
        }
        const char* ids[] = {"Alexandra Montgomery", "Bartholomew Fitzgera", "Christopher Wellingt"};
        const int winners[] = {0, second, last};
        for (int n = 0; n < 3; ++n) {
            auto picks = results;
            if (winners[n] != 0) {
                test::WinThrough(picks, winners[n], kFinalGame);
                for (int g = 1; g < PoolFirstGame(size); ++g)
                    picks[static_cast<std::size_t>(g - 1)] = results[static_cast<std::size_t>(g - 1)];
            } else {
                for (int g = 61; g <= 63; ++g) picks[static_cast<std::size_t>(g - 1)] = 0;
            }
            picks[kTieBreakerEntry - 1] = 141;
            const int row = test::AddPlayer(pool, ids[n], picks);
            pool.Players.PlayerInfo1[row].Set("(555) 555-0123");
            pool.Players.PlayerInfo2[row].Set("(555) 555-0199");
            pool.Players.PlayerInfo3[row].Set("someone@example.com");
        }
        // Game points on the player picks, scores on the results.
        pool.Report.ColumnLayout[5].Include[10] = 1;
        pool.Report.ColumnLayout[6].Include[4] = 1;
        test::SetFlag(pool.Report.PaperBracketStyle, style);
        test::SetFlag(pool.Report.IncludeRegionNames, regions);
        test::SetFlag(pool.Report.StrikeWrongPicks, "Y");
        pool.Report.ReportStyle.DataRows.Size = static_cast<int16_t>(dataSize);
    }

    // The faults of the document the last run left, one line each, and the document as a PDF in
    // $TMPDIR/kv-paper for a look when there are any.
    QStringList Faults(const QString& name) {
        QStringList out;
        for (const PaperLayoutFault& f : CheckPaperLayout(ctx.paper)) out << f.Describe();
        if (!out.isEmpty()) {
            const QString dir = QDir::tempPath() + "/kv-paper";
            QDir().mkpath(dir);
            ctx.paper.WritePdf(dir + "/" + name + ".pdf");
        }
        return out;
    }
    // The run's boxes that tell of a failure.
    QStringList Failures() {
        QStringList out;
        for (const QString& text : ui.BoxTexts())
            if (text.contains("error", Qt::CaseInsensitive)) out << text;
        return out;
    }
};

// Clean also means that no cut takes a digit or a closing bracket away and that no number is broken
// over two lines: with the default data font (8 points) and a larger one (10 points), whose numbers
// outgrow the narrow columns (the years of the history, the pick breakdown).
TEST_F(PaperPagesTest, EveryReportOfThePackageIsCleanOnEveryPageForEveryPoolSize) {
    for (int size : {64, 32, 16, 8, 4, 2}) {
        for (const char* style : {"D", "S"}) {
            for (const char* regions : {"Y", "N"}) {
                for (int dataSize : {8, 10}) {
                    const QString name = QString("package%1%2%3-%4").arg(size).arg(style, regions).arg(dataSize);
                    SCOPED_TRACE(name.toStdString());
                    MakePool(size, style, regions, dataSize);
                    pool.Report.ReportPackageFlags.Set(QString(16, 'Y'));
                    commands.PrintReportPackage();
                    ASSERT_EQ(ctx.report.ReportStatus, "W") << ui.BoxTexts().join("|").toStdString();
                    EXPECT_EQ(Failures(), QStringList());
                    // Every bracket report and at least one page of each tabular one.
                    EXPECT_GE(ctx.paper.PageCount(), 14);
                    const QStringList faults = Faults(name);
                    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n"
                                                  << faults.mid(0, 20).join("\n").toStdString();
                }
            }
        }
    }
}

}  // namespace
}  // namespace kv
