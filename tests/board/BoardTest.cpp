/*
 * Tests how Board fills its label model from the pool for each grid: Clear, Results, Default and a
 * player's Picks. It also covers how picks are coloured against the results, how an edit outside a
 * fill behaves, the offer to update the history file, clearing, the tie-breaker box, refresh
 * steps, the copy buffer and the verification flash. The BoardFill fixture builds a pool, creates
 * the labels, refreshes and shows the pairings view, in that order. Show then picks a grid and a
 * player and redraws. Fills themselves must never mark the pool changed.
 */
#include <gtest/gtest.h>

#include "BoardFixtures.h"
#include "FakeUserInterface.h"
#include "board/Board.h"
#include "core/AppContext.h"

namespace kv {
namespace {

using test::Advance;
using test::FakeUserInterface;
using test::MakeBoardPool;

class BoardFill : public ::testing::Test {
protected:
    // MakeBoardPool comes first, so the labels and layout are built for the new pool.
    void Lay(int size, int players = 0) {
        MakeBoardPool(ctx.pool, size, players);
        board.InitBracketLabels();
        board.RefreshMainWindow();
        board.ShowPairingsView();
    }
    // Both context fields must be set before ShowSelectedGrid reads them.
    void Show(const QString& grid, int player = 0) {
        ctx.CurrentGrid = grid;
        ctx.SelectedPlayer = player;
        board.ShowSelectedGrid();
    }
    QString Text(int round, int index) const { return board.model.TeamText(round, index); }

    FakeUserInterface ui;
    AppContext ctx{ui};
    Board board{ctx};
};

TEST_F(BoardFill, ClearGridShowsTheTeamsOfEverySizeInItsFirstRound) {
    struct Case {
        int size;
        int round;
    };
    // Each pool size starts in its own first round: 64 in round 1 and 2 in round 6.
    for (const Case c : {Case{64, 1}, Case{32, 2}, Case{16, 3}, Case{8, 4}, Case{4, 5}, Case{2, 6}}) {
        SCOPED_TRACE(c.size);
        Lay(c.size);
        EXPECT_EQ(ctx.CurrentGrid, "Clear");
        const int spacing = 64 / c.size;
        // Label i of the pool's first round shows compact slot 1 + i * spacing (the 2-team pool
        // shows slots 1 and 33).
        for (int i = 0; i < PanelsInRound(c.round); ++i) {
            // For size 16 in round 3, label 1 shows slot 1 + 1 * 4 = 5.
            EXPECT_EQ(Text(c.round, i), QString("T%1").arg(1 + i * spacing));
            EXPECT_TRUE(board.model.Panel(c.round, i).seedVisible);
            // The seed restarts every 16 slots. For size 16, label 5 gives ((20 % 16) / 4) + 1 =
            // 2.
            EXPECT_EQ(board.model.Panel(c.round, i).seedText, QString::number(((i * spacing) % 16) / spacing + 1));
            EXPECT_EQ(board.model.TeamColour(c.round, i), kLabelBlack);
        }
        for (int round = c.round + 1; round <= 7; ++round) {
            for (int i = 0; i < PanelsInRound(round); ++i) EXPECT_EQ(Text(round, i), "");
        }
        EXPECT_EQ(board.model.champion.text, "Champion");
        EXPECT_FALSE(ctx.pool.PoolChanged);
    }
}

TEST_F(BoardFill, NamesAndSeedsShowAsStored) {
    MakeBoardPool(ctx.pool, 64);
    ctx.pool.Pairings.TeamNames[4].Set("Texas A&M");
    // A stored seed of 0 shows as an empty seed label.
    ctx.pool.Pairings.TeamSeeds[5] = 0;
    board.RefreshMainWindow();
    board.ShowPairingsView();
    // The name is shown as stored, ampersand included.
    EXPECT_EQ(Text(1, 4), "Texas A&M");
    EXPECT_EQ(board.model.Panel(1, 5).seedText, "");
    EXPECT_EQ(board.model.Panel(1, 6).seedText, "7");
}

TEST_F(BoardFill, ResultsGridShowsWinnersInBlackAndTheTieBreaker) {
    Lay(64);
    auto& results = ctx.pool.Pairings.GameResults;
    // Position 5 is advanced through game 57, so slot 6 fills rounds 2 to 5 of region 1.
    Advance(results, 57, 5);  // region 1's champion: position 5 (slot 6)
    Advance(results, 61, 0);
    Advance(results, 63, 0);
    // The last result entry holds the tie-breaker total, 143, not a team code.
    results[63] = 143;
    Show("Results");
    EXPECT_EQ(Text(2, 2), "T6");
    EXPECT_EQ(Text(5, 0), "T6");
    EXPECT_EQ(Text(6, 0), "T6");
    EXPECT_EQ(Text(7, 0), "T6");
    EXPECT_EQ(Text(2, 0), "");  // undecided shows nothing
    EXPECT_EQ(Text(6, 1), "");
    EXPECT_EQ(board.model.tieBreaker.text, "143");
    EXPECT_TRUE(board.model.tieBreaker.visible);
    // The champion the grid was drawn with is remembered. Later edits are compared against it.
    EXPECT_EQ(board.LastChampionShown, "T6");
    for (int round = 2; round <= 7; ++round) {
        // Results are facts, so every winner shows black.
        for (int i = 0; i < PanelsInRound(round); ++i) EXPECT_EQ(board.model.TeamColour(round, i), kLabelBlack);
    }
    // The codes shown in rounds 5 and 6 and for the champion are kept for later edits.
    EXPECT_EQ(board.Round5Codes[0], 5);
    EXPECT_EQ(board.Round6Codes[0], 0);
    EXPECT_EQ(board.ChampionCode, 0);
    EXPECT_FALSE(ctx.pool.PoolChanged);
}

TEST_F(BoardFill, DefaultGridResolvesTheFinalThroughItsOwnRegionalChampions) {
    Lay(64);
    auto& defaults = ctx.pool.Setup.DefaultPicks;
    // Position 15 of region 4 is slot 49 + 15 = 64.
    Advance(defaults, 60, 15);  // region 4: slot 64
    Advance(defaults, 62, 1);
    Advance(defaults, 63, 1);
    Show("Default");
    EXPECT_EQ(Text(6, 1), "T64");
    EXPECT_EQ(Text(7, 0), "T64");
    // The results know nothing of it.
    Show("Results");
    // The Default picks must not leak into the Results grid.
    EXPECT_EQ(Text(7, 0), "");
}

TEST_F(BoardFill, PlayersPicksAreColouredAgainstTheResults) {
    Lay(64, 2);
    auto& picks = ctx.pool.Players.Picks[2];
    auto& results = ctx.pool.Pairings.GameResults;
    Advance(picks, 49, 0);  // position 0 through games 1, 33, 49
    // Code 1 in game 1 goes against position 0, so slot 1 lost at once.
    results[0] = 1;          // ... but it lost its first game
    results[1] = 2;
    picks[1] = 2;            // right pick of game 2
    picks[2] = 4;            // unplayed game 3
    ctx.settings.CarryForwardWrongPicks = "Y";
    Show("Picks", 2);
    EXPECT_EQ(Text(2, 0), "T1");
    // Slot 1 lost its first game, so the round-2 pick is red. The right pick of game 2 is black,
    // and the unplayed game 3 is blue.
    EXPECT_EQ(board.model.TeamColour(2, 0), kLabelRed);
    EXPECT_EQ(board.model.TeamColour(2, 1), kLabelBlack);
    EXPECT_EQ(board.model.TeamColour(2, 2), kLabelBlue);
    // With carry-forward on, every later pick of the team that lost is red as well.
    EXPECT_EQ(board.model.TeamColour(3, 0), kLabelRed);
    EXPECT_EQ(board.model.TeamColour(4, 0), kLabelRed);

    ctx.settings.CarryForwardWrongPicks = "N";
    ctx.CurrentGrid = "Clear";
    Show("Picks", 2);
    // With carry-forward off, the same later picks count as undecided and show blue.
    EXPECT_EQ(board.model.TeamColour(3, 0), kLabelBlue);
    EXPECT_EQ(board.model.TeamColour(4, 0), kLabelBlue);

    // Player 1 has nothing picked: no colour of player 2 may carry into the empty labels.
    Show("Picks", 1);
    // Player 1 picked nothing in round 3, so that label must end up empty.
    EXPECT_EQ(Text(3, 0), "");
    EXPECT_FALSE(ctx.pool.PoolChanged);
}

TEST_F(BoardFill, PicksOfAPlayerOutsideTheTableShowNothing) {
    Lay(64, 1);
    Advance(ctx.pool.Players.Picks[1], 57, 3);
    // Player 5 has no row, so only the pool's own teams show.
    Show("Picks", 5);
    EXPECT_EQ(Text(5, 0), "");
    EXPECT_EQ(Text(1, 0), "T1");
}

TEST_F(BoardFill, TwoTeamPoolChampionIsBlackWhenRight) {
    Lay(2, 1);
    ctx.pool.Pairings.GameResults[62] = 1;
    // Code 1 in game 63 picks the second team, T33. The pick matches the result, so it shows
    // black.
    ctx.pool.Players.Picks[1][62] = 1;
    Show("Picks", 1);
    EXPECT_EQ(Text(6, 0), "T1");
    EXPECT_EQ(Text(6, 1), "T33");
    EXPECT_EQ(Text(7, 0), "T33");
    EXPECT_EQ(board.model.TeamColour(7, 0), kLabelBlack);
}

TEST_F(BoardFill, AnEditOutsideAFillMarksThePoolChangedAndColours) {
    Lay(64, 1);
    ctx.pool.Pairings.GameResults[0] = 1;
    Show("Picks", 1);
    EXPECT_FALSE(ctx.pool.PoolChanged);
    int advice = 0;
    // Round-by-round entry is on, so an edit asks for the limit check of the round edited.
    board.checkRoundByRoundLimit = [&](int round) { advice = round; };
    ctx.pool.Setup.EntryStyle.Set("Y");
    // What a click on slot 1 does: store the code, then change the label.
    board.SetShownCode(2, 0, 0);
    board.SetTeamText(2, 0, "T1");
    EXPECT_TRUE(ctx.pool.PoolChanged);
    // The edit is coloured against game 1, which slot 1 lost, so it shows red.
    EXPECT_EQ(board.model.TeamColour(2, 0), kLabelRed);
    // The round passed is 1, the round of game 1, while the label edited sits in round 2.
    EXPECT_EQ(advice, 1);
}

TEST_F(BoardFill, ANewChampionOnTheResultsOffersTheHistoryUpdateOnce) {
    Lay(64);
    bool historyFile = true;
    QString offered;
    board.templateNamesHistoryFile = [&] { return historyFile; };
    board.offerHistoryUpdate = [&](const QString& champion) { offered = champion; };
    Advance(ctx.pool.Pairings.GameResults, 57, 0);
    Advance(ctx.pool.Pairings.GameResults, 61, 0);
    Advance(ctx.pool.Pairings.GameResults, 63, 0);
    // A fill only draws, so no box is shown even with a new champion.
    Show("Results");  // redrawing never asks
    EXPECT_TRUE(ui.Boxes().isEmpty());

    board.SetShownCode(7, 0, 1);
    ui.QueueAnswer(MsgYes);
    // T49 differs from the champion drawn, T1, and the template names a history file, so the
    // question is asked once, with a beep.
    board.SetTeamText(7, 0, "T49");
    ASSERT_EQ(ui.Boxes().size(), 1);
    EXPECT_EQ(ui.LastBox().text, "Would you like to update the Tournament History file?");
    EXPECT_EQ(ui.LastBox().title, "Save Tournament History");
    EXPECT_EQ(ui.beeps, 1);
    EXPECT_EQ(offered, "T49");

    // Back to the champion that the grid was drawn with: no question.
    board.SetTeamText(7, 0, "T1");
    EXPECT_EQ(ui.Boxes().size(), 1);
    // No history file: no question.
    historyFile = false;
    board.SetTeamText(7, 0, "T33");
    EXPECT_EQ(ui.Boxes().size(), 1);
}

TEST_F(BoardFill, ClearBracketKeepsThePoolsFirstRound) {
    Lay(16, 1);
    Advance(ctx.pool.Players.Picks[1], 57, 0);
    Show("Picks", 1);
    EXPECT_EQ(Text(4, 0), "T1");
    // For a 16-team pool, PICKS keeps round 3 and empties every later round. It also resets the
    // tie-breaker to "0".
    board.ClearBracket("PICKS");
    EXPECT_EQ(Text(3, 0), "T1");
    EXPECT_EQ(Text(4, 0), "");
    EXPECT_EQ(Text(5, 0), "");
    EXPECT_EQ(board.model.tieBreaker.text, "0");
    // ALL empties every label, including the first rounds.
    board.ClearBracket("ALL");
    EXPECT_EQ(Text(1, 0), "");
    EXPECT_EQ(Text(3, 0), "");
    EXPECT_FALSE(ctx.pool.PoolChanged);
}

TEST_F(BoardFill, TieBreakerBoxShowsOnlyForTotalPointsTieBreakers) {
    Lay(64);
    ctx.pool.Setup.TieBreakers = {2, 3, 0};
    board.ShowPairingsView();
    // Neither tie-breaker box shows for the list {2, 3, 0}.
    EXPECT_FALSE(board.model.tieBreaker.visible);
    EXPECT_FALSE(board.model.tieBreak2.visible);
    ctx.pool.Setup.TieBreakers = {2, 1, 0};
    // With 1 in the list, even a clear makes the tie-breaker box visible.
    board.ClearBracket("PICKS");
    EXPECT_TRUE(board.model.tieBreaker.visible);
}

TEST_F(BoardFill, RefreshStepsLayOutCaptionAndCount) {
    MakeBoardPool(ctx.pool, 8, 3);
    ctx.pool.Setup.RoundNames[6].Set("Cup Champion");
    board.PasteBufferFull = true;
    board.RefreshMainWindow();
    EXPECT_EQ(board.model.LayoutSize(), 8);
    // A refresh lays the board out again, which voids any copied grid.
    EXPECT_FALSE(board.PasteBufferFull);
    // The champion caption is taken from the seventh round name.
    EXPECT_EQ(board.model.champion.text, "Cup Champion");
    ShowPlayerCount(ctx);
    ASSERT_FALSE(ui.statusTexts.isEmpty());
    EXPECT_EQ(ui.statusTexts.last(), qMakePair(2, QString(" Number of Players: 3")));
    EXPECT_EQ(MainCaption("Korvalt Pro 2002", ctx), "Korvalt Pro 2002 - 2026 Tournament");

    ctx.CurrentGrid = "Results";
    ctx.VerifyMode = "VP";
    board.ShowPairingsView();
    // The pairings view always resets to the Clear grid and leaves verify mode.
    EXPECT_EQ(ctx.CurrentGrid, "Clear");
    EXPECT_EQ(ctx.VerifyMode, "NV");
    // For an 8-team pool, entry 56 is named "R1G1" and entry 62 "R3G1". The last entry is the
    // tie-breaker.
    EXPECT_EQ(ctx.gameCodes[56].Trimmed(), "R1G1");
    EXPECT_EQ(ctx.gameCodes[62].Trimmed(), "R3G1");
    EXPECT_EQ(ctx.gameCodes[63].Trimmed(), "Tie");
}

TEST_F(BoardFill, AnyLayoutVoidsTheCopiedGrid) {
    Lay(32);
    board.PasteBufferFull = true;
    // The copy is voided even though the size is unknown and the layout stays.
    board.SetupGrid(12);  // no such size: nothing moves, the copy is still void
    EXPECT_FALSE(board.PasteBufferFull);
    EXPECT_EQ(board.model.LayoutSize(), 32);
    EXPECT_EQ(board.model.Panel(2, 16).rect.left(), 7455);
}

TEST_F(BoardFill, VerificationFlashShowsThePlaceThreeTimes) {
    Lay(64, 1);
    ctx.VerifyErrorCode = "23";
    ctx.VerifyMode = "VP";
    int finished = 0;
    board.verificationFinished = [&] { ++finished; };
    std::vector<bool> red;
    for (int tick = 0; tick < 6; ++tick) {
        // Error code 23 flashes the panel at round 3, index 2. Odd ticks colour it and even ticks
        // restore it.
        board.AutoFixTick();
        red.push_back(board.model.Panel(3, 2).backColour == kFlashColour);
    }
    EXPECT_EQ(red, (std::vector<bool>{true, false, true, false, true, false}));
    EXPECT_EQ(finished, 0);
    ui.SetMousePointer(PointerHourglass);
    // The seventh tick ends the flash. It calls the callback, leaves verify mode and restores the
    // pointer.
    board.AutoFixTick();
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(ctx.VerifyMode, "NV");
    EXPECT_EQ(ui.MousePointer(), PointerDefault);

    // The tie-breaker box flashes too and keeps the focus afterwards.
    board.FlashCount = 0;
    ctx.VerifyErrorCode = "62";
    bool focused = false;
    board.focusTieBreaker = [&] { focused = true; };
    board.AutoFixTick();
    EXPECT_EQ(board.model.tieBreaker.backColour, kFlashColour);
    // Once the box's flash ends, focus goes to it through the callback.
    for (int tick = 1; tick <= 6; ++tick) board.AutoFixTick();
    EXPECT_EQ(board.model.tieBreaker.backColour, kWindowBackground);
    EXPECT_TRUE(focused);

    // Codes that name no place change nothing.
    for (const char* code : {"70", "", "9", "1x", "133", "50"}) {
        board.FlashCount = 0;
        ctx.VerifyErrorCode = code;
        board.FlashVerifyError();
    }
    for (int round = 2; round <= 7; ++round) {
        for (int i = 0; i < PanelsInRound(round); ++i) EXPECT_EQ(board.model.Panel(round, i).backColour, kButtonFace);
    }
}

}  // namespace
}  // namespace kv
