// The shared network folder against a player who means harm, with real user ids: the organiser
// owns the folder, two players are in its group, and each runs as its own user (the test starts
// network_actor under each id). The folder is set up as the deployment guide says: made by Deploy
// via Network (or an existing folder), then given to the players' group by the guide's commands.
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "FakeUserInterface.h"
#include "FolderWatch.h"
#include "OtherUsers.h"
#include "RemotePicksFixture.h"
#include "TestSupport.h"
#include "core/AppContext.h"
#include "core/PoolFile.h"
#include "core/PoolImage.h"
#include "core/RemotePicksFile.h"
#include "core/TemplateRecord.h"
#include "platform/PathNames.h"
#include "platform/PathText.h"
#include "web/ui/Browser.h"

namespace kv {
namespace {

// Ids no account of a test machine has; the folders are the test's own.
constexpr uid_t kOrganiser = 61101;
constexpr uid_t kAnn = 61102;
constexpr uid_t kBob = 61103;
constexpr gid_t kPlayers = 61100;

using test::Chmod;
using test::Chown;
using test::Stat;
using User = test::TestUser;
const User kOrganiserUser{kOrganiser, kOrganiser, {kOrganiser}};
User Player(uid_t uid, mode_t umask = 022) {
    return {uid, uid, {uid, kPlayers}, umask};
}

// The test's users as the machine's account lists name them for the programs it runs: each with
// a group of their own, and the players' group holding the two players. sneak: one more account
// whose primary group is the organiser's own.
QStringList Accounts(bool sneak) {
    QStringList lines{"kvorganiser:x:61101:61101::/:/bin/false", "kvann:x:61102:61102::/:/bin/false",
                      "kvbob:x:61103:61103::/:/bin/false"};
    if (sneak) lines << "kvsneak:x:61104:61101::/:/bin/false";
    return lines;
}
// kvduo: the organiser and Ann; kvstale: the organiser and a name no account has.
const QStringList kGroups{"kvorganiser:x:61101:",
                          "kvann:x:61102:",
                          "kvbob:x:61103:",
                          "kvplayers:x:61100:kvann,kvbob",
                          "kvteam:x:61105:kvorganiser",
                          "kvduo:x:61106:kvorganiser,kvann",
                          "kvstale:x:61107:kvorganiser,kvnobody"};
constexpr gid_t kDuo = 61106;
constexpr gid_t kStale = 61107;

class SharedFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        const QString why = test::CannotPlayOtherUsers(dir.path());
        if (!why.isEmpty()) KV_SKIP_SECURITY_CASE() << why.toStdString();
        Chmod(dir.path(), 0755);
        // The organiser's own folder with the pool and two other files of theirs.
        home = dir.path() + "/organiser";
        ASSERT_TRUE(QDir().mkpath(home));
        test::SetUpRemotePool(ctx.pool, {"Carl"});
        ctx.pool.Setup.TemplateID = kCustomTemplateID;
        ctx.pool.PoolPath = home + "/pool.kv";
        ASSERT_TRUE(WritePoolFile(ctx, ctx.pool, ctx.pool.PoolPath, SaveMode::Normal, false));
        poolBytes = test::ReadAll(ctx.pool.PoolPath);
        ASSERT_TRUE(test::WriteAll(home + "/other.kv", "another pool of the organiser's"));
        ASSERT_TRUE(test::WriteAll(home + "/notes.txt", "the organiser's notes"));
        // The rights are set here, whatever the umask of the test's run.
        for (const QString& name : QDir(home).entryList(QDir::Files)) {
            Chown(home + "/" + name, kOrganiser, kOrganiser);
            Chmod(home + "/" + name, 0644);
        }
        Chown(home, kOrganiser, kOrganiser);
        Chmod(home, 0755);
        // The other users run a copy of the actor.
        actor = test::CopyForOtherUsers(QStringLiteral(KV_NETWORK_ACTOR), dir.path());
        ASSERT_FALSE(actor.isEmpty());
        // What deployment copies as the players' program.
        tools = dir.path() + "/tools";
        ASSERT_TRUE(QDir().mkpath(tools));
        ASSERT_TRUE(test::WriteAll(tools + "/kvremote", "#!/bin/sh\n"));
        Chmod(tools, 0755);
        Chmod(tools + "/kvremote", 0755);
        for (uid_t uid : {kOrganiser, kAnn, kBob}) {
            const QString h = dir.path() + "/home-" + QString::number(uid);
            ASSERT_TRUE(QDir().mkpath(h));
            Chown(h, uid, uid);
        }
        accounts = dir.path() + "/accounts";
        ASSERT_TRUE(QDir().mkpath(accounts));
        Chmod(accounts, 0755);
        lists = test::MakeAccountLists(accounts, Accounts(false), kGroups);
        ASSERT_TRUE(lists);
        // The shared folder is made in a folder of the organiser's, as on a file server, that hands
        // the players' group down to the folders made in it.
        ASSERT_TRUE(QDir().mkpath(dir.path() + "/srv"));
        Chown(dir.path() + "/srv", kOrganiser, kPlayers);
        Chmod(dir.path() + "/srv", 02755);
        net = dir.path() + "/srv/net";
    }

    // The network folder as the deployment guide sets it up: Deploy via Network makes it (or it
    // exists already), then the guide's chgrp and chmod give it to the players' group.
    void MakeNetworkFolder(bool byTheProgram = true, mode_t mode = GuidesMode()) {
        if (byTheProgram) {
            const QStringList made = Run(kOrganiserUser, {"mkfolder", net});
            ASSERT_EQ(made.last(), "ok") << made.join('\n').toStdString();
            EXPECT_EQ(Stat(net).st_mode & 07777, 03775u);
        } else {
            ASSERT_TRUE(QDir().mkpath(net));
            Chown(net, kOrganiser, kOrganiser);
        }
        ASSERT_EQ(::chown(QFile::encodeName(net).constData(), kOrganiser, kPlayers), 0);
        Chmod(net, mode);
    }

    // The mode of the guide's "chgrp <group> <folder> && chmod <mode> <folder>".
    static mode_t GuidesMode() {
        const QString guide = QString::fromUtf8(test::ReadAll(KV_DEPLOYMENT_GUIDE));
        const QRegularExpressionMatch m =
            QRegularExpression(R"(\nchgrp (\S+) (\S+) && chmod ([0-7]{4}) \2\n)").match(guide);
        EXPECT_TRUE(m.hasMatch()) << "the deployment guide sets up no shared folder";
        return m.hasMatch() ? static_cast<mode_t>(m.captured(3).toUInt(nullptr, 8)) : 0;
    }

    // A team folder of root's with the organiser's shared folder "pool" in it, set up as the
    // guide says; the pool's path. The deployment is still to be made.
    QString TeamFolderWithPool(const QString& team) {
        const QString pool = team + "/pool";
        EXPECT_TRUE(QDir().mkpath(pool));
        Chown(pool, kOrganiser, kPlayers);
        Chmod(pool, 03775);
        PlayersWrite(team, false);
        return pool;
    }
    // The team folder given to the players' group without the sticky bit, or kept root's alone.
    static void PlayersWrite(const QString& team, bool yes) {
        ASSERT_EQ(::chown(QFile::encodeName(team).constData(), 0, yes ? kPlayers : 0), 0);
        Chmod(team, yes ? 02775 : 0755);
    }

    // Starts network_actor (or program) as user.
    std::unique_ptr<QProcess> StartAs(const User& user, const QStringList& args, const QString& program = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", dir.path() + "/home-" + QString::number(user.uid));
        env.insert("KV_REMOTE_DIR", tools);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.remove("XDG_RUNTIME_DIR");
        // Under the process limit the leak checker of a sanitizer build, which needs a thread of its
        // own at the end, cannot run: the actor would fail for the checker alone.
        if (!args.isEmpty() && args.first() == "refuse-threads") {
            const QString asan = env.value("ASAN_OPTIONS");
            env.insert("ASAN_OPTIONS", (asan.isEmpty() ? QString() : asan + ":") + "detect_leaks=0");
        }
        return test::StartAsUser(user, program.isEmpty() ? actor : program, args, env, "/", lists);
    }
    // Waits for a started actor; its output lines (the last is the outcome).
    static QStringList Finish(QProcess& p, const QStringList& args) {
        EXPECT_TRUE(p.waitForFinished(test::kPatienceMs)) << args.join(' ').toStdString();
        EXPECT_EQ(p.exitCode(), 0) << args.join(' ').toStdString() << ": " << p.readAllStandardError().toStdString();
        QStringList lines = QString::fromLocal8Bit(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        if (lines.isEmpty()) lines << "no output";
        return lines;
    }
    // Runs network_actor as user; its output lines (the last is the outcome).
    QStringList Run(const User& user, const QStringList& args) { return Finish(*StartAs(user, args), args); }
    // A shell command as user, run by shell in folder (the test's folder by default); its exit status.
    int Shell(const User& user, const QString& command, const QString& shell = QStringLiteral("/bin/sh"),
              const QString& folder = {}) {
        const QString in = folder.isEmpty() ? dir.path() : folder;
        const std::unique_ptr<QProcess> p = StartAs(user, {"-c", "cd '" + in + "' && " + command}, shell);
        EXPECT_TRUE(p->waitForFinished(test::kPatienceMs)) << command.toStdString();
        return p->exitStatus() == QProcess::NormalExit ? p->exitCode() : -1;
    }
    QStringList AsRoot(const QStringList& args) { return Run({0, 0, {0}}, args); }

    QString Pool() const { return home + "/pool.kv"; }
    // A pool of the organiser's whose players submit no entries: its folder needs no players'
    // group.
    QString PoolTakingNoEntries() {
        const QString path = home + "/view.kv";
        ctx.pool.Setup.AllowSubmitEntries.Set("N");
        EXPECT_TRUE(WritePoolFile(ctx, ctx.pool, path, SaveMode::Normal, false));
        ctx.pool.Setup.AllowSubmitEntries.Set("Y");
        Chown(path, kOrganiser, kOrganiser);
        Chmod(path, 0644);
        return path;
    }
    QString Net(const QString& name) const { return net + "/" + name; }
    // The organiser's files as the test made them.
    void ExpectOrganisersFilesUntouched() {
        EXPECT_EQ(test::ReadAll(Pool()), poolBytes);
        EXPECT_EQ(test::ReadAll(home + "/other.kv"), "another pool of the organiser's");
        EXPECT_EQ(test::ReadAll(home + "/notes.txt"), "the organiser's notes");
        EXPECT_EQ(Stat(home + "/notes.txt").st_mode & 0111, 0u);
    }

    QTemporaryDir dir{test::TemporaryParentForOtherUsers() + "/kv-shared-XXXXXX"};
    test::FakeUserInterface ui;
    AppContext ctx{ui};
    QString actor, home, tools, net, accounts;
    // What the programs the test runs see as the machine's account lists.
    std::optional<test::AccountLists> lists;
    QByteArray poolBytes;
};

// A player's link in the folder, under the name of the message, the pool copy or the program,
// redirects none of the organiser's writes to a file of the organiser's.
TEST_F(SharedFolderTest, PlantedLinksOverwriteNothingOfTheOrganisers) {
    MakeNetworkFolder();
    const User ann = Player(kAnn);
    const QString refused = " is a symbolic link in a folder that other users can write to, so it is not followed.";

    ASSERT_EQ(Run(ann, {"link", Pool(), Net("NETWORK.MSG")}).last(), "ok");
    EXPECT_EQ(Run(kOrganiserUser, {"read-message", net}).last(),
              "failed: Error trying to read " + Net("NETWORK.MSG") +
                  ".\\n\\nError: 75/Path/File access error: not a file but a symbolic link that is not followed");
    EXPECT_EQ(Run(kOrganiserUser, {"message", net, "Pay by Friday"}).last(),
              "failed: Error trying to save " + Net("NETWORK.MSG") +
                  ".\\n\\nError: 75/Path/File access error: " + Net("NETWORK.MSG") + refused);

    ASSERT_EQ(Run(ann, {"link", home + "/other.kv", Net("network.dat")}).last(), "ok");
    const QStringList sync = Run(kOrganiserUser, {"sync", Pool(), net});
    EXPECT_EQ(sync, (QStringList{"box: Error trying to syncronize network files to:\\n\\n" + net +
                                     "/\\n\\nError: 75/Path/File access error: " + Net("network.dat") + refused,
                                 "failed"}));

    ASSERT_TRUE(QFile::remove(Net("network.dat")));
    ASSERT_EQ(Run(ann, {"link", home + "/notes.txt", Net("kvremote")}).last(), "ok");
    const QStringList deploy = Run(kOrganiserUser, {"deploy", Pool(), net});
    ASSERT_EQ(deploy.size(), 2) << deploy.join('\n').toStdString();
    EXPECT_TRUE(deploy.first().contains(Net("kvremote") + refused)) << deploy.first().toStdString();
    EXPECT_EQ(deploy.last(), "failed");
    ExpectOrganisersFilesUntouched();

    // Once the player's links are gone (the organiser owns the folder and removes them), the same
    // steps write the folder's own files, which no player may change.
    for (const char* name : {"NETWORK.MSG", "kvremote"}) ASSERT_TRUE(QFile::remove(Net(name)));
    EXPECT_EQ(Run(kOrganiserUser, {"message", net, "Pay by Friday"}).last(), "ok");
    EXPECT_EQ(Run(kOrganiserUser, {"deploy", Pool(), net}).last(), "ok");
    for (const char* name : {"NETWORK.MSG", "network.dat", "kvremote"}) {
        EXPECT_EQ(Stat(Net(name)).st_uid, kOrganiser) << name;
        EXPECT_EQ(Stat(Net(name)).st_mode & 022, 0u) << name;
        EXPECT_TRUE(Run(ann, {"overwrite", Net(name), "forged"}).last().startsWith("failed")) << name;
    }
    EXPECT_EQ(Run(ann, {"remote-message", net}).last(), "ok: Pay by Friday");
    ExpectOrganisersFilesUntouched();
}

// In a folder without the sticky bit a player may swap the pool copy for a link at any time: the
// deployment and every save refuse the folder, saying why, and write nothing of the organiser's.
TEST_F(SharedFolderTest, AFolderWithoutTheStickyBitIsNotWritten) {
    MakeNetworkFolder(false, 0775);
    EXPECT_EQ(Run(kOrganiserUser, {"deploy", Pool(), net}).last(), "failed");
    ASSERT_EQ(Run(Player(kAnn), {"swap", home + "/other.kv", Net("network.dat")}).last(), "ok");
    const QStringList sync = Run(kOrganiserUser, {"sync", Pool(), net});
    EXPECT_EQ(sync.last(), "failed");
    EXPECT_TRUE(sync.first().contains("Other users may write to " + net +
                                      " through its group kvplayers, which kvann belongs to, and it lacks the sticky "
                                      "bit"))
        << sync.first().toStdString();
    EXPECT_EQ(test::FolderEntries(net), QStringList{"network.dat"});
    ExpectOrganisersFilesUntouched();
}

// Run as the superuser, the writer replaces no device: a null device under the message's name
// stays one.
TEST_F(SharedFolderTest, TheSuperusersWriteReplacesNoDevice) {
    // A network folder of the superuser's own, in a folder of the superuser's.
    net = dir.path() + "/rootnet";
    ASSERT_TRUE(QDir().mkpath(net));
    ASSERT_EQ(::chown(QFile::encodeName(net).constData(), 0, kPlayers), 0);
    Chmod(net, 03775);
    ASSERT_EQ(::mknod(QFile::encodeName(Net("NETWORK.MSG")).constData(), S_IFCHR | 0666, makedev(1, 3)), 0);
    EXPECT_EQ(AsRoot({"message", net, "Pay by Friday"}).last(),
              "failed: Error trying to save " + Net("NETWORK.MSG") +
                  ".\\n\\nError: 75/Path/File access error: not a file but a device");
    EXPECT_TRUE(S_ISCHR(Stat(Net("NETWORK.MSG")).st_mode));
    EXPECT_EQ(AsRoot({"read-message", net}).last(),
              "failed: Error trying to read " + Net("NETWORK.MSG") +
                  ".\\n\\nError: 75/Path/File access error: not a file but a device");
}

// An entry is its player's alone until the organiser processes it, and the organiser's after:
// whatever the players' umask or the folder's default access list, no other player changes a
// pending or a processed entry, and one run of Process loads and marks every pending entry.
TEST_F(SharedFolderTest, EntriesAreTheirPlayersAloneAndProcessedInOneRun) {
    const bool acl = ::system("command -v setfacl >/dev/null 2>&1") == 0;
    struct Case {
        const char* name;
        mode_t umask;
        bool defaultAcl;
    };
    const Case cases[] = {
        {"umask 022", 022, false},
        {"umask 002", 002, false},
        {"default access list for the organiser", 022, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(net).removeRecursively();
        MakeNetworkFolder();
        if (c.defaultAcl) {
            if (!acl) {
                ADD_FAILURE() << "setfacl is not installed (package acl, in scripts/install-deps)";
                continue;
            }
            const QByteArray command =
                "setfacl -d -m u:" + QByteArray::number(kOrganiser) + ":rw " + QFile::encodeName(net);
            ASSERT_EQ(::system(command.constData()), 0);
        }
        const User ann = Player(kAnn, c.umask);
        const User bob = Player(kBob, c.umask);
        EXPECT_EQ(Run(kOrganiserUser, {"deploy", Pool(), net}).last(), "ok");
        ASSERT_EQ(Run(ann, {"submit", Pool(), net, "Ann"}).last(), "ok: " + Net("PICK0001.KVP"));
        ASSERT_EQ(Run(bob, {"submit", Pool(), net, "Bob"}).last(), "ok: " + Net("PICK0002.KVP"));
        ASSERT_EQ(Run(ann, {"submit", Pool(), net, "Ann 2"}).last(), "ok: " + Net("PICK0003.KVP"));
        for (const QString& entry : {Net("PICK0001.KVP"), Net("PICK0003.KVP")}) {
            EXPECT_EQ(Stat(entry).st_mode & 07777, 0644u);
            EXPECT_EQ(Run(bob, {"overwrite", entry, "Bob"}).last(), "failed: Permission denied");
        }
        EXPECT_EQ(Run(ann, {"overwrite", Net("PICK0002.KVP"), "Ann"}).last(), "failed: Permission denied");

        // Every pending entry in one run, without a message; each now the organiser's.
        EXPECT_EQ(Run(kOrganiserUser, {"process", Pool(), net}),
                  QStringList{"ok: 3 of 3 listed; players Carl,Ann,Ann 2,Bob"});
        for (int n = 1; n <= 3; ++n) {
            const QString entry = Net(PickFileName(n));
            const QByteArray bytes = test::ReadAll(entry);
            ASSERT_EQ(bytes.size(), 700);
            EXPECT_EQ(bytes.at(55), 'C');
            EXPECT_EQ(Stat(entry).st_uid, kOrganiser);
            EXPECT_EQ(Stat(entry).st_mode & 07777, 0644u);
            for (const User& player : {ann, bob})
                EXPECT_EQ(Run(player, {"overwrite", entry, "forged"}).last(), "failed: Permission denied");
            EXPECT_EQ(test::ReadAll(entry), bytes);
        }
    }
}

// One player fills the folder with junk: the organiser's listing gives one message, lists every
// junk file as Invalid so that it can be deleted, and once it is gone the players save again.
// A temporary that a save cut short left behind goes at the organiser's listing once it is old.
TEST_F(SharedFolderTest, JunkGivesOneMessageAndCanBeDeleted) {
    MakeNetworkFolder();
    const User ann = Player(kAnn);
    const User bob = Player(kBob);
    ASSERT_EQ(Run(bob, {"junk", net, "1", "9999"}).last(), "ok");
    const QStringList refused = Run(ann, {"submit", Pool(), net, "Ann"});
    EXPECT_EQ(refused.first(),
              "box: Then number of pick sheets on the network has exceed the 10,000 limit.  Please "
              "contact your pool administrator.\\n\\nEvery number is taken by a file or other name in the network "
              "folder.  No entry can be submitted until the pool administrator clears the folder of the entries that "
              "are no longer needed.");
    ASSERT_EQ(Run(bob, {"stale", Net(".kv-0a1b.tmp"), "7200"}).last(), "ok");
    ASSERT_EQ(Run(bob, {"stale", Net(".kv-2c3d.tmp"), "60"}).last(), "ok");

    const QStringList deleted = Run(kOrganiserUser, {"delete-invalid", Pool(), net});
    ASSERT_EQ(deleted.size(), 2) << deleted.join('\n').toStdString();
    EXPECT_TRUE(deleted[0].startsWith("box: 9999 files in the network folder cannot be loaded."))
        << deleted[0].toStdString();
    EXPECT_EQ(deleted[1], "ok: 9999 of 9999 listed; players Carl");
    EXPECT_EQ(test::FolderEntries(net), QStringList{".kv-2c3d.tmp"});
    EXPECT_EQ(Run(ann, {"submit", Pool(), net, "Ann"}).last(), "ok: " + Net("PICK0001.KVP"));
}

// A player plants a link, a FIFO, a socket and folders under entries' names: each takes a number
// from the other players, and each is an Invalid line in the organiser's listing, with one
// message. The organiser's Delete removes each without following it; a folder of the player's
// holding a file of theirs stays, with a message, and the guide's rename frees its name.
TEST_F(SharedFolderTest, NamesLikeEntriesAreListedAndTheOrganiserDeletesThem) {
    MakeNetworkFolder();
    const User ann = Player(kAnn);
    ASSERT_EQ(Run(ann, {"link", Pool(), Net("PICK0001.KVP")}).last(), "ok");
    ASSERT_EQ(Run(ann, {"fifo", Net("PICK0002.KVP")}).last(), "ok");
    ASSERT_EQ(Run(ann, {"mkdir", Net("PICK0003.KVP")}).last(), "ok");
    ASSERT_EQ(Run(ann, {"socket", Net("PICK0004.KVP")}).last(), "ok");
    ASSERT_EQ(Run(ann, {"mkdir", Net("PICK0005.KVP"), "junk"}).last(), "ok");
    // The players' numbering passes over every one of them.
    EXPECT_EQ(Run(Player(kBob), {"submit", Pool(), net, "Bob"}).last(), "ok: " + Net("PICK0006.KVP"));

    const QStringList deleted = Run(kOrganiserUser, {"delete-invalid", Pool(), net});
    ASSERT_EQ(deleted.size(), 3) << deleted.join('\n').toStdString();
    EXPECT_EQ(deleted[0],
              "box: 5 files in the network folder cannot be loaded.  They are listed as \"Invalid\" so that they can "
              "be deleted.\\n\\nPICK0001.KVP is a symbolic link that is not followed, not a file.\\nPICK0002.KVP is a "
              "FIFO (named pipe), not a file.\\nPICK0003.KVP is a folder, not a file.\\nPICK0004.KVP is a socket or "
              "other special file, not a file.\\nPICK0005.KVP is a folder, not a file.");
    EXPECT_EQ(deleted[1], "box: An error occurred trying to delete " + Net("PICK0005.KVP") +
                              ".\\n\\nError: 75/Path/File access error\\n\\nPICK0005.KVP is a folder that belongs to "
                              "kvann: only its owner or the system administrator may remove the files in it.  "
                              "Renaming it within the network folder frees its name at once.\\n\\nThe other 4 "
                              "selected names were deleted.");
    EXPECT_EQ(deleted[2], "ok: 4 of 6 listed; players Carl");
    EXPECT_EQ(test::FolderEntries(net), (QStringList{"PICK0005.KVP", "PICK0006.KVP"}));
    ExpectOrganisersFilesUntouched();

    // The organiser cannot empty a player's folder, but may rename it within the folder they own,
    // which frees the number; its owner removes it.
    EXPECT_NE(Shell(kOrganiserUser, "rm -r srv/net/PICK0005.KVP 2>/dev/null"), 0);
    EXPECT_EQ(Shell(kOrganiserUser, "mv srv/net/PICK0005.KVP srv/net/planted"), 0);
    EXPECT_EQ(Run(Player(kBob), {"submit", Pool(), net, "Bob 2"}).last(), "ok: " + Net("PICK0001.KVP"));
    EXPECT_EQ(Shell(ann, "rm -r srv/net/planted"), 0);
    EXPECT_EQ(test::FolderEntries(net), (QStringList{"PICK0001.KVP", "PICK0006.KVP"}));
}

// Why Deploy via Network refuses a folder, after the clause that names the folder that fails.
const QString kDeployRule =
    "\\n\\nThe folder must be yours and every folder above it yours or root's; one that other users may write to "
    "needs the sticky bit, and a symbolic link on the way must be yours or root's.  Otherwise another user could put "
    "a program or a pool copy of their own in the players' way.";

// Deploy via Network judges the whole path to the folder: a folder a player made first in a shared
// place, a player's link as the folder or on the way to it, a folder others may write without the
// sticky bit, or one under such a parent is refused, naming the folder that fails. A new folder
// beside it is offered only where the place beside it passes; the guide's folder and a new folder
// in a shared place that passes are taken.
TEST_F(SharedFolderTest, DeployRefusesAPathAPlayerCouldTakeOver) {
    // A team folder everybody may add to, as /tmp is, that hands the players' group down, and one
    // the players may write without the sticky bit.
    const QString team = dir.path() + "/team";
    ASSERT_TRUE(QDir().mkpath(team));
    ASSERT_EQ(::chown(QFile::encodeName(team).constData(), 0, kPlayers), 0);
    Chmod(team, 03777);
    const QString team2 = dir.path() + "/team2";
    ASSERT_TRUE(QDir().mkpath(team2 + "/pool2"));
    Chown(team2 + "/pool2", kOrganiser, kPlayers);
    Chmod(team2 + "/pool2", 03775);
    ASSERT_EQ(::chown(QFile::encodeName(team2).constData(), 0, kPlayers), 0);
    Chmod(team2, 02775);
    const User ann = Player(kAnn);
    ASSERT_EQ(Run(ann, {"mkdir", team + "/kvremote"}).last(), "ok");
    ASSERT_EQ(Run(ann, {"link", dir.path() + "/home-" + QString::number(kAnn), team + "/pool"}).last(), "ok");
    ASSERT_EQ(Run(ann, {"mkdir", team + "/maldir"}).last(), "ok");
    ASSERT_EQ(Run(ann, {"link", team + "/maldir", team + "/malparent"}).last(), "ok");
    // The superuser's link in Ann's home to the guide's folder: the way to it passes through her
    // folder.
    MakeNetworkFolder();
    const QString annsHome = dir.path() + "/home-" + QString::number(kAnn);
    const QString annsLink = annsHome + "/pool";
    ASSERT_EQ(::symlink(QFile::encodeName(net).constData(), QFile::encodeName(annsLink).constData()), 0);
    // The organiser's own links whose targets lead nowhere further: the path ends at the team
    // folder, root's, where the players' program and pool copy would go.
    ASSERT_EQ(Run(kOrganiserUser, {"link", ".", team + "/here"}).last(), "ok");
    ASSERT_EQ(Run(kOrganiserUser, {"link", "./.", team + "/there"}).last(), "ok");
    const QString open = dir.path() + "/srv/open";
    ASSERT_EQ(Run(kOrganiserUser, {"mkdir", open}).last(), "ok");
    Chown(open, kOrganiser, kPlayers);
    Chmod(open, 0775);
    const QString refused = " cannot be used to deploy Korvalt Pro Remote: ";
    const QString theirLink = " is a symbolic link that kvann made, who chose where it leads.";
    // Said with who may mend it: the organiser's own folder lacks only the sticky bit, root's is root's.
    const QString unsticky =
        "other users may write to %1 through its group kvplayers, which kvann belongs to, and it lacks the sticky bit "
        "%2.";
    const QString rootsTeam2 = unsticky.arg(team2, "(it belongs to root)");
    const struct {
        QString folder;
        QString why;
        bool offered;  // a new folder beside it
    } cases[] = {
        {team + "/kvremote", team + "/kvremote belongs to kvann.", true},
        {team + "/pool", team + "/pool" + theirLink, true},
        {open, unsticky.arg(open, "(give it the sticky bit: chmod +t " + open + ")"), true},
        {team + "/malparent/pool", team + "/malparent" + theirLink, false},
        {team + "/here", team + " belongs to root.", true},
        {team + "/there", team + " belongs to root.", true},
        {team2 + "/pool", rootsTeam2, false},
        {team2 + "/pool2", rootsTeam2, false},
        {annsLink,
         net + " (where " + annsLink + " leads) belongs to kvorganiser, but the way to it passes through " + annsHome +
             ", which belongs to kvann.",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        const QString box = "box: " + c.folder + refused + c.why + kDeployRule + "\\n\\n";
        if (c.offered) {
            EXPECT_EQ(Run(kOrganiserUser, {"turn-on", Pool(), c.folder}),
                      (QStringList{
                          box + "Would you like to create a new folder, " + c.folder + "-2, and deploy there instead?",
                          "box: Unable to deploy Korvalt Pro Remote.", "failed"}));
        } else {
            // Nothing to answer: no folder is offered, and none is made.
            EXPECT_EQ(Run(kOrganiserUser, {"turn-on", Pool(), c.folder, "yes"}),
                      (QStringList{box + "No new folder can be offered beside it.  Please choose another folder.",
                                   "failed"}));
        }
    }
    EXPECT_EQ(test::FolderEntries(team + "/kvremote"), QStringList{});
    EXPECT_EQ(test::FolderEntries(team + "/maldir"), QStringList{});
    EXPECT_FALSE(QFileInfo::exists(team + "/kvremote/network.dat") || QFileInfo::exists(team + "/network.dat"));
    EXPECT_EQ(test::FolderEntries(annsHome), QStringList{"pool"});
    EXPECT_EQ(test::FolderEntries(net), QStringList{});
    EXPECT_EQ(test::FolderEntries(open), QStringList{});
    EXPECT_EQ(test::FolderEntries(team2), QStringList{"pool2"});
    EXPECT_EQ(test::FolderEntries(team2 + "/pool2"), QStringList{});

    // Yes: a new folder of the organiser's beside the player's, which no player can change.
    const QStringList fresh = Run(kOrganiserUser, {"turn-on", Pool(), team + "/kvremote", "yes"});
    EXPECT_EQ(fresh.last(), "ok: " + team + "/kvremote-2/");
    EXPECT_EQ(Stat(team + "/kvremote-2").st_uid, kOrganiser);
    EXPECT_EQ(Stat(team + "/kvremote-2").st_mode & 07777, 03775u);
    EXPECT_TRUE(Run(ann, {"overwrite", team + "/kvremote-2/kvremote", "forged"}).last().startsWith("failed"));
    // A new folder in the shared place, and the folder the guide sets up, are taken as they are.
    EXPECT_EQ(
        Run(kOrganiserUser, {"turn-on", Pool(), team + "/safe"}),
        (QStringList{"box: The directory does not exist.  Would you like to create it?", "ok: " + team + "/safe/"}));
    MakeNetworkFolder();
    EXPECT_EQ(Run(kOrganiserUser, {"turn-on", Pool(), net}), QStringList{"ok: " + net + "/"});
    ExpectOrganisersFilesUntouched();
}

// A group is another user whenever an account other than the organiser's is in it, by the
// group's list or by its primary group: the organiser's folder of their own group (0775, as under
// umask 002) with another account that has that group as primary group could be renamed aside by
// that account, which could then put its own program there. Deploy via Network refuses a new
// folder in it and the folder itself, naming the group's other account, and offers no new folder
// in it; with no other account in the group, and for a group whose one member is the organiser,
// both are taken for a pool that takes no entries.
TEST_F(SharedFolderTest, DeployRefusesAFolderWhoseGroupIsAnotherAccountsPrimaryGroup) {
    const QString sneak = dir.path() + "/srv/sneak";
    ASSERT_TRUE(QDir().mkpath(sneak));
    Chown(sneak, kOrganiser, kOrganiser);
    Chmod(sneak, 0775);
    const QString team = dir.path() + "/srv/team1";
    ASSERT_TRUE(QDir().mkpath(team));
    Chown(team, kOrganiser, 61105);
    Chmod(team, 0775);
    const QString refused = " cannot be used to deploy Korvalt Pro Remote: other users may write to " + sneak +
                            " through its group kvorganiser, which kvsneak belongs to, and it lacks the sticky bit "
                            "(give it the sticky bit: chmod +t " +
                            sneak + ")." + kDeployRule + "\\n\\n";
    lists = test::MakeAccountLists(accounts, Accounts(true), kGroups);
    ASSERT_TRUE(lists);
    // The folders of the organiser's own group take no entries.
    const QString pool = PoolTakingNoEntries();
    EXPECT_EQ(Run(kOrganiserUser, {"turn-on", pool, sneak + "/pool2", "yes"}),
              (QStringList{"box: " + sneak + "/pool2" + refused +
                               "No new folder can be offered beside it.  Please choose another folder.",
                           "failed"}));
    // The folder itself: a new folder beside it, in the organiser's own folder, may be offered.
    EXPECT_EQ(Run(kOrganiserUser, {"turn-on", pool, sneak}),
              (QStringList{"box: " + sneak + refused + "Would you like to create a new folder, " + sneak +
                               "-2, and deploy there instead?",
                           "box: Unable to deploy Korvalt Pro Remote.", "failed"}));
    EXPECT_EQ(test::FolderEntries(sneak), QStringList{});
    EXPECT_FALSE(QFileInfo::exists(sneak + "-2"));

    lists = test::MakeAccountLists(accounts, Accounts(false), kGroups);
    ASSERT_TRUE(lists);
    EXPECT_EQ(
        Run(kOrganiserUser, {"turn-on", pool, sneak + "/pool2"}),
        (QStringList{"box: The directory does not exist.  Would you like to create it?", "ok: " + sneak + "/pool2/"}));
    EXPECT_EQ(Run(kOrganiserUser, {"turn-on", pool, sneak}), QStringList{"ok: " + sneak + "/"});
    EXPECT_EQ(
        Run(kOrganiserUser, {"turn-on", pool, team + "/pool"}),
        (QStringList{"box: The directory does not exist.  Would you like to create it?", "ok: " + team + "/pool/"}));
    ExpectOrganisersFilesUntouched();
}

// The players' program checks the path to the pool's folder as the organiser's does, trusting the
// folder's owner as the organiser: once the team folder above it lets the players' group write
// without the sticky bit, and once Ann has renamed the organiser's folder aside and put her own
// pool and message in its place, Bob's program loads no pool from it, shows no message from it and
// writes no entry into it; it names the folder that fails and the player who may write there, and
// asks him to tell the organiser. Once the folder is Ann's, Bob's program cannot tell her from
// the organiser but for the group they share above it, which it does not take for theirs alone.
TEST_F(SharedFolderTest, ThePlayersProgramUsesNothingOfAPoolFolderAPlayerCouldReplace) {
    const QString team2 = dir.path() + "/team2";
    const QString pool = TeamFolderWithPool(team2);
    const User ann = Player(kAnn);
    const User bob = Player(kBob);
    ASSERT_EQ(Run(kOrganiserUser, {"turn-on", Pool(), pool}).last(), "ok: " + pool + "/");
    ASSERT_EQ(Run(kOrganiserUser, {"message", pool, "Pay by Friday"}).last(), "ok");
    EXPECT_EQ(Run(bob, {"load-pool", pool}), QStringList{"ok: " + pool + "/network.dat"});
    EXPECT_EQ(Run(bob, {"remote-message", pool}).last(), "ok: Pay by Friday");
    // Ann's own pool, as she would make it with a pool manager of her own.
    const QString hers = dir.path() + "/home-" + QString::number(kAnn) + "/hers.kv";
    ctx.pool.Setup.TourneyName.Set("Ann's Pool");
    ASSERT_TRUE(WritePoolFile(ctx, ctx.pool, hers, SaveMode::Normal, false));
    Chown(hers, kAnn, kAnn);

    // after: what follows for a folder whose owner the program cannot tell from another player.
    const auto expectNothingUsed = [&](const char* when, const QString& other, const QString& after = {}) {
        SCOPED_TRACE(when);
        const QString refusal = "box: The pool in " + pool + " is not used: other users may write to " + team2 +
                                " through its group kvplayers, which " + other +
                                ", and it lacks the sticky bit (it belongs to root).\\n\\nAnother user could have "
                                "put a pool, a message or a program of their own there, so nothing is read from that "
                                "folder and no entry is written to it.  Please tell the pool's organiser." +
                                after;
        EXPECT_EQ(Run(bob, {"load-pool", pool}), (QStringList{refusal, "failed"}));
        EXPECT_EQ(Run(bob, {"remote-message", pool}), (QStringList{refusal, "failed"}));
        EXPECT_EQ(Run(bob, {"submit", Pool(), pool, "Bob"}), (QStringList{refusal, "failed"}));
        EXPECT_FALSE(test::FolderEntries(pool).contains("PICK0001.KVP"));
    };
    PlayersWrite(team2, true);
    expectNothingUsed("the parent lost its protection", "kvann belongs to");
    // Ann puts her folder in the organiser's folder's place.
    ASSERT_EQ(Shell(ann, "mv '" + pool + "' '" + team2 + "/aside' && mkdir '" + pool + "' && chmod 755 '" + pool +
                             "' && cp '" + hers + "' '" + pool +
                             "/network.dat' && printf 'Send your fee to "
                             "ann@example.org' > '" +
                             pool + "/NETWORK.MSG'"),
              0);
    expectNothingUsed("the folder swapped", "you and kvann, the owner of the pool's folder, belong to",
                      "\\n\\nIf the pool's organiser deployed Korvalt Remote in " + pool +
                          ", start that copy instead: it loads the pool, since the organiser's own copy in the folder "
                          "shows whose the folder is.");
    EXPECT_EQ(test::FolderEntries(pool), (QStringList{"NETWORK.MSG", "network.dat"}));
    EXPECT_EQ(test::FolderEntries(team2 + "/aside"), (QStringList{"NETWORK.MSG", "kvremote", "network.dat"}));
}

// Delete goes on past the names it cannot remove: over 9,999 selected names, a player's folders
// among them (first in the list), every other name goes, and one message names the folders left
// (ten of them, then how many more) and the rename that frees a name.
TEST_F(SharedFolderTest, DeleteRemovesEveryOtherNameAndNamesThePlayersFolders) {
    MakeNetworkFolder();
    const User ann = Player(kAnn);
    for (int n = 1; n <= 12; ++n) ASSERT_EQ(Run(ann, {"mkdir", Net(PickFileName(n)), "junk"}).last(), "ok");
    ASSERT_EQ(Run(ann, {"junk", net, "13", "9999"}).last(), "ok");

    const QStringList deleted = Run(kOrganiserUser, {"delete-all", Pool(), net});
    ASSERT_EQ(deleted.size(), 3) << deleted.join('\n').toStdString();
    EXPECT_TRUE(deleted[0].startsWith("box: 9999 files in the network folder cannot be loaded."))
        << deleted[0].toStdString();
    QString named;
    for (int n = 1; n <= 10; ++n)
        named += "\\n" + PickFileName(n) + ":  Error: 75/Path/File access error  (a folder that belongs to kvann)";
    EXPECT_EQ(deleted[1], "box: 12 of the 9999 selected names could not be deleted:\\n" + named +
                              "\\n... and 2 more.\\n\\nA folder that belongs to another user holds files that only its "
                              "owner or the system administrator may remove.  Renaming it within the network folder "
                              "frees its name at once.\\n\\nThe other 9987 selected names were deleted.");
    EXPECT_EQ(deleted[2], "ok: 9987 of 9999 listed; players Carl");
    QStringList left;
    for (int n = 1; n <= 12; ++n) left << PickFileName(n);
    EXPECT_EQ(test::FolderEntries(net), left);
    ExpectOrganisersFilesUntouched();
}

// The shared folder lies in a team folder; after deployment the team folder is given to the
// players' group without the sticky bit, and a player renames the deployed folder aside and makes
// one of her own in its place, with her program, pool copy, message and entry. Nothing of the
// organiser's uses it: the listing, Process and Delete (also when the swap comes after the
// listing), the message, the save's copy (the pool itself is saved), the pool's opening and a new
// deployment there each name the folder and whose it is now, and nothing of hers is read, written
// or removed.
TEST_F(SharedFolderTest, AFolderSwappedAfterDeploymentIsUsedByNothing) {
    const QString team2 = dir.path() + "/team2";
    const QString pool = TeamFolderWithPool(team2);
    const User ann = Player(kAnn);
    ASSERT_EQ(Run(kOrganiserUser, {"turn-on", Pool(), pool}).last(), "ok: " + pool + "/");
    ASSERT_EQ(Run(kOrganiserUser, {"message", pool, "Pay by Friday"}).last(), "ok");
    ASSERT_EQ(Run(ann, {"submit", Pool(), pool, "Ann"}).last(), "ok: " + pool + "/PICK0001.KVP");
    const QString aside = team2 + "/pool-aside";
    const auto swap = [&] {
        PlayersWrite(team2, true);
        ASSERT_EQ(
            Shell(ann, "mv '" + pool + "' '" + aside + "' && mkdir '" + pool + "' && cp '" + aside +
                           "/PICK0001.KVP' '" + pool + "/' && echo hers > '" + pool + "/kvremote' && echo hers > '" +
                           pool + "/network.dat' && echo hers > '" + pool + "/NETWORK.MSG'"),
            0);
    };
    const QString unsticky = " through its group kvplayers, which kvann belongs to, and it lacks the sticky bit";
    const QString changed =
        "The network folder " + pool + "/ can no longer be used: other users may write to " + team2 + unsticky +
        " (it belongs to root); " + pool +
        " belongs to kvann now.\\n\\nAnother user could put files of their own there, so nothing is read from it, "
        "written to it or deleted in it as long as this is so: every use of the folder checks it again.  To use "
        "another folder, deploy again (Remote > Deploy via Network).";
    const QStringList refused{"box: " + changed, "failed: the folder was refused"};

    // Listed while the folder passed; the swap comes before Process or Delete is pressed.
    int round = 0;
    for (const char* action : {"process", "delete-all"}) {
        SCOPED_TRACE(action);
        const QStringList args{action, Pool(), pool, "pause"};
        const std::unique_ptr<QProcess> organiser = StartAs(kOrganiserUser, args);
        ASSERT_TRUE(organiser->waitForReadyRead(test::kPatienceMs));
        EXPECT_EQ(organiser->readLine().trimmed(), "listed");
        swap();
        organiser->write("go\n");
        organiser->closeWriteChannel();
        EXPECT_EQ(Finish(*organiser, args), refused);
        // The player puts the organiser's folder back, and the team folder is as it was.
        ASSERT_EQ(Shell(ann, "mv '" + pool + "' '" + team2 + "/used-" + QString::number(++round) + "' && mv '" + aside +
                                 "' '" + pool + "'"),
                  0);
        PlayersWrite(team2, false);
        EXPECT_EQ(test::ReadAll(pool + "/PICK0001.KVP").at(55), 'I');
    }

    swap();
    const QString saved = home + "/saved.kv";
    const struct {
        QStringList args;
        QStringList output;
    } uses[] = {
        {{"process", Pool(), pool}, refused},
        {{"delete-all", Pool(), pool}, refused},
        {{"read-message", pool}, {"failed: " + changed}},
        {{"message", pool, "Pay by Monday"}, {"failed: " + changed}},
        {{"sync", Pool(), pool},
         {"box: Error trying to syncronize network files to:\\n\\n" + pool + "/\\n\\nOther users may write to " +
              team2 + unsticky + " (it belongs to root); " + pool +
              " belongs to kvann now.\\n\\nNothing is written to that folder as long as this is so: every save checks "
              "it again.  Your pool itself was saved: only network.dat, the players' copy of it, was not brought up "
              "to date.",
          "failed"}},
        {{"open", Pool(), pool, home + "/opened.kv"}, {"box: " + changed, "ok"}},
        {{"turn-on", Pool(), pool, "yes"},
         {"box: " + pool + " cannot be used to deploy Korvalt Pro Remote: other users may write to " + team2 +
              unsticky + " (it belongs to root); " + pool + " belongs to kvann now." + kDeployRule +
              "\\n\\nNo new folder can be offered beside it.  Please choose another folder.",
          "failed"}},
    };
    for (const auto& use : uses) {
        SCOPED_TRACE(use.args.first().toStdString());
        EXPECT_EQ(Run(kOrganiserUser, use.args), use.output);
    }
    // The save itself went through: only the players' copy was refused.
    const QStringList save = Run(kOrganiserUser, {"save", Pool(), pool, saved});
    EXPECT_EQ(save.last(), "ok: the pool was saved");
    ASSERT_EQ(save.size(), 2);
    EXPECT_TRUE(save.first().startsWith("box: Error trying to syncronize network files to:"))
        << save.first().toStdString();
    EXPECT_TRUE(QFileInfo(saved).isFile());

    // Hers as she left it; nothing was read as the organiser's entry or message.
    EXPECT_EQ(test::FolderEntries(pool), (QStringList{"NETWORK.MSG", "PICK0001.KVP", "kvremote", "network.dat"}));
    for (const char* name : {"NETWORK.MSG", "kvremote", "network.dat"}) {
        EXPECT_EQ(test::ReadAll(pool + "/" + name), "hers\n") << name;
        EXPECT_EQ(Stat(pool + "/" + name).st_uid, kAnn) << name;
    }
    EXPECT_EQ(test::ReadAll(pool + "/PICK0001.KVP").at(55), 'I');
    EXPECT_EQ(Stat(pool + "/PICK0001.KVP").st_uid, kAnn);
    // The organiser's own folder, set aside, is as deployment left it.
    EXPECT_EQ(test::FolderEntries(aside), (QStringList{"NETWORK.MSG", "PICK0001.KVP", "kvremote", "network.dat"}));
    ExpectOrganisersFilesUntouched();
}

// A file with a second name (a hard link, made here by the superuser: the system may forbid a
// player to link a file of the organiser's) is never taken as the organiser's: not as the message,
// by either program, nor as the pool copy, nor as an entry, listed or processed.
TEST_F(SharedFolderTest, AFileWithASecondNameIsNotTheOrganisers) {
    MakeNetworkFolder();
    ASSERT_EQ(Run(kOrganiserUser, {"deploy", Pool(), net}).last(), "ok");
    const User ann = Player(kAnn);
    const User bob = Player(kBob);
    ASSERT_EQ(Run(ann, {"submit", Pool(), net, "Ann"}).last(), "ok: " + Net("PICK0001.KVP"));
    EXPECT_EQ(Stat(Net("PICK0001.KVP")).st_nlink, 1u);
    ASSERT_EQ(Run(kOrganiserUser, {"process", Pool(), net}).last(), "ok: 1 of 1 listed; players Carl,Ann");
    const auto secondName = [](const QString& file, const QString& name) {
        ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(name).constData()), 0)
            << name.toStdString();
    };
    const QString twoNames =
        "Error: 75/Path/File access error: a file with 2 names (hard links), so it may be "
        "another file given this name";

    // The organiser's processed entry as the message.
    secondName(Net("PICK0001.KVP"), Net("NETWORK.MSG"));
    EXPECT_EQ(Run(bob, {"remote-message", net}),
              (QStringList{"box: Error trying to read " + Net("NETWORK.MSG") + ".\\n\\n" + twoNames +
                               "\\n\\nThe pool's organiser can fix this by saving the pool or by writing the message "
                               "again.",
                           "failed"}));
    EXPECT_EQ(Run(kOrganiserUser, {"read-message", net}).last(),
              "failed: not theirs: " + Net("NETWORK.MSG") +
                  " has more than one name (a hard link), so it may be another file given the message's name: it is "
                  "not taken as your message.\\n\\nDo you want to replace it with a message of your own?");
    // The organiser's own message takes its place; the entry stays as it was.
    const QByteArray entry = test::ReadAll(Net("PICK0001.KVP"));
    EXPECT_EQ(Run(kOrganiserUser, {"message", net, "Pay by Friday"}).last(), "ok");
    EXPECT_EQ(Run(bob, {"remote-message", net}).last(), "ok: Pay by Friday");
    EXPECT_EQ(test::ReadAll(Net("PICK0001.KVP")), entry);

    // Another pool of the organiser's as the pool copy, on the network or on a pick disk.
    for (const char* name : {"network.dat", "tourney.dat"}) {
        SCOPED_TRACE(name);
        QFile::remove(Net(name));
        secondName(home + "/other.kv", Net(name));
        const QString fix = name == QStringLiteral("network.dat") ? "saving the pool" : "making the pick disk again";
        EXPECT_EQ(Run(bob, {"load-pool", net}),
                  (QStringList{"box: Error trying to open " + Net(name) + ".\\n\\n" + twoNames +
                                   "\\n\\nThe pool's organiser can fix this by " + fix + ".",
                               "failed"}));
        ASSERT_TRUE(QFile::remove(Net(name)));
    }

    // The organiser's own network.dat given a second name in a player's home (where the system lets
    // players link files they do not own) or by a backup with hard links: the players cannot load
    // the pool until the organiser's next use of the folder, which writes it again as a file of one
    // name and says why.
    ASSERT_EQ(Run(kOrganiserUser, {"sync", Pool(), net}).last(), "ok");
    secondName(Net("network.dat"), dir.path() + "/home-" + QString::number(kAnn) + "/copy.dat");
    EXPECT_EQ(Run(bob, {"load-pool", net}).last(), "failed");
    const QStringList listed = Run(kOrganiserUser, {"delete-invalid", Pool(), net});
    ASSERT_EQ(listed.size(), 2) << listed.join('\n').toStdString();
    EXPECT_TRUE(listed.first().startsWith("box: network.dat in the network folder " + net +
                                          "/ had a second name elsewhere on the disk (a hard link"))
        << listed.first().toStdString();
    EXPECT_EQ(Stat(Net("network.dat")).st_nlink, 1u);
    EXPECT_EQ(Stat(Net("network.dat")).st_uid, kOrganiser);
    EXPECT_EQ(Run(bob, {"load-pool", net}), QStringList{"ok: " + Net("network.dat")});

    // An entry with a second name is listed as Invalid and never processed; one that gets a second
    // name after the listing is passed over when processed.
    ASSERT_EQ(Run(bob, {"submit", Pool(), net, "Bob"}).last(), "ok: " + Net("PICK0002.KVP"));
    ASSERT_EQ(Run(ann, {"submit", Pool(), net, "Ann 2"}).last(), "ok: " + Net("PICK0003.KVP"));
    secondName(Net("PICK0002.KVP"), dir.path() + "/srv/bobs-entry");
    const QStringList args{"process", Pool(), net, "pause"};
    const std::unique_ptr<QProcess> organiser = StartAs(kOrganiserUser, args);
    ASSERT_TRUE(organiser->waitForReadyRead(test::kPatienceMs));
    EXPECT_EQ(organiser->readLine().trimmed(),
              "box: PICK0002.KVP is a file with more than one name (a hard link), so it may be another file given an "
              "entry's name: it is not loaded.  Its player can submit the entry again.\\n\\nThis file will be "
              "skipped.");
    EXPECT_EQ(organiser->readLine().trimmed(), "listed");
    secondName(Net("PICK0003.KVP"), dir.path() + "/srv/anns-entry");
    organiser->write("go\n");
    organiser->closeWriteChannel();
    EXPECT_EQ(Finish(*organiser, args),
              (QStringList{"box: The entry for Ann has already been processed.\\n\\nDo you want to process it again?",
                           "box: 1 entry was skipped and not processed:\\n\\nPICK0003.KVP is a file with more than one "
                           "name (a hard link): its player can submit the entry again.",
                           "ok: 0 of 3 listed; players Carl"}));
    for (const char* name : {"PICK0002.KVP", "PICK0003.KVP"}) EXPECT_EQ(test::ReadAll(Net(name)).at(55), 'I') << name;
    ExpectOrganisersFilesUntouched();
}

// Deploy via Network judges "Allow players to submit entries" as the window shows it, saved or
// not, and the players' copy it writes offers just that: unticked, a folder of the organiser's own
// group (0775, as under umask 002) is taken and every player is told the wizard is shut off, never
// sent through it to a submit that fails; ticked, the guide's folder is taken and every player
// submits. The copy written again at the organiser's next use of the folder (its second name, a
// backup's hard link, dropped) and the save's copy offer the same.
TEST_F(SharedFolderTest, ThePlayersCopyOffersTheEntriesTheCheckJudged) {
    const QString submitted = "box: Your entry has been submitted.\\n\\nYour pick sheet will now be displayed.";
    const QString shutOff = "box: Sorry, but the administrator has shut off the Pick Sheet Wizard.";
    const struct {
        const char* box;  // as the window shows it; the pool as saved says the other
        bool guides;      // the guide's folder, else one of the organiser's own group
    } cases[] = {{"unticked", false}, {"ticked", true}};
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        const bool ticked = c.box == QStringLiteral("ticked");
        net = dir.path() + "/srv/entries-" + QString::number(++n);
        const QString pool = home + "/entries-" + QString::number(n) + ".kv";
        ctx.pool.Setup.AllowSubmitEntries.SetFlag(!ticked);
        ASSERT_TRUE(WritePoolFile(ctx, ctx.pool, pool, SaveMode::Normal, false));
        Chown(pool, kOrganiser, kOrganiser);
        Chmod(pool, 0644);
        if (c.guides) {
            MakeNetworkFolder();
        } else {
            ASSERT_TRUE(QDir().mkpath(net));
            Chown(net, kOrganiser, kOrganiser);
            Chmod(net, 0775);
        }
        const auto offered = [&] {
            auto copy = std::make_unique<kv::Pool>();
            EXPECT_TRUE(ReadPoolImage(test::ReadAll(Net("network.dat")), *copy).Ok());
            return !copy->Setup.AllowSubmitEntries.Is("N");
        };
        // A player's Enter Your Picks in the players' program deployed there.
        const auto enter = [&](const QString& id) {
            const QStringList args{"remote-submit", id};
            return Finish(*StartAs(Player(kAnn), args, Net("network_actor")), args);
        };
        const QString pick = Net("PICK0001.KVP");
        const QStringList player =
            ticked ? QStringList{submitted, "ok: " + pick} : QStringList{shutOff, "failed: no wizard"};

        ASSERT_EQ(Run(kOrganiserUser, {"turn-on", pool, net, c.box}), QStringList{"ok: " + net + "/"});
        EXPECT_EQ(offered(), ticked);
        ASSERT_EQ(Run(kOrganiserUser, {"copy", actor, Net("network_actor")}).last(), "ok");
        EXPECT_EQ(enter("Ann"), player);

        // A backup gives the copy a second name: the organiser's next listing writes it again.
        ASSERT_EQ(::link(QFile::encodeName(Net("network.dat")).constData(),
                         QFile::encodeName(net + "-backup.dat").constData()),
                  0);
        const QStringList listed = Run(kOrganiserUser, {"process", pool, net, c.box});
        EXPECT_TRUE(listed.first().startsWith("box: network.dat in the network folder " + net + "/ had a second name"))
            << listed.join('\n').toStdString();
        EXPECT_TRUE(listed.last().startsWith("ok: ")) << listed.join('\n').toStdString();
        EXPECT_EQ(Stat(Net("network.dat")).st_nlink, 1u);
        EXPECT_EQ(offered(), ticked);
        QFile::remove(pick);
        EXPECT_EQ(enter("Ann"), player);

        // The save keeps the box as the window shows it, and so does its copy.
        EXPECT_EQ(Run(kOrganiserUser, {"save", pool, net, home + "/saved.kv", c.box}).last(), "ok: the pool was saved");
        EXPECT_EQ(offered(), ticked);
    }
}

// Folders a player made under the names the organiser's programs write stop the deployment and the
// message, and the organiser cannot remove them; the guide's rename frees the names, and the
// programs then write their files.
TEST_F(SharedFolderTest, PlantedFoldersAreClearedAsTheGuideSays) {
    const QString guide = QString::fromUtf8(test::ReadAll(KV_DEPLOYMENT_GUIDE));
    const QRegularExpressionMatch m = QRegularExpression(R"(\nmv /srv/pool/kvremote /srv/pool/(\S+)\n)").match(guide);
    ASSERT_TRUE(m.hasMatch()) << "the deployment guide says nothing of a planted folder";
    MakeNetworkFolder();
    const User ann = Player(kAnn);
    const QStringList names{"kvremote", "network.dat", "NETWORK.MSG"};
    for (const QString& name : names) ASSERT_EQ(Run(ann, {"mkdir", Net(name), "junk"}).last(), "ok");
    EXPECT_EQ(Run(kOrganiserUser, {"deploy", Pool(), net}).last(), "failed");
    EXPECT_TRUE(Run(kOrganiserUser, {"message", net, "Pay by Friday"}).last().startsWith("failed"));
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_NE(Shell(kOrganiserUser, "rm srv/net/" + name + " 2>/dev/null"), 0);
        EXPECT_NE(Shell(kOrganiserUser, "rm -r srv/net/" + name + " 2>/dev/null"), 0);
        const QString aside = QString(m.captured(1)).replace("kvremote", name);
        EXPECT_EQ(Shell(kOrganiserUser, "mv srv/net/" + name + " srv/net/" + aside), 0);
    }
    EXPECT_EQ(Run(kOrganiserUser, {"deploy", Pool(), net}).last(), "ok");
    EXPECT_EQ(Run(kOrganiserUser, {"message", net, "Pay by Friday"}).last(), "ok");
    for (const QString& name : names) EXPECT_EQ(Stat(Net(name)).st_uid, kOrganiser) << name.toStdString();
    // Their owner removes them for good.
    EXPECT_EQ(Shell(ann, "rm -r srv/net/planted-*"), 0);
    EXPECT_EQ(test::FolderEntries(net), (QStringList{"NETWORK.MSG", "kvremote", "network.dat"}));
    ExpectOrganisersFilesUntouched();
}

// A player deletes their own pending entry after the organiser's listing: Process loads every
// other entry and then names the one it passed over.
TEST_F(SharedFolderTest, ProcessGoesOnWhenAPlayerRemovesTheirEntryAfterTheListing) {
    MakeNetworkFolder();
    const User ann = Player(kAnn);
    const User bob = Player(kBob);
    EXPECT_EQ(Run(kOrganiserUser, {"deploy", Pool(), net}).last(), "ok");
    ASSERT_EQ(Run(ann, {"submit", Pool(), net, "Ann"}).last(), "ok: " + Net("PICK0001.KVP"));
    ASSERT_EQ(Run(bob, {"submit", Pool(), net, "Bob"}).last(), "ok: " + Net("PICK0002.KVP"));
    ASSERT_EQ(Run(ann, {"submit", Pool(), net, "Ann 2"}).last(), "ok: " + Net("PICK0003.KVP"));

    const QStringList args{"process", Pool(), net, "pause"};
    const std::unique_ptr<QProcess> organiser = StartAs(kOrganiserUser, args);
    ASSERT_TRUE(organiser->waitForReadyRead(test::kPatienceMs));
    EXPECT_EQ(organiser->readLine().trimmed(), "listed");
    EXPECT_EQ(Run(bob, {"remove", Net("PICK0003.KVP")}).last(), "failed: Operation not permitted");
    EXPECT_EQ(Run(ann, {"remove", Net("PICK0001.KVP")}).last(), "ok");
    organiser->write("go\n");
    organiser->closeWriteChannel();
    EXPECT_EQ(Finish(*organiser, args),
              (QStringList{"box: 1 entry was skipped and not processed:\\n\\nError trying to read PICK0001.KVP.  "
                           "Error: 53/File not found",
                           "ok: 2 of 3 listed; players Carl,Ann 2,Bob"}));
    EXPECT_EQ(test::ReadAll(Net("PICK0002.KVP")).at(55), 'C');
    EXPECT_EQ(test::ReadAll(Net("PICK0003.KVP")).at(55), 'C');
}

// The programs as built, deployed by the organiser into the shared folder, and a folder of the
// marker plugins (one in each folder Qt takes plugins from) and another of nothing that a player
// may copy from.
class DeployedProgramTest : public SharedFolderTest {
protected:
    void SetUp() override {
        SharedFolderTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ctx.pool.Setup.TourneyName.Set("Office Pool");
        ASSERT_TRUE(WritePoolFile(ctx, ctx.pool, Pool(), SaveMode::Normal, false));
        Chown(Pool(), kOrganiser, kOrganiser);
        for (const char* program : {"kvremote", "kvpool"}) {
            const QString built = program == QStringLiteral("kvremote") ? KV_KVREMOTE_PATH : KV_KVPOOL_PATH;
            QFile::remove(tools + "/" + program);
            ASSERT_TRUE(QFile::copy(built, tools + "/" + program));
            Chmod(tools + "/" + program, 0755);
        }
        plugins = dir.path() + "/plugins";
        for (const char* sub : {"platforms", "platformthemes", "platforminputcontexts", "styles", "imageformats",
                                "iconengines", "printsupport"}) {
            ASSERT_TRUE(QDir().mkpath(plugins + "/" + sub));
            Chmod(plugins + "/" + sub, 0755);
            ASSERT_TRUE(QFile::copy(QStringLiteral(KV_MARKER_PLUGINS) + "/" + sub + "/libkvmarker.so",
                                    plugins + "/" + sub + "/libkvmarker.so"));
            Chmod(plugins + "/" + sub + "/libkvmarker.so", 0755);
        }
        Chmod(plugins, 0755);
        markers = dir.path() + "/markers";
        ASSERT_TRUE(QDir().mkpath(markers));
        Chmod(markers, 01777);
    }

    QString Home(uid_t uid) const { return dir.path() + "/home-" + QString::number(uid); }
    // The marker plugins that ran, by folder and user id.
    QStringList Ran() const { return test::FolderEntries(markers); }

    QString plugins, markers;
};

// A player puts a plugin in every plugin folder beside the deployed players' program, then a
// qt.conf and a qt6.conf naming a folder of their own: first one full of plugins, then an empty
// one. Another player's and the organiser's start of the program load none of it, and the
// program starts on the pool as always.
TEST_F(DeployedProgramTest, NothingAPlayerPutsBesideThePlayersProgramRuns) {
    MakeNetworkFolder();
    ASSERT_EQ(Run(kOrganiserUser, {"deploy", Pool(), net}).last(), "ok");
    const User ann = Player(kAnn);
    const QString theirs = Home(kAnn) + "/plugins";
    const QString empty = Home(kAnn) + "/empty";
    ASSERT_EQ(Run(ann, {"copy", plugins, theirs}).last(), "ok");
    ASSERT_EQ(Run(ann, {"mkdir", empty}).last(), "ok");
    struct Stage {
        const char* name;
        QStringList plugins;  // plugin folders Ann copies beside the program
        QString confFolder;   // the folder her qt.conf and qt6.conf name; none when empty
    };
    const Stage stages[] = {
        {"plugins beside the program", QDir(plugins).entryList(QDir::Dirs | QDir::NoDotAndDotDot), {}},
        {"a qt.conf naming a folder of plugins", {}, theirs},
        {"a qt.conf naming an empty folder", {}, empty},
    };
    for (const Stage& stage : stages) {
        SCOPED_TRACE(stage.name);
        for (const QString& ran : Ran()) QFile::remove(markers + "/" + ran);
        for (const QString& sub : stage.plugins)
            ASSERT_EQ(Run(ann, {"copy", plugins + "/" + sub, Net(sub)}).last(), "ok") << sub.toStdString();
        if (!stage.confFolder.isEmpty()) {
            const QString conf = "[Paths]\nPrefix=" + stage.confFolder + "\nPlugins=" + stage.confFolder + "\n";
            for (const char* name : {"qt.conf", "qt6.conf"})
                ASSERT_EQ(Run(ann, {"write", Net(name), conf}).last(), "ok");
        }
        for (const User& user : {Player(kBob), kOrganiserUser}) {
            EXPECT_EQ(Run(user, {"start", Net("kvremote"), markers}).last(), "kvremote: Office Pool");
        }
        EXPECT_EQ(Ran(), QStringList());
    }

    // The markers are plugins Qt loads in that session: from a plugin folder Bob names himself.
    EXPECT_EQ(Run(Player(kBob), {"start", Net("kvremote"), markers, theirs}).last(), "kvremote: Office Pool");
    const QString bob = QString::number(kBob);
    EXPECT_TRUE(Ran().contains("platforms-" + bob) && Ran().contains("platformthemes-" + bob))
        << Ran().join(' ').toStdString();
}

// A shared folder whose name is not UTF-8 (an old share's, a removable disk's), reached through a
// link: Deploy via Network deploys through the link, and the players' program deployed there,
// started without an argument, finds its pool by the link it was started through. The folder's
// own name as a chooser gives it (the byte decoded to U+FFFD) is refused aloud, naming it, and
// nothing is made under it.
TEST_F(DeployedProgramTest, ASharedFolderWhoseNameIsNotUtf8IsUsedThroughALink) {
    const QByteArray latin = QFile::encodeName(dir.path() + "/srv/") + "lat\xe9";
    const test::RemovedAtEnd removed(latin);
    ASSERT_EQ(::mkdir(latin.constData(), 0755), 0);
    ASSERT_EQ(::chown(latin.constData(), kOrganiser, kPlayers), 0);
    ASSERT_EQ(::chmod(latin.constData(), GuidesMode()), 0);
    const QString link = dir.path() + "/srv/pools";
    ASSERT_EQ(::symlink("lat\xe9", QFile::encodeName(link).constData()), 0);
    Chown(link, kOrganiser, kOrganiser);

    ASSERT_EQ(Run(kOrganiserUser, {"turn-on", Pool(), link, "yes"}).last(), "ok: " + link + "/");
    EXPECT_EQ(test::FolderEntries(link), (QStringList{"kvremote", "network.dat"}));
    for (const User& user : {Player(kAnn), kOrganiserUser})
        EXPECT_EQ(Run(user, {"start", link + "/kvremote", markers}).last(), "kvremote: Office Pool");

    const QString decoded = QFile::decodeName(latin);
    EXPECT_EQ(Run(kOrganiserUser, {"turn-on", Pool(), decoded, "yes"}),
              (QStringList{"box: " + decoded + " cannot be reached: the name of " + dir.path() +
                               "/srv/lat\\xE9 is not UTF-8 text, which the programs cannot use (a link to it with a "
                               "name in UTF-8 can be used).\\n\\nPlease choose another folder.",
                           "failed"}));
    EXPECT_EQ(test::FolderEntries(dir.path() + "/srv"), QStringList{"pools"});
}

// A shared folder whose path the pool cannot store (a Cyrillic name; an accent written apart from
// its letter, as names made on other systems often are), set up as the guide says, is reached
// through the link its message names: the message's own command, pasted into a root shell in a
// folder holding files named like the words of the path, makes the link and touches nothing else.
// Deploy via Network deploys through the link, the players' program started through the link or
// in the folder itself loads the pool and submits (into the folder, known by what it is), Process
// loads the entries, and the save and its copy keep the link's path.
TEST_F(DeployedProgramTest, ASharedFolderThePoolCannotStoreIsUsedThroughTheLinkItsMessageNames) {
    const QString decoys = dir.path() + "/decoys";
    for (const QString& name : {QString::fromUtf8("\u041f\u0443\u043b Ann's"), QString::fromUtf8("Cafe\u0301 d'Ann")}) {
        SCOPED_TRACE(name.toStdString());
        const QString folder = dir.path() + "/srv/" + name;
        ASSERT_TRUE(QDir().mkpath(folder));
        Chown(folder, kOrganiser, kPlayers);
        Chmod(folder, GuidesMode());
        // The way round, as Select Folder says it where the folder is chosen.
        QString message;
        EXPECT_EQ(NetworkFolderFromTyped(folder + "/kvremote", &message), std::nullopt);
        const QRegularExpressionMatch advised =
            QRegularExpression(
                R"(\n\nTo deploy there, reach it through a link whose name the pool can store: run (.+), )"
                R"(then choose (.+)/kvremote\.$)")
                .match(message);
        ASSERT_TRUE(advised.hasMatch()) << message.toStdString();
        const QString link = advised.captured(2);
        QDir(decoys).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(decoys));
        const QStringList words = QString(folder + " " + link).split(QRegularExpression("[ /']"), Qt::SkipEmptyParts);
        for (const QString& word : words) ASSERT_TRUE(test::WriteAll(decoys + "/" + word, "decoy"));
        const QStringList decoyFiles = test::FolderEntries(decoys);
        const std::unique_ptr<QProcess> root =
            StartAs({0, 0, {0}}, {"-c", "cd '" + decoys + "' && " + advised.captured(1)}, "/bin/bash");
        ASSERT_TRUE(root->waitForFinished(test::kPatienceMs));
        EXPECT_EQ(root->exitCode(), 0) << root->readAllStandardError().toStdString();
        EXPECT_EQ(QFileInfo(link).symLinkTarget(), folder);
        EXPECT_EQ(test::FolderEntries(decoys), decoyFiles);
        for (const QString& word : decoyFiles) EXPECT_EQ(test::ReadAll(decoys + "/" + word), "decoy");

        ASSERT_EQ(Run(kOrganiserUser, {"turn-on", Pool(), link}), QStringList{"ok: " + link + "/"});
        for (const QString& started : {link, folder})
            for (const User& user : {Player(kAnn), kOrganiserUser})
                EXPECT_EQ(Run(user, {"start", started + "/kvremote", markers}).last(), "kvremote: Office Pool");
        ASSERT_EQ(Run(kOrganiserUser, {"copy", actor, link + "/network_actor"}).last(), "ok");
        const struct {
            User player;
            QString id, started;
        } entries[] = {{Player(kAnn), "Ann", link}, {Player(kBob), "Bob", folder}};
        int n = 0;
        for (const auto& entry : entries) {
            const QStringList args{"remote-submit", entry.id};
            EXPECT_EQ(Finish(*StartAs(entry.player, args, entry.started + "/network_actor"), args),
                      (QStringList{"box: Your entry has been submitted.\\n\\nYour pick sheet will now be displayed.",
                                   "ok: " + folder + "/PICK000" + QString::number(++n) + ".KVP"}));
        }
        EXPECT_EQ(Run(kOrganiserUser, {"process", Pool(), link}).last(), "ok: 2 of 2 listed; players Carl,Ann,Bob");
        const QString saved = home + "/saved.kv";
        EXPECT_EQ(Run(kOrganiserUser, {"save", Pool(), link, saved}).last(), "ok: the pool was saved");
        for (const QString& file : {saved, folder + "/network.dat"}) {
            auto kept = std::make_unique<kv::Pool>();
            ASSERT_TRUE(ReadPoolImage(test::ReadAll(file), *kept).Ok()) << file.toStdString();
            EXPECT_EQ(kept->Setup.NetworkFolder.Trimmed(), link + "/") << file.toStdString();
        }
    }
}

using test::FolderWatch;

// A player who may add folders beside a pool's folder whose name is not UTF-8 makes its lookalike:
// the name that decoding the real one and encoding it again gives (the byte become U+FFFD), with a
// pool copy and a message of her own and links to the organiser's programs. Another player starts
// the organiser's programs in the real folder: through the organiser's link they load the
// organiser's pool and the entry goes to the organiser's folder; by the real path, or through a
// link of his own to the program file, the program says it cannot name its folder and loads
// nothing. Nothing in the lookalike is opened, and no entry goes there.
TEST_F(DeployedProgramTest, ALookalikeOfAPoolFolderWhoseNameIsNotUtf8IsNeverUsed) {
    const QString team = dir.path() + "/team";
    ASSERT_TRUE(QDir().mkpath(team));
    ASSERT_EQ(::chown(QFile::encodeName(team).constData(), 0, kPlayers), 0);
    Chmod(team, 03775);
    const QByteArray latin = QFile::encodeName(team) + "/off\xe9";
    const QByteArray twin = QFile::encodeName(team) + "/off\xef\xbf\xbd";
    const test::RemovedAtEnd removedLatin(latin);
    const test::RemovedAtEnd removedTwin(twin);
    ASSERT_EQ(::mkdir(latin.constData(), 0755), 0);
    ASSERT_EQ(::chown(latin.constData(), kOrganiser, kOrganiser), 0);
    ASSERT_EQ(::mkdir((latin + "/pool").constData(), 0755), 0);
    ASSERT_EQ(::chown((latin + "/pool").constData(), kOrganiser, kPlayers), 0);
    ASSERT_EQ(::chmod((latin + "/pool").constData(), GuidesMode()), 0);
    const QString link = team + "/offlink";
    ASSERT_EQ(::symlink("off\xe9", QFile::encodeName(link).constData()), 0);
    Chown(link, kOrganiser, kOrganiser);
    const QString pool = link + "/pool";
    ASSERT_EQ(Run(kOrganiserUser, {"turn-on", Pool(), pool}).last(), "ok: " + pool + "/");
    ASSERT_EQ(Run(kOrganiserUser, {"message", pool, "Pay by Friday"}).last(), "ok");
    // The organiser's copy of the actor plays the players' program in the folder.
    ASSERT_EQ(Run(kOrganiserUser, {"copy", actor, pool + "/network_actor"}).last(), "ok");

    // Ann's lookalike, named as decoding names the real folder.
    const User ann = Player(kAnn);
    const QString lookalike = QFile::decodeName(twin) + "/pool";
    ASSERT_EQ(QFile::encodeName(lookalike), twin + "/pool");
    ctx.pool.Setup.TourneyName.Set("Ann's Pool");
    const QString hers = dir.path() + "/hers.kv";
    ASSERT_TRUE(WritePoolFile(ctx, ctx.pool, hers, SaveMode::Normal, false));
    Chmod(hers, 0644);
    ASSERT_EQ(Run(ann, {"mkdir", QFile::decodeName(twin)}).last(), "ok");
    ASSERT_EQ(Run(ann, {"mkdir", lookalike}).last(), "ok");
    // Every player may submit there, as in the organiser's folder (the mode Ann would give it).
    Chmod(lookalike, 01777);
    ASSERT_EQ(Run(ann, {"copy", hers, lookalike + "/network.dat"}).last(), "ok");
    ASSERT_EQ(Run(ann, {"write", lookalike + "/NETWORK.MSG", "Send your picks to ann@example.org"}).last(), "ok");
    for (const char* program : {"kvremote", "network_actor"})
        ASSERT_EQ(Run(ann, {"link", pool + "/" + program, lookalike + "/" + program}).last(), "ok");
    // Bob's own link to the organiser's program file, in a folder of his own.
    const User bob = Player(kBob);
    const QString bobsBin = Home(kBob) + "/bin";
    ASSERT_EQ(Run(bob, {"mkdir", bobsBin}).last(), "ok");
    ASSERT_EQ(Run(bob, {"link", pool + "/network_actor", bobsBin + "/network_actor"}).last(), "ok");

    FolderWatch watch({twin, twin + "/pool"});
    EXPECT_EQ(Run(bob, {"start", pool + "/kvremote", markers}).last(), "kvremote: Office Pool");
    EXPECT_EQ(Finish(*StartAs(bob, {"remote-start"}, pool + "/network_actor"), {"remote-start"}),
              QStringList{"ok: " + pool + "/network.dat: Office Pool"});
    EXPECT_EQ(Finish(*StartAs(bob, {"remote-submit", "Bob"}, pool + "/network_actor"), {"remote-submit"}),
              (QStringList{"box: Your entry has been submitted.\\n\\nYour pick sheet will now be displayed.",
                           "ok: " + pool + "/PICK0001.KVP"}));
    const QString unnamable = "box: Korvalt Remote cannot look for its pool in " + team +
                              "/off\\xE9/pool: the name of that folder is not UTF-8 text, so the program cannot open "
                              "files in it.\\n\\nPlease start Korvalt Remote through a link to that folder whose name "
                              "is UTF-8 text, or tell the pool's organiser.";
    const struct {
        const char* name;
        QString command;
    } unnamed[] = {
        {"by the real path", "exec \"$(printf '%s/off\\351/pool/network_actor' '" + team + "')\" remote-submit Bob"},
        {"through his own link on PATH", "PATH='" + bobsBin + "':/usr/bin:/bin exec network_actor remote-submit Bob"},
    };
    for (const auto& run : unnamed) {
        SCOPED_TRACE(run.name);
        EXPECT_EQ(Finish(*StartAs(bob, {"-c", run.command}, "/bin/sh"), {run.command}),
                  (QStringList{unnamable, "failed: no pool copy"}));
    }
    test::ExpectUntouched(watch);
    EXPECT_EQ(test::FolderEntries(lookalike), (QStringList{"NETWORK.MSG", "kvremote", "network.dat", "network_actor"}));
    EXPECT_EQ(test::FolderEntries(pool).filter(QRegularExpression("^PICK")), QStringList{"PICK0001.KVP"});
}

// The shared folder lies in a team folder players may add to: a data folder a player makes
// beside the programs' copies (../share/kvpool, where an installed program finds its data) is
// not taken for the programs' data.
TEST_F(DeployedProgramTest, AProgramCopyTakesNoDataAPlayerPutsBesideIt) {
    // Refused the planted data, a copy of a program built here falls back on the source tree's,
    // which the test's users can reach only when no folder above the tree keeps them out.
    if (Shell(Player(kBob), "test -r '" KV_SOURCE_DATA_DIR "/TEMPLATE.DAT'") != 0)
        KV_SKIP_SECURITY_CASE() << "other users cannot read " KV_SOURCE_DATA_DIR
                                   " (a private folder above the source tree)";
    ASSERT_EQ(::chown(QFile::encodeName(dir.path() + "/srv").constData(), kOrganiser, kPlayers), 0);
    Chmod(dir.path() + "/srv", 03775);
    MakeNetworkFolder(false);
    ASSERT_EQ(Run(kOrganiserUser, {"copy", tools + "/kvpool", Net("kvpool")}).last(), "ok");
    const QString planted = dir.path() + "/srv/share/kvpool";
    const User ann = Player(kAnn);
    ASSERT_EQ(Run(ann, {"mkdir", dir.path() + "/srv/share"}).last(), "ok");
    ASSERT_EQ(Run(ann, {"mkdir", planted}).last(), "ok");
    ASSERT_EQ(Run(ann, {"write", planted + "/TEMPLATE.DAT", "a player's templates"}).last(), "ok");
    for (const User& user : {Player(kBob), kOrganiserUser}) {
        const QStringList lines = Run(user, {"start", Net("kvpool"), markers});
        const QStringList data = lines.filter(QRegularExpression("^kvpool: data folder "));
        ASSERT_EQ(data.size(), 1) << lines.join('\n').toStdString();
        EXPECT_FALSE(data.first().contains(dir.path() + "/srv/")) << data.first().toStdString();
    }
}

// The pool copy beside the players' program is the organiser's: one a player put there (a link
// to a pool of their own, a copy of their own, a folder), as network.dat or as tourney.dat, is
// refused with a message that names it and says what is wrong with it.
TEST_F(SharedFolderTest, ThePlayersProgramLoadsOnlyTheOrganisersPoolCopy) {
    MakeNetworkFolder();
    const User ann = Player(kAnn);
    const QString mine = dir.path() + "/home-" + QString::number(kAnn) + "/mine.kv";
    ASSERT_EQ(Run(ann, {"copy", Pool(), mine}).last(), "ok");
    const QString refused = "box: Error trying to open %1.\\n\\nError: 75/Path/File access error: %2";
    struct Case {
        const char* name;
        QStringList plant;  // what Ann does
        QString box;
    };
    const Case cases[] = {
        {"a link to a pool of the player's",
         {"link", mine, Net("network.dat")},
         refused.arg(Net("network.dat"), "not a file but a symbolic link that is not followed")},
        {"a copy of the player's",
         {"copy", mine, Net("network.dat")},
         refused.arg(Net("network.dat"), "owned by kvann, not by the owner of the folder")},
        {"a folder", {"mkdir", Net("network.dat")}, refused.arg(Net("network.dat"), "not a file but a folder")},
        {"a copy of the player's as tourney.dat",
         {"copy", mine, Net("tourney.dat")},
         refused.arg(Net("tourney.dat"), "owned by kvann, not by the owner of the folder")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(net).removeRecursively();
        MakeNetworkFolder();
        ASSERT_EQ(Run(ann, c.plant).last(), "ok");
        EXPECT_EQ(Run(Player(kBob), {"load-pool", net}), (QStringList{c.box, "failed"}));
    }

    // The organiser's copy, once the player's is gone, loads for every player.
    QDir(net).removeRecursively();
    MakeNetworkFolder();
    ASSERT_EQ(Run(kOrganiserUser, {"sync", Pool(), net}).last(), "ok");
    for (const User& user : {Player(kBob), ann})
        EXPECT_EQ(Run(user, {"load-pool", net}), QStringList{"ok: " + Net("network.dat")});
}

// A message a player wrote into the folder is not the organiser's: the organiser's Message button
// says whose it is and offers to replace it rather than showing it as the current message, and the
// organiser's own message then takes its place.
TEST_F(SharedFolderTest, APlayersMessageIsNotTakenForTheOrganisers) {
    MakeNetworkFolder();
    ASSERT_EQ(Run(Player(kAnn), {"write", Net("NETWORK.MSG"), "Send your picks to ann@example.org"}).last(), "ok");
    EXPECT_EQ(Run(kOrganiserUser, {"read-message", net}).last(),
              "failed: not theirs: " + Net("NETWORK.MSG") +
                  " was not written by you: it belongs to kvann.\\n\\nDo you want to replace it with a "
                  "message of your own?");
    EXPECT_EQ(Run(kOrganiserUser, {"message", net, "Pay by Friday"}).last(), "ok");
    EXPECT_EQ(Stat(Net("NETWORK.MSG")).st_uid, kOrganiser);
    EXPECT_EQ(Run(kOrganiserUser, {"read-message", net}).last(), "ok: Pay by Friday");
    EXPECT_EQ(Run(Player(kBob), {"remote-message", net}).last(), "ok: Pay by Friday");
}

// Both programs judge the path to a pool by one rule: trusted are root, the user running the
// program and the pool's organiser. Each layout goes through Deploy via Network as the organiser
// and through the players' program as Ann and as Bob; where Deploy accepts, every player loads
// the deployed pool and submits an entry, and where a player refuses, the message names the
// account that is really another user. A layout Deploy refuses is given the organiser's pool copy
// by hand, as if it had changed after the deployment.
TEST_F(SharedFolderTest, BothProgramsJudgeThePathToAPoolByOneRule) {
    if (::system("command -v setfacl >/dev/null 2>&1") != 0)
        KV_SKIP_SECURITY_CASE() << "setfacl is not installed (package acl: make test-deps installs it)";
    const auto place = [&](const QString& name, uid_t owner, gid_t group, mode_t mode) {
        const QString folder = dir.path() + "/" + name;
        EXPECT_TRUE(QDir().mkpath(folder));
        Chown(folder, owner, group);
        Chmod(folder, mode);
        return folder;
    };
    // The organiser's shared folder in a place, as the guide makes it.
    const auto pool = [&](const QString& folder) {
        const QString made = folder + "/pool";
        EXPECT_TRUE(QDir().mkpath(made));
        Chown(made, kOrganiser, kPlayers);
        Chmod(made, GuidesMode());
        return made;
    };
    const auto acl = [](const QString& folder, uid_t uid) {
        const QByteArray command =
            "setfacl -m u:" + QByteArray::number(uid) + ":rwx '" + QFile::encodeName(folder) + "'";
        EXPECT_EQ(::system(command.constData()), 0) << command.constData();
    };
    const QString unsticky =
        "other users may write to %1 through its group %2, which %3 belongs to, and it lacks the "
        "sticky bit (it belongs to root)";
    const QString listed =
        "an access control list lets %2 write to %1 and it lacks the sticky bit (it belongs to root)";
    const QString unsure =
        "other users may write to %1 through its group %2, which you and %3, the owner of the pool's folder, belong "
        "to, and it lacks the sticky bit (it belongs to root)";
    // A folder whose name is not UTF-8, which Qt cannot list and so the test's folder cannot remove.
    const QByteArray latin = QFile::encodeName(dir.path()) + "/lat\xe9";
    const test::RemovedAtEnd removedLatin(latin);
    struct Layout {
        const char* name;
        std::function<QString()> make;  // the pool's folder
        // "" where the program takes the folder, else why it refuses it (%1: the place above): Deploy
        // via Network, and each player's program started from its copy in the folder.
        QString deploy, ann, bob;
        // Where it differs, the players' program given the folder from elsewhere, which has only the
        // folder's owner for the organiser.
        std::optional<QString> annGiven = std::nullopt, bobGiven = std::nullopt;
    };
    const Layout layouts[] = {
        {"the organiser's own place, root's with the organiser's group",
         [&] { return pool(place("own", 0, kOrganiser, 02775)); }, "", "", ""},
        {"a place of the organiser's and Ann's group", [&] { return pool(place("duo", 0, kDuo, 02775)); },
         unsticky.arg("%1", "kvduo", "kvann"), "", unsticky.arg("%1", "kvduo", "kvann"),
         unsure.arg("%1", "kvduo", "kvorganiser")},
        {"the guide's set-up",
         [&] {
             MakeNetworkFolder();
             return net;
         },
         "", "", ""},
        {"a place the players may write without the sticky bit",
         [&] { return pool(place("team", 0, kPlayers, 02775)); }, unsticky.arg("%1", "kvplayers", "kvann"),
         unsticky.arg("%1", "kvplayers", "kvbob"), unsticky.arg("%1", "kvplayers", "kvann")},
        {"root's link to \".\" in a place the players may write without the sticky bit",
         [&] {
             const QString folder = place("team3", 0, kPlayers, 02775);
             EXPECT_EQ(AsRoot({"link", ".", folder + "/pool"}).last(), "ok");
             return folder + "/pool";
         },
         "%1 belongs to root", unsticky.arg("%1", "kvplayers", "kvbob"), unsticky.arg("%1", "kvplayers", "kvann")},
        {"Ann's link to the organiser's folder",
         [&] {
             const QString shared = place("shared", 0, 0, 01777);
             pool(shared);
             EXPECT_EQ(Run(Player(kAnn), {"link", shared + "/pool", shared + "/office"}).last(), "ok");
             return shared + "/office";
         },
         "%1/office is a symbolic link that kvann made, who chose where it leads", "",
         "%1/office is a symbolic link that kvann made, who chose where it leads"},
        {"an access control list that lets Bob write to the place",
         [&] {
             const QString folder = place("listed", 0, 0, 0755);
             acl(folder, kBob);
             return pool(folder);
         },
         listed.arg("%1", "kvbob"), listed.arg("%1", "kvbob"), ""},
        {"an access control list that lets the organiser write to the place",
         [&] {
             const QString folder = place("organisers", 0, 0, 0755);
             acl(folder, kOrganiser);
             return pool(folder);
         },
         "", "", ""},
        {"a name that is not UTF-8 on the path, reached through a link",
         [&] {
             EXPECT_EQ(::mkdir(latin.constData(), 0755), 0);
             EXPECT_EQ(::symlink("lat\xe9", QFile::encodeName(dir.path() + "/latin").constData()), 0);
             return pool(dir.path() + "/latin");
         },
         "", "", ""},
        {"a place whose group lists a name no account has", [&] { return pool(place("stale", 0, kStale, 02775)); },
         "other users may write to %1 through its group kvstale, which lists kvnobody, no account on this computer, "
         "and it lacks the sticky bit (it belongs to root)",
         "other users may write to %1 through its group kvstale, which lists kvnobody, no account on this computer, "
         "and it lacks the sticky bit (it belongs to root)",
         "other users may write to %1 through its group kvstale, which lists kvnobody, no account on this computer, "
         "and it lacks the sticky bit (it belongs to root)"},
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        const QString folder = layout.make();
        const QString above = ParentFolderOf(folder);
        const QStringList deployed = Run(kOrganiserUser, {"turn-on", Pool(), folder});
        const bool deployAccepts = deployed == QStringList{"ok: " + folder + "/"};
        EXPECT_EQ(deployAccepts, layout.deploy.isEmpty()) << deployed.join('\n').toStdString();
        if (!deployAccepts) {
            EXPECT_EQ(deployed.last(), "failed");
            EXPECT_TRUE(deployed.first().startsWith(
                "box: " + folder + " cannot be used to deploy Korvalt Pro Remote: " + layout.deploy.arg(above) + "."))
                << deployed.first().toStdString();
            // The organiser's pool copy, as a deployment made before the change left it.
            const QString copy = folder + "/network.dat";
            ASSERT_TRUE(QFile::copy(Pool(), copy));
            Chown(copy, kOrganiser, kOrganiser);
            Chmod(copy, 0644);
        }
        // The players' program as deployed: a copy of the organiser's in the folder.
        const QString copy = folder + "/network_actor";
        ASSERT_TRUE(QFile::copy(actor, copy));
        Chown(copy, kOrganiser, kOrganiser);
        Chmod(copy, 0755);
        const struct {
            User player;
            bool deployed;
            QString why;
        } runs[] = {{Player(kAnn), true, layout.ann},
                    {Player(kBob), true, layout.bob},
                    {Player(kAnn), false, layout.annGiven.value_or(layout.ann)},
                    {Player(kBob), false, layout.bobGiven.value_or(layout.bob)}};
        for (const auto& [player, deployed, why] : runs) {
            SCOPED_TRACE(std::string(player.uid == kAnn ? "Ann" : "Bob") +
                         (deployed ? ", the copy in the folder" : ", given the folder"));
            const auto run = [&](const QStringList& args) {
                return Finish(*StartAs(player, args, deployed ? copy : QString()), args);
            };
            const QStringList loaded = run({"load-pool", folder});
            const bool playerAccepts = loaded == QStringList{"ok: " + folder + "/network.dat"};
            EXPECT_EQ(playerAccepts, why.isEmpty()) << loaded.join('\n').toStdString();
            // What Deploy via Network accepts, every player accepts.
            EXPECT_TRUE(playerAccepts || !deployAccepts) << "Deploy via Network took a folder a player refuses";
            if (playerAccepts) {
                EXPECT_TRUE(run({"submit", Pool(), folder, "Player"}).last().startsWith("ok: " + folder + "/PICK"));
            } else {
                // The copy in the folder would have told the organiser from another player.
                const QString deployedCopy =
                    why.contains("the owner of the pool's folder")
                        ? "\\n\\nIf the pool's organiser deployed Korvalt Remote in " + folder +
                              ", start that copy instead: it loads the pool, since the organiser's own copy in the "
                              "folder shows whose the folder is."
                        : QString();
                EXPECT_EQ(loaded.first(), "box: The pool in " + folder + " is not used: " + why.arg(above) +
                                              ".\\n\\nAnother user could have put a pool, a message or a program of "
                                              "their own there, so nothing is read from that folder and no entry is "
                                              "written to it.  Please tell the pool's organiser." +
                                              deployedCopy);
            }
        }
    }
}

// Deploy via Network deploys only where the players can reach the pool: under a folder they may
// not look into it is refused, naming that folder and what lets them through without opening it
// to every user where a group keeps it closed: the players' group's own right on a folder of that
// group, else an entry for their group in its access control list (on the organiser's home, also
// the others' right to pass, which lets every user through); each account that may run it named
// once. Where the players are every other user (a pool of the organiser's own group that takes no
// entries) and the closed folder lets a group of players through, the pool's folder is given to
// that group. The players' program installed elsewhere, given the folder, says it may not look
// into it (not that the folder is another user's).
TEST_F(SharedFolderTest, DeployRefusesAFolderThePlayersCannotReach) {
    const bool acl = ::system("command -v setfacl >/dev/null 2>&1") == 0;
    const QString organisersHome = dir.path() + "/home-" + QString::number(kOrganiser);
    // A folder of root's that the organiser passes through the group kvteam, which holds only them.
    const QString keep = dir.path() + "/keep";
    ASSERT_TRUE(QDir().mkpath(keep));
    const QString throughGroup = "kvann, of the players' group kvplayers,";
    const QString viewOnly = PoolTakingNoEntries();
    const QString everyUser = "chmod o+x " + organisersHome + ", which lets every user pass it";
    struct Layout {
        const char* name;
        QString above;  // the folder above the pool's
        mode_t aboveMode;
        uid_t aboveOwner;
        gid_t aboveGroup;
        gid_t poolGroup;            // the shared folder's group
        bool entries = true;        // the pool takes entries
        bool groupMayPass = false;  // an access control list lets the players' group through the folder above
        QString who = {};           // who may not look into the folder above; "" where Deploy accepts
        QString mend = {};          // what lets them through, as the message gives it
        QString refusal = {};       // another refusal (%1: the pool's folder)
    };
    const Layout layouts[] = {
        {"the organiser's home, 0750 with the organiser's own group", organisersHome, 0750, kOrganiser, kOrganiser,
         kPlayers, true, false, throughGroup,
         "run setfacl -m g:kvplayers:x " + organisersHome + " (or " + everyUser + ")"},
        {"the organiser's home, 0700", organisersHome, 0700, kOrganiser, kOrganiser, kPlayers, true, false,
         throughGroup, "run setfacl -m g:kvplayers:x " + organisersHome + " (or " + everyUser + ")"},
        {"the organiser's home shared to the players' group, 0700", organisersHome, 0700, kOrganiser, kPlayers,
         kPlayers, true, false, throughGroup, "run chmod g+x " + organisersHome},
        {"a folder of root's the organiser passes by a group of their own", keep, 0750, 0, 61105, kPlayers, true, false,
         throughGroup, "root can run setfacl -m g:kvplayers:x " + keep},
        {"a pool of the organiser's own group in a home shared to the players, no entries", organisersHome, 0750,
         kOrganiser, kPlayers, kOrganiser, false, false, "other users",
         "root can run chgrp kvplayers " + organisersHome + "/pool"},
        {"a pool of the organiser's own group in a home shared to the players",
         organisersHome,
         0750,
         kOrganiser,
         kPlayers,
         kOrganiser,
         true,
         false,
         {},
         {},
         "box: %1 cannot be used to deploy Korvalt Pro Remote while players may submit entries: its group, "
         "kvorganiser, is your own, so no player could add an entry to it.\\n\\nTo give it to the players' group as "
         "the deployment guide does, root can run chgrp kvplayers %1 && chmod 3775 %1, or choose another "
         "folder."},
        {"the organiser's home shared to the players' group", organisersHome, 0750, kOrganiser, kPlayers, kPlayers},
        {"an access control list that lets the players' group through the home", organisersHome, 0750, kOrganiser,
         kOrganiser, kPlayers, true, true},
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        if (layout.groupMayPass && !acl) {
            ADD_FAILURE() << "setfacl is not installed (package acl, in scripts/install-deps)";
            continue;
        }
        const QString pool = layout.above + "/pool";
        QDir(pool).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(pool));
        Chown(pool, kOrganiser, layout.poolGroup);
        Chmod(pool, GuidesMode());
        Chown(layout.above, layout.aboveOwner, layout.aboveGroup);
        Chmod(layout.above, layout.aboveMode);
        if (layout.groupMayPass) {
            const QByteArray command =
                "setfacl -m g:" + QByteArray::number(kPlayers) + ":x '" + QFile::encodeName(layout.above) + "'";
            ASSERT_EQ(::system(command.constData()), 0) << command.constData();
        }
        const User organiser{kOrganiser, kOrganiser, {kOrganiser, 61105}};
        const QStringList deployed = Run(organiser, {"turn-on", layout.entries ? Pool() : viewOnly, pool});
        if (!layout.refusal.isEmpty()) {
            EXPECT_EQ(deployed, (QStringList{layout.refusal.arg(pool), "failed"}));
        } else if (layout.who.isEmpty()) {
            EXPECT_EQ(deployed, QStringList{"ok: " + pool + "/"});
            EXPECT_EQ(Run(Player(kBob), {"load-pool", pool}), QStringList{"ok: " + pool + "/network.dat"});
            EXPECT_EQ(Run(Player(kAnn), {"submit", Pool(), pool, "Ann"}).last(), "ok: " + pool + "/PICK0001.KVP");
        } else {
            EXPECT_EQ(deployed,
                      (QStringList{"box: " + pool + " cannot be used to deploy Korvalt Pro Remote: " + layout.who +
                                       " may not look into " + layout.above +
                                       ", so the players could not start kvremote or load the pool there.\\n\\nTo let "
                                       "them through, " +
                                       layout.mend + ", or choose another folder.",
                                   "failed"}));
            EXPECT_EQ(test::FolderEntries(pool), QStringList());
        }
        if (layout.aboveGroup != kPlayers && !layout.groupMayPass) {
            // The players' program installed elsewhere, given the folder.
            EXPECT_EQ(Finish(*StartAs(Player(kBob), {"remote-start", pool}), {"remote-start", pool}),
                      (QStringList{"box: The pool in " + pool + " cannot be reached: you may not look into " +
                                       layout.above + ".\\n\\nPlease tell the pool's organiser.",
                                   "failed: no pool copy"}));
        }
        if (layout.groupMayPass) {
            const QByteArray command = "setfacl -b '" + QFile::encodeName(layout.above) + "'";
            ASSERT_EQ(::system(command.constData()), 0) << command.constData();
        }
    }
}

// The commands a refusal of Deploy via Network gives, each with whether root is to run it (as the
// message names someone besides the organiser to run it) rather than the organiser; where the
// message asks for the players' group to be set first, it is set to the test's group.
QList<QPair<bool, QString>> CommandsOf(const QString& box) {
    QString text = box.mid(box.lastIndexOf("\\n\\n") + 4);
    text.chop(QStringLiteral(", or choose another folder.").size());
    text.remove(QRegularExpression(R"( \(or .*?, which lets every user pass it\))"));
    text.remove(QStringLiteral(" (with PLAYERS_GROUP set to the name of the players' group first)"));
    QList<QPair<bool, QString>> commands;
    for (const QString& part : text.split(", then ")) {
        const qsizetype byOther = part.indexOf(" can run ");
        const QString command = byOther >= 0 ? part.mid(byOther + 9) : part.mid(part.indexOf("run ") + 4);
        // A group no check could name is set first, as the message asks.
        commands.append(
            {byOther >= 0, command.contains("${PLAYERS_GROUP") ? "PLAYERS_GROUP=kvplayers && " + command : command});
    }
    return commands;
}

// Deploy via Network takes a folder for a pool whose players submit entries only where every
// player can submit one, in the layouts of the deployment guide and of the usual desktop homes
// (0700, 0750 and 0755, of the organiser's own group or the players'; the organiser in the
// players' group or not; umask 002 and 022; a folder that hands its group down or not; an access
// control list). Where it refuses, the organiser follows the message's own commands (as root
// where it names someone else to run them) and deploys again, until it is taken; then each player
// submits an entry there. A folder to be made is refused before it is made.
TEST_F(SharedFolderTest, DeployTakesAFolderOnlyWhereEveryPlayerCanSubmit) {
    const bool acl = ::system("command -v setfacl >/dev/null 2>&1") == 0;
    const User root{0, 0, {0}};
    const auto organiser = [](mode_t umask, bool inGroup) {
        return User{kOrganiser, kOrganiser, inGroup ? QList<gid_t>{kOrganiser, kPlayers} : QList<gid_t>{kOrganiser},
                    umask};
    };
    struct Layout {
        const char* name;
        User organiser;
        gid_t homeGroup;
        mode_t homeMode;
        // The pool's folder in the home, where it exists: its group and mode.
        std::optional<std::pair<gid_t, mode_t>> folder = std::nullopt;
        QString homeList = {};     // the home's access control list, for setfacl -m
        QString defaultList = {};  // the home's default access control list, for setfacl -d -m
        int refusals = 0;          // the messages before it is taken
    };
    const std::pair<gid_t, mode_t> guides{kPlayers, 03775};
    const Layout layouts[] = {
        {"a 0755 home, a new folder", organiser(022, false), kOrganiser, 0755, std::nullopt, {}, {}, 1},
        {"a 0750 home, a new folder, umask 002", organiser(002, false), kOrganiser, 0750, std::nullopt, {}, {}, 2},
        {"a 0700 home, the guide's folder in it", organiser(022, false), kOrganiser, 0700, guides, {}, {}, 1},
        {"a 0755 home, the organiser's own folder in it",
         organiser(022, false),
         kOrganiser,
         0755,
         std::pair<gid_t, mode_t>{kOrganiser, 0755},
         {},
         {},
         1},
        {"a 0750 home, the organiser's own folder made under umask 002",
         organiser(002, true),
         kOrganiser,
         0750,
         std::pair<gid_t, mode_t>{kOrganiser, 0775},
         {},
         {},
         2},
        {"a 0750 home of the players' group, the organiser in it, a new folder", organiser(022, true), kPlayers, 0750},
        {"a 0750 home of the players' group, the organiser not in it, a new folder",
         organiser(002, false),
         kPlayers,
         0750,
         std::nullopt,
         {},
         {},
         1},
        {"a set-group-ID home of the players' group, umask 002", organiser(002, false), kPlayers, 02750},
        {"a 0750 home the players' group may pass by an access control list, a new folder",
         organiser(022, false),
         kOrganiser,
         0750,
         std::nullopt,
         "g:" + QString::number(kPlayers) + ":x",
         {},
         1},
        {"the same, the organiser in the players' group", organiser(022, true), kOrganiser, 0750, std::nullopt,
         "g:" + QString::number(kPlayers) + ":x"},
        {"a team folder of the players with a default access list, the organiser in the group",
         organiser(022, true),
         kPlayers,
         03775,
         std::nullopt,
         {},
         "g::rx"},
        {"a team folder of the players with a default access list, the organiser not in the group",
         organiser(022, false),
         kPlayers,
         03777,
         std::nullopt,
         {},
         "g::rx",
         1},
    };
    int n = 0;
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        if ((!layout.homeList.isEmpty() || !layout.defaultList.isEmpty()) && !acl) {
            ADD_FAILURE() << "setfacl is not installed (package acl, in scripts/install-deps)";
            continue;
        }
        const QString homeFolder = dir.path() + "/desk" + QString::number(++n);
        const QString pool = homeFolder + "/kvremote";
        ASSERT_TRUE(QDir().mkpath(homeFolder));
        if (layout.folder) {
            ASSERT_TRUE(QDir().mkpath(pool));
            Chown(pool, kOrganiser, layout.folder->first);
            Chmod(pool, layout.folder->second);
        }
        // A team folder is root's; a home, the organiser's.
        Chown(homeFolder, layout.homeMode & S_ISVTX ? 0 : kOrganiser, layout.homeGroup);
        Chmod(homeFolder, layout.homeMode);
        for (const auto& [list, option] : {std::pair{layout.homeList, "-m"}, std::pair{layout.defaultList, "-d -m"}})
            if (!list.isEmpty()) {
                const QByteArray command =
                    QByteArray("setfacl ") + option + " " + list.toUtf8() + " '" + QFile::encodeName(homeFolder) + "'";
                ASSERT_EQ(::system(command.constData()), 0) << command.constData();
            }
        int refusals = 0;
        for (;;) {
            const QStringList deployed = Run(layout.organiser, {"turn-on", Pool(), pool});
            if (deployed.last() == "ok: " + pool + "/") break;
            ASSERT_EQ(deployed.size(), 2) << deployed.join('\n').toStdString();
            ASSERT_LT(++refusals, 4) << deployed.first().toStdString();
            if (deployed.first().contains(" cannot be made to deploy ")) {
                EXPECT_FALSE(QFileInfo::exists(pool));
            }
            for (const auto& [byRoot, command] : CommandsOf(deployed.first()))
                ASSERT_EQ(Shell(byRoot ? root : layout.organiser, command), 0)
                    << command.toStdString() << " from " << deployed.first().toStdString();
        }
        EXPECT_EQ(refusals, layout.refusals);
        EXPECT_EQ(Stat(pool).st_gid, kPlayers);
        EXPECT_EQ(Stat(pool).st_mode & 07777, GuidesMode());
        EXPECT_EQ(Run(Player(kAnn), {"submit", Pool(), pool, "Ann"}).last(), "ok: " + pool + "/PICK0001.KVP");
        EXPECT_EQ(Run(Player(kBob, 002), {"submit", Pool(), pool, "Bob"}).last(), "ok: " + pool + "/PICK0002.KVP");
    }
}

// A pool folder a player made inside the shared folder is not the organiser's: it is refused by
// its own name (also where another player's link leads to it), and its maker is not sent to the
// organiser for it.
TEST_F(SharedFolderTest, APoolFolderAPlayerMadeInTheSharedFolderIsTheOneRefused) {
    MakeNetworkFolder();
    ASSERT_EQ(Run(kOrganiserUser, {"deploy", Pool(), net}).last(), "ok");
    const User ann = Player(kAnn);
    const QString fake = Net("office");
    // The first folder on the way that is not Ann's to trust: the organiser's, above the fake.
    const QString srv = dir.path() + "/srv";
    ASSERT_EQ(Run(ann, {"mkdir", fake}).last(), "ok");
    ASSERT_EQ(Run(ann, {"copy", Net("network.dat"), fake + "/network.dat"}).last(), "ok");
    EXPECT_EQ(
        Run(ann, {"load-pool", fake}),
        (QStringList{"box: The pool in " + fake + " is not used: " + fake + " is your own folder but lies in " + srv +
                         ", which belongs to kvorganiser.\\n\\nA pool is used only from a folder of its "
                         "organiser's, so nothing is read from that folder and no entry is written to it.  To "
                         "use a copy of the pool of your own, keep it in a folder outside " +
                         srv + ".",
                     "failed"}));
    const QString toBob = "box: The pool in " + fake + " is not used: " + fake + " belongs to kvann but lies in " +
                          srv +
                          ", which belongs to kvorganiser.\\n\\nAnother user could have put a pool, a message or a "
                          "program of their own there, so nothing is read from that folder and no entry is written to "
                          "it.  Please tell the pool's organiser.";
    EXPECT_EQ(Run(Player(kBob), {"load-pool", fake}), (QStringList{toBob, "failed"}));
    EXPECT_EQ(Run(Player(kBob), {"submit", Pool(), fake, "Bob"}), (QStringList{toBob, "failed"}));
    // Reached through Bob's own link, the folder refused is still named where it lies.
    const QString link = dir.path() + "/home-" + QString::number(kBob) + "/office";
    ASSERT_EQ(Run(Player(kBob), {"link", fake, link}).last(), "ok");
    EXPECT_EQ(Run(Player(kBob), {"load-pool", link}),
              (QStringList{"box: The pool in " + link + " is not used: " + fake + " (where " + link +
                               " leads) belongs to kvann but lies in " + srv +
                               ", which belongs to kvorganiser.\\n\\nAnother user could have put a pool, a message "
                               "or a program of their own there, so nothing is read from that folder and no entry is "
                               "written to it.  Please tell the pool's organiser.",
                           "failed"}));
    EXPECT_EQ(test::FolderEntries(fake), QStringList{"network.dat"});
    // The organiser's own folder serves them both.
    EXPECT_EQ(Run(Player(kBob), {"load-pool", net}), QStringList{"ok: " + Net("network.dat")});
}

// A folder Deploy via Network makes has the mode the guide gives, 3775, and the players' group,
// wherever it is made and whatever the organiser's umask, so that every player can submit an
// entry in it: in a folder that hands the players' group down, whether or not the organiser is in
// that group (a chmod by an organiser outside the group would lose the set-group-ID bit); in a
// folder of the players' group that the organiser is in, which gives the new folder that group;
// under a team folder's default access list, whose group entry would keep the players out. Where
// no thread with a umask of its own can be had (the user's process limit reached, or unshare
// refused by a filter), the folder is made another way with the same mode, or, where it could not
// have that mode, the cause is said before the question. Where the group it takes holds no player,
// or a list handed down would keep a player from adding entries, it is not offered: the message says
// before the question how to make it by hand, and its commands make it so that every player submits;
// for a pool that takes no entries it is made with that group.
TEST_F(SharedFolderTest, AFolderDeployMakesHasTheGuidesModeAndThePlayersGroup) {
    const bool acl = ::system("command -v setfacl >/dev/null 2>&1") == 0;
    const QString srv = dir.path() + "/srv";
    // Every user may add a folder there (whose own the sticky bit keeps it), and it hands down
    // its group.
    const QString team = dir.path() + "/team";
    ASSERT_TRUE(QDir().mkpath(team));
    ASSERT_EQ(::chown(QFile::encodeName(team).constData(), 0, kPlayers), 0);
    Chmod(team, 03777);
    // The same with a default access list that gives the group only r-x.
    const QString listed = dir.path() + "/listed";
    ASSERT_TRUE(QDir().mkpath(listed));
    ASSERT_EQ(::chown(QFile::encodeName(listed).constData(), 0, kPlayers), 0);
    Chmod(listed, 03777);
    if (acl) {
        ASSERT_EQ(::system(("setfacl -d -m u::rwx,g::rx,o::rx '" + QFile::encodeName(listed) + "'").constData()), 0);
    }
    // A default access list that lets one player only read what is made there.
    const QString named = dir.path() + "/named";
    ASSERT_TRUE(QDir().mkpath(named));
    ASSERT_EQ(::chown(QFile::encodeName(named).constData(), 0, kPlayers), 0);
    Chmod(named, 03777);
    if (acl) {
        ASSERT_EQ(
            ::system(
                ("setfacl -d -m u:" + QByteArray::number(kAnn) + ":rx '" + QFile::encodeName(named) + "'").constData()),
            0);
    }
    // The organiser's own folders: of the organiser's own group, and of the players' group without
    // handing it down.
    const auto organisers = [&](const QString& name, gid_t group, mode_t mode) {
        const QString folder = dir.path() + "/" + name;
        EXPECT_TRUE(QDir().mkpath(folder));
        Chown(folder, kOrganiser, group);
        Chmod(folder, mode);
        return folder;
    };
    const QString own = organisers("own", kOrganiser, 0755);
    const QString shared = organisers("shared", kPlayers, 0750);
    // The organiser's own folder whose default access list lets the players' group add files to a
    // folder made there.
    const QString handsList = organisers("handslist", kOrganiser, 0755);
    if (acl) {
        ASSERT_EQ(
            ::system(("setfacl -d -m g:" + QByteArray::number(kPlayers) + ":rwx '" + QFile::encodeName(handsList) + "'")
                         .constData()),
            0);
    }
    const auto as = [](mode_t umask, bool inGroup) {
        return User{kOrganiser, kOrganiser, inGroup ? QList<gid_t>{kOrganiser, kPlayers} : QList<gid_t>{kOrganiser},
                    umask};
    };
    const User root{0, 0, {0}};
    const QString asked = "box: The directory does not exist.  Would you like to create it?";
    const QString noMode =
        "box: %1 cannot be made to deploy Korvalt Pro Remote with the mode 3775: %2, so it would come out as 3755, and "
        "only root or a member of its group, kvplayers, may give it its group's right to write without losing the "
        "set-group-ID bit.\\n\\nTo make it as the deployment guide does, run mkdir -p %1, then root can run chmod 3775 "
        "%1, or choose another folder.";
    const QString noThread =
        "no thread could be started to make it under a cleared umask (Resource temporarily "
        "unavailable)";
    const QString noUnshare =
        "the system would not let a thread clear the umask for it alone (Operation not "
        "permitted)";
    struct Case {
        const char* name;
        User organiser;
        QString parent;
        QString refuse = {};     // what the system refuses: "refuse-threads" or "refuse-unshare"
        bool entries = true;     // the pool takes entries from the players
        gid_t group = kPlayers;  // the group the folder has
        QString failed = {};     // the message where it is not made (%1: the folder), whose commands make it
        bool needsAcl = false;
    };
    const Case cases[] = {
        {"a folder of the organiser's that hands the players' group down", as(022, false), srv},
        {"the same, umask 077", as(077, false), srv},
        {"the players' team folder, the organiser not in their group", as(022, false), team},
        {"the players' team folder, the organiser in their group", as(022, true), team},
        {"the organiser's folder of the players' group, the organiser in it", as(022, true), shared},
        {"the organiser's own folder, a pool that takes no entries", as(022, false), own, {}, false, kOrganiser},
        {"the organiser's own folder",
         as(022, false),
         own,
         {},
         true,
         kPlayers,
         "box: %1 cannot be made to deploy Korvalt Pro Remote while players may submit entries: a folder made in " +
             own +
             " takes your own group, kvorganiser, so no player could add an entry to it.\\n\\nTo make it for the "
             "players' group as the deployment guide does, run : \"${PLAYERS_GROUP:?set it to the players group}\" && "
             "mkdir -p %1, then root, or you if you are a member of the players' group, can run : "
             "\"${PLAYERS_GROUP:?set it to the players group}\" && chgrp "
             "\"$PLAYERS_GROUP\" %1 && chmod 3775 %1 (with PLAYERS_GROUP set to the name of the players' group first), "
             "or choose another folder."},
        {"the organiser's folder of the players' group, the organiser not in it",
         as(022, false),
         shared,
         {},
         true,
         kPlayers,
         "box: %1 cannot be made to deploy Korvalt Pro Remote while players may submit entries: a folder made in " +
             shared +
             " takes your own group, kvorganiser, so no player could add an entry to it.\\n\\nTo make it for the "
             "players' group as the deployment guide does, run mkdir -p %1, then root can run chgrp kvplayers %1 && "
             "chmod 3775 %1, or choose another folder."},
        {"no thread, umask 002", as(002, false), team, "refuse-threads"},
        {"no thread, umask 022", as(022, false), team, "refuse-threads", true, kPlayers, noMode.arg("%1", noThread)},
        {"no thread, umask 022, the organiser in the group", as(022, true), team, "refuse-threads"},
        {"no thread, in the organiser's folder of the players' group", as(022, true), shared, "refuse-threads"},
        {"unshare refused, umask 002", as(002, false), team, "refuse-unshare"},
        {"unshare refused, umask 022", as(022, false), team, "refuse-unshare", true, kPlayers,
         noMode.arg("%1", noUnshare)},
        {"unshare refused, umask 022, the organiser in the group", as(022, true), team, "refuse-unshare"},
        {"unshare refused, the superuser", root, team, "refuse-unshare"},
        {"a default access list, the organiser in the group", as(022, true), listed, {}, true, kPlayers, {}, true},
        {"a default access list, no thread", as(022, true), listed, "refuse-threads", true, kPlayers, {}, true},
        {"a default access list, the organiser not in the group",
         as(022, false),
         listed,
         {},
         true,
         kPlayers,
         "box: %1 cannot be made to deploy Korvalt Pro Remote while players may submit entries: the access control "
         "list that " +
             listed +
             " hands down would let its group, kvplayers, only read a folder made there, so the players could not "
             "submit entries in it.\\n\\nTo make it for them, run mkdir -p %1, then root can run setfacl -m g::rwx %1 "
             "&& chmod 3775 %1, or choose another folder.",
         true},
        {"a default access list that lets the players' group add files, the organiser outside it",
         as(022, false),
         handsList,
         {},
         true,
         kOrganiser,
         {},
         true},
        {"a default access list that lets a player only read, the organiser in the group",
         as(022, true),
         named,
         {},
         true,
         kPlayers,
         "box: %1 cannot be made to deploy Korvalt Pro Remote while players may submit entries: kvann, of the "
         "players' group kvplayers, may not add files to it, so the players could not submit entries there.\\n\\nTo "
         "let them, run mkdir -p %1 && setfacl -b %1 && chmod 3775 %1, or choose another folder.",
         true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsAcl && !acl) {
            ADD_FAILURE() << "setfacl is not installed (package acl, in scripts/install-deps)";
            continue;
        }
        const QString made = c.parent + "/pool" + QString::number(++n);
        QStringList args{"mkfolder", made};
        if (!c.entries) args << "no-entries";
        if (!c.refuse.isEmpty()) args.prepend(c.refuse);
        const QStringList out = Run(c.organiser, args);
        if (!c.failed.isEmpty()) {
            // Refused before the question, and nothing made; the message's own commands make it.
            EXPECT_EQ(out, (QStringList{c.failed.arg(made), "failed"}));
            EXPECT_FALSE(QFileInfo::exists(made));
            for (const auto& [byRoot, command] : CommandsOf(out.first()))
                ASSERT_EQ(Shell(byRoot ? root : c.organiser, command), 0) << command.toStdString();
        } else {
            EXPECT_EQ(out, (QStringList{asked, "ok"}));
        }
        const struct stat st = Stat(made);
        EXPECT_EQ(st.st_mode & 07777, GuidesMode());
        EXPECT_EQ(st.st_uid, c.organiser.uid);
        EXPECT_EQ(st.st_gid, c.group);
        // Every player of its group submits there.
        if (c.entries) {
            EXPECT_EQ(Run(Player(kAnn), {"submit", Pool(), made, "Ann"}).last(), "ok: " + made + "/PICK0001.KVP");
            EXPECT_EQ(Run(Player(kBob, 002), {"submit", Pool(), made, "Bob"}).last(), "ok: " + made + "/PICK0002.KVP");
        }
    }
}

// Deploy via Network offers to create a missing folder only where the organiser may make it; a
// folder whose parent is missing is offered, and its failure says what is missing.
TEST_F(SharedFolderTest, AMissingFolderIsOfferedOnlyWhereTheOrganiserMayMakeIt) {
    const QString locked = dir.path() + "/locked";
    ASSERT_TRUE(QDir().mkpath(locked));
    Chmod(locked, 0755);
    EXPECT_EQ(Run(kOrganiserUser, {"turn-on", Pool(), locked + "/pool"}),
              (QStringList{"box: The directory " + locked + "/pool does not exist, and you may not make folders in " +
                               locked + ", so it cannot be created.  Please choose another folder.",
                           "failed"}));
    EXPECT_FALSE(QFileInfo::exists(locked + "/pool"));
    const QString orphan = dir.path() + "/srv/none/pool";
    EXPECT_EQ(
        Run(kOrganiserUser, {"turn-on", Pool(), orphan}),
        (QStringList{"box: The directory does not exist.  Would you like to create it?",
                     "box: An error has been encountered trying to install Korvalt Pro Remote.\\n\\nError number: "
                     "76 - Path not found\\n\\n" +
                         orphan + " could not be made: " + dir.path() + "/srv/none does not exist.",
                     "failed"}));
}

// Every command a refusal of Deploy via Network gives works as pasted into a shell (bash and dash)
// by the account the message names, whatever the folder's name holds: blanks and a quote ("Ann's
// Office Pool"), a dollar, a backslash, a glob and a leading "-", and a folder on the way whose name
// is not UTF-8 (reached through a link). Each is run from a folder holding files named like the
// words of the paths, which a command that split or expanded a path would touch, until Deploy
// accepts and a player submits; those files stay as they were. The real players' group is named
// where the folder above is of that group, or the folder's own access control list names it; root
// runs what the organiser, outside that group, may not, and the organiser in the group runs it all.
TEST_F(SharedFolderTest, EveryAdvisedCommandWorksAsPastedWhateverTheFolderIsCalled) {
    if (::system("command -v setfacl >/dev/null 2>&1") != 0)
        KV_SKIP_SECURITY_CASE() << "setfacl is not installed (package acl: make test-deps installs it)";
    const QStringList shells{"/bin/bash", "/bin/dash"};
    for (const QString& shell : shells)
        if (!QFileInfo(shell).isExecutable()) GTEST_SKIP() << shell.toStdString() << " is not installed";
    const User root{0, 0, {0}};
    const User outside{kOrganiser, kOrganiser, {kOrganiser}, 022};
    const User inGroup{kOrganiser, kOrganiser, {kOrganiser, kPlayers}, 022};
    // The folder above the pool's and the pool's own, by the bytes of their names.
    const struct {
        QByteArray above, pool;
    } names[] = {
        {"Ann's Office", "Ann's Office Pool"}, {"$HOME pool", "$(id) `id` pool"}, {"back\\slash pool", "\\n pool\\"},
        {"-rf * pool", "-x ? [a] pool"},       {"lat\xe9 pool", "Office Pool"},
    };
    struct Layout {
        const char* name;
        User organiser;
        gid_t aboveGroup;
        mode_t aboveMode;
        QString poolList;   // the pool folder's access control list, for setfacl -m
        QStringList mends;  // how each refusal's commands start
        mode_t aboveModeAfter;
    };
    const Layout layouts[] = {
        {"the folder above of the players' group, the organiser outside it",
         outside,
         kPlayers,
         0700,
         {},
         {"root can run chgrp kvplayers ", "run chmod g+x "},
         0710},
        {"the pool's own list names the players, the organiser in their group",
         inGroup,
         kOrganiser,
         0750,
         "g:" + QString::number(kPlayers) + ":rx",
         {"run setfacl -b ", "run setfacl -m g:kvplayers:x "},
         0750},
    };
    // Files named like the pieces of the paths, in the folder the commands are pasted in.
    const QString decoys = dir.path() + "/decoys";
    ASSERT_TRUE(QDir().mkpath(decoys));
    Chmod(decoys, 0755);
    const test::RemovedAtEnd removedDecoys(QFile::encodeName(decoys));
    QList<QByteArray> pieces{"Office", "Pool", "s", "Ann", "pool", "srv", "a"};
    for (const auto& [above, pool] : names)
        for (const QByteArray& name : {above, pool})
            for (const QByteArray& piece : QByteArray(name).replace('/', ' ').replace('\'', ' ').split(' '))
                if (!piece.isEmpty() && piece != "." && piece != ".." && !pieces.contains(piece)) pieces << piece;
    for (const QByteArray& piece : pieces) {
        const QByteArray path = QFile::encodeName(decoys) + "/" + piece;
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        ASSERT_GE(fd, 0) << path.constData();
        ASSERT_EQ(::write(fd, "decoy", 5), 5);
        ::close(fd);
        ASSERT_EQ(::chmod(path.constData(), 0644), 0);
    }
    int n = 0;
    for (const Layout& layout : layouts)
        for (const auto& [aboveName, poolName] : names)
            for (const QString& shell : shells) {
                SCOPED_TRACE(std::string(layout.name) + ", " + aboveName.constData() + "/" + poolName.constData() +
                             ", " + shell.toStdString());
                const QByteArray place = QFile::encodeName(dir.path()) + "/place" + QByteArray::number(++n);
                ASSERT_EQ(::mkdir(place.constData(), 0755), 0);
                const test::RemovedAtEnd removed(place);
                const QByteArray above = place + "/" + aboveName;
                ASSERT_EQ(::mkdir(above.constData(), layout.aboveMode), 0);
                ASSERT_EQ(::chown(above.constData(), kOrganiser, layout.aboveGroup), 0);
                ASSERT_EQ(::chmod(above.constData(), layout.aboveMode), 0);
                // A name that is not UTF-8 is reached through a link whose name is.
                QByteArray given = above;
                if (!PathTextOf(above).Ok()) {
                    given = place + "/latin pool";
                    ASSERT_EQ(::symlink(aboveName.constData(), given.constData()), 0);
                }
                const QString pool = QString::fromUtf8(given + "/" + poolName);
                const QByteArray poolBytes = above + "/" + poolName;
                ASSERT_EQ(::mkdir(poolBytes.constData(), 0755), 0);
                ASSERT_EQ(::chown(poolBytes.constData(), kOrganiser, kOrganiser), 0);
                ASSERT_EQ(::chmod(poolBytes.constData(), 0755), 0);
                if (!layout.poolList.isEmpty()) {
                    // By the name's bytes, with no shell between.
                    const pid_t child = ::fork();
                    if (child == 0) {
                        ::execlp("setfacl", "setfacl", "-m", layout.poolList.toUtf8().constData(),
                                 poolBytes.constData(), static_cast<char*>(nullptr));
                        ::_exit(127);
                    }
                    int status = -1;
                    ASSERT_EQ(::waitpid(child, &status, 0), child);
                    ASSERT_EQ(status, 0);
                }
                QStringList refusals;
                for (;;) {
                    const QStringList deployed = Run(layout.organiser, {"turn-on", Pool(), pool});
                    if (deployed.last() == "ok: " + pool + "/") break;
                    ASSERT_EQ(deployed.size(), 2) << deployed.join('\n').toStdString();
                    ASSERT_LT(refusals.size(), layout.mends.size()) << deployed.first().toStdString();
                    refusals << deployed.first();
                    const QString text = deployed.first();
                    const QString& mend = layout.mends[refusals.size() - 1];
                    EXPECT_TRUE(text.contains(" does, " + mend) || text.contains(" through, " + mend))
                        << text.toStdString();
                    for (const auto& [byRoot, command] : CommandsOf(text))
                        ASSERT_EQ(Shell(byRoot ? root : layout.organiser, command, shell, decoys), 0)
                            << command.toStdString() << " from " << text.toStdString();
                }
                EXPECT_EQ(refusals.size(), layout.mends.size());
                EXPECT_EQ(Stat(pool).st_gid, kPlayers);
                EXPECT_EQ(Stat(pool).st_mode & 07777, GuidesMode());
                struct stat st {};
                ASSERT_EQ(::stat(above.constData(), &st), 0);
                EXPECT_EQ(st.st_mode & 07777, layout.aboveModeAfter);
                EXPECT_EQ(Run(Player(kAnn), {"submit", Pool(), pool, "Ann"}).last(), "ok: " + pool + "/PICK0001.KVP");
            }
    // The files in the folder the commands ran in are as they were.
    for (const QByteArray& piece : pieces) {
        const QByteArray path = QFile::encodeName(decoys) + "/" + piece;
        struct stat st {};
        ASSERT_EQ(::lstat(path.constData(), &st), 0) << path.constData();
        EXPECT_EQ(st.st_mode & 07777, 0644u) << path.constData();
        EXPECT_EQ(st.st_uid, 0u) << path.constData();
        EXPECT_EQ(st.st_gid, 0u) << path.constData();
        char bytes[16] = {};
        const int fd = ::open(path.constData(), O_RDONLY);
        ASSERT_GE(fd, 0) << path.constData();
        EXPECT_EQ(QByteArray(bytes, static_cast<int>(::read(fd, bytes, sizeof bytes))), "decoy") << path.constData();
        ::close(fd);
    }
    // Nothing was added there either.
    qsizetype entries = 0;
    DIR* listing = ::opendir(QFile::encodeName(decoys).constData());
    ASSERT_NE(listing, nullptr);
    while (const dirent* e = ::readdir(listing))
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) ++entries;
    ::closedir(listing);
    EXPECT_EQ(entries, pieces.size());
}

// The deployment guide keeps other users out of the shared folder with a parent only the
// organiser and the players' group may pass (0750, of that group). A new folder there for a pool
// that takes no entries is made for that group where the organiser is in it; where the organiser
// only owns the parent, the advice gives the new folder that group and leaves the parent closed to
// every other user, never opening it to all.
TEST_F(SharedFolderTest, AParentTheGuideKeepsClosedStaysClosed) {
    const User root{0, 0, {0}};
    const QString viewOnly = PoolTakingNoEntries();
    const struct {
        const char* name;
        User organiser;
        QString refusal;  // %1: the new folder, %2: the parent; "" where it is made at once
    } cases[] = {
        {"the organiser in the players' group", {kOrganiser, kOrganiser, {kOrganiser, kPlayers}}, {}},
        {"the organiser outside it, owning the parent", kOrganiserUser,
         "box: %1 cannot be used to deploy Korvalt Pro Remote: other users may not look into %2, so the players "
         "could not start kvremote or load the pool there.\\n\\nTo let them through, run mkdir -p %1, then root can "
         "run chgrp kvplayers %1, or choose another folder."},
    };
    int n = 0;
    for (const auto& [name, organiser, refusal] : cases) {
        SCOPED_TRACE(name);
        const QString parent = dir.path() + "/closed" + QString::number(++n);
        ASSERT_TRUE(QDir().mkpath(parent));
        Chown(parent, kOrganiser, kPlayers);
        Chmod(parent, 0750);
        const QString pool = parent + "/pool";
        QStringList deployed = Run(organiser, {"turn-on", viewOnly, pool});
        if (!refusal.isEmpty()) {
            EXPECT_EQ(deployed, (QStringList{refusal.arg(pool, parent), "failed"}));
            EXPECT_FALSE(QFileInfo::exists(pool));
            for (const auto& [byRoot, command] : CommandsOf(deployed.first()))
                ASSERT_EQ(Shell(byRoot ? root : organiser, command), 0) << command.toStdString();
            deployed = Run(organiser, {"turn-on", viewOnly, pool});
            EXPECT_EQ(deployed, QStringList{"ok: " + pool + "/"});
        } else {
            EXPECT_EQ(deployed, (QStringList{"box: The directory does not exist.  Would you like to create it?",
                                             "ok: " + pool + "/"}));
        }
        EXPECT_EQ(Stat(pool).st_gid, kPlayers);
        EXPECT_EQ(Stat(parent).st_mode & 07777, 0750u);
        EXPECT_EQ(Stat(parent).st_gid, kPlayers);
        EXPECT_EQ(Run(Player(kBob), {"load-pool", pool}), QStringList{"ok: " + pool + "/network.dat"});
    }
}

// Where the players' group and the players come from a directory service that answers for each
// by its name or id but lists none of them when the whole database is walked (SSSD's and LDAP's
// default; here the tests' name service module), Deploy via Network knows them as it knows those
// of /etc/group: the guide's folder of that group, and a folder it makes where that group is
// handed down, are taken, and every player submits an entry that Process loads. A folder of a
// group no one answers for, made or to be made, is refused saying that no player was found, not
// that it holds none.
// The trust rule still counts a group whose members the machine does not all show as another
// user: a place of root's whose group the directory gives, listing the organiser alone, is
// refused.
TEST_F(SharedFolderTest, TheGuidesShareOfAGroupADirectoryServiceDoesNotListTakesEntries) {
    lists = test::MakeAccountLists(
        accounts, {"kvorganiser:x:61101:61101::/:/bin/false"}, {"kvorganiser:x:61101:"},
        test::DirectoryService{
            {"kvann:x:61102:61102::/:/bin/false", "kvbob:x:61103:61103::/:/bin/false"},
            {"kvann:x:61102:", "kvbob:x:61103:", "kvplayers:x:61100:kvann,kvbob", "kvdteam:x:61108:kvorganiser"}});
    ASSERT_TRUE(lists);
    const QString cannot = test::CannotLayInDirectory(*lists, "kvplayers");
    if (!cannot.isEmpty()) KV_SKIP_SECURITY_CASE() << cannot.toStdString();
    const QString refused = " cannot be used to deploy Korvalt Pro Remote";
    // A folder of the test's, as the organiser's (or root's) with the group and mode given.
    const auto folderOf = [](const QString& path, uid_t owner, gid_t group, mode_t mode) {
        EXPECT_TRUE(QDir().mkpath(path));
        Chown(path, owner, group);
        Chmod(path, mode);
        return path;
    };
    struct Layout {
        const char* name;
        std::function<QString()> make;  // the pool's folder
        QStringList deployed;           // what Deploy via Network says (%1: the folder)
    };
    const Layout layouts[] = {
        {"the guide's folder",
         [&] {
             MakeNetworkFolder(false);
             return net;
         },
         {"ok: %1/"}},
        {"a folder Deploy makes where the players' group is handed down",
         [&] { return dir.path() + "/srv/made"; },
         {"box: The directory does not exist.  Would you like to create it?", "ok: %1/"}},
        {"a folder of a group no one answers for",
         [&] { return folderOf(dir.path() + "/srv/nogroup", kOrganiser, 61199, 03775); },
         {"box: %1" + refused +
              " while players may submit entries: its group, 61199, is not known to this computer, so no player was "
              "found who could add an entry to it.",
          "failed"}},
        {"a folder Deploy would make where a group no one answers for is handed down",
         [&] { return folderOf(dir.path() + "/srv/nogroup2", kOrganiser, 61199, 02755) + "/made"; },
         {"box: %1 cannot be made to deploy Korvalt Pro Remote while players may submit entries: a folder made in " +
              dir.path() +
              "/srv/nogroup2 takes the group 61199, which is not known to this computer, so no player was found who "
              "could add an entry to it.",
          "failed"}},
        {"the guide's folder in a place of root's whose group, the directory's, lists the organiser alone",
         [&] {
             return folderOf(folderOf(dir.path() + "/dteam", 0, 61108, 02775) + "/pool", kOrganiser, kPlayers, 03775);
         },
         {"box: %1" + refused + ": other users may write to " + dir.path() +
              "/dteam through its group kvdteam, which may hold accounts the computer's account lists do not show, "
              "and it lacks the sticky bit (it belongs to root).",
          "failed"}},
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        const QString folder = layout.make();
        QStringList deployed = Run(kOrganiserUser, {"turn-on", Pool(), folder, "yes"});
        // A refusal is compared up to its first paragraph's end; the advice after it is not judged here.
        if (deployed.size() == 2 && deployed.first().contains("\\n\\n"))
            deployed.first().truncate(deployed.first().indexOf("\\n\\n"));
        QStringList expected = layout.deployed;
        for (QString& line : expected) line.replace("%1", folder);
        EXPECT_EQ(deployed, expected);
        if (deployed.last() != "ok: " + folder + "/") continue;
        EXPECT_EQ(Stat(folder).st_gid, kPlayers);
        EXPECT_EQ(Stat(folder).st_mode & 07777, GuidesMode());
        EXPECT_EQ(Run(Player(kAnn), {"submit", Pool(), folder, "Ann"}).last(), "ok: " + folder + "/PICK0001.KVP");
        EXPECT_EQ(Run(Player(kBob, 002), {"submit", Pool(), folder, "Bob"}).last(), "ok: " + folder + "/PICK0002.KVP");
        EXPECT_EQ(Run(kOrganiserUser, {"process", Pool(), folder}),
                  QStringList{"ok: 2 of 2 listed; players Carl,Ann,Bob"});
    }
}

// A directory service may answer for an account by its name and id and never list it, while the
// account's primary group is a group of /etc/group ("users", say): the machine then shows of no
// group who has it as primary group. A folder of the organiser's in such a group, which the group
// may write without the sticky bit, is refused by Deploy via Network even for a pool that takes no
// entries, and the players' program loads no pool from it; with the same account listed in
// /etc/passwd, both refuse it naming the account.
TEST_F(SharedFolderTest, AFolderOfAGroupADirectorysAccountMayHaveIsRefusedByBothPrograms) {
    constexpr gid_t kUsers = 61109;
    const QString users = dir.path() + "/users";
    ASSERT_TRUE(QDir().mkpath(users));
    Chown(users, kOrganiser, kUsers);
    const QString pool = PoolTakingNoEntries();
    const QStringList groups = kGroups + QStringList{"kvusers:x:61109:"};
    const QString kvdir = QStringLiteral("kvdir:x:61110:61109::/:/bin/false");
    const QString lead = "box: " + users + " cannot be used to deploy Korvalt Pro Remote: other users may write to " +
                         users + " through its group kvusers, which ";
    const QString unsure = QStringLiteral("may hold accounts the computer's account lists do not show");
    const QString loadRefused = "box: The pool in " + users + " is not used: other users may write to " + users +
                                " through its group kvusers, which %1, and it lacks the sticky bit (it belongs to "
                                "kvorganiser).\\n\\nAnother user could have put a pool, a message or a program of "
                                "their own there, so nothing is read from that folder and no entry is written to "
                                "it.  Please tell the pool's organiser.";
    const struct {
        const char* name;
        bool directory;  // kvdir is the directory's, else /etc/passwd's
        QString which;   // who may be in the group, as the refusals say
    } views[] = {
        {"the account served by a directory that lists no one", true, unsure},
        {"the same account listed in /etc/passwd", false, "kvdir belongs to"},
    };
    bool deployed = false;
    for (const auto& [name, directory, which] : views) {
        SCOPED_TRACE(name);
        if (directory) {
            lists = test::MakeAccountLists(accounts, Accounts(false), groups,
                                           test::DirectoryService{{kvdir}, {"kvdirteam:x:61111:kvdir"}});
            ASSERT_TRUE(lists);
            const QString cannot = test::CannotLayInDirectory(*lists, "kvdirteam");
            if (!cannot.isEmpty()) KV_SKIP_SECURITY_CASE() << cannot.toStdString();
        } else {
            lists = test::MakeAccountLists(accounts, Accounts(false) << kvdir, groups);
            ASSERT_TRUE(lists);
        }
        Chmod(users, 0775);
        const QStringList refused = Run(kOrganiserUser, {"turn-on", pool, users});
        ASSERT_EQ(refused.size(), 2) << refused.join('\n').toStdString();
        EXPECT_EQ(refused[0].left(refused[0].indexOf("\\n\\n")),
                  lead + which + ", and it lacks the sticky bit (give it the sticky bit: chmod +t " + users + ").");
        EXPECT_EQ(refused[1], "failed");
        if (!deployed) {
            EXPECT_EQ(test::FolderEntries(users), QStringList{});
            // Deployed while the sticky bit keeps the group's members to their own files.
            Chmod(users, 01775);
            ASSERT_EQ(Run(kOrganiserUser, {"turn-on", pool, users}), QStringList{"ok: " + users + "/"});
            deployed = true;
            Chmod(users, 0775);
        }
        EXPECT_EQ(Run(Player(kAnn), {"load-pool", users}), (QStringList{loadRefused.arg(which), "failed"}));
    }
}

// Who is in a group is who login puts in it: a line of /etc/group that starts with "#", which the
// C library still reads when an account logs in though getent leaves it out, and a second line of
// /etc/passwd that bears a member's name under another id each give another account the group of
// an organiser's folder that the group may write without the sticky bit (kept for a pool that
// takes no entries); that account could rename the players' program aside and put its own there.
// Deploy via Network refuses the folder, naming the account, and the players' program loads no
// pool from it; without such a line both take it.
TEST_F(SharedFolderTest, AFolderOfAGroupLoginGivesAnotherAccountIsRefusedByBothPrograms) {
    const QString pool = PoolTakingNoEntries();
    const struct {
        const char* name;
        QStringList passwd;  // lines added to /etc/passwd
        QStringList group;   // and to /etc/group
        QString who;         // the account the refusals name; none: the folder is taken
        uid_t player;        // whose program loads the pool: not that account
    } cases[] = {
        {"a line that starts with '#'", {}, {"#kvalias:x:61105:kvann"}, "kvann", kBob},
        {"a '#' line after blanks", {}, {"  #kvalias:x:61105:kvbob"}, "kvbob", kAnn},
        {"a second /etc/passwd line bearing the organiser's name",
         {"kvorganiser:x:61112:61112::/:/bin/false"},
         {},
         "kvorganiser (user 61112)",
         kBob},
        {"no line gives the group to another account", {}, {}, {}, kBob},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder of the organiser's in kvteam, which lists the organiser alone.
        const QString team = dir.path() + "/team" + QString::number(++n);
        ASSERT_TRUE(QDir().mkpath(team));
        Chown(team, kOrganiser, 61105);
        Chmod(team, 0775);
        lists = test::MakeAccountLists(accounts, Accounts(false) + c.passwd, kGroups + c.group);
        ASSERT_TRUE(lists);
        if (c.who.isEmpty()) {
            EXPECT_EQ(Run(kOrganiserUser, {"turn-on", pool, team}), QStringList{"ok: " + team + "/"});
            EXPECT_EQ(Run(Player(c.player), {"load-pool", team}), QStringList{"ok: " + team + "/network.dat"});
            continue;
        }
        const QString writers = "other users may write to " + team + " through its group kvteam, which " + c.who +
                                " belongs to, and it lacks the sticky bit ";
        const QStringList refused = Run(kOrganiserUser, {"turn-on", pool, team});
        EXPECT_EQ(refused.first().left(refused.first().indexOf("\\n\\n")),
                  "box: " + team + " cannot be used to deploy Korvalt Pro Remote: " + writers +
                      "(give it the sticky bit: chmod +t " + team + ").");
        EXPECT_EQ(refused.mid(1), QStringList{"failed"});
        if (refused.last() == "failed") {
            EXPECT_EQ(test::FolderEntries(team), QStringList{});
            // Deployed while the sticky bit keeps the group's members to their own files.
            Chmod(team, 01775);
            ASSERT_EQ(Run(kOrganiserUser, {"turn-on", pool, team}), QStringList{"ok: " + team + "/"});
            Chmod(team, 0775);
        }
        const QStringList loaded = Run(Player(c.player), {"load-pool", team});
        EXPECT_EQ(loaded.first().left(loaded.first().indexOf("\\n\\n")),
                  "box: The pool in " + team + " is not used: " + writers + "(it belongs to kvorganiser).");
        EXPECT_EQ(loaded.mid(1), QStringList{"failed"});
    }
}

// Where the name services may not list everyone, the superuser's group may seem to hold players as
// any group does; it is never taken for theirs. A new folder in the organiser's home, with no folder
// above that names a group of players, is refused with advice that asks for the players' group
// rather than naming root's; followed with the players' group, the folder is taken and a player
// submits there. A folder of the organiser's in root's group with the guide's mode is refused for a
// pool whose players submit entries, and nothing is written to it.
TEST_F(SharedFolderTest, TheSuperusersGroupIsNeverThePlayers) {
    lists = test::MakeAccountLists(
        accounts, {"kvorganiser:x:61101:61101::/:/bin/false"}, {"kvorganiser:x:61101:"},
        test::DirectoryService{{"kvann:x:61102:61102::/:/bin/false", "kvbob:x:61103:61103::/:/bin/false"},
                               {"kvann:x:61102:", "kvbob:x:61103:", "kvplayers:x:61100:kvann,kvbob"}});
    ASSERT_TRUE(lists);
    const QString cannot = test::CannotLayInDirectory(*lists, "kvplayers");
    if (!cannot.isEmpty()) KV_SKIP_SECURITY_CASE() << cannot.toStdString();
    const QString own = dir.path() + "/home-" + QString::number(kOrganiser);
    Chmod(own, 0755);
    ASSERT_EQ(Stat(dir.path()).st_gid, 0u) << "the test's folder lies in a folder of root's group";
    const QString made = own + "/kvremote";
    const QString check = QStringLiteral(R"w(: "${PLAYERS_GROUP:?set it to the players group}" && )w");
    const QStringList refused = Run(kOrganiserUser, {"mkfolder", made});
    ASSERT_EQ(refused.size(), 2) << refused.join('\n').toStdString();
    EXPECT_EQ(
        refused.first(),
        "box: " + made +
            " cannot be made to deploy Korvalt Pro Remote while players may submit entries: a folder made in " + own +
            " takes your own group, kvorganiser, so no player could add an entry to it.\\n\\nTo make it for the "
            "players' group as the deployment guide does, run " +
            check + "mkdir -p " + made + ", then root, or you if you are a member of the players' group, can run " +
            check + R"w(chgrp "$PLAYERS_GROUP" )w" + made + " && chmod 3775 " + made +
            " (with PLAYERS_GROUP set to the name of the players' group first), or choose another folder.");
    EXPECT_EQ(refused.last(), "failed");
    EXPECT_FALSE(QFileInfo::exists(made));
    const User root{0, 0, {0}};
    for (const auto& [byRoot, command] : CommandsOf(refused.first()))
        ASSERT_EQ(Shell(byRoot ? root : kOrganiserUser, command), 0) << command.toStdString();
    EXPECT_EQ(Stat(made).st_gid, kPlayers);
    EXPECT_EQ(Run(kOrganiserUser, {"turn-on", Pool(), made}), QStringList{"ok: " + made + "/"});
    EXPECT_EQ(Run(Player(kAnn), {"submit", Pool(), made, "Ann"}).last(), "ok: " + made + "/PICK0001.KVP");

    const QString rootsGroup = dir.path() + "/srv/roots";
    ASSERT_TRUE(QDir().mkpath(rootsGroup));
    Chown(rootsGroup, kOrganiser, 0);
    Chmod(rootsGroup, 03775);
    QStringList deployed = Run(kOrganiserUser, {"turn-on", Pool(), rootsGroup});
    ASSERT_EQ(deployed.size(), 2) << deployed.join('\n').toStdString();
    EXPECT_EQ(deployed.first().left(deployed.first().indexOf("\\n\\n")),
              "box: " + rootsGroup +
                  " cannot be used to deploy Korvalt Pro Remote while players may submit entries: its group, root, is "
                  "the superuser's, never the players' group, so no player could add an entry to it.");
    EXPECT_EQ(deployed.last(), "failed");
    EXPECT_EQ(test::FolderEntries(rootsGroup), QStringList{});
}

// A group's name is the machine's bytes, whatever they hold: where the players' group is named with
// a byte that is not UTF-8, the advice for a folder still to be made names it by those bytes, and
// its chgrp, pasted, gives the folder that group, where the players then submit.
TEST_F(SharedFolderTest, TheAdviceNamesAGroupByItsBytes) {
    constexpr gid_t kEquipe = 61112;
    QFile group(QFile::decodeName(lists->group));
    ASSERT_TRUE(group.open(QIODevice::Append));
    ASSERT_GT(group.write("kv\xe9quipe:x:61112:kvann,kvbob\n"), 0);
    group.close();
    const QString shared = dir.path() + "/equipe";
    ASSERT_TRUE(QDir().mkpath(shared));
    Chown(shared, kOrganiser, kEquipe);
    Chmod(shared, 0750);
    const QString made = shared + "/pool";
    const QStringList out = Run(kOrganiserUser, {"mkfolder", made});
    ASSERT_EQ(out.size(), 2) << out.join('\n').toStdString();
    EXPECT_EQ(out.last(), "failed");
    EXPECT_TRUE(out.first().contains(R"w(root can run chgrp 'kv'"$(printf '\351')"'quipe' )w" + made + " && "))
        << out.first().toStdString();
    EXPECT_FALSE(QFileInfo::exists(made));
    const User root{0, 0, {0}};
    for (const auto& [byRoot, command] : CommandsOf(out.first()))
        ASSERT_EQ(Shell(byRoot ? root : kOrganiserUser, command), 0) << command.toStdString();
    EXPECT_EQ(Stat(made).st_gid, kEquipe);
    EXPECT_EQ(Stat(made).st_mode & 07777, GuidesMode());
    const User ann{kAnn, kAnn, {kAnn, kEquipe}};
    EXPECT_EQ(Run(ann, {"submit", Pool(), made, "Ann"}).last(), "ok: " + made + "/PICK0001.KVP");
}

// A folder of the organiser's own group whose access control list alone lets the players' group
// write and pass, with the sticky bit, takes entries: Deploy via Network accepts it, and every
// player submits an entry that Process loads. A list whose mask keeps the group from writing, or
// whose entry names a group that holds no player, leaves the folder one no player could add to.
TEST_F(SharedFolderTest, AFolderWhoseAccessListAloneLetsThePlayersInTakesEntries) {
    if (::system("command -v setfacl >/dev/null 2>&1") != 0)
        KV_SKIP_SECURITY_CASE() << "setfacl is not installed (package acl: make test-deps installs it)";
    const QString ownGroup =
        "box: %1 cannot be used to deploy Korvalt Pro Remote while players may submit entries: "
        "its group, kvorganiser, is your own, so no player could add an entry to it.";
    const struct {
        const char* name;
        QString list;     // for setfacl -m
        QString refusal;  // the first paragraph of the refusal (%1: the folder); "" where it is taken
    } cases[] = {
        {"the players' group may write and pass", "g:61100:rwx", {}},
        {"the mask lets the group only read and pass", "g:61100:rwx,m::rx", ownGroup},
        {"the group holds the organiser alone", "g:61105:rwx", ownGroup},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = dir.path() + "/srv/listed" + QString::number(++n);
        ASSERT_TRUE(QDir().mkpath(folder));
        Chown(folder, kOrganiser, kOrganiser);
        Chmod(folder, 01755);
        const QByteArray command = "setfacl -m " + c.list.toUtf8() + " '" + QFile::encodeName(folder) + "'";
        ASSERT_EQ(::system(command.constData()), 0) << command.constData();
        QStringList deployed = Run(kOrganiserUser, {"turn-on", Pool(), folder});
        if (!c.refusal.isEmpty()) {
            ASSERT_EQ(deployed.size(), 2) << deployed.join('\n').toStdString();
            EXPECT_EQ(deployed.first().left(deployed.first().indexOf("\\n\\n")),
                      QString(c.refusal).replace("%1", folder));
            EXPECT_EQ(deployed.last(), "failed");
            EXPECT_EQ(test::FolderEntries(folder), QStringList{});
            continue;
        }
        EXPECT_EQ(deployed, QStringList{"ok: " + folder + "/"});
        EXPECT_EQ(Run(Player(kAnn), {"submit", Pool(), folder, "Ann"}).last(), "ok: " + folder + "/PICK0001.KVP");
        EXPECT_EQ(Run(Player(kBob, 002), {"submit", Pool(), folder, "Bob"}).last(), "ok: " + folder + "/PICK0002.KVP");
        EXPECT_EQ(Run(kOrganiserUser, {"process", Pool(), folder}),
                  QStringList{"ok: 2 of 2 listed; players Carl,Ann,Bob"});
    }
}

}  // namespace
}  // namespace kv
