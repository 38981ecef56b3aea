#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "FakeUserInterface.h"
#include "RemotePicksFixture.h"
#include "TestSupport.h"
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
    std::vector<PickListEntry> List() { return ListPickFiles(ctx, Folder()); }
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
    EXPECT_EQ(Lines(entries), (QStringList{"abe                  Pending   03-14-2026 02:05pm  pick0002.kvp",
                                           "Zed                  Pending   03-14-2026 02:05pm  PICK0001.KVP"}));
    EXPECT_EQ(entries[0].path, folder.Path("pick0002.kvp"));
    EXPECT_EQ(ui.BoxTexts(),
              (QStringList{
                  "PICK0003.KVP is corrupt.\n\nThis file cannot be processed.",
                  "PICK0004.KVP is corrupt.\n\nThis file cannot be processed.",
                  "PICK0005.KVP is not in Korvalt Pro format or is an older version.\n\nThis file will be skipped.",
                  "PICK0006.KVP was created with a different version of Korvalt Pro.\n\nData File Version: 6.0\n"
                  "Program Version:  2002\n\nThis file will be skipped.",
                  "PICK0007.KVP is intended for a 32 team pool so it cannot be loaded into this pool.\n\n"
                  "This file will be skipped.",
                  "PICK0008.KVP is intended for a 16 team pool so it cannot be loaded into this pool.\n\n"
                  "This file will be skipped.",
                  "PICK0009.KVP is corrupt.\n\nThis file cannot be processed.",
              }));
    // Each box sounds; the signature and version refusals beep once more before theirs.
    EXPECT_EQ(ui.beeps, ui.Boxes().size() + 2);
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
    EXPECT_FALSE(Process(entries[0]).loaded);
    EXPECT_EQ(ui.LastBox().text, "PICK0001.KVP is corrupt.\n\nThis file cannot be processed.");
    EXPECT_EQ(test::ReadAll(path), changed);
    EXPECT_EQ(ctx.pool.Players.PlayerCount, 2);

    QFile::remove(path);
    const PickProcessResult gone = Process(entries[0]);
    EXPECT_TRUE(gone.stop);
    EXPECT_TRUE(ui.LastBox().text.startsWith("An error occurred trying to process " + path + "."));
}

TEST_F(PickFilesTest, DeleteRemovesTheListedFile) {
    const QString path = Write("PICK0001.KVP", {"Dee"});
    const auto entries = List();
    EXPECT_TRUE(DeletePickFile(ctx, entries[0]));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(DeletePickFile(ctx, entries[0]));
    EXPECT_TRUE(ui.LastBox().text.startsWith("An error occurred trying to delete " + path + "."));
}

}  // namespace
}  // namespace kv
