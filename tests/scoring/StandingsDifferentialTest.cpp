// The fast standings order against the literal algorithms on random pools.
#include <gtest/gtest.h>

#include <random>

#include "FakeUserInterface.h"
#include "StandingsFixture.h"
#include "StandingsReference.h"
#include "core/AppContext.h"
#include "core/Byes.h"
#include "core/TournamentStatus.h"
#include "scoring/BlockScorer.h"
#include "scoring/Standings.h"

namespace kv {
namespace {

using test::ChalkCode;

// Takes rng() modulo n, so the result lies in 0..n-1; n must be at least 1, or the modulo divides
// by zero.
int Random(std::mt19937& rng, int n) {
    return static_cast<int>(rng() % static_cast<unsigned>(n));
}

// The code of side `side` of game g given the codes already in the grid.
int SideCode(const WinnerGrid& grid, int g, int side) {
    // First-round games take a fixed code from ChalkCode whatever the grid holds; games 61 and up
    // use side - 1, giving 0 or 1; every other game copies the grid entry of the game feeding that
    // side, so it must run after its feeders.
    if (g <= 32) return ChalkCode(g, side);
    if (g >= 61) return side - 1;
    return grid[FeedingGame(g, side) - 1];
}

bool Decided(const WinnerGrid& grid, int g) {
    // Each game has its own undecided code, so a game counts as decided only when its entry
    // differs from that game's code.
    return grid[g - 1] != UndecidedCode(g);
}

// A random but consistent bracket over the pool's own games; some picks left undecided.
WinnerGrid RandomPicks(std::mt19937& rng, const WinnerGrid& base, int first) {
    // Starting from the results grid keeps the games before `first` as the pool already has them,
    // so those earlier games still feed the pool's later ones.
    WinnerGrid picks = base;
    for (int g = first; g <= 63; ++g) {
        // About one game in 25 keeps the base grid's entry; later games that read it as a feeder
        // then copy that entry.
        if (Random(rng, 25) == 0) continue;  // no pick
        // Games run in ascending order, so each feeder is filled before the game that reads it,
        // and a pick names a team that the same bracket advanced.
        picks[g - 1] = static_cast<int16_t>(SideCode(picks, g, 1 + Random(rng, 2)));
        if (g <= 60 && picks[g - 1] == kRegionalUndecided && g > 32) picks[g - 1] = kRegionalUndecided;
    }
    return picks;
}

Pool RandomPool(std::mt19937& rng, bool largeTotals) {
    const int sizes[] = {2, 4, 8, 16, 32, 64};
    // One of six sizes, chosen with equal chance.
    const int size = sizes[Random(rng, 6)];
    const int first = PoolFirstGame(size);
    // Byes only for pools of 8 or more, and then half the time: 0 to size/4 bye games, e.g. 0..4
    // for a 16-team pool.
    const int byeGames = size >= 8 && Random(rng, 2) ? Random(rng, size / 4 + 1) : 0;
    // The tournament size drops by one team per bye game.
    Pool pool = test::MakeFixturePool(size, size - byeGames);
    for (int slot = 1; slot <= 64; ++slot)
        if (IsCompactSlot(size, slot)) pool.Pairings.TeamSeeds[slot - 1] = static_cast<int16_t>(Random(rng, 17));
    // The second slot of each of the first byeGames first-round pairings becomes a bye with seed
    // 0.
    for (int j = 0; j < byeGames; ++j) test::SetTeam(pool, PoolFirstRoundSlots(size, j)[1], "BYE", 0);

    SetupRecord& s = pool.Setup;
    // Standard scoring is on three times in four; seed and underdog scoring each half the time.
    test::SetFlag(s.UseStandardScoring, Random(rng, 4) ? "Y" : "N");
    test::SetFlag(s.UseSeedScoring, Random(rng, 2) ? "Y" : "N");
    test::SetFlag(s.UseUnderdogScoring, Random(rng, 2) ? "Y" : "N");
    s.SeedScoringMethod = static_cast<int16_t>(Random(rng, 6));
    test::SetFlag(s.UnderdogMethod, Random(rng, 2) ? "R" : "S");
    test::SetFlag(s.UnderdogSeedSource, Random(rng, 2) ? "P" : "G");
    // TieBreakersOff is 1 one time in four; TieBreakTiming is 1 two times in three.
    s.TieBreakersOff = static_cast<int16_t>(Random(rng, 4) == 0);
    s.TieBreakTiming = static_cast<int16_t>(Random(rng, 3) != 0);
    for (auto& code : s.TieBreakers) code = static_cast<int16_t>(Random(rng, 9));
    // Half of the pools under 64 teams count the games before them, e.g. 48 for a 16-team pool;
    // full pools never do.
    s.GamesPlayedBefore = static_cast<int16_t>(size < 64 && Random(rng, 2) ? 64 - size : 0);

    // Large-total pools keep 1..8 players; the others get 1..60.
    const int players = largeTotals ? 1 + Random(rng, 8) : 1 + Random(rng, 60);
    const WinnerGrid base = test::ResultsGrid(pool);
    // A few brackets shared by many players make equal totals and equal tie-break values common.
    std::vector<WinnerGrid> brackets;
    // The bound is drawn again at every test, so at least one bracket and at most five are made.
    for (int i = 0; i < 1 + Random(rng, 5); ++i) brackets.push_back(RandomPicks(rng, base, first));
    for (int p = 0; p < players; ++p) {
        const WinnerGrid picks =
            Random(rng, 3) ? brackets[Random(rng, static_cast<int>(brackets.size()))] : RandomPicks(rng, base, first);
        const int row = test::AddPlayer(pool, "P", picks);
        // Entry 64, past the 63 games, gets 100, 110, 120, 130 or 140.
        pool.Players.Picks[row][63] = static_cast<int16_t>(100 + Random(rng, 5) * 10);
        if (Random(rng, 3) == 0)
            pool.Players.PointAdjustments[row] = {Random(rng, 7) - 3, Random(rng, 3) - 1, Random(rng, 3)};
        // Large-total pools set the first adjustment to 50000, 75000 or 100000; the first test
        // checks MaxPoints against 50000.
        if (largeTotals) pool.Players.PointAdjustments[row][0] = 50000 + Random(rng, 3) * 25000;
        if (s.GamesPlayedBefore > 0) {
            // Carried points and carried correct picks are set only when earlier games are
            // counted.
            pool.Players.CarriedPoints[row] = {Random(rng, 4), Random(rng, 3), Random(rng, 2)};
            for (auto& c : pool.Players.CarriedCorrectPicks[row]) c = static_cast<int16_t>(Random(rng, 3));
        }
    }
    AdvanceByes(pool, 1, 0);

    // Results: a consistent bracket decided up to a random game of the pool.
    WinnerGrid& results = pool.Pairings.GameResults;
    // decideUpTo runs from first - 1, which decides no game, to 63, e.g. first 49 gives 48..63.
    const int decideUpTo = first - 1 + Random(rng, 64 - first + 1);
    for (int g = first; g <= decideUpTo; ++g) {
        // Entries that are already decided at this point are left as they are.
        if (Decided(results, g)) continue;  // a bye
        // A later game stays undecided until both its feeders are decided, so the results stay a
        // consistent bracket.
        if (g > 32 && (!Decided(results, FeedingGame(g, 1)) || !Decided(results, FeedingGame(g, 2)))) continue;
        results[g - 1] = static_cast<int16_t>(SideCode(results, g, 1 + Random(rng, 2)));
    }
    // Entry 64 of the results is 0 or 130, half the time each.
    results[63] = static_cast<int16_t>(Random(rng, 2) ? 0 : 130);
    return pool;
}

// A third of the players get picks no bracket holds: codes out of range, and teams that cannot
// reach the game.
void ScramblePicks(Pool& pool, std::mt19937& rng) {
    // Players are rows 1..PlayerCount.
    for (int p = 1; p <= pool.Players.PlayerCount; ++p) {
        // Only about one player in three is changed.
        if (Random(rng, 3) != 0) continue;
        auto& picks = pool.Players.Picks[p];
        for (int g = 1; g <= 63; ++g) {
            // One game in four is overwritten: games up to 60 get a code in -2..19, games 61 to 63
            // get one in -1..4.
            if (Random(rng, 4) == 0)
                picks[g - 1] = static_cast<int16_t>(g <= 60 ? Random(rng, 22) - 2 : Random(rng, 6) - 1);
        }
    }
}

// Copies of the pool's players, enough that the players fill several blocks of the block scorer.
void AddCopies(Pool& pool, std::mt19937& rng, int count) {
    // The count is taken before the loop, so copies are made only from the players the pool
    // started with; the pool needs at least one player, or Random gets 0.
    const int existing = pool.Players.PlayerCount;
    for (int k = 0; k < count; ++k) {
        const int from = 1 + Random(rng, existing);
        // The source row is taken by value before AddPlayer grows the player arrays.
        const WinnerGrid picks = pool.Players.Picks[from];
        const auto adjustments = pool.Players.PointAdjustments[from];
        const auto carried = pool.Players.CarriedPoints[from];
        const auto carriedPicks = pool.Players.CarriedCorrectPicks[from];
        const int row = test::AddPlayer(pool, "C", picks);
        pool.Players.Picks[row] = picks;
        // Entry 64 gets a fresh value in 90..149, so copies need not agree with their source
        // there.
        pool.Players.Picks[row][63] = static_cast<int16_t>(90 + Random(rng, 60));
        pool.Players.PointAdjustments[row] = adjustments;
        pool.Players.CarriedPoints[row] = carried;
        pool.Players.CarriedCorrectPicks[row] = carriedPicks;
    }
}

// Every member of two standings rows.
void ExpectSameRow(const StandingsRow& a, const StandingsRow& b) {
    EXPECT_EQ(a.PlayerID, b.PlayerID);
    EXPECT_EQ(a.PlayerInfo1, b.PlayerInfo1);
    EXPECT_EQ(a.PlayerInfo2, b.PlayerInfo2);
    EXPECT_EQ(a.PlayerInfo3, b.PlayerInfo3);
    EXPECT_EQ(a.PlayerInfo4, b.PlayerInfo4);
    EXPECT_EQ(a.PlayerInfo5, b.PlayerInfo5);
    EXPECT_EQ(a.SeedPoints, b.SeedPoints);
    EXPECT_EQ(a.UnderdogPoints, b.UnderdogPoints);
    EXPECT_EQ(a.StandardPoints, b.StandardPoints);
    EXPECT_EQ(a.TotalPoints, b.TotalPoints);
    EXPECT_EQ(a.Prediction, b.Prediction);
    EXPECT_EQ(a.TieBreakValue, b.TieBreakValue);
    EXPECT_EQ(a.Place, b.Place);
    EXPECT_EQ(a.PickedChampion, b.PickedChampion);
    EXPECT_EQ(a.RoundPicks, b.RoundPicks);
    EXPECT_EQ(a.PossibleStandardPoints, b.PossibleStandardPoints);
    EXPECT_EQ(a.PossibleSeedPoints, b.PossibleSeedPoints);
    EXPECT_EQ(a.PossibleUnderdogPoints, b.PossibleUnderdogPoints);
    EXPECT_EQ(a.PossiblePoints, b.PossiblePoints);
    EXPECT_EQ(a.PickPercentage, b.PickPercentage);
    EXPECT_EQ(a.PlayerIndex, b.PlayerIndex);
}

TEST(StandingsDifferential, RandomPoolsMatchTheReference) {
    test::FakeUserInterface ui;
    AppContext ctx(ui);
    // A fixed seed makes every run draw the same pools, so a failing iteration can be run again.
    std::mt19937 rng(20261213);
    int tiedRows = 0;
    for (int iteration = 0; iteration < 400; ++iteration) {
        SCOPED_TRACE(iteration);
        // Every tenth pool uses large totals.
        const bool large = iteration % 10 == 0;
        Pool pool = RandomPool(rng, large);
        const char types[] = {'C', 'P', 'A'};
        StandingsState state;
        // The standings type cycles through C, P and A.
        state.StandingsType = types[iteration % 3];
        ASSERT_TRUE(CalculateStandings(pool, ctx, state));
        const std::vector<StandingsRow> ref = test::ReferenceRows(pool, state.StandingsType);
        ASSERT_EQ(ref.size(), state.StandingsRows.size());
        for (size_t r = 0; r < ref.size(); ++r) {
            // The row order, the place texts and the totals must match the reference row by row.
            ASSERT_EQ(state.StandingsRows[r].PlayerIndex, ref[r].PlayerIndex) << "row " << r + 1;
            ASSERT_EQ(state.StandingsRows[r].Place, ref[r].Place) << "row " << r + 1;
            ASSERT_EQ(state.StandingsRows[r].TotalPoints, ref[r].TotalPoints);
            // A place text holding 't' marks a shared place.
            if (ref[r].Place.contains('t')) ++tiedRows;
        }
        if (large) {
            EXPECT_GE(state.MaxPoints, 50000);
        }

        // The configurable standings sort on the same rows.
        StandingsSortKeys keys;
        // Each key gets a code in 0..24 and a random direction.
        for (auto& key : keys) {
            key.Code = Random(rng, 25);
            key.Ascending = Random(rng, 2);
        }
        // Both sorts start from the same row order, so any difference comes from the sorts alone.
        std::vector<StandingsRow> fast = state.StandingsRows;
        std::vector<StandingsRow> slow = state.StandingsRows;
        SortStandings(fast, keys);
        test::ReferenceSortStandings(slow, keys);
        for (size_t r = 0; r < fast.size(); ++r) {
            ASSERT_EQ(fast[r].PlayerIndex, slow[r].PlayerIndex) << "row " << r + 1;
        }
    }
    // The pools exercise shared places, not only distinct totals.
    EXPECT_GT(tiedRows, 1000);
}

// The branch-free scorer against the game-by-game one, tables and per-game points included.
TEST(StandingsDifferential, ScorerMatchesTheStepByStepScorer) {
    std::mt19937 rng(424242);
    int players = 0;
    for (int iteration = 0; iteration < 300; ++iteration) {
        SCOPED_TRACE(iteration);
        Pool pool = RandomPool(rng, false);
        const ScoringSettings settings = ScoringSettingsFromPool(pool);
        const WinnerGrid results = NormalizedGrid(pool.Pairings.GameResults);
        const GameScoringTables tables = BuildGameScoringTables(settings, results);
        const int played = CountPlayedGames(settings, results);
        const char type = "CPA"[iteration % 3];
        // players counts every scored player over all iterations.
        for (int p = 1; p <= pool.Players.PlayerCount; ++p, ++players) {
            const PlayerInput input = PlayerInputFromTable(pool.Players, p);
            PickScoringTables fastTables, slowTables;
            GamePointsTable fastPoints, slowPoints;
            const PlayerScore fast =
                ScorePlayer(settings, tables, results, played, input, type, &fastTables, &fastPoints);
            const PlayerScore slow =
                test::ReferenceScorePlayer(settings, tables, results, played, input, type, &slowTables, &slowPoints);
            ASSERT_EQ(fast, slow) << "player " << p;
            // The call without output tables must give the same score as the calls that fill them.
            ASSERT_EQ(ScorePlayer(settings, tables, results, played, input, type), slow) << "player " << p;
            ASSERT_EQ(fastTables.PickAlive, slowTables.PickAlive) << "player " << p;
            ASSERT_EQ(fastTables.PickBye, slowTables.PickBye) << "player " << p;
            ASSERT_EQ(fastTables.PickSeed, slowTables.PickSeed) << "player " << p;
            ASSERT_EQ(fastTables.PickUnderdog, slowTables.PickUnderdog) << "player " << p;
            ASSERT_EQ(fastTables.PickMargin, slowTables.PickMargin) << "player " << p;
            ASSERT_EQ(fastPoints.Standard, slowPoints.Standard) << "player " << p;
            ASSERT_EQ(fastPoints.Seed, slowPoints.Seed) << "player " << p;
            ASSERT_EQ(fastPoints.Underdog, slowPoints.Underdog) << "player " << p;
        }
    }
    EXPECT_GT(players, 3000);
}

// The scorer that works a block of players at a time against the game-by-game one, on pools of
// several blocks and on picks no bracket holds. One scorer serves every pool, as a calculation's
// does from one run to the next.
TEST(StandingsDifferential, BlockScorerMatchesTheStepByStepScorer) {
    std::mt19937 rng(5150);
    // One scorer is prepared again for every pool, so anything it keeps from an earlier pool would
    // show up as a mismatch.
    BlockScorer scorer;
    int players = 0;
    for (int iteration = 0; iteration < 300; ++iteration) {
        SCOPED_TRACE(iteration);
        Pool pool = RandomPool(rng, iteration % 10 == 0);
        // Every third pool gets 70..199 copied players, filling several blocks.
        if (iteration % 3 == 0) AddCopies(pool, rng, 70 + Random(rng, 130));
        // Scrambling runs after copying, so copies can differ from their source.
        ScramblePicks(pool, rng);
        const ScoringSettings settings = ScoringSettingsFromPool(pool);
        const WinnerGrid results = NormalizedGrid(pool.Pairings.GameResults);
        const GameScoringTables tables = BuildGameScoringTables(settings, results);
        const int played = CountPlayedGames(settings, results);
        const char type = "CPA"[iteration % 3];
        ASSERT_TRUE(scorer.Prepare(settings, tables, results, played, type));
        const int n = pool.Players.PlayerCount;
        std::vector<PlayerScore> scores(static_cast<size_t>(n));
        // Blocks cover players first..first + kBlock - 1, the last one cut off at n; players are
        // 1-based, so a block's scores go from scores[first - 1].
        for (int first = 1; first <= n; first += BlockScorer::kBlock)
            scorer.ScoreBlock(pool.Players, first, std::min(n, first + BlockScorer::kBlock - 1), &scores[first - 1]);
        for (int p = 1; p <= n; ++p, ++players) {
            const PlayerScore slow = test::ReferenceScorePlayer(settings, tables, results, played,
                                                                PlayerInputFromTable(pool.Players, p), type);
            ASSERT_EQ(scores[p - 1], slow) << "player " << p;
        }
    }
    EXPECT_GT(players, 10000);
}

// Seed points too large for the block scorer's sums: the players are scored one by one, with the
// same standings. (The team that would earn them loses at once, so that the literal ordering,
// which steps through every total, stays quick.)
TEST(StandingsDifferential, PointsBeyondTheBlockSumsMatchTheReference) {
    std::mt19937 rng(31337);
    Pool pool = test::MakeFixturePool(64);
    // Only slot 64 has a seed, 30000; every other slot has seed 0.
    for (int slot = 1; slot <= 64; ++slot) test::SetTeam(pool, slot, "T", slot == 64 ? 30000 : 0);  // 0: no seed
    test::SetFlag(pool.Setup.UseSeedScoring, "Y");
    pool.Setup.SeedScoringMethod = 1;  // seed times the round's multiplier
    pool.Setup.SeedPliers = {30000, 30000, 30000, 30000, 30000, 30000};
    const WinnerGrid base = test::ResultsGrid(pool);
    // A bracket over all 63 games; only its first 32 games become results.
    WinnerGrid real = RandomPicks(rng, base, 1);
    real[31] = 14;  // slot 63 beats slot 64
    // Games 33 to 63 stay undecided.
    for (int g = 1; g <= 32; ++g) pool.Pairings.GameResults[g - 1] = real[g - 1];
    for (int p = 0; p < 150; ++p) test::AddPlayer(pool, "P", RandomPicks(rng, base, 1));

    const ScoringSettings settings = ScoringSettingsFromPool(pool);
    const WinnerGrid results = NormalizedGrid(pool.Pairings.GameResults);
    const GameScoringTables tables = BuildGameScoringTables(settings, results);
    BlockScorer scorer;
    // Prepare returns false for these settings; the standings below must still come out equal to
    // the reference.
    ASSERT_FALSE(scorer.Prepare(settings, tables, results, CountPlayedGames(settings, results), 'C'));

    test::FakeUserInterface ui;
    AppContext ctx(ui);
    StandingsState state;
    ASSERT_TRUE(CalculateStandings(pool, ctx, state));
    const std::vector<StandingsRow> ref = test::ReferenceRows(pool, 'C');
    ASSERT_EQ(ref.size(), state.StandingsRows.size());
    for (size_t r = 0; r < ref.size(); ++r) {
        EXPECT_EQ(state.StandingsRows[r].PlayerIndex, ref[r].PlayerIndex) << "row " << r + 1;
        EXPECT_EQ(state.StandingsRows[r].Place, ref[r].Place) << "row " << r + 1;
        EXPECT_EQ(state.StandingsRows[r].TotalPoints, ref[r].TotalPoints) << "row " << r + 1;
    }
}

// The rows and buffers a calculation keeps for the next one leave nothing behind: pools that
// grow and shrink give, in one state, the rows a fresh state gives.
TEST(StandingsDifferential, ReusedStateGivesTheRowsOfAFreshOne) {
    test::FakeUserInterface ui;
    AppContext ctx(ui);
    std::mt19937 rng(8086);
    StandingsState reused;
    for (int iteration = 0; iteration < 60; ++iteration) {
        SCOPED_TRACE(iteration);
        Pool pool = RandomPool(rng, false);
        // Even iterations add 0..149 copies, so the player count rises and falls between pools.
        if (iteration % 2 == 0) AddCopies(pool, rng, Random(rng, 150));
        for (int p = 1; p <= pool.Players.PlayerCount; ++p) {
            // The IDs include the iteration, so a row left over from an earlier pool would not
            // match the fresh row.
            pool.Players.PlayerID[p].Set(QString("Player %1 of %2").arg(p).arg(iteration));
            pool.Players.PlayerInfo1[p].Set(QString("Info %1").arg(Random(rng, 1000)));
            pool.Players.PlayerInfo3[p].Set(QString("Other %1").arg(Random(rng, 1000)));
            pool.Players.PlayerInfo4[p].SetFlag(Random(rng, 2) == 0);
        }
        reused.StandingsType = "CPA"[iteration % 3];
        StandingsState fresh;
        fresh.StandingsType = reused.StandingsType;
        // The reused state is calculated before the fresh one, on the same pool.
        ASSERT_TRUE(CalculateStandings(pool, ctx, reused));
        ASSERT_TRUE(CalculateStandings(pool, ctx, fresh));
        ASSERT_EQ(reused.StandingsRows.size(), fresh.StandingsRows.size());
        for (size_t r = 0; r < fresh.StandingsRows.size(); ++r) {
            SCOPED_TRACE(r);
            ExpectSameRow(reused.StandingsRows[r], fresh.StandingsRows[r]);
        }
        EXPECT_EQ(reused.PickTables.PickAlive, fresh.PickTables.PickAlive);
        EXPECT_EQ(reused.PickTables.PickSeed, fresh.PickTables.PickSeed);
    }
}

}  // namespace
}  // namespace kv
