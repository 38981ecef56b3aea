// The commands Deploy via Network advises name the players' group to setfacl and chgrp, which read
// a group word their own way: setfacl takes a word of digits for a group's number before it looks
// the name up, trims blanks, ends the name at "," and reads escapes; chgrp looks a name up first,
// where two groups of one name give the first. Each advice is built for folders of a group of the
// test's own, in a mount namespace whose account lists hold that group and others its name could
// be read as, pasted into a shell as root there, and the folder then read back by its numbers.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "OtherUsers.h"
#include "TestSupport.h"
#include "core/ShellWord.h"

namespace kv {
namespace {

constexpr uid_t kPlayer = 61700;  // the one member of every players' group

// Ids no account or group of a test machine has, but 3977, 16 and 7, which are each another
// group's number in the table; the machine's own group there is as good a decoy as the test's.
struct GroupCase {
    const char* name;
    QByteArray group;  // the players' group's name, as the account lists give it
    gid_t gid;
};
const GroupCase kCases[] = {
    {"a plain name", "kvadvplain", 61710},
    {"digits, with another group at that number", "3977", 61711},
    {"0, the superuser's group's number", "0", 61712},
    {"a number written in octal", "007", 61713},
    {"a number written in hexadecimal", "0x10", 61714},
    {"a name that is another group's number", "61730", 61715},
    {"a \",\"", "a,b", 61716},
    {"a blank before the name in /etc/group", "kvadvblank", 61717},
    {"a blank after it, with a group of the name without it", "kvadvtrail ", 61718},
    {"a backslash and three digits, with a group of the name they stand for", "kvadv\\040x", 61719},
    {"a name that another group of the lists bears first", "kvadvdup", 61720},
    {"a UTF-8 name", "kvadv\xc3\xa9quipe", 61721},
    {"a name that is not UTF-8", "kvadv\xe9quipe", 61722},
    {"digits first, no number", "1e3", 61723},
    {"a \"+\" and digits (a directory's)", "+3977", 61724},
    {"a \"-\" first (a directory's)", "-kvadvdash", 61725},
    {"a \"+\" first, no number (a directory's)", "+kvadv", 61726},
};

const QStringList kAccounts{"kvadvann:x:61700:61700::/:/bin/false"};
// The players' groups and the groups their names could be read as, in /etc/group; the name that
// is not UTF-8 is added as bytes.
const QStringList kFilesGroups{
    "kvadvann:x:61700:",
    "kvadv3977:x:3977:",
    "kvadvplain:x:61710:kvadvann",
    "3977:x:61711:kvadvann",
    "0:x:61712:kvadvann",
    "007:x:61713:kvadvann",
    "0x10:x:61714:kvadvann",
    "kvadvnumber:x:61730:",
    "61730:x:61715:kvadvann",
    "a,b:x:61716:kvadvann",
    " kvadvblank:x:61717:kvadvann",
    "kvadvtrail:x:61731:",
    "kvadv x:x:61732:",
    "kvadv\\040x:x:61719:kvadvann",
    "kvadvdup:x:61733:",
    "kvadvdup:x:61720:kvadvann",
    "kvadv\u00e9quipe:x:61721:kvadvann",
    "1e3:x:61723:kvadvann",
};
// Names /etc/group cannot give (the C library skips a line that starts with "+" or "-") or keeps
// (a blank at the end), from a directory service.
const QStringList kDirectoryGroups{"kvadvtrail :x:61718:kvadvann", "+3977:x:61724:kvadvann",
                                   "-kvadvdash:x:61725:kvadvann", "+kvadv:x:61726:kvadvann"};

class AdvisedGroup : public ::testing::Test {
protected:
    void SetUp() override {
        if (::geteuid() != 0) KV_SKIP_SECURITY_CASE() << "a mount namespace of the test's own needs the superuser";
        if (::system("command -v setfacl >/dev/null 2>&1") != 0)
            FAIL() << "setfacl is not installed (package acl, in scripts/install-deps)";
        ASSERT_TRUE(dir.isValid());
        test::Chmod(dir.path(), 0755);
        const QString cannot = test::CannotPlayOtherUsers(dir.path() + "/x");
        if (!cannot.isEmpty()) KV_SKIP_SECURITY_CASE() << cannot.toStdString();
        ASSERT_TRUE(QDir().mkpath(dir.path() + "/accounts"));
        lists = test::MakeAccountLists(dir.path() + "/accounts", kAccounts, kFilesGroups,
                                       test::DirectoryService{{}, kDirectoryGroups});
        ASSERT_TRUE(lists);
        QFile group(QFile::decodeName(lists->group));
        ASSERT_TRUE(group.open(QIODevice::Append));
        ASSERT_GT(group.write("kvadv\xe9quipe:x:61722:kvadvann\n"), 0);
        group.close();
        const QString directory = test::CannotLayInDirectory(*lists, "+3977");
        if (!directory.isEmpty()) KV_SKIP_SECURITY_CASE() << directory.toStdString();
        probe = test::CopyForOtherUsers(QStringLiteral(KV_ACCOUNT_PROBE), dir.path());
        ASSERT_FALSE(probe.isEmpty());
    }

    // A program run as root in the namespace: its exit status and what it printed.
    std::pair<int, QByteArray> RunAsRoot(const QString& program, const QStringList& args) {
        const std::unique_ptr<QProcess> p = test::StartAsUser(
            {0, 0, {0}}, program, args, QProcessEnvironment::systemEnvironment(), QStringLiteral("/"), lists);
        if (!p->waitForFinished(test::kPatienceMs) || p->exitStatus() != QProcess::NormalExit)
            return {-1, "did not finish"};
        return {p->exitCode(), p->readAllStandardOutput() + p->readAllStandardError()};
    }

    // The probe's answers, one a question ("reach-advice <folder>", "entries-advice <folder>").
    QStringList Answers(const QStringList& questions) {
        const auto [status, out] = RunAsRoot(probe, questions);
        EXPECT_EQ(status, 0) << out.toStdString();
        return QString::fromUtf8(out).split('\n', Qt::SkipEmptyParts);
    }

    // The commands of advice for the superuser ("run a && b (notes)") as the reader pastes them.
    static QString Commands(const QString& words) {
        QString commands = words;
        commands.remove(QRegularExpression(R"(( \(\d+ is the number of the group .*, whose name would not be read as )"
                                           R"(that group here\))+$)"));
        commands.remove(QStringLiteral(" (with PLAYERS_GROUP set to the name of the players' group first)"));
        return commands.startsWith(QStringLiteral("run ")) ? commands.mid(4) : QString();
    }

    // The entries of a folder's access control list that name a group, as getfacl gives them by
    // number ("group:61710:--x").
    static QStringList NamedGroupEntries(const QString& folder) {
        QProcess p;
        p.start(QStringLiteral("getfacl"), {"--numeric", "--omit-header", "--absolute-names", folder});
        if (!p.waitForFinished(test::kPatienceMs) || p.exitCode() != 0) return {"getfacl failed"};
        QStringList entries;
        for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split('\n'))
            if (line.startsWith(QStringLiteral("group:")) && !line.startsWith(QStringLiteral("group::")))
                entries << line;
        return entries;
    }

    QTemporaryDir dir{test::TemporaryParentForOtherUsers() + "/kv-advice-XXXXXX"};
    std::optional<test::AccountLists> lists;
    QString probe;
};

// A folder the players may not pass, above their pool's folder of their group: setfacl is to give
// their group, and no other, the right to pass it. A pool's folder of the superuser's group below
// a folder of the players' group: chgrp is to give it theirs. Each advice pasted as root, the
// check asked again passes.
TEST_F(AdvisedGroup, EachPastedCommandGivesThePlayersGroupAndNoOther) {
    QStringList before;
    std::vector<std::pair<QString, QString>> folders;  // each case's closed folder and pool to give
    int n = 0;
    for (const GroupCase& c : kCases) {
        const QString at = dir.path() + "/case" + QString::number(++n);
        // Closed: the players may not pass it to their pool's folder.
        const QString closed = at + "/closed";
        ASSERT_TRUE(QDir().mkpath(closed + "/pool"));
        test::Chmod(at, 0755);
        test::Chmod(closed, 0750);
        test::Chown(closed + "/pool", 0, c.gid);
        test::Chmod(closed + "/pool", 03775);
        // Given: a folder of the superuser's group in one of the players' group.
        const QString given = at + "/theirs/pool";
        ASSERT_TRUE(QDir().mkpath(given));
        test::Chown(at + "/theirs", 0, c.gid);
        test::Chmod(at + "/theirs", 0755);
        test::Chmod(given, 0755);
        before << "reach-advice" << closed + "/pool"
               << "entries-advice" << given;
        folders.emplace_back(closed, given);
    }
    const QStringList advice = Answers(before);
    ASSERT_EQ(advice.size(), qsizetype(std::size(kCases)) * 2) << advice.join('\n').toStdString();
    QStringList after;
    for (std::size_t i = 0; i < std::size(kCases); ++i) {
        const GroupCase& c = kCases[i];
        const auto& [closed, given] = folders[i];
        SCOPED_TRACE(c.name);
        const QString gid = QString::number(c.gid);
        for (const QString& words : {advice[qsizetype(i) * 2], advice[qsizetype(i) * 2 + 1]}) {
            const QString commands = Commands(words);
            ASSERT_FALSE(commands.isEmpty()) << words.toStdString();
            const auto [status, out] = RunAsRoot(QStringLiteral("sh"), {"-c", commands});
            EXPECT_EQ(status, 0) << commands.toStdString() << ": " << out.toStdString();
        }
        EXPECT_EQ(NamedGroupEntries(closed), QStringList{"group:" + gid + ":--x"})
            << advice[qsizetype(i) * 2].toStdString();
        EXPECT_EQ(test::Stat(given).st_gid, c.gid) << advice[qsizetype(i) * 2 + 1].toStdString();
        EXPECT_EQ(NamedGroupEntries(given), QStringList());
        after << "reach-advice" << closed + "/pool"
              << "entries-advice" << given;
    }
    EXPECT_EQ(Answers(after), QStringList(qsizetype(std::size(kCases)) * 2, QStringLiteral("ok")));
}

// Where no group of players can be known, the advice leaves the group to the reader, who sets it
// to the group's name as the words ask: chgrp looks that up before it reads a number, so a name of
// digits, or a "+" and digits, gives that group.
TEST_F(AdvisedGroup, AGroupTheReaderNamesIsTheGroupOfThatName) {
    const struct {
        QByteArray name;
        gid_t gid;
    } named[] = {{"3977", 61711}, {"+3977", 61724}, {"61730", 61715}};
    for (const auto& [name, gid] : named) {
        SCOPED_TRACE(name.constData());
        const QString pool = dir.path() + "/" + QString::number(gid) + "/pool";
        ASSERT_TRUE(QDir().mkpath(pool));
        test::Chmod(pool, 0755);
        const QStringList advice = Answers({"entries-advice", pool});
        ASSERT_EQ(advice.size(), 1);
        ASSERT_TRUE(advice.first().contains(QStringLiteral("\"$PLAYERS_GROUP\""))) << advice.first().toStdString();
        const QString commands = "PLAYERS_GROUP=" + ShellWord(name) + " && " + Commands(advice.first());
        const auto [status, out] = RunAsRoot(QStringLiteral("sh"), {"-c", commands});
        EXPECT_EQ(status, 0) << commands.toStdString() << ": " << out.toStdString();
        EXPECT_EQ(test::Stat(pool).st_gid, gid);
        EXPECT_EQ(Answers({"entries-advice", pool}), QStringList{"ok"});
    }
}

}  // namespace
}  // namespace kv
