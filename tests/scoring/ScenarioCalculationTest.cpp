/*
 * Tests best-finish scenario calculation, Final Four scenario enumeration and the confirmation
 * that comes before scenario reports, all on pools built by a seeded random filler. Every test
 * shares one fake interface, the context built on it, the context's pool, a standings state and a
 * scenario state. CalculateBestFinish runs only while BestFinishDone is false, and each run must
 * leave the pool's results as they were. The Final Four calls go in a fixed order:
 * CountFinalFourScenarios, then RunFinalFourScenarios once per ScenarioIndex, then
 * RestoreFinalFourResults to put back the results the runs overwrote.
 */
#include <gtest/gtest.h>

#include "FakeUserInterface.h"
#include "ScenarioTestPools.h"
#include "core/AppContext.h"
#include "core/BracketCodes.h"
#include "scoring/ScenarioReports.h"
#include "scoring/Scenarios.h"
#include "scoring/Standings.h"

namespace kv {
namespace {

using test::FakeUserInterface;

// Members are initialized in declaration order, so ui exists before ctx is built from it, and pool
// refers into ctx so the tests and the code under test see the same pool.
class ScenarioCalculationTest : public ::testing::Test {
protected:
    FakeUserInterface ui;
    AppContext ctx{ui};
    Pool& pool = ctx.pool;
    StandingsState standings;
    ScenarioState state;

    // The same seed always gives the same pool, because std::mt19937 is deterministic.
    // ScenarioCount is set from the progress, so a test that wants another count must overwrite it
    // after Fill.
    void Fill(int size, int progress, int players, bool byes, unsigned seed, bool wild = false) {
        std::mt19937 rng(seed);
        test::ScenarioPoolOptions o;
        o.poolSize = size;
        o.progress = progress;
        o.players = players;
        o.byes = byes;
        o.wild = wild;
        test::FillScenarioPool(pool, o, rng);
        state.ScenarioCount = test::ScenarioCountOfProgress(progress);
    }
};

TEST_F(ScenarioCalculationTest, PlayersWithTheSameBracketDoNotCareAndResultsStay) {
    // Players 2 and 3 get copies of player 1's bracket, so the three tie in every scenario and
    // their best and worst places must match.
    Fill(16, 3, 3, false, 11);
    pool.Players.Picks[2] = pool.Players.Picks[1];
    pool.Players.Picks[3] = pool.Players.Picks[1];
    const auto before = pool.Pairings.GameResults;
    // Scenarios write their outcomes into the results grid, so the grid is compared with the copy
    // taken before the run.
    ASSERT_TRUE(CalculateBestFinish(ctx, pool, standings, state));
    EXPECT_EQ(pool.Pairings.GameResults, before);
    EXPECT_TRUE(state.BestFinishDone);
    for (int p = 1; p <= 3; ++p) {
        const BestFinish& b = state.Results[p];
        EXPECT_EQ(b.BestPlace, b.WorstPlace);
        EXPECT_TRUE(b.BestTied);
        EXPECT_EQ(b.BestPlaceNumber, 1);
        // With 128 scenarios walked, the expected count of other best finishes is one less than
        // that.
        EXPECT_EQ(b.OtherBestCount, 127);
        EXPECT_EQ(BuildRootForText(state, p), "Doesn't matter");
        EXPECT_FALSE(b.CurrentPlace.isEmpty());
    }
    EXPECT_EQ(state.ScenarioNumber, 128);
}

TEST_F(ScenarioCalculationTest, DoneCalculationIsNotRepeated) {
    Fill(8, 4, 4, false, 12);
    ASSERT_TRUE(CalculateBestFinish(ctx, pool, standings, state));
    const BestFinishResults first = state.Results;
    // A second report of the same package reads the same results without recalculating.
    state.Results[1].BestPoints = -5;
    ASSERT_TRUE(CalculateBestFinish(ctx, pool, standings, state));
    EXPECT_EQ(state.Results[1].BestPoints, -5);
    // Clearing the flag forces a fresh run, and it must reproduce the first results exactly.
    state.BestFinishDone = false;
    ASSERT_TRUE(CalculateBestFinish(ctx, pool, standings, state));
    EXPECT_EQ(state.Results, first);
}

TEST_F(ScenarioCalculationTest, AByeNeverWinsAScenarioGame) {
    // A 16-team pool after its (empty) first two rounds: its first round is open, the bye games
    // are already decided for their teams.
    for (unsigned seed = 1; seed <= 6; ++seed) {
        Fill(16, 2, 5, true, seed);
        int byeGames = 0;
        // Counts the bye team slots among the eight first-round games of a 16-team pool.
        for (int j = 0; j < 8; ++j) {
            for (int slot : PoolFirstRoundSlots(16, j)) byeGames += IsByeTeamSlot(pool.Pairings, slot) ? 1 : 0;
        }
        ASSERT_GT(byeGames, 0);
        const auto before = pool.Pairings.GameResults;
        // The state is reused across seeds, so the flag is cleared; otherwise every seed after the
        // first would read cached results.
        state.BestFinishDone = false;
        ASSERT_TRUE(CalculateBestFinish(ctx, pool, standings, state));
        EXPECT_EQ(pool.Pairings.GameResults, before) << "the bye games keep their results";
        // Each decided bye game halves the 2^15 outcomes of the open games. With two bye games,
        // for example, 32768 >> 2 gives 8192 scenarios.
        EXPECT_EQ(state.PossibleScenarioCount, 32768 >> byeGames);
        EXPECT_EQ(state.ScenarioNumber, 32768 >> byeGames);
        for (int p = 1; p <= 5; ++p) {
            const BestFinish& b = state.Results[p];
            for (const auto* name :
                 {&b.RootForChampion, &b.RootForRunnerUp, &b.RootForSemifinalLosers[0], &b.RootForSemifinalLosers[1],
                  &b.RootForRegionalLosers[0], &b.RootForRegionalLosers[1], &b.RootForRegionalLosers[2],
                  &b.RootForRegionalLosers[3]}) {
                // Names are trimmed and upper-cased before the comparison, so a padded or
                // lower-case bye name still fails the test.
                EXPECT_NE(name->Trimmed().toUpper(), "BYE") << "player " << p;
            }
        }
    }
}

TEST_F(ScenarioCalculationTest, NoScenarioCountRunsNoEnumeration) {
    Fill(64, 4, 3, false, 13);
    // A count of zero runs no enumeration. BestPlaceNumber stays 0, but the current place is still
    // filled in.
    state.ScenarioCount = 0;
    ASSERT_TRUE(CalculateBestFinish(ctx, pool, standings, state));
    EXPECT_TRUE(state.BestFinishDone);
    EXPECT_EQ(state.Results[1].BestPlaceNumber, 0);
    EXPECT_FALSE(state.Results[1].CurrentPlace.isEmpty());
}

TEST_F(ScenarioCalculationTest, CancelInTheWorkingWindowLeavesResultsAndMarksDone) {
    // Enough players that the scenarios last several of the working window's polls even on many
    // idle cores: a walk that ended before the first poll could not be cancelled.
    Fill(64, 2, 32000, false, 14);
    const auto before = pool.Pairings.GameResults;
    // Cancel is pressed once the scenarios are under way.
    bool pressed = false;
    // The hook runs on every event pump. It presses Cancel only once, and only after the scenario
    // texts begin, so the baseline phase has already finished when Cancel arrives.
    ui.onEventPump = [&] {
        if (!pressed && ui.workingTexts.last().startsWith("Calculating current standings for scenario # ")) {
            pressed = true;
            ui.PressWorkingCancel();
        }
    };
    bool completed = true;
    // The calculation runs inside the working window, and its return value is captured so the test
    // can check that the cancel made it report failure.
    ctx.iface.ShowWorking("Working", [&] { completed = CalculateBestFinish(ctx, pool, standings, state); });
    EXPECT_FALSE(completed);
    EXPECT_TRUE(pressed);
    EXPECT_TRUE(ui.workingTexts.contains("Calculating current standings baseline"));
    EXPECT_TRUE(state.BestFinishDone);
    // Fewer than all 32768 scenarios were walked, the grid is restored, and the cancel shows no
    // message box.
    EXPECT_LT(state.ScenarioNumber, 32768);
    EXPECT_EQ(pool.Pairings.GameResults, before);
    EXPECT_TRUE(ui.Boxes().isEmpty());
}

// ---- Tournament scenarios -------------------------------------------------------------------

class FinalFourTest : public ScenarioCalculationTest {
protected:
    void SetUp() override {
        Fill(64, 4, 4, false, 21);
        for (int r = 1; r <= 4; ++r) {
            // Renames each regional champion, found from the result of game 56 + r at index 55 +
            // r, to "Champ<r>" so the labels can be predicted. The slot is 1-based, so 1 is taken
            // off to get the index.
            pool.Pairings.TeamNames[static_cast<size_t>(SlotOfPosition(r, pool.Pairings.GameResults[55 + r]) - 1)].Set(
                QString("Champ%1").arg(r));
        }
    }
    // Labels are numbered from 1, as in the progress text.
    QString Label(int n) const { return state.ScenarioLabels[static_cast<size_t>(n - 1)].Trimmed(); }
};

TEST_F(FinalFourTest, CountsFromTheSemifinals) {
    struct Case {
        int r61, r62, count, decided;
    };
    // Each case gives both semifinal codes and the expected count and DecidedSemifinal. Both open
    // gives 2 x 2 x 2 = 8 scenarios, one decided gives 4, and both decided gives 2.
    for (const Case c : {Case{2, 2, 8, 0}, Case{0, 2, 4, 12}, Case{2, 1, 4, 34}, Case{1, 0, 2, 0}}) {
        pool.Pairings.GameResults[60] = static_cast<int16_t>(c.r61);
        pool.Pairings.GameResults[61] = static_cast<int16_t>(c.r62);
        // Reset on every case so that a value left by the previous case cannot pass for this one.
        state.DecidedSemifinal = 0;
        CountFinalFourScenarios(pool, state);
        EXPECT_EQ(state.FinalFourScenarioCount, c.count);
        EXPECT_EQ(state.DecidedSemifinal, c.decided);
    }
}

TEST_F(FinalFourTest, EightScenariosInTableOrderAndResultsComeBack) {
    const auto before = pool.Pairings.GameResults;
    CountFinalFourScenarios(pool, state);
    ASSERT_EQ(state.FinalFourScenarioCount, 8);
    const char* expected[8] = {"Champ1 over Champ3", "Champ3 over Champ1", "Champ1 over Champ4", "Champ4 over Champ1",
                               "Champ2 over Champ3", "Champ3 over Champ2", "Champ2 over Champ4", "Champ4 over Champ2"};
    for (int n = 0; n < 8; ++n) {
        state.ScenarioIndex = n;
        ASSERT_TRUE(RunFinalFourScenarios(ctx, pool, standings, state));
        for (int k = 1; k <= 8; ++k) EXPECT_EQ(Label(k), expected[k - 1]);
        // Scenario n sets game 61 to n / 4, game 62 to (n / 2) % 2 and the final to n % 2. For n =
        // 5 that gives 1, 0 and 1: Champ2 against Champ3, with Champ3 the winner, "Champ3 over
        // Champ2".
        EXPECT_EQ(pool.Pairings.GameResults[60], n / 4);
        EXPECT_EQ(pool.Pairings.GameResults[61], (n / 2) % 2);
        EXPECT_EQ(pool.Pairings.GameResults[62], n % 2);
        EXPECT_EQ(QString(expected[n]), state.ScenarioChampion.Trimmed() + " over " + state.ScenarioRunnerUp.Trimmed());
        // The champion's name is held in a padded 20-character field.
        EXPECT_EQ(state.ScenarioChampion.Text().size(), 20);
        ASSERT_EQ(standings.StandingsRows.size(), 4u);
    }
    // The third scenario's progress text.
    bool found = false;
    for (const auto& s : ui.statusTexts)
        found = found || s.second == " Calculating standings for scenario #3(Champ1 over Champ4)";
    EXPECT_TRUE(found);
    // Each run leaves its scenario in the grid, so only the restore brings back the original
    // results.
    RestoreFinalFourResults(pool, state);
    EXPECT_EQ(pool.Pairings.GameResults, before);
}

TEST_F(FinalFourTest, OnlyTheSecondSemifinalDecided) {
    pool.Pairings.GameResults[61] = 1;  // game 62: region 4's champion
    const auto before = pool.Pairings.GameResults;
    CountFinalFourScenarios(pool, state);
    // With game 62 fixed at side 1, only game 61 and the final vary. For n = 2, game 61 is 1 and
    // the final is 0.
    ASSERT_EQ(state.FinalFourScenarioCount, 4);
    ASSERT_EQ(state.DecidedSemifinal, 34);
    const int expected61[4] = {0, 0, 1, 1};
    const int expected63[4] = {0, 1, 0, 1};
    for (int n = 0; n < 4; ++n) {
        state.ScenarioIndex = n;
        ASSERT_TRUE(RunFinalFourScenarios(ctx, pool, standings, state));
        EXPECT_EQ(pool.Pairings.GameResults[60], expected61[n]);
        EXPECT_EQ(pool.Pairings.GameResults[61], 1);
        EXPECT_EQ(pool.Pairings.GameResults[62], expected63[n]);
    }
    EXPECT_EQ(Label(1), "Champ1 over Champ4");
    EXPECT_EQ(Label(2), "Champ4 over Champ1");
    EXPECT_EQ(Label(3), "Champ2 over Champ4");
    EXPECT_EQ(Label(4), "Champ4 over Champ2");
    // Only four labels are filled in; the fifth stays empty.
    EXPECT_TRUE(Label(5).isEmpty());
    RestoreFinalFourResults(pool, state);
    EXPECT_EQ(pool.Pairings.GameResults, before);
}

TEST_F(FinalFourTest, BothSemifinalsDecided) {
    pool.Pairings.GameResults[60] = 0;
    pool.Pairings.GameResults[61] = 1;
    const auto before = pool.Pairings.GameResults;
    CountFinalFourScenarios(pool, state);
    ASSERT_EQ(state.FinalFourScenarioCount, 2);
    for (int n = 0; n < 2; ++n) {
        state.ScenarioIndex = n;
        ASSERT_TRUE(RunFinalFourScenarios(ctx, pool, standings, state));
        EXPECT_EQ(pool.Pairings.GameResults[62], n);
        // Only the final changes; the first 62 results stay as they were.
        for (int g = 0; g < 62; ++g)
            EXPECT_EQ(pool.Pairings.GameResults[static_cast<size_t>(g)], before[static_cast<size_t>(g)]);
    }
    EXPECT_EQ(Label(1), "Champ1 over Champ4");
    EXPECT_EQ(Label(2), "Champ4 over Champ1");
    RestoreFinalFourResults(pool, state);
    EXPECT_EQ(pool.Pairings.GameResults, before);
}

TEST_F(FinalFourTest, ASemifinalAgainstAByeIsWonByTheTeam) {
    // Region 3's champion is a BYE (a 4-team pool of 3 teams): game 62 goes to region 4.
    Fill(4, 4, 3, false, 22);
    pool.Pairings.TeamNames[static_cast<size_t>(SlotOfPosition(3, pool.Pairings.GameResults[58]) - 1)].Set("BYE");
    pool.Setup.TourneySize = 3;
    const auto before = pool.Pairings.GameResults;
    CountFinalFourScenarios(pool, state);
    EXPECT_EQ(state.FinalFourScenarioCount, 4);
    // The BYE semifinal counts as decided for region 4, with the same 34 as when game 62 is set to
    // side 1 by hand.
    EXPECT_EQ(state.DecidedSemifinal, 34);
    for (int n = 0; n < 4; ++n) {
        state.ScenarioIndex = n;
        ASSERT_TRUE(RunFinalFourScenarios(ctx, pool, standings, state));
        EXPECT_EQ(pool.Pairings.GameResults[61], 1) << "the BYE never wins game 62";
        EXPECT_NE(state.ScenarioChampion.Trimmed(), "BYE");
        EXPECT_NE(state.ScenarioRunnerUp.Trimmed(), "BYE");
    }
    RestoreFinalFourResults(pool, state);
    EXPECT_EQ(pool.Pairings.GameResults, before);
    // The player scenarios of the same pool skip the outcomes the BYE would win.
    state.ScenarioCount = 8;
    ASSERT_TRUE(CalculateBestFinish(ctx, pool, standings, state));
    EXPECT_EQ(state.PossibleScenarioCount, 4);
    EXPECT_EQ(pool.Pairings.GameResults, before);
}

}  // namespace
}  // namespace kv

namespace kv {
namespace {

TEST_F(ScenarioCalculationTest, ConfirmationReadsTheProgressFromThePoolsResults) {
    struct Case {
        int size, progress, players;
        int32_t count;
        bool asks;
    };
    for (const Case c : {Case{64, 3, 100, 128, false}, Case{16, 2, 101, 32768, true}, Case{8, 4, 5, 8, false},
                         Case{2, 5, 300, 2, false}}) {
        Fill(c.size, c.progress, c.players, false, 31);
        state.ScenarioCount = 0;
        // Only the 16-team case with 101 players expects the warning, and a Yes is queued so the
        // box returns.
        if (c.asks) ui.QueueAnswer(MsgYes);
        EXPECT_TRUE(ConfirmScenarioReports(ctx, pool, state, "BF", "", {}, "REPORT"));
        EXPECT_EQ(state.ScenarioCount, c.count);
        EXPECT_EQ(ui.Boxes().size(), c.asks ? 1 : 0);
        if (c.asks) {
            EXPECT_EQ(ui.LastBox().title, "Scenario Warning");
        }
        // A fresh fake clears the recorded boxes and queued answers before the next case.
        ui = FakeUserInterface();
    }
    // Round 3 under way: refused.
    Fill(64, 2, 4, false, 32);
    // Copies game 33's result code into game 49, deciding a round 3 game while the rest of that
    // round is open, so the confirmation refuses and names round 3.
    pool.Pairings.GameResults[48] = pool.Pairings.GameResults[32];
    EXPECT_FALSE(ConfirmScenarioReports(ctx, pool, state, "BF", "", {}, "REPORT"));
    EXPECT_EQ(ui.LastBox().text,
              "The Player Scenarios report is only available after the completion of a full round.\n\nCurrently, "
              "Round 3 is in-progress.");
}

}  // namespace
}  // namespace kv
