/*
 * Tests how a remote player's entry becomes a pick file and is saved. It checks the exact bytes
 * against a golden file, how PICK numbers are chosen, and what SavePicks does on success, a full
 * numbering, write, flush and open failures, a real full disk, a number taken meanwhile, and two
 * processes submitting at once. Each test builds a RemoteFixture over a fresh folder and checks
 * what the fake interface was told. ScriptedIo, a PickFileIo passed to SavePicks, injects faults
 * at chosen writer steps and makes competing files just before naming.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <set>

#include "RemoteFixtures.h"
#include "core/RemotePicksHeader.h"
#include "remote/RemotePicksFile.h"

namespace kv::remote {
namespace {

using test::RemoteFixture;

// Every field the file carries gets a distinct value, including a non-ASCII character and an
// ampersand, so a byte difference in any field shows in the golden comparison.
PlayerRecord GoldenEntry() {
    PlayerRecord e;
    e.PlayerID.Set("Ann Example");
    e.PlayerInfo1.Set("ann@example.org");
    // Games 1 to 60 get (g*7)%16, a spread of codes from 0 to 15; game 3, for instance, gets 21 %
    // 16 = 5.
    for (int g = 1; g <= 60; ++g) e.Picks[static_cast<std::size_t>(g - 1)] = static_cast<int16_t>((g * 7) % 16);
    e.Picks[60] = 1;
    e.Picks[61] = 0;
    e.Picks[62] = 1;
    e.Picks[63] = 141;
    e.PlayerInfo4.SetFlag(true);
    e.PlayerInfo5.SetFlag(false);
    e.RouteMail.SetFlag(true);
    e.PlayerInfo3.Set(QString::fromUtf8("Floor 3 & Caf\u00e9"));
    return e;
}

SetupRecord GoldenSetup() {
    SetupRecord s;
    s.ContactName.Set("Pat Organiser");
    s.PoolSize = 64;
    s.TourneySize = 64;
    return s;
}

// A fixed save time keeps the date and time written into the header the same on every run.
const QDateTime kSaved(QDate(2002, 3, 14), QTime(14, 5, 9));

QByteArray GoldenBytes() { return RemotePicksFileBytes(GoldenEntry(), GoldenSetup(), kSaved); }

TEST(RemotePicksFileTest, WritesTheGoldenFileByteForByteAndCoreReadsItBack) {
    const QByteArray golden = kv::test::ReadAll(kv::test::FixturesDir() + "/remote/golden.kvp");
    // A whole submitted file is 700 bytes, which the concurrency test checks as well.
    ASSERT_EQ(golden.size(), 700);
    EXPECT_EQ(GoldenBytes(), golden);

    RemotePicksHeader header;
    ASSERT_TRUE(header.Read(golden));
    EXPECT_EQ(header.PlayerID.Trimmed(), "Ann Example");
    EXPECT_EQ(header.PoolSignature, 17174);
    EXPECT_EQ(header.DataVersion.Bytes(), "7  ");
    EXPECT_TRUE(header.Status.Is("I"));
    EXPECT_EQ(header.Date.Trimmed(), "03-14-2002");
    EXPECT_EQ(header.Time.Trimmed(), "14:05:09");
    EXPECT_EQ(header.ContactName.Trimmed(), "Pat Organiser");
    EXPECT_EQ(header.PoolSize, 64);
    EXPECT_EQ(header.TourneySize, 64);
    PlayerRecord body;
    // The player record starts right after the fixed-size header and must equal the entry it was
    // made from.
    ASSERT_TRUE(body.Read(QByteArrayView(golden).sliced(RemotePicksHeader::kSize)));
    EXPECT_EQ(body, GoldenEntry());
}

TEST(RemotePicksFileTest, NumbersTakeTheLowestFreeNameInAnyCase) {
    const struct {
        QStringList present;
        int next;
    } cases[] = {
        {{}, 1},
        {{"PICK0001.KVP", "PICK0003.KVP"}, 2},
        {{"pick0001.kvp", "Pick0002.Kvp"}, 3},
        {{"PICK0001.KVP.bak", "XPICK0001.KVP", "PICK001.KVP", "PICKABCD.KVP", "PICK0000.KVP"}, 1},
        {{"mypicks.kvp", "network.dat", "PICK0002.KVP"}, 1},
    };
    // Names match in any case, and only PICK, four digits and .KVP count. A backup suffix, a
    // prefix, three digits, letters and number 0000 are all ignored, so that case still gets 1,
    // and a gap at 2 is filled before 4.
    for (const auto& c : cases) EXPECT_EQ(NextFreePickNumber(TakenPickNumbers(c.present)), c.next) << c.present.join(",").toStdString();
    QStringList all;
    for (int n = 1; n <= 9999; ++n) all << PickFileName(n);
    // With all 9999 numbers taken, 0 means none is free.
    EXPECT_EQ(NextFreePickNumber(TakenPickNumbers(all)), 0);
    EXPECT_EQ(PickFileName(42), "PICK0042.KVP");
}

TEST(RemotePicksFileTest, SubmitsNumberedEntriesWithoutTouchingOthers) {
    RemoteFixture f;
    const QString folder = f.state.ProgramFolder;
    // Existing entries, one in lower case, hold 1 and 3, so the two saves must take 2 and then 4
    // without overwriting either.
    kv::test::WriteAll(folder + "PICK0001.KVP", "someone else's");
    kv::test::WriteAll(folder + "pick0003.kvp", "another");
    SavePicksRequest request{kModeNetwork, folder, {}, GoldenBytes()};
    EXPECT_EQ(SavePicks(f.ctx.iface, request), folder + "PICK0002.KVP");
    EXPECT_EQ(SavePicks(f.ctx.iface, request), folder + "PICK0004.KVP");
    EXPECT_EQ(f.ui.BoxTexts(), QStringList(2, "Your entry has been submitted.\n\nYour pick sheet will now be displayed."));
    EXPECT_EQ(kv::test::ReadAll(folder + "PICK0002.KVP"), GoldenBytes());
    EXPECT_EQ(kv::test::ReadAll(folder + "PICK0001.KVP"), "someone else's");
    // Four names: the two planted files and the two new entries; a leftover temporary file would
    // make five.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 4);  // no temporary file left
}

TEST(RemotePicksFileTest, TheTenThousandthEntryIsRefusedAndNothingIsWritten) {
    RemoteFixture f;
    const QString folder = f.state.ProgramFolder;
    // An empty file is enough to take a number.
    for (int n = 1; n <= 9999; ++n) ASSERT_TRUE(QFile(folder + PickFileName(n)).open(QIODevice::WriteOnly));
    EXPECT_FALSE(SavePicks(f.ctx.iface, {kModeNetwork, folder, {}, GoldenBytes()}));
    EXPECT_EQ(f.ui.BoxTexts(), QStringList{"Then number of pick sheets on the network has exceed the 10,000 limit.  "
                                           "Please contact your pool administrator.\n\nEvery number is taken by a "
                                           "file or other name in the network folder.  No entry can be submitted "
                                           "until the pool administrator clears the folder of the entries that are "
                                           "no longer needed."});
    // Still 9999: the refusal comes before any file, temporary ones included, is made.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 9999);
}

// Writes that fail as a full disk would, and another player or another file system while the
// entry takes its number, on request.
class ScriptedIo : public PickFileIo {
public:
    // Makes the writer's Write step fail, as a full disk would.
    bool failWrite = false;
    // Makes the final flush fail, after all bytes were written.
    bool failCommit = false;
    // How the finished file gets its name; Create behaves as on a file system without hard links.
    NoReplaceFile::Naming naming = NoReplaceFile::Naming::Link;
    // Files that appear, as if another player saved them, just before the first naming.
    QStringList appearBeforeLink;
    // Counts Name calls, so a test can see the retry after a lost race.
    int links = 0;

    ScriptedIo() {
        // The writer asks fault at each step; true makes that step fail.
        fault = [this](SafeFileWriter::Step step) {
            return (failWrite && step == SafeFileWriter::Step::Write) ||
                   (failCommit && step == SafeFileWriter::Step::FinalFlush);
        };
    }
    NameResult Name(NoReplaceFile& file, const QString& path) override {
        ++links;
        // Competing files appear on the first call only, since the list is cleared right after.
        for (const QString& other : appearBeforeLink) kv::test::WriteAll(other, "raced");
        appearBeforeLink.clear();
        return file.Name(path, naming);
    }
};

TEST(RemotePicksFileTest, AFailedWriteLeavesNoEntryAndTheChosenFileUnchanged) {
    RemoteFixture f;
    const QString folder = f.state.ProgramFolder;
    ScriptedIo io;
    io.failWrite = true;
    // In network mode the failure names the number that was chosen, 1, and the folder is left
    // empty.
    EXPECT_FALSE(SavePicks(f.ctx.iface, {kModeNetwork, folder, {}, GoldenBytes()}, io));
    EXPECT_TRUE(f.ui.LastBox().text.startsWith("Error trying to write data to " + folder + "PICK0001.KVP.\n\nError: "));
    EXPECT_EQ(f.ui.LastBox().title, "Korvalt Remote Error");
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files | QDir::Hidden).isEmpty());

    const QString chosen = f.Path("mine.kvp");
    kv::test::WriteAll(chosen, "the player's older entry");
    // The chosen path has blanks around it, but the message names it without them.
    EXPECT_FALSE(SavePicks(f.ctx.iface, {kModeOther, folder, " " + chosen + " ", GoldenBytes()}, io));
    EXPECT_TRUE(f.ui.LastBox().text.startsWith("Error trying to write data to " + chosen + "."));
    io.failWrite = false;
    io.failCommit = true;
    // A failed flush must leave the older entry as it was, with no temporary file beside it: only
    // mine.kvp itself matches the pattern.
    EXPECT_FALSE(SavePicks(f.ctx.iface, {kModePickDisk, folder, chosen, GoldenBytes()}, io));
    EXPECT_TRUE(f.ui.LastBox().text.startsWith("Error trying to close " + chosen + "."));
    EXPECT_EQ(kv::test::ReadAll(chosen), "the player's older entry");
    EXPECT_EQ(QDir(f.folder.Path()).entryList(QStringList{"mine.kvp*"}, QDir::Files | QDir::Hidden).size(), 1);

    // A path under missing folders fails at open, before any write.
    EXPECT_FALSE(SavePicks(f.ctx.iface, {kModeOther, folder, f.Path("no/such/folder/x.kvp"), GoldenBytes()}));
    EXPECT_TRUE(f.ui.LastBox().text.startsWith("Error trying to open " + f.Path("no/such/folder/x.kvp") + "."));
}

// On a real full disk no way of saving an entry tells the player it was saved: the message says
// it failed, the entry saved before stays whole and no part of the new one is left.
TEST(RemotePicksFileTest, OnAFullDiskNoEntryIsCalledSavedAndTheOldOneStaysWhole) {
    // A tiny file system lets the disk really run out; the test is skipped where one cannot be
    // made.
    kv::test::SmallDisk disk(64);
    if (!disk.IsValid()) GTEST_SKIP() << "no small file system: " << disk.Reason().toStdString();
    RemoteFixture f;
    const QString folder = disk.Path("net/");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString chosen = disk.Path("mypicks.kvp");
    QByteArray older = GoldenBytes();
    // The older entry differs from the new one in its first three bytes, so a partial overwrite
    // would show.
    older.replace(0, 3, "Bob");
    ASSERT_TRUE(kv::test::WriteAll(chosen, older));
    // Fill uses the remaining space through a file named filler, which the entry checks below
    // expect.
    ASSERT_TRUE(disk.Fill());
    const struct {
        QString mode;
        QString written;  // the file the failure names
    } cases[] = {
        {kModePickDisk, chosen},
        {kModeOther, chosen},
        {kModeNetwork, folder + "PICK0001.KVP"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode.toStdString());
        const qsizetype before = f.ui.Boxes().size();
        EXPECT_FALSE(SavePicks(f.ctx.iface, {c.mode, folder, chosen, GoldenBytes()}));
        // Exactly one more box per case: the failure, with no saved or submitted message after it.
        ASSERT_EQ(f.ui.Boxes().size(), before + 1);  // the failure only, no "saved" message
        EXPECT_TRUE(f.ui.LastBox().text.startsWith("Error trying to write data to " + c.written + ".\n\nError: 61/"))
            << f.ui.LastBox().text.toStdString();
        EXPECT_EQ(kv::test::ReadAll(chosen), older);
        // No temporary or partial file is left beside the chosen file or in the network folder.
        EXPECT_EQ(kv::test::FolderEntries(disk.Path()), QStringList({"filler", "mypicks.kvp", "net"}));
        EXPECT_TRUE(kv::test::FolderEntries(folder).isEmpty());
    }
}

TEST(RemotePicksFileTest, ALongerChosenFileIsReplacedByExactlyTheEntry) {
    RemoteFixture f;
    const QString chosen = f.Path("mypicks.kvp");
    // 2000 bytes is longer than the 700-byte entry, so writing over the old file without cutting
    // it would leave its tail.
    kv::test::WriteAll(chosen, QByteArray(2000, 'z'));
    EXPECT_EQ(SavePicks(f.ctx.iface, {kModeOther, f.state.ProgramFolder, chosen, GoldenBytes()}), chosen);
    EXPECT_EQ(kv::test::ReadAll(chosen), GoldenBytes());
    EXPECT_EQ(f.ui.BoxTexts(),
              QStringList{"Your pick sheet has been saved as: \n\n" + chosen +
                          "\n\nDON'T FORGET TO SEND THIS FILE TO YOUR POOL ADMINISTRATOR!\n\nYour pick sheet will now "
                          "be displayed.  Your pick sheet is a visual copy of your picks that you can view."});
}

TEST(RemotePicksFileTest, ANumberTakenMeanwhileOrAFileSystemWithoutLinksStillGivesAWholeEntry) {
    RemoteFixture f;
    const QString folder = f.state.ProgramFolder;
    ScriptedIo raced;
    // PICK0001 appears between choosing number 1 and naming the file. Naming fails, a second
    // attempt takes 2, and links counts both.
    raced.appearBeforeLink = {folder + "PICK0001.KVP"};
    EXPECT_EQ(SavePicks(f.ctx.iface, {kModeNetwork, folder, {}, GoldenBytes()}, raced), folder + "PICK0002.KVP");
    EXPECT_EQ(raced.links, 2);
    EXPECT_EQ(kv::test::ReadAll(folder + "PICK0001.KVP"), "raced");

    ScriptedIo noLinks;
    // With Create naming, the same race at 3 must still end in a whole entry at 4 and leave the
    // racing file untouched.
    noLinks.naming = NoReplaceFile::Naming::Create;
    noLinks.appearBeforeLink = {folder + "PICK0003.KVP"};
    EXPECT_EQ(SavePicks(f.ctx.iface, {kModeNetwork, folder, {}, GoldenBytes()}, noLinks), folder + "PICK0004.KVP");
    EXPECT_EQ(kv::test::ReadAll(folder + "PICK0004.KVP"), GoldenBytes());
    EXPECT_EQ(kv::test::ReadAll(folder + "PICK0003.KVP"), "raced");
    // Two entries and two racing files, with no temporary file left.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 4);
    f.ui.BoxTexts();
}

TEST(RemotePicksFileTest, PlayersSubmittingAtOnceGetAFileEach) {
    RemoteFixture f;
    const QString folder = f.state.ProgramFolder;
    QProcess first, second;
    // Two helper processes each submit 50 entries into the same folder at once, under different ID
    // prefixes.
    first.start(KV_SUBMIT_HELPER, {folder, "first-", "50"});
    second.start(KV_SUBMIT_HELPER, {folder, "second-", "50"});
    ASSERT_TRUE(first.waitForFinished(kv::test::kPatienceMs));
    ASSERT_TRUE(second.waitForFinished(kv::test::kPatienceMs));
    EXPECT_EQ(first.exitCode(), 0) << first.readAllStandardError().toStdString();
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();

    const QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    // Exactly 100 files numbered 1 to 100 with no gaps means every entry got its own number, and
    // each must be whole.
    ASSERT_EQ(files.size(), 100);
    std::set<QString> ids;
    for (int n = 1; n <= 100; ++n) {
        EXPECT_EQ(files[n - 1], PickFileName(n));
        const QByteArray bytes = kv::test::ReadAll(folder + PickFileName(n));
        ASSERT_EQ(bytes.size(), 700) << n;
        RemotePicksHeader header;
        ASSERT_TRUE(header.Read(bytes));
        ids.insert(header.PlayerID.Trimmed());
    }
    // 100 distinct player IDs show that no entry overwrote another.
    EXPECT_EQ(ids.size(), 100u);
}

}  // namespace
}  // namespace kv::remote
