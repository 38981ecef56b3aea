#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <array>
#include <vector>

#include "OtherUsers.h"
#include "TestSupport.h"
#include "core/PathRefusals.h"
#include "platform/AccountLists.h"
#include "platform/DataFolders.h"
#include "platform/FolderTrust.h"
#include "platform/FolderWalk.h"
#include "platform/PathNames.h"
#include "platform/PathText.h"

namespace kv {
namespace {

// A folder of shipped data counts only where no user but the superuser, the user and the
// program's owner can have put it or anything in it: a copy of a program in a folder players
// write must not take a data folder a player made beside it.
TEST(PathsTest, ADataFolderIsTrustedOnlyWhereNoOtherUserCanHavePutIt) {
    const bool root = ::geteuid() == 0;
    struct Case {
        const char* name;
        mode_t parentMode;
        mode_t dataMode;
        uid_t dataOwner;  // 0: the user running the test
        bool trusted;
    };
    const Case cases[] = {
        {"the user's own folders", 0755, 0755, 0, true},
        {"a parent with the sticky bit that others write", 03775, 0755, 0, true},
        {"a parent others write, without the sticky bit", 0775, 0755, 0, false},
        {"a parent all may write, without the sticky bit", 0777, 0755, 0, false},
        {"a data folder others write", 0755, 0775, 0, false},
        {"a data folder with the sticky bit that all write", 0755, 01777, 0, false},
        {"another user's data folder", 03775, 0755, 4102, false},
    };
    // The folders' group is one other users are in (a group of the user's own would give them
    // nothing): handing folders to a group needs the superuser, and so does giving one away.
    constexpr gid_t kPlayers = 61100;
    QStringList notTried;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool groupWrites = ((c.parentMode | c.dataMode) & (S_IWGRP | S_IWOTH)) == S_IWGRP;
        if ((c.dataOwner != 0 || groupWrites) && !root) {
            notTried << c.name;
            continue;
        }
        test::TempFolder folder;
        const QString parent = folder.Path("team");
        const QString data = parent + "/share";
        ASSERT_TRUE(QDir().mkpath(data));
        if (root) {
            ASSERT_EQ(::chown(QFile::encodeName(parent).constData(), 0, kPlayers), 0);
            ASSERT_EQ(::chown(QFile::encodeName(data).constData(), c.dataOwner, kPlayers), 0);
        }
        ASSERT_EQ(::chmod(QFile::encodeName(data).constData(), c.dataMode), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(parent).constData(), c.parentMode), 0);
        EXPECT_EQ(IsTrustedDataFolder(data), c.trusted);
        // Through a link the folder it leads to is judged, and so through its own link to "."
        // (as /usr/bin/X11 is on Debian).
        ASSERT_TRUE(QFile::link(data, folder.Path("link")));
        EXPECT_EQ(IsTrustedDataFolder(folder.Path("link")), c.trusted);
        ASSERT_EQ(::symlink(".", QFile::encodeName(data + "/here").constData()), 0);
        EXPECT_EQ(IsTrustedDataFolder(data + "/here"), c.trusted);
    }
    test::TempFolder folder;
    EXPECT_FALSE(IsTrustedDataFolder(folder.Path("missing")));
    ASSERT_TRUE(test::WriteAll(folder.Path("file"), "x"));
    EXPECT_FALSE(IsTrustedDataFolder(folder.Path("file")));
    if (!notTried.isEmpty())
        KV_SKIP_SECURITY_CASE() << "handing folders to others needs the superuser; not tried: "
                                << notTried.join(", ").toStdString();
}

// The probes' users and groups: the user, another user, the user's own group (which the other
// user has as primary group too in the "sneak" lists), a team group that lists the user alone, a
// players' group that lists both, and a group no list names.
constexpr uid_t kUser = 61201;
constexpr uid_t kOther = 61202;
constexpr gid_t kUsersGroup = 61201;
constexpr gid_t kOthersGroup = 61202;
constexpr gid_t kTeam = 61203;
constexpr gid_t kPlayers = 61100;
constexpr gid_t kUnknownGroup = 61999;

// listsEveryone false: the machine has a name service besides that lists none of its accounts.
std::shared_ptr<const AccountDatabase> Accounts(bool sneak, bool listsEveryone = true) {
    auto db = std::make_shared<AccountDatabase>();
    db->listsEveryone = listsEveryone;
    db->accounts = {{"root", 0, 0}, {"usr", kUser, kUsersGroup}, {"oth", kOther, sneak ? kUsersGroup : kOthersGroup}};
    db->groups = {{"root", 0, {}},
                  {"usr", kUsersGroup, {}},
                  {"oth", kOthersGroup, {}},
                  {"team", kTeam, {"usr"}},
                  {"players", kPlayers, {"usr", "oth"}}};
    return db;
}

// An access control list in the kernel's form: the owner's, the owning group's, a named user's or
// group's entries (tag, permissions, id), the mask and the others'.
bool SetAccessList(const QByteArray& path, std::vector<std::array<quint32, 3>> entries) {
    QByteArray acl(4, '\0');
    acl[0] = 2;  // the format's version
    for (const auto& e : entries) {
        const quint16 tag = static_cast<quint16>(e[0]);
        const quint16 perm = static_cast<quint16>(e[1]);
        acl.append(reinterpret_cast<const char*>(&tag), 2);
        acl.append(reinterpret_cast<const char*>(&perm), 2);
        acl.append(reinterpret_cast<const char*>(&e[2]), 4);
    }
    return ::setxattr(path.constData(), "system.posix_acl_access", acl.constData(), acl.size(), 0) == 0;
}
constexpr quint32 kAny = 0xFFFFFFFF;

// Looks at the file system as the user: permission checks of this thread as the user's, without
// the superuser's overrides, until it goes.
class AsFileSystemUser {
public:
    AsFileSystemUser(uid_t uid, gid_t gid) {
        ::setfsgid(gid);
        ::setfsuid(uid);
    }
    ~AsFileSystemUser() {
        ::setfsuid(0);
        ::setfsgid(0);
    }
};

// The whole path to a folder is judged, name by name, links where they lie, and what fails is said
// as it is: a player who owns a folder, a link or a parent others may write without the sticky bit
// anywhere on the way could put a folder of theirs in the place of the one the user chose; a group
// lets others write only when an account other than the user's is in it; an access control list
// counts by what its entries let write; a name that cannot be reached is no security refusal.
TEST(PathsTest, TheProbesTable) {
    if (::geteuid() != 0) KV_SKIP_SECURITY_CASE() << "giving folders and links to other users needs the superuser";
    // What a case builds below the test's folder: folders with owner, mode and group, links with
    // owner, files. "@" in a link's target stands for the test's folder.
    struct Name {
        QByteArray path;
        uid_t owner;
        mode_t mode;             // 0: a link; 0644: a file
        QByteArray target = "";  // where a link leads
        gid_t group = kAny;      // kAny: the owner's own
        std::vector<std::array<quint32, 3>> acl = {};
    };
    struct Case {
        const char* name;
        std::vector<Name> names;
        QByteArray path;
        FolderRule rule;
        PathFault fault;
        QString words;                             // "@" the test's folder; "" when it passes
        int error = 0;                             // Unreachable: the error
        bool sneak = false;                        // the other user has the user's group as primary group
        bool asUser = false;                       // looked at with the user's permissions
        std::optional<uid_t> also = std::nullopt;  // one more user trusted (the pool folder's owner)
    };
    const QByteArray tooLong(300, 'n');
    const std::vector<Case> cases = {
        {"the user's folder below folders of root's",
         {{"srv", 0, 0755}, {"srv/net", kUser, 03775}},
         "srv/net",
         FolderRule::PoolFolder,
         PathFault::None,
         ""},
        {"a parent the players write without the sticky bit",
         {{"team", 0, 02775, "", kPlayers}, {"team/net", kUser, 03775}},
         "team/net",
         FolderRule::PoolFolder,
         PathFault::WritableByOthers,
         "other users may write to @/team through its group players, which oth belongs to, and it lacks the sticky "
         "bit"},
        {"a parent all may write with the sticky bit",
         {{"team", 0, 01777}, {"team/net", kUser, 03775}},
         "team/net",
         FolderRule::PoolFolder,
         PathFault::None,
         ""},
        {"a parent of another user's",
         {{"team", kOther, 0755}, {"team/net", kUser, 03775}},
         "team/net",
         FolderRule::PoolFolder,
         PathFault::OwnerOfOther,
         "@/team belongs to oth"},
        {"a link of another user's on the way",
         {{"team", 0, 01777},
          {"team/maldir", kOther, 0755},
          {"team/maldir/pool", kUser, 03775},
          {"team/malparent", kOther, 0, "maldir"}},
         "team/malparent/pool",
         FolderRule::PoolFolder,
         PathFault::LinkOfOther,
         "@/team/malparent is a symbolic link that oth made, who chose where it leads"},
        {"the user's link into another user's folder",
         {{"team", 0, 0755},
          {"team/other", kOther, 0755},
          {"team/other/net", kUser, 03775},
          {"mine", kUser, 0, "@/team/other"}},
         "mine/net",
         FolderRule::PoolFolder,
         PathFault::OwnerOfOther,
         "@/team/other belongs to oth"},
        {"the user's link in a folder all may write without the sticky bit",
         {{"open", 0, 0777}, {"safe", kUser, 0755}, {"safe/net", kUser, 03775}, {"open/link", kUser, 0, "@/safe"}},
         "open/link/net",
         FolderRule::PoolFolder,
         PathFault::WritableByOthers,
         "other users may write to @/open and it lacks the sticky bit"},
        {"the user's link to a folder of the user's",
         {{"safe", kUser, 0755}, {"safe/net", kUser, 03775}, {"link", kUser, 0, "safe"}},
         "link/net",
         FolderRule::PoolFolder,
         PathFault::None,
         ""},
        {"a relative link that climbs into another user's folder",
         {{"a", kUser, 0755},
          {"a/b", kUser, 0755},
          {"c", kOther, 0755},
          {"c/net", kUser, 03775},
          {"a/b/up", kUser, 0, "../../c"}},
         "a/b/up/net",
         FolderRule::PoolFolder,
         PathFault::OwnerOfOther,
         "@/c belongs to oth"},
        {"\"..\" after a link is taken where the link leads",
         {{"x", 0, 0755}, {"x/y", kUser, 0755}, {"safe", kUser, 0755}, {"safe/in", kUser, 0, "@/x/y"}},
         "safe/in/..",
         FolderRule::UsersPrivate,
         PathFault::OwnerOfOther,
         "@/x belongs to root"},
        // A link whose target leads nowhere further ends the path at the folder it lies in, which
        // the end's rule judges.
        {"the user's link to \".\" at the end, in root's folder all may write with the sticky bit",
         {{"team", 0, 01777}, {"team/pool", kUser, 0, "."}},
         "team/pool",
         FolderRule::PoolFolder,
         PathFault::OwnerOfOther,
         "@/team belongs to root"},
        {"links at the end that lead to one to \"./\"",
         {{"team", 0, 01777}, {"team/pool", kUser, 0, "next"}, {"team/next", kUser, 0, "./"}},
         "team/pool/",
         FolderRule::PoolFolder,
         PathFault::OwnerOfOther,
         "@/team belongs to root"},
        {"the user's link to \"./.\" at the end, in the user's folder all may write",
         {{"open", kUser, 01777}, {"open/reports", kUser, 0, "./."}},
         "open/reports",
         FolderRule::UsersPrivate,
         PathFault::WritableByOthers,
         "other users may write to @/open"},
        // Judged by the end's rule alone: no sticky bit would make it pass.
        {"the user's link to \".\" at the end, in the user's folder all may write without the sticky bit",
         {{"open", kUser, 0777}, {"open/reports", kUser, 0, "."}},
         "open/reports",
         FolderRule::UsersPrivate,
         PathFault::WritableByOthers,
         "other users may write to @/open"},
        {"another user's folder at the end",
         {{"net", kOther, 03775}},
         "net",
         FolderRule::PoolFolder,
         PathFault::OwnerOfOther,
         "@/net belongs to oth"},
        {"a shared folder at the end without the sticky bit",
         {{"net", kUser, 02775, "", kPlayers}},
         "net",
         FolderRule::PoolFolder,
         PathFault::WritableByOthers,
         "other users may write to @/net through its group players, which oth belongs to, and it lacks the sticky "
         "bit"},
        {"a private folder others may write, sticky or not",
         {{"reports", kUser, 03775, "", kPlayers}},
         "reports",
         FolderRule::UsersPrivate,
         PathFault::WritableByOthers,
         "other users may write to @/reports through its group players, which oth belongs to"},
        {"a private folder of the user's",
         {{"reports", kUser, 0700}},
         "reports/",
         FolderRule::UsersPrivate,
         PathFault::None,
         ""},
        {"a folder of root's where any trusted owner will do",
         {{"data", 0, 0755}},
         "./data/.",
         FolderRule::Private,
         PathFault::None,
         ""},
        {"a place for a new folder: another user's",
         {{"tmp", kOther, 01777}},
         "tmp",
         FolderRule::AsAbove,
         PathFault::OwnerOfOther,
         "@/tmp belongs to oth"},
        {"a name that does not exist",
         {{"srv", 0, 0755}},
         "srv/none/net",
         FolderRule::PoolFolder,
         PathFault::Missing,
         "@/srv/none does not exist"},
        // Out of reach: said as such, no security refusal.
        {"a folder the user may not look into",
         {{"srv", 0, 0700}, {"srv/net", kUser, 03775}},
         "srv/net",
         FolderRule::PoolFolder,
         PathFault::Unreachable,
         "you may not look into @/srv",
         EACCES,
         false,
         true},
        {"another user's folder the user may not look into",
         {{"srv", kOther, 0700}, {"srv/net", kUser, 03775}},
         "srv/net",
         FolderRule::PoolFolder,
         PathFault::Unreachable,
         "you may not look into @/srv",
         EACCES,
         false,
         true},
        {"a name longer than the system allows",
         {{"srv", 0, 0755}},
         "srv/" + tooLong,
         FolderRule::PoolFolder,
         PathFault::Unreachable,
         "the path @/srv/" + QString::fromLatin1(tooLong) + " is longer than the system allows",
         ENAMETOOLONG},
        {"a file on the way",
         {{"srv", 0, 0755}, {"srv/file", 0, 0644}},
         "srv/file/net",
         FolderRule::PoolFolder,
         PathFault::Unreachable,
         "@/srv/file is not a folder",
         ENOTDIR},
        {"links that lead on for ever",
         {{"loop", kUser, 0, "loop"}},
         "loop/net",
         FolderRule::PoolFolder,
         PathFault::Unreachable,
         "@/loop leads through too many symbolic links",
         ELOOP},
        // A link's target is taken as the file system holds it, whatever its encoding.
        {"a link whose target name is not UTF-8",
         {{"caf\xe9", kUser, 0755}, {"caf\xe9/net", kUser, 03775}, {"link", kUser, 0, "caf\xe9"}},
         "link/net",
         FolderRule::PoolFolder,
         PathFault::None,
         ""},
        // Access control lists count by their entries, each bounded by the mask.
        {"a list that lets another user read only, beside the user's own group that may write",
         {{"reports",
           kUser,
           0775,
           "",
           kAny,
           {{1, 7, kAny}, {2, 5, kOther}, {4, 7, kAny}, {0x10, 7, kAny}, {0x20, 5, kAny}}}},
         "reports",
         FolderRule::UsersPrivate,
         PathFault::None,
         ""},
        {"a list that lets another user write",
         {{"reports",
           kUser,
           0775,
           "",
           kAny,
           {{1, 7, kAny}, {2, 7, kOther}, {4, 5, kAny}, {0x10, 7, kAny}, {0x20, 5, kAny}}}},
         "reports",
         FolderRule::UsersPrivate,
         PathFault::WritableByOthers,
         "an access control list lets oth write to @/reports"},
        {"a list whose mask takes another user's write right away",
         {{"reports",
           kUser,
           0755,
           "",
           kAny,
           {{1, 7, kAny}, {2, 7, kOther}, {4, 5, kAny}, {0x10, 5, kAny}, {0x20, 5, kAny}}}},
         "reports",
         FolderRule::UsersPrivate,
         PathFault::None,
         ""},
        {"a list that lets the players' group write, above the folder",
         {{"srv", 0, 0775, "", kAny, {{1, 7, kAny}, {4, 5, kAny}, {8, 7, kPlayers}, {0x10, 7, kAny}, {0x20, 5, kAny}}},
          {"srv/net", kUser, 03775}},
         "srv/net",
         FolderRule::PoolFolder,
         PathFault::WritableByOthers,
         "an access control list lets the group players, which oth belongs to, write to @/srv and it lacks the "
         "sticky bit"},
        {"a list that lets the user's own group write",
         {{"reports",
           kUser,
           0775,
           "",
           kAny,
           {{1, 7, kAny}, {4, 7, kAny}, {8, 7, kTeam}, {0x10, 7, kAny}, {0x20, 5, kAny}}}},
         "reports",
         FolderRule::UsersPrivate,
         PathFault::None,
         ""},
        // A user trusted besides (the pool's organiser, for the players' program) owns, links and
        // counts in the group of a folder above it as the user does: a group of the two of them
        // holds nobody else.
        {"the trusted owner of the pool's folder in the group of a folder above it",
         {{"team", 0, 02775, "", kPlayers}, {"team/pool", kOther, 03775}},
         "team/pool",
         FolderRule::AsAbove,
         PathFault::None,
         "",
         0,
         false,
         false,
         kOther},
        {"the trusted owner's folder above, that only the owner's group may write",
         {{"srv", kOther, 02775}, {"srv/pool", kOther, 03775}},
         "srv/pool",
         FolderRule::AsAbove,
         PathFault::None,
         "",
         0,
         false,
         false,
         kOther},
        // A group is another user only when an account of another user is in it.
        {"a group whose one member is the user, whatever its name",
         {{"reports", kUser, 0775, "", kTeam}},
         "reports",
         FolderRule::UsersPrivate,
         PathFault::None,
         ""},
        {"a group the account lists do not name",
         {{"reports", kUser, 0775, "", kUnknownGroup}},
         "reports",
         FolderRule::UsersPrivate,
         PathFault::WritableByOthers,
         "other users may write to @/reports through its group 61999, which the computer's account lists do not "
         "name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder folder;
        const QByteArray base = QFile::encodeName(QFileInfo(folder.Path()).canonicalFilePath());
        ASSERT_EQ(::chmod(base.constData(), 0755), 0);
        bool listsKept = true;
        for (const Name& n : c.names) {
            const QByteArray path = base + "/" + n.path;
            if (n.mode == 0) {
                ASSERT_EQ(::symlink(QByteArray(n.target).replace("@", base).constData(), path.constData()), 0);
            } else if (n.mode == 0644) {
                ASSERT_TRUE(test::WriteAll(QFile::decodeName(path), "x"));
            } else {
                ASSERT_EQ(::mkdir(path.constData(), 0700), 0) << path.constData();
                ASSERT_EQ(::chmod(path.constData(), n.mode), 0);
            }
            ASSERT_EQ(::lchown(path.constData(), n.owner, n.group == kAny ? n.owner : n.group), 0);
            if (!n.acl.empty()) listsKept = listsKept && SetAccessList(path, n.acl);
        }
        if (!listsKept) {
            ADD_FAILURE() << "this file system keeps no access control lists";
            continue;
        }
        const FolderTrust trust{kUser, c.also, c.rule, Accounts(c.sneak)};
        std::optional<AsFileSystemUser> asUser;
        if (c.asUser) asUser.emplace(kUser, kUsersGroup);
        const PathCheck check = CheckFolderPath(QFile::decodeName(base + "/" + c.path), trust);
        asUser.reset();
        EXPECT_EQ(check.fault, c.fault);
        EXPECT_EQ(PathFaultText(check), QString(c.words).replace("@", QFile::decodeName(base)));
        EXPECT_EQ(check.error, c.error);
        EXPECT_EQ(check.Unsafe(),
                  c.fault != PathFault::None && c.fault != PathFault::Missing && c.fault != PathFault::Unreachable);
        // Names that are no text are beyond the temporary folder's own clean-up.
        for (auto n = c.names.rbegin(); n != c.names.rend(); ++n) ::remove((base + "/" + n->path).constData());
    }
}

// The rule of the user's own group, for every rule of a folder: a 0775 folder of the user's group
// fails when another account has that group as primary group, and passes when the machine shows
// that none has; where it has a name service that may not list its accounts, it cannot show that
// of any group.
TEST(PathsTest, AGroupAnotherAccountHasAsPrimaryGroupIsAnotherUser) {
    if (::geteuid() != 0) KV_SKIP_SECURITY_CASE() << "giving a folder to another group needs the superuser";
    const struct {
        const char* name;
        bool sneak;
        bool listsEveryone;
        QString member;  // who the words name; "" for none: no one, or someone the lists do not show
    } lists[] = {
        {"another account has the group", true, true, "oth"},
        {"the lists show no other account has it", false, true, {}},
        {"a name service besides lists no one", false, false, {}},
    };
    for (const FolderRule rule :
         {FolderRule::PoolFolder, FolderRule::AsAbove, FolderRule::UsersPrivate, FolderRule::Private}) {
        for (const auto& [name, sneak, listsEveryone, member] : lists) {
            SCOPED_TRACE(::testing::Message() << "rule " << int(rule) << ", " << name);
            const bool fails = sneak || !listsEveryone;
            test::TempFolder folder;
            const QString sneaky = QFileInfo(folder.Path()).canonicalFilePath() + "/sneak";
            ASSERT_TRUE(QDir().mkpath(sneaky));
            ASSERT_EQ(::chown(QFile::encodeName(sneaky).constData(), kUser, kUsersGroup), 0);
            ASSERT_EQ(::chmod(QFile::encodeName(sneaky).constData(), 0775), 0);
            // The folder itself, and the folder above a folder in it.
            for (const QString& path : {sneaky, sneaky + "/pool2/.."}) {
                ASSERT_TRUE(QDir().mkpath(sneaky + "/pool2"));
                ASSERT_EQ(::chown(QFile::encodeName(sneaky + "/pool2").constData(), kUser, kUsersGroup), 0);
                const PathCheck check =
                    CheckFolderPath(path, FolderTrust{kUser, std::nullopt, rule, Accounts(sneak, listsEveryone)});
                EXPECT_EQ(check.fault, fails ? PathFault::WritableByOthers : PathFault::None) << path.toStdString();
                if (fails) {
                    EXPECT_EQ(check.writers.member, member);
                    EXPECT_EQ(check.writers.membersUnlisted, !listsEveryone);
                }
            }
        }
    }
}

// What the machine's name services say is what the rule reads: in a child that sees lists
// naming the test's accounts, the data folder and a folder of each rule fail while another account
// has the user's group as primary group, and pass without it.
TEST(PathsTest, TheGroupRuleReadsTheMachinesAccountLists) {
    if (::geteuid() != 0) KV_SKIP_SECURITY_CASE() << "a mount namespace of the test's own needs the superuser";
    test::TempFolder folder;
    const QString base = QFileInfo(folder.Path()).canonicalFilePath();
    ASSERT_EQ(::chmod(QFile::encodeName(base).constData(), 0755), 0);
    const QString data = base + "/share";
    ASSERT_TRUE(QDir().mkpath(data));
    ASSERT_EQ(::chown(QFile::encodeName(data).constData(), kUser, kUsersGroup), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(data).constData(), 0775), 0);
    for (const bool sneak : {true, false}) {
        SCOPED_TRACE(sneak ? "another account has the group" : "no other account has the group");
        test::TempFolder lists;
        ASSERT_EQ(::chmod(QFile::encodeName(lists.Path()).constData(), 0755), 0);
        const std::optional<test::AccountLists> accounts =
            test::MakeAccountLists(lists.Path(),
                                   {"t76usr:x:61201:61201::/:/bin/false",
                                    QString("t76oth:x:61202:%1::/:/bin/false").arg(sneak ? 61201 : 61202)},
                                   {"t76usr:x:61201:", "t76oth:x:61202:"});
        ASSERT_TRUE(accounts);
        // The child reports each check as a bit: set where the folder passed.
        const int passed = test::RunWithAccountLists(*accounts, test::TestUser{kUser, kUsersGroup, {kUsersGroup}}, [&] {
            int bits = 0;
            int bit = 1;
            for (const FolderRule rule : {FolderRule::PoolFolder, FolderRule::AsAbove, FolderRule::UsersPrivate}) {
                if (CheckFolderPath(data, FolderTrust::Of(rule)).Ok()) bits |= bit;
                bit <<= 1;
            }
            if (IsTrustedDataFolder(data)) bits |= bit;
            // The words name the other account as the machine's lists do.
            const PathCheck check = CheckFolderPath(data, FolderTrust::Of(FolderRule::UsersPrivate));
            if (check.writers.member == QLatin1String("t76oth") && check.writers.name == QLatin1String("t76usr"))
                bits |= bit << 1;
            return bits;
        });
        ASSERT_GE(passed, 0) << "the child could not see the test's account lists";
        EXPECT_EQ(passed, sneak ? 0b10000 : 0b01111);
    }
}

// The words of a fault the walk cannot make here: a list that cannot be read.
TEST(PathsTest, AFaultSaysWhichNameAndWhose) {
    const auto check = [](PathFault fault, const char* where, bool sticky, OtherWriters writers) {
        PathCheck c;
        c.fault = fault;
        c.where = where;
        c.stickyWouldDo = sticky;
        c.writers = writers;
        return c;
    };
    using Route = OtherWriters::Route;
    struct Case {
        PathCheck check;
        const char* text;
    };
    const Case cases[] = {
        {check(PathFault::WritableByOthers, "/team2", true, {Route::OthersRight, 0, {}, {}}),
         "other users may write to /team2 and it lacks the sticky bit"},
        {check(PathFault::WritableByOthers, "/r", false, {Route::OthersRight, 0, {}, {}}),
         "other users may write to /r"},
        {check(PathFault::WritableByOthers, "/r", false, {Route::UnreadableList, 0, {}, {}}),
         "other users may write to /r through an access control list that cannot be read"},
        {check(PathFault::None, "", false, {}), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(PathFaultText(c.check), c.text);
}

// A name on the disk that is not UTF-8 (an old share's, a removable disk's) is reached by its
// bytes: through a link to it the path passes; the name itself, as decoding gives it (U+FFFD for
// the byte), is out of reach and said so, not missing (a folder made under it would be another),
// and so is such a name where nothing stands.
TEST(PathsTest, ANameThatIsNotUtf8IsReachedByItsBytes) {
    test::TempFolder folder;
    const QByteArray base = QFile::encodeName(QFileInfo(folder.Path()).canonicalFilePath());
    const test::RemovedAtEnd removed(base + "/lat\xe9");
    ASSERT_EQ(::mkdir((base + "/lat\xe9").constData(), 0755), 0);
    ASSERT_EQ(::mkdir((base + "/lat\xe9/pool").constData(), 0755), 0);
    ASSERT_EQ(::symlink("lat\xe9", (base + "/share").constData()), 0);
    const QString shown = QFile::decodeName(base) + "/lat\\xE9";
    struct Case {
        const char* name;
        QString path;
        PathFault fault;
        QString text;
    };
    const Case cases[] = {
        {"through the link", QFile::decodeName(base + "/share/pool"), PathFault::None, ""},
        {"the folder as decoded", QFile::decodeName(base + "/lat\xe9"), PathFault::Unreachable,
         "the name of " + shown +
             " is not UTF-8 text, which the programs cannot use (a link to it with a name in "
             "UTF-8 can be used)"},
        {"a folder below it as decoded", QFile::decodeName(base + "/lat\xe9/pool"), PathFault::Unreachable,
         "the name of " + shown +
             " is not UTF-8 text, which the programs cannot use (a link to it with a name in "
             "UTF-8 can be used)"},
        // Refused all the same: a folder made by that name would hold U+FFFD in its own.
        {"a decoded name nothing stands for", QFile::decodeName(base + "/dos\xe9"), PathFault::Unreachable,
         "the name of " + QFile::decodeName(base) +
             "/dos\\xEF\\xBF\\xBD is not UTF-8 text, which the programs cannot use (a link to it with a name in "
             "UTF-8 can be used)"},
    };
    for (const Case& c : cases) {
        const PathCheck check = CheckFolderPath(c.path, FolderTrust::Of(FolderRule::AsAbove));
        EXPECT_EQ(check.fault, c.fault) << c.name;
        EXPECT_EQ(PathFaultText(check), c.text) << c.name;
    }
}

// The probe started as given: the program file exec'd, with argv[0], the current folder, its PWD
// and PATH as given (bytes, whatever their encoding); the probe's two lines, or "" when it did not
// run.
QByteArray StartProbe(const QByteArray& file, const QByteArray& argv0, const QByteArray& cwd, const QByteArray& path) {
    int out[2];
    if (::pipe(out) != 0) return {};
    const QByteArray pwd = "PWD=" + cwd;
    const QByteArray pathVariable = "PATH=" + path;
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(out[1], 1);
        ::close(out[0]);
        ::close(out[1]);
        if (::chdir(cwd.constData()) != 0) ::_exit(127);
        char* argv[] = {const_cast<char*>(argv0.constData()), nullptr};
        char* envp[] = {const_cast<char*>(pwd.constData()), const_cast<char*>(pathVariable.constData()), nullptr};
        ::execve(file.constData(), argv, envp);
        ::_exit(127);
    }
    ::close(out[1]);
    QByteArray got;
    char buffer[4096];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) got.append(buffer, n);
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? got : QByteArray();
}

// The players' program's folder is the very folder that holds its file, known by what it is, not
// by a name: its own name where that is UTF-8, else a name it was started through that reaches
// that folder (a link to the folder, the current folder the shell reached through one), never a
// folder holding a link to the program file, and never a name that decoding a name that is not
// UTF-8 made up, which may be another user's folder. With no UTF-8 name of the folder known, it
// has none, and its bytes say which.
TEST(PathsTest, TheProgramsFolderIsTheOneThatHoldsItsFile) {
    test::TempFolder folder;
    const QByteArray base = QFile::encodeName(QFileInfo(folder.Path()).canonicalFilePath());
    const QByteArray probe = QFile::encodeName(QStringLiteral(KV_PROGRAM_FOLDER_PROBE));
    const QByteArray latin = base + "/lat\xe9";
    // Decoded and encoded again, the name of the folder above stands for this other folder.
    const QByteArray twin = base + "/lat\xef\xbf\xbd";
    const test::RemovedAtEnd removedLatin(latin);
    const test::RemovedAtEnd removedTwin(twin);
    for (const QByteArray& made : {base + "/real", base + "/bin", latin, twin, base + "/bin2"})
        ASSERT_EQ(::mkdir(made.constData(), 0755), 0) << made.constData();
    // Written by the bytes of its name: Qt cannot name a folder whose name is not UTF-8.
    const QByteArray program = test::ReadAll(QFile::decodeName(probe));
    ASSERT_FALSE(program.isEmpty());
    for (const QByteArray& copy : {base + "/real/probe", latin + "/probe"}) {
        const int fd = ::open(copy.constData(), O_WRONLY | O_CREAT | O_EXCL, 0755);
        ASSERT_GE(fd, 0) << copy.constData();
        const ssize_t written = ::write(fd, program.constData(), static_cast<size_t>(program.size()));
        ::close(fd);
        ASSERT_EQ(written, program.size());
    }
    // A link to the program file elsewhere, a link to the folder, and the twin's link to the
    // program file in the folder whose name is not UTF-8.
    ASSERT_EQ(::symlink("../real/probe", (base + "/bin/probe").constData()), 0);
    ASSERT_EQ(::symlink("../lat\xe9/probe", (base + "/bin2/probe").constData()), 0);
    ASSERT_EQ(::symlink("real", (base + "/share").constData()), 0);
    ASSERT_EQ(::symlink("lat\xe9", (base + "/latin").constData()), 0);
    ASSERT_EQ(::symlink("../lat\xe9/probe", (twin + "/probe").constData()), 0);
    const QByteArray real = QFile::encodeName(QFileInfo(QFile::decodeName(base + "/real")).canonicalFilePath());
    struct Case {
        const char* name;
        QByteArray file, argv0, cwd, path;
        QByteArray folder;      // the folder taken, "" for none
        QByteArray unnamable;   // the bytes said when there is none
        bool lookalike = true;  // the twin still stands (the cases without it come last)
    };
    const Case cases[] = {
        {"by its path", base + "/real/probe", base + "/real/probe", "/", "/usr/bin", real, ""},
        {"through a link to its file elsewhere", base + "/bin/probe", base + "/bin/probe", "/", "/usr/bin", real, ""},
        {"by its name through such a link on PATH", base + "/bin/probe", "probe", "/", base + "/bin", real, ""},
        {"from the current folder through such a link", base + "/bin/probe", "./probe", base + "/bin", "/usr/bin", real,
         ""},
        {"through a link to its folder", base + "/share/probe", base + "/share/probe", "/", "/usr/bin", real, ""},
        {"by its path, not UTF-8, from the current folder reached through a link to it", latin + "/probe", "./probe",
         base + "/latin", "/usr/bin", base + "/latin", ""},
        {"by its name on PATH, a link to its folder not UTF-8", latin + "/probe", "probe", "/", base + "/latin",
         base + "/latin", ""},
        {"by its path, not UTF-8", latin + "/probe", latin + "/probe", "/", "/usr/bin", "", latin},
        {"through the twin's link to its file", twin + "/probe", twin + "/probe", "/", "/usr/bin", "", latin},
        {"by its name through the twin's link on PATH", twin + "/probe", "probe", "/", twin, "", latin},
        {"through a link to its file elsewhere, not UTF-8", base + "/bin2/probe", base + "/bin2/probe", "/", "/usr/bin",
         "", latin},
        {"through a link to its folder, not UTF-8", base + "/latin/probe", base + "/latin/probe", "/", "/usr/bin",
         base + "/latin", ""},
        {"through a link to its file elsewhere, not UTF-8, no lookalike", base + "/bin2/probe", base + "/bin2/probe",
         "/", "/usr/bin", "", latin, false},
        {"by its name through such a link on PATH, no lookalike", base + "/bin2/probe", "probe", "/", base + "/bin2",
         "", latin, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.lookalike && QFileInfo::exists(QFile::decodeName(twin))) {
            ASSERT_EQ(::unlink((twin + "/probe").constData()), 0);
            ASSERT_EQ(::rmdir(twin.constData()), 0);
        }
        const QByteArray printed = StartProbe(c.file, c.argv0, c.cwd, c.path);
        const QList<QByteArray> lines = printed.split('\n');
        ASSERT_GE(lines.size(), 2) << printed.constData();
        EXPECT_EQ(lines[0], c.folder.isEmpty() ? QByteArray() : QFile::decodeName(c.folder).toUtf8());
        EXPECT_EQ(QByteArray::fromHex(lines[1]), c.unnamable);
    }
}

// A name is shown with the bytes that are no UTF-8 text escaped, and an account's or group's name
// (VisibleName) also with what cannot be seen (control characters, characters that take no room,
// accents, a blank at either end) as its bytes, so that it is never read as another.
TEST(PathsTest, ANameIsShownWithTheBytesThatAreNotUtf8Escaped) {
    const struct {
        QByteArray bytes;
        QString shown;
        QString visible = {};  // as VisibleName shows it; "" where as ShownName does
    } cases[] = {
        {"/srv/pools", "/srv/pools"},
        {"/srv/lat\xe9/pool", "/srv/lat\\xE9/pool"},
        {"/srv/caf\xc3\xa9", QString::fromUtf8("/srv/caf\xc3\xa9")},
        {"\xc3", "\\xC3"},                    // a character cut short
        {"\xc0\xaf", "\\xC0\\xAF"},           // an overlong "/"
        {"\xed\xa0\x80", "\\xED\\xA0\\x80"},  // a surrogate
        {"\xf0\x9f\x8f\x80!", QString::fromUtf8("\xf0\x9f\x8f\x80!")},
        // U+FFFD would read as any byte decoding lost: the lookalike of /srv/lat\xE9 is told apart.
        {"/srv/lat\xef\xbf\xbd", "/srv/lat\\xEF\\xBF\\xBD"},
        {"kvporg\r", "kvporg\r", "kvporg\\x0D"},  // a line of a file with CR LF line breaks
        {"kvporg ", "kvporg ", "kvporg\\x20"},     // a blank after it
        {" kvporg", " kvporg", "\\x20kvporg"},     // and before it
        {"kvp org", "kvp org"},                    // a blank inside is seen
        {"kvp\torg", "kvp\torg", "kvp\\x09org"},
        {"kvporg\x7f", "kvporg\x7f", "kvporg\\x7F"},
        {"kvporg\xc2\x85", QString::fromUtf8("kvporg\xc2\x85"), "kvporg\\xC2\\x85"},  // NEL, a C1 control
        {"kvp\xe2\x80\x8b"
         "org",
         QString::fromUtf8("kvp\xe2\x80\x8borg"), "kvp\\xE2\\x80\\x8Borg"},  // a zero-width space
        {"kvporg\xc2\xa0", QString::fromUtf8("kvporg\xc2\xa0"), "kvporg\\xC2\\xA0"},  // a no-break space
        {"jose\xcc\x81", QString::fromUtf8("jose\xcc\x81"), "jose\\xCC\\x81"},  // the lookalike of "josé"
        {"jos\xc3\xa9", QString::fromUtf8("jos\xc3\xa9")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShownName(c.bytes), c.shown) << c.bytes.toHex().constData();
        EXPECT_EQ(VisibleName(c.bytes), c.visible.isEmpty() ? c.shown : c.visible) << c.bytes.toHex().constData();
    }
}

// A name whose first character is U+FEFF is UTF-8 text like any other: read as the bytes it is,
// the mark kept (Qt's decoding takes it for a byte-order mark and drops it, which names another
// file), whether it comes as bytes or as text.
TEST(PathsTest, ANameBeginningWithTheByteOrderMarkIsText) {
    const QString mark(QChar(0xFEFF));
    const struct {
        QByteArray bytes;
        PathFlaw flaw;
        QString name;
    } cases[] = {
        {"\xEF\xBB\xBFpool", PathFlaw::None, mark + "pool"},
        {"\xEF\xBB\xBF", PathFlaw::None, mark},
        {"\xEF\xBB\xBF\xEF\xBB\xBFpool", PathFlaw::None, mark + mark + "pool"},
        {"\xEF\xBB\xBF/srv/pool", PathFlaw::None, mark + "/srv/pool"},
        {"/srv/\xEF\xBB\xBFpool", PathFlaw::None, "/srv/" + mark + "pool"},
        {"\xEF\xBB\xBFlat\xE9", PathFlaw::NotUtf8, {}},
        {"\xEF\xBB\xBFlat\xEF\xBF\xBD", PathFlaw::ReplacedBytes, {}},
        {"\xEF\xBB", PathFlaw::NotUtf8, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.toHex().constData());
        const PathText bytes = PathTextOf(c.bytes);
        EXPECT_EQ(bytes.flaw, c.flaw);
        EXPECT_EQ(bytes.name, c.name);
        if (c.flaw != PathFlaw::None) continue;
        const PathText text = PathTextOf(c.name);
        EXPECT_TRUE(text.Ok());
        EXPECT_EQ(text.name, c.name);
        EXPECT_EQ(text.bytes, c.bytes);
    }

    // A folder of that name, reached by its name: from the command line, by the path checks, in
    // its folder's listing, and its real path.
    test::TempFolder folder;
    const QByteArray base = QFile::encodeName(QFileInfo(folder.Path()).canonicalFilePath());
    const QByteArray pool = base + "/\xEF\xBB\xBFpool";
    ASSERT_EQ(::mkdir(pool.constData(), 0755), 0);
    const QString name = mark + "pool";
    char program[] = "kvremote";
    QByteArray argument("\xEF\xBB\xBFpool");
    char* argv[] = {program, argument.data(), nullptr};
    const PathText line = CommandLineOf(2, argv);
    EXPECT_TRUE(line.Ok());
    EXPECT_EQ(line.name, name);
    PathCheck unnamable;
    EXPECT_EQ(FolderNameOf(pool, &unnamable), QFile::decodeName(base) + "/" + name);
    EXPECT_TRUE(unnamable.Ok());
    EXPECT_EQ(UnnamableNamesIn(base), QList<QByteArray>{});
    const QByteArray before = QFile::encodeName(QDir::currentPath());
    ASSERT_EQ(::chdir(base.constData()), 0);
    const PathCheck check = CheckFolderPath(name, FolderTrust::Of(FolderRule::AsAbove));
    const std::optional<QString> real = RealPathText(name);
    ASSERT_EQ(::chdir(before.constData()), 0);
    EXPECT_TRUE(check.Ok()) << PathFaultText(check).toStdString();
    EXPECT_EQ(real, QFile::decodeName(base) + "/" + name);
}

}  // namespace
}  // namespace kv
