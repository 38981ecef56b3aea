// The account lists a test gives the programs it runs stay the test's own while the machine's
// change: useradd, groupadd and package scripts write a new /etc/passwd or /etc/group and rename
// it into place, which must not take the test's lists away from a child that is still running.
// What is mounted below /etc (a container's hosts and resolv.conf) stays in the child's view.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>

#include "OtherUsers.h"
#include "TestSupport.h"

namespace kv {
namespace {

constexpr uid_t kListedUser = 61401;
constexpr gid_t kListedTeam = 61400;

// Writes text into a new file and renames it over path, as useradd does with the account lists.
bool ReplaceByRename(const char* path, const char* text) {
    QByteArray fresh(path);
    fresh += ".new";
    QFile file(QString::fromLatin1(fresh));
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != qint64(qstrlen(text))) return false;
    file.close();
    return ::rename(fresh.constData(), path) == 0;
}

TEST(OtherUsersTest, AChildKeepsTheTestsAccountListsWhenTheMachinesAreReplaced) {
    if (::geteuid() != 0) KV_SKIP_SECURITY_CASE() << "mount namespaces of the test's own need the superuser";
    test::TempFolder folder;
    test::Chmod(folder.Path(), 0755);
    const std::optional<test::AccountLists> lists =
        test::MakeAccountLists(folder.Path(), {"kvlisted:x:61401:61401::/:/bin/false"},
                               {"kvlisted:x:61401:", "kvlistedteam:x:61400:kvlisted"});
    ASSERT_TRUE(lists);
    // The machine's /etc, for this test: a folder of its own in its place, in a mount namespace of
    // a child, so that the machine's lists are never touched.
    const QString machine = folder.Path("machine-etc");
    ASSERT_TRUE(QDir().mkpath(machine));
    test::Chmod(machine, 0755);
    ASSERT_TRUE(test::WriteAll(machine + "/passwd", "root:x:0:0:root:/root:/bin/sh\n"));
    ASSERT_TRUE(test::WriteAll(machine + "/group", "root:x:0:\n"));
    ASSERT_TRUE(test::WriteAll(machine + "/nsswitch.conf", "passwd: files\ngroup: files\n"));
    ASSERT_TRUE(test::WriteAll(machine + "/hosts", "below the mount\n"));
    ASSERT_TRUE(test::WriteAll(folder.Path("mounted-hosts"), "mounted\n"));
    const QByteArray machineEtc = QFile::encodeName(machine);
    const QByteArray mountedHosts = QFile::encodeName(folder.Path("mounted-hosts"));

    // The child that runs with the test's lists says when it sees them; the machine's lists are
    // then replaced, from outside its namespace, and it looks again.
    int seen[2], replaced[2];
    ASSERT_EQ(::pipe(seen), 0);
    ASSERT_EQ(::pipe(replaced), 0);
    const pid_t machineChild = ::fork();
    if (machineChild == 0) {
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount(machineEtc.constData(), "/etc", nullptr, MS_BIND, nullptr) != 0 ||
            ::mount(mountedHosts.constData(), "/etc/hosts", nullptr, MS_BIND, nullptr) != 0)
            ::_exit(90);
        const pid_t replacer = ::fork();
        if (replacer == 0) {
            char byte = 0;
            if (::read(seen[0], &byte, 1) != 1) ::_exit(91);
            const bool done =
                ReplaceByRename("/etc/passwd", "root:x:0:0:root:/root:/bin/sh\nnew:x:1000:1000::/:/bin/sh\n") &&
                ReplaceByRename("/etc/group", "root:x:0:\nnew:x:1000:\n");
            ::_exit(done && ::write(replaced[1], "r", 1) == 1 ? 0 : 92);
        }
        // Bits: the test's user and group before the replacement, and after it; the file mounted
        // over /etc/hosts.
        const int found = test::RunWithAccountLists(*lists, std::nullopt, [&] {
            const auto listed = [] {
                const struct passwd* user = ::getpwuid(kListedUser);
                const struct group* team = ::getgrgid(kListedTeam);
                return user && qstrcmp(user->pw_name, "kvlisted") == 0 && team &&
                       qstrcmp(team->gr_name, "kvlistedteam") == 0;
            };
            int bits = listed() ? 1 : 0;
            char byte = 0;
            if (::write(seen[1], "s", 1) != 1 || ::read(replaced[0], &byte, 1) != 1) return 93;
            if (listed()) bits |= 2;
            char hosts[16] = {};
            const int fd = ::open("/etc/hosts", O_RDONLY);
            if (fd >= 0 && ::read(fd, hosts, sizeof hosts - 1) > 0 && qstrcmp(hosts, "mounted\n") == 0) bits |= 4;
            return bits;
        });
        // A child that never got so far leaves the replacer waiting.
        if (found < 0 || found > 7) ::kill(replacer, SIGKILL);
        int status = 0;
        ::waitpid(replacer, &status, 0);
        ::_exit(WIFEXITED(status) && WEXITSTATUS(status) == 0 ? found : 94);
    }
    ASSERT_GT(machineChild, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(machineChild, &status, 0), machineChild);
    for (const int fd : {seen[0], seen[1], replaced[0], replaced[1]}) ::close(fd);
    ASSERT_TRUE(WIFEXITED(status));
    // 7: the test's account and group were named before the machine's lists were replaced, and after,
    // and the file mounted over /etc/hosts was read there.
    EXPECT_EQ(WEXITSTATUS(status), 7)
        << "bits: 1 named before, 2 named after, 4 the mounted hosts read; 90 to 94: the child could not do its part";
}

}  // namespace
}  // namespace kv
