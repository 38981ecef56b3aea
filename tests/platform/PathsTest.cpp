#include <gtest/gtest.h>
#include <sys/stat.h>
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.dataOwner != 0 && !root) continue;  // giving a folder away needs the superuser
        test::TempFolder folder;
        const QString parent = folder.Path("team");
        const QString data = parent + "/share";
        ASSERT_TRUE(QDir().mkpath(data));
        if (c.dataOwner != 0) {
            ASSERT_EQ(::chown(QFile::encodeName(data).constData(), c.dataOwner, c.dataOwner), 0);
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
