/*
 * Tests the running program's download commands against a local HTTP server whose root is a
 * temporary folder, so any file a test writes under root is what the program fetches. SetUp
 * creates root/download, starts the server, registers a script for each of the three dialogs and
 * calls Start() before pointing the settings at the server. Each test stores its dialog scripts
 * and queues answers or file paths on ui. It then triggers a menu item, toolbar command or bracket
 * button, and checks the boxes shown, the pool fields and the board's team texts.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "BracketFileFixture.h"
#include "LoopbackServer.h"
#include "ToolProgramFixture.h"
#include "board/ui/BoardPane.h"
#include "board/ui/BoardWidget.h"
#include "board/ui/PlayerView.h"
#include "setup/ui/LoadPair.h"
#include "setup/ui/Pairings.h"
#include "web/Downloads.h"

namespace kv {
namespace {

// The running program with its download server on 127.0.0.1: the commands that reach the
// server, driven through the main window's items and the board.
class ProgramDownloadTest : public test::ToolProgramFixture {
protected:
    // Started in SetUp; its Url() becomes the download server address, and paths under folder's
    // root are served by it.
    test::LoopbackServer server;
    // What the test does in the Load Pairings/Results, Verify Matchups and Pairings windows.
    std::function<void(LoadPair&)> inLoadPair;
    std::function<void(frmMatchups&)> inMatchups;
    std::function<void(Pairings&)> inPairings;

    // The handler captures the std::function member by reference, so a script a test assigns after
    // SetUp is the one that runs; an empty script just lets the dialog close.
    template <class Window>
    void Drive(const char* name, std::function<void(Window&)>& script) {
        drive[name] = [&script](QDialog* d) {
            if (script) script(*qobject_cast<Window*>(d));
            // If the script left the dialog open, it is rejected here so that the modal call
            // returns with a result.
            if (d->isVisible()) d->reject();
            return d->result();
        };
    }
    // root/download must exist before the server starts, because the update check fetches its
    // version file from there.
    void SetUp() override {
        QDir().mkpath(folder.Path("root/download"));
        ASSERT_TRUE(server.Start("http_stand_in.py", {"origin", "--root", folder.Path("root")}))
            << server.Error().toStdString();
        Drive("LoadPair", inLoadPair);
        Drive("frmMatchups", inMatchups);
        Drive("Pairings", inPairings);
        Start();
        // These settings are stored after Start(); AccessType "1" and the server address are what
        // the download commands read, and the product site is the base of the updates page that is
        // opened.
        Ctx().settings.AccessType = "1";
        Ctx().settings.DownloadServerAddress = server.Url();
        Ctx().settings.ProductSiteAddress = "https://maker.example";
    }
    BoardPane& Pane() { return *Main().findChild<BoardPane*>(); }
    void Click(const QString& item) { Trigger(item); }
};

// The served version file names 2002 as the latest version; answering Yes opens updates.html under
// ProductSiteAddress, and the mouse pointer is back to default afterwards.
TEST_F(ProgramDownloadTest, HelpChecksForProductUpdates) {
    ASSERT_TRUE(test::WriteAll(folder.Path("root/download/version2002pro.dat"),
                               "<VERSION>b</VERSION><LATESTVERSION>2002</LATESTVERSION>\r\n"));
    ui.QueueAnswer(MsgYes);
    Click("MNU_Help_Updates");
    ASSERT_EQ(ui.Boxes().size(), 1);
    EXPECT_EQ(ui.LastBox().title, "Check For Updates");
    EXPECT_EQ(ui.LastBox().text,
              "There are updates available for your version of Korvalt Pro 2002\n\n"
              "Would you like to visit the Korvalt Pro updates web page?");
    EXPECT_EQ(ui.openedTargets, QStringList{"https://maker.example/updates.html"});
    EXPECT_EQ(ui.MousePointer(), PointerDefault);
    ui.ExpectQueuesEmpty();
}

// With an empty address, the command shows one explanatory box and fetches nothing.
TEST_F(ProgramDownloadTest, UpdateCheckWithoutServerAddressSaysSo) {
    Ctx().settings.DownloadServerAddress.clear();
    Click("MNU_Help_Updates");
    ASSERT_EQ(ui.Boxes().size(), 1);
    EXPECT_EQ(ui.LastBox().text,
              "The address of the Korvalt Pro download server has not been set, so nothing can be downloaded.\n\n"
              "Enter the address under Preferences to use this command.");
}

// The bracket file carries 65 teams while the pool is set to 64, so the one queued Yes accepts the
// file's count: TourneySize ends at 65.
TEST_F(ProgramDownloadTest, ToolsLoadsPairingsFromABracketFileOntoTheBoard) {
    ASSERT_TRUE(test::WriteAll(folder.Path("ncaa.kvb"), test::BracketFileBytes()));
    ui.QueuePath(folder.Path("ncaa.kvb"));
    ui.QueueAnswer(MsgYes);  // the file's 65 teams against the new pool's count
    Ctx().pool.Setup.TourneySize = 64;
    inLoadPair = [](LoadPair& w) {
        EXPECT_TRUE(w.RB_Pairings->isChecked());
        // After Flop, the first team slot reads "Team 33" and slot 32 of round 1 reads "Team 1".
        w.Flop->click();
        w.BUT_Ok->click();
    };
    QAction* item = Main().Item("MNU_Tools_Pairings_Results");
    EXPECT_EQ(item->text(), "&Load Pairings/Results...");
    EXPECT_EQ(item->shortcut(), QKeySequence("Ctrl+L"));
    Click("MNU_Tools_Pairings_Results");
    ASSERT_EQ(ui.Boxes().size(), 1);
    const Pool& pool = Ctx().pool;
    EXPECT_EQ(pool.Pairings.TeamNames[0].Trimmed(), "Team 33");
    EXPECT_EQ(pool.Setup.TourneySize, 65);
    EXPECT_TRUE(pool.PoolChanged);
    EXPECT_EQ(Pane().board.model.TeamText(1, 0), "Team 33");
    EXPECT_EQ(Pane().board.model.TeamText(1, 32), "Team 1");
    EXPECT_EQ(ui.MousePointer(), PointerDefault);
    ui.ExpectQueuesEmpty();
}

// The first pass cancels and must leave the pool byte-for-byte unchanged; the second pass loads
// results and lists, in the Verify Matchups window, the pairings that differ from the pool's.
TEST_F(ProgramDownloadTest, ToolbarButtonLoadsResultsListingTheMismatchAndCancelLoadsNothing) {
    ASSERT_TRUE(test::WriteAll(folder.Path("ncaa.kvb"), test::BracketFileBytes()));
    Pool& pool = Ctx().pool;
    test::FillBracket(pool);
    pool.Pairings.GameResults.fill(16);
    pool.Pairings.TeamNames[9].Set("Rivertown");
    // PoolChanged is cleared so that the check after Cancel shows the aborted load did not set it.
    pool.PoolChanged = false;
    const QByteArray before = WritePoolImage(pool);

    // Cancel in the window: nothing loaded, the board redrawn all the same.
    ui.QueuePath(folder.Path("ncaa.kvb"));
    inLoadPair = [](LoadPair& w) { w.findChild<QPushButton*>("BUT_Cancel")->click(); };
    Main().Dispatch("LoadPairingsResults");
    EXPECT_EQ(WritePoolImage(pool), before);
    EXPECT_FALSE(pool.PoolChanged);

    QStringList listed;
    inMatchups = [&](frmMatchups& m) {
        // The Matchups rows are collected starting at index 2, so only the rows from there on are
        // compared.
        for (int i = 2; i < m.Matchups->count(); ++i) listed << m.Matchups->item(i)->text();
        m.findChild<QPushButton*>("BUT_Ok")->click();
    };
    inLoadPair = [](LoadPair& w) {
        w.RB_Results->click();
        w.BUT_Ok->click();
    };
    ui.QueuePath(folder.Path("ncaa.kvb"));
    ui.QueueAnswer(MsgYes);  // overlay the results
    Main().Dispatch("LoadPairingsResults");
    // Team slot 9 was renamed Rivertown, so seed 10 is the only mismatch against the file's Team
    // 10.
    EXPECT_EQ(listed, QStringList{"(10) Rivertown           <--->(10) Team 10             "});
    // The 16s written by fill are overlaid by the file's results, so game 0 now holds 3.
    EXPECT_EQ(pool.Pairings.GameResults[0], 3);
    EXPECT_TRUE(pool.PoolChanged);
    EXPECT_EQ(ui.warningsShown, QStringList{"VERIFYTEMPLATE"});  // results not from the template's pairings
    ui.Boxes();
    ui.ExpectQueuesEmpty();
}

// The Update button fetches ncaam_<year>.kvb from the server root, writes it to DownloadFilePath()
// and opens Load Pairings/Results with Results preselected because the results node is selected.
TEST_F(ProgramDownloadTest, UpdateButtonDownloadsTheTemplatesResults) {
    ASSERT_TRUE(test::WriteAll(folder.Path("root/ncaam_2002.kvb"), test::BracketFileBytes()));
    Pool& pool = Ctx().pool;
    test::FillBracket(pool);
    pool.Pairings.GameResults.fill(16);
    pool.Setup.TournamentYear.Set("2002");
    pool.Setup.PairingsLoaded.Set("Y");  // set up from the template: no warning
    Pane().Tree()->SelectResultsNode();
    QPushButton* update = Pane().Widget()->UpdateBracketButton();
    EXPECT_EQ(update->text(), "Update...");
    EXPECT_TRUE(update->isVisibleTo(Pane().Widget()));
    bool resultsChosen = false;
    inLoadPair = [&](LoadPair& w) {
        resultsChosen = w.RB_Results->isChecked();
        w.BUT_Ok->click();
    };
    ui.QueueAnswer(MsgYes);  // overlay the results
    update->click();
    EXPECT_TRUE(resultsChosen);
    EXPECT_EQ(test::ReadAll(DownloadFilePath()), test::BracketFileBytes());
    EXPECT_EQ(pool.Pairings.GameResults[0], 3);
    EXPECT_EQ(pool.Pairings.GameResults[62], 1);
    // A result of 3 for game 0 puts the team at position 3 of region 1, Team 4, into round 2's
    // first slot.
    EXPECT_EQ(Pane().board.model.TeamText(2, 0), "Team 4");  // game 1's winner: position 3 of region 1
    ASSERT_EQ(ui.Boxes().size(), 1);
    EXPECT_EQ(ui.LastBox().title, "Load Results");
    EXPECT_TRUE(ui.warningsShown.isEmpty());
    ui.ExpectQueuesEmpty();
}

// Each refusal shows one box and opens no Load window: a two-digit year, a year before 2002, a 404
// reply and a served HTML page, which adds up to four boxes.
TEST_F(ProgramDownloadTest, UpdateRefusesABadYearAndAFailedDownloadOpensNothing) {
    Pool& pool = Ctx().pool;
    pool.Setup.PairingsLoaded.Set("Y");
    int windows = 0;
    inLoadPair = [&](LoadPair&) { ++windows; };
    pool.Setup.TournamentYear.Set("02");
    Pane().Widget()->UpdateBracketButton()->click();
    EXPECT_EQ(ui.LastBox().text, TournamentYearMessage());
    pool.Setup.TournamentYear.Set("2001");
    Pane().Widget()->UpdateBracketButton()->click();
    EXPECT_EQ(ui.LastBox().text,
              "The year of your tournament is 2001, which is earlier than when the first template "
              "was made available for this version of Korvalt Pro.\n\nTemplates for this version "
              "are available starting with the year 2002.");
    pool.Setup.TournamentYear.Set("2002");  // nothing served: 404
    Pane().Widget()->UpdateBracketButton()->click();
    EXPECT_EQ(ui.LastBox().text, "Error: The server answered 404 Not Found.");
    // The file now exists, but its body is HTML, so the download is rejected by its content.
    ASSERT_TRUE(test::WriteAll(folder.Path("root/ncaam_2002.kvb"), "<html>Come back on Sunday</html>"));
    Pane().Widget()->UpdateBracketButton()->click();
    EXPECT_TRUE(ui.LastBox().text.startsWith("The download site sent a web page instead of the requested file."));
    EXPECT_EQ(ui.Boxes().size(), 4);
    EXPECT_EQ(windows, 0);
    EXPECT_TRUE(ui.openedTargets.isEmpty());
}

// Inside the Pairings window, the download button asks Yes/No/Cancel about unsaved edits: Cancel
// keeps them, No discards them and Yes stores them before loading.
TEST_F(ProgramDownloadTest, PairingsWindowDownloadsTheTemplatesPairings) {
    Pool& pool = Ctx().pool;
    pool.Setup.TournamentYear.Set("2002");
    int loadWindows = 0;
    inLoadPair = [&](LoadPair& w) {
        ++loadWindows;
        EXPECT_TRUE(w.RB_Pairings->isChecked());
        w.BUT_Ok->click();
    };
    bool checked = false;
    inPairings = [&](Pairings& p) {
        auto* download = p.findChild<QPushButton*>("BUT_Download");
        ASSERT_TRUE(download->isVisibleTo(&p));
        EXPECT_EQ(download->text(), "&Download from the Web...");
        auto* team = p.findChild<QLineEdit*>("Round1_Team(0)");
        QTest::keyClicks(team, "Rivertown");
        // Typing into the first team field is what sets PairingsEdited, and the Yes/No/Cancel box
        // depends on that flag.
        ASSERT_TRUE(Ctx().PairingsEdited);

        // Cancel keeps the edit and downloads nothing.
        ui.QueueAnswer(MsgCancel);
        download->click();
        EXPECT_EQ(ui.LastBox().title, "Download from the Web");
        EXPECT_EQ(ui.LastBox().buttons, BoxButtons::YesNoCancel);
        EXPECT_EQ(team->text(), "Rivertown");
        EXPECT_EQ(loadWindows, 0);

        // No discards it; the download loads the template's teams into the window.
        ASSERT_TRUE(test::WriteAll(folder.Path("root/ncaam_2002.kvb"), test::BracketFileBytes()));
        ui.QueueAnswer(MsgNo);
        download->click();
        EXPECT_EQ(loadWindows, 1);
        EXPECT_EQ(team->text(), "Team 1");
        EXPECT_EQ(pool.Pairings.TeamNames[0].Trimmed(), "Team 1");
        EXPECT_FALSE(Ctx().PairingsEdited);

        // Yes stores the edit first; the download then finds team names and asks to replace them.
        team->clear();
        QTest::keyClicks(team, "Rivertown");
        // Two answers are queued: the first stores the edit, and the second accepts replacing the
        // team names the load then finds.
        ui.QueueAnswer(MsgYes);
        ui.QueueAnswer(MsgYes);
        download->click();
        EXPECT_EQ(loadWindows, 2);
        EXPECT_TRUE(ui.LastBox().text.startsWith("Team names have been found in your pool's pairings information."));
        EXPECT_EQ(team->text(), "Team 1");
        checked = true;
        p.findChild<QPushButton*>("But_Cancel")->click();
    };
    Click("MNU_Enter_Pairings");
    EXPECT_TRUE(checked);
    EXPECT_EQ(pool.Pairings.TeamNames[0].Trimmed(), "Team 1");  // what was loaded stays after Cancel
    EXPECT_TRUE(pool.Setup.PairingsLoaded.IsY());
    // Closing with But_Cancel does not undo the load, because the template's pairings were written
    // into the pool and marked loaded.
    EXPECT_TRUE(pool.PoolChanged);
    ui.Boxes();
    ui.ExpectQueuesEmpty();
}

}  // namespace
}  // namespace kv
