#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "RemotePicksFixture.h"
#include "ToolProgramFixture.h"
#include "board/ui/BoardPane.h"
#include "board/ui/BoardWidget.h"
#include "board/ui/PlayerView.h"
#include "core/PoolFile.h"
#include "core/PoolImage.h"
#include "core/RemotePicksFile.h"
#include "platform/SafeFile.h"
#include "shell/Warnings.h"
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
        // The players must reach a folder deployed to: every user may pass the test's folder.
        ASSERT_EQ(::chmod(QFile::encodeName(folder.Path()).constData(), 0755), 0);
    }
    void TearDown() override { qunsetenv("KV_REMOTE_DIR"); }

    // networkFolder: a folder the pool is deployed to already.
    QString WritePool(const QString& networkFolder = {}) {
        test::FakeUserInterface quiet;
        AppContext ctx(quiet);
        NewPool(ctx);
        test::SetUpRemotePool(ctx.pool, {"Ann", "Bob"});
        // The test's folders are of the test's own group, which holds no player: the entries here
        // are the test's, and players' submitting is the shared folder test's, with accounts.
        ctx.pool.Setup.AllowSubmitEntries.Set("N");
        if (!networkFolder.isEmpty()) {
            EXPECT_TRUE(QDir().mkpath(networkFolder));
            ctx.pool.Setup.NetworkEnabled.Set("Y");
            ctx.pool.Setup.NetworkFolder.Set(networkFolder + "/");
        }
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
    // The Network window's buttons that use the network folder, each pressed as the organiser
    // would (Delete over every line, Yes to its question).
    struct FolderUse {
        const char* name;
        std::function<void(Network*)> press;
    };
    std::vector<FolderUse> FolderUses() {
        return {
            {"Refresh", [](Network* w) { w->BUT_Refresh->click(); }},
            {"Process",
             [](Network* w) {
                 w->BUT_All->click();
                 w->BUT_Process->click();
             }},
            {"Delete",
             [this](Network* w) {
                 w->BUT_All->click();
                 ui.QueueAnswer(MsgYes);
                 w->BUT_Delete->click();
             }},
            {"Message", [](Network* w) { w->BUT_Message->click(); }},
        };
    }
    static char StatusOfEntry(const QString& path) { return test::ReadAll(path).at(55); }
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

// A player fills the folder with 9,999 empty entries: the window opens with one message, lists
// each as Invalid beside the real entry, and Delete removes the junk it is given.
TEST_F(ProgramRemoteTest, JunkInTheNetworkFolderGivesOneMessageAndIsDeletedFromTheWindow) {
    const QString share = folder.Path("share");
    Start(WritePool(share));
    for (int n = 1; n <= 9999; ++n) ASSERT_TRUE(test::WriteAll(share + "/" + PickFileName(n), {}));
    WritePicks(share + "/PICKann.KVP", {"Dee"});
    drive["Network"] = [&](QDialog* d) {
        auto* w = qobject_cast<Network*>(d);
        RunQueued();
        EXPECT_EQ(ui.Boxes().size(), 1);
        EXPECT_TRUE(
            ui.LastBox().text.startsWith("9999 files in the network folder cannot be loaded.  They are "
                                         "listed as \"Invalid\" so that they can be deleted."));
        EXPECT_EQ(w->NetworkList->count(), 10000);
        // Select All, then the real entry is clicked off.
        w->BUT_All->click();
        const QList<QListWidgetItem*> real = w->NetworkList->findItems("Dee ", Qt::MatchStartsWith);
        EXPECT_EQ(real.size(), 1);
        for (QListWidgetItem* item : real) item->setSelected(false);
        const QList<QListWidgetItem*> selected = w->NetworkList->selectedItems();
        EXPECT_EQ(selected.size(), 9999);
        EXPECT_TRUE(std::all_of(selected.begin(), selected.end(),
                                [](const QListWidgetItem* item) { return item->text().contains(" Invalid "); }));
        ui.QueueAnswer(MsgYes);  // delete 9999 pick sheets
        w->BUT_Delete->click();
        EXPECT_EQ(ui.Boxes().size(), 2);
        EXPECT_EQ(w->NetworkList->count(), 1);
        EXPECT_TRUE(w->NetworkList->item(0)->text().startsWith("Dee "));
        w->BUT_Close->click();
        return d->result();
    };
    Trigger("MNU_DeployNetworker");
    EXPECT_EQ(ui.BoxTexts().last(), "You are about to delete 9999 pick sheets.\n\nAre you sure?");
    EXPECT_EQ(test::FolderEntries(share), (QStringList{"PICKann.KVP", "network.dat"}));
    ui.ExpectQueuesEmpty();
}

// Once the folder above the network folder lets other users write without the sticky bit, the
// window uses nothing of the network folder: Refresh, Process, Delete and Message each refuse it
// with why and leave the list empty and the buttons off, opening the window refuses it at once,
// and so do opening the pool and File > Save (which saves the pool itself).
TEST_F(ProgramRemoteTest, ANetworkFolderThatNoLongerPassesIsUsedByNothing) {
    const QString share = folder.Path("share");
    Start(WritePool(share));
    const QString entry = WritePicks(share + "/PICK0001.KVP", {"Dee"});
    const QByteArray copy = test::ReadAll(share + "/network.dat");
    const auto othersMayWrite = [&](bool yes) {
        ASSERT_EQ(::chmod(QFile::encodeName(folder.Path()).constData(), yes ? 0777 : 0700), 0);
    };
    const QString cause = "ther users may write to " + QDir::cleanPath(folder.Path()) +
                          " and it lacks the sticky bit (give it the sticky bit: chmod +t " +
                          QDir::cleanPath(folder.Path()) + ").";
    const QString refusal = "The network folder " + share + "/ can no longer be used: o" + cause +
                            "\n\nAnother user could put files of their own there, so nothing is read from it, "
                            "written to it or deleted in it as long as this is so: every use of the folder checks it "
                            "again.  To use another folder, deploy again (Remote > Deploy via Network).";
    const std::vector<FolderUse> cases = FolderUses();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        othersMayWrite(false);
        const qsizetype before = ui.Boxes().size();
        drive["Network"] = [&](QDialog* d) {
            auto* w = qobject_cast<Network*>(d);
            RunQueued();
            EXPECT_EQ(w->NetworkList->count(), 1);
            othersMayWrite(true);
            c.press(w);
            EXPECT_EQ(ui.LastBox().text, refusal);
            EXPECT_EQ(w->NetworkList->count(), 0);
            for (QPushButton* b : {w->BUT_Refresh, w->BUT_Process, w->BUT_Delete, w->BUT_Message, w->BUT_All})
                EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
            EXPECT_TRUE(w->UseNetworker->isEnabled());
            w->BUT_Close->click();
            return d->result();
        };
        Trigger("MNU_DeployNetworker");
        EXPECT_EQ(ui.BoxTexts().mid(before).filter("can no longer be used").size(), 1);
        EXPECT_FALSE(shown.contains("Message"));
        EXPECT_EQ(StatusOfEntry(entry), 'I');
        EXPECT_EQ(Ctx().pool.Players.PlayerCount, 2);
        ui.ExpectQueuesEmpty();
    }

    // Opened while the folder fails: refused at once.
    othersMayWrite(true);
    drive["Network"] = [&](QDialog* d) {
        auto* w = qobject_cast<Network*>(d);
        RunQueued();
        EXPECT_EQ(ui.LastBox().text, refusal);
        EXPECT_EQ(w->NetworkList->count(), 0);
        EXPECT_FALSE(w->BUT_Refresh->isEnabled());
        w->BUT_Close->click();
        return d->result();
    };
    Trigger("MNU_DeployNetworker");
    Ctx().pool.PoolChanged = true;
    Trigger("MNU_Game_Save");
    EXPECT_EQ(ui.LastBox().text, "Error trying to syncronize network files to:\n\n" + share + "/\n\nO" + cause +
                                     "\n\nNothing is written to that folder as long as this is so: every save "
                                     "checks it again.  Your pool itself was saved: only network.dat, the players' "
                                     "copy of it, was not brought up to date.");
    EXPECT_FALSE(Ctx().pool.PoolChanged);
    EXPECT_EQ(test::ReadAll(share + "/network.dat"), copy);
    EXPECT_TRUE(QFileInfo::exists(entry));
    ui.ExpectQueuesEmpty();
}

// A second name (a hard link) of the organiser's network.dat or NETWORK.MSG elsewhere, from a
// backup made with hard links or another user, keeps every player from loading the pool: every
// use of the folder (the pool's opening, Refresh, Process, Delete, Message..., Save) writes each
// again as a file of one name, network.dat from the pool as saved, and says why. Another file
// given the message's name is not published as the message.
TEST_F(ProgramRemoteTest, AFileWithASecondNameIsWrittenAgainAtEveryUseOfTheFolder) {
    const QString share = folder.Path("share");
    const QString pool = WritePool(share);
    ASSERT_TRUE(WriteAdminMessage(share, "Pay by Friday", nullptr));
    const QByteArray message = test::ReadAll(share + "/NETWORK.MSG");
    QByteArray copy = test::ReadAll(share + "/network.dat");
    const QString backup = folder.Path("backup");
    ASSERT_TRUE(QDir().mkpath(backup));
    const auto secondNames = [&](const QStringList& names) {
        for (const QString& name : names) {
            QFile::remove(backup + "/" + name);
            ASSERT_EQ(::link(QFile::encodeName(share + "/" + name).constData(),
                             QFile::encodeName(backup + "/" + name).constData()),
                      0);
        }
    };
    const QString told = "network.dat and NETWORK.MSG in the network folder " + share +
                         "/ each had a second name elsewhere on the disk (a hard link, which a backup made with hard "
                         "links or another user may have given it).  The players' program does not read a file with "
                         "more than one name, since it may be another file given that name.\n\nnetwork.dat and "
                         "NETWORK.MSG were written again as files of one name; the players read them again now.";
    const auto expectMended = [&](const QStringList& boxes) {
        for (const char* name : {"network.dat", "NETWORK.MSG"}) {
            struct stat st {};
            ASSERT_EQ(::lstat(QFile::encodeName(share + "/" + name).constData(), &st), 0);
            EXPECT_EQ(st.st_nlink, 1u) << name;
            EXPECT_EQ(st.st_mode & 07777, 0644u) << name;
        }
        EXPECT_EQ(test::ReadAll(share + "/network.dat"), copy);
        EXPECT_EQ(test::ReadAll(share + "/NETWORK.MSG"), message);
        EXPECT_EQ(boxes.filter("second name"), QStringList{told}) << boxes.join("\n---\n").toStdString();
    };

    // Opening the pool.
    secondNames({"network.dat", "NETWORK.MSG"});
    Start(pool);
    expectMended(ui.BoxTexts());
    const std::vector<FolderUse> cases = FolderUses();
    drive["Message"] = [&](QDialog* d) {
        EXPECT_EQ(d->findChild<QPlainTextEdit*>("MsgText")->toPlainText(), "Pay by Friday");
        d->findChild<QPushButton*>("BUT_Cancel")->click();
        return d->result();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WritePicks(share + "/PICK0001.KVP", {"Dee"});
        const qsizetype before = ui.Boxes().size();
        drive["Network"] = [&](QDialog* d) {
            auto* w = qobject_cast<Network*>(d);
            RunQueued();
            secondNames({"network.dat", "NETWORK.MSG"});
            c.press(w);
            w->BUT_Close->click();
            return d->result();
        };
        Trigger("MNU_DeployNetworker");
        expectMended(ui.BoxTexts().mid(before));
        ui.ExpectQueuesEmpty();
    }

    // The save writes network.dat anew and mends the message.
    secondNames({"network.dat", "NETWORK.MSG"});
    const qsizetype before = ui.Boxes().size();
    Ctx().pool.PoolChanged = true;
    Trigger("MNU_Game_Save");
    copy = test::ReadAll(share + "/network.dat");
    for (const char* name : {"network.dat", "NETWORK.MSG"}) {
        struct stat st {};
        ASSERT_EQ(::lstat(QFile::encodeName(share + "/" + name).constData(), &st), 0);
        EXPECT_EQ(st.st_nlink, 1u) << name;
    }
    EXPECT_EQ(ui.BoxTexts().mid(before),
              QStringList{"NETWORK.MSG in the network folder " + share +
                          "/ had a second name elsewhere on the disk (a hard link, which a backup made with hard links "
                          "or another user may have given it).  The players' program does not read a file with more "
                          "than one name, since it may be another file given that name.\n\nNETWORK.MSG was written "
                          "again as a file of one name; the players read it again now."});

    // An entry given the message's name is no message: it is left as it is.
    ASSERT_TRUE(QFile::remove(share + "/NETWORK.MSG"));
    const QString entry = WritePicks(share + "/PICK0001.KVP", {"Dee"});
    ASSERT_EQ(::link(QFile::encodeName(entry).constData(), QFile::encodeName(share + "/NETWORK.MSG").constData()), 0);
    drive["Network"] = [&](QDialog* d) {
        RunQueued();
        qobject_cast<Network*>(d)->BUT_Close->click();
        return d->result();
    };
    const qsizetype listed = ui.Boxes().size();
    Trigger("MNU_DeployNetworker");
    EXPECT_EQ(ui.BoxTexts().mid(listed).filter("second name"), QStringList());
    EXPECT_EQ(test::ReadAll(share + "/NETWORK.MSG"), test::ReadAll(entry));
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(share + "/NETWORK.MSG").constData(), &st), 0);
    EXPECT_EQ(st.st_nlink, 2u);
}

// The Message button reads NETWORK.MSG: a player's link there to a file of the organiser's is
// refused with the read error, and the Message window does not open on that file.
TEST_F(ProgramRemoteTest, TheMessageButtonRefusesALinkInTheFolder) {
    const QString share = folder.Path("share");
    Start(WritePool(share));
    ASSERT_TRUE(QFile::link(folder.Path("office.kv"), share + "/NETWORK.MSG"));
    const QByteArray pool = test::ReadAll(folder.Path("office.kv"));
    drive["Network"] = [&](QDialog* d) {
        auto* w = qobject_cast<Network*>(d);
        RunQueued();
        w->BUT_Message->click();
        w->BUT_Close->click();
        return d->result();
    };
    Trigger("MNU_DeployNetworker");
    EXPECT_FALSE(shown.contains("Message"));
    EXPECT_EQ(ui.BoxTexts(), QStringList{"Error trying to read " + share +
                                         "/NETWORK.MSG.\n\nError: 75/Path/File access error: not a file but a "
                                         "symbolic link that is not followed"});
    EXPECT_EQ(test::ReadAll(folder.Path("office.kv")), pool);
    ui.ExpectQueuesEmpty();
}

// A message a player wrote into the folder is never shown as the organiser's: the Message button
// says whose it is and offers to replace it. No leaves it as it is; Yes opens the window empty,
// and Ok writes the organiser's message in its place.
TEST_F(ProgramRemoteTest, APlayersMessageIsOfferedForReplacingNeverShownAsTheOrganisers) {
    if (::geteuid() != 0) KV_SKIP_SECURITY_CASE() << "giving a file to another user needs the superuser";
    const QString share = folder.Path("share");
    Start(WritePool(share));
    const QString path = share + "/NETWORK.MSG";
    const QByteArray players = QByteArray("Send your picks to ann@example.org").leftJustified(kAdminMessageLength, ' ');
    struct Case {
        const char* name;
        int answer;
        QByteArray after;
    };
    const Case cases[] = {
        {"No", MsgNo, players},
        {"Yes", MsgYes, QByteArray("Pay by Friday").leftJustified(kAdminMessageLength, ' ')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qsizetype boxesBefore = ui.Boxes().size();
        ASSERT_TRUE(test::WriteAll(path, players));
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 4102, 4102), 0);
        QString offered = "(not shown)";
        drive["Message"] = [&](QDialog* d) {
            auto* text = d->findChild<QPlainTextEdit*>("MsgText");
            offered = text->toPlainText();
            text->setPlainText("Pay by Friday");
            d->findChild<QPushButton*>("BUT_Ok")->click();
            return d->result();
        };
        drive["Network"] = [&](QDialog* d) {
            auto* w = qobject_cast<Network*>(d);
            RunQueued();
            ui.QueueAnswer(c.answer);
            w->BUT_Message->click();
            w->BUT_Close->click();
            return d->result();
        };
        Trigger("MNU_DeployNetworker");
        EXPECT_EQ(ui.BoxTexts().mid(boxesBefore),
                  QStringList{path + " was not written by you: it belongs to user 4102.\n\nDo you want to replace "
                                     "it with a message of your own?"});
        EXPECT_EQ(offered, c.answer == MsgYes ? QString() : QString("(not shown)"));
        EXPECT_EQ(test::ReadAll(path), c.after);
        ui.ExpectQueuesEmpty();
    }
}

// Turning deployment off while entries wait to be processed asks first, listing them: No keeps it
// on with the entries listed; Yes turns it off, the entries left in the folder. Processed entries
// alone ask nothing.
TEST_F(ProgramRemoteTest, TurningOffWithPendingEntriesAsksFirst) {
    const QString share = folder.Path("share");
    Start(WritePool(share));
    const QString pending = WritePicks(share + "/PICK0001.KVP", {"Dee"});
    WritePicks(share + "/PICK0002.KVP", {"Eve", "C"});
    drive["Network"] = [&](QDialog* d) {
        auto* w = qobject_cast<Network*>(d);
        RunQueued();
        EXPECT_EQ(w->NetworkList->count(), 2);
        const QString line = w->NetworkList->count() > 0 ? w->NetworkList->item(0)->text() : QString();
        EXPECT_TRUE(line.contains("Pending")) << line.toStdString();
        ui.QueueAnswer(MsgNo);
        w->UseNetworker->click();
        EXPECT_EQ(ui.LastBox().text, "1 entry in " + share + "/ is still pending, not loaded into the pool:\n\n" +
                                         line +
                                         "\n\nTurning Deploy via Network off leaves the entries in that folder, but "
                                         "this window lists them again only when Deploy via Network is turned on with "
                                         "that folder.\n\nTurn Deploy via Network off anyway?");
        EXPECT_TRUE(w->UseNetworker->isChecked());
        EXPECT_EQ(w->NetworkList->count(), 2);
        EXPECT_EQ(Ctx().pool.Setup.NetworkFolder.Trimmed(), share + "/");

        ui.QueueAnswer(MsgYes);
        w->UseNetworker->click();
        EXPECT_FALSE(w->UseNetworker->isChecked());
        EXPECT_TRUE(Ctx().pool.Setup.NetworkFolder.IsBlank());
        EXPECT_EQ(w->NetworkList->count(), 0);
        return 0;
    };
    Trigger("MNU_DeployNetworker");
    EXPECT_EQ(ui.Boxes().size(), 2);
    EXPECT_EQ(test::ReadAll(pending).at(55), 'I');

    // Once processed, nothing is asked.
    ASSERT_TRUE(test::WriteAll(pending, test::RemotePicksBytes(Ctx().pool, {"Dee", "C"})));
    Ctx().pool.Setup.NetworkEnabled.Set("Y");
    Ctx().pool.Setup.NetworkFolder.Set(share + "/");
    drive["Network"] = [&](QDialog* d) {
        auto* w = qobject_cast<Network*>(d);
        RunQueued();
        EXPECT_EQ(w->NetworkList->count(), 2);
        w->UseNetworker->click();
        EXPECT_FALSE(w->UseNetworker->isChecked());
        return 0;
    };
    Trigger("MNU_DeployNetworker");
    EXPECT_EQ(ui.Boxes().size(), 2);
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
        EXPECT_TRUE(
            ui.LastBox().text.startsWith("An error has been encountered trying to install Korvalt Pro Remote."));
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

// Turning Deploy via Network on again proposes the folder it deployed to last, itself: never the
// program file in it, never the folder the window opened with once it has deployed elsewhere.
TEST_F(ProgramRemoteTest, TurningOnAgainProposesTheFolderDeployedToLast) {
    const QString share = folder.Path("share");
    const QString other = folder.Path("other");
    ASSERT_TRUE(QDir().mkpath(other));
    Start(WritePool(share));
    QStringList proposed;
    QString choose;
    drive["Browser"] = [&](QDialog* d) {
        auto* browser = qobject_cast<Browser*>(d);
        proposed << browser->PathName->text();
        if (!choose.isEmpty()) browser->PathName->setText(choose);
        browser->BUT_Ok->click();
        return d->result();
    };
    drive["Network"] = [&](QDialog* d) {
        auto* w = qobject_cast<Network*>(d);
        RunQueued();
        w->UseNetworker->click();  // off
        w->UseNetworker->click();  // on again, taking what is proposed
        EXPECT_TRUE(w->UseNetworker->isChecked());
        EXPECT_EQ(Ctx().pool.Setup.NetworkFolder.Trimmed(), share + "/");
        RunQueued();
        choose = other;
        w->UseNetworker->click();
        w->UseNetworker->click();
        EXPECT_EQ(Ctx().pool.Setup.NetworkFolder.Trimmed(), other + "/");
        RunQueued();
        choose.clear();
        w->UseNetworker->click();
        w->UseNetworker->click();
        RunQueued();
        w->BUT_Close->click();
        return d->result();
    };
    Trigger("MNU_DeployNetworker");
    EXPECT_EQ(proposed, (QStringList{share, share, other}));
    EXPECT_EQ(Ctx().pool.Setup.NetworkFolder.Trimmed(), other + "/");
    ui.ExpectQueuesEmpty();
}

// "Allow players to submit entries" ticked while deployed is taken only where every player could
// submit one: in a folder of the organiser's own group, which holds no player, it stays unticked
// with the message that says how to give the folder to the players' group.
TEST_F(ProgramRemoteTest, EntriesAreAllowedOnlyWhereThePlayersCouldSubmit) {
    const QString share = folder.Path("share");
    Start(WritePool(share));
    ASSERT_EQ(::chmod(QFile::encodeName(share).constData(), 03775), 0);
    drive["Network"] = [&](QDialog* d) {
        auto* w = qobject_cast<Network*>(d);
        RunQueued();
        EXPECT_FALSE(w->AllowPicks->isChecked());
        w->AllowPicks->click();
        EXPECT_FALSE(w->AllowPicks->isChecked());
        EXPECT_TRUE(ui.LastBox().text.startsWith(share + " cannot be used to deploy Korvalt Pro Remote while players "
                                                         "may submit entries: its group, "))
            << ui.LastBox().text.toStdString();
        EXPECT_TRUE(ui.LastBox().text.endsWith(
            R"w(: "${PLAYERS_GROUP:?set it to the players group}" && chgrp "$PLAYERS_GROUP" )w" + share +
            " && chmod 3775 " + share +
            " (with PLAYERS_GROUP set to the name of the players' group first), or "
            "choose another folder."))
            << ui.LastBox().text.toStdString();
        w->BUT_Close->click();
        return d->result();
    };
    Trigger("MNU_DeployNetworker");
    EXPECT_TRUE(Ctx().pool.Setup.AllowSubmitEntries.Is("N"));
    EXPECT_EQ(ui.Boxes().size(), 1);
    ui.ExpectQueuesEmpty();
}

// The Install window runs its copy once: a failed copy of any file asks one question, Yes goes on
// with the next file and No stops the deployment, which then stays off. A real box runs the event
// loop while it is up, and so does the fake here.
TEST_F(ProgramRemoteTest, TheInstallWindowAsksOnceForEachFailedCopy) {
    const QString pool = WritePool();
    const QByteArray poolBytes = test::ReadAll(pool);
    const QString program = folder.Path("tools/kvremote");
    Start(pool);
    ui.whileBoxShown = [] { QTest::qWait(20); };
    const QString share = folder.Path("share");
    ASSERT_TRUE(QDir().mkpath(share));
    drive["Browser"] = [&](QDialog* d) {
        qobject_cast<Browser*>(d)->PathName->setText(share);
        qobject_cast<Browser*>(d)->BUT_Ok->click();
        return d->result();
    };
    const QString notFound = "The following file was not found: \n\n%1\n\nContinue installation anyway?";
    const struct {
        const char* name;
        bool poolMissing;
        bool programMissing;
        QList<int> answers;
        QStringList questions;
        bool switchedOn;
    } cases[] = {
        {"the pool copy fails, Yes", true, false, {MsgYes}, {notFound.arg(pool)}, true},
        {"the program fails, Yes", false, true, {MsgYes}, {notFound.arg(program)}, true},
        {"both fail, Yes and Yes", true, true, {MsgYes, MsgYes}, {notFound.arg(pool), notFound.arg(program)}, true},
        {"both fail, Yes and No", true, true, {MsgYes, MsgNo}, {notFound.arg(pool), notFound.arg(program)}, false},
        {"the pool copy fails, No", true, false, {MsgNo}, {notFound.arg(pool)}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(share).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(share));
        ASSERT_TRUE(c.poolMissing ? QFile::remove(pool) || !QFile::exists(pool) : test::WriteAll(pool, poolBytes));
        ASSERT_TRUE(c.programMissing ? QFile::remove(program) || !QFile::exists(program)
                                     : test::WriteAll(program, "#!/bin/sh\n"));
        for (int answer : c.answers) ui.QueueAnswer(answer);
        const qsizetype before = ui.Boxes().size();
        drive["Network"] = [&](QDialog* d) {
            auto* w = qobject_cast<Network*>(d);
            w->UseNetworker->click();
            EXPECT_EQ(w->UseNetworker->isChecked(), c.switchedOn);
            RunQueued();
            w->BUT_Close->click();
            return d->result();
        };
        Trigger("MNU_DeployNetworker");
        EXPECT_EQ(ui.BoxTexts().mid(before), c.questions);
        EXPECT_EQ(Ctx().pool.Setup.NetworkEnabled.IsY(), c.switchedOn);
        EXPECT_EQ(Ctx().pool.Setup.NetworkFolder.Trimmed(), c.switchedOn ? share + "/" : QString());
        // Yes goes on with the next file; No copies nothing more.
        EXPECT_EQ(QFile::exists(share + "/kvremote"), !c.programMissing && c.switchedOn);
        ui.ExpectQueuesEmpty();
        Ctx().pool.Setup.NetworkEnabled.Set("N");
        Ctx().pool.Setup.NetworkFolder.Set({});
    }
}

// Deploy via Network refuses a folder, here reached through a link, that others may write without
// the sticky bit, and offers a new folder beside the link: No leaves deployment off and writes
// nothing where the link leads, Yes deploys into the new folder.
TEST_F(ProgramRemoteTest, DeployViaNetworkRefusesAFolderOthersMayWriteForANewOne) {
    Start(WritePool());
    const QString elsewhere = folder.Path("elsewhere");
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    ASSERT_EQ(::chmod(QFile::encodeName(elsewhere).constData(), 0777), 0);
    const QString share = folder.Path("share");
    ASSERT_TRUE(QFile::link(elsewhere, share));
    drive["Browser"] = [&](QDialog* d) {
        qobject_cast<Browser*>(d)->PathName->setText(share);
        qobject_cast<Browser*>(d)->BUT_Ok->click();
        return d->result();
    };
    const QString question =
        share + " cannot be used to deploy Korvalt Pro Remote: other users may write to " + elsewhere +
        " and it lacks the sticky bit (give it the sticky bit: chmod +t " + elsewhere +
        ").\n\nThe folder must be yours and every folder above it yours or root's; one that "
        "other users may write to needs the sticky bit, and a symbolic link on the way must be yours or root's.  "
        "Otherwise another user could put a program or a pool copy of their own in the players' way.\n\nWould you "
        "like to create a new folder, " +
        share + "-2, and deploy there instead?";
    drive["Network"] = [&](QDialog* d) {
        auto* w = qobject_cast<Network*>(d);
        ui.QueueAnswer(MsgNo);
        w->UseNetworker->click();
        EXPECT_FALSE(w->UseNetworker->isChecked());
        EXPECT_EQ(ui.BoxTexts(), (QStringList{question, "Unable to deploy Korvalt Pro Remote."}));
        EXPECT_EQ(w->LAB_NetworkerPath->text(), "(N/A)");
        ui.QueueAnswer(MsgYes);
        w->UseNetworker->click();
        EXPECT_TRUE(w->UseNetworker->isChecked());
        RunQueued();
        EXPECT_EQ(w->LAB_NetworkerPath->text(), share + "-2/kvremote");
        w->BUT_Close->click();
        return d->result();
    };
    Trigger("MNU_DeployNetworker");
    EXPECT_EQ(ui.BoxTexts().mid(2), QStringList{question});
    EXPECT_EQ(test::FolderEntries(elsewhere), QStringList{});
    EXPECT_EQ(Ctx().pool.Setup.NetworkFolder.Trimmed(), share + "-2/");
    EXPECT_EQ(test::ReadAll(share + "-2/kvremote"), "#!/bin/sh\n");
    EXPECT_TRUE(QFile::exists(share + "-2/network.dat"));
    ui.ExpectQueuesEmpty();
}

// A path whose last name is a link to "." (or "./.") ends at the folder the link lies in, and that
// folder is judged as the pool's: here one the players may pass but not look into. Deploy via
// Network refuses it, says so, leaves deployment off and writes nothing there.
TEST_F(ProgramRemoteTest, DeployViaNetworkJudgesTheFolderALinkToDotEndsAt) {
    Start(WritePool());
    const QString passable = folder.Path("passable");
    ASSERT_TRUE(QDir().mkpath(passable));
    ASSERT_EQ(::chmod(QFile::encodeName(passable).constData(), 0711), 0);
    for (const auto& [name, target] : {std::pair{"here", "."}, std::pair{"there", "./."}}) {
        SCOPED_TRACE(name);
        const QString share = passable + "/" + name;
        ASSERT_EQ(::symlink(target, QFile::encodeName(share).constData()), 0);
        drive["Browser"] = [&](QDialog* d) {
            qobject_cast<Browser*>(d)->PathName->setText(share);
            qobject_cast<Browser*>(d)->BUT_Ok->click();
            return d->result();
        };
        const qsizetype before = ui.BoxTexts().size();
        drive["Network"] = [&](QDialog* d) {
            auto* w = qobject_cast<Network*>(d);
            w->UseNetworker->click();
            EXPECT_FALSE(w->UseNetworker->isChecked());
            EXPECT_EQ(w->LAB_NetworkerPath->text(), "(N/A)");
            w->BUT_Close->click();
            return d->result();
        };
        Trigger("MNU_DeployNetworker");
        EXPECT_EQ(ui.BoxTexts().mid(before),
                  QStringList{share + " cannot be used to deploy Korvalt Pro Remote: other users may not look into " +
                              passable +
                              ", so the players could not start kvremote or load the pool there.\n\nTo let them "
                              "through, run chmod o+rx " +
                              passable + ", or choose another folder."});
        EXPECT_EQ(Ctx().pool.Setup.NetworkFolder.Trimmed(), QString());
        EXPECT_FALSE(QFileInfo::exists(passable + "/kvremote") || QFileInfo::exists(passable + "/network.dat"));
        ui.ExpectQueuesEmpty();
    }
}

// A link, a FIFO and a folder named as entries show as Invalid lines that say what they are, with
// one message, and Delete removes them from the folder and the list.
TEST_F(ProgramRemoteTest, LinksFifosAndFoldersNamedAsEntriesAreListedAndDeleted) {
    const QString share = folder.Path("share");
    Start(WritePool(share));
    ASSERT_TRUE(QFile::link(folder.Path("office.kv"), share + "/PICK0001.KVP"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(share + "/PICK0002.KVP").constData(), 0644), 0);
    ASSERT_TRUE(QDir().mkpath(share + "/PICK0003.KVP/inside"));
    WritePicks(share + "/PICK0004.KVP", {"Dee"});
    const QByteArray pool = test::ReadAll(folder.Path("office.kv"));
    drive["Network"] = [&](QDialog* d) {
        auto* w = qobject_cast<Network*>(d);
        RunQueued();
        EXPECT_EQ(ui.BoxTexts().size(), 1);
        EXPECT_TRUE(ui.LastBox().text.startsWith("3 files in the network folder cannot be loaded."));
        EXPECT_EQ(w->NetworkList->count(), 4);
        if (w->NetworkList->count() != 4) return 0;
        const QString invalid = QString(20, ' ') + " Invalid                       ";
        EXPECT_EQ(w->NetworkList->item(0)->text(), invalid + "PICK0001.KVP  (a symbolic link)");
        EXPECT_EQ(w->NetworkList->item(1)->text(), invalid + "PICK0002.KVP  (a FIFO)");
        EXPECT_EQ(w->NetworkList->item(2)->text(), invalid + "PICK0003.KVP  (a folder)");
        for (int i = 0; i < 3; ++i) w->NetworkList->item(i)->setSelected(true);
        ui.QueueAnswer(MsgYes);  // delete 3 pick sheets
        w->BUT_Delete->click();
        EXPECT_EQ(w->NetworkList->count(), 1);
        if (w->NetworkList->count() == 1) {
            EXPECT_TRUE(w->NetworkList->item(0)->text().startsWith("Dee "));
        }
        w->BUT_Close->click();
        return d->result();
    };
    Trigger("MNU_DeployNetworker");
    EXPECT_EQ(ui.LastBox().text, "You are about to delete 3 pick sheets.\n\nAre you sure?");
    EXPECT_EQ(test::FolderEntries(share), (QStringList{"PICK0004.KVP", "network.dat"}));
    EXPECT_EQ(test::ReadAll(folder.Path("office.kv")), pool);
    ui.ExpectQueuesEmpty();
}

// A player removes an entry after the listing: Process loads the other entries and then says which
// file it passed over and why.
TEST_F(ProgramRemoteTest, ProcessGoesOnPastAnEntryRemovedAfterTheListing) {
    const QString share = folder.Path("share");
    Start(WritePool(share));
    WritePicks(share + "/PICK0001.KVP", {"Dee"});
    WritePicks(share + "/PICK0002.KVP", {"Eve"});
    WritePicks(share + "/PICK0003.KVP", {"Fay"});
    drive["Network"] = [&](QDialog* d) {
        auto* w = qobject_cast<Network*>(d);
        RunQueued();
        EXPECT_EQ(w->NetworkList->count(), 3);
        EXPECT_TRUE(QFile::remove(share + "/PICK0001.KVP"));
        w->BUT_All->click();
        w->BUT_Process->click();
        EXPECT_EQ(ui.BoxTexts(), QStringList{"1 entry was skipped and not processed:\n\n"
                                             "Error trying to read PICK0001.KVP.  Error: 53/File not found"});
        QStringList lines;
        for (int i = 0; i < w->NetworkList->count(); ++i) lines << w->NetworkList->item(i)->text().left(29);
        EXPECT_EQ(lines, (QStringList{"Eve                  Complete", "Fay                  Complete"}));
        w->BUT_Close->click();
        return d->result();
    };
    Trigger("MNU_DeployNetworker");
    EXPECT_EQ(PlayerNodes(), (QStringList{"Ann", "Bob", "Eve", "Fay"}));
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
    // The chooser starts in the pool's folder.
    EXPECT_EQ(ui.lastChooserFolder, QDir::cleanPath(folder.Path()));
    EXPECT_TRUE(QFile::exists(folder.Path("disk/tourney.dat")));
    EXPECT_EQ(test::ReadAll(folder.Path("disk/kvremote")), "#!/bin/sh\n");
    EXPECT_TRUE(shown.contains("Install"));
    EXPECT_TRUE(ui.Boxes().isEmpty());
    // The status bar says where the files went.
    ASSERT_FALSE(ui.statusTexts.isEmpty());
    EXPECT_EQ(ui.statusTexts.constLast(), qMakePair(1, " Pick Disk files written to " + folder.Path("disk/")));
    ui.ExpectQueuesEmpty();

    // A later deployment that writes nothing does not leave that message standing.
    const struct {
        const char* what;
        QString folder;  // chosen; empty: the chooser cancelled
        bool programGone;
    } failures[] = {
        {"a missing program, No to going on", folder.Path("disk2"), true},
        {"the chooser cancelled", QString(), false},
    };
    for (const auto& f : failures) {
        SCOPED_TRACE(f.what);
        ui.QueuePath(folder.Path("disk"));  // written once more first
        Trigger("MNU_DeployPickDisk");
        ASSERT_EQ(ui.statusTexts.constLast().second, " Pick Disk files written to " + folder.Path("disk/"));
        if (f.programGone) QFile::remove(folder.Path("tools/kvremote"));
        if (!f.folder.isEmpty()) QDir().mkpath(f.folder);
        ui.QueuePath(f.folder);
        if (f.programGone) ui.QueueAnswer(MsgNo);
        Trigger("MNU_DeployPickDisk");
        EXPECT_EQ(ui.statusTexts.constLast(), qMakePair(1, QString(" Ready")));
        if (f.programGone) {
            EXPECT_TRUE(ui.LastBox().text.startsWith("The following file was not found: "))
                << ui.LastBox().text.toStdString();
            ASSERT_TRUE(test::WriteAll(folder.Path("tools/kvremote"), "#!/bin/sh\n"));
        }
        ui.ExpectQueuesEmpty();
    }
}

}  // namespace
}  // namespace kv
