// Who may look into a folder, as Permits reads its mode and access control list, against the
// kernel's own answer: faccessat run under each account's ids.
#include <errno.h>
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <vector>

#include "OtherUsers.h"
#include "TestSupport.h"
#include "platform/AccessLists.h"

namespace kv {
namespace {

// The folders' owner and group, a user and a group their lists name, and the accounts that ask.
constexpr uid_t kOwner = 61601;
constexpr gid_t kFilesGroup = 61610;
constexpr uid_t kNamedUser = 61602;
constexpr gid_t kNamedGroup = 61611;
constexpr quint16 kWants[] = {kAclSearch, kAclRead, kAclRead | kAclSearch, kAclWrite | kAclSearch,
                              kAclRead | kAclWrite | kAclSearch};

// Which of kWants the kernel grants the account on path: one bit each; -1 where the child could
// not take the account's ids.
int KernelGrants(const QByteArray& path, const Accounts::Account& account) {
    const pid_t child = ::fork();
    if (child == 0) {
        std::vector<gid_t> groups(account.groups.begin(), account.groups.end());
        if (::setgroups(groups.size(), groups.data()) != 0 ||
            ::setresgid(groups.front(), groups.front(), groups.front()) != 0 ||
            ::setresuid(account.uid, account.uid, account.uid) != 0)
            ::_exit(255);
        int bits = 0;
        for (std::size_t i = 0; i < std::size(kWants); ++i)
            if (::faccessat(AT_FDCWD, path.constData(), kWants[i], AT_EACCESS) == 0) bits |= 1 << i;
        ::_exit(bits);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == 255)
        return -1;
    return WEXITSTATUS(status);
}

// Modes and lists, each asked by accounts in and out of the groups: the kernel reads a list only
// where the mode's group bits (its mask) are not all clear, and then bounds every entry but the
// owner's and the others' by the mask.
TEST(AccessListsTest, PermitsAnswersAsTheKernel) {
    QTemporaryDir dir(test::TemporaryParentForOtherUsers() + "/kv-access-XXXXXX");
    ASSERT_TRUE(dir.isValid());
    const QString cannot = test::CannotPlayOtherUsers(dir.path());
    if (!cannot.isEmpty()) KV_SKIP_SECURITY_CASE() << cannot.toStdString();
    test::Chmod(dir.path(), 0755);
    const std::vector<Accounts::Account> accounts = {
        {"the owner", kOwner, {kOwner}},
        {"the named user", kNamedUser, {kNamedUser}},
        {"the named user, in the named group", 61607, {61607, kNamedGroup}},
        {"in the folder's group", 61603, {61603, kFilesGroup}},
        {"in the named group", 61604, {61604, kNamedGroup}},
        {"in both groups", 61605, {61605, kFilesGroup, kNamedGroup}},
        {"in neither", 61606, {61606}},
    };
    using Entries = std::vector<AccessEntry>;
    const auto named = [](quint16 user, quint16 group, quint16 mask, quint16 others) {
        return Entries{{kAclUserObj, 7, 0},  {kAclUser, user, kNamedUser},
                       {kAclGroupObj, 5, 0}, {kAclGroup, group, kNamedGroup},
                       {kAclMask, mask, 0},  {kAclOther, others, 0}};
    };
    const struct {
        const char* name;
        mode_t mode;   // set before the list
        Entries list;  // none: the mode alone
        mode_t after;  // 0: no chmod after the list
    } cases[] = {
        {"the group may look in", 0750, {}, 0},
        {"the group is shut out, the others may look in", 0705, {}, 0},
        {"the others may pass", 0701, {}, 0},
        {"named entries within the mask", 0700, named(7, 5, 7, 0), 0},
        {"a mask narrower than the entries", 0700, named(7, 7, 5, 0), 0},
        {"an empty mask, as chmod 701 makes it", 0700, named(7, 7, 7, 5), 0701},
        {"an empty mask in the list itself", 0700, named(7, 7, 0, 5), 0},
        {"an empty mask, the others shut out", 0700, named(7, 7, 7, 0), 0700},
        {"a mask that lets pass only, as chmod 711 makes it", 0700, named(7, 7, 7, 5), 0711},
        {"a named user's empty entry before a group that may", 0700, named(0, 7, 7, 5), 0},
        {"the folder's group shut out, the named group and the others not",
         0700,
         {{kAclUserObj, 7, 0}, {kAclGroupObj, 0, 0}, {kAclGroup, 5, kNamedGroup}, {kAclMask, 5, 0}, {kAclOther, 5, 0}},
         0},
        {"a named user listed for the account in the named group",
         0700,
         {{kAclUserObj, 7, 0},
          {kAclUser, 0, 61607},
          {kAclGroupObj, 5, 0},
          {kAclGroup, 7, kNamedGroup},
          {kAclMask, 7, 0},
          {kAclOther, 5, 0}},
         0},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray path = QFile::encodeName(dir.path()) + "/f" + QByteArray::number(++n);
        ASSERT_EQ(::mkdir(path.constData(), 0700), 0);
        ASSERT_EQ(::chown(path.constData(), kOwner, kFilesGroup), 0);
        ASSERT_EQ(::chmod(path.constData(), c.mode), 0);
        if (!c.list.empty() && !WriteAccessList(path, c.list)) {
            if (errno == EOPNOTSUPP)
                KV_SKIP_SECURITY_CASE() << "the file system of " << dir.path().toStdString()
                                        << " keeps no access control lists";
            FAIL() << "the list could not be set: " << std::strerror(errno);
        }
        if (c.after) {
            ASSERT_EQ(::chmod(path.constData(), c.after), 0);
        }
        struct stat st {};
        ASSERT_EQ(::lstat(path.constData(), &st), 0);
        // The list as the programs read it.
        std::vector<AccessEntry> list;
        if (ReadAccessList(path, list) != ListRead::Read) list.clear();
        EXPECT_EQ(list.empty(), c.list.empty());
        for (const Accounts::Account& account : accounts) {
            const int kernel = KernelGrants(path, account);
            ASSERT_GE(kernel, 0) << "the child could not take the ids of " << account.name.toStdString();
            int permits = 0;
            for (std::size_t i = 0; i < std::size(kWants); ++i)
                if (Permits(st, list, account, kWants[i])) permits |= 1 << i;
            EXPECT_EQ(permits, kernel) << account.name.toStdString() << ", mode " << std::oct << (st.st_mode & 07777)
                                       << " (bits: pass, read, look into, add, all)";
        }
    }
}

}  // namespace
}  // namespace kv
