/*
 * Tests the player form commands. LoadPlayerForm fills a form from a stored row or from the pool's
 * add defaults, and AcceptPlayerForm checks it, stores it into Players and reports Stored, Added,
 * Row and the field to focus. It also covers the adjustment parser, row deletion, caption and mail
 * routing texts, and the autosave threshold. Each test gets a fresh FakeUserInterface and
 * AppContext, so the boxes and beeps it counts start from none.
 */
#include <gtest/gtest.h>

#include "FakeUserInterface.h"
#include "PlayersTestSupport.h"
#include "board/PlayerCommands.h"

namespace kv {
namespace {

using test::FakeUserInterface;

class PlayerCommandsTest : public ::testing::Test {
protected:
    FakeUserInterface ui;
    // ctx is built from ui, so ui must be declared first: members are constructed in declaration
    // order.
    AppContext ctx{ui};
};

TEST_F(PlayerCommandsTest, FirstPlayerIsStoredWithDefaultPicksAndNoCarryOver) {
    test::SetUpPlayersPool(ctx.pool, 64, {});
    ctx.pool.Setup.DefaultPicks[0] = 3;
    ctx.pool.Setup.DefaultPicks[63] = 141;
    PlayerForm form = LoadPlayerForm(ctx.pool, true, 0);
    form.PlayerID = "  First Player  ";
    form.StandardAdjust = " 12.5 ";
    // An add passes row 0 and no previous id; the first player lands in row 1.
    const auto r = AcceptPlayerForm(ctx, true, 0, form, {}, true);
    ASSERT_TRUE(r.Stored);
    EXPECT_TRUE(r.Added);
    EXPECT_EQ(r.Row, 1);
    const PlayerTable& p = ctx.pool.Players;
    EXPECT_EQ(p.PlayerCount, 1);
    EXPECT_EQ(p.Rows(), 1);
    EXPECT_EQ(p.PlayerID[1].Text().left(14), "  First Player");  // leading blanks stay
    // A new player's picks start as a copy of the pool's default picks, down to the value at index
    // 63.
    EXPECT_EQ(p.Picks[1], ctx.pool.Setup.DefaultPicks);
    EXPECT_EQ(p.PointAdjustments[1][0], 12);
    EXPECT_EQ(p.CarriedPoints[1], (std::array<int32_t, 3>{}));
    EXPECT_EQ(ctx.files.PlayersAddedSinceSave, 1);
    EXPECT_TRUE(ctx.pool.PoolChanged);
}

TEST_F(PlayerCommandsTest, RefusedFirstPlayerStoresNothing) {
    test::SetUpPlayersPool(ctx.pool, 64, {});
    PlayerForm form;
    form.PlayerID = "Solo";
    // 10000 is one past the 9999 cap, so the form is refused before anything is written, and focus
    // goes to the seed field.
    form.SeedAdjust = "10000";
    const auto r = AcceptPlayerForm(ctx, true, 0, form, {}, true);
    EXPECT_FALSE(r.Stored);
    EXPECT_EQ(r.Focus, PlayerField::SeedAdjust);
    EXPECT_EQ(ui.LastBox().text, "Seed Point adjustment must no more than 9999.");
    EXPECT_EQ(ctx.pool.Players.PlayerCount, 0);
    EXPECT_FALSE(ctx.pool.PoolChanged);
}

TEST_F(PlayerCommandsTest, AdjustmentTable) {
    struct Case {
        const char* text;
        bool ok;
        int32_t value;
        const char* message;
    };
    // Values from -9999 to 9999 pass after trimming. Halves round to the even neighbour: 12.5
    // gives 12, 13.5 gives 14 and -2.5 gives -2. Out-of-range, non-numeric and empty text all
    // fail.
    const Case cases[] = {
        {"-9999", true, -9999, ""},  {"9999", true, 9999, ""},       {"12.5", true, 12, ""},
        {"13.5", true, 14, ""},      {" 7 ", true, 7, ""},           {"-2.5", true, -2, ""},
        {"10000", false, 0, "Underdog Point adjustment must no more than 9999."},
        {"abc", false, 0, "Underdog Point adjustment must be numeric."},
        {"", false, 0, "Underdog Point adjustment must be numeric."},
        {"-1e99", false, 0, "Underdog Point adjustment must be numeric."},
    };
    for (const auto& c : cases) {
        QString message;
        // The second argument names the adjustment in the message; a failure returns no value and
        // sets the message.
        const auto v = ParsePointAdjustment(c.text, "Underdog", &message);
        EXPECT_EQ(v.has_value(), c.ok) << c.text;
        if (c.ok && v) {
            EXPECT_EQ(*v, c.value) << c.text;
        }
        if (!c.ok) {
            EXPECT_EQ(message, c.message) << c.text;
        }
    }
}

TEST_F(PlayerCommandsTest, DuplicateIdsAreRefusedButOwnIdPasses) {
    test::SetUpPlayersPool(ctx.pool, 64, {"Alice", "Bob"});
    PlayerForm form = LoadPlayerForm(ctx.pool, false, 2);
    EXPECT_EQ(form.PlayerID, "Bob");
    // " BOB " passes as row 2's own id "Bob", so the clash test ignores case and surrounding
    // blanks and skips the row being edited.
    form.PlayerID = " BOB ";
    EXPECT_TRUE(AcceptPlayerForm(ctx, false, 2, form, "Bob", true).Stored);

    form.PlayerID = "alice";
    const auto r = AcceptPlayerForm(ctx, false, 2, form, "Bob", true);
    EXPECT_FALSE(r.Stored);
    EXPECT_EQ(r.Focus, PlayerField::PlayerID);
    EXPECT_EQ(ui.LastBox().text, "alice is already on file.\nPlease change the Player Name and try again.");
    EXPECT_EQ(ui.LastBox().title, "Korvalt Pro Message");
    EXPECT_EQ(ui.beeps, 1) << "the clash beeps once, with its box; the passes before it did not";
    EXPECT_EQ(ctx.pool.Players.PlayerID[2].Trimmed(), "BOB");

    PlayerForm add;
    add.PlayerID = "ALICE ";
    // " ALICE" clashes on add as well, since an add has no own id to skip.
    EXPECT_FALSE(AcceptPlayerForm(ctx, true, 0, add, {}, true).Stored);
    EXPECT_EQ(ui.beeps, 2);
    EXPECT_EQ(ctx.pool.Players.PlayerCount, 2);
    ui.BoxTexts();
}

TEST_F(PlayerCommandsTest, UpdateWithoutChangesLeavesPoolUnchanged) {
    test::SetUpPlayersPool(ctx.pool, 64, {"Alice"});
    const PlayerForm form = LoadPlayerForm(ctx.pool, false, 1);
    // With the form as loaded and the last argument false, the store succeeds without marking the
    // pool changed.
    EXPECT_TRUE(AcceptPlayerForm(ctx, false, 1, form, "Alice", false).Stored);
    EXPECT_FALSE(ctx.pool.PoolChanged);
}

TEST_F(PlayerCommandsTest, LockedPlayersRefuseAddAndUpdate) {
    test::SetUpPlayersPool(ctx.pool, 64, {"Alice"});
    ctx.pool.Setup.LockPlayers.Set("Y");
    PlayerForm form;
    form.PlayerID = "Zed";
    EXPECT_FALSE(AcceptPlayerForm(ctx, true, 0, form, {}, true).Stored);
    // The lock refuses add and update alike; the message names the refused action, as the update
    // text below shows.
    EXPECT_EQ(ui.LastBox().text, PlayersLockedMessage("add"));
    EXPECT_FALSE(AcceptPlayerForm(ctx, false, 1, form, "Alice", true).Stored);
    EXPECT_EQ(ui.LastBox().text,
              "The Players grid is locked.  To update players, you must unlock the grid first.\n\nYou can do this by "
              "going to the Tournament menu and unselect the Lock Players option.");
    EXPECT_EQ(ctx.pool.Players.PlayerCount, 1);
    EXPECT_EQ(ctx.pool.Players.PlayerID[1].Trimmed(), "Alice");
}

TEST_F(PlayerCommandsTest, DeletingTheMiddlePlayerMovesTheLaterRowsUp) {
    test::SetUpPlayersPool(ctx.pool, 64, {"P1", "P2", "P3", "P4", "P5"});
    PlayerTable& p = ctx.pool.Players;
    for (int row = 1; row <= 5; ++row) {
        p.Picks[row][0] = static_cast<int16_t>(row);
        p.PointAdjustments[row][1] = row * 10;
    }
    // Rows 4 and 5 move up to 3 and 4 with their picks and adjustments, and PlayerCount drops by
    // one.
    DeletePlayer(p, 3);
    ASSERT_EQ(p.PlayerCount, 4);
    EXPECT_EQ(p.Rows(), 4);
    const char* ids[] = {"P1", "P2", "P4", "P5"};
    const int16_t firstPick[] = {1, 2, 4, 5};
    for (int row = 1; row <= 4; ++row) {
        EXPECT_EQ(p.PlayerID[row].Trimmed(), ids[row - 1]);
        EXPECT_EQ(p.Picks[row][0], firstPick[row - 1]);
        EXPECT_EQ(p.PointAdjustments[row][1], firstPick[row - 1] * 10);
    }
    // A row past PlayerCount deletes nothing.
    DeletePlayer(p, 9);  // no such row
    EXPECT_EQ(p.PlayerCount, 4);
}

TEST_F(PlayerCommandsTest, CaptionsAndRouting) {
    test::SetUpPlayersPool(ctx.pool, 64, {"Ann"});
    SetupRecord& s = ctx.pool.Setup;
    s.PlayerIDCaption.Set("Name & Nick");
    s.PlayerInfoCaptions[0].Set("E-Mail");
    s.PlayerInfoCaptions[3].Set("Paid");
    s.RouteUsing = 1;
    const PlayerCaptions c = SetPlayerInfoLabels(s);
    // "&" is doubled so a Qt label shows it rather than taking it as a shortcut mark.
    EXPECT_EQ(c.PlayerID, "Name && Nick:");
    EXPECT_EQ(c.Info1, "E-Mail:");
    EXPECT_EQ(c.Info4, "Paid");
    EXPECT_EQ(c.RouteUsing, "(Route Using:  PlayerInfo1)");
    EXPECT_EQ(RouteUsingText(0), "(Route Using:  PlayerID)");
    EXPECT_EQ(RouteUsingText(4), "(Route Using:  No Routing)");

    // With RouteUsing 1 the address is PlayerInfo1, trimmed. With 0 it is the id, and with 4 it is
    // empty, as it is for a row that holds no player.
    ctx.pool.Players.PlayerInfo1[1].Set(" ann@example.com ");
    EXPECT_EQ(PlayerMailAddress(ctx.pool, 1), "ann@example.com");
    s.RouteUsing = 0;
    EXPECT_EQ(PlayerMailAddress(ctx.pool, 1), "Ann");
    s.RouteUsing = 4;
    EXPECT_EQ(PlayerMailAddress(ctx.pool, 1), "");
    EXPECT_EQ(PlayerMailAddress(ctx.pool, 2), "");
}

TEST_F(PlayerCommandsTest, AddDefaultsComeFromThePool) {
    test::SetUpPlayersPool(ctx.pool, 64, {});
    ctx.pool.Setup.RouteMailDefault = 1;
    ctx.pool.Setup.PlayerInfo5Default = 1;
    // Both flags set to 1 make their boxes checked; PlayerInfo4 keeps its unset default.
    const PlayerForm f = LoadPlayerForm(ctx.pool, true, 0);
    EXPECT_TRUE(f.RouteMail);
    EXPECT_FALSE(f.PlayerInfo4);
    EXPECT_TRUE(f.PlayerInfo5);
    EXPECT_EQ(f.StandardAdjust, "0");
    EXPECT_TRUE(f.PlayerID.isEmpty());
}

TEST(Autosave, DueWhenEnoughPlayersWereAdded) {
    ProgramSettings s;
    s.Autosave = "Y";
    s.AutosavePlayers = "3";
    EXPECT_FALSE(AutosaveDue(s, 2));
    // Due once the count reaches the threshold, not only past it.
    EXPECT_TRUE(AutosaveDue(s, 3));
    EXPECT_TRUE(AutosaveDue(s, 4));
    s.Autosave = "N";
    EXPECT_FALSE(AutosaveDue(s, 30));
    s.Autosave = "Y";
    s.AutosavePlayers = "xx";  // unreadable: the default of 10
    EXPECT_FALSE(AutosaveDue(s, 9));
    EXPECT_TRUE(AutosaveDue(s, 10));
}

}  // namespace
}  // namespace kv
