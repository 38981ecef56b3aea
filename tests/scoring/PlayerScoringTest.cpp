#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "StandingsFixture.h"
#include "StandingsReference.h"
#include "core/BracketCodes.h"
#include "scoring/PlayerScoring.h"

namespace kv {
namespace {

using test::AddPlayer;
using test::ChalkCode;
using test::MakeFixturePool;
using test::ResultsGrid;
using test::SetFlag;
using test::SetTeam;

PlayerScore ScoreOf(const Pool& pool, int player, char standingsType = 'C', PickScoringTables* tables = nullptr) {
    const ScoringSettings settings = ScoringSettingsFromPool(pool);
    const WinnerGrid results = NormalizedGrid(pool.Pairings.GameResults);
    const GameScoringTables games = BuildGameScoringTables(settings, results);
    return ScorePlayer(settings, games, results, CountPlayedGames(settings, results),
                       PlayerInputFromTable(pool.Players, player), standingsType, tables);
}

int Played(const Pool& pool) {
    const ScoringSettings settings = ScoringSettingsFromPool(pool);
    return CountPlayedGames(settings, NormalizedGrid(pool.Pairings.GameResults));
}

// Every pool size with its default points: the pool's first round decided for side 1; A picks
// side 1 everywhere, B picks side 2 in the first round and follows his own losers afterwards.
TEST(PlayerScoring, EveryPoolSizeWithDefaultPoints) {
    struct Row {
        int size;
        int32_t aActual, aPossible;
        int16_t aFinalPicks;  // RoundPicks[6]
    };
    // First round 1 point a game, doubling: each round is worth N/2 points in all.
    const Row rows[] = {{2, 1, 1, 1}, {4, 2, 4, 2}, {8, 4, 12, 2}, {16, 8, 32, 2}, {32, 16, 80, 2}, {64, 32, 192, 2}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.size);
        Pool pool = MakeFixturePool(row.size);
        const int first = PoolFirstGame(row.size);
        const int firstRoundEnd = first + row.size / 2 - 1;
        WinnerGrid a = ResultsGrid(pool);
        WinnerGrid b = ResultsGrid(pool);
        for (int g = first; g <= 63; ++g) {
            a[g - 1] = static_cast<int16_t>(ChalkCode(g, 1));
            if (g <= firstRoundEnd)
                b[g - 1] = static_cast<int16_t>(ChalkCode(g, 2));
            else
                b[g - 1] = g >= 61 ? 0 : b[FeedingGame(g, 1) - 1];
        }
        for (int g = first; g <= firstRoundEnd; ++g) pool.Pairings.GameResults[g - 1] = a[g - 1];
        AddPlayer(pool, "A", a);
        AddPlayer(pool, "B", b);

        EXPECT_EQ(Played(pool), row.size / 2);
        const PlayerScore sa = ScoreOf(pool, 1);
        EXPECT_EQ(sa.StandardPoints, row.aActual);
        EXPECT_EQ(sa.TotalPoints, row.aActual);
        EXPECT_EQ(sa.PossibleStandardPoints, row.aPossible);
        EXPECT_EQ(sa.PossiblePoints, row.aPossible);
        EXPECT_EQ(sa.RoundPicks[PoolFirstBoardRound(row.size)], row.size == 2 ? 1 : row.size / 2);
        EXPECT_EQ(sa.RoundPicks[6], row.aFinalPicks);
        EXPECT_FLOAT_EQ(sa.PickPercentage, 1.0f);

        const PlayerScore sb = ScoreOf(pool, 2);
        EXPECT_EQ(sb.TotalPoints, 0);
        EXPECT_EQ(sb.PossiblePoints, 0);
        EXPECT_EQ(sb.RoundPicks[6], 0);
        EXPECT_FLOAT_EQ(sb.PickPercentage, 0.0f);
    }
}

// A pool of 4: A (seed 1) - B (seed 4) in game 61, C (seed 2) - D (seed 3) in game 62. B and C
// won their semifinals; the final is open.
Pool FinalFourPool() {
    Pool pool = MakeFixturePool(4);
    SetTeam(pool, 1, "A", 1);
    SetTeam(pool, 17, "B", 4);
    SetTeam(pool, 33, "C", 2);
    SetTeam(pool, 49, "D", 3);
    pool.Pairings.GameResults[60] = 1;  // 61: B
    pool.Pairings.GameResults[61] = 0;  // 62: C
    auto add = [&](const char* id, int p61, int p62, int p63) {
        WinnerGrid picks = ResultsGrid(pool);
        picks[60] = static_cast<int16_t>(p61);
        picks[61] = static_cast<int16_t>(p62);
        picks[62] = static_cast<int16_t>(p63);
        AddPlayer(pool, id, picks);
    };
    add("P1", 1, 0, 0);  // B, C, champion B: both semifinals right, champion alive
    add("P2", 0, 0, 0);  // A, C, champion A: one right, champion out
    add("P3", 1, 1, 1);  // B, D, champion D
    add("P4", 1, 1, 0);  // B, D, champion B: predicted final B (4) against D (3)
    return pool;
}

struct Points {
    int32_t standard, seed, underdog, possibleStandard, possibleSeed, possibleUnderdog;
};

void ExpectPoints(const PlayerScore& s, const Points& p) {
    EXPECT_EQ(s.StandardPoints, p.standard);
    EXPECT_EQ(s.SeedPoints, p.seed);
    EXPECT_EQ(s.UnderdogPoints, p.underdog);
    EXPECT_EQ(s.TotalPoints, p.standard + p.seed + p.underdog);
    EXPECT_EQ(s.PossibleStandardPoints, p.possibleStandard);
    EXPECT_EQ(s.PossibleSeedPoints, p.possibleSeed);
    EXPECT_EQ(s.PossibleUnderdogPoints, p.possibleUnderdog);
    EXPECT_EQ(s.PossiblePoints, p.possibleStandard + p.possibleSeed + p.possibleUnderdog);
}

TEST(PlayerScoring, ScoringKindsOnAFinalFour) {
    struct Case {
        const char* what;
        int player;
        std::function<void(SetupRecord&)> setup;
        Points points;
    };
    auto seed = [](int method) {
        return [method](SetupRecord& s) {
            SetFlag(s.UseSeedScoring, "Y");
            s.SeedScoringMethod = static_cast<int16_t>(method);
            s.RoundPoints = {0, 0, 0, 0, 3, 5};  // the per-round value of methods 3 and 4
        };
    };
    auto underdog = [](const char* method, const char* source) {
        return [method, source](SetupRecord& s) {
            SetFlag(s.UseStandardScoring, "N");
            SetFlag(s.UseUnderdogScoring, "Y");
            SetFlag(s.UnderdogMethod, method);
            SetFlag(s.UnderdogSeedSource, source);
        };
    };
    // Default points of a pool of 4: 1 a semifinal, 2 the final; seed multipliers and underdog
    // points 1 and 2. P1 has B (seed 4) and C (seed 2) right and B alive as champion.
    const Case cases[] = {
        {"standard, both right", 1, [](SetupRecord&) {}, {2, 0, 0, 4, 0, 0}},
        {"standard, one right and champion out", 2, [](SetupRecord&) {}, {1, 0, 0, 1, 0, 0}},
        {"standard, champion out with the losing semifinal", 3, [](SetupRecord&) {}, {1, 0, 0, 1, 0, 0}},
        // Seed#: 4 + 2; possible adds the champion B's 4.
        {"seed method 0", 1, seed(0), {6, 6, 0, 11, 10, 0}},
        // Seed# x Round# (multipliers 1, 2): 4x1 + 2x1; possible + 4x2.
        {"seed method 1", 1, seed(1), {6, 6, 0, 11, 14, 0}},
        // Seed# + Round#: 5 + 3; possible + 6.
        {"seed method 2", 1, seed(2), {6, 8, 0, 11, 14, 0}},
        // Seed# x Pts/Round (3, 5): 12 + 6; possible + 20.
        {"seed method 3", 1, seed(3), {6, 18, 0, 11, 38, 0}},
        // Seed# + Pts/Round: 7 + 5; possible + 9.
        {"seed method 4", 1, seed(4), {6, 12, 0, 11, 21, 0}},
        {"seed method 5 earns nothing", 1, seed(5), {6, 0, 0, 11, 0, 0}},
        // B over A is an underdog win (round points 1); C over D is not. The open final: B (4)
        // can still beat C (2) as the underdog, 2 points.
        {"underdog by round", 1, underdog("R", "P"), {0, 0, 1, 0, 0, 3}},
        // Seed difference of the predicted matchup: B-A 3; final B-C 2.
        {"underdog by seed, picked matchup", 1, underdog("S", "P"), {0, 0, 3, 0, 0, 5}},
        {"underdog by seed, real game", 1, underdog("S", "G"), {0, 0, 3, 0, 0, 5}},
        // P4 predicted a B-D final (margin 1); the real final can give B a margin of 2 over C.
        {"underdog by seed, picked matchup differs", 4, underdog("S", "P"), {0, 0, 3, 0, 0, 4}},
        {"underdog by seed, real game differs", 4, underdog("S", "G"), {0, 0, 3, 0, 0, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Pool pool = FinalFourPool();
        c.setup(pool.Setup);
        ExpectPoints(ScoreOf(pool, c.player), c.points);
    }
}

TEST(PlayerScoring, CorrectPicksAndPercentage) {
    Pool pool = FinalFourPool();
    const PlayerScore p1 = ScoreOf(pool, 1);
    EXPECT_EQ(p1.RoundPicks[5], 2);
    EXPECT_EQ(p1.RoundPicks[6], 2);  // champion alive, final open: not counted as correct
    EXPECT_FLOAT_EQ(p1.PickPercentage, 1.0f);
    const PlayerScore p2 = ScoreOf(pool, 2);
    EXPECT_EQ(p2.RoundPicks[5], 1);
    EXPECT_EQ(p2.RoundPicks[6], 0);
    EXPECT_FLOAT_EQ(p2.PickPercentage, 0.5f);

    pool.Pairings.GameResults[62] = 0;  // B champion
    const PlayerScore done = ScoreOf(pool, 1);
    EXPECT_EQ(done.RoundPicks[6], 1);
    EXPECT_EQ(done.StandardPoints, 4);
    EXPECT_FLOAT_EQ(done.PickPercentage, 1.0f);  // 3 of 3
}

TEST(PlayerScoring, AdjustmentsClipEachKindAndProjectedExchangesTotals) {
    Pool pool = FinalFourPool();
    pool.Players.PointAdjustments[1] = {-10, 5, 0};
    const PlayerScore s = ScoreOf(pool, 1);
    EXPECT_EQ(s.StandardPoints, 0);  // 2 - 10 raised to 0
    EXPECT_EQ(s.SeedPoints, 5);
    EXPECT_EQ(s.TotalPoints, 5);
    EXPECT_EQ(s.PossibleStandardPoints, 0);  // 4 - 10
    EXPECT_EQ(s.PossiblePoints, 5);

    const PlayerScore projected = ScoreOf(pool, 2, 'P');
    EXPECT_EQ(projected.TotalPoints, 1);
    EXPECT_EQ(projected.PossiblePoints, 1);
    const PlayerScore p1Projected = ScoreOf(FinalFourPool(), 1, 'P');
    EXPECT_EQ(p1Projected.TotalPoints, 4);
    EXPECT_EQ(p1Projected.PossiblePoints, 2);
}

// A pool of 8 with six teams: A and D go through byes. A correct pick of a team that went
// through a bye earns its points in the later rounds.
TEST(PlayerScoring, ByesEarnNothingButKeepTheirTeamsAlive) {
    Pool pool = MakeFixturePool(8, 6);
    SetTeam(pool, 1, "A", 1);
    SetTeam(pool, 9, "BYE", 0);
    SetTeam(pool, 17, "B", 2);
    SetTeam(pool, 25, "C", 3);
    SetTeam(pool, 33, "D", 4);
    SetTeam(pool, 41, "BYE", 0);
    SetTeam(pool, 49, "E", 5);
    SetTeam(pool, 57, "F", 6);
    auto& r = pool.Pairings.GameResults;
    r[56] = 0;  // 57: A through the bye
    r[57] = 0;  // 58: B
    r[58] = 0;  // 59: D through the bye
    r[60] = 0;  // 61: A beats B
    WinnerGrid picks = ResultsGrid(pool);
    picks[59] = 0;  // 60: E
    picks[61] = 0;  // 62: D
    picks[62] = 0;  // champion A
    AddPlayer(pool, "P", picks);

    EXPECT_EQ(Played(pool), 2);  // 57, 58, 59 and 61 decided, less the two byes
    PickScoringTables tables;
    const PlayerScore s = ScoreOf(pool, 1, 'C', &tables);
    // 58 right (1) and 61 right (2); the bye games earn nothing.
    EXPECT_EQ(s.StandardPoints, 3);
    // Possible: 58 (1), 60 open (1), 61 (2), 62 open with D (2), the final with A (4).
    EXPECT_EQ(s.PossibleStandardPoints, 10);
    EXPECT_EQ(s.RoundPicks[4], 1);
    EXPECT_EQ(s.RoundPicks[5], 1);
    EXPECT_EQ(s.RoundPicks[6], 2);
    EXPECT_EQ(tables.PickBye[57], 'Y');
    EXPECT_EQ(tables.PickAlive[57], 'Y');
    EXPECT_EQ(tables.PickBye[58], ' ');
    EXPECT_FLOAT_EQ(s.PickPercentage, 1.0f);
}

// A Repick pool of 16 made after 48 games: carried points join the totals, carried counts fill
// the rounds the pool lacks.
TEST(PlayerScoring, RepickCarryOver) {
    Pool pool = MakeFixturePool(16);
    pool.Setup.GamesPlayedBefore = 48;
    WinnerGrid picks = ResultsGrid(pool);
    for (int g = 49; g <= 63; ++g) picks[g - 1] = static_cast<int16_t>(ChalkCode(g, 1));
    for (int g = 49; g <= 56; ++g) pool.Pairings.GameResults[g - 1] = picks[g - 1];
    AddPlayer(pool, "R", picks);
    pool.Players.CarriedPoints[1] = {30, 7, 0};
    pool.Players.CarriedCorrectPicks[1] = {20, 9, 0, 0, 0};

    EXPECT_EQ(Played(pool), 56);
    const PlayerScore s = ScoreOf(pool, 1);
    EXPECT_EQ(s.StandardPoints, 38);  // 8 first-round games of 1 point, 30 carried
    EXPECT_EQ(s.SeedPoints, 7);       // carried even with seed scoring off
    EXPECT_EQ(s.TotalPoints, 45);
    EXPECT_EQ(s.PossibleStandardPoints, 30 + 32);
    EXPECT_EQ(s.RoundPicks[1], 20);
    EXPECT_EQ(s.RoundPicks[2], 9);
    EXPECT_EQ(s.RoundPicks[3], 8);
    EXPECT_FLOAT_EQ(s.PickPercentage, static_cast<float>(37.0 / 56.0));
}

TEST(PlayerScoring, PlayedGamesCountsByesAndThePlayIn) {
    Pool twelve = MakeFixturePool(16, 12);
    for (int g : {49, 51, 53, 55}) twelve.Pairings.GameResults[g - 1] = static_cast<int16_t>(ChalkCode(g, 1));
    EXPECT_EQ(Played(twelve), 0);  // four BYE games decided, and 12 - 16 takes them off
    Pool sixtyFive = MakeFixturePool(64, 65);
    EXPECT_EQ(Played(sixtyFive), 1);
}

TEST(PlayerScoring, NoSeedsNoUnderdogs) {
    Pool pool = FinalFourPool();
    for (int slot : {1, 17, 33, 49}) pool.Pairings.TeamSeeds[slot - 1] = 0;
    SetFlag(pool.Setup.UseUnderdogScoring, "Y");
    SetFlag(pool.Setup.UseSeedScoring, "Y");
    PickScoringTables tables;
    const PlayerScore s = ScoreOf(pool, 1, 'C', &tables);
    EXPECT_EQ(s.UnderdogPoints, 0);
    EXPECT_EQ(s.SeedPoints, 0);  // a seed of 999 earns nothing
    EXPECT_EQ(s.PossibleUnderdogPoints, 0);
    const ScoringSettings settings = ScoringSettingsFromPool(pool);
    const GameScoringTables games = BuildGameScoringTables(settings, NormalizedGrid(pool.Pairings.GameResults));
    for (int g = 61; g <= 63; ++g) EXPECT_EQ(games.GameUnderdog[g], 'N') << g;
    for (int g = 61; g <= 63; ++g) EXPECT_EQ(tables.PickUnderdog[g], 'N') << g;
}

TEST(ScoringTables, UndecidedGamesAndUnderdogRanges) {
    Pool pool = MakeFixturePool(64);
    // Game 1: seeds 1 and 16; game 2: seeds 8 and 9; game 3 (for the next case): 3 and 14.
    const int seeds[] = {1, 16, 8, 9, 3, 14};
    for (int slot = 1; slot <= 6; ++slot) SetTeam(pool, slot, "X", seeds[slot - 1]);
    const ScoringSettings settings = ScoringSettingsFromPool(pool);
    WinnerGrid results = NormalizedGrid(pool.Pairings.GameResults);
    GameScoringTables t = BuildGameScoringTables(settings, results);
    EXPECT_EQ(t.GameUnderdog[3], '2');
    EXPECT_EQ(t.UnderdogMargin2[3], 11);
    EXPECT_EQ(t.MaxSeed[33], 16);
    EXPECT_EQ(t.MinSeed[33], 1);
    EXPECT_EQ(t.GameUnderdog[33], '3');
    EXPECT_EQ(t.UnderdogMargin1[33], 8);
    EXPECT_EQ(t.UnderdogMargin2[33], 8);

    results[2] = 5;  // the 14 seed (slot 6, position 5) wins game 3
    t = BuildGameScoringTables(settings, results);
    EXPECT_EQ(t.GameUnderdog[3], '2');
    EXPECT_EQ(t.UnderdogMargin2[3], 11);
    results[2] = 4;  // the 3 seed wins
    t = BuildGameScoringTables(settings, results);
    EXPECT_EQ(t.GameUnderdog[3], 'N');

    // A pick of a team that is not in the game has no feeder.
    PickScoringTables pick;
    pick.PickAlive.fill('Y');
    pick.PickAlive[33] = ' ';
    MarkEliminatedPicks(5, 33, pick);
    EXPECT_EQ(pick.PickAlive[33], ' ');
    MarkEliminatedPicks(3, 33, pick);
    EXPECT_EQ(pick.PickAlive[33], 'Y');
}

TEST(ScoringTables, OutOfRangeCodesReadAsUndecided) {
    Pool pool = FinalFourPool();
    WinnerGrid picks = ResultsGrid(pool);
    picks[60] = 7;   // no such side
    picks[56] = -3;  // no such position
    picks[10] = 300;
    const WinnerGrid n = NormalizedGrid(picks);
    EXPECT_EQ(n[60], kSideUndecided);
    EXPECT_EQ(n[56], kRegionalUndecided);
    EXPECT_EQ(n[10], kRegionalUndecided);
    pool.Players.Picks[1] = picks;
    const PlayerScore s = ScoreOf(pool, 1);
    EXPECT_EQ(s.RoundPicks[5], 1);  // only game 62 still right
}

}  // namespace
}  // namespace kv

namespace kv {
namespace {

TEST(ScoringTables, PickUnderdogsMatchTheStepByStepTable) {
    std::mt19937 rng(5);
    for (int iteration = 0; iteration < 2000; ++iteration) {
        ScoringSettings settings;
        for (int slot = 1; slot <= 64; ++slot) settings.Seeds[slot] = rng() % 5 == 0 ? kNoSeed : 1 + rng() % 6;
        PickScoringTables fast;
        for (int g = 1; g <= 63; ++g) {
            const int r = static_cast<int>(rng() % 8);
            // Seeds of either team of a first-round game, other seeds, 999 and 0 (no semifinal pick).
            fast.PickSeed[g] = r == 0             ? kNoSeed
                               : r == 1           ? 0
                               : g <= 32 && r < 5 ? settings.Seeds[2 * g - 1 + r % 2]
                                                  : 1 + static_cast<int>(rng() % 6);
        }
        PickScoringTables slow = fast;
        FindPickUnderdogs(settings, fast);
        test::ReferenceFindPickUnderdogs(settings, slow);
        ASSERT_EQ(fast.PickUnderdog, slow.PickUnderdog) << iteration;
        ASSERT_EQ(fast.PickMargin, slow.PickMargin) << iteration;
    }
}

}  // namespace
}  // namespace kv
