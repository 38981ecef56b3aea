/*
 * Tests how the remote program starts and loads a pool. It covers how the command line becomes a
 * program folder and a pool copy, and how a copy is accepted or refused by format, version, size,
 * location and owner. It also checks that a failed reload keeps the loaded pool, that the copy's
 * name sets the mode and report folder, and how the settings file and the organiser's message are
 * read and written, with FIFOs, devices, links or a full disk in their place. Each case builds a
 * fresh RemoteFixture and compares the result with the boxes the fake interface collected.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "RemoteFixtures.h"
#include "core/PathRefusals.h"
#include "core/PoolFile.h"
#include "core/PoolImage.h"
#include "platform/PrivateProfile.h"
#include "remote/RemotePool.h"
#include "remote/RemoteStartup.h"

namespace kv::remote {
namespace {

using kv::test::Trap;
using test::RemoteFixture;
using test::TestPool;

const QString kFormat = "Data file is not in Korvalt Remote format.";
const QString kVersion =
    "The version number of this pool file is different that the version of Korvalt Remote that you are using "
    "and cannot be loaded.";

TEST(RemoteStartupTest, PlansWhatTheCommandLineAsksFor) {
    RemoteFixture f;
    const QString exe = f.Path("exe");
    const QString shared = f.Path("shared");
    QDir().mkpath(exe);
    QDir().mkpath(shared);
    TestPool pool;
    // The executable's folder holds TOURNEY.DAT in capitals; the shared folder holds both names,
    // so the order between them shows.
    pool.Write(exe + "/TOURNEY.DAT");
    pool.Write(shared + "/network.dat");
    pool.Write(shared + "/tourney.dat");
    const struct {
        const char* name;
        QString commandLine;
        QString folder;
        QString poolPath;
        bool refused;
    } cases[] = {
        {"no argument: the executable's folder, any case", "", exe + "/", exe + "/TOURNEY.DAT", false},
        {"a folder: network.dat before tourney.dat", shared, shared + "/", shared + "/network.dat", false},
        {"a quoted folder", "\"" + shared + "\"", shared + "/", shared + "/network.dat", false},
        {"a copy in capitals", "  " + f.Path("mail/MYPOOL.KVR") + " ", exe + "/", f.Path("mail/MYPOOL.KVR"), false},
        {"one pair of quotes is dropped", "\"" + f.Path("my pool.kvr") + "\"", exe + "/", f.Path("my pool.kvr"), false},
        {"a pool manager file", f.Path("office.kv"), exe + "/", "", true},
        {"two characters", "kv", exe + "/", "", true},
        {"a closing quote alone", f.Path("a.kvr") + "\"", exe + "/", "", true},
    };
    for (const auto& c : cases) {
        // The cases show how PlanStartup reads its argument. It trims blanks and drops one pair of
        // surrounding quotes. A folder becomes the program folder, while a copy keeps the
        // executable's folder. A pool manager file, a two-character argument or a lone closing
        // quote is refused.
        const StartupPlan plan = PlanStartup(exe, c.commandLine);
        EXPECT_EQ(plan.programFolder, c.folder) << c.name;
        EXPECT_EQ(plan.poolPath, c.poolPath) << c.name;
        EXPECT_EQ(plan.refused, c.refused) << c.name;
    }
    // The root folder already ends in a slash and gets no second one.
    EXPECT_EQ(ProgramFolderPath("/"), "/");
    // A folder with neither network.dat nor tourney.dat plans no copy.
    EXPECT_TRUE(PlanStartup(f.Path("empty"), "").poolPath.isEmpty());
}

TEST(RemoteStartupTest, APathLongerThanTheSystemOpensIsSaidToBeNeverCut) {
    RemoteFixture f;
    const QString exe = f.Path("exe");
    QDir().mkpath(exe);
    // A copy's path of the longest length taken is planned as given; a copy's or a folder's one
    // character longer is refused, naming it whole.
    const QString stem = f.Path("c/");
    // The stem, then fill characters, then the four characters of .kvr, add up to exactly
    // kLongestPathChars; each longer case uses one fill character more.
    const QString longest = stem + QString(kLongestPathChars - stem.size() - 4, QLatin1Char('p')) + ".kvr";
    ASSERT_EQ(longest.size(), kLongestPathChars);
    const QString longerCopy = stem + QString(kLongestPathChars - stem.size() - 3, QLatin1Char('p')) + ".kvr";
    const QString longerFolder = stem + QString(kLongestPathChars - stem.size() + 1, QLatin1Char('d'));
    const struct {
        QString given;
        QString poolPath;
        QString unusable;
    } cases[] = {
        {longest, longest, {}},
        {longerCopy, {}, PathTooLongMessage(longerCopy, kLongestPathChars, false)},
        {longerFolder, {}, PathTooLongMessage(longerFolder, kLongestPathChars, true)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given.size());
        const StartupPlan plan = PlanStartup(exe, c.given);
        EXPECT_EQ(plan.poolPath, c.poolPath);
        EXPECT_EQ(plan.unusable, c.unusable);
        // An over-long path is not a refused command line: the plan carries the message to show in
        // unusable.
        EXPECT_FALSE(plan.refused);
    }
}

// Writes bytes as the pool copy and loads it.
struct LoadCase {
    const char* name;
    // Turns the good copy into the bytes written for this case.
    std::function<QByteArray(QByteArray)> edit;
    QString message;  // the box's text (the start of it for errors); empty: the load succeeds
};

TEST(RemotePoolTest, RefusesWhatIsNoPoolCopyWithThePartsMessages) {
    TestPool source;
    // Three players, so a loaded copy's player count can be checked.
    source.pool().Players.PlayerCount = 3;
    source.pool().Players.ResetPlayerArrays();
    const QByteArray good = PlayerCopyImage(source.pool());
    // Writes v low byte first at the 1-based byte position: 1234 (0x04D2) puts 0xD2 at index
    // byte-1 and 0x04 at index byte.
    const auto setInt16 = [](QByteArray b, int byte, int16_t v) {
        b[byte - 1] = static_cast<char>(v & 0xFF);
        b[byte] = static_cast<char>((v >> 8) & 0xFF);
        return b;
    };
    // The version is the three bytes from index 75, and the other fields are set through setInt16.
    // A trailing partial record is ignored, but a file longer than the largest pool image is
    // refused as a player-data read error.
    const LoadCase cases[] = {
        {"whole copy", [](QByteArray b) { return b; }, ""},
        {"a partial record is not a player", [](QByteArray b) { return b + QByteArray(300, 'x'); }, ""},
        {"version 7 and blanks", [](QByteArray b) { return b.replace(75, 3, "7  "); }, ""},
        {"version 6", [](QByteArray b) { return b.replace(75, 3, "6  "); }, kVersion},
        {"version 8", [](QByteArray b) { return b.replace(75, 3, "8  "); }, kVersion},
        // An older copy is shorter than today's layout: its version is told, not its length.
        {"version 4, shorter", [](QByteArray b) { return b.replace(75, 3, "4  ").left(20000); }, kVersion},
        {"version 6, part of a setup section", [](QByteArray b) { return b.replace(75, 3, "6  ").left(500); },
         kVersion},
        {"a signature but no version", [](QByteArray b) { return b.left(76); }, kFormat},
        {"no signature", [&](QByteArray b) { return setInt16(b, 72, 1234); }, kFormat},
        {"shorter than the sections", [](QByteArray b) { return b.left(34999); }, kFormat},
        {"empty", [](QByteArray) { return QByteArray(); }, kFormat},
        {"pool size 12", [&](QByteArray b) { return setInt16(b, 79, 12); }, kFormat},
        {"tournament size 0", [&](QByteArray b) { return setInt16(b, 2477, 0); }, kFormat},
        {"tournament size 66", [&](QByteArray b) { return setInt16(b, 2477, 66); }, kFormat},
        {"more players than a pool holds",
         [](QByteArray b) { return b.leftJustified(static_cast<qsizetype>(kLargestPoolImage + 1), ' '); },
         "Error trying to read player data from "},
    };
    for (const auto& c : cases) {
        RemoteFixture f;
        f.state.PoolPath = f.Path("program/mypool.kvr");
        // Each copy is written as a .kvr in the program folder, so a successful load sets mode W.
        ASSERT_TRUE(kv::test::WriteAll(f.state.PoolPath, c.edit(good)));
        const bool loaded = LoadRemotePool(f.ctx, f.state);
        EXPECT_EQ(loaded, c.message.isEmpty()) << c.name;
        // FileError is set exactly when the load fails.
        EXPECT_EQ(f.ctx.pool.FileError, !loaded) << c.name;
        if (loaded) {
            EXPECT_TRUE(f.ui.Boxes().isEmpty()) << c.name;
            EXPECT_EQ(f.ctx.pool.Players.PlayerCount, 3) << c.name;
            EXPECT_EQ(f.state.RemoteMode, "W") << c.name;
        } else {
            ASSERT_EQ(f.ui.Boxes().size(), 1) << c.name;
            EXPECT_TRUE(f.ui.LastBox().text.startsWith(c.message)) << c.name << f.ui.LastBox().text.toStdString();
            // A refused copy leaves no mode set.
            EXPECT_TRUE(f.state.RemoteMode.isEmpty()) << c.name;
        }
    }
}

TEST(RemotePoolTest, MissingOrUnreachableCopiesAreReportedWithTheirPath) {
    // Every missing path, even one whose folders are missing, gets the same not-found message with
    // the full path.
    for (const QString name : {"network.dat", "tourney.dat", "mail/pool.kvr", "gone/drive/network.dat"}) {
        RemoteFixture f;
        f.state.PoolPath = f.Path(name);
        EXPECT_FALSE(LoadRemotePool(f.ctx, f.state));
        EXPECT_EQ(f.ui.BoxTexts(), QStringList{"The " + f.Path(name) + " file was not found."});
    }
    RemoteFixture f;
    // Something does exist at this path, so the load gets past not-found and fails at open.
    f.state.PoolPath = f.Path("program");  // a folder
    EXPECT_FALSE(LoadRemotePool(f.ctx, f.state));
    EXPECT_TRUE(f.ui.LastBox().text.startsWith("Error trying to open " + f.Path("program") + "."));
    // A folder on the way that cannot be reached is said as such, with the folder.
    ASSERT_TRUE(WriteAll(f.Path("file"), "x"));
    // A regular file stands where a folder of the path should be, which gets its own message
    // naming that file.
    f.state.PoolPath = f.Path("file/network.dat");
    EXPECT_FALSE(LoadRemotePool(f.ctx, f.state));
    EXPECT_EQ(f.ui.LastBox().text, "The pool in " + f.Path("file") + " cannot be reached: " + f.Path("file") +
                                       " is not a folder.\n\nPlease tell the pool's organiser.");
}

// network.dat and tourney.dat lie in a folder players may add to: only a regular file of the
// folder's owner, or of the player running the program, is loaded; a link (even one to the
// organiser's own copy), a folder or another user's file is refused with a message naming it and
// what is wrong. A mailed copy is the player's own business and is loaded whoever owns it.
TEST(RemotePoolTest, OnlyTheFolderOwnersPoolCopyIsLoaded) {
    const uid_t organiser = 4101;
    const uid_t otherPlayer = 4102;
    // Without the superuser, files cannot be given to other users; those copy cases are collected
    // and reported as skipped at the end.
    const bool root = ::geteuid() == 0;
    const QString link = "not a file but a symbolic link that is not followed";
    struct Case {
        const char* name;
        const char* file;
        enum { Copy, Link, DanglingLink, Folder } what;
        uid_t owner;      // of a copy, when the test may give files away
        QString refusal;  // the end of the message; empty: the copy loads
    };
    const Case cases[] = {
        {"the organiser's network.dat", "network.dat", Case::Copy, organiser, ""},
        {"the player's own tourney.dat", "tourney.dat", Case::Copy, ::geteuid(), ""},
        {"another player's network.dat", "network.dat", Case::Copy, otherPlayer,
         "owned by user 4102, not by the owner of the folder"},
        {"another player's tourney.dat", "tourney.dat", Case::Copy, otherPlayer,
         "owned by user 4102, not by the owner of the folder"},
        {"a mailed copy of another user's", "pool.kvr", Case::Copy, otherPlayer, ""},
        {"a link to the organiser's copy", "network.dat", Case::Link, organiser, link},
        {"a link as tourney.dat", "tourney.dat", Case::Link, organiser, link},
        {"a link to nothing", "network.dat", Case::DanglingLink, organiser, link},
        {"a folder", "network.dat", Case::Folder, organiser, "not a file but a folder"},
    };
    QStringList notTried;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!root && c.owner != ::geteuid() && c.what == Case::Copy) {
            notTried << c.name;  // giving files away needs the superuser
            continue;
        }
        RemoteFixture f;
        const QString folder = f.Path("shared");
        const QString path = folder + "/" + c.file;
        ASSERT_TRUE(QDir().mkpath(folder));
        TestPool source;
        // The organiser's copy outside the shared folder, which the link cases point at.
        const QString copy = source.Write(f.Path("organisers.kv"));
        switch (c.what) {
            case Case::Copy:
                source.Write(path);
                if (root) {
                    ASSERT_EQ(::chown(QFile::encodeName(path).constData(), c.owner, c.owner), 0);
                }
                break;
            case Case::Link:
                ASSERT_TRUE(QFile::link(copy, path));
                break;
            case Case::DanglingLink:
                ASSERT_TRUE(QFile::link(f.Path("gone.kv"), path));
                break;
            case Case::Folder:
                ASSERT_TRUE(QDir().mkpath(path));
                break;
        }
        if (root) {
            // The folder is given to the organiser only after its contents are made, so the owner
            // check compares each file with the organiser.
            ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), organiser, organiser), 0);
        }
        f.state.PoolPath =
            PlanStartup(folder, c.what == Case::Copy && QString(c.file).endsWith(".kvr") ? path : "").poolPath;
        ASSERT_EQ(f.state.PoolPath, path);
        EXPECT_EQ(LoadRemotePool(f.ctx, f.state), c.refusal.isEmpty());
        if (c.refusal.isEmpty()) {
            EXPECT_TRUE(f.ui.Boxes().isEmpty()) << f.ui.BoxTexts().join('\n').toStdString();
        } else {
            // The refusal names the path and ends with this case's reason.
            EXPECT_EQ(f.ui.BoxTexts(), QStringList{"Error trying to open " + path +
                                                   ".\n\nError: 75/Path/File access error: " + c.refusal});
            EXPECT_TRUE(f.state.RemoteMode.isEmpty());
        }
    }
    if (!notTried.isEmpty())
        KV_SKIP_SECURITY_CASE() << "giving files to other users needs the superuser; not tried: "
                                << notTried.join(", ").toStdString();
}

// A mailed copy reached through a link is judged in the folder it lies in, found by the bytes of
// its names: a folder whose name is not UTF-8 is named only by a name that reaches it (the one the
// link gives), never by the lookalike that decoding its name makes up, which is another folder.
TEST(RemotePoolTest, ALinkedCopysFolderIsJudgedWhereItLies) {
    RemoteFixture f;
    // The test works in bytes from the canonical folder, so names that are not UTF-8 pass through
    // unchanged.
    const QByteArray base = QFile::encodeName(QFileInfo(f.folder.Path()).canonicalFilePath());
    const QByteArray latin = base + "/lat\xe9";
    // A second folder, named as decoding the first folder's name would render it, so a loader that
    // decoded the name would reach this folder instead.
    const QByteArray lookalike = base + "/lat\xef\xbf\xbd";
    const kv::test::RemovedAtEnd removedLatin(latin);
    const kv::test::RemovedAtEnd removedLookalike(lookalike);
    ASSERT_EQ(::mkdir(latin.constData(), 0755), 0);
    ASSERT_EQ(::mkdir(lookalike.constData(), 0755), 0);
    // latin is a link with a UTF-8 name to the folder whose name is not.
    ASSERT_EQ(::symlink("lat\xe9", (base + "/latin").constData()), 0);
    TestPool source;
    source.Write(QFile::decodeName(base + "/latin/pool.kvr"));
    ASSERT_TRUE(QDir().mkpath(f.Path("mail")));
    // bytes.kvr reaches the copy through the folder's raw name; named.kvr reaches it through the
    // latin link.
    ASSERT_EQ(::symlink("../lat\xe9/pool.kvr", (base + "/mail/bytes.kvr").constData()), 0);
    ASSERT_EQ(::symlink("../latin/pool.kvr", (base + "/mail/named.kvr").constData()), 0);
    // The message writes a byte that is not UTF-8 as \xNN, so the expected folder name is built
    // the same way.
    const QString shown = QFile::decodeName(base) + "/lat\\xE9";
    const struct {
        const char* name;
        const char* copy;
        QString refusal;  // "" where it loads
    } cases[] = {
        // Named once, by its bytes.
        {"a link by the bytes of the folder's name", "mail/bytes.kvr",
         "The folder " + shown +
             " cannot be used: its name is not UTF-8 text (each \\xNN is a byte that is not), and a name decoding "
             "made up for it could be another folder's.\n\nPlease start Korvalt Remote through a link to that folder "
             "whose name is UTF-8 text, or tell the pool's organiser."},
        {"a link through a name of the folder in UTF-8", "mail/named.kvr", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const qsizetype before = f.ui.Boxes().size();
        f.state.PoolPath = f.Path(c.copy);
        EXPECT_EQ(LoadRemotePool(f.ctx, f.state), c.refusal.isEmpty());
        // Only the boxes added in this case are compared.
        EXPECT_EQ(f.ui.BoxTexts().mid(before), c.refusal.isEmpty() ? QStringList() : QStringList{c.refusal});
    }
}

TEST(RemotePoolTest, AFailedReloadKeepsThePoolThatWasLoaded) {
    RemoteFixture f;
    TestPool source;
    source.pool().Setup.TourneyName.Set("First Pool");
    f.state.PoolPath = source.Write(f.Path("program/pool.kvr"));
    // A good first load gives the failed reload a pool to keep.
    ASSERT_TRUE(LoadRemotePool(f.ctx, f.state));

    QByteArray bad = kv::test::ReadAll(f.state.PoolPath);
    // Both the version and the name change, so a partly applied reload would show the new name.
    bad.replace(75, 3, "6  ");
    bad.replace(367, 11, "Second Pool");
    ASSERT_TRUE(kv::test::WriteAll(f.state.PoolPath, bad));
    EXPECT_FALSE(LoadRemotePool(f.ctx, f.state));
    EXPECT_EQ(f.ui.BoxTexts(), QStringList{kVersion});
    EXPECT_EQ(f.ctx.pool.Setup.TourneyName.Trimmed(), "First Pool");
    // The version held in memory is still the accepted one.
    EXPECT_EQ(f.ctx.pool.Setup.DataVersion.Trimmed(), "7");
}

TEST(RemotePoolTest, ModeAndReportFolderFollowTheCopysName) {
    // The mode comes from the copy's name. A name ending in network.dat gives N, tourney.dat in
    // any case gives P, and .kvr gives W, even when network.dat comes before it.
    const struct {
        const char* file;
        const char* mode;
        bool fromIni;
    } cases[] = {
        {"program/network.dat", "N", true},     {"program/mynetwork.dat", "N", true},
        {"program/Tourney.DAT", "P", true},     {"program/pool.kvr", "W", false},
        {"elsewhere/network.dat.kvr", "W", false},
    };
    for (const auto& c : cases) {
        RemoteFixture f;
        // A report folder set in the settings file is used for network and tourney copies only.
        ASSERT_TRUE(WritePrivateProfileString(kIniSection, kIniReportDirectoryKey, "/srv/reports/", f.state.IniPath));
        TestPool source;
        QDir().mkpath(QFileInfo(f.Path(c.file)).absolutePath());
        f.state.PoolPath = source.Write(f.Path(c.file));
        ASSERT_TRUE(LoadRemotePool(f.ctx, f.state)) << c.file;
        EXPECT_EQ(f.state.RemoteMode, c.mode) << c.file;
        // A mailed copy's reports go beside it.
        EXPECT_EQ(f.state.ReportDirectory,
                  c.fromIni ? QString("/srv/reports/") : ProgramFolderPath(QFileInfo(f.Path(c.file)).absolutePath()))
            << c.file;
        // The load also fills the game codes, and the first one must read R1G1.
        EXPECT_EQ(f.ctx.gameCodes[0].Trimmed(), "R1G1");
    }
}

TEST(RemotePoolTest, AMailedCopyInAFolderThePlayerCannotWriteReportsToTheDocuments) {
    RemoteFixture f;
    TestPool source;
    f.state.PoolPath = source.Write(f.Path("program/pool.kvr"));
    // The folder holding the mailed copy is made unwritable; the test is skipped where that cannot
    // be done.
    test::ReadOnlyFolder readOnly(f.Path("program"));
    if (!readOnly.IsValid()) GTEST_SKIP() << readOnly.Reason().toStdString();
    // The documents folder does not exist yet, so the load must make it.
    ASSERT_FALSE(QFileInfo::exists(f.state.DocumentsFolder));
    ASSERT_TRUE(LoadRemotePool(f.ctx, f.state));
    EXPECT_EQ(f.state.ReportDirectory, f.state.DocumentsFolder);
    EXPECT_TRUE(QFileInfo(f.state.DocumentsFolder).isDir());  // made for the player
}

TEST(RemotePoolTest, AnUnreadableSettingsFileFailsTheLoadAndKeepsThePool) {
    RemoteFixture f;
    TestPool source;
    source.pool().Setup.TourneyName.Set("Kept");
    f.state.PoolPath = source.Write(f.Path("program/pool.kvr"));
    ASSERT_TRUE(LoadRemotePool(f.ctx, f.state));
    f.state.PoolPath = source.Write(f.Path("program/network.dat"));
    // A folder at the settings path makes the settings file unreadable, and loading network.dat
    // reads that file.
    ASSERT_TRUE(QDir().mkpath(f.state.IniPath));  // a folder where the file should be
    // The copy on disk now carries another name, so still reading Kept shows the failed load left
    // the pool untouched.
    source.pool().Setup.TourneyName.Set("Other");
    source.Write(f.state.PoolPath);
    EXPECT_FALSE(LoadRemotePool(f.ctx, f.state));
    EXPECT_TRUE(f.ui.LastBox().text.startsWith("Error trying to access " + f.state.IniPath + " file.\n\nError: 75/"));
    EXPECT_EQ(f.ctx.pool.Setup.TourneyName.Trimmed(), "Kept");
    EXPECT_EQ(f.ui.LastBox().title, "Korvalt Remote Error");
}

TEST(RemotePoolTest, WinnerCodesThatNameNoTeamOfTheirGameReadAsUndecided) {
    RemoteFixture f;
    TestPool source;
    auto& results = source.pool().Pairings.GameResults;
    results[0] = 1;    // game 1: positions 0 and 1
    results[1] = 5;    // game 2 plays positions 2 and 3
    results[32] = 3;   // game 33: positions 0 to 3
    // Codes a game cannot have read back as 16: game 2's 5, game 34's negative code and a player's
    // pick of 99. Game 63's 7 reads back as 2.
    results[33] = -4;
    results[60] = 1;
    results[62] = 7;
    source.pool().Players.PlayerCount = 1;
    source.pool().Players.ResetPlayerArrays();
    // A player's pick is checked as well as the results.
    source.pool().Players.Picks[1][47] = 99;
    f.state.PoolPath = source.Write(f.Path("program/pool.kvr"));
    ASSERT_TRUE(LoadRemotePool(f.ctx, f.state));
    const auto& read = f.ctx.pool.Pairings.GameResults;
    EXPECT_EQ(read[0], 1);
    EXPECT_EQ(read[1], 16);
    EXPECT_EQ(read[32], 3);
    EXPECT_EQ(read[33], 16);
    EXPECT_EQ(read[60], 1);
    EXPECT_EQ(read[62], 2);
    EXPECT_EQ(f.ctx.pool.Players.Picks[1][47], 16);
}

TEST(RemotePoolTest, SettingsFileKeepsTheReportFolderOwnerOnly) {
    RemoteFixture f;
    f.state.ReportDirectory = "/home/ann/Pool Reports/";
    ASSERT_TRUE(SaveReportDirectory(f.ctx, f.state));
    // One section and one key, written as plain INI text.
    EXPECT_EQ(kv::test::ReadAll(f.state.IniPath), "[Korvalt Remote]\nReport Directory=/home/ann/Pool Reports/\n");
    // No group or other read bit may be set on the settings file.
    EXPECT_EQ(QFileInfo(f.state.IniPath).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
    f.state.ReportDirectory.clear();
    ASSERT_TRUE(LoadReportDirectory(f.ctx, f.state));
    EXPECT_EQ(f.state.ReportDirectory, "/home/ann/Pool Reports/");

    // A folder at the settings path makes the write fail with the settings file's message.
    f.state.IniPath = f.Path("program");  // a folder: the write fails and says so
    EXPECT_FALSE(SaveReportDirectory(f.ctx, f.state));
    EXPECT_TRUE(f.ui.LastBox().text.startsWith("Error trying to access " + f.Path("program") + " file."));
}

// kvremote reads its settings file at start: a FIFO or a device in its place fails the load at
// once, with the settings file's message, instead of freezing the program before its window.
TEST(RemotePoolTest, AFifoOrADeviceForTheSettingsFileFailsTheLoadAtOnce) {
    // Each trap stands at the settings path under a Watchdog named for the step, since an open
    // that blocked would hang the test.
    for (const Trap trap : {Trap::Fifo, Trap::EndlessDevice}) {
        SCOPED_TRACE(kv::test::TrapName(trap));
        RemoteFixture f;
        TestPool source;
        f.state.PoolPath = source.Write(f.Path("program/network.dat"));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(f.state.IniPath).absolutePath()));
        ASSERT_TRUE(kv::test::PlantTrap(f.state.IniPath, trap));
        const kv::test::Watchdog watchdog("loading the pool copy beside " + QString(kv::test::TrapName(trap)));
        EXPECT_FALSE(LoadRemotePool(f.ctx, f.state));
        // A device trap is reported as a device here, while the message reader below reports the
        // same trap as a link.
        const QString tail = QString("\n\nError: 75/Path/File access error: not a file but ") +
                             (trap == Trap::Fifo ? "a FIFO (named pipe)" : "a device");
        EXPECT_EQ(f.ui.LastBox().text, "Error trying to access " + f.state.IniPath + " file." + tail);
        // Keeping a report folder fails alike: the file is read before it is written.
        f.state.ReportDirectory = "/srv/reports/";
        EXPECT_FALSE(SaveReportDirectory(f.ctx, f.state));
        EXPECT_EQ(f.ui.LastBox().text, "Error trying to access " + f.state.IniPath + " file." + tail);
    }
}

// On a full disk the report folder setting is not written and says so; the settings file that
// was there stays whole.
TEST(RemotePoolTest, OnAFullDiskTheSettingsFileStaysWhole) {
    kv::test::SmallDisk disk(64);
    if (!disk.IsValid()) GTEST_SKIP() << "no small file system: " << disk.Reason().toStdString();
    RemoteFixture f;
    // The settings file lives on the small disk, so filling the disk affects the rewrite.
    f.state.IniPath = disk.Path("config/Korvalt/kvremote.ini");
    f.state.ReportDirectory = "/home/ann/Pool Reports/";
    ASSERT_TRUE(SaveReportDirectory(f.ctx, f.state));
    const QByteArray before = kv::test::ReadAll(f.state.IniPath);
    ASSERT_FALSE(before.isEmpty());
    ASSERT_TRUE(disk.Fill());
    // A 2000-character folder name makes the new file longer than the old, needing space the full
    // disk lacks.
    f.state.ReportDirectory = "/home/ann/" + QString(2000, 'x') + "/";
    EXPECT_FALSE(SaveReportDirectory(f.ctx, f.state));
    EXPECT_EQ(f.ui.LastBox().text, "Error trying to access " + f.state.IniPath + " file.\n\nError: 61/Disk full");
    EXPECT_EQ(kv::test::ReadAll(f.state.IniPath), before);
    // No temporary file is left beside the settings file.
    EXPECT_EQ(kv::test::FolderEntries(disk.Path("config/Korvalt")), QStringList{"kvremote.ini"});
    f.state.ReportDirectory.clear();
    ASSERT_TRUE(LoadReportDirectory(f.ctx, f.state));
    EXPECT_EQ(f.state.ReportDirectory, "/home/ann/Pool Reports/");
}

TEST(AdminMessageTest, ReadsTheOrganisersMessageOrSaysWhyNot) {
    // 39 bytes of text, line breaks and blanks, padded with 4961 blanks to 5000, all of which are
    // kept.
    const QByteArray padded = QByteArray("\r\n\r\n  Picks close Friday & good luck!\r\n").leftJustified(5000, ' ');
    const struct {
        const char* name;
        const char* file;
        QByteArray bytes;
        AdminMessageRead result;
        QString message;
    } cases[] = {
        {"no file", nullptr, {}, AdminMessageRead::Absent, ""},
        {"blanks only", "NETWORK.MSG", QByteArray(5000, ' '), AdminMessageRead::Absent, ""},
        {"empty file", "NETWORK.MSG", QByteArray(), AdminMessageRead::Absent, ""},
        {"a message, any case of the name", "network.msg", padded, AdminMessageRead::Present,
         "\r\n\r\n  Picks close Friday & good luck!\r\n" + QString(4961, ' ')},
        {"only the first 5000 bytes", "NETWORK.MSG", QByteArray(5000, ' ') + "late", AdminMessageRead::Absent, ""},
    };
    for (const auto& c : cases) {
        RemoteFixture f;
        if (c.file) {
            ASSERT_TRUE(kv::test::WriteAll(f.state.ProgramFolder + c.file, c.bytes));
        }
        EXPECT_EQ(ReadAdminMessage(f.ctx, f.state), c.result) << c.name;
        // AdminMessagePresent is Y only for a present message, and N for an absent or failed one.
        EXPECT_EQ(f.state.AdminMessagePresent, c.result == AdminMessageRead::Present ? "Y" : "N") << c.name;
        if (c.result == AdminMessageRead::Present) {
            EXPECT_EQ(f.state.AdminMessage, c.message) << c.name;
        }
    }

    RemoteFixture f;
    ASSERT_TRUE(kv::test::WriteAll(f.state.ProgramFolder + "NETWORK.MSG", padded));
    ASSERT_EQ(ReadAdminMessage(f.ctx, f.state), AdminMessageRead::Present);
    QFile::remove(f.state.ProgramFolder + "NETWORK.MSG");
    // A folder now stands at the message's name, so the next read fails.
    ASSERT_TRUE(QDir().mkpath(f.state.ProgramFolder + "NETWORK.MSG"));
    EXPECT_EQ(ReadAdminMessage(f.ctx, f.state), AdminMessageRead::Failed);
    EXPECT_TRUE(f.ui.LastBox().text.startsWith("Error trying to read " + f.state.ProgramFolder + "NETWORK.MSG."));
    EXPECT_TRUE(f.state.AdminMessage.isEmpty());  // the older message is not shown as current
    EXPECT_EQ(f.state.AdminMessagePresent, "N");
}

// The shared folder is writable by every player: a FIFO or a device another player puts under the
// message's name is refused at once rather than freezing every player's program.
TEST(AdminMessageTest, AFifoOrADeviceUnderTheMessagesNameIsRefusedAtOnce) {
    for (const Trap trap : {Trap::Fifo, Trap::EndlessDevice}) {
        SCOPED_TRACE(kv::test::TrapName(trap));
        RemoteFixture f;
        const QString path = f.state.ProgramFolder + "NETWORK.MSG";
        ASSERT_TRUE(kv::test::PlantTrap(path, trap));
        const kv::test::Watchdog watchdog("reading the message from " + QString(kv::test::TrapName(trap)));
        // A trap counts as Failed, not Absent, and the player is shown why.
        EXPECT_EQ(ReadAdminMessage(f.ctx, f.state), AdminMessageRead::Failed);
        EXPECT_EQ(f.ui.LastBox().text,
                  "Error trying to read " + path + ".\n\nError: 75/Path/File access error: not a file but " +
                      // The device trap is a link, which the message's reader never follows.
                      (trap == Trap::Fifo ? "a FIFO (named pipe)" : "a symbolic link that is not followed"));
        EXPECT_EQ(f.state.AdminMessagePresent, "N");
    }
}

// The message is the organiser's, who owns the folder: a message file another player made there
// is refused; one of the folder's owner, or of the player running the program (a folder of
// their own), is read.
TEST(AdminMessageTest, OnlyTheFolderOwnersOrTheUsersOwnMessageIsRead) {
    // Every case here gives files to other users, so the whole test needs the superuser.
    if (::geteuid() != 0) KV_SKIP_SECURITY_CASE() << "giving files to other users needs the superuser";
    const uid_t organiser = 4101;
    const uid_t otherPlayer = 4102;
    const QByteArray text = QByteArray("Pay by Friday").leftJustified(5000, ' ');
    const struct {
        const char* name;
        uid_t folderOwner;
        uid_t fileOwner;
        AdminMessageRead result;
    } cases[] = {
        {"the organiser's message in the organiser's folder", organiser, organiser, AdminMessageRead::Present},
        {"another player's file in the organiser's folder", organiser, otherPlayer, AdminMessageRead::Failed},
        {"the player's own file", organiser, ::geteuid(), AdminMessageRead::Present},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RemoteFixture f;
        const QString path = f.state.ProgramFolder + "NETWORK.MSG";
        ASSERT_TRUE(kv::test::WriteAll(path, text));
        // The folder and the file change owner after the file is written, so the reader compares
        // these two owners.
        ASSERT_EQ(::chown(QFile::encodeName(f.state.ProgramFolder).constData(), c.folderOwner, c.folderOwner), 0);
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), c.fileOwner, c.fileOwner), 0);
        EXPECT_EQ(ReadAdminMessage(f.ctx, f.state), c.result);
        if (c.result == AdminMessageRead::Present) {
            EXPECT_EQ(f.state.AdminMessage.trimmed(), "Pay by Friday");
        } else {
            EXPECT_EQ(f.ui.LastBox().text, "Error trying to read " + path +
                                               ".\n\nError: 75/Path/File access error: owned by user 4102, not by the "
                                               "owner of the folder");
            EXPECT_TRUE(f.state.AdminMessage.isEmpty());
        }
    }

    // A player's link to a file of the organiser's: the owner looked at is the link's own, and a
    // link is refused whoever made it.
    for (const uid_t linkOwner : {otherPlayer, organiser}) {
        RemoteFixture f;
        const QString path = f.state.ProgramFolder + "NETWORK.MSG";
        const QString target = f.state.ProgramFolder + "pool.kv";
        ASSERT_TRUE(kv::test::WriteAll(target, text));
        ASSERT_TRUE(QFile::link(target, path));
        ASSERT_EQ(::chown(QFile::encodeName(f.state.ProgramFolder).constData(), organiser, organiser), 0);
        ASSERT_EQ(::chown(QFile::encodeName(target).constData(), organiser, organiser), 0);
        // lchown changes the owner of the link itself, not of its target; the read is refused for
        // either owner.
        ASSERT_EQ(::lchown(QFile::encodeName(path).constData(), linkOwner, linkOwner), 0);
        EXPECT_EQ(ReadAdminMessage(f.ctx, f.state), AdminMessageRead::Failed) << linkOwner;
        EXPECT_EQ(f.ui.LastBox().text, "Error trying to read " + path +
                                           ".\n\nError: 75/Path/File access error: not a file but a symbolic link "
                                           "that is not followed");
        EXPECT_TRUE(f.state.AdminMessage.isEmpty());
    }
}

}  // namespace
}  // namespace kv::remote
