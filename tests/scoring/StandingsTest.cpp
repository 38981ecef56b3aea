#include <gtest/gtest.h>

#include <map>

#include "FakeUserInterface.h"
#include "StandingsFixture.h"
#include "core/AppContext.h"
#include "core/TournamentStatus.h"
#include "scoring/Standings.h"

namespace kv {
namespace {

using test::AddPlayer;
using test::ChalkCode;
using test::FakeUserInterface;
using test::MakeFixturePool;
using test::ResultsGrid;
using test::SetFlag;
using test::SetTeam;

// A pool of 4 teams A (1), B (4), C (2), D (3); semifinals B and C, final open.
Pool FinalFourPool() {
    Pool pool = MakeFixturePool(4);
    SetTeam(pool, 1, "Alpha", 1);
    SetTeam(pool, 17, "Bravo", 4);
    SetTeam(pool, 33, "Charlie", 2);
    SetTeam(pool, 49, "Delta", 3);
    pool.Pairings.GameResults[60] = 1;
    pool.Pairings.GameResults[61] = 0;
    return pool;
}

int AddFinalFourPlayer(Pool& pool, const char* id, int p61, int p62, int p63, int guess = 0) {
    WinnerGrid picks = ResultsGrid(pool);
    picks[60] = static_cast<int16_t>(p61);
    picks[61] = static_cast<int16_t>(p62);
    picks[62] = static_cast<int16_t>(p63);
    picks[63] = static_cast<int16_t>(guess);
    return AddPlayer(pool, id, picks);
}

std::vector<int> RowPlayers(const StandingsState& state) {
    std::vector<int> out;
    for (const auto& r : state.StandingsRows) out.push_back(r.PlayerIndex);
    return out;
}

std::vector<QByteArray> RowPlaces(const StandingsState& state) {
    std::vector<QByteArray> out;
    for (const auto& r : state.StandingsRows) out.push_back(r.Place);
    return out;
}

class StandingsTest : public ::testing::Test {
protected:
    FakeUserInterface ui;
    AppContext ctx{ui};
    StandingsState state;
};

TEST_F(StandingsTest, WholeStandingsFillRowsAndScoreColumns) {
    Pool pool = FinalFourPool();
    AddFinalFourPlayer(pool, "Two right", 1, 0, 0);  // 2 points, champion Bravo
    AddFinalFourPlayer(pool, "One right", 0, 0, 1);  // 1 point, champion Charlie
    AddFinalFourPlayer(pool, "No pick", 0, 1, 2);    // 0 points, no champion
    AddFinalFourPlayer(pool, "Also one", 1, 1, 1);   // 1 point, champion Delta
    pool.Setup.TieBreakersOff = 1;

    ASSERT_TRUE(CalculateStandings(pool, ctx, state));
    EXPECT_EQ(state.PlayedGames, 2);
    EXPECT_EQ(state.MaxPoints, 2);
    EXPECT_EQ(RowPlayers(state), (std::vector<int>{1, 2, 4, 3}));
    EXPECT_EQ(RowPlaces(state), (std::vector<QByteArray>{" 1    ", " 2t   ", " 2t   ", " 4    "}));
    const StandingsRow& top = state.StandingsRows[0];
    EXPECT_EQ(top.PlayerID.Trimmed(), "Two right");
    EXPECT_EQ(top.PickedChampion.Trimmed(), "Bravo");
    EXPECT_EQ(state.StandingsRows[1].PickedChampion.Trimmed(), "Charlie");
    EXPECT_EQ(state.StandingsRows[3].PickedChampion.Trimmed(), "none");
    EXPECT_EQ(top.RoundPicks[5], 2);
    EXPECT_EQ(top.RoundPicks[6], 2);
    EXPECT_EQ(top.PossiblePoints, 4);
    // The score columns of the player table.
    EXPECT_EQ(pool.Players.TotalPoints[1], 2);
    EXPECT_EQ(pool.Players.TotalPoints[4], 1);
    EXPECT_EQ(pool.Players.PossibleTotalPoints[1], 4);
    EXPECT_EQ(pool.Players.CorrectPicks[1][4], 2);
    EXPECT_FLOAT_EQ(pool.Players.PickPercentage[2], 0.5f);
    // Web-site rows only while a site is built.
    EXPECT_EQ(state.TopPlayerCount, 0);
    EXPECT_TRUE(state.TopPlayers.empty());
}

TEST_F(StandingsTest, TieBreakersByMethodAndTiming) {
    struct Case {
        const char* what;
        int off, timing;
        std::array<int16_t, 3> methods;
        bool finalDecided;
        int16_t actualTotal;
        std::vector<int> order;
        std::vector<QByteArray> places;
    };
    // Standard points are off and the adjustments give A, B and D 10 points, C 5. Results:
    // 61 Alpha, 62 Charlie, and in some cases a final won by Charlie.
    //   A: 61 Bravo, 62 Charlie, champion Charlie, guess 165 (champion alive / right)
    //   B: 61 Bravo, 62 Charlie, champion Bravo, guess 140 (champion out)
    //   C: 61 Bravo, 62 Delta, champion Delta, guess 150
    //   D: 61 Alpha, 62 Delta, champion Alpha, guess 150 (alive until the final is decided)
    const Case cases[] = {
        {"tie breakers off", 1, 1, {1, 2, 0}, true, 150, {1, 2, 4, 3}, {" 1t   ", " 1t   ", " 1t   ", " 4    "}},
        {"end of tournament only, final open",
         0,
         0,
         {2, 0, 0},
         false,
         0,
         {1, 2, 4, 3},
         {" 1t   ", " 1t   ", " 1t   ", " 4    "}},
        // Final open, during the tournament: A's champion can still win (2), B's and D's are out.
        // A and D can still pick the champion (2), B cannot (0): the selection moves D above B.
        {"champion still alive ranks first",
         0,
         1,
         {2, 0, 0},
         false,
         0,
         {1, 4, 2, 3},
         {" 1t   ", " 1t   ", " 3    ", " 4    "}},
        // Closest guess to 150: D (1000), B 140 (990), A 165 (985) once the final is in.
        {"total points in the final",
         0,
         0,
         {1, 0, 0},
         true,
         150,
         {4, 2, 1, 3},
         {" 1    ", " 2    ", " 3    ", " 4    "}},
        {"total points before the actual total is entered",
         0,
         1,
         {1, 0, 0},
         false,
         0,
         {1, 2, 4, 3},
         {" 1t   ", " 1t   ", " 1t   ", " 4    "}},
        // Picked the champion, then semifinal picks: A (champion right), B and D equal.
        {"champion then semifinals", 0, 0, {2, 3, 0}, true, 0, {1, 2, 4, 3}, {" 1    ", " 2t   ", " 2t   ", " 4    "}},
        {"unknown code leaves values at 0",
         0,
         1,
         {9, 0, 0},
         true,
         150,
         {1, 2, 4, 3},
         {" 1t   ", " 1t   ", " 1t   ", " 4    "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Pool pool = FinalFourPool();
        pool.Pairings.GameResults[60] = 0;                      // 61: Alpha beats Bravo
        pool.Pairings.GameResults[61] = 0;                      // 62: Charlie
        if (c.finalDecided) pool.Pairings.GameResults[62] = 1;  // Charlie champion
        pool.Pairings.GameResults[63] = c.actualTotal;
        // A, B, D: one semifinal right each; C: none.
        AddFinalFourPlayer(pool, "A", 1, 0, 1, 165);
        AddFinalFourPlayer(pool, "B", 1, 0, 0, 140);
        AddFinalFourPlayer(pool, "C", 1, 1, 1, 150);
        AddFinalFourPlayer(pool, "D", 0, 1, 0, 150);
        SetFlag(pool.Setup.UseStandardScoring, "N");
        for (int p : {1, 2, 4}) pool.Players.PointAdjustments[p] = {10, 0, 0};
        pool.Players.PointAdjustments[3] = {5, 0, 0};
        pool.Setup.TieBreakersOff = static_cast<int16_t>(c.off);
        pool.Setup.TieBreakTiming = static_cast<int16_t>(c.timing);
        pool.Setup.TieBreakers = c.methods;
        ASSERT_TRUE(CalculateStandings(pool, ctx, state));
        EXPECT_EQ(RowPlayers(state), c.order);
        EXPECT_EQ(RowPlaces(state), c.places);
    }
}

TEST_F(StandingsTest, SinglePlayerModeKeepsRowsAndFillsGamePoints) {
    Pool pool = FinalFourPool();
    SetFlag(pool.Setup.UseSeedScoring, "Y");
    SetFlag(pool.Setup.UseUnderdogScoring, "Y");
    AddFinalFourPlayer(pool, "First", 0, 0, 0);
    AddFinalFourPlayer(pool, "Second", 1, 0, 0);
    ASSERT_TRUE(CalculateStandings(pool, ctx, state));
    const std::vector<int> before = RowPlayers(state);
    state.BuildingWebSite = true;
    state.TopPlayers = {TopPlayer{}};
    state.TopPlayerCount = 1;
    pool.Players.TotalPoints[1] = -7;  // to see that player 1 is not scored again

    state.CalcMode = 'I';
    state.CalcPlayer = 2;
    ASSERT_TRUE(CalculateStandings(pool, ctx, state));
    EXPECT_EQ(RowPlayers(state), before);
    EXPECT_EQ(state.TopPlayerCount, 1);
    EXPECT_EQ(pool.Players.TotalPoints[1], -7);
    // Bravo (seed 4) over Alpha: 1 standard, 4 seed, 1 underdog; Charlie (2) over Delta: 1, 2, 0.
    EXPECT_EQ(state.GamePoints.Standard[61], 1);
    EXPECT_EQ(state.GamePoints.Seed[61], 4);
    EXPECT_EQ(state.GamePoints.Underdog[61], 1);
    EXPECT_EQ(state.GamePoints.Standard[62], 1);
    EXPECT_EQ(state.GamePoints.Seed[62], 2);
    EXPECT_EQ(state.GamePoints.Underdog[62], 0);
    // Undecided final: nothing yet.
    EXPECT_EQ(state.GamePoints.Standard[63], 0);
    EXPECT_EQ(pool.Players.TotalPoints[2], 9);
    EXPECT_EQ(state.PickTables.PickAlive[63], 'Y');

    // A wrong pick earns nothing in GamePoints.
    state.CalcPlayer = 1;
    ASSERT_TRUE(CalculateStandings(pool, ctx, state));
    EXPECT_EQ(state.GamePoints.Standard[61], 0);
    EXPECT_EQ(state.GamePoints.Seed[61], 0);
    EXPECT_EQ(state.GamePoints.Standard[62], 1);
}

TEST_F(StandingsTest, TopPlayersListEveryoneTenthOrBetter) {
    Pool pool = MakeFixturePool(64);
    const int totals[] = {100, 90, 80, 80, 70, 60, 50, 40, 30, 30, 30, 20};
    for (int i = 0; i < 12; ++i) {
        const int row = AddPlayer(pool, ("P" + std::to_string(i + 1)).c_str(), ResultsGrid(pool));
        pool.Players.PointAdjustments[row] = {totals[i], 0, 0};
    }
    pool.Setup.TieBreakersOff = 1;
    state.BuildingWebSite = true;
    ASSERT_TRUE(CalculateStandings(pool, ctx, state));
    ASSERT_EQ(state.TopPlayerCount, 11);
    ASSERT_EQ(state.TopPlayers.size(), 11u);
    EXPECT_EQ(state.TopPlayers[2].Place, QByteArray(" 3t   "));
    EXPECT_EQ(state.TopPlayers[10].Place, QByteArray(" 9t   "));
    EXPECT_EQ(state.TopPlayers[0].PageSuffix, QByteArray());
    EXPECT_EQ(state.TopPlayers[1].PageSuffix, QByteArray("2"));
    EXPECT_EQ(state.TopPlayers[1].TotalPoints, 90);
    EXPECT_EQ(state.TopPlayers[1].PlayerID.Trimmed(), "P2");

    // Projected standings do not rebuild the list.
    state.StandingsType = 'P';
    state.TopPlayers.clear();
    state.TopPlayerCount = 0;
    ASSERT_TRUE(CalculateStandings(pool, ctx, state));
    EXPECT_EQ(state.TopPlayerCount, 0);
}

// Cancel or a failed report step at any point: the calculation stops, reports it, and the pool's
// players keep every value they had.
TEST_F(StandingsTest, CancelLeavesThePoolUnchanged) {
    Pool pool = FinalFourPool();
    for (int i = 0; i < 20; ++i) AddFinalFourPlayer(pool, "P", i % 2, (i / 2) % 2, i % 3 == 0 ? 2 : i % 2);
    for (int p = 1; p <= 20; ++p) pool.Players.TotalPoints[p] = 1000 + p;
    const Pool before = pool;

    // Stop at every test in turn until the calculation gets through them all.
    int stopAfter = 0;
    for (;; ++stopAfter) {
        SCOPED_TRACE(stopAfter);
        int calls = 0;
        state.StopRequested = [&] { return calls++ >= stopAfter; };
        bool done = true;
        ctx.iface.ShowWorking("Working", [&] { done = CalculateStandings(pool, ctx, state); });
        if (done) break;
        EXPECT_EQ(pool.Players.TotalPoints, before.Players.TotalPoints);
        EXPECT_EQ(pool.Players.CorrectPicks, before.Players.CorrectPicks);
        EXPECT_EQ(pool.Players.PickPercentage, before.Players.PickPercentage);
        ASSERT_EQ(state.StandingsRows.size(), 20u);
        for (const auto& row : state.StandingsRows) EXPECT_TRUE(row.Place.isEmpty());
    }
    // At least one test before each player scored and each tie-break value.
    EXPECT_GE(stopAfter, 40);
    EXPECT_NE(pool.Players.TotalPoints, before.Players.TotalPoints);
    pool = before;

    // The working window's Cancel button, pressed while the job lets events run.
    state.StopRequested = nullptr;
    ui.onEventPump = [&] { ui.PressWorkingCancel(); };
    bool done = true;
    ctx.iface.ShowWorking("Working", [&] { done = CalculateStandings(pool, ctx, state); });
    EXPECT_FALSE(done);
    EXPECT_EQ(pool.Players.TotalPoints, before.Players.TotalPoints);

    // Outside the working window nothing is polled and the run completes.
    ui.onEventPump = nullptr;
    const int pumps = ui.eventPumps;
    EXPECT_TRUE(CalculateStandings(pool, ctx, state));
    EXPECT_EQ(ui.eventPumps, pumps);
    EXPECT_NE(pool.Players.TotalPoints, before.Players.TotalPoints);
}

TEST_F(StandingsTest, EventsRunAtMostEveryFiftyMilliseconds) {
    Pool pool = FinalFourPool();
    for (int i = 0; i < 200; ++i) AddFinalFourPlayer(pool, "P", i % 2, 0, 0);
    bool done = false;
    ctx.iface.ShowWorking("Working", [&] { done = CalculateStandings(pool, ctx, state); });
    EXPECT_TRUE(done);
    // A run this short lets events run once, at its first test.
    EXPECT_EQ(ui.eventPumps, 1);
}

TEST_F(StandingsTest, ProgressBarsEndOnTheirMaximum) {
    Pool pool = FinalFourPool();
    for (int i = 0; i < 5; ++i) AddFinalFourPlayer(pool, "P", 0, 0, 0);
    std::map<StandingsProgressBar, int> last;
    state.Progress = [&](StandingsProgressBar bar, int value, int maximum) {
        EXPECT_EQ(maximum, 5);
        last[bar] = value;
    };
    ASSERT_TRUE(CalculateStandings(pool, ctx, state));
    EXPECT_EQ(last[StandingsProgressBar::Points], 5);
    EXPECT_EQ(last[StandingsProgressBar::Sort], 5);
    EXPECT_EQ(last[StandingsProgressBar::TieBreakCalc], 5);
    EXPECT_EQ(last[StandingsProgressBar::TieBreakSort], 5);
}

// Ranking hypothetical results without the pool gives what a full calculation gives.
TEST_F(StandingsTest, RankPlayersMatchesTheEngine) {
    Pool pool = FinalFourPool();
    for (int i = 0; i < 12; ++i) AddFinalFourPlayer(pool, "P", i % 2, (i / 3) % 2, i % 4 == 0 ? 1 : 0, 100 + i);
    pool.Setup.TieBreakTiming = 1;
    pool.Setup.TieBreakers = {2, 3, 8};
    const ScoringSettings settings = ScoringSettingsFromPool(pool);
    const std::vector<PlayerInput> players = PlayerInputsFromPool(pool);
    for (int outcome = 0; outcome < 2; ++outcome) {
        WinnerGrid results = NormalizedGrid(pool.Pairings.GameResults);
        results[62] = static_cast<int16_t>(outcome);
        const StandingsOrder order = RankPlayers(settings, results, players);

        pool.Pairings.GameResults[62] = static_cast<int16_t>(outcome);
        ASSERT_TRUE(CalculateStandings(pool, ctx, state));
        pool.Pairings.GameResults[62] = kSideUndecided;
        ASSERT_EQ(order.Rows.size(), state.StandingsRows.size());
        for (size_t r = 0; r < order.Rows.size(); ++r) {
            EXPECT_EQ(order.Rows[r] + 1, state.StandingsRows[r].PlayerIndex);
            EXPECT_EQ(order.Places[r], state.StandingsRows[r].Place);
        }
    }
}

TEST(TournamentStatus, ProgressByRound) {
    Pool pool = MakeFixturePool(64);
    for (int r = 0; r < 6; ++r) pool.Setup.RoundNames[r].SetBytes(("Round " + std::to_string(r + 1)).c_str());
    auto& results = pool.Pairings.GameResults;
    EXPECT_EQ(TournamentStatusText(pool), " (Tournament Not Started)");
    EXPECT_EQ(TournamentProgress(pool), 0.0);
    for (int g = 1; g <= 20; ++g) results[g - 1] = 0;
    EXPECT_EQ(TournamentStatusText(pool), " (Round 1 In-Progress)");
    EXPECT_EQ(TournamentProgress(pool), 0.5);
    for (int g = 21; g <= 32; ++g) results[g - 1] = static_cast<int16_t>(ChalkCode(g, 1));
    EXPECT_EQ(TournamentStatusText(pool), " (Round 1 Complete)");
    EXPECT_EQ(TournamentProgress(pool), 1.0);
    results[32] = 0;
    EXPECT_EQ(TournamentStatusText(pool), " (Round 1 Complete/Round 2 In-Progress)");
    EXPECT_EQ(TournamentProgress(pool), 1.5);
    for (int g = 33; g <= 60; ++g) results[g - 1] = static_cast<int16_t>(ChalkCode(g, 1));
    EXPECT_EQ(TournamentStatusText(pool), " (Round 4 Complete)");
    EXPECT_EQ(TournamentProgress(pool), 4.0);
    results[60] = 0;
    EXPECT_EQ(TournamentStatusText(pool), " (Round 4 Complete/Round 5 In-Progress)");
    EXPECT_EQ(TournamentProgress(pool), 4.5);
    results[61] = 1;
    EXPECT_EQ(TournamentStatusText(pool), " (Round 5 Complete)");
    EXPECT_EQ(TournamentProgress(pool), 5.0);
    results[62] = 0;
    EXPECT_EQ(TournamentStatusText(pool), " (Final Results)");
    EXPECT_EQ(TournamentProgress(pool), 6.0);
}

TEST(TournamentStatus, ByeGamesDoNotStartTheTournament) {
    Pool pool = MakeFixturePool(64, 60);
    for (int g : {1, 9, 17, 25}) pool.Pairings.GameResults[g - 1] = 0;
    EXPECT_EQ(TournamentStatusText(pool), " (Tournament Not Started)");
    EXPECT_EQ(TournamentProgress(pool), 0.0);
}

TEST(TournamentStatus, SmallerPoolBeforeItsFirstResult) {
    Pool pool = MakeFixturePool(16);
    pool.Setup.RoundNames[2].SetBytes("Sweet 16");
    EXPECT_EQ(TournamentStatusText(pool), " (Tournament Not Started)");
    EXPECT_EQ(TournamentProgress(pool), 2.0);
    pool.Pairings.GameResults[48] = 0;
    EXPECT_EQ(TournamentStatusText(pool), " (Sweet 16 In-Progress)");
    EXPECT_EQ(TournamentProgress(pool), 2.5);
}

}  // namespace
}  // namespace kv
