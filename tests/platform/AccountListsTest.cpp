// Accounts and groups as a directory service gives them that answers for each by its name or id
// but lists none of them when the whole database is walked (SSSD's and LDAP's default): the tests'
// name service module serves such a directory beside the test's copies of /etc/passwd and
// /etc/group, and a probe run in that view, as the organiser, says what the path checks make of
// folders of its groups. The trust rule counts a group as another user wherever the machine does
// not show who is in it, and with such a directory it shows of no group who has it as primary
// group; the players' check takes a group the machine answers for as the players' where it cannot
// show that the group holds no one else. Who is in a group is compared with whom the system
// itself gives the group at login, in such a view of the test's own lists.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <set>

#include "OtherUsers.h"
#include "TestSupport.h"
#include "core/PathRefusals.h"
#include "platform/AccountLists.h"
#include "platform/FolderWalk.h"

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
constexpr gid_t kFilesUsers = 61507;        // /etc/group's, listing no one: a directory account's primary group
constexpr gid_t kNoOnesGroup = 61509;       // a group no one answers for

// Whether the machine's account lists show everyone is read from the sources the passwd, group and
// initgroups lines of nsswitch.conf name, as the system reads them: only the local files and the
// system manager's records are known to list all they serve; "compat" is the local files only where
// they reach no further. Anything else, or a setup that cannot be read as the system reads it, may
// hide accounts.
TEST(AccountListsTest, TheAccountListsShowEveryoneOnlyWhereEverySourceListsAllItServes) {
    const struct {
        const char* name;
        std::optional<QByteArray> conf;
        bool listsEveryone;
        bool reachesOut = false;  // the local files hold "+" or "-" entries
    } cases[] = {
        {"Debian's own", "passwd:         files systemd\ngroup:          files systemd\nhosts: files dns\n", true},
        {"no nsswitch.conf: the local files", QByteArray(), true},
        {"an nsswitch.conf that cannot be read", std::nullopt, false},
        {"a directory service for accounts", "passwd: files sss\ngroup: files\n", false},
        {"a directory service for groups alone", "passwd: files\ngroup: files ldap\n", false},
        {"winbind", "passwd: files winbind\ngroup: files winbind\n", false},
        {"a directory after an action", "passwd:\tfiles [NOTFOUND=return] sss\n", false},
        {"an action with blanks", "passwd: files [ SUCCESS = return ] systemd\n", true},
        {"an action left open", "passwd: files [NOTFOUND=return sss\n", false},
        {"merged groups", "group: files [SUCCESS=merge] sss\n", false},
        {"a line without blanks", "passwd:files\ngroup:files\n", true},
        {"the database named in capitals", "PASSWD: files nis\n", false},
        {"commented-out lines", "# passwd: files sss\n  #group: sss\npasswd: files\n", true},
        {"a '#' after the sources, read as a source", "passwd: files systemd   # sss\n", false},
        {"a line without a colon", "passwd files ldap\n", false},
        {"a line without a colon naming the files alone", "passwd files\ngroup\tfiles\n", true},
        {"a blank before the colon", "group : files sss\n", false},
        {"blanks before the database", " \tpasswd: sss\n", false},
        {"line breaks of two characters", "passwd: files\r\ngroup: files systemd\r\n", true},
        {"a last line without its line break", "passwd: files\ngroup: files sss", false},
        {"the groups given at login from a directory", "passwd: files\ngroup: files\ninitgroups: files sss\n", false},
        {"the groups given at login from the files", "initgroups: files\n", true},
        {"a negated status", "passwd: files [!UNAVAIL=return] systemd\n", true},
        {"a directory glued to the brackets", "passwd: files[NOTFOUND=return]sss\n", false},
        {"an action where a source should be", "passwd: [NOTFOUND=return] files\n", false},
        {"a status not known", "passwd: files [FOUND=return] systemd\n", false},
        {"an action without its status", "passwd: files [return] systemd\n", false},
        {"a list refused on another database's line", "passwd: files\nhosts: files [NOTFOUND return] dns\n", false},
        {"a NUL byte", QByteArray("passwd: files\0 sss\n", 19), false},
        {"a second passwd line", "passwd: files\npasswd: sss\n", false},
        {"a line naming no source", "passwd:\ngroup: files\n", false},
        {"other databases' sources", "hosts: files dns ldap\nnetgroup: nis\nshadow: files sss\n", true},
        {"compat on plain files", "passwd: compat\ngroup: compat\n", true},
        {"compat on files that reach out", "passwd: compat\ngroup: compat\n", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NameServicesListEveryone({c.conf, c.reachesOut, c.reachesOut}), c.listsEveryone);
    }
}

// A test's own account database is read as login reads the machine's: a name a group lists counts
// for every account that bears it (a second line of /etc/passwd under another id), whom login
// gives the group; a message tells such an account by its id too.
TEST(AccountListsTest, ANameAGroupListsCountsForEveryAccountThatBearsIt) {
    auto db = std::make_shared<AccountDatabase>();
    db->accounts = {{"root", 0, 0},
                    {"org", kProbeOrganiser, kProbeOrganiser},
                    {"ann", 61502, 61502},
                    {"org", 61513, 61513},
                    {"ann", 61512, 61512}};
    db->groups = {{"team", 61530, {"org"}}, {"duo", 61531, {"ann"}}};
    const struct {
        uint gid;
        std::vector<uint> others;
        std::vector<std::vector<uint>> groups;  // of each other account, as login gives them
        QString named;                          // by the trust rule
    } cases[] = {
        {61530, {61513}, {{61513, 61530}}, "org (user 61513)"},
        {61531, {61502, 61512}, {{61502, 61531}, {61512, 61531}}, "ann (user 61502)"},
    };
    const FolderTrust trust{kProbeOrganiser, std::nullopt, FolderRule::UsersPrivate, db};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gid);
        Accounts accounts(trust);
        const Accounts::GroupMembers members = accounts.MembersOf(c.gid);
        EXPECT_TRUE(members.complete);
        std::vector<uint> others;
        std::vector<std::vector<uint>> groups;
        for (const Accounts::Account& a : members.others) {
            others.push_back(a.uid);
            groups.push_back(a.groups);
        }
        EXPECT_EQ(others, c.others);
        EXPECT_EQ(groups, c.groups);
        EXPECT_EQ(accounts.OtherMember(c.gid).name, c.named);
    }
}

// Where the program stops asking the machine about the names in the group lists (too many of
// them, or asked too long), who is in a group is not known, and the refusal says that it stopped and
// why; where the account lists do not show everyone, that is the cause told. Names the lists leave
// unasked about are names no account bears, in a group other than the folder's.
TEST(AccountListsTest, WhereTheProgramStopsAskingAboutNamesTheRefusalSaysWhy) {
    const uint me = ::geteuid();
    const uint mine = ::getegid();
    const auto database = [&](bool listsEveryone, qsizetype most, std::chrono::milliseconds longest) {
        auto db = std::make_shared<AccountDatabase>();
        db->listsEveryone = listsEveryone;
        db->mostNamesAsked = most;
        db->longestAsking = longest;
        db->accounts = {{"root", 0, 0}};
        if (me != 0) db->accounts.push_back({"me", me, mine});
        db->groups = {{mine == 0 ? "root" : "mine", mine, {}}, {"old", 61540, {"gone1", "gone2", "gone3"}}};
        return std::shared_ptr<const AccountDatabase>(db);
    };
    test::TempFolder temp;
    const QString folder = QFileInfo(temp.Path()).canonicalFilePath() + "/pool";
    ASSERT_TRUE(QDir().mkpath(folder));
    test::Chmod(folder, 0775);
    const QString group = mine == 0 ? "root" : "mine";
    const QString writers = "other users may write to " + folder + " through its group " + group + ", which may hold ";
    const auto unlimited = std::chrono::milliseconds(std::chrono::hours(1));
    const auto none = std::chrono::milliseconds(0);
    const struct {
        const char* name;
        bool listsEveryone;
        qsizetype most;
        std::chrono::milliseconds longest;
        NamesAsked asked;  // of the trust rule's answer
        QString words;     // of the refusal; "" for none
    } cases[] = {
        {"every name asked", true, 3, unlimited, NamesAsked::All, ""},
        {"stopped after two names", true, 2, unlimited, NamesAsked::TooMany,
         writers + "other accounts (the program stopped asking the computer about the names in its group list after " +
             QString::number(kMostNamesAsked) + " names that no account bears)"},
        {"stopped for the time", true, 3, none, NamesAsked::TooLong,
         writers + "other accounts (the program stopped asking the computer about the names in its group list after " +
             QString::number(kLongestAskingSeconds) + " seconds)"},
        {"stopped, where the lists may not show everyone", false, 2, none, NamesAsked::All,
         writers + "accounts the computer's account lists do not show"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FolderTrust trust{me, std::nullopt, FolderRule::UsersPrivate,
                                database(c.listsEveryone, c.most, c.longest)};
        Accounts accounts(trust);
        const Accounts::Member member = accounts.OtherMember(mine);
        EXPECT_TRUE(member.name.isEmpty());
        EXPECT_EQ(member.unknown, c.words.isEmpty() ? Accounts::Member::Unknown::None : Accounts::Member::Unknown::Members);
        EXPECT_EQ(member.asked, c.asked);
        EXPECT_EQ(accounts.MembersOf(mine).complete, c.words.isEmpty());
        const PathCheck check = CheckFolderPath(folder, trust);
        EXPECT_EQ(PathFaultText(check), c.words);
    }
}

// One question to the probe about a folder made for it.
struct ProbeCase {
    const char* name;
    gid_t group;                // the folder's (the organiser's own, of the organiser's primary group, by default)
    mode_t mode;                // the folder's
    QString acl;                // for setfacl -m, where given (by ids: the machine knows none of the test's names)
    QString question;           // of the probe
    QString answer;             // "%1": the folder
    bool closedParent = false;  // the folder lies in a 0750 folder of the organiser's own group
};

// A folder for each case in dir, as the organiser's with the group and mode given, and the probe's
// answers about them as the organiser, in a view of the machine where lists stand for its account
// lists; each compared with the case's.
void ExpectProbeAnswers(const QString& dir, const test::AccountLists& lists, const std::vector<ProbeCase>& cases) {
    const QString probe = test::CopyForOtherUsers(QStringLiteral(KV_ACCOUNT_PROBE), dir);
    ASSERT_FALSE(probe.isEmpty());
    const bool acl = ::system("command -v setfacl >/dev/null 2>&1") == 0;
    QStringList args;
    QStringList expected;
    QStringList names;
    int n = 0;
    for (const ProbeCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.acl.isEmpty() && !acl) {
            ADD_FAILURE() << "setfacl is not installed (package acl, in scripts/install-deps)";
            continue;
        }
        const QString above = dir + "/case" + QString::number(++n);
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

// The test's folder, made so that other users may pass it; "" where the test cannot play them.
QString FolderForOtherUsers(const QTemporaryDir& dir) {
    if (!dir.isValid()) {
        ADD_FAILURE() << "no temporary folder";
        return {};
    }
    if (!test::CannotPlayOtherUsers(dir.path()).isEmpty()) return {};
    test::Chmod(dir.path(), 0755);
    const QString accounts = dir.path() + "/accounts";
    EXPECT_TRUE(QDir().mkpath(accounts));
    test::Chmod(accounts, 0755);
    return accounts;
}

// A test's temporary folder `dir` and its folder `accounts` for account lists, which other users may
// pass; the test is skipped, saying why, where it cannot run in a mount namespace of its own or play
// other users.
#define KV_ACCOUNTS_FOLDER_FOR_OTHER_USERS(dir, accounts)                                                       \
    if (::geteuid() != 0) KV_SKIP_SECURITY_CASE() << "a mount namespace of the test's own needs the superuser"; \
    QTemporaryDir dir(test::TemporaryParentForOtherUsers() + "/kv-accounts-XXXXXX");                            \
    const QString accounts = FolderForOtherUsers(dir);                                                          \
    if (accounts.isEmpty()) KV_SKIP_SECURITY_CASE() << test::CannotPlayOtherUsers(dir.path()).toStdString()

// The test's accounts and groups: the organiser's of /etc/passwd and /etc/group; the players' and
// the directory's groups in a directory that does not enumerate, or, for the control, listed in
// /etc/passwd and /etc/group as well.
const QStringList kFilesAccounts{"kvporg:x:61501:61501::/:/bin/false"};
const QStringList kFilesGroups{"kvporg:x:61501:", "kvpteam:x:61503:kvporg", "kvpmixed:x:61504:kvpann",
                               "kvpusers:x:61507:"};
// kvpdir's primary group is kvpusers, a group of /etc/group that lists no one.
const QStringList kDirectoryAccounts{"kvpann:x:61502:61502::/:/bin/false", "kvpdir:x:61508:61507::/:/bin/false"};
const QStringList kDirectoryGroups{"kvpann:x:61502:", "kvpplayers:x:61500:kvpann", "kvpdteam:x:61505:kvporg",
                                   "kvpstale:x:61506:kvporg,kvpnobody"};

TEST(AccountListsTest, GroupsOfADirectoryThatDoesNotEnumerateAreJudgedAsTheMachineAnswersForThem) {
    KV_ACCOUNTS_FOLDER_FOR_OTHER_USERS(dir, accounts);
    const std::optional<test::AccountLists> lists = test::MakeAccountLists(
        accounts, kFilesAccounts, kFilesGroups, test::DirectoryService{kDirectoryAccounts, kDirectoryGroups});
    ASSERT_TRUE(lists);
    const QString cannot = test::CannotLayInDirectory(*lists, "kvpplayers");
    if (!cannot.isEmpty()) KV_SKIP_SECURITY_CASE() << cannot.toStdString();

    const auto unsure = [](const char* group) {
        return "other users may write to %1 through its group " + QString::fromLatin1(group) +
               ", which may hold accounts the computer's account lists do not show";
    };
    const std::vector<ProbeCase> cases = {
        // The trust rule: who may write a folder of the organiser's. With a directory that lists no
        // one, who has a group as primary group is known of no group, one of /etc/group too.
        {"a group of /etc/group that a directory's account has as primary group",
         kFilesUsers,
         0775,
         {},
         "trust",
         unsure("kvpusers")},
        {"a group of /etc/group listing the organiser alone", kFilesTeam, 0775, {}, "trust", unsure("kvpteam")},
        {"a directory's group listing the organiser alone", kDirectoryTeam, 0775, {}, "trust", unsure("kvpdteam")},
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
        // The players' check: who may add entries to the guide's folder. It is not refused for what
        // the machine cannot show: a group whose players a directory may hide is a group of players.
        {"the guide's folder of the directory's players", kDirectoryPlayers, 03775, {}, "entries", "ok"},
        {"the guide's folder of a directory's group whose players it does not show",
         kDirectoryTeam,
         03775,
         {},
         "entries",
         "ok"},
        {"the guide's folder of a group of /etc/group whose players a directory may hide",
         kFilesTeam,
         03775,
         {},
         "entries",
         "ok"},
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
    ExpectProbeAnswers(dir.path(), *lists, cases);
}

// The control: the same accounts and groups, every one listed in /etc/passwd and /etc/group, where
// the machine's name services list all they serve. Who has a group as primary group is then known:
// the account is named, and a group it shows to hold the organiser alone is the organiser's. A
// second entry under a group's id (as groupadd -o makes) gives its members that group as the first
// entry's do.
TEST(AccountListsTest, WithEveryAccountListedAGroupIsJudgedByWhoTheListsShow) {
    KV_ACCOUNTS_FOLDER_FOR_OTHER_USERS(dir, accounts);
    if (!NameServicesListEveryone(MachinesNameServices()))
        GTEST_SKIP() << "this machine's nsswitch.conf names a source that may not list all it serves";
    const std::optional<test::AccountLists> lists = test::MakeAccountLists(
        accounts, kFilesAccounts + kDirectoryAccounts,
        kFilesGroups + kDirectoryGroups + QStringList{"kvptwin:x:61510:kvporg", "kvpalias:x:61510:kvpann"});
    ASSERT_TRUE(lists);
    const gid_t twin = 61510;
    const std::vector<ProbeCase> cases = {
        {"a group whose second entry lists another account",
         twin,
         0775,
         {},
         "trust",
         "other users may write to %1 through its group kvptwin, which kvpann belongs to"},
        {"the guide's folder of that group", twin, 03775, {}, "entries", "ok"},
        {"a group of /etc/group another account has as primary group",
         kFilesUsers,
         0775,
         {},
         "trust",
         "other users may write to %1 through its group kvpusers, which kvpdir belongs to"},
        {"a group of /etc/group listing the organiser alone", kFilesTeam, 0775, {}, "trust", "ok"},
        {"the guide's folder of a group shown to hold the organiser alone",
         kFilesTeam,
         03775,
         {},
         "entries",
         "no players' group kvpteam"},
        {"the guide's folder of the group another account has as primary group",
         kFilesUsers,
         03775,
         {},
         "entries",
         "ok"},
    };
    ExpectProbeAnswers(dir.path(), *lists, cases);
}

// The reading of nsswitch.conf against the C library's own: for each text, the system's name
// services are asked, in a view of the machine where that text is nsswitch.conf, for an account and
// a group the tests' directory module serves by id but never lists, and for the groups it gives a
// listed account at login; the program is asked in the same view whether the account lists show
// everyone. It may say they do only where the name services did not ask the directory.
TEST(AccountListsTest, TheAccountListsShowEveryoneOnlyWhereTheNameServicesAskNoDirectory) {
    KV_ACCOUNTS_FOLDER_FOR_OTHER_USERS(dir, accounts);
    const QString probe = test::CopyForOtherUsers(QStringLiteral(KV_ACCOUNT_PROBE), dir.path());
    ASSERT_FALSE(probe.isEmpty());
    // The directory's account and group; the group lists an account of /etc/passwd that no group of
    // /etc/group lists (the files' answer for the groups at login would end the search otherwise).
    const test::DirectoryService directory{{"kvpdir:x:61508:61507::/:/bin/false"}, {"kvpplayers:x:61500:kvplone"}};
    const QString lone = QStringLiteral("kvplone:x:61511:61511::/:/bin/false");
    const QByteArray compat = "passwd: compat\npasswd_compat: kvtest\ngroup: compat\ngroup_compat: kvtest\n";
    const struct {
        const char* name;
        QByteArray conf;
        bool listsEveryone;       // the program's answer
        QStringList passwd = {};  // lines added to /etc/passwd
        QStringList group = {};   // and to /etc/group
        bool unreadable = false;
    } cases[] = {
        {"Debian's own", "passwd: files systemd\ngroup: files systemd\nshadow: files systemd\n", true},
        {"the directory after the files", "passwd: files systemd kvtest\ngroup: files systemd kvtest\n", false},
        {"the directory after a '#'", "passwd: files systemd   # kvtest\ngroup: files systemd\n", false},
        {"commented-out lines", "#passwd: kvtest\n  # group: kvtest\npasswd: files\ngroup: files\n", true},
        {"a line without a colon", "passwd files kvtest\ngroup: files\n", false},
        {"a blank before the colon", "passwd : files kvtest\n", false},
        {"blanks, tabs and other blank bytes", "  \tpasswd:\vfiles\f kvtest \n", false},
        {"line breaks of two characters", "passwd: files kvtest\r\ngroup: files\r\n", false},
        {"line breaks of two characters, the files alone", "passwd: files\r\ngroup: files\r\n", true},
        {"two passwd lines", "passwd: files\npasswd: files kvtest\n", false},
        {"a last line without its line break", "group: files\npasswd: files kvtest", false},
        {"the database in capitals", "PASSWD: files kvtest\n", false},
        {"the directory after an action", "passwd: files [NOTFOUND=continue] kvtest\n", false},
        {"the directory glued to the brackets", "passwd: files[NOTFOUND=continue]kvtest\n", false},
        {"a list refused on another line", "passwd: files kvtest\nhosts: files [NOTFOUND return] dns\n", false},
        {"the groups given at login from the directory", "passwd: files\ngroup: files\ninitgroups: files kvtest\n",
         false},
        {"the directory for other databases", "passwd: files\ngroup: files\nshadow: files kvtest\n", true},
        {"compat on plain files", compat, true},
        {"compat with a '+' entry in /etc/passwd after a blank", compat, false, {" +::::::"}},
        {"compat with one account's '+' entry after a tab", compat, false, {"\t+kvpdir"}},
        {"compat with a '+' entry in /etc/group after a blank", compat, false, {}, {" +:::"}},
        {"an nsswitch.conf the organiser cannot read", "passwd: files kvtest\n", false, {}, {}, true},
    };
    const test::TestUser organiser{kProbeOrganiser, kProbeOrganiser, {kProbeOrganiser}};
    // What a program run as the organiser in the view prints; its exit status in status.
    const auto run = [&](const test::AccountLists& lists, const QString& program, const QStringList& args,
                         int& status) {
        const std::unique_ptr<QProcess> p =
            test::StartAsUser(organiser, program, args, QProcessEnvironment::systemEnvironment(), "/", lists);
        EXPECT_TRUE(p->waitForFinished(test::kPatienceMs)) << program.toStdString();
        status = p->exitStatus() == QProcess::NormalExit ? p->exitCode() : -1;
        return QString::fromUtf8(p->readAllStandardOutput()).trimmed();
    };
    bool directoryAsked = false;
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = accounts + "/case" + QString::number(++n);
        ASSERT_TRUE(QDir().mkpath(folder));
        test::Chmod(folder, 0755);
        test::DirectoryService withConf = directory;
        withConf.nsswitch = c.conf;
        const std::optional<test::AccountLists> lists = test::MakeAccountLists(
            folder, kFilesAccounts + QStringList{lone} + c.passwd, kFilesGroups + c.group, withConf);
        ASSERT_TRUE(lists);
        if (c.unreadable) test::Chmod(QFile::decodeName(lists->layer) + "/nsswitch.conf", 0600);
        int status = 0;
        const bool account = !run(*lists, "getent", {"passwd", "61508"}, status).isEmpty() && status == 0;
        ASSERT_NE(status, 125) << "the test's lists could not be laid over /etc";
        const bool group = !run(*lists, "getent", {"group", "61500"}, status).isEmpty() && status == 0;
        const bool atLogin = run(*lists, "getent", {"initgroups", "kvplone"}, status).split(' ').contains("61500");
        const bool asked = account || group || atLogin;
        directoryAsked = directoryAsked || asked;
        const QString answer = run(*lists, probe, {"lists", "-"}, status);
        ASSERT_EQ(status, 0);
        EXPECT_EQ(answer, c.listsEveryone ? "everyone" : "not everyone");
        EXPECT_FALSE(answer == "everyone" && asked)
            << "the name services asked the directory (for the account: " << account << ", the group: " << group
            << ", the groups at login: " << atLogin << ")";
    }
    // Where the module is never asked, no case above shows anything.
    EXPECT_TRUE(directoryAsked) << "the tests' name service module was never asked";
}

// What a program run in a view of the machine where lists stand for its account lists prints, as
// user; its exit status in status (-1: it did not end of itself).
QString OutputInView(const test::AccountLists& lists, const test::TestUser& user, const QString& program,
                     const QStringList& args, int& status) {
    const std::unique_ptr<QProcess> p =
        test::StartAsUser(user, program, args, QProcessEnvironment::systemEnvironment(), "/", lists);
    EXPECT_TRUE(p->waitForFinished(test::kPatienceMs)) << program.toStdString();
    status = p->exitStatus() == QProcess::NormalExit ? p->exitCode() : -1;
    EXPECT_EQ(status, 0) << program.toStdString() << " " << args.join(' ').toStdString() << ": "
                         << p->readAllStandardError().toStdString();
    return QString::fromUtf8(p->readAllStandardOutput());
}

// Who is in a group is whom login puts in it. For each pair of lists, the system itself is asked,
// as root (as login asks it) in a view of the machine where they stand for /etc/passwd and
// /etc/group, which groups it gives at login each account that getent lists (getgrouplist, with
// getent initgroups as a cross-check) and an account made under each name the lines list that no
// account bears; the program is asked in the same view, as the organiser, who is in the group and
// whom the trust rule names. Where it can read all that login reads, it finds the accounts the
// system gives the group, no more and no fewer, and calls the group's members complete only where
// no name without an account has it; where a list cannot be read to its end, it does not call them
// complete, and the trust rule names someone or says who is in the group is unknown.
TEST(AccountListsTest, WhoIsInAGroupIsWhomLoginGivesIt) {
    KV_ACCOUNTS_FOLDER_FOR_OTHER_USERS(dir, accounts);
    const QString probe = test::CopyForOtherUsers(QStringLiteral(KV_ACCOUNT_PROBE), dir.path());
    ASSERT_FALSE(probe.isEmpty());
    const gid_t group = 61530;
    const QString g = QString::number(group);
    const QStringList passwd{"kvporg:x:61501:61501::/:/bin/false", "kvpann:x:61502:61502::/:/bin/false",
                             "kvpbob:x:61514:61514::/:/bin/false"};
    const QStringList groups{"kvporg:x:61501:", "kvpann:x:61502:", "kvpbob:x:61514:"};
    // Larger than the largest entry the program reads.
    const QString oversized(17 << 20, 'x');
    const QByteArray files = "passwd: files\ngroup: files\n";
    const QByteArray compat = "passwd: compat\ngroup: compat\n";
    const struct {
        const char* name;
        QStringList passwd;       // lines added to /etc/passwd
        QStringList group;        // and to /etc/group
        std::set<uint> login;     // whom the system here gives the group at login, as it says
        QStringList strays = {};  // names the lines list that no account bears
        bool readable = true;     // the organiser can read every list to its end
        QByteArray conf = {};     // nsswitch.conf, the local files alone where not given
        const char* closed = "";  // a list the organiser may not read: "passwd" or "group"
    } cases[] = {
        {"a line that starts with '#'", {}, {"kvpg:x:" + g + ":kvporg", "#kvpalias:x:" + g + ":kvpann"}, {61502}},
        {"a '#' line after blanks", {}, {"kvpg:x:" + g + ":kvporg", " \t#kvpalias:x:" + g + ":kvpann"}, {61502}},
        {"a line named '#' alone before the group's own", {}, {"#:x:" + g + ":kvpbob", "kvpg:x:" + g + ":"}, {61514}},
        {"'#' lines the system cannot read as entries",
         {},
         {"kvpg:x:" + g + ":kvporg", "#kvpalias:x:" + g + " :kvpann", "#kvpalias:" + g + ":kvpbob"},
         {}},
        {"a '#' line listing a name no account bears",
         {},
         {"kvpg:x:" + g + ":kvporg", "#kvpalias:x:" + g + ":kvpghost"},
         {},
         {"kvpghost"}},
        {"a line with blanks before its name",
         {},
         {"kvpg:x:" + g + ":kvporg", "  kvpalias:x:" + g + ":kvpbob"},
         {61514}},
        {"members with blanks around the commas",
         {},
         {"kvpg:x:" + g + ": kvporg , kvpann ,kvpbob,,"},
         {61514},
         {"kvporg ", "kvpann "}},
        {"line breaks of two characters", {}, {"kvpg:x:" + g + ":kvpann\r"}, {}, {"kvpann\r"}},
        {"a second /etc/passwd line bearing a member's name",
         {"kvpann:x:61512:61512::/:/bin/false"},
         {"kvpg:x:" + g + ":kvpann"},
         {61502, 61512}},
        {"a second /etc/passwd line bearing the organiser's name",
         {"kvporg:x:61513:61513::/:/bin/false"},
         {"kvpg:x:" + g + ":kvporg"},
         {61513}},
        {"twin entries under the group's id", {}, {"kvpg:x:" + g + ":kvporg", "kvptwin:x:" + g + ":kvpbob"}, {61514}},
        {"an account whose primary group it is",
         {"kvpdir:x:61508:" + g + "::/:/bin/false"},
         {"kvpg:x:" + g + ":"},
         {61508}},
        {"an oversized account entry before an account of the group",
         {"kvpbig:x:61521:61521:" + oversized + ":/:/bin/false", "kvpdir:x:61508:" + g + "::/:/bin/false"},
         {"kvpg:x:" + g + ":kvporg"},
         {61508},
         {},
         false},
        {"an oversized group entry before a twin entry",
         {},
         {"kvpg:x:" + g + ":kvporg", "kvpbig:x:61520:" + oversized, "kvptwin:x:" + g + ":kvpann"},
         {61502},
         {},
         false},
        {"an /etc/passwd the organiser cannot read",
         {"kvpdir:x:61508:" + g + "::/:/bin/false"},
         {"kvpg:x:" + g + ":"},
         {61508},
         {},
         false,
         {},
         "passwd"},
        {"an /etc/group the organiser cannot read", {}, {"kvpg:x:" + g + ":kvpann"}, {61502}, {}, false, {}, "group"},
        {"compat, which reads no '#' line",
         {},
         {"kvpg:x:" + g + ":kvporg", "#kvpalias:x:" + g + ":kvpann"},
         {},
         {},
         true,
         compat},
        {"compat with a '+' entry", {}, {"kvpg:x:" + g + ":kvporg", "+kvpplus"}, {}, {}, false, compat},
    };
    // How the program names a name no account bears where it shows what cannot be seen of it: as
    // its bytes, so that a name is not read as the account it looks like.
    const QMap<QString, QString> shownAs{
        {"kvporg ", "kvporg\\x20"}, {"kvpann ", "kvpann\\x20"}, {"kvpann\r", "kvpann\\x0D"}};
    const test::TestUser root{0, 0, {0}};
    const test::TestUser organiser{kProbeOrganiser, kProbeOrganiser, {kProbeOrganiser}};
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = accounts + "/case" + QString::number(++n);
        ASSERT_TRUE(QDir().mkpath(folder));
        test::Chmod(folder, 0755);
        const std::optional<test::AccountLists> lists =
            test::MakeAccountLists(folder, passwd + c.passwd, groups + c.group,
                                   test::DirectoryService{{}, {}, c.conf.isEmpty() ? files : c.conf});
        ASSERT_TRUE(lists);
        if (*c.closed) test::Chmod(QFile::decodeName(lists->layer) + "/" + c.closed, 0600);
        int status = 0;
        // The system's answers: every account getent lists, each with the groups login gives it.
        const QStringList listed =
            OutputInView(*lists, root, "getent", {"passwd"}, status).split('\n', Qt::SkipEmptyParts);
        ASSERT_EQ(status, 0);
        struct Listed {
            QString name;
            uint uid;
            uint gid;
        };
        std::vector<Listed> all;
        QStringList asked;
        for (const QString& line : listed) {
            const QStringList fields = line.split(':');
            ASSERT_GE(fields.size(), 4) << line.left(80).toStdString();
            all.push_back({fields[0], fields[2].toUInt(), fields[3].toUInt()});
            asked << "login" << fields[0] + ":" + fields[3];
        }
        for (const QString& stray : c.strays)
            asked << "login" << stray + ":0"
                  << "login" << stray + ":1";
        const QStringList given = OutputInView(*lists, root, probe, asked, status).split('\n');
        ASSERT_EQ(status, 0);
        ASSERT_GE(given.size(), asked.size() / 2);
        const auto has = [&](qsizetype answer) { return given[answer].split(' ').contains(g); };
        std::set<uint> expected;
        QStringList names;
        for (std::size_t i = 0; i < all.size(); ++i) {
            if (!has(qsizetype(i)) || all[i].uid == 0 || all[i].uid == kProbeOrganiser) continue;
            expected.insert(all[i].uid);
            names << all[i].name << all[i].name + " (user " + QString::number(all[i].uid) + ")";
        }
        // A name that no account bears gets what the entries listing it give, whatever its primary group.
        bool strayHasIt = false;
        for (qsizetype i = 0; i < c.strays.size(); ++i) {
            const qsizetype answer = qsizetype(all.size()) + 2 * i;
            const bool gets = has(answer) || has(answer + 1);
            ASSERT_FALSE(std::any_of(all.begin(), all.end(), [&](const Listed& l) { return l.name == c.strays[i]; }));
            strayHasIt = strayHasIt || gets;
            if (gets) names << shownAs.value(c.strays[i], c.strays[i]) + " (no account)";
        }
        EXPECT_EQ(expected, c.login) << "the system gives the group to others than it did";
        // The cross-check: getent initgroups gives each account of a plain name the same groups but
        // its primary group.
        QStringList plain;
        for (const Listed& l : all)
            if (!l.name.contains(QRegularExpression("\\s")) && !plain.contains(l.name)) plain << l.name;
        const QStringList initgroups = OutputInView(*lists, root, "getent", QStringList{"initgroups"} + plain, status)
                                           .split('\n', Qt::SkipEmptyParts);
        for (std::size_t i = 0; i < all.size(); ++i) {
            const auto line = std::find_if(initgroups.begin(), initgroups.end(), [&](const QString& l) {
                return l.split(' ', Qt::SkipEmptyParts).value(0) == all[i].name;
            });
            if (line == initgroups.end()) continue;
            QStringList theirs = line->split(' ', Qt::SkipEmptyParts).mid(1);
            QStringList ours = given[qsizetype(i)].split(' ', Qt::SkipEmptyParts);
            theirs << QString::number(all[i].gid);
            theirs.removeDuplicates();
            ours.removeDuplicates();
            std::sort(theirs.begin(), theirs.end());
            std::sort(ours.begin(), ours.end());
            EXPECT_EQ(theirs, ours) << "getgrouplist and getent initgroups differ for " << all[i].name.toStdString();
        }

        // The program's answers.
        const QStringList answers =
            OutputInView(*lists, organiser, probe, {"members", g, "other", g}, status).split('\n', Qt::SkipEmptyParts);
        ASSERT_EQ(answers.size(), 2) << answers.join('\n').toStdString();
        const QStringList words = answers[0].split(' ');
        std::set<uint> found;
        if (words.first() != "unknown")
            for (const QString& id : words.mid(1)) found.insert(id.toUInt());
        const QString other = answers[1];
        SCOPED_TRACE("the program: " + answers.join(", ").toStdString());
        // Nobody it names is not in the group.
        EXPECT_TRUE(std::includes(expected.begin(), expected.end(), found.begin(), found.end()));
        if (c.readable) {
            EXPECT_EQ(found, expected);
            EXPECT_EQ(words.first(), strayHasIt ? "incomplete" : "complete");
            if (expected.empty() && !strayHasIt)
                EXPECT_EQ(other, "none");
            else
                EXPECT_TRUE(names.contains(other)) << other.toStdString();
        } else {
            // Where a list cannot be read, a name it would show may be called no account's.
            EXPECT_NE(words.first(), "complete");
            EXPECT_NE(other, "none");
        }
    }
}

// Names that /etc/group lists but no account bears (accounts long removed, in groups and on "#"
// lines) are asked about to the last, in an office's number too: a folder of the organiser's own
// group is judged as it is without them, the group listing them still names one, and nothing is
// left unasked for the time or their number.
TEST(AccountListsTest, RemovedAccountsNamesInTheGroupListAreAskedAboutToTheLast) {
    KV_ACCOUNTS_FOLDER_FOR_OTHER_USERS(dir, accounts);
    if (!NameServicesListEveryone(MachinesNameServices()))
        GTEST_SKIP() << "this machine's nsswitch.conf names a source that may not list all it serves";
    const gid_t removed = 61540;
    for (const int names : {0, 300, 3000}) {
        SCOPED_TRACE(::testing::Message() << names << " removed accounts' names");
        // Ten names to a line, every third line a "#" line.
        QStringList group = kFilesGroups;
        for (int line = 0; line * 10 < names; ++line) {
            QStringList gone;
            for (int i = line * 10; i < std::min(names, line * 10 + 10); ++i) gone << "kvpgone" + QString::number(i);
            group << QString(line % 3 == 2 ? "#" : "") + "kvpold" + QString::number(line) + ":x:" +
                         QString::number(removed + line) + ":" + gone.join(',');
        }
        const QString folder = accounts + "/names" + QString::number(names);
        ASSERT_TRUE(QDir().mkpath(folder));
        test::Chmod(folder, 0755);
        const std::optional<test::AccountLists> lists = test::MakeAccountLists(folder, kFilesAccounts, group);
        ASSERT_TRUE(lists);
        std::vector<ProbeCase> cases = {
            {"a folder of the organiser's own group", kProbeOrganiser, 0775, {}, "trust", "ok"},
            {"a folder of the organiser's own group with the sticky bit", kProbeOrganiser, 01775, {}, "trust", "ok"},
        };
        if (names > 0)
            cases.push_back({"a folder of a group listing the removed names", removed, 0775, {}, "trust",
                             "other users may write to %1 through its group kvpold0, which lists kvpgone0, no "
                             "account on this computer"});
        QElapsedTimer took;
        took.start();
        ASSERT_NO_FATAL_FAILURE(ExpectProbeAnswers(folder, *lists, cases));
        std::printf("%d removed accounts' names judged in %lld ms\n", names, static_cast<long long>(took.elapsed()));
    }
}

}  // namespace
}  // namespace kv
