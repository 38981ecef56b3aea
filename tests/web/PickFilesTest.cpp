#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cstring>
#include <ctime>
#include <functional>

#include "FakeUserInterface.h"
#include "RemotePicksFixture.h"
#include "TestSupport.h"
#include "platform/SafeFile.h"
#include "web/PickFiles.h"

namespace kv {
namespace {

class PickFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::SetUpRemotePool(ctx.pool, {"Ann", "Bob"});
        ctx.pool.Setup.NetworkFolder.Set(Folder());
    }
    QString Folder() const { return folder.Path() + "/"; }
    QString WriteBytes(const QString& name, const QByteArray& bytes) { return test::WriteTestFile(folder, name, bytes); }
    QString Write(const QString& name, const test::RemotePicksFileFields& fileFields) {
        return WriteBytes(name, test::RemotePicksBytes(ctx.pool, fileFields));
    }
    QStringList Lines(const std::vector<PickListEntry>& entries) {
        QStringList lines;
        for (const auto& e : entries) lines << e.line;
        return lines;
    }
    std::vector<PickListEntry> List() {
        std::optional<std::vector<PickListEntry>> listed = ListPickFiles(ctx);
        EXPECT_TRUE(listed.has_value());
        return listed.value_or(std::vector<PickListEntry>());
    }
    // Delete over the given lines; how many were deleted.
    int Delete(const std::vector<PickListEntry>& entries, bool invalidOnly = false) {
        std::vector<const PickListEntry*> chosen;
        for (const PickListEntry& e : entries)
            if (!invalidOnly || e.invalid) chosen.push_back(&e);
        return DeletePickFiles(ctx, chosen).deleted;
    }
    char StatusByte(const QString& path) { return test::ReadAll(path).at(55); }

    test::TempFolder folder;
    test::FakeUserInterface ui;
    AppContext ctx{ui};
};

TEST_F(PickFilesTest, ListLineColumns) {
    struct Case {
        test::RemotePicksFileFields fileFields;
        QString line;
    };
    const Case cases[] = {
        {{"Ann", "I", {}, "03-14-2026", "14:05:09"}, "Ann                  Pending   03-14-2026 02:05pm  PICK0001.KVP"},
        {{"Ann", "C", {}, "12-01-2025", "00:30:00"}, "Ann                  Complete  12-01-2025 12:30am  PICK0001.KVP"},
        {{"Ann", "Q", {}, "12-01-2025", "12:00:59"}, "Ann                  Error     12-01-2025 12:00pm  PICK0001.KVP"},
        {{"Abcdefghijklmnopqrstuvwxy"}, "Abcdefghijklmnopq... Pending   03-14-2026 02:05pm  PICK0001.KVP"},
        {{"Exactly twenty chars"}, "Exactly twenty chars Pending   03-14-2026 02:05pm  PICK0001.KVP"},
        {{"Ann", "I", {}, "someday", "soon"}, "Ann                  Pending   someday    soon     PICK0001.KVP"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PickListLine(test::RemotePicksHeaderFor(ctx.pool, c.fileFields), "PICK0001.KVP"), c.line)
            << c.fileFields.id.toStdString();
    }
    EXPECT_EQ(QString("Ann                  Pending   03-14-2026 02:05pm  PICK0001.KVP").indexOf("PICK"), 51);
}

TEST_F(PickFilesTest, ListingChecksEachFileAndSortsByLine) {
    const QByteArray good = test::RemotePicksBytes(ctx.pool, {"Zed"});
    RemotePicksHeader other = test::RemotePicksHeaderFor(ctx.pool, {"Eve"});
    const PlayerRecord record = test::RemotePicksRecordFor(ctx.pool, {"Eve"});
    Write("PICK0001.KVP", {"Zed"});
    Write("pick0002.kvp", {"abe"});
    WriteBytes("PICK0003.KVP", good.left(699));
    WriteBytes("PICK0004.KVP", good + "x");
    other.PoolSignature = 99;
    WriteBytes("PICK0005.KVP", test::RemotePicksBytes(other, record));
    other = test::RemotePicksHeaderFor(ctx.pool, {"Eve"});
    other.DataVersion.Set("6");
    WriteBytes("PICK0006.KVP", test::RemotePicksBytes(other, record));
    other = test::RemotePicksHeaderFor(ctx.pool, {"Eve"});
    other.PoolSize = 32;
    WriteBytes("PICK0007.KVP", test::RemotePicksBytes(other, record));
    other = test::RemotePicksHeaderFor(ctx.pool, {"Eve"});
    other.TourneySize = 16;
    WriteBytes("PICK0008.KVP", test::RemotePicksBytes(other, record));
    PlayerRecord badFlag = record;
    badFlag.RouteMail.Set("?");
    WriteBytes("PICK0009.KVP", test::RemotePicksBytes(test::RemotePicksHeaderFor(ctx.pool, {"Eve"}), badFlag));
    Write("notes.kvp", {"Not"});
    Write("PICK0010.txt", {"Not"});
    ASSERT_TRUE(QFile::link(folder.Path("PICK0001.KVP"), folder.Path("PICK0011.KVP")));

    const auto entries = List();
    // Every file the checks refuse is listed as such, with why, so that it can be deleted from the
    // list; a link is never followed, also to a good entry.
    const QString blank(20, ' ');
    EXPECT_EQ(Lines(entries),
              (QStringList{blank + " Invalid                       PICK0003.KVP  (corrupt)",
                           blank + " Invalid                       PICK0004.KVP  (corrupt)",
                           blank + " Invalid                       PICK0005.KVP  (another format)",
                           blank + " Invalid                       PICK0011.KVP  (a symbolic link)",
                           "abe                  Pending   03-14-2026 02:05pm  pick0002.kvp",
                           "Eve                  Invalid   03-14-2026 02:05pm  PICK0006.KVP  (another version)",
                           "Eve                  Invalid   03-14-2026 02:05pm  PICK0007.KVP  (for a 32 team pool)",
                           "Eve                  Invalid   03-14-2026 02:05pm  PICK0008.KVP  (for a 16 team pool)",
                           "Eve                  Invalid   03-14-2026 02:05pm  PICK0009.KVP  (corrupt)",
                           "Zed                  Pending   03-14-2026 02:05pm  PICK0001.KVP"}));
    EXPECT_EQ(entries[4].path, folder.Path("pick0002.kvp"));
    for (const auto& e : entries) EXPECT_EQ(e.invalid, e.line.contains("Invalid")) << e.name.toStdString();
    // One message for the listing, not one box per file.
    EXPECT_EQ(ui.BoxTexts(),
              QStringList{"8 files in the network folder cannot be loaded.  They are listed as \"Invalid\" so that "
                          "they can be deleted.\n\n"
                          "PICK0003.KVP is corrupt.\n"
                          "PICK0004.KVP is corrupt.\n"
                          "PICK0005.KVP is not in Korvalt Pro format or is an older version.\n"
                          "PICK0006.KVP was created with a different version of Korvalt Pro.\n"
                          "PICK0007.KVP is intended for a 32 team pool so it cannot be loaded into this pool.\n"
                          "PICK0008.KVP is intended for a 16 team pool so it cannot be loaded into this pool.\n"
                          "PICK0009.KVP is corrupt.\n"
                          "PICK0011.KVP is a symbolic link that is not followed, not a file."});
    // The box sounds, and a signature or version refusal among them beeps once more before it.
    EXPECT_EQ(ui.beeps, 2);
}

// A single refused file keeps its own message; a folder flooded with junk gives one message that
// names the first ten, lists every file and stays quick.
TEST_F(PickFilesTest, RefusedFilesGiveOneMessagePerListing) {
    Write("PICK0001.KVP", {"Ann"});
    WriteBytes("PICK0002.KVP", QByteArray(10, 'x'));
    EXPECT_EQ(List().size(), 2u);
    EXPECT_EQ(ui.BoxTexts(), QStringList{"PICK0002.KVP is corrupt.\n\nThis file cannot be processed."});

    for (int n = 3; n <= 9999; ++n) ASSERT_TRUE(test::WriteAll(folder.Path(PickFileName(n)), {}));
    // The time the listing takes of the machine, not of the clock: other tests and programs running
    // at once do not count.
    const std::clock_t start = std::clock();
    const auto entries = List();
    const double ms = 1000.0 * double(std::clock() - start) / CLOCKS_PER_SEC;
    EXPECT_EQ(entries.size(), 9999u);
    EXPECT_EQ(std::count_if(entries.begin(), entries.end(), [](const PickListEntry& e) { return e.invalid; }), 9998);
    ASSERT_EQ(ui.Boxes().size(), 2);
    const QStringList lines = ui.LastBox().text.split('\n');
    EXPECT_EQ(lines.first(),
              "9998 files in the network folder cannot be loaded.  They are listed as \"Invalid\" so "
              "that they can be deleted.");
    EXPECT_EQ(lines.mid(2, 10).join('\n'),
              "PICK0002.KVP is corrupt.\nPICK0003.KVP is corrupt.\nPICK0004.KVP is "
              "corrupt.\nPICK0005.KVP is corrupt.\nPICK0006.KVP is corrupt.\nPICK0007.KVP "
              "is corrupt.\nPICK0008.KVP is corrupt.\nPICK0009.KVP is corrupt.\n"
              "PICK0010.KVP is corrupt.\nPICK0011.KVP is corrupt.");
    EXPECT_EQ(lines.last(), "... and 9988 more.");
#if !defined(__SANITIZE_ADDRESS__)
    EXPECT_LT(ms, 1000) << "listing 9,999 entries took " << ms << " ms";
#endif
}

// A network folder renamed away, or one that cannot be reached, is named with why when the entries
// are listed: no security refusal, and the listing shows it again once it is back.
TEST_F(PickFilesTest, AFolderGoneOrOutOfReachIsNamedWhenListed) {
    const QString net = folder.Path("pool");
    ASSERT_TRUE(QDir().mkpath(net));
    ctx.pool.Setup.NetworkFolder.Set(net + "/");
    const struct {
        const char* name;
        std::function<bool()> make;
        QString why;
    } cases[] = {
        {"renamed away", [&] { return QDir().rename(net, net + "-aside"); }, net + "/ was not found."},
        {"a file in its place", [&] { return QDir(net).removeRecursively() && test::WriteAll(net, "x"); },
         net + "/ cannot be reached: " + net + " is not a folder."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(net);
        QDir(net + "-aside").removeRecursively();
        ASSERT_TRUE(QDir().mkpath(net));
        ASSERT_TRUE(c.make());
        const qsizetype before = ui.Boxes().size();
        const auto listed = ListPickFiles(ctx);
        ASSERT_TRUE(listed);
        EXPECT_TRUE(listed->empty());
        EXPECT_EQ(ui.BoxTexts().mid(before),
                  QStringList{"Error trying to locate networked files.\n\n" + c.why + "\n\nError: 76/Path not found"});
        QFile::remove(net);
        QDir().rename(net + "-aside", net);
        ASSERT_TRUE(QDir().mkpath(net));
        ASSERT_TRUE(test::WriteAll(net + "/PICK0001.KVP", test::RemotePicksBytes(ctx.pool, {"Dee"})));
        const auto again = ListPickFiles(ctx);
        ASSERT_TRUE(again);
        EXPECT_EQ(again->size(), 1u);
        EXPECT_EQ(ui.Boxes().size(), before + 1);
        QFile::remove(net + "/PICK0001.KVP");
    }
}

TEST_F(PickFilesTest, PendingOnlyHidesCompleteEntries) {
    Write("PICK0001.KVP", {"Dee", "C"});
    Write("PICK0002.KVP", {"Eve", "I"});
    Write("PICK0003.KVP", {"Fay", "X"});
    EXPECT_EQ(List().size(), 3u);
    ctx.pool.Setup.PendingOnly.Set("Y");
    const auto entries = List();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].status, RemotePicksStatus::Pending);
    EXPECT_EQ(entries[1].status, RemotePicksStatus::Error);
}

class ProcessTest : public PickFilesTest {
protected:
    PickProcessResult Process(const PickListEntry& entry) { return ProcessPickFile(ctx, run, entry); }
    void SetUp() override {
        PickFilesTest::SetUp();
        run.index.LoadSortedPlayers(ctx.pool.Players);
        run.dialog = [](bool, const QString&, int) {
            ADD_FAILURE() << "duplicate dialog not expected";
            return DuplicateAnswer{};
        };
        run.addPlayerNode = [this](const QString& id, int row) { added << QString("%1@%2").arg(id).arg(row); };
    }
    PickProcessRun run;
    QStringList added;
};

TEST_F(ProcessTest, LoadsAndMarksEachEntry) {
    const QString a = Write("PICK0001.KVP", {"Dee"});
    const QString b = Write("PICK0002.KVP", {"ann"});
    const auto entries = List();
    ASSERT_EQ(entries.size(), 2u);
    for (const auto& e : entries) EXPECT_TRUE(Process(e).loaded);
    EXPECT_EQ(ctx.pool.Players.PlayerCount, 3);
    EXPECT_EQ(added, QStringList{"Dee@3"});
    EXPECT_EQ(StatusByte(a), 'C');
    EXPECT_EQ(StatusByte(b), 'C');
    EXPECT_TRUE(ui.Boxes().isEmpty());
}

TEST_F(ProcessTest, CompleteAsksErrorIsPassedOverSkipStaysPending) {
    const QString done = Write("PICK0001.KVP", {"Dee", "C"});
    const QString bad = Write("PICK0002.KVP", {"Abcdefghijklmnopqrstuvwxy", "Q"});
    const QString dup = Write("PICK0003.KVP", {"Bob"});
    auto entries = List();
    ASSERT_EQ(entries.size(), 3u);

    ui.QueueAnswer(MsgNo);
    EXPECT_FALSE(Process(entries[2]).loaded);  // "Dee", by line order
    EXPECT_EQ(ui.LastBox().text, "The entry for Dee has already been processed.\n\nDo you want to process it again?");
    EXPECT_EQ(ui.LastBox().title, "Process Message");
    EXPECT_FALSE(Process(entries[0]).loaded);  // the Error entry: no message
    EXPECT_EQ(ui.Boxes().size(), 1);
    EXPECT_EQ(StatusByte(bad), 'Q');

    ctx.pool.Setup.DuplicatePlayerAction = AlwaysSkip;
    const PickProcessResult skipped = Process(entries[1]);
    EXPECT_FALSE(skipped.loaded);
    EXPECT_FALSE(skipped.stop);
    EXPECT_EQ(StatusByte(dup), 'I');

    ctx.settings.NetworkerPickAlreadyProcessedWarn = "N";
    EXPECT_TRUE(Process(entries[2]).loaded);
    EXPECT_EQ(ui.Boxes().size(), 1);
    EXPECT_EQ(StatusByte(done), 'C');

    // The question names the 20 listed characters of a long ID.
    Write("PICK0004.KVP", {"Abcdefghijklmnopqrstuvwxy", "C"});
    ctx.settings.NetworkerPickAlreadyProcessedWarn = "Y";
    entries = List();
    ui.QueueAnswer(MsgNo);
    ASSERT_EQ(entries[0].name, "PICK0004.KVP");
    Process(entries[0]);
    EXPECT_EQ(ui.LastBox().text,
              "The entry for Abcdefghijklmnopq... has already been processed.\n\nDo you want to process it again?");
}

TEST_F(ProcessTest, AFileChangedSinceListingIsCheckedAgain) {
    const QString path = Write("PICK0001.KVP", {"Dee"});
    const auto entries = List();
    PlayerRecord bad = test::RemotePicksRecordFor(ctx.pool, {"Dee"});
    bad.Picks[10] = 500;
    const QByteArray changed = test::RemotePicksBytes(test::RemotePicksHeaderFor(ctx.pool, {"Dee"}), bad);
    WriteBytes("PICK0001.KVP", changed);
    const PickProcessResult refused = Process(entries[0]);
    EXPECT_FALSE(refused.loaded);
    EXPECT_FALSE(refused.stop);
    ASSERT_EQ(run.skipped.size(), 1u);
    EXPECT_EQ(run.skipped[0].text, "PICK0001.KVP is corrupt.\n\nThis file cannot be processed.");
    EXPECT_EQ(test::ReadAll(path), changed);
    EXPECT_EQ(ctx.pool.Players.PlayerCount, 2);
    EXPECT_TRUE(ui.Boxes().isEmpty());
}

// Entries that vanished, turned into something else or fail the checks since the listing are
// passed over: the run loads the others and then names the skipped ones and why, in one message.
TEST_F(ProcessTest, TheRunGoesOnPastEntriesGoneOrChangedSinceTheListing) {
    const QString ann = Write("PICK0001.KVP", {"Dee"});
    const QString bob = Write("PICK0002.KVP", {"Eve"});
    const QString cat = Write("PICK0003.KVP", {"Fay"});
    const QString dan = Write("PICK0004.KVP", {"Gus"});
    const QString eli = Write("PICK0005.KVP", {"Hal"});
    const auto entries = List();
    ASSERT_EQ(entries.size(), 5u);
    ASSERT_TRUE(QFile::remove(ann));
    ASSERT_TRUE(QFile::remove(cat));
    ASSERT_TRUE(QDir().mkdir(cat));
    WriteBytes("PICK0004.KVP", QByteArray(700, 'x'));
    std::vector<const PickListEntry*> all;
    for (const PickListEntry& e : entries) all.push_back(&e);

    EXPECT_EQ(ProcessPickFiles(ctx, run, all), 2);
    EXPECT_EQ(added, (QStringList{"Eve@3", "Hal@4"}));
    EXPECT_EQ(StatusByte(bob), 'C');
    EXPECT_EQ(StatusByte(eli), 'C');
    EXPECT_EQ(ui.BoxTexts(),
              QStringList{"3 entries were skipped and not processed:\n\n"
                          "Error trying to read PICK0001.KVP.  Error: 53/File not found\n"
                          "Error trying to read PICK0003.KVP.  Error: 75/Path/File access error: not a file but a "
                          "folder\n"
                          "PICK0004.KVP is not in Korvalt Pro format or is an older version."});
    // The box sounds, and the signature refusal beeps once more before it, as when listed.
    EXPECT_EQ(ui.beeps, 2);
}

// An entry with a second name (a hard link) may be another file given an entry's name: it is
// listed as Invalid, never processed, and one that gets a second name after the listing is passed
// over when processed.
TEST_F(ProcessTest, AnEntryWithASecondNameIsNeverLoaded) {
    test::TempFolder elsewhere;
    const QString linked = Write("PICK0001.KVP", {"Dee"});
    const QString later = Write("PICK0002.KVP", {"Eve"});
    ASSERT_EQ(::link(QFile::encodeName(linked).constData(), QFile::encodeName(elsewhere.Path("dee")).constData()), 0);
    const auto entries = List();
    const QString blank = QString(20, ' ') + " Invalid                       ";
    EXPECT_EQ(Lines(entries), (QStringList{blank + "PICK0001.KVP  (a hard link: its player submits again)",
                                           "Eve                  Pending   03-14-2026 02:05pm  PICK0002.KVP"}));
    EXPECT_EQ(ui.BoxTexts(), QStringList{"PICK0001.KVP is a file with more than one name (a hard link), so it may be "
                                         "another file given an entry's name: it is not loaded.  Its player can "
                                         "submit the entry again.\n\nThis file will be skipped."});
    ASSERT_EQ(::link(QFile::encodeName(later).constData(), QFile::encodeName(elsewhere.Path("eve")).constData()), 0);
    std::vector<const PickListEntry*> all;
    for (const PickListEntry& e : entries) all.push_back(&e);
    EXPECT_EQ(ProcessPickFiles(ctx, run, all), 0);
    EXPECT_EQ(ui.LastBox().text,
              "1 entry was skipped and not processed:\n\nPICK0002.KVP is a file with more than one name (a hard "
              "link): its player can submit the entry again.");
    EXPECT_EQ(ctx.pool.Players.PlayerCount, 2);
    EXPECT_EQ(StatusByte(linked), 'I');
    EXPECT_EQ(StatusByte(later), 'I');
}

// A network folder that others may write without the sticky bit since it was listed is used by
// nothing: the listing, Process and Delete each refuse it with why, and read, mark or remove no
// entry in it.
TEST_F(ProcessTest, AFolderThatNoLongerPassesIsUsedByNothing) {
    const QString path = Write("PICK0001.KVP", {"Dee"});
    const auto entries = List();
    ASSERT_EQ(entries.size(), 1u);
    ASSERT_EQ(::chmod(QFile::encodeName(folder.Path()).constData(), 0777), 0);
    const QString refusal = "The network folder " + Folder() + " can no longer be used: other users may write to " +
                            QDir::cleanPath(folder.Path()) +
                            " and it lacks the sticky bit (give it the sticky bit: chmod +t " +
                            QDir::cleanPath(folder.Path()) +
                            ").\n\nAnother user could put files of their own there, so nothing is read from it, "
                            "written to it or deleted in it as long as this is so: every use of the folder checks it "
                            "again.  To use another folder, deploy again (Remote > Deploy via Network).";
    EXPECT_EQ(ListPickFiles(ctx), std::nullopt);
    EXPECT_EQ(ui.BoxTexts(), QStringList{refusal});
    const std::vector<const PickListEntry*> all{&entries[0]};
    EXPECT_EQ(ProcessPickFiles(ctx, run, all), 0);
    EXPECT_TRUE(run.folderRefused);
    const PickDeleteResult deleted = DeletePickFiles(ctx, all);
    EXPECT_TRUE(deleted.folderRefused);
    EXPECT_EQ(deleted.deleted, 0);
    EXPECT_EQ(ui.BoxTexts(), (QStringList{refusal, refusal, refusal}));
    EXPECT_EQ(StatusByte(path), 'I');
    EXPECT_EQ(ctx.pool.Players.PlayerCount, 2);
}

// Every name like an entry is listed whatever stands there, as the players' program counts it as
// a number taken: links, FIFOs, sockets, devices and folders are Invalid lines that say what they
// are, never opened or followed, and Delete removes each (a folder with what it holds) without
// following any link in it.
TEST_F(PickFilesTest, EveryNameLikeAnEntryIsListedAndCanBeDeleted) {
    test::TempFolder outside;
    const QString entry = test::WriteTestFile(outside, "entry.kvp", test::RemotePicksBytes(ctx.pool, {"Dee"}));
    const QString keep = test::WriteTestFile(outside, "keep.txt", "the organiser's");
    const auto made = [&](int rc) { return rc == 0; };
    const auto native = [&](const QString& name) { return QFile::encodeName(folder.Path(name)); };
    ASSERT_TRUE(QFile::link(entry, folder.Path("PICK0001.KVP")));
    ASSERT_TRUE(made(::mkfifo(native("PICK0002.KVP").constData(), 0644)));
    ASSERT_TRUE(QDir().mkdir(folder.Path("PICK0003.KVP")));
    // A folder holding files, a folder and links out of it.
    ASSERT_TRUE(QDir().mkpath(folder.Path("PICK0004.KVP/sub")));
    test::WriteTestFile(folder, "PICK0004.KVP/junk", "junk");
    test::WriteTestFile(folder, "PICK0004.KVP/sub/junk", "junk");
    ASSERT_TRUE(QFile::link(outside.Path(), folder.Path("PICK0004.KVP/sub/out")));
    ASSERT_TRUE(QFile::link(keep, folder.Path("PICK0004.KVP/keep")));
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(socket, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, native("PICK0005.KVP").constData(), sizeof address.sun_path - 1);
    ASSERT_TRUE(made(::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address)));
    ::close(socket);
    ASSERT_TRUE(QFile::link(folder.Path("missing"), folder.Path("pick0006.kvp")));
    // Only the superuser makes a device; elsewhere that line is left out.
    const bool device = made(::mknod(native("PICK0007.KVP").constData(), S_IFCHR | 0644, makedev(1, 3)));
    Write("PICK0008.KVP", {"Eve"});

    const auto entries = List();
    const QString blank = QString(20, ' ') + " Invalid                       ";
    QStringList lines{blank + "PICK0001.KVP  (a symbolic link)",
                      blank + "PICK0002.KVP  (a FIFO)",
                      blank + "PICK0003.KVP  (a folder)",
                      blank + "PICK0004.KVP  (a folder)",
                      blank + "PICK0005.KVP  (a socket or special file)",
                      blank + "pick0006.kvp  (a symbolic link)"};
    if (device) lines << blank + "PICK0007.KVP  (a device)";
    lines << "Eve                  Pending   03-14-2026 02:05pm  PICK0008.KVP";
    EXPECT_EQ(Lines(entries), lines);
    ASSERT_EQ(ui.Boxes().size(), 1);
    const QStringList message = ui.LastBox().text.split('\n');
    EXPECT_EQ(message[0], QString::number(lines.size() - 1) +
                              " files in the network folder cannot be loaded.  They are listed as \"Invalid\" so "
                              "that they can be deleted.");
    EXPECT_EQ(message.mid(2, 3), (QStringList{"PICK0001.KVP is a symbolic link that is not followed, not a file.",
                                              "PICK0002.KVP is a FIFO (named pipe), not a file.",
                                              "PICK0003.KVP is a folder, not a file."}));

    EXPECT_EQ(Delete(entries, true), static_cast<int>(lines.size()) - 1);
    EXPECT_EQ(test::FolderEntries(folder.Path()), QStringList{"PICK0008.KVP"});
    EXPECT_EQ(test::FolderEntries(outside.Path()), (QStringList{"entry.kvp", "keep.txt"}));
    EXPECT_EQ(test::ReadAll(keep), "the organiser's");
    EXPECT_EQ(ui.Boxes().size(), 1);
}

// What a player wrote into a file or a file's name shows as printable text only: no control
// characters, no line breaks, no bytes the code page leaves undefined, and nothing of a file that
// is not in the program's format. A name that is no text in the system's encoding is listed and
// deleted all the same.
TEST_F(PickFilesTest, InvalidLinesShowPrintableTextOnly) {
    RemotePicksHeader header = test::RemotePicksHeaderFor(ctx.pool, {"Bad\a\r\nId\x01"});
    header.DataVersion.Set("6");
    header.Date.Set(QString("\x01\x02") + QChar(0x81) + "x");
    const PlayerRecord record = test::RemotePicksRecordFor(ctx.pool, {"Bad"});
    WriteBytes("PICK\n\x1b[2J.KVP", test::RemotePicksBytes(header, record));
    header.PoolSignature = 99;
    WriteBytes("PICK0001.KVP", test::RemotePicksBytes(header, record));
    const QByteArray undecodable = QFile::encodeName(folder.Path()) + "/PICK\xff.KVP";
    ASSERT_TRUE(test::WriteAll(QFile::decodeName(undecodable), {}));  // a name that is text, for comparison
    const int fd = ::open(undecodable.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);

    const auto entries = List();
    const QString blank = QString(20, ' ') + " Invalid                       ";
    // Each name that is no text is shown by its bytes, so the two are told apart; the name with
    // U+FFFD in it, which decoding the other gives, is never read.
    EXPECT_EQ(Lines(entries),
              (QStringList{blank + "PICK0001.KVP  (another format)",
                           blank + "PICK\\xEF\\xBF\\xBD.KVP  (a name that is not text)",
                           blank + "PICK\\xFF.KVP  (a name that is not text)",
                           "Bad???Id?            Invalid   ???x       02:05pm  PICK??[2J.KVP  (another version)"}));
    ASSERT_EQ(ui.Boxes().size(), 1);
    EXPECT_EQ(ui.LastBox().text.count('\n'), 5);  // the message's own lines only
    EXPECT_TRUE(ui.LastBox().text.contains("\nPICK??[2J.KVP was created with a different version"));

    EXPECT_EQ(Delete(entries), 4);
    EXPECT_EQ(test::FolderEntries(folder.Path()), QStringList{});
}

TEST_F(PickFilesTest, DeleteRemovesTheListedFile) {
    const QString path = Write("PICK0001.KVP", {"Dee"});
    const auto entries = List();
    EXPECT_EQ(Delete(entries), 1);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(Delete(entries), 0);
    EXPECT_TRUE(ui.LastBox().text.startsWith("An error occurred trying to delete " + path + "."));
}

}  // namespace
}  // namespace kv
