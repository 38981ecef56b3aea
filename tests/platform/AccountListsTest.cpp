// Accounts and groups as a directory service gives them that answers for each by its name or id
// but lists none of them when the whole database is walked (SSSD's and LDAP's default): the tests'
// name service module serves such a directory beside the test's copies of /etc/passwd and
// /etc/group, and a probe run in that view, as the organiser, says what the path checks make of
// folders of its groups. The trust rule counts a group as another user wherever the machine does
// not show who is in it; the players' check takes a group the machine answers for as the players'
// where it cannot show that the group holds no one else.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "OtherUsers.h"
#include "TestSupport.h"

namespace kv {
namespace {

// Ids no account of a test machine has.
constexpr uid_t kProbeOrganiser = 61501;
constexpr uid_t kDirectoryPlayer = 61502;
constexpr gid_t kDirectoryPlayers = 61500;  // the directory's, listing the player
constexpr gid_t kFilesTeam = 61503;         // /etc/group's, listing the organiser alone
constexpr gid_t kFilesMixed = 61504;        // /etc/group's, listing the directory's player
constexpr gid_t kDirectoryTeam = 61505;     // the directory's, listing the organiser alone
constexpr gid_t kDirectoryStale = 61506;    // the directory's, listing the organiser and a name no account has
constexpr gid_t kNoOnesGroup = 61509;       // a group no one answers for

TEST(AccountListsTest, GroupsOfADirectoryThatDoesNotEnumerateAreJudgedAsTheMachineAnswersForThem) {
    if (::geteuid() != 0) KV_SKIP_SECURITY_CASE() << "a mount namespace of the test's own needs the superuser";
    QTemporaryDir dir(test::TemporaryParentForOtherUsers() + "/kv-accounts-XXXXXX");
    ASSERT_TRUE(dir.isValid());
    const QString why = test::CannotPlayOtherUsers(dir.path());
    if (!why.isEmpty()) KV_SKIP_SECURITY_CASE() << why.toStdString();
    test::Chmod(dir.path(), 0755);
    const QString accounts = dir.path() + "/accounts";
    ASSERT_TRUE(QDir().mkpath(accounts));
    test::Chmod(accounts, 0755);
    const std::optional<test::AccountLists> lists = test::MakeAccountLists(
        accounts, {"kvporg:x:61501:61501::/:/bin/false"},
        {"kvporg:x:61501:", "kvpteam:x:61503:kvporg", "kvpmixed:x:61504:kvpann"},
        test::DirectoryService{{"kvpann:x:61502:61502::/:/bin/false"},
                               {"kvpann:x:61502:", "kvpplayers:x:61500:kvpann", "kvpdteam:x:61505:kvporg",
                                "kvpstale:x:61506:kvporg,kvpnobody"}});
    ASSERT_TRUE(lists);
    const QString cannot = test::CannotLayInDirectory(*lists, "kvpplayers");
    if (!cannot.isEmpty()) KV_SKIP_SECURITY_CASE() << cannot.toStdString();
    const QString probe = test::CopyForOtherUsers(QStringLiteral(KV_ACCOUNT_PROBE), dir.path());
    ASSERT_FALSE(probe.isEmpty());

    struct Case {
        const char* name;
        gid_t group;                // the folder's (the organiser's own, of the organiser's primary group, by default)
        mode_t mode;                // the folder's
        QString acl;                // for setfacl -m, where given (by ids: the machine knows none of the test's names)
        QString question;           // of the probe
        QString answer;             // "%1": the folder
        bool closedParent = false;  // the folder lies in a 0750 folder of the organiser's own group
    };
    const QString unsure =
        "other users may write to %1 through its group kvpdteam, which may hold accounts the "
        "computer's account lists do not show";
    const Case cases[] = {
        // The trust rule: who may write a folder of the organiser's.
        {"a group of /etc/group listing the organiser alone", kFilesTeam, 0775, {}, "trust", "ok"},
        {"a directory's group listing the organiser alone", kDirectoryTeam, 0775, {}, "trust", unsure},
        {"the directory's group of a player",
         kDirectoryPlayers,
         0775,
         {},
         "trust",
         "other users may write to %1 through its group kvpplayers, which kvpann belongs to"},
        {"a group of /etc/group listing the directory's player",
         kFilesMixed,
         0775,
         {},
         "trust",
         "other users may write to %1 through its group kvpmixed, which kvpann belongs to"},
        {"a directory's group listing a name no account has",
         kDirectoryStale,
         0775,
         {},
         "trust",
         "other users may write to %1 through its group kvpstale, which lists kvpnobody, no account on this "
         "computer"},
        {"a group no one answers for",
         kNoOnesGroup,
         0775,
         {},
         "trust",
         "other users may write to %1 through its group 61509, which the computer's account lists do not name"},
        // The players' check: who may add entries to the guide's folder.
        {"the guide's folder of the directory's players", kDirectoryPlayers, 03775, {}, "entries", "ok"},
        {"the guide's folder of a directory's group whose players it does not show",
         kDirectoryTeam,
         03775,
         {},
         "entries",
         "ok"},
        {"the guide's folder of a group the machine shows to hold no player",
         kFilesTeam,
         03775,
         {},
         "entries",
         "no players' group kvpteam"},
        {"the guide's folder of a group no one answers for",
         kNoOnesGroup,
         03775,
         {},
         "entries",
         "no players' group 61509"},
        {"a folder the directory's players may not write",
         kDirectoryPlayers,
         02755,
         {},
         "entries",
         "kvpann, of the players' group kvpplayers, may not add"},
        {"a folder the members of a directory's group may not write",
         kDirectoryTeam,
         02755,
         {},
         "entries",
         "a member of the players' group kvpdteam may not add"},
        {"a folder of the organiser's own group whose access list lets the directory's players write", kProbeOrganiser,
         01755, "g:61500:rwx", "entries", "ok"},
        {"the same, the list's mask letting them only read", kProbeOrganiser, 01755, "g:61500:rwx,m::rx", "entries",
         "no players' group kvporg"},
        // The players' way to the folder.
        {"a closed folder above the directory's players' folder",
         kDirectoryPlayers,
         03775,
         {},
         "reach",
         "kvpann, of the players' group kvpplayers, may not look into %2",
         true},
        {"a closed folder above a folder of a directory's group",
         kDirectoryTeam,
         03775,
         {},
         "reach",
         "a member of the players' group kvpdteam may not look into %2",
         true},
        // A folder to be made where the directory's players' group is handed down.
        {"a new folder in a folder that hands the directory's players' group down",
         kDirectoryPlayers,
         02775,
         {},
         "new",
         "group 61500"},
    };
    const bool acl = ::system("command -v setfacl >/dev/null 2>&1") == 0;
    QStringList args;
    QStringList expected;
    QStringList names;
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.acl.isEmpty() && !acl) {
            ADD_FAILURE() << "setfacl is not installed (package acl, in scripts/install-deps)";
            continue;
        }
        const QString above = dir.path() + "/case" + QString::number(++n);
        const QString folder = above + "/pool";
        ASSERT_TRUE(QDir().mkpath(folder));
        test::Chown(above, kProbeOrganiser, kProbeOrganiser);
        test::Chmod(above, c.closedParent ? 0750 : 0755);
        test::Chown(folder, kProbeOrganiser, c.group);
        test::Chmod(folder, c.mode);
        if (!c.acl.isEmpty()) {
            const QByteArray command = "setfacl -m " + c.acl.toUtf8() + " '" + QFile::encodeName(folder) + "'";
            ASSERT_EQ(::system(command.constData()), 0) << command.constData();
        }
        args << c.question << (c.question == "new" ? folder + "/made" : folder);
        expected << QString(c.answer).replace("%1", folder).replace("%2", above);
        names << c.name;
    }
    const test::TestUser organiser{kProbeOrganiser, kProbeOrganiser, {kProbeOrganiser}};
    const std::unique_ptr<QProcess> p =
        test::StartAsUser(organiser, probe, args, QProcessEnvironment::systemEnvironment(), "/", lists);
    ASSERT_TRUE(p->waitForFinished(test::kPatienceMs));
    ASSERT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
    const QStringList answers = QString::fromUtf8(p->readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(answers.size(), expected.size()) << answers.join('\n').toStdString();
    for (qsizetype i = 0; i < answers.size(); ++i) EXPECT_EQ(answers[i], expected[i]) << names[i].toStdString();
}

}  // namespace
}  // namespace kv
