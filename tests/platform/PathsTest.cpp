#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <vector>

#include "TestSupport.h"
#include "platform/Paths.h"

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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool groupWrites = ((c.parentMode | c.dataMode) & (S_IWGRP | S_IWOTH)) == S_IWGRP;
        if ((c.dataOwner != 0 || groupWrites) && !root) continue;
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
        // Through a link the folder it leads to is judged.
        ASSERT_TRUE(QFile::link(data, folder.Path("link")));
        EXPECT_EQ(IsTrustedDataFolder(folder.Path("link")), c.trusted);
    }
    test::TempFolder folder;
    EXPECT_FALSE(IsTrustedDataFolder(folder.Path("missing")));
    ASSERT_TRUE(test::WriteAll(folder.Path("file"), "x"));
    EXPECT_FALSE(IsTrustedDataFolder(folder.Path("file")));
}

// The whole path to a folder is judged, name by name, links where they lie: a player who owns a
// folder, a link or a parent others may write without the sticky bit anywhere on the way could
// put a folder of theirs in the place of the one the user chose.
TEST(PathsTest, EveryNameOnThePathIsJudged) {
    if (::geteuid() != 0) GTEST_SKIP() << "Not run: giving folders and links to other users needs the superuser";
    constexpr uid_t kUser = 61201;
    constexpr uid_t kOther = 61202;
    // What a case builds below the test's folder: folders with owner and mode, links with owner.
    struct Name {
        const char* path;
        uid_t owner;
        mode_t mode;              // 0: a link
        const char* target = "";  // where a link leads ("@" stands for the test's folder)
    };
    struct Case {
        const char* name;
        std::vector<Name> names;
        const char* path;
        FolderRule rule;
        PathFault fault;
        const char* where;  // the failing name below the test's folder
    };
    const std::vector<Case> cases = {
        {"the user's folder below folders of root's",
         {{"srv", 0, 0755}, {"srv/net", kUser, 03775}},
         "srv/net",
         FolderRule::UsersShared,
         PathFault::None,
         ""},
        {"a parent others write without the sticky bit",
         {{"team", 0, 02775}, {"team/net", kUser, 03775}},
         "team/net",
         FolderRule::UsersShared,
         PathFault::WritableByOthers,
         "team"},
        {"a parent others write with the sticky bit",
         {{"team", 0, 01777}, {"team/net", kUser, 03775}},
         "team/net",
         FolderRule::UsersShared,
         PathFault::None,
         ""},
        {"a parent of another user's",
         {{"team", kOther, 0755}, {"team/net", kUser, 03775}},
         "team/net",
         FolderRule::UsersShared,
         PathFault::OwnerOfOther,
         "team"},
        {"a link of another user's on the way",
         {{"team", 0, 01777},
          {"team/maldir", kOther, 0755},
          {"team/maldir/pool", kUser, 03775},
          {"team/malparent", kOther, 0, "maldir"}},
         "team/malparent/pool",
         FolderRule::UsersShared,
         PathFault::LinkOfOther,
         "team/malparent"},
        {"the user's link into another user's folder",
         {{"team", 0, 0755},
          {"team/other", kOther, 0755},
          {"team/other/net", kUser, 03775},
          {"mine", kUser, 0, "@/team/other"}},
         "mine/net",
         FolderRule::UsersShared,
         PathFault::OwnerOfOther,
         "team/other"},
        {"the user's link in a folder all may write without the sticky bit",
         {{"open", 0, 0777}, {"safe", kUser, 0755}, {"safe/net", kUser, 03775}, {"open/link", kUser, 0, "@/safe"}},
         "open/link/net",
         FolderRule::UsersShared,
         PathFault::WritableByOthers,
         "open"},
        {"the user's link to a folder of the user's",
         {{"safe", kUser, 0755}, {"safe/net", kUser, 03775}, {"link", kUser, 0, "safe"}},
         "link/net",
         FolderRule::UsersShared,
         PathFault::None,
         ""},
        {"a relative link that climbs into another user's folder",
         {{"a", kUser, 0755},
          {"a/b", kUser, 0755},
          {"c", kOther, 0755},
          {"c/net", kUser, 03775},
          {"a/b/up", kUser, 0, "../../c"}},
         "a/b/up/net",
         FolderRule::UsersShared,
         PathFault::OwnerOfOther,
         "c"},
        {"\"..\" after a link is taken where the link leads",
         {{"x", 0, 0755}, {"x/y", kUser, 0755}, {"safe", kUser, 0755}, {"safe/in", kUser, 0, "@/x/y"}},
         "safe/in/..",
         FolderRule::UsersPrivate,
         PathFault::OwnerOfOther,
         "x"},
        {"another user's folder at the end",
         {{"net", kOther, 03775}},
         "net",
         FolderRule::UsersShared,
         PathFault::OwnerOfOther,
         "net"},
        {"a shared folder at the end without the sticky bit",
         {{"net", kUser, 02775}},
         "net",
         FolderRule::UsersShared,
         PathFault::WritableByOthers,
         "net"},
        {"a private folder others may write, sticky or not",
         {{"reports", kUser, 03775}},
         "reports",
         FolderRule::UsersPrivate,
         PathFault::WritableByOthers,
         "reports"},
        {"a private folder of the user's",
         {{"reports", kUser, 0700}},
         "reports/",
         FolderRule::UsersPrivate,
         PathFault::None,
         ""},
        {"a private folder of root's for a rule that wants the user's own",
         {{"reports", 0, 0755}},
         "reports",
         FolderRule::UsersPrivate,
         PathFault::OwnerOfOther,
         "reports"},
        {"a folder of root's where any trusted owner will do",
         {{"data", 0, 0755}},
         "./data/.",
         FolderRule::Private,
         PathFault::None,
         ""},
        {"a place for a new folder: sticky and root's",
         {{"tmp", 0, 01777}},
         "tmp",
         FolderRule::AsAbove,
         PathFault::None,
         ""},
        {"a place for a new folder: another user's",
         {{"tmp", kOther, 01777}},
         "tmp",
         FolderRule::AsAbove,
         PathFault::OwnerOfOther,
         "tmp"},
        {"a name that does not exist",
         {{"srv", 0, 0755}},
         "srv/none/net",
         FolderRule::UsersShared,
         PathFault::Missing,
         "srv/none"},
        {"a file on the way",
         {{"srv", 0, 0755}, {"srv/file", 0, 0644}},
         "srv/file/net",
         FolderRule::UsersShared,
         PathFault::NotAFolder,
         "srv/file"},
        {"links that lead on for ever",
         {{"loop", kUser, 0, "loop"}},
         "loop/net",
         FolderRule::UsersShared,
         PathFault::TooManyLinks,
         "loop"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder folder;
        const QString base = QFileInfo(folder.Path()).canonicalFilePath();
        for (const Name& n : c.names) {
            const QString path = base + "/" + n.path;
            const QByteArray name = QFile::encodeName(path);
            if (n.mode == 0) {
                ASSERT_TRUE(QFile::link(QString::fromUtf8(n.target).replace("@", base), path));
            } else if (n.mode == 0644) {
                ASSERT_TRUE(test::WriteAll(path, "x"));
            } else {
                ASSERT_TRUE(QDir().mkpath(path));
                ASSERT_EQ(::chmod(name.constData(), n.mode), 0);
            }
            ASSERT_EQ(::lchown(name.constData(), n.owner, n.owner), 0);
        }
        const PathCheck check = CheckFolderPath(base + "/" + c.path, FolderTrust{kUser, std::nullopt, c.rule});
        EXPECT_EQ(check.fault, c.fault);
        if (c.fault != PathFault::None) {
            EXPECT_EQ(check.where, base + "/" + c.where);
        }
    }
}

// Write rights for a group only the user is in give nobody else anything (systems that give
// each user a group of their own make the user's folders so under umask 002); any other group,
// or an access control list behind the group's bits, is other users.
TEST(PathsTest, AGroupOfTheUsersOwnIsNoOtherUser) {
    if (::geteuid() != 0) GTEST_SKIP() << "Not run: giving a folder to another group needs the superuser";
    // The superuser's group on Debian holds no other member: its own, as a user's private group.
    const auto aclWithNamedUser = [](const QByteArray& path) {
        // user::rwx user:61202:rwx group::rwx mask::rwx other::r-x, in the kernel's own form.
        struct Entry {
            quint16 tag, perm;
            quint32 id;
        };
        const Entry entries[] = {{0x01, 7, 0xFFFFFFFF},
                                 {0x02, 7, 61202},
                                 {0x04, 7, 0xFFFFFFFF},
                                 {0x10, 7, 0xFFFFFFFF},
                                 {0x20, 5, 0xFFFFFFFF}};
        QByteArray acl(4, '\0');
        acl[0] = 2;  // the format's version
        acl.append(reinterpret_cast<const char*>(entries), sizeof entries);
        return ::setxattr(path.constData(), "system.posix_acl_access", acl.constData(), acl.size(), 0) == 0;
    };
    struct Case {
        const char* name;
        gid_t group;
        bool accessList;
        PathFault fault;
    };
    const Case cases[] = {
        {"the user's own group may write", 0, false, PathFault::None},
        {"another group may write", 61100, false, PathFault::WritableByOthers},
        {"the user's own group, with a list that names another user", 0, true, PathFault::WritableByOthers},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder folder;
        const QString reports = QFileInfo(folder.Path()).canonicalFilePath() + "/reports";
        const QByteArray name = QFile::encodeName(reports);
        ASSERT_TRUE(QDir().mkpath(reports));
        ASSERT_EQ(::chown(name.constData(), 0, c.group), 0);
        ASSERT_EQ(::chmod(name.constData(), 0775), 0);
        if (c.accessList && !aclWithNamedUser(name)) GTEST_SKIP() << "Not run: this file system keeps no access lists";
        EXPECT_EQ(CheckFolderPath(reports, FolderTrust{0, std::nullopt, FolderRule::UsersPrivate}).fault, c.fault);
    }
}

// The reason names the name and its owner, and says what the sticky bit would have changed.
TEST(PathsTest, AFaultSaysWhichNameAndWhose) {
    struct Case {
        PathCheck check;
        const char* text;
    };
    const Case cases[] = {
        {{PathFault::LinkOfOther, "/team/malparent", 61202},
         "/team/malparent is a symbolic link that user 61202 made, who chose where it leads"},
        {{PathFault::OwnerOfOther, "/team", 61202}, "/team belongs to user 61202"},
        {{PathFault::WritableByOthers, "/team2", 0, true},
         "other users may write to /team2 and it lacks the sticky bit"},
        {{PathFault::WritableByOthers, "/r", 0, false}, "other users may write to /r"},
        {{PathFault::Missing, "/srv/none", 0}, "/srv/none does not exist"},
        {{PathFault::None, "", 0}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(PathFaultText(c.check), c.text);
}

}  // namespace
}  // namespace kv
