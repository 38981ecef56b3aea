/*
 * Tests Tools > Import in the running program, using pool files written by the program's own
 * SavePoolFile. Each test queues a path for the fake file chooser, triggers the command, and
 * drives the Import window through its named controls. The window's region combos map import
 * regions onto current ones, the list chooses players, and "Player Info Only" limits what is
 * copied. Checks run in order: locked players are refused before any file is asked for, a file of
 * the wrong size or version is refused before the window opens, and incomplete pairings only warn.
 * Duplicate IDs go through the frmDuplicate window. The remote, web and text modes call whatever
 * loader is installed for them.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "ToolProgramFixture.h"
#include "board/DuplicatePlayers.h"
#include "board/ui/BoardPane.h"
#include "board/ui/BoardWidget.h"
#include "board/ui/PlayerView.h"
#include "core/BracketState.h"
#include "core/PoolFile.h"
#include "shell/ui/ToolCommands.h"

namespace kv {
namespace {

// Tools > Import... in the running program, over pool files written by the program's own writer.
class ImportCommandTest : public test::ToolProgramFixture {
protected:
    // A pool file like the program's new pool (same sizes), with players whose picks the test sets.
    QString WriteImportPool(const QString& name, const QStringList& ids,
                            const std::function<void(Pool&)>& change = {}) {
        // A separate quiet interface and context build the file, so none of its boxes land in the
        // test's own ui.
        test::FakeUserInterface quiet;
        AppContext other(quiet);
        NewPool(other);
        other.pool.Setup.TourneyName.Set("Other Pool");
        other.pool.Setup.ContactName.Set("Pat & Sam");
        PlayerTable& p = other.pool.Players;
        for (const QString& id : ids) {
            // AddPlayerRow grows PlayerCount, so the new row's index is PlayerCount and rows count
            // from 1. Each player starts with the default picks.
            p.AddPlayerRow();
            p.PlayerID[p.PlayerCount].Set(id);
            p.Picks[p.PlayerCount] = other.pool.Setup.DefaultPicks;
        }
        // Runs after the players exist and before the save, so it can change their picks as well
        // as the setup.
        if (change) change(other.pool);
        other.pool.PoolPath = folder.Path(name);
        // EXPECT rather than ASSERT, because this helper returns a value.
        EXPECT_TRUE(SavePoolFile(other));
        return other.pool.PoolPath;
    }
    // The program's pool with every team entered, so no pairings warning comes first.
    void EnterTeams() {
        // Names all 64 team slots T1 to T64, which makes GetTeamEntryStatus report "ALL".
        for (int s = 0; s < 64; ++s) Ctx().pool.Pairings.TeamNames[static_cast<std::size_t>(s)].Set(QString("T%1").arg(s + 1));
    }
    void StartWithTeams() {
        Start();
        EnterTeams();
        ASSERT_EQ(GetTeamEntryStatus(Ctx().pool), "ALL");
    }
    // Drives the Import window: mapping (combo index + 1 per current region), rows chosen by ID
    // (all when empty), "Player Info Only", then Start Import.
    std::function<int(QDialog*)> Choose(std::array<int, 4> mapping, QStringList ids = {}, bool idsOnly = false) {
        // mapping[i] - 1 because combo index 0 stands for region 1. The labels and the open state
        // are captured right after Start Import, so a test can read them once Trigger returns.
        return [this, mapping, ids, idsOnly](QDialog* d) {
            for (int i = 0; i < 4; ++i)
                d->findChild<QComboBox*>(QString("ImportRegion%1").arg(i + 1))->setCurrentIndex(mapping[i] - 1);
            d->findChild<QCheckBox*>("BUT_IDsOnly")->setChecked(idsOnly);
            auto* list = d->findChild<QListWidget*>("ImportPlayers");
            if (ids.isEmpty()) {
                d->findChild<QPushButton*>("BUT_SelectAll")->click();
            } else {
                for (int row = 0; row < list->count(); ++row)
                    list->item(row)->setSelected(ids.contains(list->item(row)->text()));
            }
            d->findChild<QPushButton*>("BUT_Import")->click();
            lastImportLabels = {d->findChild<QLabel*>("LAB_PlayersToImport")->text(),
                                d->findChild<QLabel*>("LAB_TotalPlayers")->text()};
            importStillOpen = d->isVisible();
            return d->result();
        };
    }
    QStringList lastImportLabels;
    bool importStillOpen = false;
    // Finds a player's 1-based row by trimmed ID, or 0 when no row has that ID.
    int Row(const QString& id) {
        const PlayerTable& p = Ctx().pool.Players;
        for (int r = 1; r <= p.PlayerCount; ++r)
            if (p.PlayerID[r].Trimmed() == id) return r;
        return 0;
    }
};

// Each of the three files is refused by its own message: a 32-team pool, a 64-team tournament, and
// an older version made by rewriting three bytes of the saved file. Each Trigger uses one queued
// path, and the Import window never opens.
TEST_F(ImportCommandTest, TheFileIsRefusedForItsSizeTournamentSizeOrVersion) {
    StartWithTeams();
    const QString smaller = WriteImportPool("small.kv", {"A"}, [](Pool& p) { p.Setup.PoolSize = 32; });
    const QString otherTourney = WriteImportPool("tourney.kv", {"A"}, [](Pool& p) { p.Setup.TourneySize = 64; });
    QString older = WriteImportPool("older.kv", {"A"});
    QByteArray bytes = test::ReadAll(older);
    bytes.replace(75, 3, "6  ");
    ASSERT_TRUE(test::WriteAll(older, bytes));
    EXPECT_TRUE(Item("MNU_Tools_Import")->isEnabled());
    EXPECT_EQ(Item("MNU_Tools_Import")->shortcut(), QKeySequence("Ctrl+I"));
    // Each Trigger takes the next queued path from the fake chooser.
    for (const QString& path : {smaller, otherTourney, older}) {
        ui.QueuePath(path);
        Trigger("MNU_Tools_Import");
    }
    EXPECT_EQ(ui.lastChooserTitle, "Import File");
    EXPECT_EQ(ui.lastFilters.first(), (FileFilter{"Pool Files (*.kv)", "*.kv"}));
    ASSERT_EQ(ui.Boxes().size(), 3);
    EXPECT_TRUE(ui.Boxes()[0].text.endsWith("is intended for a 32 team pool so it cannot be loaded into this pool.\n\n"
                                            "This file cannot be processed."));
    EXPECT_TRUE(ui.Boxes()[1].text.startsWith("The tournament size in the import file does not match"));
    EXPECT_TRUE(ui.Boxes()[2].text.contains("was created with an older version of Korvalt Pro."));
    EXPECT_TRUE(shown.isEmpty());  // the Import window never opened
    EXPECT_EQ(ui.MousePointer(), PointerDefault);
}

TEST_F(ImportCommandTest, SemifinalAndFinalCarriedThroughRegionThreeMappedToRegionOne) {
    StartWithTeams();
    // Import region 3's picks land in current region 1, because Choose({3, 4, 1, 2}) maps current
    // region 1 to import region 3. Its semifinal win moves from game 62 to game 61, and the final
    // pick flips from 1 to 0 because the champion is now on the other side. Index 63 and the first
    // point adjustment are copied as they are.
    const QString path = WriteImportPool("other.kv", {"Zed"}, [](Pool& p) {
        auto& picks = p.Players.Picks[1];
        for (int g = 17; g <= 24; ++g) picks[static_cast<std::size_t>(g - 1)] = 3;  // region 3's first round
        picks[58] = 7;   // region 3's final (game 59)
        picks[61] = 0;   // game 62: region 3 won its semifinal
        picks[62] = 1;   // and the final
        picks[63] = 137;
        p.Players.PointAdjustments[1] = {2, 0, 0};
    });
    drive["Import"] = Choose({3, 4, 1, 2});
    ui.QueuePath(path);
    Trigger("Import");  // the toolbar button
    EXPECT_EQ(shown, QStringList{"Import"});
    EXPECT_FALSE(importStillOpen);
    // The statistics box is the only box; one player was imported.
    EXPECT_EQ(ui.BoxTexts(), QStringList{"Import statistics...\n\nImported:  1\nSkipped:   0\nErrors:      0"});
    const int row = Row("Zed");
    ASSERT_EQ(row, 1);
    const auto& picks = Ctx().pool.Players.Picks[row];
    EXPECT_EQ(picks[0], 3);   // region 1's first round holds import region 3's picks
    EXPECT_EQ(picks[56], 7);  // and its final
    EXPECT_EQ(picks[60], 0);  // game 61 to region 1
    EXPECT_EQ(picks[61], 2);  // no region that won game 61 in the import file came through
    EXPECT_EQ(picks[62], 0);  // the final to region 1's side
    EXPECT_EQ(picks[63], 137);
    EXPECT_EQ(Ctx().pool.Players.PointAdjustments[row][0], 2);
    EXPECT_TRUE(Ctx().pool.PoolChanged);
    // The tree shows the new player, and the status bar the count.
    BoardPane* pane = Main().findChild<BoardPane*>();
    ASSERT_EQ(pane->Tree()->PlayersNode()->childCount(), 1);
    EXPECT_EQ(pane->Tree()->PlayersNode()->child(0)->text(0), "Zed");
    // "Player Info Only" was unchecked, and that choice is kept in the settings as "N".
    EXPECT_EQ(Ctx().settings.ImportIDsOnly, "N");
}

// The mapping {1, 3, 2, 4} is refused, while {3, 4, 1, 2} in the test before it was accepted. The
// window stays open and no player is added.
TEST_F(ImportCommandTest, MixedRegionsAreRefusedAndTheWindowStaysOpen) {
    StartWithTeams();
    const QString path = WriteImportPool("other.kv", {"Zed"});
    drive["Import"] = Choose({1, 3, 2, 4});
    ui.QueuePath(path);
    Trigger("MNU_Tools_Import");
    EXPECT_TRUE(importStillOpen);
    ASSERT_EQ(ui.Boxes().size(), 1);
    EXPECT_TRUE(ui.LastBox().text.startsWith("You have made invalid region assignments"));
    EXPECT_EQ(Ctx().pool.Players.PlayerCount, 0);

    // No player chosen: refused, the window stays.
    drive["Import"] = [this](QDialog* d) {
        d->findChild<QPushButton*>("BUT_Import")->click();
        importStillOpen = d->isVisible();
        d->reject();
        return 0;
    };
    ui.QueuePath(path);
    Trigger("MNU_Tools_Import");
    EXPECT_TRUE(importStillOpen);
    EXPECT_EQ(ui.LastBox().text, "No players have been selected to be imported");
}

// With AlwaysUpdateOrAdd, "ANN" in the file updates the row "Ann", so IDs match regardless of
// case, and "Cal" is added as a new row. "Bad" holds a pick of 200 and is counted as an error, so
// it is not added. An info field empty in the file keeps the existing value.
TEST_F(ImportCommandTest, InfoOnlyUpdatesAnExistingPlayerAndRejectsABadRecord) {
    StartWithTeams();
    PlayerTable& mine = Ctx().pool.Players;
    mine.AddPlayerRow();
    mine.PlayerID[1].Set("Ann");
    mine.PlayerInfo1[1].Set("ann@example.com");
    mine.Picks[1] = Ctx().pool.Setup.DefaultPicks;
    mine.Picks[1][0] = 5;
    mine.PointAdjustments[1] = {9, 9, 9};
    Ctx().pool.Setup.DuplicatePlayerAction = AlwaysUpdateOrAdd;
    const QString path = WriteImportPool("other.kv", {"ANN", "Bad", "Cal"}, [](Pool& p) {
        p.Players.PlayerInfo2[1].Set("Accounts");
        p.Players.Picks[2][10] = 200;
    });
    drive["Import"] = Choose({1, 2, 3, 4}, {}, true);
    ui.QueuePath(path);
    Trigger("MNU_Tools_Import");
    EXPECT_EQ(ui.BoxTexts(), QStringList{"Import statistics...\n\nImported:  2\nSkipped:   0\nErrors:      1"});
    EXPECT_EQ(lastImportLabels, (QStringList{"3", "4"}));
    ASSERT_EQ(mine.PlayerCount, 2);
    EXPECT_EQ(Row("Bad"), 0);
    EXPECT_EQ(mine.PlayerInfo1[1].Trimmed(), "ann@example.com");  // empty in the file: kept
    EXPECT_EQ(mine.PlayerInfo2[1].Trimmed(), "Accounts");
    EXPECT_EQ(mine.Picks[1][0], 16);  // the picks and points went
    EXPECT_EQ(mine.PointAdjustments[1], (std::array<int32_t, 3>{}));
    // Checking "Player Info Only" is remembered as "Y" for the next import.
    EXPECT_EQ(Ctx().settings.ImportIDsOnly, "Y");

    // The next opening starts with "Player Info Only" checked and the regions hidden.
    drive["Import"] = [this](QDialog* d) {
        EXPECT_TRUE(d->findChild<QCheckBox*>("BUT_IDsOnly")->isChecked());
        EXPECT_FALSE(d->findChild<QGroupBox*>("Frame_Regions")->isVisible());
        // The group title counts the players in the file, and the contact name keeps its ampersand
        // as written.
        EXPECT_EQ(d->findChild<QGroupBox*>("LAB_Players")->title(), "Players - 3");
        EXPECT_EQ(d->findChild<QLabel*>("LAB_ContactName")->text(), "Pat & Sam");
        d->reject();
        return 0;
    };
    ui.QueuePath(path);
    Trigger("MNU_Tools_Import");
    EXPECT_EQ(shown.size(), 2);
}

// The lock is checked first, so no path is queued and no chooser or window appears.
TEST_F(ImportCommandTest, LockedPlayersAreRefusedBeforeAnyFileIsAskedFor) {
    StartWithTeams();
    Ctx().pool.Setup.LockPlayers.Set("Y");
    Trigger("MNU_Tools_Import");
    ASSERT_EQ(ui.Boxes().size(), 1);
    EXPECT_EQ(ui.LastBox().text,
              "The Players grid is locked.  To import players, you must unlock the grid first.\n\nYou can do this by "
              "going to the Tournament menu and unselect the Lock Players option.");
    EXPECT_TRUE(shown.isEmpty());
}

// Start without EnterTeams leaves the pairings incomplete, which gives a warning before the window
// still opens. A file with no players lists a single "None" row, and both Start Import and Select
// All are disabled.
TEST_F(ImportCommandTest, IncompletePairingsAreWarnedAboutAndAnEmptyPoolOffersNone) {
    Start();
    const QString path = WriteImportPool("empty.kv", {});
    drive["Import"] = [this](QDialog* d) {
        auto* list = d->findChild<QListWidget*>("ImportPlayers");
        EXPECT_EQ(list->count(), 1);
        EXPECT_EQ(list->item(0)->text(), "None");
        EXPECT_FALSE(d->findChild<QPushButton*>("BUT_Import")->isEnabled());
        EXPECT_FALSE(d->findChild<QPushButton*>("BUT_SelectAll")->isEnabled());
        d->reject();
        return 0;
    };
    ui.QueuePath(path);
    Trigger("MNU_Tools_Import");
    EXPECT_EQ(shown, QStringList{"Import"});
    ASSERT_EQ(ui.Boxes().size(), 1);
    EXPECT_TRUE(ui.LastBox().text.startsWith("Not all of the pairings have been entered yet.  You should go back and "
                                             "enter these first before importing any players."));
}

// AlwaysWarn with a matching ID opens frmDuplicate after Start Import. Choosing Add/Update updates
// Ann in place, so the count stays 1 and the import counts as one imported.
TEST_F(ImportCommandTest, TheDuplicateQuestionIsAskedThroughItsWindow) {
    StartWithTeams();
    PlayerTable& mine = Ctx().pool.Players;
    mine.AddPlayerRow();
    mine.PlayerID[1].Set("Ann");
    mine.Picks[1] = Ctx().pool.Setup.DefaultPicks;
    Ctx().pool.Setup.DuplicatePlayerAction = AlwaysWarn;
    const QString path = WriteImportPool("other.kv", {"Ann"});
    drive["frmDuplicate"] = [](QDialog* d) {
        d->findChild<QPushButton*>("BUT_AddUpdate")->click();
        return d->result();
    };
    drive["Import"] = Choose({1, 2, 3, 4});
    ui.QueuePath(path);
    Trigger("MNU_Tools_Import");
    EXPECT_EQ(shown, (QStringList{"Import", "frmDuplicate"}));
    EXPECT_EQ(mine.PlayerCount, 1);
    EXPECT_EQ(ui.BoxTexts(), QStringList{"Import statistics...\n\nImported:  1\nSkipped:   0\nErrors:      0"});
}

// Enter in the Duplicate window is Skip's, which changes nothing: it asks first, and after Yes
// the player on file keeps his picks (found) or no player is added (not found).
TEST_F(ImportCommandTest, EnterInTheDuplicateWindowSkipsAfterAsking) {
    struct Case {
        const char* importedId;
        const char* title;
    };
    // Each pass restarts the program and clears the shown windows at its end. The ui outlives the
    // passes, so only boxes after boxesBefore belong to this pass.
    for (const Case& c : {Case{"Ann", "Duplicate Found"}, Case{"Bob", "Duplicate Not Found"}}) {
        SCOPED_TRACE(c.importedId);
        const qsizetype boxesBefore = ui.Boxes().size();
        StartWithTeams();
        PlayerTable& mine = Ctx().pool.Players;
        mine.AddPlayerRow();
        mine.PlayerID[1].Set("Ann");
        mine.Picks[1] = Ctx().pool.Setup.DefaultPicks;
        mine.Picks[1][63] = 120;
        const auto picksBefore = mine.Picks[1];
        Ctx().pool.Setup.DuplicatePlayerAction = AlwaysWarn;
        Ctx().pool.Setup.NoDuplicatePlayerAction = AlwaysWarn;
        const QString path = WriteImportPool("other.kv", {c.importedId}, [](Pool& p) {
            p.Players.Picks[1][0] = 1;
            p.Players.Picks[1][63] = 150;
        });
        QString title;
        drive["frmDuplicate"] = [&title](QDialog* d) {
            title = d->windowTitle();
            // Return in the new-ID box presses the window's default button.
            QTest::keyClick(d->findChild<QLineEdit*>("txt_NewPlayerID"), Qt::Key_Return);
            return d->result();
        };
        drive["Import"] = Choose({1, 2, 3, 4});
        // Answers the "Are you sure you want to skip" question.
        ui.QueueAnswer(MsgYes);
        ui.QueuePath(path);
        Trigger("MNU_Tools_Import");
        EXPECT_EQ(shown, (QStringList{"Import", "frmDuplicate"}));
        EXPECT_EQ(title, c.title);
        EXPECT_EQ(mine.PlayerCount, 1);
        EXPECT_EQ(mine.Picks[1], picksBefore);
        const QStringList boxes = ui.BoxTexts().mid(boxesBefore);
        ASSERT_EQ(boxes.size(), 2);
        EXPECT_EQ(boxes[0], QString("Are you sure you want to skip %1?").arg(c.importedId));
        EXPECT_EQ(boxes[1], "Import statistics...\n\nImported:  0\nSkipped:   1\nErrors:      0");
        // Ends the running program so the next pass's StartWithTeams begins with a new pool.
        program.reset();
        shown.clear();
    }
}

// The program installs the remote-picks, web-picks and text loaders, so their menu items are
// enabled. A loader pairs an optional chooser with a function that receives the chosen paths.
// Running mode "R" records the mode and the first path in the Importer.
TEST_F(ImportCommandTest, OtherImportModesRunOnlyOnceTheirLoaderIsInstalled) {
    Start();
    // The program installs the remote-picks, web-picks and text-file loaders.
    EXPECT_TRUE(Item("Deploy_Load_Picks")->isEnabled());
    EXPECT_TRUE(Item("MNU_Load_Web_File")->isEnabled());
    EXPECT_TRUE(Item("MNU_Game_ImportText")->isEnabled());
    QStringList loaded;
    program->Tools()->SetImportLoader(
        "R", {[](QWidget*) { return QStringList{"/p/PICK0001.KVP", "/p/PICK0002.KVP"}; },
              [&loaded](const QStringList& paths) { loaded = paths; }});
    // Teams are entered before the trigger, so the pairings warning does not come first.
    EnterTeams();
    Trigger("Deploy_Load_Picks");
    EXPECT_EQ(loaded, (QStringList{"/p/PICK0001.KVP", "/p/PICK0002.KVP"}));
    EXPECT_EQ(program->Tools()->Importer().ImportMode, "R");
    EXPECT_EQ(program->Tools()->Importer().ImportFilePath, "/p/PICK0001.KVP");
    // "W" with the mode's own chooser.
    program->Tools()->SetImportLoader("W", {{}, [&loaded](const QStringList& paths) { loaded = paths; }});
    // With no chooser of its own, mode "W" asks the fake chooser, titled "Load Web Picks", for
    // this path.
    ui.QueuePath("/p/entry.kvw");
    Trigger("MNU_Load_Web_File");
    EXPECT_EQ(ui.lastChooserTitle, "Load Web Picks");
    EXPECT_EQ(loaded, QStringList{"/p/entry.kvw"});
}

}  // namespace
}  // namespace kv
