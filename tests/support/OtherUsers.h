#pragma once

// Runs a program as another user, for tests of what users sharing a machine can do to each
// other's files: the test runs as the superuser and starts each user's program under that user's
// ids, groups and umask. The ids are the test's own, unknown to the machine.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <memory>
#include <vector>

namespace kv::test {

struct TestUser {
    uid_t uid;
    gid_t gid;
    QList<gid_t> groups;
    mode_t umask = 022;
};

// Why other users cannot be played here, or "" when they can: switching users needs the
// superuser, and each user must pass every folder above `folder`.
inline QString CannotPlayOtherUsers(const QString& folder) {
    if (::geteuid() != 0) return QStringLiteral("switching to other users' ids needs the superuser");
    for (QString dir = QFileInfo(folder).absolutePath(); dir != "/"; dir = QFileInfo(dir).absolutePath()) {
        struct stat st {};
        if (::stat(QFile::encodeName(dir).constData(), &st) != 0 || !(st.st_mode & S_IXOTH))
            return dir + " cannot be passed by other users";
    }
    return {};
}

// The usual temporary folder, unless other users cannot pass through it: then /tmp.
inline QString TemporaryParentForOtherUsers() {
    const QString tmp = QDir::tempPath();
    return CannotPlayOtherUsers(tmp + "/x").isEmpty() || ::geteuid() != 0 ? tmp : QStringLiteral("/tmp");
}

// Starts program as user, in workingFolder, with environment (the caller's own choice; nothing
// of the test's is passed on).
inline std::unique_ptr<QProcess> StartAsUser(const TestUser& user, const QString& program, const QStringList& args,
                                             const QProcessEnvironment& environment, const QString& workingFolder) {
    auto p = std::make_unique<QProcess>();
    p->setProcessEnvironment(environment);
    p->setWorkingDirectory(workingFolder);
    p->setChildProcessModifier([user] {
        std::vector<gid_t> groups(user.groups.begin(), user.groups.end());
        if (::setgroups(groups.size(), groups.data()) != 0 || ::setresgid(user.gid, user.gid, user.gid) != 0 ||
            ::setresuid(user.uid, user.uid, user.uid) != 0)
            ::_exit(126);
        ::umask(user.umask);
    });
    p->start(program, args);
    return p;
}

// The modes and owners a test gives its files and folders; a failure fails the test.
inline void Chmod(const QString& path, mode_t mode) {
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0) << path.toStdString();
}
inline void Chown(const QString& path, uid_t uid, gid_t gid) {
    ASSERT_EQ(::lchown(QFile::encodeName(path).constData(), uid, gid), 0) << path.toStdString();
}
inline struct stat Stat(const QString& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return st;
}

// A copy of program in folder/bin that every user may run: the build folder may lie in a folder of
// root's that other users cannot pass (a checkout in a private temporary folder). "" when it
// could not be made (the test is failed).
inline QString CopyForOtherUsers(const QString& program, const QString& folder) {
    const QString bin = folder + "/bin";
    const QString copy = bin + "/" + QFileInfo(program).fileName();
    const bool made = QDir().mkpath(bin) && ::chmod(QFile::encodeName(bin).constData(), 0755) == 0 &&
                      QFile::copy(program, copy) && ::chmod(QFile::encodeName(copy).constData(), 0755) == 0;
    EXPECT_TRUE(made) << copy.toStdString();
    return made ? copy : QString();
}

}  // namespace kv::test
