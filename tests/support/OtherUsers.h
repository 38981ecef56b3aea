#pragma once

// Runs a program as another user, for tests of what users sharing a machine can do to each
// other's files: the test runs as the superuser and starts each user's program under that user's
// ids, groups and umask. The ids are the test's own, unknown to the machine.
#include <grp.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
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

// The machine's account lists with the test's users and groups added: copies of /etc/passwd and
// /etc/group that a child of the test sees in their place (EnterAccountLists), so that what the
// system's name services say of the test's ids, which the programs ask, is what the test chose.
// The accounts and groups exist in these copies alone, so each run of a test has its own, and
// nothing a test does reaches the machine's lists or another run's.
struct AccountLists {
    QByteArray passwd;  // the copies, readable by every user
    QByteArray group;
    QByteArray layer;           // the folder that holds them (and nothing else)
    QByteArray overlayOptions;  // the mount options that lay it over /etc
};

// Writes the copies into folder/etc, with the lines given added ("name:x:uid:gid::/:/bin/false",
// "name:x:gid:member,member"); nothing when they could not be written (the test is failed).
inline std::optional<AccountLists> MakeAccountLists(const QString& folder, const QStringList& passwdLines,
                                                    const QStringList& groupLines) {
    const QString layer = folder + "/etc";
    // Laid over /etc, the folder gives it its rights: every user must pass it.
    const bool made = QDir().mkpath(layer) && ::chmod(QFile::encodeName(layer).constData(), 0755) == 0;
    EXPECT_TRUE(made) << layer.toStdString();
    if (!made) return std::nullopt;
    AccountLists lists{
        QFile::encodeName(layer + "/passwd"), QFile::encodeName(layer + "/group"), QFile::encodeName(layer), {}};
    // A folder name's own colons, commas and backslashes are escaped in the options.
    QByteArray escaped;
    for (const char c : lists.layer) {
        if (c == ':' || c == ',' || c == '\\') escaped += '\\';
        escaped += c;
    }
    lists.overlayOptions = "lowerdir=" + escaped + ":/etc";
    const auto write = [](const char* system, const QByteArray& copy, const QStringList& lines) {
        QFile source(QString::fromLatin1(system));
        QFile target(QFile::decodeName(copy));
        if (!source.open(QIODevice::ReadOnly) || !target.open(QIODevice::WriteOnly)) return false;
        QByteArray bytes = source.readAll();
        if (!bytes.isEmpty() && !bytes.endsWith('\n')) bytes += '\n';
        for (const QString& line : lines) bytes += line.toUtf8() + '\n';
        return target.write(bytes) == bytes.size() &&
               target.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                     QFileDevice::ReadOther);
    };
    const bool written =
        write("/etc/passwd", lists.passwd, passwdLines) && write("/etc/group", lists.group, groupLines);
    EXPECT_TRUE(written) << folder.toStdString();
    if (!written) return std::nullopt;
    return lists;
}

// In a child of the test: a mount namespace of its own in which the copies stand in place of the
// machine's lists. System calls only, as a child of a test with threads may make. False when the
// namespace cannot be made (which needs the superuser).
// The copies are laid over the whole of /etc (a read-only overlay; every other file of /etc shows
// through): a copy bind-mounted over the file /etc/passwd itself is dropped from the child's view
// as soon as anything on the machine (useradd, a package's script) renames a new list into its
// place, and the child would then read the machine's list. Only where overlays cannot be mounted
// are the files bound alone.
inline bool EnterAccountLists(const AccountLists& lists) {
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
    if (::mount("overlay", "/etc", "overlay", MS_RDONLY, lists.overlayOptions.constData()) == 0) return true;
    return ::mount(lists.passwd.constData(), "/etc/passwd", nullptr, MS_BIND, nullptr) == 0 &&
           ::mount(lists.group.constData(), "/etc/group", nullptr, MS_BIND, nullptr) == 0;
}

// Runs check in a forked child that sees the lists (as user, when given: its ids, groups and
// umask); the child's exit status, or -1 when it could not get that far.
inline int RunWithAccountLists(const AccountLists& lists, const std::optional<TestUser>& user,
                               const std::function<int()>& check) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (!EnterAccountLists(lists)) ::_exit(125);
        if (user) {
            std::vector<gid_t> groups(user->groups.begin(), user->groups.end());
            if (::setgroups(groups.size(), groups.data()) != 0 || ::setresgid(user->gid, user->gid, user->gid) != 0 ||
                ::setresuid(user->uid, user->uid, user->uid) != 0)
                ::_exit(126);
            ::umask(user->umask);
        }
        ::_exit(check());
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    const int code = WEXITSTATUS(status);
    return code == 125 || code == 126 ? -1 : code;
}

// Starts program as user, in workingFolder, with environment (the caller's own choice; nothing
// of the test's is passed on); with lists, in a namespace where they stand for the machine's.
inline std::unique_ptr<QProcess> StartAsUser(const TestUser& user, const QString& program, const QStringList& args,
                                             const QProcessEnvironment& environment, const QString& workingFolder,
                                             const std::optional<AccountLists>& lists = std::nullopt) {
    auto p = std::make_unique<QProcess>();
    p->setProcessEnvironment(environment);
    p->setWorkingDirectory(workingFolder);
    p->setChildProcessModifier([user, lists] {
        if (lists && !EnterAccountLists(*lists)) ::_exit(125);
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
