// A player's report pages against the other players of the shared folder, with real user ids:
// the organiser's shared folder is set up as the deployment guide says, two players and a hostile
// one are in its group, and each player's program runs as its own user (the test starts
// remote_report_actor under each id). The pool's report folder takes the same name for every
// player, so a folder others may write would let one of them make it first and take the pages.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

#include "OtherUsers.h"
#include "RemoteFixtures.h"
#include "TestSupport.h"
#include "platform/PrivateProfile.h"
#include "remote/RemotePool.h"
#include "remote/RemoteReports.h"
#include "remote/RemoteStartup.h"

namespace kv::remote {
namespace {

using kv::test::Chmod;
using kv::test::Chown;
using kv::test::CopyForOtherUsers;
using kv::test::FolderEntries;
using kv::test::ReadAll;
using kv::test::StartAsUser;
using kv::test::Stat;
using kv::test::TestUser;
using kv::test::WriteAll;
using test::FillReportPool;
using test::RemoteFixture;
using test::TestPool;

// Ids no account of a test machine has; the folders are the test's own.
constexpr uid_t kOrganiser = 61301;
constexpr uid_t kAnn = 61302;
constexpr uid_t kMal = 61303;
constexpr uid_t kBob = 61304;
constexpr gid_t kPlayers = 61300;

TestUser Player(uid_t uid, mode_t umask = 022) {
    return {uid, uid, {uid, kPlayers}, umask};
}

QString Opened(const QString& page) {
    return QUrl::fromLocalFile(page).toString(QUrl::FullyEncoded);
}

// Everything under a folder, with each file's contents: what a folder received, if anything.
QStringList Contents(const QString& folder) {
    QStringList all;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        all << path + (QFileInfo(path).isFile() ? "=" + QString::fromUtf8(ReadAll(path)) : QString());
    }
    all.sort();
    return all;
}

class PlayerReportFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        const QString why = kv::test::CannotPlayOtherUsers(dir.path());
        if (!why.isEmpty()) KV_SKIP_SECURITY_CASE() << why.toStdString();
        Chmod(dir.path(), 0755);
        // The players run a copy of the actor.
        actor = CopyForOtherUsers(QStringLiteral(KV_REPORT_ACTOR), dir.path());
        ASSERT_FALSE(actor.isEmpty());
        for (uid_t uid : {kAnn, kMal, kBob}) {
            ASSERT_TRUE(QDir().mkpath(Home(uid)));
            Chown(Home(uid), uid, uid);
            Chmod(Home(uid), 0755);
        }
        // The shared folder in a folder of the organiser's, as the deployment guide sets it up,
        // with the organiser's pool copy.
        const QString srv = dir.path() + "/srv";
        ASSERT_TRUE(QDir().mkpath(srv));
        Chown(srv, kOrganiser, kOrganiser);
        Chmod(srv, 0755);
        net = srv + "/net";
        ASSERT_TRUE(QDir().mkpath(net));
        Chown(net, kOrganiser, kPlayers);
        Chmod(net, GuidesMode());
        TestPool source(16);
        FillReportPool(source.pool());
        // Pages of two players each: the Jump To script is written too.
        for (int report : {2, 3, 12, 13}) {
            source.pool().Report.PageBreak[report].Set("Y");
            source.pool().Report.BreakEvery[report] = 2;
        }
        source.Write(net + "/network.dat");
        Chown(net + "/network.dat", kOrganiser, kPlayers);
        Chmod(net + "/network.dat", 0644);
        poolFolderName = ReportFolderName(source.pool().Setup.TourneyName.Text(), net + "/network.dat");
    }

    // The mode of the deployment guide's "chgrp <group> <folder> && chmod <mode> <folder>".
    static mode_t GuidesMode() {
        const QString guide = QString::fromUtf8(ReadAll(KV_DEPLOYMENT_GUIDE));
        const QRegularExpressionMatch m =
            QRegularExpression(R"(\nchgrp (\S+) (\S+) && chmod ([0-7]{4}) \2\n)").match(guide);
        EXPECT_TRUE(m.hasMatch()) << "the deployment guide sets up no shared folder";
        return m.hasMatch() ? static_cast<mode_t>(m.captured(3).toUInt(nullptr, 8)) : 0;
    }

    QString Home(uid_t uid) const {
        return homes.contains(uid) ? homes[uid] : dir.path() + "/home-" + QString::number(uid);
    }
    QString Settings(uid_t uid) const { return Home(uid) + "/.config/Korvalt/kvremote.ini"; }
    // The pool's report folder under a report folder.
    QString PoolFolder(const QString& under) const { return QDir::cleanPath(under) + "/" + poolFolderName; }

    // The player's settings file as the program left it, naming the report folder.
    void SetSetting(uid_t uid, const QString& value) {
        ASSERT_TRUE(QDir().mkpath(Home(uid) + "/.config/Korvalt"));
        ASSERT_TRUE(WritePrivateProfileString(kIniSection, kIniReportDirectoryKey, value, Settings(uid), false));
        for (const QString& path : {Home(uid) + "/.config", Home(uid) + "/.config/Korvalt", Settings(uid)})
            Chown(path, uid, uid);
    }
    QString Setting(uid_t uid) const {
        return GetPrivateProfileString(kIniSection, kIniReportDirectoryKey, {}, 255, Settings(uid));
    }

    QProcessEnvironment Environment(uid_t uid) const {
        QProcessEnvironment env;
        env.insert("HOME", Home(uid));
        env.insert("PATH", "/usr/bin:/bin");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        return env;
    }
    // The player's program, started from the shared folder as the deployment guide says; its
    // output lines.
    QStringList Run(const TestUser& user, const QStringList& args) {
        QProcessEnvironment env = Environment(user.uid);
        if (!temporaryFolder.isEmpty()) env.insert("TMPDIR", temporaryFolder);
        const std::unique_ptr<QProcess> p = StartAsUser(user, actor, args, env, net, lists);
        EXPECT_TRUE(p->waitForFinished(kv::test::kPatienceMs)) << args.join(' ').toStdString();
        EXPECT_EQ(p->exitCode(), 0) << args.join(' ').toStdString() << ": " << p->readAllStandardError().toStdString();
        return QString::fromLocal8Bit(p->readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    }
    QStringList Report(const TestUser& user, const QString& code, const QStringList& answers = {}) {
        return Run(user, QStringList{"report", net, code} + answers);
    }
    // A shell command as a user, in the test's folder; its exit status.
    int Shell(const TestUser& user, const QString& command) {
        const std::unique_ptr<QProcess> p =
            StartAsUser(user, "/bin/sh", {"-c", command}, Environment(user.uid), dir.path(), lists);
        EXPECT_TRUE(p->waitForFinished(kv::test::kPatienceMs)) << command.toStdString();
        return p->exitStatus() == QProcess::NormalExit ? p->exitCode() : -1;
    }
    static QString Quoted(const QString& path) { return "'" + path + "'"; }

    static QStringList Lines(const QStringList& output, const QString& prefix) {
        QStringList lines;
        for (const QString& line : output)
            if (line.startsWith(prefix)) lines << line.mid(prefix.size());
        return lines;
    }

    // The account lists the players' programs see, where a test gives its own (else the
    // machine's, which do not know the test's ids).
    void NameAccounts(const QStringList& passwd, const QStringList& group) {
        const QString folder = dir.path() + "/accounts";
        ASSERT_TRUE(QDir().mkpath(folder));
        Chmod(folder, 0755);
        lists = kv::test::MakeAccountLists(folder, passwd, group);
        ASSERT_TRUE(lists);
    }

    QTemporaryDir dir{kv::test::TemporaryParentForOtherUsers() + "/kv-reports-XXXXXX"};
    QString actor;
    QString net;
    QString poolFolderName;
    std::optional<kv::test::AccountLists> lists;
    QMap<uid_t, QString> homes;  // a home elsewhere than the test's folder
    QString temporaryFolder;     // the players' TMPDIR, where one is given
};

// The test's accounts: each user with a group of their own, the players' group of the three
// players.
const QStringList kAccounts{"kvorganiser:x:61301:61301::/:/bin/false", "kvann:x:61302:61302::/:/bin/false",
                            "kvmal:x:61303:61303::/:/bin/false", "kvbob:x:61304:61304::/:/bin/false"};
const QStringList kGroups{"kvorganiser:x:61301:",
                          "kvann:x:61302:",
                          "kvmal:x:61303:",
                          "kvbob:x:61304:",
                          "kvplayers:x:61300:kvann,kvmal,kvbob",
                          "kvstaff:x:61307:kvann,kvbob"};

// Mal makes the pool's report folder in the shared folder before the others, open to all, with
// a pick sheet of hers; Ann's setting names the shared folder (where the chooser used to start).
// Ann's pages never go there, and View Your Pick Sheet never opens Mal's page as Ann's.
TEST_F(PlayerReportFolderTest, AHostilePlayersFolderInTheSharedFolderGetsNothingAndIsNeverOpened) {
    const QString planted = PoolFolder(net);
    ASSERT_EQ(Shell(Player(kMal), "mkdir " + Quoted(planted) + " && chmod 777 " + Quoted(planted) + " && echo hers > " +
                                      Quoted(planted + "/playerpicks.html")),
              0);
    const QStringList before = Contents(planted);
    SetSetting(kAnn, net + "/");
    const QString documents = Home(kAnn) + "/Documents";
    const QStringList out = Report(Player(kAnn), "PP", {documents});
    // The organiser's folder above the shared folder is the first that is not Ann's.
    const QString organisers = dir.path() + "/srv belongs to user " + QString::number(kOrganiser);
    EXPECT_EQ(Lines(out, "box: "),
              QStringList{"Your reports are not written to " + net + ": " + organisers +
                          ".\\n\\nPlease choose a folder of your own that no other user may write to."})
        << out.join('\n').toStdString();
    EXPECT_EQ(Lines(out, "chooser: "), QStringList{documents + "/"});
    EXPECT_EQ(Contents(planted), before);
    const QString page = PoolFolder(documents) + "/playerpicks.html";
    EXPECT_EQ(Stat(page).st_uid, kAnn);
    EXPECT_EQ(Lines(out, "opened: "), QStringList{Opened(page)});
    EXPECT_EQ(Setting(kAnn), documents + "/");

    // With the shared folder stored again, View Your Pick Sheet looks nowhere near Mal's page.
    SetSetting(kAnn, net + "/");
    const QStringList viewed = Run(Player(kAnn), {"view", net});
    EXPECT_TRUE(Lines(viewed, "opened: ").isEmpty()) << viewed.join('\n').toStdString();
    EXPECT_EQ(Lines(viewed, "box: "),
              QStringList{"Your pick sheets are not opened from " + planted + ": " + organisers + "."});
    // With her own folder stored, it offers her own pages (one for each player) and opens hers.
    SetSetting(kAnn, documents + "/");
    const QStringList own = Run(Player(kAnn), {"view", net, page});
    EXPECT_EQ(Lines(own, "chooser: "), QStringList{PoolFolder(documents)});
    EXPECT_EQ(Lines(own, "opened: "), QStringList{Opened(page)}) << own.join('\n').toStdString();
    EXPECT_EQ(Contents(planted), before);
}

// After a hard-link copy of her documents (cp -al, as a backup may make), Ann's pages in her own
// report folder each have a second name, which no other user can have given them there: View Your
// Pick Sheet offers and opens them. (Where other users write, the shared folder, a second name
// still refuses a file: see the shared folder's tests.)
TEST_F(PlayerReportFolderTest, APageWithASecondNameInThePlayersOwnFolderIsOpened) {
    const QString documents = Home(kAnn) + "/Documents";
    const QStringList out = Report(Player(kAnn), "PP", {documents});
    const QString page = PoolFolder(documents) + "/playerpicks.html";
    ASSERT_EQ(Lines(out, "opened: "), QStringList{Opened(page)}) << out.join('\n').toStdString();
    ASSERT_EQ(Shell(Player(kAnn), "cp -al " + Quoted(documents) + " " + Quoted(Home(kAnn) + "/Documents.bak")), 0);
    EXPECT_EQ(Stat(page).st_nlink, 2u);
    const QStringList viewed = Run(Player(kAnn), {"view", net, page});
    EXPECT_EQ(Lines(viewed, "box: "), QStringList()) << viewed.join('\n').toStdString();
    EXPECT_EQ(Lines(viewed, "chooser: "), QStringList{PoolFolder(documents)});
    EXPECT_EQ(Lines(viewed, "opened: "), QStringList{Opened(page)});
}

// A report folder that is not Ann's alone, stored in her settings or chosen, is refused with the
// reason and she is asked again; nothing reaches the folder refused.
TEST_F(PlayerReportFolderTest, AFolderOthersControlIsRefusedAndThePlayerAskedAgain) {
    // A team folder all may add to, as /tmp: only the folders in it decide.
    const QString team = dir.path() + "/team";
    ASSERT_TRUE(QDir().mkpath(team));
    Chmod(team, 01777);
    const QString ann = Home(kAnn);
    ASSERT_EQ(Shell(Player(kMal), "mkdir " + Quoted(team + "/open") + " && chmod 777 " + Quoted(team + "/open")), 0);
    ASSERT_EQ(Shell(Player(kAnn), "mkdir " + Quoted(team + "/open/ann") + " " + Quoted(ann + "/own") + " " +
                                      Quoted(ann + "/team") + " && chgrp " + QString::number(kPlayers) + " " +
                                      Quoted(ann + "/team") + " && chmod 775 " + Quoted(ann + "/team")),
              0);
    ASSERT_EQ(Shell(Player(kMal), "ln -s " + Quoted(ann + "/own") + " " + Quoted(team + "/link")), 0);
    // Ann's own links whose targets lead nowhere further: to the team folder, root's, and to a
    // folder of hers all may write.
    ASSERT_EQ(Shell(Player(kAnn), "ln -s . " + Quoted(team + "/here") + " && mkdir " + Quoted(ann + "/drop") +
                                      " && chmod 1777 " + Quoted(ann + "/drop") + " && ln -s ./. " +
                                      Quoted(ann + "/drop/here")),
              0);
    // A pool folder an older version made under umask 002, open to Ann's group.
    ASSERT_EQ(Shell(Player(kAnn), "mkdir -p " + Quoted(PoolFolder(ann + "/old")) + " && chgrp " +
                                      QString::number(kPlayers) + " " + Quoted(PoolFolder(ann + "/old")) +
                                      " && chmod 775 " + Quoted(PoolFolder(ann + "/old"))),
              0);
    const QString malsName = "user " + QString::number(kMal);
    // The machine's lists do not name the players' group: nothing tells who is in it.
    const QString unknownGroup = " through its group 61300, which the computer's account lists do not name";
    const QString organisers = dir.path() + "/srv belongs to user " + QString::number(kOrganiser);
    const struct {
        const char* name;
        QString stored;  // "" no settings file
        QString refused;
        QString why;
        bool cancel;  // the chooser is cancelled after the refusal
    } cases[] = {
        {"Mal's folder open to all", team + "/open/", team + "/open", team + "/open belongs to " + malsName, false},
        {"Ann's folder in Mal's", team + "/open/ann/", team + "/open/ann", team + "/open belongs to " + malsName,
         false},
        {"Ann's folder through Mal's link", team + "/link/", team + "/link",
         team + "/link is a symbolic link that " + malsName + " made, who chose where it leads", false},
        {"the shared folder", net + "/", net, organisers, false},
        {"Ann's link to \".\" in the team folder", team + "/here/", team + "/here", team + " belongs to root", false},
        {"Ann's link to \"./.\" in her folder all may write", ann + "/drop/here/", ann + "/drop/here",
         "other users may write to " + ann + "/drop", false},
        {"Ann's folder her group may write", ann + "/team/", ann + "/team",
         "other users may write to " + ann + "/team" + unknownGroup, false},
        {"a pool folder her group may write", ann + "/old/", PoolFolder(ann + "/old"),
         "other users may write to " + PoolFolder(ann + "/old") + unknownGroup, false},
        {"chosen", "", team + "/open", team + "/open belongs to " + malsName, false},
        {"chosen, then cancelled", "", team + "/open", team + "/open belongs to " + malsName, true},
    };
    int n = 0;
    for (const auto& c : cases) {
        QFile::remove(Settings(kAnn));
        if (!c.stored.isEmpty()) SetSetting(kAnn, c.stored);
        const QStringList watched = {team, ann + "/own", ann + "/team", ann + "/old", ann + "/drop", net};
        QList<QStringList> before;
        for (const QString& folder : watched) before << Contents(folder);
        const QString good = ann + "/good" + QString::number(++n);
        ASSERT_EQ(Shell(Player(kAnn), "mkdir " + Quoted(good)), 0);
        QStringList answers;
        if (c.stored.isEmpty()) answers << c.refused;
        answers << (c.cancel ? QString("-") : good);
        const QStringList out = Report(Player(kAnn), "ST", answers);
        QStringList boxes = {"Your reports are not written to " + c.refused + ": " + c.why +
                             ".\\n\\nPlease choose a folder of your own that no other user may write to."};
        if (c.cancel) boxes << "The report was not printed.";
        EXPECT_EQ(Lines(out, "box: "), boxes) << c.name << "\n" << out.join('\n').toStdString();
        EXPECT_EQ(Lines(out, "chooser: ").size(), c.stored.isEmpty() ? 2 : 1) << c.name;
        for (qsizetype i = 0; i < watched.size(); ++i)
            EXPECT_EQ(Contents(watched[i]), before[i]) << c.name << ": " << watched[i].toStdString();
        if (c.cancel) {
            EXPECT_FALSE(QFileInfo::exists(Settings(kAnn))) << c.name;
            EXPECT_TRUE(Contents(good).isEmpty()) << c.name;
            continue;
        }
        const QString page = PoolFolder(good) + "/currentstandings.html";
        EXPECT_EQ(Stat(page).st_uid, kAnn) << c.name;
        EXPECT_EQ(Lines(out, "opened: "), QStringList{Opened(page)}) << c.name;
        EXPECT_EQ(Setting(kAnn), good + "/") << c.name;
    }
}

// Ann's documents folder is hers with her own group (0775, as under umask 002). While another
// account has her group as its primary group, that account may write there: the folder is refused
// as her report folder, saying who, and the chooser starts in her home, not in the folder refused.
// With no other account in her group, it is hers alone and takes the pages.
TEST_F(PlayerReportFolderTest, AFolderOfThePlayersGroupThatAnotherAccountHasIsNotHers) {
    const QString documents = Home(kAnn) + "/Documents";
    ASSERT_EQ(Shell(Player(kAnn), "mkdir " + Quoted(documents) + " && chmod 775 " + Quoted(documents)), 0);
    const QString page = PoolFolder(documents) + "/currentstandings.html";
    for (const bool sneak : {true, false}) {
        SCOPED_TRACE(sneak ? "another account has her group" : "no other account has her group");
        NameAccounts(kAccounts + (sneak ? QStringList{"kvsneak:x:61306:61302::/:/bin/false"} : QStringList{}), kGroups);
        QFile::remove(Settings(kAnn));
        SetSetting(kAnn, documents + "/");
        const QStringList out = Report(Player(kAnn), "ST", {"-"});
        if (sneak) {
            EXPECT_EQ(Lines(out, "box: "),
                      (QStringList{"Your reports are not written to " + documents + ": other users may write to " +
                                       documents + " through its group kvann, which kvsneak belongs to." +
                                       "\\n\\nPlease choose a folder of your own that no other user may write to.",
                                   "The report was not printed."}))
                << out.join('\n').toStdString();
            EXPECT_EQ(Lines(out, "chooser: "), QStringList{Home(kAnn) + "/"});
            EXPECT_FALSE(QFileInfo::exists(page));
        } else {
            EXPECT_TRUE(Lines(out, "box: ").isEmpty()) << out.join('\n').toStdString();
            EXPECT_EQ(Lines(out, "opened: "), QStringList{Opened(page)});
            EXPECT_EQ(Stat(page).st_uid, kAnn);
        }
    }
}

// Ann's home lies in a folder of homes that the staff group, Ann and Bob in it, may write
// without the sticky bit: no folder of her home can ever pass. The refusal says that only the
// administrator can change that folder, and how; it offers a new folder of her own in the
// temporary folder, saying that it is emptied at restart (Yes: the pages go there and the setting
// names it; No: the chooser, which starts in no folder refused); where the temporary folder fails
// too, it says that no other folder can be offered.
TEST_F(PlayerReportFolderTest, AFolderAboveTheHomeThatFailsIsTheAdministratorsToChange) {
    NameAccounts(kAccounts, kGroups);
    const QString above = dir.path() + "/homes";
    ASSERT_TRUE(QDir().mkpath(above + "/ann"));
    ASSERT_EQ(::chown(QFile::encodeName(above).constData(), 0, 61307), 0);
    Chmod(above, 02775);
    Chown(above + "/ann", kAnn, kAnn);
    Chmod(above + "/ann", 0755);
    homes[kAnn] = above + "/ann";
    const QString documents = Home(kAnn) + "/Documents";
    const QString refused = "Your reports are not written to " + documents + ": other users may write to " + above +
                            " through its group kvstaff, which kvbob belongs to, and it lacks the sticky bit.\\n\\nNo "
                            "folder in your home folder can take them while this is so, and only the administrator "
                            "of this computer can change " +
                            above + " (by giving it the sticky bit: chmod +t " + above + ").";
    const QString offer = refused +
                          "\\n\\nWould you like your reports written to a new folder of your own in /tmp instead?  "
                          "That folder is emptied when the computer restarts.";
    const struct {
        const char* name;
        QStringList answers;
        QString temporary;  // TMPDIR
        QStringList boxes;
        QStringList choosers;
    } cases[] = {
        {"Yes", {documents, "yes"}, "", {offer}, {documents + "/"}},
        {"No, then Cancel", {documents, "no", "-"}, "", {offer, "The report was not printed."}, {documents + "/", "/"}},
        {"no folder can be offered",
         {documents, "-"},
         Home(kAnn) + "/tmp",
         {refused + "\\n\\nNo other folder of your own can be offered: other users may write to " + above +
              " through its group kvstaff, which kvbob belongs to, and it lacks the sticky bit.",
          "The report was not printed."},
         {documents + "/", "/"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(Settings(kAnn));
        temporaryFolder = c.temporary;
        if (!c.temporary.isEmpty()) {
            ASSERT_EQ(Shell(Player(kAnn), "mkdir -p " + Quoted(c.temporary)), 0);
        }
        const QStringList out = Report(Player(kAnn), "ST", c.answers);
        EXPECT_EQ(Lines(out, "box: "), c.boxes) << out.join('\n').toStdString();
        EXPECT_EQ(Lines(out, "chooser: "), c.choosers);
        if (c.boxes.size() != 1) {
            EXPECT_FALSE(QFileInfo::exists(Settings(kAnn)));
            continue;
        }
        // Only the folder the program made is removed below.
        const QString chosen = Setting(kAnn);
        ASSERT_TRUE(chosen.startsWith("/tmp/kvremote-reports-")) << chosen.toStdString();
        const QString page = PoolFolder(chosen) + "/currentstandings.html";
        EXPECT_EQ(Lines(out, "opened: "), QStringList{Opened(page)});
        EXPECT_EQ(Stat(chosen).st_uid, kAnn);
        EXPECT_EQ(Stat(chosen).st_mode & 077, 0u);
        EXPECT_EQ(Stat(page).st_uid, kAnn);
        QDir(chosen).removeRecursively();
    }
}

// After a stored report folder is refused, the chooser starts in no folder refused: not in a
// documents folder that is a link into another player's folder, nor in one her group may write;
// a folder of her own that she may not write is refused with a message too.
TEST_F(PlayerReportFolderTest, TheChooserNeverStartsInARefusedFolder) {
    NameAccounts(kAccounts, kGroups);
    const QString open = dir.path() + "/open";
    ASSERT_TRUE(QDir().mkpath(open));
    Chown(open, kMal, kMal);
    Chmod(open, 0777);
    const QString ann = Home(kAnn);
    const QString documents = ann + "/Documents";
    const struct {
        const char* name;
        QString make;  // Ann's shell command
        QString stored;
        QString why;
        QString start;
    } cases[] = {
        {"her documents folder a link into Mal's folder", "ln -s " + Quoted(open) + " " + Quoted(documents),
         documents + "/", documents + ": " + open + " belongs to kvmal", ann + "/"},
        {"her documents folder her players' group may write",
         "mkdir " + Quoted(documents) + " && chgrp 61300 " + Quoted(documents) + " && chmod 775 " + Quoted(documents),
         documents + "/",
         documents + ": other users may write to " + documents + " through its group kvplayers, which kvmal belongs to",
         ann + "/"},
        {"a folder of her own she may not write",
         "mkdir " + Quoted(ann + "/shut") + " && chmod 555 " + Quoted(ann + "/shut"), ann + "/shut/",
         ann + "/shut: you may not write to it", documents + "/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Shell(Player(kAnn), "rm -rf " + Quoted(documents) + " " + Quoted(ann + "/shut") + " && " + c.make),
                  0);
        SetSetting(kAnn, c.stored);
        const QStringList out = Report(Player(kAnn), "ST", {"-"});
        EXPECT_EQ(Lines(out, "box: "),
                  (QStringList{"Your reports are not written to " + c.why +
                                   ".\\n\\nPlease choose a folder of your own that no other user may write to.",
                               "The report was not printed."}))
            << out.join('\n').toStdString();
        EXPECT_EQ(Lines(out, "chooser: "), QStringList{c.start});
        EXPECT_TRUE(FolderEntries(open).isEmpty());
    }
}

// Under umask 002, in a folder of Ann's that her group (the shared folder's) may read, the pool's
// folder, its pages and its Jump To files are Ann's alone to write; a page an older version left
// writable by the group is hers alone once written again.
TEST_F(PlayerReportFolderTest, UnderUmask002APlayersPagesAreHersAlone) {
    const TestUser ann = Player(kAnn, 002);
    const QString reports = Home(kAnn) + "/reports";
    ASSERT_EQ(Shell(ann, "mkdir " + Quoted(reports) + " && chgrp " + QString::number(kPlayers) + " " + Quoted(reports) +
                             " && chmod 2755 " + Quoted(reports)),
              0);
    SetSetting(kAnn, reports + "/");
    const QString pool = PoolFolder(reports);
    for (const char* code : {"ST", "PP"}) {
        const QStringList out = Report(ann, code);
        EXPECT_EQ(Lines(out, "opened: ").size(), 1) << code << "\n" << out.join('\n').toStdString();
        EXPECT_TRUE(Lines(out, "box: ").isEmpty()) << code << "\n" << out.join('\n').toStdString();
    }
    const QStringList names = FolderEntries(pool);
    for (const char* name : {"currentstandings.html", "currentstandings2.html", "currentstandingsjump.js",
                             "currentstandingspages.html", "playerpicks.html"})
        EXPECT_TRUE(names.contains(name)) << name;
    const auto expectHersAlone = [&](const char* when) {
        EXPECT_EQ(Stat(pool).st_mode & 022, 0u) << when;
        EXPECT_EQ(Stat(pool).st_uid, kAnn) << when;
        for (const QString& name : FolderEntries(pool)) {
            EXPECT_EQ(Stat(pool + "/" + name).st_mode & 07777, 0644u) << when << ": " << name.toStdString();
            // Bob, in the group, can neither change a page nor add one.
            EXPECT_NE(Shell(Player(kBob), "echo bobs > " + Quoted(pool + "/" + name)), 0)
                << when << ": " << name.toStdString();
        }
        EXPECT_NE(Shell(Player(kBob), "echo bobs > " + Quoted(pool + "/playerpicks9.html")), 0) << when;
        EXPECT_FALSE(QFileInfo::exists(pool + "/playerpicks9.html")) << when;
    };
    expectHersAlone("made");
    for (const QString& name : FolderEntries(pool)) EXPECT_FALSE(ReadAll(pool + "/" + name).startsWith("bobs"));

    // An older version's page, open to the group, is written again.
    Chmod(pool + "/currentstandings.html", 0664);
    Report(ann, "ST");
    expectHersAlone("written again");
}

// The report folder chooser starts in the player's documents folder, made for her (hers alone to
// write, whatever the umask) when she has none, else in her home folder; never in the folder she
// started the program from (the shared folder).
TEST_F(PlayerReportFolderTest, TheChooserStartsInTheDocumentsFolder) {
    // Bob's home folder is not his to write: no documents folder can be made there.
    Chown(Home(kBob), 0, 0);
    const struct {
        uid_t player;
        QString start;
        bool made;  // the start folder is made for the player
    } cases[] = {{kAnn, Home(kAnn) + "/Documents/", true}, {kBob, Home(kBob) + "/", false}};
    for (const auto& c : cases) {
        const QStringList out = Report(Player(c.player, 002), "ST", {"-"});
        EXPECT_EQ(Lines(out, "chooser: "), QStringList{c.start}) << out.join('\n').toStdString();
        EXPECT_EQ(Lines(out, "box: "), QStringList{"The report was not printed."});
        EXPECT_FALSE(QFileInfo::exists(Settings(c.player)));
        if (!c.made) continue;
        ASSERT_TRUE(QFileInfo(c.start).isDir()) << c.start.toStdString();
        EXPECT_EQ(Stat(c.start).st_uid, c.player);
        EXPECT_EQ(Stat(c.start).st_mode & 07777, 0755u);
    }
    EXPECT_EQ(FolderEntries(net), QStringList{"network.dat"});
}

// In the player's own report folder, View Your Pick Sheet opens only a regular file of the
// player's own, whatever names it has elsewhere (only the player writes there); what the chooser
// answers must be such a file in that folder.
TEST(PlayersPickSheetTest, OnlyThePlayersOwnPagesAreOpened) {
    if (::geteuid() != 0) KV_SKIP_SECURITY_CASE() << "giving a page to another user needs the superuser";
    constexpr uid_t kOther = 61305;
    const struct {
        const char* name;
        QStringList own;
        QStringList others;   // pages of another user
        QStringList linked;   // files of the player's with a second name outside the folder
        const char* chooser;  // the chooser's answer, in the folder ("@" a page elsewhere); nullptr: not asked
        const char* opened;   // nullptr: nothing opened
        const char* box;      // "@" the folder, "~" the page elsewhere
    } cases[] = {
        {"another user's page is left out",
         {"playerpicks.html"},
         {"playerpicks1.html"},
         {},
         nullptr,
         "playerpicks.html",
         nullptr},
        {"a page with a second name is the player's",
         {},
         {},
         {"playerpicks.html"},
         nullptr,
         "playerpicks.html",
         nullptr},
        {"nothing of the player's", {}, {"playerpicks.html"}, {}, nullptr, nullptr, "There are no pick sheets found."},
        {"chosen: the player's page",
         {"playerpicks.html", "playerpicks1.html"},
         {"playerpicks2.html"},
         {"playerpicks3.html"},
         "playerpicks3.html",
         "playerpicks3.html",
         nullptr},
        {"chosen: another user's file",
         {"playerpicks.html", "playerpicks1.html"},
         {"notes.html"},
         {},
         "notes.html",
         nullptr,
         "@/notes.html is not opened: it belongs to user 61305."},
        {"chosen: a file of the player's with a second name",
         {"playerpicks.html", "playerpicks1.html"},
         {},
         {"notes.html"},
         "notes.html",
         "notes.html",
         nullptr},
        {"chosen: a page elsewhere",
         {"playerpicks.html", "playerpicks1.html"},
         {},
         {},
         "@",
         nullptr,
         "~ is not opened: it does not lie in @."},
    };
    for (const auto& c : cases) {
        RemoteFixture remote;
        ASSERT_TRUE(WritePrivateProfileString(kIniSection, kIniReportDirectoryKey, remote.Path("set/"),
                                              remote.state.IniPath, false));
        const QString folder = remote.PoolFolder("set");
        ASSERT_TRUE(QDir().mkpath(folder));
        for (const QString& name : c.own + c.others + c.linked) WriteAll(folder + "/" + name, "a page");
        for (const QString& name : c.others) Chown(folder + "/" + name, kOther, kOther);
        for (const QString& name : c.linked)
            ASSERT_TRUE(::link(QFile::encodeName(folder + "/" + name).constData(),
                               QFile::encodeName(remote.Path(name)).constData()) == 0);
        ASSERT_TRUE(QDir().mkpath(remote.Path("elsewhere")));
        const QString elsewhere = remote.Path("elsewhere/playerpicks.html");
        WriteAll(elsewhere, "a page");
        TestPool source(16);
        remote.state.PoolPath = source.Write(remote.state.ProgramFolder + "network.dat");
        ASSERT_TRUE(LoadRemotePool(remote.ctx, remote.state));
        RemoteReports reports(remote.ctx, remote.state);
        if (c.chooser) remote.ui.QueuePath(QString(c.chooser) == "@" ? elsewhere : folder + "/" + c.chooser);
        reports.ViewPickSheet();
        EXPECT_EQ(remote.ui.openedTargets, c.opened ? QStringList{Opened(folder + "/" + c.opened)} : QStringList())
            << c.name;
        // The chooser lists the player's own pages alone, by name.
        if (c.chooser) {
            QStringList listed = (c.own + c.linked).filter(QRegularExpression("^playerpicks"));
            listed.sort();
            EXPECT_EQ(remote.ui.lastFilters,
                      (QList<FileFilter>{{"Pick Sheet Reports (playerpicks*.html)", listed.join(';')}}))
                << c.name;
        }
        const QString box = QString(c.box).replace("@", folder).replace("~", elsewhere);
        EXPECT_EQ(remote.ui.BoxTexts(), c.box ? QStringList{box} : QStringList()) << c.name;
        remote.ui.ExpectQueuesEmpty();
    }
}

// A mailed copy in a folder others may add to (with the sticky bit, as /tmp) puts its pages in
// the player's documents folder, not beside the copy, where another user could make the pool's
// folder first. One in a folder others may write without the sticky bit, where another user could
// put a pool of their own in its place, is not loaded at all.
TEST(PlayersPickSheetTest, AMailedCopyInAFolderOthersWriteReportsToTheDocumentsFolder) {
    RemoteFixture remote;
    ASSERT_TRUE(QDir().mkpath(remote.Path("shared")));
    Chmod(remote.Path("shared"), 01777);
    TestPool source(16);
    FillReportPool(source.pool());
    remote.state.PoolPath = source.Write(remote.Path("shared/office.kvr"));
    ASSERT_TRUE(LoadRemotePool(remote.ctx, remote.state));
    EXPECT_EQ(remote.state.ReportDirectory, remote.state.DocumentsFolder);
    RemoteReports reports(remote.ctx, remote.state);
    reports.Run("ST", "C");
    const QString pages =
        remote.state.DocumentsFolder + ReportFolderName(source.pool().Setup.TourneyName.Text(), remote.state.PoolPath);
    EXPECT_EQ(remote.ui.openedTargets, QStringList{Opened(pages + "/currentstandings.html")});
    EXPECT_EQ(FolderEntries(remote.Path("shared")), QStringList{"office.kvr"});
    EXPECT_TRUE(remote.ui.Boxes().isEmpty());

    Chmod(remote.Path("shared"), 0777);
    EXPECT_FALSE(LoadRemotePool(remote.ctx, remote.state));
    EXPECT_EQ(remote.ui.BoxTexts(),
              QStringList{"The pool in " + remote.Path("shared") + " is not used: other users may write to " +
                          remote.Path("shared") + " and it lacks the sticky bit (give it the sticky bit: chmod +t " +
                          remote.Path("shared") +
                          ").\n\nAnother user could have put a pool, a message or a "
                          "program of their own there, so nothing is read from that folder and no entry is written to "
                          "it.  Please tell the pool's organiser."});
}

}  // namespace
}  // namespace kv::remote
