/*
 * Drives the running program through its report menus and dialogs, then checks the pages, files,
 * opened targets, message boxes and report flags each run leaves behind. Each fixture test starts
 * the program through StartWithPlayers, registers dialog drivers in `drive` under each dialog's
 * name before calling Trigger, and reads `shown`, `ui` and Ctx() afterwards. A driver stays
 * registered for later triggers in the same test. Two plain tests call the player-picks choice
 * helpers directly, without a window.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QRadioButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QUrl>

#include "ToolProgramFixture.h"
#include "board/ui/BoardPane.h"
#include "board/ui/BoardWidget.h"
#include "board/ui/PlayerView.h"
#include "output/PlayerPicksChoice.h"
#include "shell/ui/ProgramReports.h"
#include "web/ui/Web.h"
#include "Golden.h"
#include <QSettings>

namespace kv {
namespace {

// The bracket reports as the organiser reaches them in the running program.
class BracketProgramTest : public test::ToolProgramFixture {
protected:
    // Sends reports to the temp folder's web subfolder and skips the report selection window;
    // tests that want the window set DisplayReportSelection back to "Y" after this returns.
    void StartWithPlayers(const QStringList& ids) {
        Start();
        Ctx().pool.Setup.ReportFolder.Set(folder.Path("web"));
        Ctx().settings.DisplayReportSelection = "N";
        Ctx().settings.ReportDefault = "0";
        Ctx().settings.WebDisplay = "0";
        // Slot n is stored at index n-1 and named "Team n", the captions later checks look for on
        // pages and in exports.
        for (int slot = 1; slot <= 64; ++slot)
            Ctx().pool.Pairings.TeamNames[static_cast<std::size_t>(slot - 1)].Set(QString("Team %1").arg(slot));
        test::WinThrough(Ctx().pool.Pairings.GameResults, 1, 1);  // the results report needs a result
        PlayerTable& t = Ctx().pool.Players;
        for (const QString& id : ids) {
            // AddPlayerRow grows PlayerCount, so the new row sits at that index; players are
            // counted from 1, which is why every flag vector below has an unused 'N' at index 0.
            ASSERT_TRUE(t.AddPlayerRow());
            t.PlayerID[t.PlayerCount].Set(id);
            // Each player's picks copy the results, so every pick agrees with the one game played.
            t.Picks[t.PlayerCount] = Ctx().pool.Pairings.GameResults;
        }
        // Laying the pool into the window fills the board tree that the node-printing test clicks.
        Main().LayPoolIntoWindow();
    }
    QString Page(const QString& name) { return folder.Path("web/" + name); }
    // The same fully encoded file URL that the fake interface records for an opened page.
    QString Url(const QString& name) { return QUrl::fromLocalFile(Page(name)).toString(QUrl::FullyEncoded); }
};

TEST_F(BracketProgramTest, PickSheetThroughTheSelectionWindowOpensInTheBrowser) {
    StartWithPlayers({});
    Ctx().settings.DisplayReportSelection = "Y";
    drive["PrintIt"] = [&](QDialog* d) {
        QTest::mouseClick(d->findChild<QPushButton*>("BUT_Web"), Qt::LeftButton);
        return d->result();
    };
    Trigger("MNU_Tourney_Pick_Sheet");
    EXPECT_EQ(shown.count("PrintIt"), 1);
    EXPECT_EQ(ui.openedTargets, QStringList{Url("tournamentpicksheet.html")});
    EXPECT_TRUE(test::ReadAll(Page("tournamentpicksheet.html")).contains("Team 1"));
    EXPECT_EQ(Ctx().report.ReportStatus, "W");

    // The PrintIt driver is still registered, so the results report also goes through its Web
    // button.
    ui.openedTargets.clear();
    Trigger("MNU_Print_Tourney_Results");
    EXPECT_EQ(ui.openedTargets, QStringList{Url("tournamentresults.html")});
}

// Players are entered out of order; the list shows them sorted without regard to case, so "amy"
// comes first.
TEST_F(BracketProgramTest, PlayerPicksAsksWhomToPrintAndWritesAPageEach) {
    StartWithPlayers({"Cy", "amy", "Bob"});
    QStringList selectedAfterTyping;
    QString currentAfterTyping;
    drive["PrtPicks"] = [&](QDialog* d) {
        auto* list = d->findChild<QListWidget*>("PrintPicks");
        EXPECT_EQ(d->windowTitle(), "Select Players To Print");
        EXPECT_EQ(list->count(), 3);
        EXPECT_EQ(list->item(0)->text().trimmed(), "amy");
        QTest::keyClicks(d->findChild<QLineEdit*>("SearchFor"), "b");
        for (QListWidgetItem* item : list->selectedItems()) selectedAfterTyping << item->text().trimmed();
        currentAfterTyping = list->currentItem() ? list->currentItem()->text().trimmed() : QString();
        // Typing "b" only selects Bob and makes him current; BUT_All then chooses every player
        // before Ok.
        QTest::mouseClick(d->findChild<QPushButton*>("BUT_All"), Qt::LeftButton);
        QTest::mouseClick(d->findChild<QPushButton*>("BUT_Ok"), Qt::LeftButton);
        return d->result();
    };
    Trigger("MNU_Print_Player_Picks");
    EXPECT_EQ(selectedAfterTyping, QStringList{"Bob"});
    EXPECT_EQ(currentAfterTyping, "Bob");
    EXPECT_EQ(Ctx().report.ReportStatus, "W");
    // Pages follow player order, not list order: player 1 gets the unnumbered page, later players
    // get 2, 3 and so on, and only the first page is opened.
    EXPECT_TRUE(test::ReadAll(Page("playerpicks.html")).contains(">Cy</td>"));
    EXPECT_TRUE(test::ReadAll(Page("playerpicks2.html")).contains(">amy</td>"));
    EXPECT_TRUE(test::ReadAll(Page("playerpicks3.html")).contains(">Bob</td>"));
    EXPECT_EQ(ui.openedTargets, QStringList{Url("playerpicks.html")});
}

// A player's ID typed into the search box selects that player, so Enter prints just him.
TEST_F(BracketProgramTest, TypingAnIdAndEnterPrintsThatPlayer) {
    const struct {
        const char* typed;
        // Index 0 is unused, and then one flag per player in table order; "AMY" choosing amy shows
        // that the match ignores case.
        std::vector<char> flags;  // by player: Cy, amy, Bob
    } cases[] = {
        {"cy", {'N', 'Y', 'N', 'N'}},
        {"AMY", {'N', 'N', 'Y', 'N'}},
        {"Bob", {'N', 'N', 'N', 'Y'}},
    };
    StartWithPlayers({"Cy", "amy", "Bob"});
    for (const auto& c : cases) {
        bool boxesShown = true;
        drive["PrtPicks"] = [&](QDialog* d) {
            auto* search = d->findChild<QLineEdit*>("SearchFor");
            search->setFocus();
            QTest::keyClicks(search, c.typed);
            QTest::keyClick(search, Qt::Key_Return);
            // Enter on a typed match should accept the dialog without raising any message box.
            boxesShown = !ui.BoxTexts().isEmpty();
            return d->result();
        };
        // Cleared before each run so one case's choice cannot carry into the next.
        Ctx().report.PrintPlayerFlags.clear();
        Trigger("MNU_Print_Player_Picks");
        EXPECT_FALSE(boxesShown) << c.typed << " " << ui.BoxTexts().join("|").toStdString();
        EXPECT_EQ(Ctx().report.PrintPlayerFlags, c.flags) << c.typed;
        EXPECT_EQ(Ctx().report.PlayerPicksChosen, "Y") << c.typed;
    }
}

// Ok with nothing selected raises one box and leaves the dialog open; Cancel then closes it,
// leaving the flags, the chosen mark and the folder as they were.
TEST_F(BracketProgramTest, NoChoiceKeepsTheWindowOpenAndCancelRunsNothing) {
    StartWithPlayers({"Cy", "amy"});
    int boxesAtOk = -1;
    drive["PrtPicks"] = [&](QDialog* d) {
        QTest::mouseClick(d->findChild<QPushButton*>("BUT_Ok"), Qt::LeftButton);
        boxesAtOk = static_cast<int>(ui.BoxTexts().size());
        EXPECT_TRUE(d->isVisible());
        QTest::mouseClick(d->findChild<QPushButton*>("BUT_Cancel"), Qt::LeftButton);
        return d->result();
    };
    // Flags are set beforehand so the test can show that Cancel leaves them untouched.
    Ctx().report.PrintPlayerFlags = {'N', 'Y', 'N'};
    Trigger("MNU_Print_Player_Picks");
    EXPECT_EQ(boxesAtOk, 1);
    EXPECT_EQ(ui.BoxTexts().value(0), "No players were selected.");
    EXPECT_EQ(Ctx().report.PlayerPicksChosen, "N");
    EXPECT_EQ(Ctx().report.PrintPlayerFlags, std::vector<char>({'N', 'Y', 'N'}));
    EXPECT_FALSE(QFileInfo::exists(Page("playerpicks.html")));
    EXPECT_TRUE(ui.openedTargets.isEmpty());
}

TEST_F(BracketProgramTest, PrintOnAPlayersNodePrintsOnlyThatPlayer) {
    StartWithPlayers({"Cy", "amy", "Bob"});
    BoardPane* pane = Main().findChild<BoardPane*>();
    ASSERT_TRUE(pane);
    PlayerView* tree = pane->Tree();
    // Key "P2" is the second player, amy, so only her flag is set and a single unnumbered page is
    // written.
    tree->NodeClick(tree->NodeWithKey("P2"));
    Trigger("MNU_Players_Print");
    EXPECT_EQ(Ctx().report.PrintPlayerFlags, std::vector<char>({'N', 'N', 'Y', 'N'}));
    const QString page = test::ReadAll(Page("playerpicks.html"));
    EXPECT_TRUE(page.contains(">amy</td>"));
    EXPECT_FALSE(page.contains(">Cy</td>"));
    EXPECT_FALSE(QFileInfo::exists(Page("playerpicks2.html")));
    // The players node runs the Player Listing.
    tree->NodeClick(tree->PlayersNode());
    Trigger("MNU_Players_Print");
    EXPECT_TRUE(QFileInfo::exists(Page("playerlisting.html")));
    // The results node prints the results.
    EXPECT_TRUE(pane->commands.Run("TreeMenu_Results_Print"));
    EXPECT_TRUE(QFileInfo::exists(Page("tournamentresults.html")));
}

// The organiser's road for the pick sheet's export: Reports > Tournament Pick Sheet, Report
// Selection's Export, two opening games chosen, the file, and the text editor gets one line a game.
TEST_F(BracketProgramTest, PickSheetExportedThroughReportSelection) {
    StartWithPlayers({});
    Ctx().settings.DisplayReportSelection = "Y";
    // A delimited export with comma and double quote, so each exported caption comes back wrapped
    // in quotes.
    Ctx().settings.ExportType = "D";
    Ctx().settings.ExportDelimiter = ",";
    Ctx().settings.ExportTextSeparator = "\"";
    drive["PrintIt"] = [](QDialog* d) {
        auto* button = d->findChild<QPushButton*>("BUT_Export");
        EXPECT_TRUE(button && button->isEnabled());
        if (button) QTest::mouseClick(button, Qt::LeftButton);
        return d->result();
    };
    QStringList offered;
    drive["Export"] = [&](QDialog* d) {
        auto* from = d->findChild<QListWidget*>("SelectFrom");
        for (int i = 0; i < from->count(); ++i) offered << from->item(i)->text();
        for (const QString& name : {QString("Team 63 vs Team 64"), QString("Team 1 vs Team 2")}) {
            from->clearSelection();
            const QList<QListWidgetItem*> items = from->findItems(name, Qt::MatchExactly);
            // Exactly one list item must carry each caption; otherwise the failure is recorded and
            // that name skipped.
            if (items.size() != 1) {
                ADD_FAILURE() << name.toStdString();
                continue;
            }
            items[0]->setSelected(true);
            QTest::mouseClick(d->findChild<QPushButton*>("BUT_Add"), Qt::LeftButton);
        }
        QTest::mouseClick(d->findChild<QPushButton*>("BUT_Ok"), Qt::LeftButton);
        return d->result();
    };
    const QString path = folder.Path("picksheet.txt");
    // Supplies the answer to the save-file question the export asks.
    ui.QueuePath(path);
    Trigger("MNU_Tourney_Pick_Sheet");
    EXPECT_EQ(shown, (QStringList{"PrintIt", "Export"}));
    // One entry per first-round game of a 64-team pool: 64 / 2 = 32.
    EXPECT_EQ(offered.size(), 32);
    EXPECT_EQ(ui.openedTargets, QStringList{QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)});
    const QStringList lines = QString::fromLatin1(test::ReadAll(path)).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << lines.join("|").toStdString();
    // The opening captions carry the seeds and records the pool shows.
    EXPECT_TRUE(QRegularExpression(R"re(^"(\(\d+\) )?Team 63( \(.*\))? vs\. (\(\d+\) )?Team 64( \(.*\))?"$)re").match(lines[0]).hasMatch())
        << lines[0].toStdString();
    EXPECT_TRUE(QRegularExpression(R"re(^"(\(\d+\) )?Team 1( \(.*\))? vs\. (\(\d+\) )?Team 2( \(.*\))?"$)re").match(lines[1]).hasMatch())
        << lines[1].toStdString();
    EXPECT_EQ(Ctx().report.ReportStatus, "W");
}

// Expected rule: trimmed text compared without case picks the first id not below it, and the last
// row when every id is below it; "smithz" passes "smith" and lands on "Smj", and "zz" falls on
// "Zed". An empty list gives -1.
TEST(PlayerPicksChoiceTest, SearchMovesToTheFirstEntryFromTheTypedText) {
    const QStringList ids = {"adams", "SMALL", "smith", "Smj", "Zed"};
    const std::pair<const char*, int> cases[] = {
        {"", 0}, {"sm", 1}, {"SMI", 2}, {"smith", 2}, {"smithz", 3}, {" zed ", 4}, {"zz", 4},
    };
    for (const auto& [typed, row] : cases) EXPECT_EQ(PlayerPicksSearchRow(ids, typed), row) << typed;
    EXPECT_EQ(PlayerPicksSearchRow({}, "a"), -1);
}

// Sorting ignores case and keeps equal ids in player order: ann (2), Sam (1), Sam (3).
TEST(PlayerPicksChoiceTest, EqualIdsKeepTheirOwnPlayers) {
    PlayerTable t;
    for (const char* id : {"Sam", "ann", "Sam"}) {
        ASSERT_TRUE(t.AddPlayerRow());
        t.PlayerID[t.PlayerCount].Set(id);
    }
    const PlayerPicksEntries entries = SortedPlayerPicksEntries(t);
    EXPECT_EQ(entries.players, std::vector<int>({2, 1, 3}));
    // List row 2 maps to player 3; in the next call, rows 0 and 1 map to players 2 and 1, and row
    // 7, past the list, sets no flag.
    EXPECT_EQ(PrintFlagsForRows(entries, {2}, 3), std::vector<char>({'N', 'N', 'N', 'Y'}));
    EXPECT_EQ(PrintFlagsForRows(entries, {0, 1, 7}, 3), std::vector<char>({'N', 'Y', 'Y', 'N'}));
}

// Remote > Deploy via Web: the wizard's Finish has the running program's engine write the entry
// page with the service preferences of the settings file; a check number drawn for the first page
// is in that file at once.
TEST_F(BracketProgramTest, DeployViaWebWritesTheEntryPageWithTheStoredServiceSettings) {
    // Stored before Start so that the engine already holds the address when the program comes up.
    StoreSetting("Entry Service Address", "https://entries.example.test");
    StartWithPlayers({});
    ReportEngine& engine = program->Reports()->engine;
    EXPECT_EQ(engine.entryService.Address, "https://entries.example.test");
    // No check number exists until the wizard's Finish draws one.
    EXPECT_TRUE(engine.entryService.CheckNumber.isEmpty());
    const QString deploy = folder.Path("deploy");
    ASSERT_TRUE(QDir().mkpath(deploy));
    drive["Web"] = [&](QDialog* d) {
        auto* w = qobject_cast<Web*>(d);
        w->RB_WebBasic->click();
        w->BUT_Next->click();
        w->TXT_SendTo->setText("pool@example.test");
        w->TXT_PoolID->setText("12");
        // Five more Next clicks reach the last step, whose Next button reads Finish.
        for (int step = 0; step < 5; ++step) w->BUT_Next->click();
        EXPECT_EQ(w->BUT_Next->text(), "Finish");
        w->TXT_WebFolderDir->setText(deploy);
        // Saving settings is turned off, yet the check number is still expected in the settings
        // file.
        w->CB_SaveSettings->setChecked(false);
        w->BUT_Next->click();
        return d->result();
    };
    Trigger("MNU_DeployWeb");
    ASSERT_TRUE(shown.contains("Web"));
    const QString page = QString::fromLatin1(test::ReadAll(folder.Path("deploy/tournamententry.html")));
    ASSERT_FALSE(page.isEmpty()) << ui.BoxTexts().join("|").toStdString();
    EXPECT_TRUE(page.contains("action=\"https://entries.example.test/cgi-bin/pickentry2002.asp\""));
    EXPECT_TRUE(page.contains("<input type=hidden name=ADMINEMAIL value=\"pool@example.test\">"));
    EXPECT_TRUE(page.contains("<input type=hidden name=TEAM64 value=\"Team 64\">"));
    EXPECT_EQ(test::XmllintComplaints(folder.Path("deploy/tournamententry.html")), "");
    const QString number = engine.entryService.CheckNumber;
    // The drawn check number is five characters long and appears both in the page's VALID field
    // and under the program's settings group.
    ASSERT_EQ(number.size(), 5);
    EXPECT_TRUE(page.contains("<input type=hidden name=VALID value=\"" + number + "\">"));
    QSettings stored(folder.Path("config/kvpool.ini"), QSettings::IniFormat);
    EXPECT_EQ(stored.value(SettingsKey() + "/Entry Check Number").toString(), number);
    EXPECT_EQ(Ctx().report.UploadFileSpec, folder.Path("deploy/tournamententry.html"));
    ui.Boxes();
}

}  // namespace
}  // namespace kv
