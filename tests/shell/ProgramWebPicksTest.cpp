/*
 * Tests the web-picks commands of the running program, from the menu item to the stored pool. Each
 * test saves a pool of Ann and Bob with WritePool and passes it to Start. It then puts callbacks
 * in drive before calling Trigger, because the callbacks script each dialog as it opens.
 * DriveWebIn's callback copies the loading window's counts, rejected lines and button states into
 * the fixture's last* fields. The test reads those fields after Trigger returns, since the window
 * has closed by then.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "WebPicksFixture.h"
#include "LoopbackServer.h"
#include "ToolProgramFixture.h"
#include "board/ui/BoardPane.h"
#include "board/ui/BoardWidget.h"
#include "board/ui/PlayerView.h"
#include "core/PoolFile.h"
#include "shell/ui/ProgramReports.h"
#include "web/ui/WebIn.h"
#include "web/ui/frmMyFenmark.h"

namespace kv {
namespace {

using test::WebEntry;

// Builds one entry line for a 64-team pool with test::WebRecordLine; with no picks given, the list
// is empty. In the first test, only the entry with pick 7 is expected to be rejected, as an
// invalid Game 1 pick.
QByteArray Entry(const QByteArray& id, const QList<int>& picks = {}) {
    WebEntry e;
    e.id = id;
    e.picks = picks;
    return test::WebRecordLine(64, e);
}

// The running program over a saved 64-team pool of two players: the web-picks commands through
// the main window's menus and the real windows.
class ProgramWebPicksTest : public test::ToolProgramFixture {
protected:
    // Builds and saves the pool in its own context with a quiet interface, so the program under
    // test starts from the file alone. PoolID 3 and the send-to address must match the "pool" and
    // "email" entries that the download test gives the service.
    QString WritePool() {
        test::FakeUserInterface quiet;
        AppContext ctx(quiet);
        NewPool(ctx);
        test::SetUpRemotePool(ctx.pool, {"Ann", "Bob"});
        ctx.pool.Setup.SendToEmail.Set("org@example.com");
        ctx.pool.Setup.PoolID = 3;
        ctx.pool.Setup.WebDeployMethod.Set("S");
        ctx.pool.Setup.ReceiptMode.Set("F");
        ctx.pool.PoolPath = folder.Path("office.kv");
        EXPECT_TRUE(SavePoolFile(ctx));
        return ctx.pool.PoolPath;
    }
    QStringList PlayerNodes() {
        // Reads the names shown under the players node of the board pane's tree, so tests can
        // check the visible tree as well as the data.
        PlayerView& tree = *Main().findChild<BoardPane*>()->Tree();
        QStringList names;
        for (int i = 0; i < tree.PlayersNode()->childCount(); ++i) names << tree.PlayersNode()->child(i)->text(0);
        return names;
    }
    QStringList Ids() {
        QStringList ids;
        // Player rows run from 1 through PlayerCount inclusive; each ID is trimmed before it is
        // compared.
        for (int row = 1; row <= Ctx().pool.Players.PlayerCount; ++row) ids << Ctx().pool.Players.PlayerID[row].Trimmed();
        return ids;
    }
    // Drives the loading window: Analyze Header, then Start Import when it may start.
    void DriveWebIn(const QString& title, bool import = true) {
        // Import must be disabled until Analyze has run, and it is clicked only when Analyze
        // enabled it. When the analysis refuses a file, no counts are taken and lastCounts keeps
        // its old value.
        drive["WebIn"] = [this, title, import](QDialog* d) {
            auto* w = qobject_cast<WebIn*>(d);
            EXPECT_EQ(w->windowTitle(), title);
            EXPECT_FALSE(w->BUT_Import->isEnabled());
            w->BUT_Analyze->click();
            if (import && w->BUT_Import->isEnabled()) {
                w->BUT_Import->click();
                // Counts are kept in the order good, bad, processed; for Cy, Dee, Eve and bob this
                // gives 3, 1, 4.
                lastCounts = {w->GoodCount->text(), w->BadCount->text(), w->ProcessedCount->text()};
                lastBad.clear();
                for (int i = 0; i < w->BadPlayers->count(); ++i) lastBad << w->BadPlayers->item(i)->text();
                EXPECT_FALSE(w->BUT_Import->isEnabled());
            }
            // Button states are read after any import, so the tests can check whether the window
            // allows another analysis.
            lastAnalyzeEnabled = w->BUT_Analyze->isEnabled();
            lastImportEnabled = w->BUT_Import->isEnabled();
            w->But_Cancel->click();
            return d->result();
        };
    }
    QStringList lastCounts;
    QStringList lastBad;
    bool lastAnalyzeEnabled = false;
    bool lastImportEnabled = false;
};

// Four entries: Dee is rejected, and bob matches the existing player Bob. Bad lines go to a
// ".errors" file beside the source, and the source gets a PROCESSED=Y line appended.
TEST_F(ProgramWebPicksTest, LoadWebPicksFromAFileThenAnalyzeAgain) {
    Start(WritePool());
    const QByteArray bad = Entry("Dee", {7});
    const QByteArray input = test::WebDataFile(Ctx().pool, {Entry("Cy"), bad, Entry("Eve"), Entry("bob")});
    const QString path = folder.Path("entries.kvw");
    ASSERT_TRUE(test::WriteAll(path, input));
    ui.QueuePath(path);
    DriveWebIn("Load Web Picks");
    Trigger("MNU_Load_Web_File");
    EXPECT_EQ(ui.lastChooserTitle, "Load Web Picks");
    EXPECT_EQ(lastCounts, (QStringList{"3", "1", "4"}));
    EXPECT_EQ(lastBad, QStringList{"Invalid Game 1 pick found."});
    EXPECT_FALSE(lastAnalyzeEnabled);
    EXPECT_EQ(Ids(), (QStringList{"Ann", "bob", "Cy", "Eve"}));  // an update takes the entry's ID as typed
    // The tree still shows Bob: only the ID takes the entry's spelling.
    EXPECT_EQ(PlayerNodes(), (QStringList{"Ann", "Bob", "Cy", "Eve"}));
    EXPECT_TRUE(Ctx().pool.PoolChanged);
    EXPECT_EQ(test::ReadAll(path + ".errors"), test::WebDataFile(Ctx().pool, {bad}));
    EXPECT_EQ(test::ReadAll(path), input + "PROCESSED=Y\r\n");
    EXPECT_EQ(ui.warningsShown, QStringList{"IMPORTSTATS"});

    // Opened again on the same file: the analysis asks first, and No loads nothing.
    ui.QueuePath(path);
    // Answers the "already processed" question with No, so the second pass must leave Import
    // disabled and the player count at 4.
    ui.QueueAnswer(MsgNo);
    Trigger("MNU_Load_Web_File");
    EXPECT_EQ(ui.LastBox().text, "This file has already been processed.\n\nDo you want to process it again?");
    EXPECT_EQ(ui.LastBox().title, "Load Web Picks");
    EXPECT_FALSE(lastImportEnabled);
    EXPECT_EQ(Ctx().pool.Players.PlayerCount, 4);
    ui.ExpectQueuesEmpty();
}

TEST_F(ProgramWebPicksTest, ImportTextFileAndAnEmailFromTheClipboard) {
    Start(WritePool());
    QByteArray text = test::WebDataFile(Ctx().pool, {Entry("Cy")});
    // Changes CRLF to LF, so the import must accept either line ending.
    text.replace("\r\n", "\n");
    const QString path = folder.Path("entries.txt");
    ASSERT_TRUE(test::WriteAll(path, text));
    ui.QueuePath(path);
    DriveWebIn("Import Text File");
    Trigger("MNU_Game_ImportText");
    EXPECT_EQ(ui.lastChooserTitle, "Import Text File");
    EXPECT_EQ(Ids().last(), "Cy");
    // With no rejected entry, no ".errors" file is written.
    EXPECT_FALSE(QFile::exists(path + ".errors"));

    WebEntry e;
    e.id = "Mo";
    // Surrounds the mail text with other lines, so the import must find the entry inside pasted
    // mail.
    QGuiApplication::clipboard()->setText("Hello,\r\n\r\n" + test::WebEmailText(Ctx().pool, e) + "\r\nThanks");
    DriveWebIn("Import Web Picks");
    Trigger("MNU_Load_Web_Email");
    EXPECT_EQ(Ids().last(), "Mo");
    EXPECT_TRUE(lastAnalyzeEnabled);  // the next e-mail can be pasted straight away
    EXPECT_EQ(PlayerNodes().last(), "Mo");
}

TEST_F(ProgramWebPicksTest, DownloadFromTheServiceAndLoadNow) {
    Start(WritePool());
    const QString entries = folder.Path("service.kvw");
    ASSERT_TRUE(test::WriteAll(entries, test::WebDataFile(Ctx().pool, {Entry("Cy"), Entry("Dee")})));
    const QJsonArray pools{QJsonObject{{"email", "org@example.com"},
                                       {"template", Ctx().pool.Setup.TemplateID},
                                       {"pool", 3},
                                       {"password", "secret"},
                                       {"entries", entries}}};
    ASSERT_TRUE(test::WriteAll(folder.Path("pools.json"), QJsonDocument(pools).toJson()));
    test::LoopbackServer server;
    ASSERT_TRUE(server.Start("entry_service_stand_in.py",
                             {"--pools", folder.Path("pools.json"), "--outbox", folder.Path("outbox")}))
        << server.Error().toStdString();
    Ctx().settings.AccessType = "1";
    // The service is the entry page's: the download server is never asked instead.
    program->Reports()->engine.entryService.Address = server.Url();
    // Nothing listens at port 9, so any request sent to the download server would fail the test.
    Ctx().settings.DownloadServerAddress = "http://127.0.0.1:9/";
    const QString target = folder.Path("downloaded.kvw");
    drive["frmMyFenmark"] = [&](QDialog* d) {
        auto* w = qobject_cast<frmMyFenmark*>(d);
        w->TXT_Password->setText("secret");
        w->cmdCheckStatus->click();
        EXPECT_EQ(w->LAB_Count->text(), "2");
        EXPECT_EQ(w->LAB_Remaining->text(), "498");
        // Queued before Download: the save path for the downloaded file, then Yes to "Load
        // Entries?". That answer opens the loading window, which DriveWebIn then drives.
        ui.QueuePath(target);
        ui.QueueAnswer(MsgYes);
        w->cmdDownload->click();
        EXPECT_EQ(ui.LastBox().title, "Load Entries?");
        return d->result();
    };
    DriveWebIn("Load Web Picks");
    Trigger("MNU_Load_Web_Site");
    EXPECT_TRUE(shown.contains("frmMyFenmark"));
    EXPECT_EQ(Ids(), (QStringList{"Ann", "Bob", "Cy", "Dee"}));
    // The password typed in the status window is kept in the pool's setup.
    EXPECT_EQ(Ctx().pool.Setup.ServicePassword.Trimmed(), "secret");
    EXPECT_TRUE(test::ReadAll(target).endsWith("PROCESSED=Y\r\n"));
    ui.ExpectQueuesEmpty();
}

}  // namespace
}  // namespace kv
