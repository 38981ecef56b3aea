/*
 * Tests the duplicate-player check used when players are loaded or imported. CheckDuplicatePlayer
 * looks up the loaded player's ID in a PlayerIdIndex built from the pool's rows. It then applies
 * the pool's setting for a found or a not-found ID, and it calls the dialog callback only when
 * that setting is AlwaysWarn. The fixture stores each incoming ID in LoadedPlayer and rebuilds the
 * index before every check. It answers dialog calls from a queue and records each call, so tests
 * can assert both the decision and what was asked. Further tests cover the index lookup,
 * StoreLoadedPlayer's field merge, StoreDecidedPlayer over a long run, and the dialog texts.
 */
#include <gtest/gtest.h>

#include <deque>

#include "FakeUserInterface.h"
#include "PlayersTestSupport.h"
#include "board/DuplicatePlayers.h"

namespace kv {
namespace {

using test::FakeUserInterface;

class DuplicateTest : public ::testing::Test {
protected:
    // Rows 1 to 3 hold "ALICE", "Bob" and "carol" in that order, so the row numbers the tests
    // expect (1, 2, 3) follow from this list.
    void SetUp() override { test::SetUpPlayersPool(ctx.pool, 64, {"ALICE", "Bob", "carol"}); }

    // Writes the incoming ID into LoadedPlayer, rebuilds the index from the current rows, and runs
    // the check with a callback that takes its answers from the queue in order.
    DuplicateDecision Check(const QString& incoming) {
        ctx.pool.Players.LoadedPlayer.PlayerID.Set(incoming);
        index.LoadSortedPlayers(ctx.pool.Players);
        // The callback receives whether the ID was found, the ID as the check sees it, and the
        // current action setting; all three are recorded for later assertions.
        return CheckDuplicatePlayer(ctx, index, "Import", [this](bool found, const QString& id, int action) {
            asked.push_back({found, id, action});
            if (answers.empty()) {
                // A dialog with nothing queued fails the test without stopping it; the default
                // answer lets the check finish.
                ADD_FAILURE() << "dialog shown with no answer queued";
                return DuplicateAnswer{};
            }
            DuplicateAnswer a = answers.front();
            answers.pop_front();
            return a;
        });
    }

    // One recorded dialog call; the tests compare found and id against what the check should have
    // passed.
    struct Asked {
        bool found;
        QString id;
        int action;
    };
    FakeUserInterface ui;
    AppContext ctx{ui};
    PlayerIdIndex index;
    std::deque<DuplicateAnswer> answers;
    std::vector<Asked> asked;
};

// Matching ignores case and surrounding blanks: "  Alice  " hits row 1 and "CAROL" hits row 3. A
// found ID follows DuplicatePlayerAction and an unknown one follows NoDuplicatePlayerAction.
// AlwaysSkip gives skip with row 0; AlwaysUpdateOrAdd gives update with the matched row when
// found. When the ID is not found, AlwaysUpdateOrAdd sets neither flag, which means the player is
// added.
TEST_F(DuplicateTest, SettingsWithoutDialog) {
    struct Case {
        const char* incoming;
        int dupAction, noDupAction;
        bool skip, update;
        int row;
    };
    const Case cases[] = {
        {"alice", AlwaysSkip, AlwaysWarn, true, false, 0},
        {"  Alice  ", AlwaysUpdateOrAdd, AlwaysWarn, false, true, 1},
        {"CAROL", AlwaysUpdateOrAdd, AlwaysSkip, false, true, 3},
        {"dave", AlwaysWarn, AlwaysSkip, true, false, 0},
        {"dave", AlwaysWarn, AlwaysUpdateOrAdd, false, false, 0},
    };
    for (const auto& c : cases) {
        ctx.pool.Setup.DuplicatePlayerAction = static_cast<int16_t>(c.dupAction);
        ctx.pool.Setup.NoDuplicatePlayerAction = static_cast<int16_t>(c.noDupAction);
        const auto d = Check(c.incoming);
        EXPECT_EQ(d.SkipLoadedPlayer, c.skip) << c.incoming;
        EXPECT_EQ(d.UpdateExistingPlayer, c.update) << c.incoming;
        EXPECT_EQ(d.ExistingPlayerIndex, c.row) << c.incoming;
    }
    // Each case's applied setting is never AlwaysWarn, so no dialog appears; the AlwaysWarn on the
    // other side is simply not consulted. Nothing in the settings changes, so PoolChanged stays
    // false.
    EXPECT_TRUE(asked.empty());
    EXPECT_FALSE(ctx.pool.PoolChanged);
}

// With both settings on AlwaysWarn, every check asks. The dialog receives the ID trimmed ("bob  "
// becomes "bob"), and AddUpdate means update for a found ID and add for an unknown one. The
// answer's action equals the current setting, so no setting changes.
TEST_F(DuplicateTest, WarnAsksTheDialogAndFollowsItsAnswer) {
    ctx.pool.Setup.DuplicatePlayerAction = AlwaysWarn;
    ctx.pool.Setup.NoDuplicatePlayerAction = AlwaysWarn;

    answers.push_back({DuplicateAnswer::AddUpdate, {}, AlwaysWarn});
    auto d = Check("bob  ");
    EXPECT_TRUE(d.UpdateExistingPlayer);
    EXPECT_EQ(d.ExistingPlayerIndex, 2);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].found);
    EXPECT_EQ(asked[0].id, "bob");

    answers.push_back({DuplicateAnswer::AddUpdate, {}, AlwaysWarn});
    d = Check("erin");
    EXPECT_FALSE(d.SkipLoadedPlayer);
    EXPECT_FALSE(d.UpdateExistingPlayer);
    EXPECT_FALSE(asked.back().found);
    EXPECT_FALSE(ctx.pool.PoolChanged);
}

// Trace for "zed": Try Again with a blank ID counts as a skip and asks "Are you sure you want to
// skip zed?". The first No sends the check back to the dialog. The Skip answer then asks again,
// and Yes ends in a skip. That gives two dialog calls and two Yes/No boxes.
TEST_F(DuplicateTest, EmptyTryAgainIsASkipThatMustBeConfirmed) {
    ctx.pool.Setup.NoDuplicatePlayerAction = AlwaysWarn;
    answers.push_back({DuplicateAnswer::TryAgain, "   ", AlwaysWarn});
    answers.push_back({DuplicateAnswer::Skip, {}, AlwaysWarn});
    ui.QueueAnswer(MsgNo);
    ui.QueueAnswer(MsgYes);
    const auto d = Check("zed");
    EXPECT_TRUE(d.SkipLoadedPlayer);
    EXPECT_EQ(asked.size(), 2u);
    ASSERT_EQ(ui.Boxes().size(), 2);
    EXPECT_EQ(ui.Boxes()[0].title, "Korvalt Pro Message");  // as every other message box
    EXPECT_EQ(ui.Boxes()[0].text, "Are you sure you want to skip zed?");
    EXPECT_EQ(ui.Boxes()[0].buttons, BoxButtons::YesNo);
}

// Try Again with "Carol" re-checks that ID and asks a second time, now as found and with the ID
// exactly as typed. AddUpdate then updates row 3, and LoadedPlayer keeps the new ID.
TEST_F(DuplicateTest, TryAgainWithAnIdOnFileAsksAgainAndUpdatesThatRow) {
    ctx.pool.Setup.DuplicatePlayerAction = AlwaysWarn;
    ctx.pool.Setup.NoDuplicatePlayerAction = AlwaysWarn;
    answers.push_back({DuplicateAnswer::TryAgain, "Carol", AlwaysWarn});
    answers.push_back({DuplicateAnswer::AddUpdate, {}, AlwaysWarn});
    const auto d = Check("nobody");
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_FALSE(asked[0].found);
    EXPECT_TRUE(asked[1].found);
    EXPECT_EQ(asked[1].id, "Carol");
    EXPECT_TRUE(d.UpdateExistingPlayer);
    EXPECT_EQ(d.ExistingPlayerIndex, 3);
    EXPECT_EQ(ctx.pool.Players.LoadedPlayer.PlayerID.Trimmed(), "Carol");
}

// A different action in the answer becomes the pool's setting and marks the pool changed. The next
// duplicate, "bob", is therefore skipped under AlwaysSkip without a second dialog.
TEST_F(DuplicateTest, ChangedComboAppliesToTheRestOfTheRun) {
    ctx.pool.Setup.DuplicatePlayerAction = AlwaysWarn;
    answers.push_back({DuplicateAnswer::AddUpdate, {}, AlwaysSkip});
    auto d = Check("alice");
    EXPECT_TRUE(d.UpdateExistingPlayer);
    EXPECT_EQ(ctx.pool.Setup.DuplicatePlayerAction, AlwaysSkip);
    EXPECT_TRUE(ctx.pool.PoolChanged);
    d = Check("bob");
    EXPECT_TRUE(d.SkipLoadedPlayer);
    EXPECT_EQ(asked.size(), 1u);
}

// Closing the dialog is handled as a skip and is confirmed by one message box. The AlwaysSkip
// carried in the closed answer is not stored.
TEST_F(DuplicateTest, ClosingTheDialogStoresNoSetting) {
    ctx.pool.Setup.DuplicatePlayerAction = AlwaysWarn;
    answers.push_back({DuplicateAnswer::Closed, {}, AlwaysSkip});
    ui.QueueAnswer(MsgYes);
    const auto d = Check("alice");
    EXPECT_TRUE(d.SkipLoadedPlayer);
    EXPECT_EQ(ctx.pool.Setup.DuplicatePlayerAction, AlwaysWarn);
    EXPECT_FALSE(ctx.pool.PoolChanged);
    EXPECT_EQ(ui.BoxTexts().size(), 1);
}

// Uses 300 sorted IDs "Player 0002" to "Player 0600". Each present ID is found in lower case with
// a trailing blank at its row i. Each odd number between them, the values below and above the
// range, and the empty string are all absent.
TEST(PlayerIdIndex, FindsEveryPresentIdAndNoAbsentOne) {
    FakeUserInterface ui;
    AppContext ctx(ui);
    QStringList ids;
    // The arg call zero-pads to four digits, e.g. i = 1 gives "Player 0002" and i = 300 gives
    // "Player 0600".
    for (int i = 1; i <= 300; ++i) ids << QString("Player %1").arg(i * 2, 4, 10, QChar('0'));
    test::SetUpPlayersPool(ctx.pool, 64, ids);
    PlayerIdIndex index;
    index.LoadSortedPlayers(ctx.pool.Players);
    for (int i = 1; i <= 300; ++i) {
        EXPECT_EQ(index.FindPlayer(QString("player %1 ").arg(i * 2, 4, 10, QChar('0'))), i);
        EXPECT_FALSE(index.Contains(QString("Player %1").arg(i * 2 + 1, 4, 10, QChar('0'))));
    }
    EXPECT_FALSE(index.Contains("Player 0000"));
    EXPECT_FALSE(index.Contains("Player 9999"));
    EXPECT_FALSE(index.Contains(""));
}

// An empty pool finds nothing. Reloading the same index with "Sam" and "SAM " returns row 3, the
// later duplicate. The free FindPlayer over the table agrees and returns 0 for an absent ID.
TEST(PlayerIdIndex, EmptyPoolFindsNothingAndLastDuplicateWins) {
    FakeUserInterface ui;
    AppContext ctx(ui);
    test::SetUpPlayersPool(ctx.pool, 64, {});
    PlayerIdIndex index;
    index.LoadSortedPlayers(ctx.pool.Players);
    EXPECT_FALSE(index.Contains("anyone"));
    test::SetUpPlayersPool(ctx.pool, 64, {"Sam", "x", "SAM "});
    index.LoadSortedPlayers(ctx.pool.Players);
    EXPECT_EQ(index.FindPlayer("sam"), 3);
    EXPECT_EQ(FindPlayer(ctx.pool.Players, " sAm"), 3);
    EXPECT_EQ(FindPlayer(ctx.pool.Players, "nobody"), 0);
}

// Copies LoadedPlayer into row PlayerRow. With true, a blank PlayerInfo1 keeps the row's value
// while non-blank fields, the ID, RouteMail and picks replace it, and point adjustments are kept.
// With false, the blank info overwrites the row and both point arrays end as zeros.
TEST(StoreLoadedPlayer, UpdateKeepsWhatTheIncomingPlayerLeavesBlank) {
    FakeUserInterface ui;
    AppContext ctx(ui);
    test::SetUpPlayersPool(ctx.pool, 64, {"Ann"});
    PlayerTable& p = ctx.pool.Players;
    p.PlayerInfo1[1].Set("ann@example.com");
    p.PlayerInfo2[1].Set("Sales");
    p.PointAdjustments[1] = {5, 6, 7};
    p.CarriedPoints[1] = {1, 2, 3};
    PlayerRecord& in = p.LoadedPlayer;
    in.PlayerID.Set("ANN");
    in.PlayerInfo1.Set("");
    in.PlayerInfo2.Set("Finance");
    in.RouteMail.Set("Y");
    in.Picks.fill(0);
    p.PlayerRow = 1;
    StoreLoadedPlayer(p, true);
    EXPECT_EQ(p.PlayerID[1].Trimmed(), "ANN");
    EXPECT_EQ(p.PlayerInfo1[1].Trimmed(), "ann@example.com");
    EXPECT_EQ(p.PlayerInfo2[1].Trimmed(), "Finance");
    EXPECT_TRUE(p.RouteMail[1].IsY());
    EXPECT_EQ(p.Picks[1][0], 0);
    EXPECT_EQ(p.PointAdjustments[1], (std::array<int32_t, 3>{5, 6, 7}));

    StoreLoadedPlayer(p, false);
    EXPECT_EQ(p.PlayerInfo1[1].Trimmed(), "");
    EXPECT_EQ(p.PointAdjustments[1], (std::array<int32_t, 3>{0, 0, 0}));
    EXPECT_EQ(p.CarriedPoints[1], (std::array<int32_t, 3>{0, 0, 0}));
}

// How long this takes is bench_duplicates' to tell.
TEST(StoreDecidedPlayer, TenThousandPlayersThroughTheDuplicateCheck) {
    FakeUserInterface ui;
    AppContext ctx(ui);
    test::SetUpPlayersPool(ctx.pool, 64, {});
    // Both settings are AlwaysUpdateOrAdd, so every entry is decided without a dialog.
    ctx.pool.Setup.DuplicatePlayerAction = AlwaysUpdateOrAdd;
    ctx.pool.Setup.NoDuplicatePlayerAction = AlwaysUpdateOrAdd;
    PlayerIdIndex index;
    index.LoadSortedPlayers(ctx.pool.Players);
    const auto noDialog = [](bool, const QString&, int) {
        ADD_FAILURE() << "no dialog expected";
        return DuplicateAnswer{};
    };
    // Trace for i = 9: n = 4, so "ENTRY 4" repeats "Entry 4", which was added fifth at i = 4, and
    // it updates row 5. That pattern gives 1000 updates and 9000 adds.
    for (int i = 0; i < 10000; ++i) {
        // Every tenth entry repeats an earlier player in other case: it updates that row.
        const int n = (i % 10 == 9) ? i - 5 : i;
        ctx.pool.Players.LoadedPlayer.PlayerID.Set((i % 10 == 9 ? "ENTRY " : "Entry ") + QString::number(n));
        const auto decision = CheckDuplicatePlayer(ctx, index, "PickLoad", noDialog);
        // The index is never reloaded in this loop, so a repeat is found only because storing a
        // decision keeps the index current.
        StoreDecidedPlayer(ctx.pool, index, decision);
    }
    // 10000 entries minus 1000 repeats leaves 9000 rows. Row 5 carries the repeat's upper-case ID
    // because an update replaces the ID.
    EXPECT_EQ(ctx.pool.Players.PlayerCount, 9000);
    EXPECT_EQ(ctx.pool.Players.Rows(), 9000);
    EXPECT_EQ(FindPlayer(ctx.pool.Players, "entry 4"), 5);
    EXPECT_EQ(ctx.pool.Players.PlayerID[5].Trimmed(), "ENTRY 4");
}

// The field name and ID are trimmed inside the message (" Name " and "joe  "). The found form
// suggests the ID followed by " (2)".
TEST(DuplicateDialogTexts, BothModes) {
    EXPECT_EQ(DuplicateDialogCaption(true), "Duplicate Found");
    EXPECT_EQ(DuplicateDialogCaption(false), "Duplicate Not Found");
    EXPECT_EQ(DuplicateDialogMessage(false, " Name ", "joe  "),
              "There is not a player on file with the Name of: \n\njoe\n\nPlease enter a different Name to try and "
              "match with and then select Try Again.  You may also select Skip to skip this player entirely or Add "
              "New to add a brand new player.");
    EXPECT_EQ(DuplicateDialogMessage(true, "Name", "joe"),
              "There is already a player on file with the Name of: \n\njoe\n\nPlease enter a different Name such "
              "as: \n\njoe (2)\n\nand select Try Again.  You may also select Skip to skip this player entirely or "
              "Update to update the existing player.");
}

}  // namespace
}  // namespace kv
