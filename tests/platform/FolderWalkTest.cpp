// The walk of a path against the kernel's own: the folder the walk judges as the end of a path is
// the one the system opens by that path, whatever links lead there.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <vector>

#include "TestSupport.h"
#include "platform/AccountLists.h"
#include "platform/FolderTrust.h"
#include "platform/FolderWalk.h"

namespace kv {
namespace {

// The folder the kernel ends a path at: its name as the kernel gives it and its device and inode;
// the error where it cannot open it.
struct KernelEnd {
    QByteArray path;
    struct stat st {};
    int error = 0;
};

KernelEnd KernelsEnd(const QByteArray& path) {
    KernelEnd end;
    const int fd = ::open(path.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        end.error = errno;
        return end;
    }
    QByteArray name(PATH_MAX, '\0');
    const ssize_t size = ::readlink(("/proc/self/fd/" + QByteArray::number(fd)).constData(), name.data(), name.size());
    if (size > 0) end.path = name.left(size);
    if (::fstat(fd, &end.st) != 0) end.error = errno;
    ::close(fd);
    return end;
}

// One folder the walk handed to its judge.
struct Judged {
    QByteArray path;
    dev_t dev;
    ino_t ino;
    bool atEnd;
};

// Links to ".", to "./" and the like leave nothing further to walk: the folder reached before the
// link is where the path ends, and the end's rule must judge it there.
TEST(FolderWalkTest, TheEndJudgedIsTheFolderTheKernelOpens) {
    test::TempFolder folder;
    const QByteArray base = QFile::encodeName(QFileInfo(folder.Path()).canonicalFilePath());
    for (const char* made : {"a", "a/b", "usr", "usr/bin"})
        ASSERT_EQ(::mkdir((base + "/" + made).constData(), 0755), 0) << made;
    // "@" in a target stands for the test's folder.
    const struct {
        const char* link;
        QByteArray target;
    } links[] = {
        {"a/dot", "."},
        {"a/dotslash", "./"},
        {"a/dotdot", "./."},
        {"a/dots", ".//./"},
        {"a/up", ".."},
        {"a/b/upup", "../.."},
        {"a/chain1", "chain2"},
        {"a/chain2", "dot"},
        {"a/self", "b/.."},
        {"a/bdot", "b/."},
        {"a/b/back", "../dot"},
        {"abs", "@/a"},
        {"absdot", "@/a/."},
        {"abslink", "@/a/dot"},
        {"rootlink", "/"},
        // As Debian ships /usr/bin/X11.
        {"usr/bin/X11", "."},
    };
    for (const auto& l : links)
        ASSERT_EQ(::symlink(QByteArray(l.target).replace("@", base).constData(), (base + "/" + l.link).constData()), 0)
            << l.link;
    const struct {
        const char* name;
        QByteArray path;  // below the test's folder, or relative to it with relative
        bool relative = false;
    } cases[] = {
        {"a folder", "a"},
        {"a link to \".\" at the end", "a/dot"},
        {"a link to \"./\" at the end", "a/dotslash"},
        {"a link to \"./.\" at the end", "a/dotdot"},
        {"a link to \".//./\" at the end", "a/dots"},
        {"a link to \".\" with a trailing \"/\"", "a/dot/"},
        {"a link to \".\" with \".\" after it", "a/dot/."},
        {"a link to \".\" on the way", "a/dot/b"},
        {"a link to \".\" then \"..\"", "a/dot/.."},
        {"a link to \"..\" at the end", "a/up"},
        {"a link to \"../..\" at the end", "a/b/upup"},
        {"a chain of links ending in one to \".\"", "a/chain1"},
        {"a link to \"b/..\"", "a/self"},
        {"a link to \"b/.\"", "a/bdot"},
        {"a link to a link to \".\" above", "a/b/back"},
        {"an absolute link", "abs"},
        {"an absolute link ending in \"/.\"", "absdot"},
        {"an absolute link to a link to \".\"", "abslink"},
        {"a link to the root", "rootlink"},
        {"\"..\" past the root", "rootlink/.."},
        {"\".\" and \"..\" in the path given", "a/./b/../dot"},
        {"a folder's link to \".\", as /usr/bin/X11", "usr/bin/X11"},
        {"that link again and again", "usr/bin/X11/X11/X11/"},
        {"a relative path ending in a link to \".\"", "a/dot", true},
        {"a relative path that is a link to \".\" alone", "usr/bin/X11", true},
    };
    const QByteArray before = QFile::encodeName(QDir::currentPath());
    const FolderTrust trust = FolderTrust::Of(FolderRule::AsAbove);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray path = c.relative ? c.path : base + "/" + c.path;
        if (c.relative) {
            ASSERT_EQ(::chdir(base.constData()), 0);
        }
        const KernelEnd kernel = KernelsEnd(path);
        Accounts accounts(trust);
        std::vector<Judged> judged;
        const PathCheck check = WalkPath(QFile::decodeName(path), trust, accounts,
                                         [&](const QByteArray& at, const struct stat& st, bool atEnd) {
                                             judged.push_back({at, st.st_dev, st.st_ino, atEnd});
                                             return PathCheck{};
                                         });
        if (c.relative) {
            ASSERT_EQ(::chdir(before.constData()), 0);
        }
        ASSERT_EQ(kernel.error, 0) << path.constData();
        EXPECT_TRUE(check.Ok()) << check.where.toStdString();
        ASSERT_FALSE(judged.empty());
        // Judged as the end once, and last: the folder the kernel opens, under the name it gives.
        int ends = 0;
        for (const Judged& j : judged) ends += j.atEnd ? 1 : 0;
        EXPECT_EQ(ends, 1);
        const Judged& last = judged.back();
        EXPECT_TRUE(last.atEnd) << last.path.constData();
        EXPECT_EQ(last.path, kernel.path);
        EXPECT_TRUE(last.dev == kernel.st.st_dev && last.ino == kernel.st.st_ino)
            << last.path.constData() << " is not " << kernel.path.constData();
    }
}

}  // namespace
}  // namespace kv
