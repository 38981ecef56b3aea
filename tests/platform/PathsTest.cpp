#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>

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

}  // namespace
}  // namespace kv
