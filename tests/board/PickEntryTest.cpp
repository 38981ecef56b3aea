#include <gtest/gtest.h>

#include "PickEntryFixture.h"
#include "board/PickEntry.h"
#include "core/TournamentStatus.h"

namespace kv {
namespace {

using test::PickEntryFixture;

// The game whose winner label `s >> r` of round r + 1 shows, and the code it takes when the team
// of slot index s wins it.
int PathGame(int s, int round) {
    return FirstGameOfBoardRound(round) + (s >> round);
}
int PathCode(int s, int round) {
    if (round <= 4) return s % 16;
    if (round == 5) return (s >> 4) & 1;
    return s >> 5;
}

class PickEntryTest : public PickEntryFixture {};

struct GridCase {
    const char* grid;
    int player;
};

TEST_F(PickEntryTest, TeamClickedToChampionAndBackOutOnEveryGrid) {
    const GridCase grids[] = {{"Results", 0}, {"Default", 0}, {"Picks", 2}};
    for (const auto& g : grids) {
        for (const int s : {0, 4, 31, 45, 63}) {
            SCOPED_TRACE(QString("%1 slot index %2").arg(g.grid).arg(s).toStdString());
            MakePool(64, 2);
            ShowGrid(g.grid, g.player);
            const QString name = QString("T%1").arg(s + 1, 2, 10, QChar('0'));

            Advance(s, 1, 6);
            for (int r = 1; r <= 6; ++r) {
                EXPECT_EQ(Value(g.grid, PathGame(s, r), g.player), PathCode(s, r)) << "round " << r;
                EXPECT_EQ(entry.LabelText(r + 1, s >> r), name) << "round " << r + 1;
            }
            EXPECT_TRUE(pool.PoolChanged);

            // Clicking it again where it started takes it out of every later round.
            entry.Click(1, s);
            for (int game = 1; game <= kGameCount; ++game)
                EXPECT_EQ(Value(g.grid, game, g.player), UndecidedCode(game)) << "game " << game;
            for (int r = 2; r <= 7; ++r) EXPECT_EQ(Round(r).join(""), "") << "round " << r;
        }
        // The other grids were never written.
        if (QString(g.grid) != "Results") {
            EXPECT_EQ(Value("Results", 3), 16);
        }
        if (QString(g.grid) != "Default") {
            EXPECT_EQ(Value("Default", 3), 16);
        }
        EXPECT_EQ(Value("Picks", 3, 1), 16);
    }
    EXPECT_TRUE(ui.Boxes().isEmpty());
}

TEST_F(PickEntryTest, ChangedFirstRoundWinnerEmptiesTheRoundsItHadWon) {
    ShowGrid("Default");
    Advance(4, 1, 6);
    entry.Click(1, 5);  // the other team of game 3
    EXPECT_EQ(Value("Default", 3), 5);
    for (const int game : {34, 49, 57}) EXPECT_EQ(Value("Default", game), 16) << game;
    EXPECT_EQ(Value("Default", 61), 2);
    EXPECT_EQ(Value("Default", 63), 2);
    EXPECT_EQ(entry.LabelText(2, 2), "T06");  // the new team stands in the next round only
    EXPECT_EQ(entry.LabelText(3, 1), "");
}

TEST_F(PickEntryTest, ChangedSecondRoundWinnerCascadesFromThereOn) {
    ShowGrid("Picks", 1);
    Advance(4, 1, 6);                     // T05 is champion
    entry.Click(1, 6);                    // T07 wins game 4 (the other side of T05's round-2 game)
    EXPECT_EQ(Value("Picks", 34, 1), 4);  // game 4 does not feed anything T05 won
    entry.Click(2, 3);                    // T07 beats T05 in round 2
    EXPECT_EQ(Value("Picks", 3, 1), 4);
    EXPECT_EQ(Value("Picks", 4, 1), 6);
    EXPECT_EQ(Value("Picks", 34, 1), 6);
    for (const int game : {49, 57}) EXPECT_EQ(Value("Picks", game, 1), 16) << game;
    EXPECT_EQ(Value("Picks", 61, 1), 2);
    EXPECT_EQ(Value("Picks", 63, 1), 2);
}

TEST_F(PickEntryTest, ReplacedWinnerThatWonNothingLaterLeavesLaterRoundsAlone) {
    ShowGrid("Results");
    entry.Click(1, 4);  // T05 wins game 3
    entry.Click(1, 6);  // T07 wins game 4
    entry.Click(2, 3);  // T07 wins game 34
    entry.Click(1, 5);  // T06 replaces T05 in game 3: T07 still stands in round 3
    EXPECT_EQ(Value("Results", 3), 5);
    EXPECT_EQ(Value("Results", 34), 6);
    EXPECT_EQ(entry.LabelText(3, 1), "T07");
}

TEST_F(PickEntryTest, UnpickInTheMiddleEmptiesOnlyLaterRounds) {
    ShowGrid("Results");
    Advance(20, 1, 5);        // T21 through the semifinal: stands in round 6
    entry.Click(3, 20 >> 2);  // click it in round 3 where it already stands in round 4
    EXPECT_EQ(Value("Results", PathGame(20, 1)), 4);
    EXPECT_EQ(Value("Results", PathGame(20, 2)), 4);
    EXPECT_EQ(Value("Results", PathGame(20, 3)), 16);
    EXPECT_EQ(Value("Results", PathGame(20, 4)), 16);
    EXPECT_EQ(Value("Results", 61), 2);
    EXPECT_EQ(entry.LabelText(3, 20 >> 2), "T21");
}

TEST_F(PickEntryTest, EmptyLabelsByesAndHiddenRoundsIgnoreClicks) {
    pool.Pairings.TeamNames[1].Set("BYE");
    pool.Pairings.TeamNames[10].Set("");
    ShowGrid("Results");
    entry.Click(1, 0);   // its opponent is a bye
    entry.Click(1, 1);   // the bye itself
    entry.Click(1, 10);  // empty label
    entry.Click(1, 11);  // opponent of an empty label is a real team: allowed
    entry.Click(2, 0);   // empty round-2 label
    EXPECT_EQ(Value("Results", 1), 16);
    EXPECT_EQ(Value("Results", 6), 11);
    EXPECT_EQ(Value("Results", 33), 16);
    EXPECT_FALSE(entry.PressTeam(1, 0));
    EXPECT_FALSE(entry.PressTeam(1, 10));

    MakePool(16, 0);
    ShowGrid("Results");
    const auto before = pool.Pairings.GameResults;
    entry.Click(1, 0);  // round 1 and 2 are hidden in a 16-team pool
    entry.Click(2, 0);
    EXPECT_EQ(pool.Pairings.GameResults, before);
    EXPECT_TRUE(ui.Boxes().isEmpty());
}

TEST_F(PickEntryTest, GridsWithoutEntryIgnoreClicks) {
    const auto before = pool.Setup.DefaultPicks;
    for (const char* grid : {"Clear", "WebSites"}) {
        ShowGrid(grid);
        entry.Click(1, 0);
    }
    ShowGrid("Picks", 3);  // no such player
    entry.Click(1, 0);
    EXPECT_EQ(pool.Setup.DefaultPicks, before);
    EXPECT_FALSE(pool.PoolChanged);
}

TEST_F(PickEntryTest, PlayInWinnerCaptionIsClickedLikeAnyTeam) {
    pool.Pairings.TeamNames[1].Set("PLAY/IN");
    ShowGrid("Results");
    entry.Click(1, 1);
    EXPECT_EQ(Value("Results", 1), 1);
    EXPECT_EQ(entry.LabelText(2, 0), "PLAY/IN");
}

TEST_F(PickEntryTest, EveryPoolSizeFromItsFirstRoundToTheChampionAndBack) {
    for (const int size : {64, 32, 16, 8, 4, 2}) {
        const int first = PoolFirstBoardRound(size);
        const int spacing = 64 / size;
        for (const int s : {0, 64 - spacing}) {
            SCOPED_TRACE(QString("pool %1 slot index %2").arg(size).arg(s).toStdString());
            MakePool(size, 1);
            ShowGrid("Picks", 1);
            const auto folded = pool.Players.Picks[1];
            const QString name = QString("T%1").arg(s + 1, 2, 10, QChar('0'));
            // The pool's first round shows its teams.
            EXPECT_EQ(entry.LabelText(first, s >> (first - 1)), name);

            Advance(s, first, 6);
            EXPECT_EQ(entry.LabelText(7, 0), name);
            for (int r = first; r <= 6; ++r) EXPECT_EQ(Value("Picks", PathGame(s, r), 1), PathCode(s, r)) << r;

            entry.Click(first, s >> (first - 1));
            EXPECT_EQ(pool.Players.Picks[1], folded);  // the fold of earlier games is untouched
            for (int r = first + 1; r <= 7; ++r) EXPECT_EQ(Round(r).join(""), "") << r;
        }
    }
}

TEST_F(PickEntryTest, ChampionUnpickZeroesTheTieBreakerOnlyWhenTheBoxIsShown) {
    for (const int method : {1, 0}) {
        MakePool(4, 1);
        pool.Setup.TieBreakers = {0, static_cast<int16_t>(method), 0};
        pool.Players.Picks[1][63] = 150;
        ShowGrid("Picks", 1);
        Advance(16, 5, 6);  // slot 17 wins game 61 and the final
        EXPECT_EQ(Value("Picks", 63, 1), 0);
        entry.Click(6, 0);  // it already is champion: un-pick
        EXPECT_EQ(Value("Picks", 63, 1), 2);
        EXPECT_EQ(Value("Picks", 61, 1), 1);
        EXPECT_EQ(pool.Players.Picks[1][63], method == 1 ? 0 : 150);
    }
}

// Locks.

struct PickLockCase {
    const char* grid;
    int player;
    FixedText<1> SetupFields::*lock;
};

const PickLockCase kPickLocks[] = {
    {"Results", 0, &SetupFields::LockResults},
    {"Default", 0, &SetupFields::LockDefaultPicks},
    {"Picks", 1, &SetupFields::LockPlayers},
};

TEST_F(PickEntryTest, LockedGridRefusesPressClickAndDropWithItsMessage) {
    for (const auto& c : kPickLocks) {
        SCOPED_TRACE(c.grid);
        MakePool(64, 1);
        ShowGrid(c.grid, c.player);
        Advance(4, 1, 2);
        const auto before = Grid(c.grid, c.player);
        pool.PoolChanged = false;
        (pool.Setup.*c.lock).SetFlag(true);
        const int boxesBefore = static_cast<int>(ui.Boxes().size());

        // The press shows the message once; the click after it changes nothing.
        EXPECT_FALSE(entry.PressTeam(1, 5));
        entry.Click(1, 5);
        ASSERT_EQ(ui.Boxes().size(), boxesBefore + 1);
        EXPECT_EQ(ui.LastBox().text, PickEntry::LockMessage(c.grid));

        // A click that no press tested first (a replay) is refused too, with the message.
        entry.GridLocked = false;
        entry.Click(1, 4);
        ASSERT_EQ(ui.Boxes().size(), boxesBefore + 2);
        EXPECT_EQ(ui.LastBox().text, PickEntry::LockMessage(c.grid));

        // A drag from the champion label has no press test: its drop is refused.
        entry.GridLocked = false;
        entry.BeginTeamDrag(7, 0);
        entry.DropTeam(1, 4);
        ASSERT_EQ(ui.Boxes().size(), boxesBefore + 3);

        EXPECT_EQ(Grid(c.grid, c.player), before);
        EXPECT_FALSE(pool.PoolChanged);
        (pool.Setup.*c.lock).SetFlag(false);
    }
    EXPECT_EQ(PickEntry::LockMessage("Results"),
              "The Results grid is locked.  To modify the results, you must unlock the grid first.\n\nYou can do this "
              "by going to the Tournament menu and unselect the Lock Results option.");
    EXPECT_EQ(PickEntry::LockMessage("Picks"),
              "The Players grid is locked.  To modify player picks, you must unlock the grid first.\n\nYou can do "
              "this by going to the Tournament menu and unselect the Lock Players option.");
    EXPECT_EQ(PickEntry::LockMessage("Default"),
              "The Default Picks grid is locked.  To modify the default picks, you must unlock the grid first.\n\nYou "
              "can do this by going to the Tournament menu and unselect the Lock Default Picks option.");
}

TEST_F(PickEntryTest, LockOfAnotherGridDoesNotHoldThisOneBack) {
    pool.Setup.LockResults.SetFlag(true);
    pool.Setup.LockPlayers.SetFlag(true);
    ShowGrid("Default");
    EXPECT_TRUE(entry.PressTeam(1, 4));
    entry.Click(1, 4);
    EXPECT_EQ(Value("Default", 3), 4);
    EXPECT_TRUE(ui.Boxes().isEmpty());
}

// Favourite team.

TEST_F(PickEntryTest, FavouriteTeamWinningAResultDingsAndCheers) {
    pool.Setup.RoundNames[0].Set("First Round");
    pool.Setup.RoundNames[1].Set("Second Round");
    ctx.settings.FavoriteTeam = "  t05 ";
    ctx.settings.FavoriteTeamMessages = "Y";
    ShowGrid("Results");
    entry.Click(1, 4);
    entry.Click(2, 2);
    ASSERT_EQ(ui.Boxes().size(), 2);
    EXPECT_EQ(ui.Boxes()[0].title, "Hooray!!");
    EXPECT_EQ(ui.Boxes()[0].icon, BoxIcon::Warning);
    EXPECT_EQ(ui.Boxes()[0].buttons, BoxButtons::Ok);
    EXPECT_EQ(ui.Boxes()[0].text, "T05 won their First Round game!!");
    EXPECT_EQ(ui.Boxes()[1].text, "T05 won their Second Round game!!");
    EXPECT_EQ(ui.playedSounds.size(), 2);
    EXPECT_TRUE(ui.playedSounds.value(0).contains("DING", Qt::CaseInsensitive));

    entry.Click(2, 2);  // un-pick: no cheering
    entry.Click(1, 5);  // another team
    ShowGrid("Default");
    entry.Click(1, 4);  // not the results
    ctx.settings.FavoriteTeamMessages = "N";
    ShowGrid("Results");
    entry.Click(1, 4);
    EXPECT_EQ(ui.Boxes().size(), 2);
    EXPECT_EQ(ui.playedSounds.size(), 2);
}

// Round-by-round entry.

TEST_F(PickEntryTest, RoundByRoundPickBeyondTheLimitIsStoredWithAdvice) {
    pool.Setup.EntryStyle.Set("Y");
    pool.Setup.RoundsAtATime = 0;
    ShowGrid("Picks", 1);
    entry.Click(1, 4);
    EXPECT_TRUE(ui.Boxes().isEmpty());
    entry.Click(1, 6);
    entry.Click(2, 2);  // a round-2 game: beyond one round at a time
    EXPECT_EQ(Value("Picks", 34, 1), 4);
    ASSERT_EQ(ui.Boxes().size(), 1);
    EXPECT_EQ(ui.LastBox().text,
              "You have selected Round-By-Round entry (1 rounds at a time) but you have made a selection beyond "
              "this number of rounds.\r\n\r\nYou should either remove this selection or change your entry settings to "
              "accomodate entering more than the number of rounds you currently have defined.\r\n\r\nIf you are trying "
              "to move on the next round, you should do so using the Repick Pool option found under the Tools menu.");
    entry.Click(2, 2);  // an un-pick stores no decided code: no advice
    EXPECT_EQ(ui.Boxes().size(), 1);
}

TEST_F(PickEntryTest, RoundByRoundResultsCompleteUpToTheLimitAskForTheRepickPool) {
    MakePool(32, 0);  // first board round 2, so with two rounds at a time the limit is round 3
    pool.Setup.EntryStyle.Set("Y");
    pool.Setup.RoundsAtATime = 1;
    ShowGrid("Results");
    for (int i = 0; i < 32; i += 2) entry.Click(2, i);  // every game of the pool's first round
    for (int i = 0; i < 14; i += 2) entry.Click(3, i);  // round 3 but for its last game
    EXPECT_TRUE(ui.Boxes().isEmpty());
    EXPECT_DOUBLE_EQ(TournamentProgress(pool), 2.5);

    entry.Click(3, 14);  // completes round 3: message B
    ASSERT_EQ(ui.Boxes().size(), 1);
    EXPECT_EQ(ui.LastBox().text,
              "You have selected Round-By-Round entry (2 rounds at a time) so it is now time to create the Repick Pool "
              "to move on to the next round.\r\n\r\nThis option (Create RePick Pool) can be found under the Tools "
              "menu.");
    entry.Click(3, 15);  // a changed result up to the limit: message B again
    ASSERT_EQ(ui.Boxes().size(), 2);
    EXPECT_EQ(ui.LastBox().text, ui.Boxes()[0].text);

    entry.Click(4, 0);  // the first result after the limit: progress 3.5, message A
    ASSERT_EQ(ui.Boxes().size(), 3);
    EXPECT_TRUE(ui.LastBox().text.contains("beyond this number of rounds"));
}

// Small helpers.

TEST(PickEntrySlotsTest, NextRoundAndOpponentSlots) {
    EXPECT_EQ(PickEntry::NextRoundSlot(1, 63), 31);
    EXPECT_EQ(PickEntry::NextRoundSlot(6, 1), 0);
    EXPECT_EQ(PickEntry::NextRoundSlot(2, 32), 0);  // outside the round
    EXPECT_EQ(PickEntry::NextRoundSlot(7, 0), 0);
    EXPECT_EQ(PickEntry::OpponentSlot(4), 5);
    EXPECT_EQ(PickEntry::OpponentSlot(5), 4);
}

}  // namespace
}  // namespace kv
