// The words and commands the programs advise are pasted into a shell: each must give the shell
// exactly the bytes meant, in every POSIX shell, from any folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include "TestSupport.h"
#include "core/PathRefusals.h"
#include "core/ShellWord.h"

namespace kv {
namespace {

struct WordCase {
    const char* name;
    QByteArray bytes;
    QString word;  // how it is written
};

const WordCase kWords[] = {
    {"a plain path stands as it is", "/srv/pool-2/a_b.c,d:e+f@g%h=i", "/srv/pool-2/a_b.c,d:e+f@g%h=i"},
    {"blanks", "/srv/Office Pool", "'/srv/Office Pool'"},
    {"a quote", "/srv/Ann's Office Pool", R"w('/srv/Ann'\''s Office Pool')w"},
    {"quotes at both ends", "'a'", R"w(\''a'\')w"},
    {"a dollar", "/srv/$HOME $(id) ${PATH}", "'/srv/$HOME $(id) ${PATH}'"},
    {"a backquote", "/srv/`id`", "'/srv/`id`'"},
    {"a backslash", "/srv/back\\slash\\", "'/srv/back\\slash\\'"},
    {"a double quote", "/srv/say \"hi\"", "'/srv/say \"hi\"'"},
    {"globs", "/srv/*?[ab]", "'/srv/*?[ab]'"},
    {"a tilde", "~root", "'~root'"},
    {"a leading dash", "-rf", "-rf"},
    {"shell operators", "a;b|c&d>e<f(g)h#i!j{k}", "'a;b|c&d>e<f(g)h#i!j{k}'"},
    {"an empty word", "", "''"},
    {"a letter beyond ASCII", "/srv/Caf\xc3\xa9", "'/srv/Caf\xc3\xa9'"},
    {"a byte that is not UTF-8", "/srv/lat\xe9", R"w('/srv/lat'"$(printf '\351')")w"},
    {"a byte that is not UTF-8 first and last", "\xe9x\xff", R"w("$(printf '\351')"'x'"$(printf '\377')")w"},
    {"a sequence cut short", "a\xc3", R"w('a'"$(printf '\303')")w"},
    {"an overlong form of /", "a\xc0\xaf", R"w('a'"$(printf '\300\257')")w"},
    {"a surrogate", "\xed\xa0\x80", R"w("$(printf '\355\240\200')")w"},
    {"U+FFFD, which decoding leaves for lost bytes", "lat\xef\xbf\xbd", R"w('lat'"$(printf '\357\277\275')")w"},
    {"a tab and an escape", "a\tb\x1b[1m", R"w('a'"$(printf '\011')"'b'"$(printf '\033')"'[1m')w"},
    {"a right-to-left override",
     "a\xe2\x80\xae"
     "b",
     R"w('a'"$(printf '\342\200\256')"'b')w"},
    {"an accent apart from its letter", "Cafe\xcc\x81", R"w('Cafe'"$(printf '\314\201')")w"},
    {"a no-break space",
     "a\xc2\xa0"
     "b",
     R"w('a'"$(printf '\302\240')"'b')w"},
    {"a line feed", "a\nb", "'a\nb'"},
    {"a line feed at the end", "a\n", "'a\n'"},
    {"a quote beside bytes that are not UTF-8", "'\xe9'", R"w(\'"$(printf '\351')"\')w"},
};

// Runs shell on script in folder: what it printed, or why not.
QByteArray Printed(const QString& shell, const QString& script, const QString& folder) {
    QProcess p;
    p.setWorkingDirectory(folder);
    p.start(shell, {"-c", script});
    if (!p.waitForFinished(test::kPatienceMs)) return "did not finish";
    return p.readAllStandardOutput() +
           (p.exitCode() == 0 ? QByteArray() : "; exit " + QByteArray::number(p.exitCode()));
}

QStringList Shells() {
    QStringList shells;
    for (const char* name : {"bash", "dash"}) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!path.isEmpty()) shells << path;
    }
    return shells;
}

// Each word, given to bash and dash from a folder holding files named like its pieces (which a glob
// or a word split apart would take), is one word of exactly its bytes.
TEST(ShellWord, EveryShellGivesExactlyTheBytes) {
    const QStringList shells = Shells();
    if (shells.size() < 2)
        GTEST_SKIP() << "bash and dash are both needed (found: " << shells.join(' ').toStdString() << ")";
    test::TempFolder folder;
    for (const char* decoy : {"a", "b", "Office", "Pool", "Ann", "s Office Pool", "ab", "srv"})
        ASSERT_TRUE(test::WriteAll(folder.Path(decoy), "decoy"));
    for (const WordCase& c : kWords) {
        SCOPED_TRACE(c.name);
        const QString word = ShellWord(c.bytes);
        EXPECT_EQ(word, c.word);
        for (const QString& shell : shells) {
            SCOPED_TRACE(shell.toStdString());
            EXPECT_EQ(Printed(shell, "printf '[%s]' " + word, folder.Path()), "[" + c.bytes + "]");
        }
    }
}

// A relative path that starts with "-" is no option to the command it is given to.
TEST(ShellWord, APathIsNeverAnOption) {
    EXPECT_EQ(ShellPath("-rf"), "./-rf");
    EXPECT_EQ(ShellPath("-a b"), "'./-a b'");
    EXPECT_EQ(ShellPath("/srv/-rf"), "/srv/-rf");
    EXPECT_EQ(ShellPath("a-b"), "a-b");
}

Mender Who(uint user, uint owner, Mender::Owner may = Mender::Owner::May, const QString& ownerName = {}) {
    return {user, owner, ownerName, may};
}

// A group the account lists name, at a number of its own.
NamedGroup Group(const QByteArray& name, uint gid = 61100) {
    return {name, gid};
}

// Each change as the command that makes it, every path and name a shell word.
TEST(ShellCommand, EachChangeAsTheGuidesCommand) {
    using Kind = FolderChange::Kind;
    const QByteArray f = "/srv/Ann's Pool";
    const QString q = R"w('/srv/Ann'\''s Pool')w";
    const Mender me = Who(1000, 1000);
    const struct {
        FolderChange change;
        QString command;
    } cases[] = {
        {{Kind::Make, f, 0, std::nullopt, me}, "mkdir -p " + q},
        {{Kind::DropAccessList, f, 0, std::nullopt, me}, "setfacl -b " + q},
        {{Kind::GiveGroup, f, 0, Group("kvplayers"), me}, "chgrp kvplayers " + q},
        {{Kind::GiveGroup, f, 0, Group("domain users"), me}, "chgrp 'domain users' " + q},
        {{Kind::GiveGroup, f, 0, Group("-players"), me}, "chgrp -- -players " + q},
        {{Kind::GiveGroup, f, 0, Group("\xe9quipe"), me}, R"w(chgrp "$(printf '\351')"'quipe' )w" + q},
        {{Kind::GiveGroup, f, 0, std::nullopt, me}, R"w(chgrp "${PLAYERS_GROUP:?set it to the players group}" )w" + q},
        {{Kind::GuidesMode, f, 0, std::nullopt, me}, "chmod 3775 " + q},
        {{Kind::GroupRight, f, kAclSearch, std::nullopt, me}, "chmod g+x " + q},
        {{Kind::GroupRight, f, kAclRead | kAclSearch, std::nullopt, me}, "chmod g+rx " + q},
        {{Kind::OthersRight, f, kAclSearch, std::nullopt, me}, "chmod o+x " + q},
        {{Kind::ListGroup, f, kAclSearch, Group("kvplayers"), me}, "setfacl -m g:kvplayers:x " + q},
        {{Kind::ListGroup, f, kAclRead | kAclSearch, Group("domain users"), me}, "setfacl -m 'g:domain users:rx' " + q},
        {{Kind::ListGroup, f, kAclSearch, Group("\xe9quipe"), me},
         R"w(setfacl -m 'g:'"$(printf '\351')"'quipe:x' )w" + q},
        {{Kind::ListOwningGroup, f, kAclRead | kAclWrite | kAclSearch, std::nullopt, me}, "setfacl -m g::rwx " + q},
        {{Kind::ListGroup, "lat\xe9", kAclSearch, Group("kvplayers"), me},
         R"w(setfacl -m g:kvplayers:x 'lat'"$(printf '\351')")w"},
    };
    for (const auto& [change, command] : cases) EXPECT_EQ(ShellCommand(change), command);
}

// A group is named to each tool as that tool reads it: by its name where the tool takes the word
// for that name, else by its number. setfacl reads a number first (as C reads one, in octal or
// hexadecimal too), trims blanks at the ends, ends a name at "," or ":", reads "\ooo" escapes, and
// takes no name that starts with "#"; chgrp looks the name up first and, where that finds none,
// reads a decimal number, so a number is given to chown after "+", which it reads without a
// lookup. A name that another group bears first is no name for either, and a group the account
// lists name no group is given by its number alone. The tools' own
// reading of these names is asked in AdvisedGroupTest.
TEST(ShellCommand, AGroupIsNamedAsEachToolReadsIt) {
    using Kind = FolderChange::Kind;
    const Mender me = Who(1000, 1000);
    const struct {
        std::optional<QByteArray> name;
        QString chgrp;    // the command that gives /srv the group 61600
        QString setfacl;  // the one that lets it pass /srv
    } cases[] = {
        {"kvplayers", "chgrp kvplayers /srv", "setfacl -m g:kvplayers:x /srv"},
        {"3977", "chown :+61600 /srv", "setfacl -m g:61600:x /srv"},
        {"0", "chown :+61600 /srv", "setfacl -m g:61600:x /srv"},
        {"+3977", "chown :+61600 /srv", "setfacl -m g:61600:x /srv"},
        {"007", "chown :+61600 /srv", "setfacl -m g:61600:x /srv"},
        {"0x1F", "chgrp 0x1F /srv", "setfacl -m g:61600:x /srv"},
        {"-12", "chgrp -- -12 /srv", "setfacl -m g:61600:x /srv"},
        {"+0x10", "chgrp +0x10 /srv", "setfacl -m g:61600:x /srv"},
        {" 12", "chown :+61600 /srv", "setfacl -m g:61600:x /srv"},
        {"08", "chown :+61600 /srv", "setfacl -m g:08:x /srv"},
        {"0x", "chgrp 0x /srv", "setfacl -m g:0x:x /srv"},
        {"1e3", "chgrp 1e3 /srv", "setfacl -m g:1e3:x /srv"},
        {"+", "chgrp + /srv", "setfacl -m g:+:x /srv"},
        {"-dash", "chgrp -- -dash /srv", "setfacl -m g:-dash:x /srv"},
        {"a,b", "chgrp a,b /srv", "setfacl -m g:61600:x /srv"},
        {"a:b", "chgrp a:b /srv", "setfacl -m g:61600:x /srv"},
        {"x ", "chgrp 'x ' /srv", "setfacl -m g:61600:x /srv"},
        {"a\tb", R"w(chgrp 'a'"$(printf '\011')"'b' /srv)w", "setfacl -m g:61600:x /srv"},
        {"domain users", "chgrp 'domain users' /srv", "setfacl -m 'g:domain users:x' /srv"},
        {"a\\040b", R"w(chgrp 'a\040b' /srv)w", "setfacl -m g:61600:x /srv"},
        {"#a", "chgrp '#a' /srv", "setfacl -m g:61600:x /srv"},
        {"a#b", "chgrp 'a#b' /srv", "setfacl -m 'g:a#b:x' /srv"},
        {std::nullopt, "chown :+61600 /srv", "setfacl -m g:61600:x /srv"},
    };
    for (const auto& [name, chgrp, setfacl] : cases) {
        SCOPED_TRACE(name.value_or("no name").constData());
        const NamedGroup group{name, 61600};
        EXPECT_EQ(ShellCommand({Kind::GiveGroup, "/srv", 0, group, me}), chgrp);
        EXPECT_EQ(ShellCommand({Kind::ListGroup, "/srv", kAclSearch, group, me}), setfacl);
    }
    // A name that another group bears first is read as that group by both.
    const NamedGroup second{"kvplayers", 61600, false};
    EXPECT_EQ(ShellCommand({Kind::GiveGroup, "/srv", 0, second, me}), "chown :+61600 /srv");
    EXPECT_EQ(ShellCommand({Kind::ListGroup, "/srv", kAclSearch, second, me}), "setfacl -m g:61600:x /srv");
    // A group given by its number where the reader knows it by its name is said to be that group,
    // once however many commands name it.
    const NamedGroup digits{"3977", 61600};
    EXPECT_EQ(MendWords({{Kind::ListGroup, "/srv", kAclSearch, digits, Who(1000, 0)},
                         {Kind::GiveGroup, "/srv/pool", 0, digits, Who(1000, 0)},
                         {Kind::GiveGroup, "/srv/other", 0, Group("kvplayers"), Who(1000, 0)}}),
              "root can run setfacl -m g:61600:x /srv && chown :+61600 /srv/pool && chgrp kvplayers /srv/other "
              "(61600 is the number of the group 3977, whose name would not be read as that group here)");
}

// Who may run each change is named exactly: the user themself where they may, root, or the
// folder's owner with root; a group given or a mode that keeps the set-group-ID bit, root alone
// where the owner is not in the group, and where the group cannot be known, the user only as its
// member. Commands run by the same account are joined by &&.
TEST(ShellCommand, WhoMayRunEachChangeIsNamed) {
    using Kind = FolderChange::Kind;
    using Owner = Mender::Owner;
    const auto change = [](const Mender& who, Kind kind = Kind::GroupRight) {
        return FolderChange{kind, "/srv", kAclSearch, Group("kvplayers"), who};
    };
    const struct {
        const char* name;
        QList<FolderChange> changes;
        QString words;
    } cases[] = {
        {"the user's own folder", {change(Who(1000, 1000))}, "run chmod g+x /srv"},
        {"root's folder", {change(Who(1000, 0))}, "root can run chmod g+x /srv"},
        {"another user's folder",
         {change(Who(1000, 1001, Owner::May, "ann"))},
         "its owner, ann, or root can run chmod g+x /srv"},
        {"a group the owner is not in",
         {change(Who(1000, 1000, Owner::MayNot), Kind::GiveGroup)},
         "root can run chgrp kvplayers /srv"},
        {"a group that cannot be known",
         {change(Who(1000, 1000, Owner::MayIfInGroup), Kind::GiveGroup)},
         "root, or you if you are a member of the players' group, can run chgrp kvplayers /srv"},
        {"a group no check could name: the reader sets it, checked before the first change",
         {FolderChange{Kind::GiveGroup, "/srv", 0, std::nullopt, Who(1000, 1000, Owner::MayIfInGroup)},
          FolderChange{Kind::GuidesMode, "/srv", 0, std::nullopt, Who(1000, 1000, Owner::MayIfInGroup)}},
         R"w(root, or you if you are a member of the players' group, can run : "${PLAYERS_GROUP:?set it to the players group}" && chgrp "$PLAYERS_GROUP" /srv && chmod 3775 /srv)w"
         " (with PLAYERS_GROUP set to the name of the players' group first)"},
        {"the same for a folder to be made, all run by one account",
         {FolderChange{Kind::Make, "/srv", 0, std::nullopt, Who(0, 0)},
          FolderChange{Kind::GiveGroup, "/srv", 0, std::nullopt, Who(0, 0, Owner::MayIfInGroup)},
          FolderChange{Kind::GuidesMode, "/srv", 0, std::nullopt, Who(0, 0, Owner::MayIfInGroup)}},
         R"w(run : "${PLAYERS_GROUP:?set it to the players group}" && mkdir -p /srv && chgrp "$PLAYERS_GROUP" /srv && chmod 3775 /srv)w"
         " (with PLAYERS_GROUP set to the name of the players' group first)"},
        {"the variable checked by every account's line, the folder's making too",
         {FolderChange{Kind::Make, "/srv", 0, std::nullopt, Who(1000, 1000)},
          FolderChange{Kind::GiveGroup, "/srv", 0, std::nullopt, Who(1000, 1000, Owner::MayIfInGroup)}},
         R"w(run : "${PLAYERS_GROUP:?set it to the players group}" && mkdir -p /srv, then root, or you if you are a member of the players' group, can run : "${PLAYERS_GROUP:?set it to the players group}" && chgrp "$PLAYERS_GROUP" /srv)w"
         " (with PLAYERS_GROUP set to the name of the players' group first)"},
        {"the superuser runs everything",
         {change(Who(0, 1001, Owner::MayNot), Kind::GiveGroup)},
         "run chgrp kvplayers /srv"},
        {"a chain",
         {change(Who(1000, 1000), Kind::Make), change(Who(1000, 1000, Owner::MayNot), Kind::GiveGroup),
          change(Who(1000, 1000, Owner::MayNot), Kind::GuidesMode)},
         "run mkdir -p /srv, then root can run chgrp kvplayers /srv && chmod 3775 /srv"},
    };
    for (const auto& [name, changes, words] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(MendWords(changes), words);
    }
}

// Advised commands pasted into every shell there is, run in a folder of the test's own on a path in
// it whose name needs quoting.
class PastedCommand : public ::testing::Test {
protected:
    void SetUp() override {
        shells = Shells();
        if (shells.isEmpty()) GTEST_SKIP() << "no shell found";
    }
    QStringList shells;
    test::TempFolder folder;
    const QString target = folder.Path("Ann's Pool");
};

// A command for a group no check could name, pasted before its variable is set, stops in every
// shell before it touches anything; set, it gives the group.
TEST_F(PastedCommand, AGroupNoCheckCouldNameStopsTheCommandUntilItIsSet) {
    using Kind = FolderChange::Kind;
    ASSERT_TRUE(test::WriteAll(target, "pool"));
    ASSERT_TRUE(QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    const Mender me{static_cast<uint>(::geteuid()), static_cast<uint>(::geteuid()), {}, Mender::Owner::May};
    // chmod rather than chgrp, so that the test needs no group: the shell stops before either.
    const QString command = ShellCommand({Kind::GiveGroup, QFile::encodeName(target), 0, std::nullopt, me}) + " && " +
                            ShellCommand({Kind::GroupRight, QFile::encodeName(target), kAclRead, std::nullopt, me});
    for (const QString& shell : shells) {
        SCOPED_TRACE(shell.toStdString());
        EXPECT_NE(Printed(shell, command, folder.Path()), "");
        EXPECT_EQ(QFile::permissions(target),
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
        const QByteArray group = QByteArray::number(static_cast<uint>(::getegid()));
        EXPECT_EQ(Printed(shell, "PLAYERS_GROUP=" + group + " && " + command, folder.Path()), "");
        EXPECT_TRUE(QFile::permissions(target) & QFileDevice::ReadGroup);
        ASSERT_TRUE(QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    }
}

// The lines of commands for a folder still to be made whose group no check could name, as one
// account runs them all, or as the folder is made by one line and given its group by another's
// (root's, or the organiser's in the group): each line pasted before the variable is set changes
// nothing, the folder not even made; set, the lines in turn make the folder with the group and the
// guide's mode; pasted again after a stop part way (the folder made, its group and mode not yet
// given) or after they ran whole, they still do all they say.
TEST_F(PastedCommand, AnAdvisedLineDoesAllItSaysOrNothing) {
    using Kind = FolderChange::Kind;
    const QByteArray bytes = QFile::encodeName(target);
    const uint me = static_cast<uint>(::geteuid());
    const Mender runsAll{me, me, {}, Mender::Owner::May};
    // A message for an account other than the superuser names who gives the group apart: two lines.
    const Mender organiser{1000, 1000, {}, Mender::Owner::May};
    const Mender inGroup{1000, 1000, {}, Mender::Owner::MayIfInGroup};
    const struct {
        const char* name;
        Mender makes;  // who makes the folder
        Mender gives;  // who gives it its group and mode
        qsizetype lines;
    } cases[] = {{"one account's line", runsAll, runsAll, 1},
                 {"a line that makes it, then one that gives the group", organiser, inGroup, 2}};
    const QString setFirst = QStringLiteral(" (with PLAYERS_GROUP set to the name of the players' group first)");
    const QString set = "PLAYERS_GROUP=" + QString::number(static_cast<uint>(::getegid())) + " && ";
    const auto expectGuidesFolder = [&] {
        struct stat st {};
        ASSERT_EQ(::lstat(bytes.constData(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        EXPECT_EQ(st.st_mode & 07777, 03775u);
        EXPECT_EQ(st.st_gid, ::getegid());
    };
    for (const auto& [name, makes, gives, count] : cases) {
        SCOPED_TRACE(name);
        const QString words = MendWords({{Kind::Make, bytes, 0, std::nullopt, makes},
                                         {Kind::GiveGroup, bytes, 0, std::nullopt, gives},
                                         {Kind::GuidesMode, bytes, 0, std::nullopt, gives}});
        ASSERT_TRUE(words.endsWith(setFirst)) << words.toStdString();
        // Each account's line, without the words that say who runs it.
        QStringList lines;
        for (const QString& part : words.chopped(setFirst.size()).split(QStringLiteral(", then ")))
            lines << part.mid(part.indexOf(QStringLiteral("run ")) + 4);
        ASSERT_EQ(lines.size(), count) << words.toStdString();
        const auto pasteAll = [&](const QString& shell) {
            for (const QString& line : lines)
                EXPECT_EQ(Printed(shell, set + line, folder.Path()), "") << line.toStdString();
        };
        for (const QString& shell : shells) {
            SCOPED_TRACE(shell.toStdString());
            for (const QString& line : lines) {
                EXPECT_NE(Printed(shell, line, folder.Path()), "") << line.toStdString();
                EXPECT_FALSE(QFileInfo::exists(target)) << line.toStdString();
            }
            pasteAll(shell);
            expectGuidesFolder();
            pasteAll(shell);
            expectGuidesFolder();
            // Stopped after the folder was made (a chgrp refused, say): pasted again, they go on.
            ASSERT_TRUE(QDir(target).removeRecursively());
            ASSERT_EQ(::mkdir(bytes.constData(), 0700), 0);
            pasteAll(shell);
            expectGuidesFolder();
            ASSERT_TRUE(QDir(target).removeRecursively());
        }
    }
}

}  // namespace
}  // namespace kv
