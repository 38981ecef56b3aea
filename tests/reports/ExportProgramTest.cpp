/*
 * Drives the running program to export two reports to files, then checks which dialogs opened, the
 * URL handed to the text editor and the bytes written. SetUp starts the program and fills a
 * 64-team pool with three players. Each test puts callbacks in drive, keyed by dialog name, that
 * press that dialog's buttons. It then reads shown and ui.openedTargets back afterwards. A path
 * queued with ui.QueuePath answers the file chooser before the menu command is triggered.
 */
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QRadioButton>
#include <QTest>
#include <QUrl>

#include "FinalFourPool.h"
#include "TestSupport.h"
#include "ToolProgramFixture.h"
#include "core/Cp1252.h"
#include "shell/ui/Program.h"

namespace kv {
namespace {

// A report exported through the running program: Report Selection's Export button or a "Report
// Default" of export, the Export Properties window, the file chooser and the text editor.
class ExportProgramTest : public test::ToolProgramFixture {
protected:
    // Slots are numbered from 1 but TeamNames is indexed from 0, so slot 1 is stored at index 0.
    void SetUp() override {
        Start();
        for (int slot = 1; slot <= 64; ++slot)
            Ctx().pool.Pairings.TeamNames[static_cast<std::size_t>(slot - 1)].Set(QString("Team %1").arg(slot));
        // No semifinal is decided, and the players are Player 1 to Player 3. The standings check
        // below expects exactly three lines with this prefix.
        test::DecideFinalFour(Ctx().pool, 0, 3, "Player ");
    }

    // The Export Properties window: delimited text, the ID field, then Place, then Ok.
    void DriveExportWindow() { DriveDelimitedExport({Ctx().pool.Setup.PlayerIDCaption.Trimmed(), "Place"}); }
};

TEST_F(ExportProgramTest, StandingsExportedToTheTextEditor) {
    const struct {
        const char* name;
        const char* displaySelection;
        const char* reportDefault;
    } cases[] = {
        {"selection window", "Y", "0"},
        {"report default", "N", "1"},
    };
    for (const auto& c : cases) {
        // With Y, Report Selection opens and its Export button is clicked. With N and
        // ReportDefault 1, the program goes to export without it, so PrintIt must not be shown.
        Ctx().settings.DisplayReportSelection = c.displaySelection;
        Ctx().settings.ReportDefault = c.reportDefault;
        Ctx().settings.ExportDelimiter = ",";
        Ctx().settings.ExportTextSeparator = "\"";
        // Both lists carry over between passes, so they are cleared to keep each case's counts its
        // own.
        shown.clear();
        ui.openedTargets.clear();
        drive["PrintIt"] = [](QDialog* d) {
            auto* button = d->findChild<QPushButton*>("BUT_Export");
            EXPECT_TRUE(button && button->isEnabled());
            if (button) QTest::mouseClick(button, Qt::LeftButton);
            return d->result();
        };
        DriveExportWindow();
        // Spaces become hyphens, so "report default" writes export-report-default.txt and each
        // case has its own file.
        const QString path = folder.Path(QString("export-%1.txt").arg(c.name).replace(' ', '-'));
        ui.QueuePath(path);
        Trigger("MNU_Print_Current_Standings");
        EXPECT_EQ(shown.count("Export"), 1) << c.name;
        EXPECT_EQ(shown.count("PrintIt"), QString(c.displaySelection) == "Y" ? 1 : 0) << c.name;
        // The editor is expected to get a fully encoded file URL, not the bare path.
        EXPECT_EQ(ui.openedTargets, QStringList{QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)}) << c.name;
        // The file is Windows-1252 with CR LF line ends. SkipEmptyParts drops the empty piece
        // after the final CR LF, leaving one line per player.
        const QStringList lines = FromCp1252(test::ReadAll(path)).split("\r\n", Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 3) << c.name;
        // Each line holds the quoted ID, then the quoted place: digits with an optional trailing
        // t, e.g. "Player 2","1t".
        for (const QString& line : lines)
            EXPECT_TRUE(QRegularExpression("^\"Player \\d\",\"\\d+t?\"$").match(line).hasMatch())
                << c.name << ": " << line.toStdString();
    }
}

// The organiser's road for the Player Listing: Report Selection, Export, three fields in the order
// added, the file, and the text editor gets the Pat Doe record.
TEST_F(ExportProgramTest, PlayerListingExportedToTheTextEditor) {
    // Fields are added in an order unlike the one the list offers them in, and the record must
    // follow the order added.
    Pool& pool = Ctx().pool;
    pool.Setup.PlayerInfoCaptions[0].Set("Department");
    pool.Players.PlayerID[1].Set("Pat Doe");
    pool.Players.PlayerInfo1[1].Set("Sales");
    pool.Players.RouteMail[1].Set("Y");
    Ctx().settings.DisplayReportSelection = "Y";
    Ctx().settings.ExportType = "D";
    Ctx().settings.ExportDelimiter = ",";
    Ctx().settings.ExportTextSeparator = "\"";
    drive["PrintIt"] = [](QDialog* d) {
        d->findChild<QPushButton*>("BUT_Export")->click();
        return d->result();
    };
    // Filled from SelectFrom before any field is added, so it counts every field offered.
    QStringList offered;
    drive["Export"] = [&](QDialog* d) {
        auto* from = d->findChild<QListWidget*>("SelectFrom");
        for (int i = 0; i < from->count(); ++i) offered << from->item(i)->text();
        for (const QString& name : {QString("Route Mail?"), QString("Info1: Department"),
                                    pool.Setup.PlayerIDCaption.Trimmed()}) {
            // Clearing first means BUT_Add moves only the one item just selected.
            from->clearSelection();
            const QList<QListWidgetItem*> items = from->findItems(name, Qt::MatchExactly);
            // A name that is absent or listed twice fails the test, but the remaining names are
            // still tried.
            if (items.size() != 1) {
                ADD_FAILURE() << name.toStdString();
                continue;
            }
            items[0]->setSelected(true);
            d->findChild<QPushButton*>("BUT_Add")->click();
        }
        d->findChild<QPushButton*>("BUT_Ok")->click();
        return d->result();
    };
    const QString path = folder.Path("listing.txt");
    ui.QueuePath(path);
    Trigger("MNU_Print_Players");
    // Report Selection opens first, then Export, and no other dialog.
    EXPECT_EQ(shown, (QStringList{"PrintIt", "Export"}));
    EXPECT_EQ(offered.size(), 7);
    EXPECT_EQ(ui.openedTargets, QStringList{QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)});
    const QStringList lines = FromCp1252(test::ReadAll(path)).split("\r\n");
    // RouteMail Y is written as YES. The joined lines go into the failure message so a mismatch
    // shows the whole file.
    EXPECT_TRUE(lines.contains("\"YES\",\"Sales\",\"Pat Doe\"")) << lines.join("|").toStdString();
}

}  // namespace
}  // namespace kv
