/*
 * Tests GridClipboard on whichever grid ShowGrid selects: a player's picks, the default picks or
 * the results. CopyGrid fills PasteBuffer and sets the paste caption to the source's name, and
 * PasteGrid writes the buffer into the shown grid. CutClearGrid copies first and then resets the
 * grid, leaving only BYE games decided. Locks refuse the clear and the paste but not the copy, and
 * pasting onto the results clears every score. The last test drives the same operations through
 * the tree popup commands bound by BoardEntry.
 */
#include <gtest/gtest.h>

#include "PickEntryFixture.h"
#include "board/BoardCommands.h"
#include "board/GridClipboard.h"
#include "board/ui/BoardEntry.h"
#include "board/ui/BoardWidget.h"

namespace kv {
namespace {

using test::PickEntryFixture;

class GridClipboardTest : public PickEntryFixture {
protected:
    // The clipboard shares the fixture's board and context, so it always acts on the grid
    // currently shown.
    GridClipboard clip{board, ctx};

    // A bracket with a few picks and a tie-breaker guess on the grid shown.
    void FillSomePicks(int tieBreaker) {
        Advance(4, 1, 6);
        Advance(40, 1, 5);
        Advance(17, 1, 2);
        // Entry 63 of a grid, the 64th value, holds the tie-breaker guess that the board shows as
        // text.
        Grid(ctx.CurrentGrid, ctx.SelectedPlayer)[63] = static_cast<int16_t>(tieBreaker);
    }
    void SetScores(int game, const char* first, const char* second) {
        // Scores are kept per side, one array for each team, and indexed by game number minus one.
        pool.Pairings.GameScores[0][static_cast<size_t>(game - 1)].Set(first);
        pool.Pairings.GameScores[1][static_cast<size_t>(game - 1)].Set(second);
    }
    bool ScoresBlank(int game) const {
        return pool.Pairings.GameScores[0][static_cast<size_t>(game - 1)].IsBlank() &&
               pool.Pairings.GameScores[1][static_cast<size_t>(game - 1)].IsBlank();
    }
};

// A copy from player 1 pastes into player 2 and redraws the board with the tie-breaker shown.
// Pasting onto the default picks changes them and leaves player 1 as it was.
TEST_F(GridClipboardTest, PlayersBracketCopiedToAnotherPlayerAndToTheDefaultPicks) {
    ShowGrid("Picks", 1);
    FillSomePicks(131);
    const auto picks = pool.Players.Picks[1];
    EXPECT_TRUE(clip.CopyGrid());
    EXPECT_EQ(clip.PasteMenuCaption(), "Paste (Player 1)");

    ShowGrid("Picks", 2);
    pool.PoolChanged = false;
    EXPECT_TRUE(clip.PasteGrid());
    EXPECT_EQ(pool.Players.Picks[2], picks);
    EXPECT_TRUE(pool.PoolChanged);
    EXPECT_EQ(entry.LabelText(7, 0), "T05");  // the board was redrawn
    EXPECT_EQ(board.model.tieBreaker.text, "131");

    ShowGrid("Default");
    EXPECT_TRUE(clip.PasteGrid());
    EXPECT_EQ(pool.Setup.DefaultPicks, picks);
    EXPECT_EQ(pool.Players.Picks[1], picks);
}

// The player's picks become equal to the results, while the game scores stay with the results.
TEST_F(GridClipboardTest, ResultsPastedIntoPicksGiveThePlayerExactlyTheResults) {
    ShowGrid("Results");
    FillSomePicks(144);
    SetScores(3, "70", "64");
    clip.CopyGrid();
    EXPECT_EQ(clip.PasteMenuCaption(), "Paste (Results)");
    ShowGrid("Picks", 2);
    clip.PasteGrid();
    EXPECT_EQ(pool.Players.Picks[2], pool.Pairings.GameResults);
    EXPECT_FALSE(ScoresBlank(3));  // scores belong to the results alone

    ShowGrid("Default");
    clip.CopyGrid();
    EXPECT_EQ(clip.PasteMenuCaption(), "Paste (Default Picks)");
}

// The results keep their values, but all 63 games lose their scores.
TEST_F(GridClipboardTest, ResultsPastedBackOntoTheResultsLoseEveryScore) {
    ShowGrid("Results");
    FillSomePicks(99);
    SetScores(3, "70", "64");
    SetScores(63, "80", "79");
    const auto results = pool.Pairings.GameResults;
    clip.CopyGrid();
    clip.PasteGrid();
    EXPECT_EQ(pool.Pairings.GameResults, results);
    for (int game = 1; game <= 63; ++game) EXPECT_TRUE(ScoresBlank(game)) << game;
}

// The BYE match ignores case and trailing blanks ("bye  "). Games 1, 2 and 32 stay decided with
// codes 1, 2 and 14. The other first-round games get 16, later games get UndecidedCode(game), and
// the tie-breaker and all scores are cleared. PasteBuffer keeps the grid as it was before the
// clear.
TEST_F(GridClipboardTest, CutClearLeavesOnlyTheByesDecided) {
    pool.Pairings.TeamNames[0].Set("BYE");    // game 1: the second team advances
    pool.Pairings.TeamNames[3].Set("bye  ");  // game 2: the first team advances
    pool.Pairings.TeamNames[63].Set("BYE");   // game 32
    ShowGrid("Results");
    Advance(8, 1, 6);
    pool.Pairings.GameResults[63] = 150;
    SetScores(5, "70", "64");
    SetScores(63, "81", "77");
    const auto before = pool.Pairings.GameResults;

    EXPECT_TRUE(clip.CutClearGrid());
    EXPECT_EQ(clip.PasteBuffer, before);
    const auto& r = pool.Pairings.GameResults;
    EXPECT_EQ(r[0], 1);
    EXPECT_EQ(r[1], 2);
    EXPECT_EQ(r[31], 14);
    for (int game = 3; game <= 31; ++game) EXPECT_EQ(r[static_cast<size_t>(game - 1)], 16) << game;
    for (int game = 33; game <= 63; ++game) EXPECT_EQ(r[static_cast<size_t>(game - 1)], UndecidedCode(game)) << game;
    EXPECT_EQ(r[63], 0);
    for (int game = 1; game <= 63; ++game) EXPECT_TRUE(ScoresBlank(game)) << game;
    EXPECT_TRUE(pool.PoolChanged);
    EXPECT_EQ(entry.LabelText(2, 0), "T02");  // redrawn: the bye winner shows
    EXPECT_EQ(entry.LabelText(7, 0), "");
}

// Clearing player 2 resets only that player's games and tie-breaker; player 1's picks remain.
TEST_F(GridClipboardTest, CutClearOfAPlayerTouchesOnlyThatPlayer) {
    ShowGrid("Picks", 1);
    FillSomePicks(10);
    ShowGrid("Picks", 2);
    FillSomePicks(20);
    const auto first = pool.Players.Picks[1];
    clip.CutClearGrid();
    EXPECT_EQ(pool.Players.Picks[1], first);
    for (int game = 1; game <= 63; ++game) EXPECT_EQ(Value("Picks", game, 2), UndecidedCode(game)) << game;
    EXPECT_EQ(Value("Picks", 64, 2), 0);
}

// For small pools, clearing the default picks brings them back to their fresh state. Scores are
// left alone outside the results. On the results of a 16-team pool, game 10 lies before the pool's
// first round and keeps its score, while game 50 is cleared.
TEST_F(GridClipboardTest, CutClearOfASmallPoolKeepsTheGamesBeforeItsFirstRound) {
    for (const int size : {16, 4, 2}) {
        SCOPED_TRACE(size);
        MakePool(size, 0);
        ShowGrid("Default");
        const auto fresh = pool.Setup.DefaultPicks;
        const int first = PoolFirstBoardRound(size);
        Advance(0, first, 6);
        SetScores(10, "1", "2");  // a game outside the pool
        clip.CutClearGrid();
        EXPECT_EQ(pool.Setup.DefaultPicks, fresh);
        EXPECT_FALSE(ScoresBlank(10));  // scores are only cleared on the results
    }
    MakePool(16, 0);
    ShowGrid("Results");
    SetScores(10, "1", "2");
    SetScores(50, "3", "4");
    clip.CutClearGrid();
    EXPECT_FALSE(ScoresBlank(10));
    EXPECT_TRUE(ScoresBlank(50));
}

// One lock per grid kind: a pointer to the setup flag and the two-part messages shown for a
// refused clear or paste.
struct LockCase {
    const char* grid;
    int player;
    FixedText<1> SetupFields::*lock;
    const char* clearFirst;
    const char* pasteFirst;
    const char* second;
};

const LockCase kLocks[] = {
    {"Results", 0, &SetupFields::LockResults,
     "The Results grid is locked.  To clear the results, you must unlock the grid first.",
     "The Results grid is locked.  To paste the results, you must unlock the grid first.",
     "You can do this by going to the Tournament menu and unselect the Lock Results option."},
    {"Default", 0, &SetupFields::LockDefaultPicks,
     "The Default Picks grid is locked.  To clear the Default Picks, you must unlock the grid first.",
     "The Default Picks grid is locked.  To paste the Default Picks, you must unlock the grid first.",
     "You can do this by going to the Tournament menu and unselect the Lock Default Picks option."},
    {"Picks", 1, &SetupFields::LockPlayers,
     "The Players grid is locked.  To clear the player picks, you must unlock the grid first.",
     "The Players grid is locked.  To paste the player picks, you must unlock the grid first.",
     "You can do this by going to the Tournament menu and unselect the Lock Players option."},
};

// Each case locks the shown grid after filling it. Cut-clear is refused with its message but still
// copies, so the caption names the source. Paste is refused too, and neither the grid nor
// PoolChanged moves.
TEST_F(GridClipboardTest, LockedGridRefusesCutClearAndPasteButStillCopies) {
    for (const auto& c : kLocks) {
        SCOPED_TRACE(c.grid);
        MakePool(64, 2);
        ShowGrid(c.grid, c.player);
        FillSomePicks(77);
        const auto before = Grid(c.grid, c.player);
        (pool.Setup.*c.lock).SetFlag(true);
        pool.PoolChanged = false;

        EXPECT_FALSE(clip.CutClearGrid());
        EXPECT_EQ(ui.LastBox().text, QString(c.clearFirst) + "\n\n" + c.second);
        EXPECT_EQ(Grid(c.grid, c.player), before);
        EXPECT_EQ(clip.PasteBuffer, before);  // the copy was made all the same
        EXPECT_NE(clip.PasteMenuCaption(), "Paste");

        EXPECT_FALSE(clip.PasteGrid());
        EXPECT_EQ(ui.LastBox().text, QString(c.pasteFirst) + "\n\n" + c.second);
        EXPECT_EQ(Grid(c.grid, c.player), before);
        EXPECT_FALSE(pool.PoolChanged);
        (pool.Setup.*c.lock).SetFlag(false);
    }
}

// A plain "Paste" caption means nothing can be pasted. That is the case at start, after a failed
// copy of the Clear grid, and after SetupGrid lays the board out again, which drops what was
// copied.
TEST_F(GridClipboardTest, NewLayoutOrOtherGridsOfferNothingToPaste) {
    EXPECT_EQ(clip.PasteMenuCaption(), "Paste");
    ShowGrid("Clear");
    EXPECT_FALSE(clip.CopyGrid());
    EXPECT_EQ(clip.PasteMenuCaption(), "Paste");
    ShowGrid("Results");
    clip.CopyGrid();
    board.SetupGrid(64);
    EXPECT_EQ(clip.PasteMenuCaption(), "Paste");
    ShowGrid("Default");
    EXPECT_FALSE(clip.PasteGrid());
}

}  // namespace
}  // namespace kv

namespace kv {
namespace {

class GridClipboardCommandsTest : public test::PickEntryFixture {};

// BindTreeCommands registers the popup commands and the paste-name getter. The click gives player
// 1 code 4 in game 3, and pasting and then clearing player 2 leave that pick in place.
TEST_F(GridClipboardCommandsTest, TreePopupCommandsRunTheClipboard) {
    BoardWidget widget{board.model, board.background};
    BoardEntry boardEntry{widget, board, ctx};
    BoardCommands commands;
    std::function<QString()> pasteGridName;
    boardEntry.BindTreeCommands(commands, pasteGridName);

    ShowGrid("Picks", 1);
    boardEntry.entry.Click(1, 4);
    EXPECT_TRUE(commands.Run("TreeMenu_Copy"));
    EXPECT_EQ(pasteGridName().trimmed(), "Player 1");
    ShowGrid("Picks", 2);
    EXPECT_TRUE(commands.Run("TreeMenu_Paste"));
    EXPECT_EQ(pool.Players.Picks[2], pool.Players.Picks[1]);
    EXPECT_TRUE(commands.Run("TreeMenu_Clear"));
    EXPECT_EQ(Value("Picks", 3, 2), 16);
    EXPECT_EQ(Value("Picks", 3, 1), 4);
}

}  // namespace
}  // namespace kv
