#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "RemotePicksFixture.h"
#include "ToolProgramFixture.h"
#include "board/ui/BoardPane.h"
#include "board/ui/BoardWidget.h"
#include "board/ui/PlayerView.h"
#include "core/PoolFile.h"
#include "core/PoolImage.h"
#include "web/ui/Browser.h"
#include "web/ui/Network.h"

namespace kv {
namespace {

// The running program over a saved pool of two players, with the remote tools in a folder of
// the test: the Remote menu's deployment and loading commands through their windows.
class ProgramRemoteTest : public test::ToolProgramFixture {
protected:
    void SetUp() override {
        QDir().mkpath(folder.Path("tools"));
        ASSERT_TRUE(test::WriteAll(folder.Path("tools/kvremote"), "#!/bin/sh\n"));
        qputenv("KV_REMOTE_DIR", folder.Path("tools").toLocal8Bit());
    }
    void TearDown() override { qunsetenv("KV_REMOTE_DIR"); }

    QString WritePool() {
        test::FakeUserInterface quiet;
        AppContext ctx(quiet);
        NewPool(ctx);
        test::SetUpRemotePool(ctx.pool, {"Ann", "Bob"});
        ctx.pool.PoolPath = folder.Path("office.kv");
        EXPECT_TRUE(SavePoolFile(ctx));
        return ctx.pool.PoolPath;
    }
    QString WritePicks(const QString& path, const test::RemotePicksFileFields& fileFields) {
        EXPECT_TRUE(test::WriteAll(path, test::RemotePicksBytes(Ctx().pool, fileFields)));
        return path;
    }
    PlayerView& Tree() { return *Main().findChild<BoardPane*>()->Tree(); }
    QStringList PlayerNodes() {
        QStringList names;
        for (int i = 0; i < Tree().PlayersNode()->childCount(); ++i) names << Tree().PlayersNode()->child(i)->text(0);
        return names;
    }
    static void RunQueued() { QCoreApplication::processEvents(); }
};

TEST_F(ProgramRemoteTest, DeployViaNetworkToANewFolderThenProcessTwoEntries) {
    Start(WritePool());
    ASSERT_EQ(Ctx().pool.Players.PlayerCount, 2);
    const QString share = folder.Path("share");
    drive["Browser"] = [&](QDialog* d) {
        auto* browser = qobject_cast<Browser*>(d);
        EXPECT_EQ(browser->windowTitle(), "Select Folder");
        browser->PathName->setText(share);
        browser->BUT_Ok->click();
        return d->result();
    };
    drive["Network"] = [&](QDialog* d) {
        auto* w = qobject_cast<Network*>(d);
        EXPECT_EQ(w->LAB_NetworkerPath->text(), "(N/A)");
        EXPECT_FALSE(w->BUT_Process->isEnabled());
        ui.QueueAnswer(MsgYes);  // create the folder
        w->UseNetworker->click();
        EXPECT_TRUE(w->UseNetworker->isChecked());
        EXPECT_EQ(Ctx().pool.Setup.NetworkFolder.Trimmed(), share + "/");
        EXPECT_EQ(Ctx().pool.Setup.NetworkEnabled.Trimmed(), "Y");
        // Two players submit while the window is up.
        WritePicks(share + "/PICK0001.KVP", {"Dee"});
        WritePicks(share + "/PICK0002.KVP", {"bob"});
        RunQueued();
        EXPECT_FALSE(w->StartPending());
        EXPECT_EQ(w->LAB_NetworkerPath->text(), share + "/kvremote");
        EXPECT_EQ(w->NetworkList->count(), 2);
        w->BUT_All->click();
        EXPECT_TRUE(w->BUT_Process->isEnabled());
        w->BUT_Process->click();
        EXPECT_EQ(w->NetworkList->count(), 2);
        EXPECT_TRUE(w->NetworkList->item(0)->text().contains("Complete"));
        w->BUT_Close->click();
        return d->result();
    };
    Trigger("MNU_DeployNetworker");
    EXPECT_TRUE(shown.contains("Install"));
    EXPECT_EQ(ui.BoxTexts(), QStringList{"The directory does not exist.  Would you like to create it?"});
    EXPECT_EQ(test::ReadAll(share + "/kvremote"), "#!/bin/sh\n");
    auto copy = std::make_unique<Pool>();
    ASSERT_TRUE(ReadPoolImage(test::ReadAll(share + "/network.dat"), *copy).Ok());
    EXPECT_EQ(copy->Players.PlayerCount, 2);
    EXPECT_EQ(Ctx().pool.Players.PlayerCount, 3);
    EXPECT_EQ(PlayerNodes(), (QStringList{"Ann", "Bob", "Dee"}));
    EXPECT_TRUE(Tree().PlayersNode()->isExpanded());
    EXPECT_TRUE(ui.statusTexts.contains(QPair<int, QString>{2, " Number of Players: 3"}));
    EXPECT_EQ(test::ReadAll(share + "/PICK0001.KVP").at(55), 'C');
    EXPECT_EQ(test::ReadAll(share + "/PICK0002.KVP").at(55), 'C');
    EXPECT_TRUE(Ctx().pool.PoolChanged);
    EXPECT_EQ(ui.MousePointer(), PointerDefault);
    ui.ExpectQueuesEmpty();
}

TEST_F(ProgramRemoteTest, TurningOnStopsOnCancelsAndLeavesDeploymentOff) {
    Start(WritePool());
    Ctx().pool.PoolPath = kUntitledPool;
    drive["Network"] = [&](QDialog* d) {
        auto* w = qobject_cast<Network*>(d);
        ui.QueuePath("");  // Save As cancelled
        w->UseNetworker->click();
        EXPECT_FALSE(w->UseNetworker->isChecked());
        EXPECT_EQ(ui.LastBox().text,
                  "You must first save your pool to a file before you can deploy Korvalt Pro Remote.");
        Ctx().pool.PoolPath = folder.Path("office.kv");
        w->UseNetworker->click();  // the folder window is cancelled (nobody drives it)
        EXPECT_FALSE(w->UseNetworker->isChecked());
        EXPECT_TRUE(Ctx().pool.Setup.NetworkFolder.IsBlank());
        drive["Browser"] = [&](QDialog* b) {
            qobject_cast<Browser*>(b)->PathName->setText(folder.Path("missing/share"));
            qobject_cast<Browser*>(b)->BUT_Ok->click();
            return b->result();
        };
        ui.QueueAnswer(MsgYes);
        w->UseNetworker->click();  // its parent is missing
        EXPECT_FALSE(w->UseNetworker->isChecked());
        EXPECT_TRUE(ui.LastBox().text.startsWith("An error has been encountered trying to install Korvalt Pro Remote."));
        EXPECT_EQ(w->LAB_NetworkerPath->text(), "(N/A)");
        EXPECT_TRUE(Ctx().pool.Setup.NetworkFolder.IsBlank());
        EXPECT_FALSE(Ctx().pool.Setup.NetworkEnabled.IsY());
        return 0;
    };
    Trigger("MNU_DeployNetworker");
    EXPECT_EQ(ui.Boxes().size(), 3);
    EXPECT_FALSE(shown.contains("Install"));
    ui.ExpectQueuesEmpty();
}

TEST_F(ProgramRemoteTest, LoadRemotePicksWithOneBadFileCountsTwo) {
    Start(WritePool());
    const QString a = WritePicks(folder.Path("a.kvp"), {"Dee"});
    const QString b = folder.Path("b.kvp");
    const QByteArray bad = test::RemotePicksBytes(Ctx().pool, {"Eve"}).left(699);
    ASSERT_TRUE(test::WriteAll(b, bad));
    const QString c = WritePicks(folder.Path("c.kvp"), {"Fay"});
    ui.QueuePath(a + "\n" + b + "\n" + c);
    Trigger("Deploy_Load_Picks");
    EXPECT_EQ(ui.BoxTexts(), (QStringList{b + " is corrupt.\n\nThis file cannot be processed.",
                                          "The picks for 2 remote players have been successfully loaded."}));
    EXPECT_EQ(test::ReadAll(b), bad);
    EXPECT_EQ(test::ReadAll(a).at(55), 'C');
    EXPECT_EQ(PlayerNodes(), (QStringList{"Ann", "Bob", "Dee", "Fay"}));
    EXPECT_EQ(Ctx().pool.Players.PlayerCount, 4);
    ui.ExpectQueuesEmpty();
}

TEST_F(ProgramRemoteTest, DeployViaDiskCopiesIntoTheChosenFolder) {
    Start(WritePool());
    QDir().mkpath(folder.Path("disk"));
    ui.QueuePath(folder.Path("disk"));
    Trigger("MNU_DeployPickDisk");
    EXPECT_EQ(ui.lastChooserTitle, "Select the destination for the Pick Disk files:");
    EXPECT_TRUE(QFile::exists(folder.Path("disk/tourney.dat")));
    EXPECT_EQ(test::ReadAll(folder.Path("disk/kvremote")), "#!/bin/sh\n");
    EXPECT_TRUE(shown.contains("Install"));
    EXPECT_TRUE(ui.Boxes().isEmpty());
    ui.ExpectQueuesEmpty();
}

}  // namespace
}  // namespace kv
