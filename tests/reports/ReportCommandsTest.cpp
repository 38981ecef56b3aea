/*
 * Drives the real program's Reports menu and the windows that print reports, with test writers
 * registered for every report code. Each writer records its code, plus the standings type's first
 * letter for "ST", and writes a one-line page. Hooks stand in for the rules and news reader, the
 * player picker and the package builder. Run triggers a menu item and returns the message boxes it
 * showed followed by the codes written, and checks the mouse pointer is back to default. The tests
 * cover enabled items, each command's checks in order, the tree's print commands, the Report
 * Selection window path to the browser and its cancel, and the standings and history Print hooks.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <QUrl>

#include "ToolProgramFixture.h"
#include "board/ui/BoardPane.h"
#include "board/ui/BoardWidget.h"
#include "board/ui/PlayerView.h"
#include "core/BracketCodes.h"
#include "reports/ReportCommands.h"
#include "scoring/ui/ScoringWindows.h"
#include "shell/ui/ProgramReports.h"
#include "shell/ui/ToolCommands.h"

namespace kv {
namespace {

// Every report command of the Reports menu, with the code it runs.
const std::pair<const char*, const char*> kReportItems[] = {
    {"MNU_Tourney_Pick_Sheet", "PS"},        {"MNU_Print_Tournament_Rules", "RU"},
    {"MNU_Print_Tournament_Prizes", "PZ"},   {"MNU_Print_Tournament_News", "NW"},
    {"MNU_Print_Tourney_Results", "TR"},     {"MNU_Print_Tournament_Scenarios", "F4"},
    {"MNU_Print_Tourney_Summary", "TS"},     {"MNU_Print_Tournament_History", "TH"},
    {"MNU_Print_Current_Standings", "ST"},   {"MNU_Print_Projected_Standings", "ST"},
    {"MNU_Print_Configurable_Standings", "ST"}, {"MNU_Print_Players", "PL"},
    {"MNU_Print_Player_Picks", "PP"},        {"MNU_Print_Player_Summary", "PX"},
    {"MNU_Print_Player_Scenarios", "BF"},    {"MNU_Print_Champion_Summary", "SU"},
    {"MNU_ReportPackage", "RP"},
};

// The real program with test writers for every report: each writes a one-file HTML page under
// its base name and records its code. Modal windows go through the fixture's scripts.
class ReportCommandsTest : public test::ToolProgramFixture {
protected:
    // Codes recorded by the writers and the package builder, cleared at the start of each Run.
    QStringList written;
    QString rulesText = "Be nice.";
    // When false, the player picker returns without choosing anything, as a cancelled window
    // would.
    bool choosePlayers = true;

    // Writers can only be registered once Start has built the program.
    void StartWithWriters() {
        Start();
        RegisterWriters();
    }
    void RegisterWriters() {
        ProgramReports& reports = *program->Reports();
        for (const char* code : {"PS", "RU", "PZ", "NW", "TR", "F4", "TS", "TH", "ST", "PL", "PP", "PX", "BF", "SU",
                                 "RP"}) {
            // Every code shares Write, so a test sees which report ran rather than its content.
            reports.RegisterWriter(code, [this](ReportEngine& e) { Write(e); });
        }
        // The reader returns rulesText for any code, so rules and news have text unless a test
        // replaces the hook.
        reports.commands.hooks.readTournamentText = [this](const QString&) { return rulesText; };
        reports.commands.hooks.choosePlayerPicks = [this] {
            if (!choosePlayers) return;
            // One flag per player plus entry 0, all 'Y', as if every player had been chosen.
            Ctx().report.PrintPlayerFlags.assign(static_cast<std::size_t>(Ctx().pool.Players.PlayerCount) + 1, 'Y');
            Ctx().report.PlayerPicksChosen = "Y";
        };
        reports.engine.hooks.generateReportPackage = [this](ReportEngine& e) {
            written << "package";
            // Marking the run "W" lets the package command treat the build as finished.
            e.Run().ReportStatus = "W";
        };
        reports.Install();
        Ctx().pool.Setup.ReportFolder.Set(folder.Path("web"));
        Ctx().settings.DisplayReportSelection = "N";
    }

    void Write(ReportEngine& e) {
        ReportRun& run = e.Run();
        // Standings add the first letter of their type, so current standings record "STC"; other
        // codes record the code alone.
        written << run.ReportCode + run.StandingsType.left(run.ReportCode == "ST" ? 1 : 0);
        const ReportEntry* entry = e.Entry();
        // Without a report entry or report file, nothing is written beyond the recorded code.
        if (!entry || !e.Files().InitReportFile(entry->baseName)) return;
        run.PageNumber = ReportRun::kSingleFilePage;
        // The single page is the entry's base name plus the file extension, e.g.
        // currentstandings.html.
        run.CurrentPageFile = entry->baseName + e.Files().Extension();
        if (!e.Files().OpenHtmlFile(run.CurrentPageFile)) return;
        e.Files().WriteLine("<html>" + run.ReportTitle + "</html>");
        e.Files().CloseHtmlFile();
    }

    void AddPlayers(int count) {
        PlayerTable& t = Ctx().pool.Players;
        for (int p = 1; p <= count; ++p) {
            ASSERT_TRUE(t.AddPlayerRow());
            t.PlayerID[t.PlayerCount].Set(QString("Player %1").arg(p));
            // Each player's picks are copied from the current results.
            t.Picks[t.PlayerCount] = Ctx().pool.Pairings.GameResults;
        }
    }
    void NameTeams() {
        for (int slot = 1; slot <= 64; ++slot)
            Ctx().pool.Pairings.TeamNames[static_cast<std::size_t>(slot - 1)].Set(QString("Team %1").arg(slot));
    }
    // The four regional finals decided; `semifinals` semifinals too; a champion when `final`.
    void DecideFinals(int semifinals, bool final) {
        auto& results = Ctx().pool.Pairings.GameResults;
        // Slots 1, 17, 33 and 49 win their regions through game 60, deciding all four regional
        // finals.
        for (int slot : {1, 17, 33, 49}) test::WinThrough(results, slot, 60);
        if (semifinals >= 1) test::WinThrough(results, 1, kSemifinal1);
        if (semifinals >= 2) test::WinThrough(results, 33, kSemifinal2);
        // Side 0 of the final wins, naming a champion.
        if (final) results[kFinalGame - 1] = 0;
    }
    // Runs the item and answers what it showed and what it wrote.
    QStringList Run(const char* item) {
        // Counting boxes first lets Run return only those this item showed.
        const qsizetype boxes = ui.Boxes().size();
        written.clear();
        Trigger(item);
        QStringList out = ui.BoxTexts().mid(boxes);
        out += written;
        // Every command must leave the mouse pointer at its default, even one that refuses to run.
        EXPECT_EQ(ui.MousePointer(), PointerDefault) << item;
        return out;
    }
};

TEST_F(ReportCommandsTest, ReportItemsStayOffUntilTheirReportHasAWriter) {
    Start();
    for (const auto& [item, code] : kReportItems) {
        ASSERT_TRUE(Item(item)) << item;
        // After Start alone, an item is on exactly when its code has a writer.
        EXPECT_EQ(Item(item)->isEnabled(), program->Reports()->engine.HasWriter(code)) << item;
    }
    program->Reports()->RegisterWriter("PS", [](ReportEngine&) {});
    // Registering a writer turns its item on at once.
    EXPECT_TRUE(Item("MNU_Tourney_Pick_Sheet")->isEnabled());
    // The others are still as their writers say.
    for (const auto& [item, code] : kReportItems)
        EXPECT_EQ(Item(item)->isEnabled(), program->Reports()->engine.HasWriter(code)) << item;
    // The rules need their text reader as well (the program installs it), the package its builder.
    EXPECT_TRUE(program->Reports()->commands.Available("MNU_Print_Tournament_Rules"));
    // Clearing the text reader makes the rules command unavailable.
    program->Reports()->commands.hooks.readTournamentText = nullptr;
    EXPECT_FALSE(program->Reports()->commands.Available("MNU_Print_Tournament_Rules"));
    EXPECT_TRUE(program->Reports()->commands.Available("MNU_ReportPackage"));
    // Clearing the package builder does the same for the package command.
    program->Reports()->engine.hooks.generateReportPackage = nullptr;
    EXPECT_FALSE(program->Reports()->commands.Available("MNU_ReportPackage"));
}

TEST_F(ReportCommandsTest, APoolWithoutPlayersRunsOnlyTheReportsThatNeedNone) {
    StartWithWriters();
    NameTeams();
    // Named teams and decided finals keep the other checks of these reports from firing.
    DecideFinals(2, false);
    const QString none = "There are no players.";
    const std::pair<const char*, QStringList> expected[] = {
        {"MNU_Tourney_Pick_Sheet", {"PS"}},
        {"MNU_Print_Tournament_Rules", {"RU"}},
        {"MNU_Print_Tournament_Prizes", {"PZ"}},
        {"MNU_Print_Tournament_News", {"NW"}},
        {"MNU_Print_Tourney_Results", {"TR"}},
        {"MNU_Print_Tournament_History", {"TH"}},
        {"MNU_Print_Tournament_Scenarios", {none}},
        {"MNU_Print_Tourney_Summary", {none}},
        {"MNU_Print_Current_Standings", {none}},
        {"MNU_Print_Projected_Standings", {none}},
        {"MNU_Print_Configurable_Standings", {none}},
        {"MNU_Print_Players", {none}},
        {"MNU_Print_Player_Picks", {none}},
        {"MNU_Print_Player_Summary", {none}},
        {"MNU_Print_Player_Scenarios", {none}},
        {"MNU_Print_Champion_Summary", {none}},
    };
    // Reports about tournament data run, while every report about players shows only "There are no
    // players.".
    for (const auto& [item, result] : expected) EXPECT_EQ(Run(item), result) << item;
}

TEST_F(ReportCommandsTest, EveryCheckInItsOrderWithItsText) {
    StartWithWriters();
    Pool& pool = Ctx().pool;
    AddPlayers(3);
    const QString rbr = "The %1 report is not available on Round-By-Round tournaments.";
    // Round-by-round pools refuse the scenario and champion reports before counting players.
    pool.Setup.EntryStyle.Set("Y");
    EXPECT_EQ(Run("MNU_Print_Tournament_Scenarios"), QStringList{rbr.arg("Tournament Scenarios")});
    EXPECT_EQ(Run("MNU_Print_Player_Scenarios"), QStringList{rbr.arg("Player Scenarios")});
    EXPECT_EQ(Run("MNU_Print_Champion_Summary"), QStringList{rbr.arg("Champions Summary")});
    pool.Setup.EntryStyle.Set("N");

    // With players but no finals decided, each command stops at its own check.
    EXPECT_EQ(Run("MNU_Print_Tournament_Scenarios"),
              QStringList{"The teams in the Finals have not been determined yet.  This must be done before the "
                          "scenarios can be calculated."});
    EXPECT_EQ(Run("MNU_Print_Tourney_Results"),
              QStringList{"There have been no game results recorded yet so this report cannot be printed."});
    EXPECT_EQ(Run("MNU_Print_Tourney_Summary"),
              QStringList{"Not all of the pairings have been entered yet.  You cannot print the Tournament Summary "
                          "until all the pairings have been entered."});
    EXPECT_EQ(Run("MNU_Print_Player_Summary"),
              QStringList{"The Player Summary report requires that you enter team short names in the Pairings.  No "
                          "short names were found so the report cannot be printed."});
    // One short name is enough; running the report stores " AB" as "AB ", moving the leading space
    // to the end.
    pool.Pairings.TeamAbbreviations[5].Set(" AB");
    EXPECT_EQ(Run("MNU_Print_Player_Summary"), QStringList{"PX"});
    EXPECT_EQ(pool.Pairings.TeamAbbreviations[5].Text(), "AB ");

    NameTeams();
    EXPECT_EQ(Run("MNU_Print_Tourney_Summary"), QStringList{"TS"});
    DecideFinals(2, false);
    // With both finalists known and no champion, the scenarios command runs its writer twice.
    EXPECT_EQ(Run("MNU_Print_Tournament_Scenarios"), QStringList({"F4", "F4"}));
    EXPECT_EQ(Run("MNU_Print_Tourney_Results"), QStringList{"TR"});
    DecideFinals(2, true);
    EXPECT_EQ(Run("MNU_Print_Tournament_Scenarios"),
              QStringList{"A tournament champion has already been selected.  No scenarios exist anymore!"});
    // A champion without a second finalist is refused with its own message.
    pool.Pairings.GameResults[kSemifinal2 - 1] = kSideUndecided;
    EXPECT_EQ(Run("MNU_Print_Tournament_Scenarios"),
              QStringList{"An impossible Finals situation exists in your pool.  You have a champion selected but do "
                          "not have two teams playing in the final.  Please correct this before proceeding."});

    // The text reader reports a missing file itself; the command then says no rules exist.
    program->Reports()->commands.hooks.readTournamentText = [this](const QString& code) {
        EXPECT_EQ(Ctx().report.ReportCode, code);
        Ctx().iface.ShowMessage("Your Tournament Rules file could not be found.");
        return QString("   ");
    };
    EXPECT_EQ(Run("MNU_Print_Tournament_Rules"),
              QStringList({"Your Tournament Rules file could not be found.",
                           "You have not defined any Tournament Rules yet so this report cannot be printed.\r\n\r\n"
                           "You can set your rules by selecting the Rules option under the Tournament menu."}));
    // The first box is the reader's message and the second is the command's.
    EXPECT_EQ(Run("MNU_Print_Tournament_News").value(1),
              "You have not defined any Tournament News yet so this report cannot be printed.\r\n\r\n"
              "You can set your news by selecting the News option under the Tournament menu.");

    // Player Picks cancelled in the player window: nothing at all.
    choosePlayers = false;
    EXPECT_EQ(Run("MNU_Print_Player_Picks"), QStringList());
    choosePlayers = true;
    // With players chosen, the writer runs.
    EXPECT_EQ(Run("MNU_Print_Player_Picks"), QStringList{"PP"});

    EXPECT_EQ(Run("MNU_Print_Current_Standings"), QStringList{"STC"});
    EXPECT_EQ(Run("MNU_Print_Projected_Standings"), QStringList{"STP"});
    EXPECT_EQ(Run("MNU_Print_Configurable_Standings"), QStringList{"STA"});
    EXPECT_EQ(Run("MNU_Print_Champion_Summary"), QStringList{"SU"});
    // Running the test writer leaves the engine's champion count at 0.
    EXPECT_EQ(program->Reports()->engine.championPicks.ChampionCount, 0);
    EXPECT_EQ(Run("MNU_ReportPackage"), QStringList{"package"});
    // PackageRun reads "N" again after the package run.
    EXPECT_EQ(Ctx().report.PackageRun, "N");
}

TEST_F(ReportCommandsTest, TheResultsNodeAndThePlayerTreePrintTheirReports) {
    StartWithWriters();
    AddPlayers(2);
    Main().LayPoolIntoWindow();
    // One recorded result lets the results report pass its check.
    test::WinThrough(Ctx().pool.Pairings.GameResults, 1, 1);
    BoardPane* pane = Main().findChild<BoardPane*>();
    ASSERT_TRUE(pane);
    written.clear();
    // The results node's print command runs the results report.
    EXPECT_TRUE(pane->commands.Run("TreeMenu_Results_Print"));
    EXPECT_EQ(written, QStringList{"TR"});

    PlayerView* tree = pane->Tree();
    written.clear();
    tree->setCurrentItem(tree->PlayersNode());
    // Printing with the players node selected runs the players list.
    program->Reports()->commands.PrintSelectedNode(0);
    tree->setCurrentItem(tree->NodeWithKey("P2"));
    Main().Dispatch("MNU_Players_Print");
    EXPECT_EQ(written, QStringList({"PL", "PP"}));
    // Printing from one player's node flags only that player: entry 0 and player 1 get 'N', player
    // 2 gets 'Y'.
    EXPECT_EQ(Ctx().report.PrintPlayerFlags, std::vector<char>({'N', 'N', 'Y'}));
}

// The organiser's road: Reports > Current Standings, the Report Selection window, Web, and the
// browser opens page 1.
TEST_F(ReportCommandsTest, AReportThroughTheSelectionWindowOpensInTheBrowser) {
    StartWithWriters();
    AddPlayers(2);
    // "Y" shows the Report Selection window, which the fixture answers through drive["PrintIt"].
    Ctx().settings.DisplayReportSelection = "Y";
    Ctx().settings.WebDisplay = "0";
    QStringList purposes;
    // The script records the purpose text, checks the button states, clicks Web and returns the
    // dialog's result.
    drive["PrintIt"] = [&](QDialog* d) {
        purposes << d->findChild<QLabel*>("Print_Purpose")->text();
        EXPECT_TRUE(d->findChild<QPushButton*>("BUT_Web")->isDefault());
        // The program exports every report that has a writer.
        EXPECT_TRUE(d->findChild<QPushButton*>("BUT_Export")->isEnabled());
        QTest::mouseClick(d->findChild<QPushButton*>("BUT_Web"), Qt::LeftButton);
        return d->result();
    };
    EXPECT_EQ(Run("MNU_Print_Current_Standings"), QStringList{"STC"});
    EXPECT_EQ(shown.count("PrintIt"), 1);
    EXPECT_TRUE(purposes.value(0).startsWith("The Current Tournament Standings are printed"));
    const QString page = folder.Path("web/currentstandings.html");
    // The browser target is the page's file URL, fully encoded.
    EXPECT_EQ(ui.openedTargets, QStringList{QUrl::fromLocalFile(page).toString(QUrl::FullyEncoded)});
    // The page is the test writer's one line with the report title and a CRLF ending.
    EXPECT_EQ(test::ReadAll(page), "<html>Current Standings</html>\r\n");

    // The close box is Cancel: nothing is stored and nothing runs.
    drive["PrintIt"] = [&](QDialog* d) {
        d->findChild<QLineEdit*>("TXT_ReportTitle")->setText("Changed");
        d->close();
        return d->result();
    };
    ui.openedTargets.clear();
    EXPECT_EQ(Run("MNU_Print_Current_Standings"), QStringList());
    // Status "Y" and the unchanged stored title show that the cancel kept nothing.
    EXPECT_EQ(Ctx().report.ReportStatus, "Y");
    EXPECT_EQ(Ctx().pool.Report.ReportTitles[2].Trimmed(), "Current Standings");
    EXPECT_TRUE(ui.openedTargets.isEmpty());
}

// The Print buttons of the Standings and History windows run their reports once installed.
TEST_F(ReportCommandsTest, StandingsAndHistoryPrintRunTheirReports) {
    Start();
    // The standings and history writers are part of the program, so both windows can print at once.
    EXPECT_TRUE(program->ScoringWindowsHost()->runReport);
    EXPECT_TRUE(program->Tools()->runReport);
    RegisterWriters();
    AddPlayers(1);
    written.clear();
    // The standings hook takes a code and a type letter, so 'P' records "STP".
    program->ScoringWindowsHost()->runReport("ST", 'P');
    program->Tools()->runReport("TH");
    EXPECT_EQ(written, QStringList({"STP", "TH"}));
}

}  // namespace
}  // namespace kv
