/*
 * Tests loading a remote-picks file into a pool of three players: each file is written from
 * fixture fields into a temporary folder, then loaded through a freshly sorted player-ID index
 * with recording tree callbacks. A good file either adds a player or updates the one it matches,
 * and its status byte is then rewritten to 'C'. A refused file must leave both the pool and the
 * file's bytes untouched and show the expected message. Separate tests cover the questions asked
 * before loading, duplicate skipping, a file that cannot be marked, and the count over several
 * files.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "FakeUserInterface.h"
#include "RemotePicksFixture.h"
#include "TestSupport.h"
#include "board/RemotePicksLoad.h"
#include "core/BracketCodes.h"

namespace kv {
namespace {

// Three players in a pool that takes remote entries; remote-picks files are written into a
// temporary folder.
class RemotePicksLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::SetUpRemotePool(ctx.pool, {"Ann", "Bob", "Cy"});
        // The tree callbacks only record, an addition as "id@row" and each selection as its row,
        // for the tests to compare.
        tree.addPlayerNode = [this](const QString& id, int row) { added << QString("%1@%2").arg(id).arg(row); };
        tree.selectPlayerNode = [this](int row) { selected << row; };
    }
    QString WriteBytes(const QString& name, const QByteArray& bytes) { return test::WriteTestFile(folder, name, bytes); }
    QString Write(const QString& name, const test::RemotePicksFileFields& fileFields) {
        return WriteBytes(name, test::RemotePicksBytes(ctx.pool, fileFields));
    }
    // The index is rebuilt from the table on every load, so a player added by an earlier load is
    // found by a later one.
    bool Load(const QString& path) {
        PlayerIdIndex index;
        index.LoadSortedPlayers(ctx.pool.Players);
        return LoadRemotePicks(ctx, index, path, dialog, tree);
    }
    // The byte at offset 55 is what these tests read as the file's status: 'C' after a load, 'I'
    // while pending.
    char StatusByte(const QString& path) { return test::ReadAll(path).at(55); }

    test::TempFolder folder;
    test::FakeUserInterface ui;
    AppContext ctx{ui};
    LoadedPlayerTree tree;
    // The default duplicate dialog fails the test if it is called, so a load that unexpectedly
    // finds a duplicate shows up.
    DuplicateDialog dialog = [](bool, const QString&, int) {
        ADD_FAILURE() << "duplicate dialog not expected";
        return DuplicateAnswer{};
    };
    QStringList added;
    QList<int> selected;
};

TEST_F(RemotePicksLoadTest, NewPlayerIsAddedAndTheFileMarked) {
    test::RemotePicksFileFields fileFields{"Dee"};
    PlayerRecord record = test::RemotePicksRecordFor(ctx.pool, fileFields);
    record.PlayerInfo1.Set("dee@example.org");
    record.PointAdjustments = {5, 6, 7};  // a new player starts at zero whatever the file says
    test::WinThrough(record.Picks, 9, 63);
    // The header and the altered record are written separately so the record's changes reach the
    // file.
    const QString path = WriteBytes("dee.kvp", test::RemotePicksBytes(test::RemotePicksHeaderFor(ctx.pool, fileFields), record));

    ASSERT_TRUE(Load(path));
    PlayerTable& p = ctx.pool.Players;
    ASSERT_EQ(p.PlayerCount, 4);
    EXPECT_EQ(p.PlayerID[4].Trimmed(), "Dee");
    EXPECT_EQ(p.PlayerInfo1[4].Trimmed(), "dee@example.org");
    EXPECT_EQ(p.Picks[4], record.Picks);
    EXPECT_EQ(p.PointAdjustments[4], (std::array<int32_t, 3>{0, 0, 0}));
    EXPECT_TRUE(ctx.pool.PoolChanged);
    EXPECT_FALSE(ctx.pool.FileError);
    // Row 4 follows the three existing players, and the new node is both added and selected there.
    EXPECT_EQ(added, QStringList{"Dee@4"});
    EXPECT_EQ(selected, QList<int>{4});
    EXPECT_EQ(StatusByte(path), 'C');
    EXPECT_TRUE(ui.Boxes().isEmpty());
}

TEST_F(RemotePicksLoadTest, UpdateKeepsInformationFieldsAndAdjustments) {
    PlayerTable& p = ctx.pool.Players;
    p.PlayerInfo1[2].Set("bob@example.org");
    p.PlayerInfo2[2].Set("Sales");
    p.PointAdjustments[2] = {3, 0, -2};
    // "BOB" matches the existing "Bob" in row 2, so the load updates that row instead of adding
    // one.
    test::RemotePicksFileFields fileFields{"BOB"};
    PlayerRecord record = test::RemotePicksRecordFor(ctx.pool, fileFields);
    record.PlayerInfo2.Set("Finance");
    test::WinThrough(record.Picks, 60, 63);
    record.Picks[63] = 151;
    const QString path = WriteBytes("bob.kvp", test::RemotePicksBytes(test::RemotePicksHeaderFor(ctx.pool, fileFields), record));

    ASSERT_TRUE(Load(path));
    EXPECT_EQ(p.PlayerCount, 3);
    // The pool keeps its own PlayerInfo1 and adjustments, while PlayerInfo2 takes the file's
    // "Finance".
    EXPECT_EQ(p.PlayerInfo1[2].Trimmed(), "bob@example.org");
    EXPECT_EQ(p.PlayerInfo2[2].Trimmed(), "Finance");
    EXPECT_EQ(p.PointAdjustments[2], (std::array<int32_t, 3>{3, 0, -2}));
    EXPECT_EQ(p.Picks[2], record.Picks);
    // An update adds no node but still selects row 2.
    EXPECT_TRUE(added.isEmpty());
    EXPECT_EQ(selected, QList<int>{2});
    EXPECT_EQ(StatusByte(path), 'C');
}

TEST_F(RemotePicksLoadTest, RefusedFilesChangeNothing) {
    PlayerRecord bad = test::RemotePicksRecordFor(ctx.pool, {"Eve"});
    bad.Picks[0] = 99;
    RemotePicksHeader otherSize = test::RemotePicksHeaderFor(ctx.pool, {"Eve"});
    otherSize.PoolSize = 32;
    RemotePicksHeader otherTourney = test::RemotePicksHeaderFor(ctx.pool, {"Eve"});
    otherTourney.TourneySize = 32;
    RemotePicksHeader otherVersion = test::RemotePicksHeaderFor(ctx.pool, {"Eve"});
    otherVersion.DataVersion.Set("6");
    RemotePicksHeader otherSignature = test::RemotePicksHeaderFor(ctx.pool, {"Eve"});
    otherSignature.PoolSignature = 1;
    const QByteArray good = test::RemotePicksBytes(ctx.pool, {"Eve"});
    const PlayerRecord goodRecord = test::RemotePicksRecordFor(ctx.pool, {"Eve"});
    struct Case {
        const char* name;
        QByteArray bytes;
        QString message;  // %1 the path, %2 the path in upper case
    };
    const Case cases[] = {
        {"short.kvp", good.left(699), "%1 is corrupt.\n\nThis file cannot be processed."},
        {"long.kvp", good + "x", "%1 is corrupt.\n\nThis file cannot be processed."},
        {"sig.kvp", test::RemotePicksBytes(otherSignature, goodRecord),
         "%1 is not in Korvalt Pro format.\n\nThis file cannot be processed."},
        {"version.kvp", test::RemotePicksBytes(otherVersion, goodRecord),
         "%2 was created with a different version of Korvalt Pro.\n\nData File Version: 6.0\n"
         "Program Version:  2002\n\nThis file cannot be processed."},
        {"size.kvp", test::RemotePicksBytes(otherSize, goodRecord),
         "%2 is intended for a 32 team pool so it cannot be loaded into this pool.\n\nThis file cannot be processed."},
        {"tourney.kvp", test::RemotePicksBytes(otherTourney, goodRecord),
         "%2 is intended for a 32 team pool so it cannot be loaded into this pool.\n\nThis file will be skipped."},
        {"pick.kvp", test::RemotePicksBytes(test::RemotePicksHeaderFor(ctx.pool, {"Eve"}), bad),
         "%1 is corrupt.\n\nThis file cannot be processed."},
    };
    for (const Case& c : cases) {
        const QString path = WriteBytes(c.name, c.bytes);
        EXPECT_FALSE(Load(path)) << c.name;
        EXPECT_TRUE(ctx.pool.FileError) << c.name;
        EXPECT_EQ(ui.LastBox().text, QString(c.message).replace("%1", path).replace("%2", path.toUpper())) << c.name;
        // The file is compared byte for byte, because a refused file must never be marked.
        EXPECT_EQ(test::ReadAll(path), c.bytes) << c.name;
    }
    // After all seven refusals the pool still has its three players and no change flag.
    EXPECT_EQ(ctx.pool.Players.PlayerCount, 3);
    EXPECT_FALSE(ctx.pool.PoolChanged);
}

TEST_F(RemotePicksLoadTest, QuestionsBeforeLoading) {
    struct Case {
        const char* what;
        test::RemotePicksFileFields fileFields;
        QString preference;
        int answer;  // 0: no question
        QString question;
        bool loaded;
    };
    const QString otherAdmin =
        "This entry for Dee was generated using a pool file from a different administrator whose name is Sam Other."
        "\n\nProcessing this file may have unexpected results due to differences in the pool between your settings "
        "and those used by the other administrator.\n\nDo you want to process it anyway?";
    const QString again = "This entry for Dee has already been processed.\n\nDo you want to process it again?";
    // Status 'Z', neither 'I' nor 'C', still gets the already-processed question.
    const Case cases[] = {
        {"other administrator, No", {"Dee", "I", "Sam Other"}, "Y", MsgNo, otherAdmin, false},
        {"other administrator, Yes", {"Dee", "I", "Sam Other"}, "Y", MsgYes, otherAdmin, true},
        {"complete, No", {"Dee", "C"}, "Y", MsgNo, again, false},
        {"complete, Yes", {"Dee", "C"}, "Y", MsgYes, again, true},
        {"other status asks too", {"Dee", "Z"}, "Y", MsgNo, again, false},
        {"complete without the warning", {"Dee", "C"}, "N", 0, {}, true},
    };
    for (const Case& c : cases) {
        // SetUp runs again for each case so the pool is back to three players; the folder and the
        // fake interface carry over, hence the box count taken before each load.
        SetUp();
        ctx.settings.RemotePickAlreadyProcessedWarn = c.preference;
        const QString path = Write("dee.kvp", c.fileFields);
        const QByteArray before = test::ReadAll(path);
        const qsizetype boxes = ui.Boxes().size();
        // A case whose answer is 0 queues nothing and expects no box.
        if (c.answer) ui.QueueAnswer(c.answer);
        EXPECT_EQ(Load(path), c.loaded) << c.what;
        if (c.answer) {
            ASSERT_EQ(ui.Boxes().size(), boxes + 1) << c.what;
            EXPECT_EQ(ui.LastBox().title, "Process Message") << c.what;
            EXPECT_EQ(ui.LastBox().text, c.question) << c.what;
        } else {
            EXPECT_EQ(ui.Boxes().size(), boxes) << c.what;
        }
        EXPECT_EQ(ctx.pool.Players.PlayerCount, c.loaded ? 4 : 3) << c.what;
        if (!c.loaded) {
            // A declined file keeps its bytes, while a loaded one is marked 'C'.
            EXPECT_EQ(test::ReadAll(path), before) << c.what;
        } else {
            EXPECT_EQ(StatusByte(path), 'C') << c.what;
        }
    }
}

TEST_F(RemotePicksLoadTest, SkippedDuplicateLeavesTheFilePending) {
    // With the duplicate action set to always skip, "ann" matches "Ann" without a dialog; the load
    // then reports a file error and the status stays 'I'.
    ctx.pool.Setup.DuplicatePlayerAction = AlwaysSkip;
    const QString path = Write("ann.kvp", {"ann"});
    EXPECT_FALSE(Load(path));
    EXPECT_TRUE(ctx.pool.FileError);
    EXPECT_EQ(StatusByte(path), 'I');
    EXPECT_FALSE(ctx.pool.PoolChanged);
}

TEST_F(RemotePicksLoadTest, AFileThatCannotBeMarkedStillCountsAsLoaded) {
    const QString path = Write("dee.kvp", {"Dee"});
    // The file is made read-only for its owner so its status byte cannot be rewritten.
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner));
    // If the file still opens for writing, the process ignores file modes and the case cannot be
    // shown.
    if (QFile(path).open(QIODevice::ReadWrite)) GTEST_SKIP() << "running with rights that ignore file modes";
    ASSERT_TRUE(Load(path));
    EXPECT_EQ(ctx.pool.Players.PlayerCount, 4);
    // The player is kept, and the message says the file will be offered again because its status
    // was left unchanged.
    EXPECT_TRUE(ui.LastBox().text.startsWith("The picks for Dee have been loaded, but " + path +
                                             " could not be marked as processed, so it will be offered again."))
        << ui.LastBox().text.toStdString();
    EXPECT_EQ(StatusByte(path), 'I');
}

TEST_F(RemotePicksLoadTest, SeveralFilesCountOnlyThoseLoaded) {
    const QString a = Write("a.kvp", {"Dee"});
    // b is cut to 650 bytes, so it is refused as corrupt and left exactly as written.
    const QString b = WriteBytes("b.kvp", test::RemotePicksBytes(ctx.pool, {"Eve"}).left(650));
    const QString c = Write("c.kvp", {"Fay"});
    const QByteArray bBefore = test::ReadAll(b);
    EXPECT_EQ(LoadRemotePicksFiles(ctx, {a, b, c}, dialog, tree), 2);
    // Two boxes were shown: the corrupt-file message for b, then the summary counting only a and
    // c.
    EXPECT_EQ(ui.BoxTexts().last(), "The picks for 2 remote players have been successfully loaded.");
    EXPECT_EQ(ui.BoxTexts().size(), 2);
    EXPECT_EQ(test::ReadAll(b), bBefore);
    // Fay takes row 5, right after Dee, because the refused file added no row.
    EXPECT_EQ(added, (QStringList{"Dee@4", "Fay@5"}));
}

}  // namespace
}  // namespace kv
