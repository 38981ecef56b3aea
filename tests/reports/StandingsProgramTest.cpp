#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QUrl>

#include "TestSupport.h"
#include "ToolProgramFixture.h"
#include "core/BracketCodes.h"
#include "core/Cp1252.h"
#include "shell/ui/Program.h"

namespace kv {
namespace {

// The standings reports through the running program: the Reports menu, the Report Selection
// window and the pages they write.
class StandingsProgramTest : public test::ToolProgramFixture {
protected:
    void SetUpPool(int players) {
        Start();
        Pool& pool = Ctx().pool;
        pool.Setup.ReportFolder.Set(folder.Path("web"));
        for (int slot = 1; slot <= 64; ++slot)
            pool.Pairings.TeamNames[static_cast<std::size_t>(slot - 1)].Set(QString("Team %1").arg(slot));
        auto& results = pool.Pairings.GameResults;
        for (int slot : {1, 17, 33, 49}) test::WinThrough(results, slot, 60);
        for (int p = 1; p <= players; ++p) {
            ASSERT_TRUE(pool.Players.AddPlayerRow());
            pool.Players.PlayerID[pool.Players.PlayerCount].Set(QString("Player %1").arg(p));
            auto picks = results;
            test::WinThrough(picks, 1 + 16 * (p % 4), kFinalGame);
            pool.Players.Picks[pool.Players.PlayerCount] = picks;
        }
    }
};

TEST_F(StandingsProgramTest, StandingsItemsAreOn) {
    Start();
    for (const char* item : {"MNU_Print_Current_Standings", "MNU_Print_Projected_Standings",
                             "MNU_Print_Configurable_Standings", "MNU_Print_Tournament_Scenarios"}) {
        ASSERT_TRUE(Item(item)) << item;
        EXPECT_TRUE(Item(item)->isEnabled()) << item;
    }
}

TEST_F(StandingsProgramTest, CurrentStandingsThroughTheSelectionWindowToTheBrowser) {
    SetUpPool(3);
    Ctx().settings.DisplayReportSelection = "Y";
    Ctx().settings.WebDisplay = "0";
    drive["PrintIt"] = [&](QDialog* d) {
        QTest::mouseClick(d->findChild<QPushButton*>("BUT_Web"), Qt::LeftButton);
        return d->result();
    };
    Trigger("MNU_Print_Current_Standings");
    EXPECT_EQ(shown.count("PrintIt"), 1);
    const QString page = folder.Path("web/currentstandings.html");
    EXPECT_EQ(ui.openedTargets, QStringList{QUrl::fromLocalFile(page).toString(QUrl::FullyEncoded)});
    const QString html = FromCp1252(test::ReadAll(page));
    for (int p = 1; p <= 3; ++p) EXPECT_TRUE(html.contains(QString("Player %1<").arg(p))) << p;
    EXPECT_TRUE(html.endsWith("</html>\r\n"));
}

TEST_F(StandingsProgramTest, TournamentScenariosLeaveTheResultsAlone) {
    SetUpPool(4);
    Ctx().settings.DisplayReportSelection = "N";
    const QByteArray before = Ctx().pool.Pairings.ToBytes();
    Trigger("MNU_Print_Tournament_Scenarios");
    EXPECT_EQ(Ctx().pool.Pairings.ToBytes(), before);
    // Eight scenarios, one page each.
    EXPECT_TRUE(QFileInfo::exists(folder.Path("web/tournamentscenarios.html")));
    EXPECT_TRUE(QFileInfo::exists(folder.Path("web/tournamentscenarios8.html")));
    EXPECT_FALSE(QFileInfo::exists(folder.Path("web/tournamentscenarios9.html")));
}

}  // namespace
}  // namespace kv
