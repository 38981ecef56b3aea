/*
 * Drives the tabular reports end to end through the running program. SetUpPool starts the program
 * and builds a full 64-team pool with every regional game decided. It writes a two-entry history
 * file into the user data folder, sends report pages to a temporary web folder, and installs the
 * "PrintIt" handler that presses the Web button. Each test then triggers a menu item and checks
 * three things: which page target reached the browser, which message boxes appeared, and the
 * page's cells, read back from its CP-1252 bytes. SetUpPool must run before any Trigger, because
 * it calls Start and installs the dialog handler.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QPushButton>
#include <QTest>
#include <QUrl>

#include "FinalFourPool.h"
#include "TestSupport.h"
#include "ToolProgramFixture.h"
#include "core/Cp1252.h"
#include "core/History.h"
#include "platform/DataFolders.h"
#include "shell/ui/Program.h"

namespace kv {
namespace {

// The tabular reports through the running program: Reports menu item, Report Selection, Web,
// and the page the browser is handed.
class TabularProgramTest : public test::ToolProgramFixture {
protected:
    // `players` is handed to DecideFinalFour with the "Player " prefix, so SetUpPool(3) yields the
    // "Player 1" to "Player 3" cells the first test looks for.
    void SetUpPool(int players) {
        Start();
        Pool& pool = Ctx().pool;
        pool.Setup.ReportFolder.Set(folder.Path("web"));
        // Slots run 1 to 64 and are stored at index slot - 1; the "Team 17" and "T17" forms are
        // what the expected cells match.
        for (int slot = 1; slot <= 64; ++slot) {
            pool.Pairings.TeamNames[static_cast<std::size_t>(slot - 1)].Set(QString("Team %1").arg(slot));
            pool.Pairings.TeamAbbreviations[static_cast<std::size_t>(slot - 1)].Set(QString("T%1").arg(slot));
        }
        // Every regional game decided: the scenarios can be counted.
        auto& results = pool.Pairings.GameResults;
        // The three loops fill rounds one to three by arithmetic on the slot. For s = 9, the first
        // loop gives game (9 + 1) / 2 = 5, the second gives 33 + 8 / 4 = 35, and the third gives
        // 49 + 8 / 8 = 50. Slots 1, 9, 17, ..., 57 therefore win through to games 49 to 56.
        for (int s = 1; s <= 63; s += 2) test::WinThrough(results, s, (s + 1) / 2);
        for (int s = 1; s <= 61; s += 4) test::WinThrough(results, s, 33 + (s - 1) / 4);
        for (int s = 1; s <= 57; s += 8) test::WinThrough(results, s, 49 + (s - 1) / 8);
        test::DecideFinalFour(pool, 0, players, "Player ");
        // The template's history file, as the organiser keeps it.
        const QString name = "program.his";
        // The history folder may not exist in a fresh user data folder, so it is created before
        // the file is opened for writing.
        QDir().mkpath(UserDataDir() + "history");
        QFile file(UserDataDir() + "history/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(
            FormatHistory({MakeHistoryEntry("2001", "Old U", "Coach A", "Rival", "None Selected", "", "78", "65"),
                           MakeHistoryEntry("2002", "New U", "Coach B", "Other", "J. Star", "New U", "70", "60")})
                .value());
        file.close();
        // Only the file name is stored in the pool; the program looks for it under the user data
        // history folder, where it was just written.
        pool.Template.HistoryFile = name;
        // With the Report Selection dialog turned on, each report passes through the "PrintIt"
        // handler below, which the first test counts.
        Ctx().settings.DisplayReportSelection = "Y";
        Ctx().settings.WebDisplay = "0";
        // The handler clicks the Web button and returns the dialog's result, so the caller sees
        // the dialog closed by that button.
        drive["PrintIt"] = [](QDialog* d) {
            QTest::mouseClick(d->findChild<QPushButton*>("BUT_Web"), Qt::LeftButton);
            return d->result();
        };
    }
    // The expected browser target is a fully encoded file URL, the same form as the strings
    // recorded in ui.openedTargets.
    QString Opened(const QString& page) const {
        return QUrl::fromLocalFile(folder.Path("web/" + page)).toString(QUrl::FullyEncoded);
    }
};

TEST_F(TabularProgramTest, EachItemThroughReportSelectionToTheBrowser) {
    SetUpPool(3);
    const struct {
        const char* item;
        const char* page;
        QStringList texts;
    } cases[] = {
        {"MNU_Print_Players", "playerlisting.html", {">Player 1</td>", ">Player 3</td>"}},
        {"MNU_Print_Player_Scenarios", "playerscenarios.html", {">Player 2</td>", "Root For"}},
        {"MNU_Print_Champion_Summary", "championssummary.html", {">Team 17</td>", ">Team 33</td>"}},
        {"MNU_Print_Tourney_Summary", "tournamentsummary.html", {">Team 64</td>"}},
        {"MNU_Print_Tournament_History", "tournamenthistory.html", {">2002</td>", ">78-65</td>"}},
        {"MNU_Print_Player_Summary", "playersummary.html", {">R1G1</td>", ">T17</td>"}},
    };
    // Both lists are cleared for each item, so every check sees only that item's dialog and
    // browser call.
    for (const auto& c : cases) {
        ui.openedTargets.clear();
        shown.clear();
        Trigger(c.item);
        EXPECT_EQ(shown.count("PrintIt"), 1) << c.item;
        EXPECT_EQ(ui.openedTargets, QStringList{Opened(c.page)}) << c.item << ui.BoxTexts().join("|").toStdString();
        // Pages are written in CP-1252, so they are decoded before searching for text.
        const QString html = FromCp1252(test::ReadAll(folder.Path(QString("web/") + c.page)));
        for (const QString& t : c.texts) EXPECT_TRUE(html.contains(t)) << c.item << " " << t.toStdString();
        // Every page must end with "</html>" followed by CRLF.
        EXPECT_TRUE(html.endsWith("</html>\r\n")) << c.item;
    }
}

TEST_F(TabularProgramTest, RoundByRoundPoolsRefuseScenariosAndChampions) {
    SetUpPool(2);
    // EntryStyle "Y" makes the pool round-by-round. For these two reports, that must produce a
    // refusal message with no Report Selection dialog and no page opened.
    Ctx().pool.Setup.EntryStyle.Set("Y");
    const struct {
        const char* item;
        const char* report;
    } cases[] = {{"MNU_Print_Player_Scenarios", "Player Scenarios"}, {"MNU_Print_Champion_Summary", "Champions Summary"}};
    for (const auto& c : cases) {
        // The count of message boxes is taken first, so only boxes raised by this item are
        // searched.
        const qsizetype before = ui.BoxTexts().size();
        ui.openedTargets.clear();
        shown.clear();
        Trigger(c.item);
        EXPECT_TRUE(ui.BoxTexts().mid(before).join("|").contains(
            QString("The %1 report is not available on Round-By-Round tournaments.").arg(c.report)))
            << c.item;
        EXPECT_FALSE(shown.contains("PrintIt")) << c.item;
        EXPECT_TRUE(ui.openedTargets.isEmpty()) << c.item;
    }
}

// A damaged history file: a missing file gives the reader's message and a page of headings; lines
// that are short or run long are cut to their fields.
TEST_F(TabularProgramTest, DamagedHistoryFiles) {
    SetUpPool(1);
    // With the Report Selection dialog off, the report runs straight from the menu item.
    Ctx().settings.DisplayReportSelection = "N";
    const QString path = UserDataDir() + "history/program.his";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The line end is chopped so the extra text runs on the same line. The file then ends with a
    // short "2004Short U" line that has no line end.
    QByteArray longLine =
        FormatHistory({MakeHistoryEntry("2003", "Long U", "Coach C", "Other", "M. V. P.", "Long U", "88", "80")})
            .value()
            .chopped(2);  // without its line end
    file.write(longLine + "EXTRA TEXT PAST THE LINE\r\n2004Short U");
    file.close();
    Trigger("MNU_Print_Tournament_History");
    QString html = FromCp1252(test::ReadAll(folder.Path("web/tournamenthistory.html")));
    // Newest first: 2004 comes before 2003. The short line still yields its team, and the long one
    // keeps its score but loses the extra text.
    EXPECT_LT(html.indexOf(">2004</td>"), html.indexOf(">2003</td>"));
    EXPECT_TRUE(html.contains(">Short U</td>"));
    EXPECT_TRUE(html.contains(">88-80</td>"));
    EXPECT_FALSE(html.contains("EXTRA"));

    // Pointing at a missing file must give one message box naming the file. A page with headings
    // and no rows must still be opened.
    ASSERT_TRUE(QFile::remove(path));
    Ctx().pool.Template.HistoryFile = "gone.his";
    ui.openedTargets.clear();
    const qsizetype before = ui.BoxTexts().size();
    Trigger("MNU_Print_Tournament_History");
    const QStringList boxes = ui.BoxTexts().mid(before);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].contains("gone.his")) << boxes[0].toStdString();
    EXPECT_EQ(ui.openedTargets, QStringList{Opened("tournamenthistory.html")});
    html = FromCp1252(test::ReadAll(folder.Path("web/tournamenthistory.html")));
    EXPECT_TRUE(html.contains("<th width="));
    EXPECT_FALSE(html.contains(">2004</td>"));
}

// The History window's Print runs the Tournament History over the table as the window left it.
TEST_F(TabularProgramTest, HistoryWindowPrint) {
    SetUpPool(1);
    Ctx().settings.DisplayReportSelection = "N";
    // The History window's Print button must be present and enabled when the window opens; it is
    // clicked to start the report.
    drive["History"] = [](QDialog* d) {
        auto* print = d->findChild<QPushButton*>("BUT_Print");
        EXPECT_TRUE(print && print->isEnabled());
        if (print) QTest::mouseClick(print, Qt::LeftButton);
        return d->result();
    };
    Trigger("MNU_Tools_History");
    EXPECT_EQ(ui.openedTargets, QStringList{Opened("tournamenthistory.html")});
    const QString html = FromCp1252(test::ReadAll(folder.Path("web/tournamenthistory.html")));
    // The table the window leaves behind puts 2002 ahead of 2001 on the printed page.
    EXPECT_LT(html.indexOf(">2002</td>"), html.indexOf(">2001</td>"));
}

}  // namespace
}  // namespace kv
