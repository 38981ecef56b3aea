#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <memory>

#include "FakeUserInterface.h"
#include "RemotePicksFixture.h"
#include "TestSupport.h"
#include "core/AppContext.h"
#include "core/PoolImage.h"
#include "core/ReportLayoutEdits.h"
#include "platform/PathNames.h"
#include "web/Deployment.h"

namespace kv {
namespace {

// A saved pool with both passwords set, and a remote tools folder holding a stand-in kvremote.
class DeploymentTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::SetUpRemotePool(ctx.pool, {"Ann", "Bob"});
        // Contact fields that no report of the players' program shows.
        for (int row = 1; row <= 2; ++row) {
            ctx.pool.Players.PlayerInfo1[row].Set("555-0100");
            ctx.pool.Players.PlayerInfo3[row].Set("player@example.com");
        }
        for (int field = 1; field <= 3; ++field)
            for (const auto& [report, column] : PlayerFieldColumns(field))
                ctx.pool.Report.ColumnLayout[static_cast<std::size_t>(report - 1)]
                    .Position[static_cast<std::size_t>(column - 1)] = 0;
        ctx.pool.Setup.FtpSettings.Password.Set("ftp-secret");
        ctx.pool.Setup.ServicePassword.Set("svc-secret");
        ctx.pool.PoolPath = folder.Path("office.kv");
        saved = WritePoolImage(ctx.pool);
        ASSERT_TRUE(test::WriteAll(ctx.pool.PoolPath, saved));
        QDir().mkpath(folder.Path("tools"));
        remote = QByteArray("#!/bin/sh\necho kvremote\n") + QByteArray(3000, 'x');
        ASSERT_TRUE(test::WriteAll(folder.Path("tools/kvremote"), remote));
        qputenv("KV_REMOTE_DIR", folder.Path("tools").toLocal8Bit());
        // The players must reach a folder deployed to: every user may pass the test's folder.
        ASSERT_EQ(::chmod(QFile::encodeName(folder.Path()).constData(), 0755), 0);
    }
    void TearDown() override { qunsetenv("KV_REMOTE_DIR"); }

    test::TempFolder folder;
    test::FakeUserInterface ui;
    AppContext ctx{ui};
    QByteArray saved;
    QByteArray remote;
};

TEST_F(DeploymentTest, NetworkCopiesThePoolAsSavedWithBlankPasswordsAndTheProgram) {
    const QString to = folder.Path("share") + "/";
    QDir().mkpath(to);
    ctx.pool.Setup.ContactName.Set("Changed since the save");
    QStringList shown;
    CopyHooks hooks;
    hooks.showFile = [&](const QString& label) { shown << label; };
    ASSERT_TRUE(CopyDeployFiles(ctx, InstallMode::Network, to, hooks));
    EXPECT_EQ(shown, (QStringList{"network.dat", "kvremote"}));
    EXPECT_EQ(test::ReadAll(to + "kvremote"), remote);
    EXPECT_TRUE(QFileInfo(to + "kvremote").isExecutable());
    auto copy = std::make_unique<Pool>();
    ASSERT_TRUE(ReadPoolImage(test::ReadAll(to + "network.dat"), *copy).Ok());
    EXPECT_TRUE(copy->Setup.FtpSettings.Password.IsBlank());
    EXPECT_TRUE(copy->Setup.ServicePassword.IsBlank());
    EXPECT_EQ(copy->Setup.ContactName.Trimmed(), "Pat Organiser");
    EXPECT_EQ(copy->Players.PlayerCount, 2);
    EXPECT_EQ(copy->Players.PlayerID[2].Trimmed(), "Bob");
    EXPECT_FALSE(test::ReadAll(to + "network.dat").contains("555-0100"));
    EXPECT_FALSE(test::ReadAll(to + "network.dat").contains("player@example.com"));
    // Nothing is left under a temporary name.
    EXPECT_EQ(QDir(to).entryList(QDir::Files | QDir::Hidden), (QStringList{"kvremote", "network.dat"}));
    EXPECT_TRUE(ui.Boxes().isEmpty());
}

TEST_F(DeploymentTest, PickDiskCopiesTourneyDatAndTheProgram) {
    const QString to = folder.Path("disk") + "/";
    QDir().mkpath(to);
    ASSERT_TRUE(CopyDeployFiles(ctx, InstallMode::PickDisk, to));
    EXPECT_TRUE(QFile::exists(to + "tourney.dat"));
    const QByteArray copy = test::ReadAll(to + "tourney.dat");
    EXPECT_TRUE(copy.contains("Bob"));
    EXPECT_FALSE(copy.contains("555-0100"));
    EXPECT_FALSE(copy.contains("player@example.com"));
    EXPECT_EQ(test::ReadAll(to + "kvremote"), remote);
    EXPECT_FALSE(QFile::exists(to + "network.dat"));
}

TEST_F(DeploymentTest, AMissingProgramAsksWhetherToGoOn) {
    const QString to = folder.Path("disk") + "/";
    QDir().mkpath(to);
    QFile::remove(folder.Path("tools/kvremote"));
    ui.QueueAnswer(MsgYes);
    EXPECT_TRUE(CopyDeployFiles(ctx, InstallMode::PickDisk, to));
    EXPECT_EQ(ui.LastBox().title, "File Copy Error");
    EXPECT_EQ(ui.LastBox().text, "The following file was not found: \n\n" + folder.Path("tools/kvremote") +
                                     "\n\nContinue installation anyway?");
    EXPECT_TRUE(QFile::exists(to + "tourney.dat"));
    ui.QueueAnswer(MsgNo);
    EXPECT_FALSE(CopyDeployFiles(ctx, InstallMode::PickDisk, to));
    EXPECT_EQ(ui.Boxes().size(), 2);
}

TEST_F(DeploymentTest, AFailedCopyAsksWithTheErrorAndLeavesTheOldFile) {
    const QString to = folder.Path("ro") + "/";
    QDir().mkpath(to);
    ASSERT_TRUE(test::WriteAll(to + "network.dat", "old"));
    ASSERT_TRUE(QFile::setPermissions(folder.Path("ro"), QFile::ReadOwner | QFile::ExeOwner));
    if (QFileInfo(to).isWritable()) GTEST_SKIP() << "running with rights that ignore file modes";
    ui.QueueAnswer(MsgNo);
    EXPECT_FALSE(CopyDeployFiles(ctx, InstallMode::Network, to));
    EXPECT_TRUE(ui.LastBox().text.startsWith("An error has been encountered trying to copy\n\n" + ctx.pool.PoolPath +
                                             " to " + to + "network.dat.\n\nError number: "))
        << ui.LastBox().text.toStdString();
    EXPECT_EQ(test::ReadAll(to + "network.dat"), "old");
    QFile::setPermissions(folder.Path("ro"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(DeploymentTest, AFullDiskAsksWithItsErrorAndLeavesTheOldFiles) {
    const QString to = folder.Path("share") + "/";
    QDir().mkpath(to);
    for (const SafeFileWriter::Step step : {SafeFileWriter::Step::Write, SafeFileWriter::Step::FinalFlush}) {
        ASSERT_TRUE(test::WriteAll(to + "network.dat", "old pool"));
        ASSERT_TRUE(test::WriteAll(to + "kvremote", "old program"));
        const qsizetype before = ui.Boxes().size();
        CopyHooks hooks;
        hooks.writeFault = [step](SafeFileWriter::Step at) { return at == step; };
        ui.QueueAnswer(MsgYes);  // go on after network.dat
        ui.QueueAnswer(MsgNo);   // stop after kvremote
        EXPECT_FALSE(CopyDeployFiles(ctx, InstallMode::Network, to, hooks));
        const QStringList texts = ui.BoxTexts().mid(before);
        ASSERT_EQ(texts.size(), 2);
        EXPECT_TRUE(texts[0].startsWith("An error has been encountered trying to copy\n\n" + ctx.pool.PoolPath +
                                        " to " + to + "network.dat.\n\nError number: 61 - "))
            << texts[0].toStdString();
        EXPECT_TRUE(texts[1].startsWith("An error has been encountered trying to copy\n\n" +
                                        folder.Path("tools/kvremote") + " to " + to +
                                        "kvremote.\n\nError number: 61 - "))
            << texts[1].toStdString();
        EXPECT_TRUE(texts[1].endsWith("\n\nContinue installation anyway?"));
        EXPECT_EQ(test::ReadAll(to + "network.dat"), "old pool");
        EXPECT_EQ(test::ReadAll(to + "kvremote"), "old program");
        EXPECT_EQ(QDir(to).entryList(QDir::Files | QDir::Hidden), (QStringList{"kvremote", "network.dat"}));
    }
}

TEST_F(DeploymentTest, ReadyToDeployChecksPairingsThenOffersSaveAs) {
    ctx.pool.Pairings.TeamNames[3].Set("");
    EXPECT_FALSE(ReadyToDeploy(ctx, [] { return true; }));
    EXPECT_EQ(ui.LastBox().text,
              "Not all of the pairings have been entered yet.\n\n"
              "You must have the pairings entered before you can deploy Korvalt Pro Remote.");
    ctx.pool.Pairings.TeamNames[3].Set("Team 4");

    ctx.pool.PoolPath = kUntitledPool;
    int saves = 0;
    EXPECT_FALSE(ReadyToDeploy(ctx, [&] {
        ++saves;
        return false;  // cancelled
    }));
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(ui.LastBox().text, "You must first save your pool to a file before you can deploy Korvalt Pro Remote.");
    EXPECT_TRUE(ReadyToDeploy(ctx, [&] {
        ctx.pool.PoolPath = folder.Path("saved.kv");
        return true;
    }));
    EXPECT_EQ(ui.Boxes().size(), 3);
}

TEST_F(DeploymentTest, MissingToolsFolderStopsWithTheMinimumVersionMessage) {
    qputenv("KV_REMOTE_DIR", folder.Path("nowhere").toLocal8Bit());
    EXPECT_FALSE(CheckRemoteTools(ctx));
    EXPECT_EQ(ui.LastBox().text,
              "It appears that you have installed the minimum version of Korvalt Pro because the Korvalt Pro Remote "
              "tools were not found.  The remote functionality requires the full installation of Korvalt Pro.");
}

// Where the pool takes entries, a folder of the organiser's own group, which holds no player, is
// refused, saying how to give it to the players' group; a folder to be made in a folder that
// hands down no group of players is refused before the question, saying how to make it by hand.
TEST_F(DeploymentTest, AFolderOfTheOrganisersOwnGroupTakesNoEntries) {
    const QString share = folder.Path("share");
    ASSERT_TRUE(QDir().mkpath(share));
    ASSERT_EQ(::chmod(QFile::encodeName(share).constData(), 03775), 0);
    const QString group = QString::fromLocal8Bit(::getgrgid(::getegid())->gr_name);
    // The superuser may give any group; another user, as a member of the group, which cannot be known.
    const QString giver =
        ::geteuid() == 0 ? "run " : "root, or you if you are a member of the players' group, can run ";
    // No group of players can be named here: the commands ask the reader to set it, and check it is
    // set before their first change.
    const QString kCheckGroup = QStringLiteral(R"w(: "${PLAYERS_GROUP:?set it to the players group}" && )w");
    const QString kUnnamedGroup = QStringLiteral(R"w("$PLAYERS_GROUP")w");
    const QString kSetGroup = QStringLiteral(" (with PLAYERS_GROUP set to the name of the players' group first)");
    EXPECT_EQ(EnsureNetworkFolder(ctx, share + "/"), std::nullopt);
    const QString made = folder.Path("made");
    EXPECT_EQ(EnsureNetworkFolder(ctx, made + "/"), std::nullopt);
    EXPECT_EQ(ui.BoxTexts(),
              (QStringList{
                  share +
                      " cannot be used to deploy Korvalt Pro Remote while players may submit entries: "
                      "its group, " +
                      group +
                      ", is your own, so no player could add an entry to it.\n\nTo give it to the "
                      "players' group as the deployment guide does, " +
                      giver + kCheckGroup + "chgrp " + kUnnamedGroup + " " + share + " && chmod 3775 " + share +
                      kSetGroup + ", or choose another folder.",
                  made +
                      " cannot be made to deploy Korvalt Pro Remote while players may submit entries: a "
                      "folder made in " +
                      ParentFolderOf(made) + " takes your own group, " + group +
                      ", so no player could add an entry to it.\n\nTo make it for the players' group as "
                      "the deployment guide does, " +
                      (::geteuid() == 0 ? "run " + kCheckGroup + "mkdir -p " + made + " && "
                                        : "run " + kCheckGroup + "mkdir -p " + made + ", then " + giver + kCheckGroup) +
                      "chgrp " + kUnnamedGroup + " " + made + " && chmod 3775 " + made + kSetGroup +
                      ", or choose another folder."}));
    EXPECT_FALSE(QFileInfo::exists(made));

    // A pool that takes no entries is deployed there.
    ctx.pool.Setup.AllowSubmitEntries.Set("N");
    EXPECT_EQ(EnsureNetworkFolder(ctx, share + "/"), share + "/");
    ui.QueueAnswer(MsgYes);
    EXPECT_EQ(EnsureNetworkFolder(ctx, made + "/"), made + "/");
    EXPECT_EQ(ui.BoxTexts().mid(2), QStringList{"The directory does not exist.  Would you like to create it?"});
}

// "Allow players to submit entries" ticked while deployed is taken only where the players' check
// can judge the folder: one not there, or one that is no longer safe, takes no entries, with the
// folder's own message, so that no copy written to it later offers entries nobody judged.
TEST_F(DeploymentTest, EntriesAreNotLetInWhereTheFolderCannotBeJudged) {
    const QString open = folder.Path("open");
    ASSERT_TRUE(QDir().mkpath(open));
    ASSERT_EQ(::chmod(QFile::encodeName(open).constData(), 0777), 0);
    const struct {
        QString folder;
        QString told;  // how the message starts
    } cases[] = {
        {folder.Path("gone"),
         "The connection to network path could not be made.\n\n" + folder.Path("gone") + "/ was not found."},
        {open, "The network folder " + open + "/ can no longer be used: other users may write to " + open},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        const qsizetype before = ui.Boxes().size();
        EXPECT_FALSE(PlayersMaySubmitAt(ctx, c.folder + "/"));
        ASSERT_EQ(ui.Boxes().size(), before + 1);
        EXPECT_TRUE(ui.LastBox().text.startsWith(c.told)) << ui.LastBox().text.toStdString();
    }
}

// The path rules, for a pool that takes no entries (whose players are every other user).
TEST_F(DeploymentTest, EnsureNetworkFolder) {
    ctx.pool.Setup.AllowSubmitEntries.Set("N");
    // Present: nothing asked.
    EXPECT_EQ(EnsureNetworkFolder(ctx, folder.Path() + "/"), folder.Path() + "/");
    // The root folder is judged as any other: the superuser's own.
    if (::geteuid() == 0) {
        EXPECT_EQ(EnsureNetworkFolder(ctx, "/"), "/");
    }
    EXPECT_TRUE(ui.Boxes().isEmpty());

    const QString made = folder.Path("share") + "/";
    ui.QueueAnswer(MsgNo);
    EXPECT_FALSE(EnsureNetworkFolder(ctx, made));
    EXPECT_EQ(ui.BoxTexts(), (QStringList{"The directory does not exist.  Would you like to create it?",
                                          "Unable to deploy Korvalt Pro Remote."}));
    EXPECT_FALSE(QFileInfo::exists(made));

    ui.QueueAnswer(MsgYes);
    EXPECT_EQ(EnsureNetworkFolder(ctx, made), made);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(folder.Path("share")).constData(), &st), 0);
    EXPECT_TRUE(st.st_mode & S_ISVTX);
    EXPECT_TRUE(st.st_mode & S_IWGRP);
    EXPECT_TRUE(st.st_mode & S_ISGID);

    ui.QueueAnswer(MsgYes);
    EXPECT_FALSE(EnsureNetworkFolder(ctx, folder.Path("no/parent") + "/"));
    EXPECT_TRUE(
        ui.LastBox().text.startsWith("An error has been encountered trying to install Korvalt Pro Remote.\n\n"
                                     "Error number: 76 - Path not found"))
        << ui.LastBox().text.toStdString();

    // Under a folder only the user may look into, the players (here every other user, the
    // folder's group being the user's own) could not reach it: refused, made or not.
    const QString closed = folder.Path("closed");
    ASSERT_TRUE(QDir().mkpath(closed + "/pool"));
    ASSERT_EQ(::chmod(QFile::encodeName(closed).constData(), 0700), 0);
    const QString unreached = " cannot be used to deploy Korvalt Pro Remote: other users may not look into " + closed +
                              ", so the players could not start kvremote or load the pool there.\n\nTo let " +
                              "them through, run chmod o+x " + closed + ", or choose another folder.";
    EXPECT_EQ(EnsureNetworkFolder(ctx, closed + "/pool/"), std::nullopt);
    EXPECT_EQ(ui.LastBox().text, closed + "/pool" + unreached);
    ui.QueueAnswer(MsgYes);
    EXPECT_EQ(EnsureNetworkFolder(ctx, closed + "/new/"), std::nullopt);
    EXPECT_EQ(ui.LastBox().text, closed + "/new" + unreached);
    // The refusal leaves the place as it was.
    EXPECT_EQ(test::FolderEntries(closed), QStringList{"pool"});
}

// A folder whose program and pool copy someone else could replace, or one under a folder that
// someone else could replace, is refused with the folder that fails and why. A new folder beside
// it is offered instead where the place beside it passes; the folders the guide sets up, and the
// user's own link to the user's own folder, are taken as they are.
TEST_F(DeploymentTest, AFolderOthersCouldTakeOverIsRefusedForANewOne) {
    ctx.pool.Setup.AllowSubmitEntries.Set("N");
    const QString mine = folder.Path("mine");
    ASSERT_TRUE(QDir().mkpath(mine));
    // A folder everybody may write without the sticky bit, with a folder of the user's in it.
    const QString shared = folder.Path("shared");
    ASSERT_TRUE(QDir().mkpath(shared + "/pool"));
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 0777), 0);
    const QString refused = " cannot be used to deploy Korvalt Pro Remote: ";
    const QString rule =
        "\n\nThe folder must be yours and every folder above it yours or root's; one that other users may write to "
        "needs the sticky bit, and a symbolic link on the way must be yours or root's.  Otherwise another user could "
        "put a program or a pool copy of their own in the players' way.\n\n";
    const QString unsticky =
        "other users may write to %1 and it lacks the sticky bit (give it the sticky bit: chmod +t %1).";
    const QString groupUnsticky =
        "other users may write to %1 through its group 61100, which the computer's account lists do not name, and it "
        "lacks the sticky bit (give it the sticky bit: chmod +t %1).";
    struct Case {
        const char* name;
        std::function<bool(const QString&)> make;  // none: the path is given as it stands
        QString why;                               // empty: the folder is taken as it is
        QString path = {};
        bool offered = true;
    };
    const auto withMode = [](mode_t mode) {
        return [mode](const QString& path) {
            return QDir().mkdir(path) && ::chmod(QFile::encodeName(path).constData(), mode) == 0;
        };
    };
    std::vector<Case> cases = {
        {"the user's own link to the user's own folder",
         [&](const QString& path) { return QFile::link(mine, path); },
         {}},
        {"everybody's write without the sticky bit", withMode(0777), unsticky},
        {"the organiser's own folder", withMode(0755), {}},
        {"the guide's folder", withMode(03775), {}},
        {"everybody's write with the sticky bit", withMode(01777), {}},
        {"a folder under one others may write", {}, unsticky.arg(shared), shared + "/pool", false},
        {"a new folder under one others may write", {}, unsticky.arg(shared), shared + "/new", false},
    };
    if (::geteuid() == 0) {
        // Write rights for a group others are in (a group of the user's own gives them nothing);
        // handing the folder to such a group needs the superuser.
        cases.push_back({"group write without the sticky bit",
                         [&](const QString& path) {
                             return withMode(0775)(path) &&
                                    ::chown(QFile::encodeName(path).constData(), -1, 61100) == 0;
                         },
                         groupUnsticky});
        cases.push_back({"another user's folder",
                         [&](const QString& path) {
                             return withMode(0755)(path) &&
                                    ::chown(QFile::encodeName(path).constData(), 61102, 61102) == 0;
                         },
                         "%1 belongs to user 61102."});
    }
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = c.path.isEmpty() ? folder.Path("share" + QString::number(++n)) : c.path;
        if (c.make) {
            ASSERT_TRUE(c.make(path));
        }
        const auto shown = [&, before = ui.Boxes().size()] { return ui.BoxTexts().mid(before); };
        if (c.why.isEmpty()) {
            EXPECT_EQ(EnsureNetworkFolder(ctx, path + "/"), path + "/");
            EXPECT_EQ(shown(), QStringList{});
            continue;
        }
        const QString why = path + refused + (c.why.contains("%1") ? c.why.arg(path) : c.why) + rule;
        if (!c.offered) {
            EXPECT_EQ(EnsureNetworkFolder(ctx, path + "/"), std::nullopt);
            EXPECT_EQ(shown(),
                      QStringList{why + "No new folder can be offered beside it.  Please choose another folder."});
            EXPECT_EQ(test::FolderEntries(shared), QStringList{"pool"});
            continue;
        }
        const QString question =
            why + "Would you like to create a new folder, " + path + "-2, and deploy there instead?";
        ui.QueueAnswer(MsgNo);
        EXPECT_EQ(EnsureNetworkFolder(ctx, path + "/"), std::nullopt);
        EXPECT_EQ(shown(), (QStringList{question, "Unable to deploy Korvalt Pro Remote."}));
        EXPECT_FALSE(QFileInfo::exists(path + "-2"));

        ui.QueueAnswer(MsgYes);
        EXPECT_EQ(EnsureNetworkFolder(ctx, path + "/"), path + "-2/");
        EXPECT_EQ(shown().mid(2), QStringList{question});
        EXPECT_EQ(ui.LastBox().title, "Deploy Korvalt Pro Remote");
        struct stat st {};
        ASSERT_EQ(::lstat(QFile::encodeName(path + "-2").constData(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        EXPECT_EQ(st.st_uid, ::geteuid());
        EXPECT_EQ(st.st_mode & 07777, 03775u);
        // A name taken already, by anything, is passed over for the next.
        ASSERT_TRUE(test::WriteAll(path + "-3", "a file"));
        ui.QueueAnswer(MsgNo);
        EXPECT_EQ(EnsureNetworkFolder(ctx, path + "/"), std::nullopt);
        ASSERT_EQ(shown().size(), 5);
        EXPECT_TRUE(shown()[3].endsWith(path + "-4, and deploy there instead?")) << shown()[3].toStdString();
    }
    if (::geteuid() != 0)
        KV_SKIP_SECURITY_CASE() << "a group's write and another user's folder not tried: handing folders to others "
                                   "needs the superuser";
}

TEST(DeploymentFolders, SeparatorRules) {
    EXPECT_EQ(FolderWithSeparator("/"), "/");
    EXPECT_EQ(FolderWithSeparator("/srv/pool"), "/srv/pool/");
    EXPECT_EQ(FolderWithoutSeparator("/srv/pool/"), "/srv/pool");
    EXPECT_EQ(FolderWithoutSeparator("/"), "/");
}

}  // namespace
}  // namespace kv
