#pragma once

// Runs a program as another user, for tests of what users sharing a machine can do to each
// other's files: the test runs as the superuser and starts each user's program under that user's
// ids, groups and umask. The ids are the test's own, unknown to the machine.
#include <fcntl.h>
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
    QByteArray view;            // an empty folder the overlay is made in before it takes /etc's place
    // With a directory service: the folder its module lies in, for LD_LIBRARY_PATH.
    QString library;
};

// Accounts and groups of a directory service that does not enumerate (as SSSD's and LDAP's do
// by default): the system's name services answer for each by its name or id, and for the groups of
// an account, but a walk through the whole databases lists none of them. Lines as in /etc/passwd
// and /etc/group.
struct DirectoryService {
    QStringList passwd;
    QStringList group;
    // The nsswitch.conf laid over the machine's; empty: the machine's, with the module after "files".
    QByteArray nsswitch = {};
};

// The machine's nsswitch.conf with "kvtest" after "files" on its passwd and group lines (those
// lines added where it has none).
inline QByteArray NameServicesWithDirectory() {
    QFile file(QStringLiteral("/etc/nsswitch.conf"));
    const QByteArray machine = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    QByteArray out;
    bool passwd = false, group = false;
    for (QByteArray line : machine.split('\n')) {
        const QByteArray key = line.trimmed().split(':').first();
        if (key == "passwd" || key == "group") {
            const qsizetype colon = line.indexOf(':');
            QList<QByteArray> sources = line.mid(colon + 1).simplified().split(' ');
            sources.removeAll("kvtest");
            const qsizetype files = sources.indexOf("files");
            sources.insert(files < 0 ? 0 : files + 1, "kvtest");
            line = key + ": " + sources.join(' ').trimmed();
            (key == "passwd" ? passwd : group) = true;
        }
        out += line + '\n';
    }
    if (!passwd) out += "passwd: files kvtest\n";
    if (!group) out += "group: files kvtest\n";
    return out;
}

// Writes the copies into folder/etc, with the lines given added ("name:x:uid:gid::/:/bin/false",
// "name:x:gid:member,member"); with a directory, also its files, an nsswitch.conf that names its
// module after the files, and a copy of the module in folder/lib that every user may load; nothing
// when they could not be written (the test is failed).
inline std::optional<AccountLists> MakeAccountLists(const QString& folder, const QStringList& passwdLines,
                                                    const QStringList& groupLines,
                                                    const std::optional<DirectoryService>& directory = std::nullopt) {
    const QString layer = folder + "/etc";
    const QString view = folder + "/etc-view";
    // Laid over /etc, the folder gives it its rights: every user must pass it.
    const bool made = QDir().mkpath(layer) && ::chmod(QFile::encodeName(layer).constData(), 0755) == 0 &&
                      QDir().mkpath(view) && ::chmod(QFile::encodeName(view).constData(), 0755) == 0;
    EXPECT_TRUE(made) << layer.toStdString();
    if (!made) return std::nullopt;
    AccountLists lists{QFile::encodeName(layer + "/passwd"),
                       QFile::encodeName(layer + "/group"),
                       QFile::encodeName(layer),
                       {},
                       QFile::encodeName(view),
                       {}};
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
    bool written = write("/etc/passwd", lists.passwd, passwdLines) && write("/etc/group", lists.group, groupLines);
    // Lists made again in the same folder without a directory keep none of an earlier one's.
    for (const char* name : {"/nsswitch.conf", "/kvtest-passwd", "/kvtest-group"}) QFile::remove(layer + name);
    if (written && directory) {
        const auto writeNew = [](const QString& path, const QByteArray& bytes, mode_t mode) {
            QFile target(path);
            return target.open(QIODevice::WriteOnly) && target.write(bytes) == bytes.size() &&
                   ::chmod(QFile::encodeName(path).constData(), mode) == 0;
        };
        const auto lines = [](const QStringList& list) {
            QByteArray bytes;
            for (const QString& line : list) bytes += line.toUtf8() + '\n';
            return bytes;
        };
        // The tests' name service module (support/nss), which serves the directory from
        // /etc/kvtest-passwd and /etc/kvtest-group.
        lists.library = folder + "/lib";
        QFile module(QStringLiteral(KV_TEST_NSS_MODULE));
        written = writeNew(layer + "/kvtest-passwd", lines(directory->passwd), 0644) &&
                  writeNew(layer + "/kvtest-group", lines(directory->group), 0644) &&
                  writeNew(layer + "/nsswitch.conf",
                           directory->nsswitch.isEmpty() ? NameServicesWithDirectory() : directory->nsswitch, 0644) &&
                  QDir().mkpath(lists.library) && ::chmod(QFile::encodeName(lists.library).constData(), 0755) == 0 &&
                  module.open(QIODevice::ReadOnly) &&
                  writeNew(lists.library + "/libnss_kvtest.so.2", module.readAll(), 0755);
    }
    EXPECT_TRUE(written) << folder.toStdString();
    if (!written) return std::nullopt;
    return lists;
}

namespace account_lists_detail {

// Writes a line to the standard error, as a child of a test with threads may.
inline void Say(const char* text) {
    size_t length = 0;
    while (text[length]) ++length;
    while (length > 0) {
        const ssize_t n = ::write(2, text, length);
        if (n <= 0) return;
        text += n;
        length -= size_t(n);
    }
}

inline bool StartsWith(const char* text, const char* start) {
    while (*start)
        if (*text++ != *start++) return false;
    return true;
}

inline bool Same(const char* a, const char* b) {
    while (*a && *a == *b) ++a, ++b;
    return *a == *b;
}

// Binds every mount below /etc (a container's hosts and resolv.conf, say) at its place in view, an
// overlay of /etc, so that laying view over /etc hides none of them; the copies of the account
// lists stay the copies. False when one could not be bound (`failed` names it). System calls and
// memory of its own only.
inline bool BindMountsBelowEtc(const char* view, const char*& failed) {
    static char table[1 << 20];
    static char point[4096];
    static char target[8192];
    static char bound[64][512];
    int boundCount = 0;
    const int fd = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        failed = "/proc/self/mountinfo";
        return false;
    }
    size_t size = 0;
    for (ssize_t n; size < sizeof table - 1 && (n = ::read(fd, table + size, sizeof table - 1 - size)) > 0;)
        size += size_t(n);
    ::close(fd);
    table[size] = '\0';
    // "36 35 98:0 /mnt1 /mnt2 rw,noatime ...": the fifth field is the mount point, with a blank, a tab,
    // a line break and a backslash written as \040, \011, \012 and \134.
    for (char* line = table; *line;) {
        char* end = line;
        while (*end && *end != '\n') ++end;
        const bool last = *end == '\0';
        *end = '\0';
        char* field = line;
        for (int i = 0; i < 4 && field; ++i) {
            while (*field && *field != ' ') ++field;
            field = *field ? field + 1 : nullptr;
        }
        size_t length = 0;
        for (const char* c = field; c && *c && *c != ' ' && length < sizeof point - 1;) {
            if (c[0] == '\\' && c[1] >= '0' && c[1] <= '3' && c[2] >= '0' && c[2] <= '7' && c[3] >= '0' &&
                c[3] <= '7') {
                point[length++] = char((c[1] - '0') * 64 + (c[2] - '0') * 8 + (c[3] - '0'));
                c += 4;
            } else {
                point[length++] = *c++;
            }
        }
        point[length] = '\0';
        line = last ? end : end + 1;
        if (!StartsWith(point, "/etc/") || Same(point, "/etc/passwd") || Same(point, "/etc/group")) continue;
        // A mount below one bound already came with it.
        bool inside = false;
        for (int i = 0; i < boundCount && !inside; ++i) {
            size_t n = 0;
            while (bound[i][n] && bound[i][n] == point[n]) ++n;
            inside = bound[i][n] == '\0' && (point[n] == '/' || point[n] == '\0');
        }
        if (inside) continue;
        size_t at = 0;
        for (const char* c = view; *c && at < sizeof target - 1;) target[at++] = *c++;
        for (const char* c = point + 4; *c && at < sizeof target - 1;) target[at++] = *c++;
        target[at] = '\0';
        if (::mount(point, target, nullptr, MS_BIND | MS_REC, nullptr) != 0) {
            failed = point;
            return false;
        }
        if (boundCount < 64 && length < sizeof bound[0]) {
            for (size_t i = 0; i <= length; ++i) bound[boundCount][i] = point[i];
            ++boundCount;
        }
    }
    return true;
}

}  // namespace account_lists_detail

// In a child of the test: a mount namespace of its own in which the copies stand in place of the
// machine's lists. System calls only, as a child of a test with threads may make. False when the
// namespace cannot be made (which needs the superuser).
// The copies are laid over the whole of /etc (a read-only overlay; every other file of /etc shows
// through, and what is mounted below /etc is bound again in its place): a copy bind-mounted over
// the file /etc/passwd itself is dropped from the child's view as soon as anything on the machine
// (useradd, a package's script) renames a new list into its place, and the child would then read
// the machine's list. Only where the overlay cannot be made are the files bound alone, which the
// child says on its standard error.
// A directory service's files have no place of their own in the machine's /etc to be bound to:
// without the overlay it cannot be laid in.
inline bool EnterAccountLists(const AccountLists& lists) {
    using namespace account_lists_detail;
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
    const char* failed = "the overlay";
    if (::mount("overlay", lists.view.constData(), "overlay", MS_RDONLY, lists.overlayOptions.constData()) == 0) {
        if (BindMountsBelowEtc(lists.view.constData(), failed) &&
            ::mount(lists.view.constData(), "/etc", nullptr, MS_BIND | MS_REC, nullptr) == 0)
            return true;
        ::umount2(lists.view.constData(), MNT_DETACH);
    }
    if (!lists.library.isEmpty()) return false;
    Say("kv test: the test's account lists could not be laid over /etc (");
    Say(failed);
    Say(" could not be mounted): they are bound over /etc/passwd and /etc/group alone, where a list the machine "
        "renames into place meanwhile takes them away\n");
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
    QProcessEnvironment env = environment;
    // The system's name services find a directory's module by the library path.
    if (lists && !lists->library.isEmpty()) env.insert("LD_LIBRARY_PATH", lists->library);
    p->setProcessEnvironment(env);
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

// Why a test cannot lay lists with a directory service over /etc, or "" when it can: the system's
// name services of a program started with them must find the group named, which only the
// directory gives. A module that is laid in but does not answer fails the test.
inline QString CannotLayInDirectory(const AccountLists& lists, const QString& group) {
    if (::geteuid() != 0) return QStringLiteral("a mount namespace of the test's own needs the superuser");
    const std::unique_ptr<QProcess> p =
        StartAsUser({0, 0, {0}}, QStringLiteral("getent"), {QStringLiteral("group"), group},
                    QProcessEnvironment::systemEnvironment(), QStringLiteral("/"), lists);
    if (!p->waitForFinished(60000) || p->exitStatus() != QProcess::NormalExit) {
        ADD_FAILURE() << "getent did not finish";
        return {};
    }
    if (p->exitCode() == 125) return QStringLiteral("the test's lists could not be laid over /etc with an overlay");
    EXPECT_EQ(p->exitCode(), 0) << "the test's name service module does not name the group " << group.toStdString()
                                << ": " << p->readAllStandardError().toStdString();
    return {};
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
