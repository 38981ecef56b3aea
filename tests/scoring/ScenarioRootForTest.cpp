#include <gtest/gtest.h>

#include "core/BracketCodes.h"
#include "core/Pool.h"
#include "scoring/Scenarios.h"

namespace kv {
namespace {

FixedText<20> Name(const char* text) {
    return FixedText<20>(QString::fromLatin1(text));
}

struct RootForCase {
    int32_t scenarioCount;
    int32_t otherBest;
    int32_t possible;  // 0: every scenario can happen
    QString text;
};

TEST(BuildRootForTextTest, TextsByScenarioCountAndEquallyGoodScenarios) {
    BestFinish b;
    b.RootForChampion = Name("  Alpha");
    b.RootForRunnerUp = Name("Bravo");
    b.RootForSemifinalLosers = {Name("Charlie"), Name("Delta")};
    b.RootForRegionalLosers = {Name("Echo"), Name("Foxtrot"), Name("Golf"), Name("Hotel")};
    b.FinalPairs[0] = {Name("Delta"), Name("Alpha")};
    b.FinalPairs[1] = {Name("Bravo"), Name("Charlie")};
    for (int k = 2; k < 7; ++k) b.FinalPairs[static_cast<size_t>(k)] = {Name("W"), Name("L")};
    const RootForCase cases[] = {
        {2, 0, 0, "Alpha"},
        {2, 1, 0, "Doesn't matter"},
        {8, 0, 0, "Alpha over Bravo"},
        // Three equally good scenarios: three pairs, no count.
        {8, 2, 0, "Alpha over Bravo, Delta over Alpha, Bravo over Charlie"},
        {8, 7, 0, "Doesn't matter"},
        {8, 6, 0, "Alpha over Bravo, Delta over Alpha, Bravo over Charlie, W over L, W over L, W over L, W over L"},
        {128, 0, 0, "Alpha, Bravo, Charlie, Delta"},
        // Four equally good scenarios: the best one's teams and the count of the others.
        {128, 3, 0, "Alpha, Bravo, Charlie, Delta (+3 others)"},
        {128, 1, 0, "Alpha, Bravo, Charlie, Delta (+1 others)"},
        {128, 127, 0, "Doesn't matter"},
        {32768, 0, 0, "Alpha, Bravo, Charlie, Delta, Echo, Foxtrot, Golf, Hotel"},
        {32768, 40, 0, "Alpha, Bravo, Charlie, Delta, Echo, Foxtrot, Golf, Hotel (+40 others)"},
        {32768, 32767, 0, "Doesn't matter"},
        // With BYEs fewer scenarios can happen; "Doesn't matter" counts those.
        {32768, 4095, 4096, "Doesn't matter"},
        {8, 3, 4, "Doesn't matter"},
        {0, 0, 0, ""},
    };
    for (const auto& c : cases) {
        ScenarioState state;
        state.ScenarioCount = c.scenarioCount;
        state.PossibleScenarioCount = c.possible;
        state.Results.Reset(1);
        state.Results[1] = b;
        state.Results[1].OtherBestCount = c.otherBest;
        EXPECT_EQ(BuildRootForText(state, 1), c.text) << c.scenarioCount << " / " << c.otherBest;
    }
}

// Teams named by slot: "R<region>P<position>".
PairingsRecord NamedPairings() {
    PairingsRecord pairings;
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        pairings.TeamNames[static_cast<size_t>(slot - 1)].Set(
            QString("R%1P%2").arg(RegionOfSlot(slot)).arg(PositionOfSlot(slot)));
    }
    return pairings;
}

TEST(LoadScenarioTeamsTest, TeamsOfEachFirstRound) {
    const PairingsRecord pairings = NamedPairings();
    ScenarioGrid grid{};
    // Round 3 of region r: games 47+2r and 48+2r; the regional final takes the second one's winner
    // in regions 1 and 3 and the first one's in regions 2 and 4.
    grid[48] = 0;
    grid[49] = 8;
    grid[56] = 8;  // region 1: 49 P0, 50 P8, final P8
    grid[50] = 4;
    grid[51] = 12;
    grid[57] = 4;  // region 2
    grid[52] = 3;
    grid[53] = 9;
    grid[58] = 9;  // region 3
    grid[54] = 7;
    grid[55] = 15;
    grid[59] = 7;  // region 4
    grid[60] = 1;  // game 61: region 2's champion
    grid[61] = 0;  // game 62: region 3's champion
    grid[62] = 1;  // final: the winner of 62

    BestFinish r3;
    LoadScenarioTeams(pairings, grid, 3, 0, r3);
    EXPECT_EQ(r3.RootForRegionalLosers[0].Trimmed(), "R1P0");
    EXPECT_EQ(r3.RootForRegionalLosers[1].Trimmed(), "R2P12");
    EXPECT_EQ(r3.RootForRegionalLosers[2].Trimmed(), "R3P3");
    EXPECT_EQ(r3.RootForRegionalLosers[3].Trimmed(), "R4P15");
    EXPECT_EQ(r3.RootForSemifinalLosers[0].Trimmed(), "R1P8");
    EXPECT_EQ(r3.RootForSemifinalLosers[1].Trimmed(), "R4P7");
    EXPECT_EQ(r3.RootForChampion.Trimmed(), "R3P9");
    EXPECT_EQ(r3.RootForRunnerUp.Trimmed(), "R2P4");

    BestFinish r4;
    LoadScenarioTeams(pairings, grid, 4, 0, r4);
    EXPECT_EQ(r4.RootForChampion, r3.RootForChampion);
    EXPECT_EQ(r4.RootForSemifinalLosers, r3.RootForSemifinalLosers);
    EXPECT_TRUE(r4.RootForRegionalLosers[0].IsBlank()) << "round 4 names no regional losers";

    BestFinish r5;
    LoadScenarioTeams(pairings, grid, 5, 0, r5);
    LoadScenarioTeams(pairings, grid, 5, 3, r5);
    LoadScenarioTeams(pairings, grid, 5, 8, r5);  // past the seventh pair: nothing
    EXPECT_EQ(r5.RootForChampion.Trimmed(), "R3P9");
    EXPECT_EQ(r5.RootForRunnerUp.Trimmed(), "R2P4");
    EXPECT_EQ(r5.FinalPairs[2].Winner.Trimmed(), "R3P9");
    EXPECT_EQ(r5.FinalPairs[2].Loser.Trimmed(), "R2P4");
    EXPECT_TRUE(r5.FinalPairs[0].Winner.IsBlank());
    EXPECT_TRUE(r5.RootForSemifinalLosers[0].IsBlank());

    BestFinish r6;
    LoadScenarioTeams(pairings, grid, 6, 5, r6);
    EXPECT_EQ(r6.RootForChampion.Trimmed(), "R3P9");
    EXPECT_TRUE(r6.FinalPairs[4].Winner.IsBlank()) << "round 6 always fills the champion pair";
}

TEST(ScenarioEnumerationTest, DigitsFollowTheBinaryCounterInGameOrder) {
    ScenarioGrid grid{};
    for (int g = 33; g <= 48; ++g) grid[static_cast<size_t>(g - 1)] = static_cast<int16_t>(4 * ((g - 33) % 4) + 1);
    // 8 scenarios: (61, 62, 63) = (0,0,0), (0,0,1), (0,1,0), ...
    for (int32_t k = 0; k < 8; ++k) {
        ScenarioGrid g8 = grid;
        ApplyScenario(g8, 61, k);
        EXPECT_EQ(g8[60], (k >> 2) & 1);
        EXPECT_EQ(g8[61], (k >> 1) & 1);
        EXPECT_EQ(g8[62], k & 1);
    }
    // 32,768: game 49 is the most significant digit and takes the winner of 33 or 34; the
    // regional final 57 takes the hypothetical winner of 49 or 50.
    ScenarioGrid g = grid;
    ApplyScenario(g, 49, (1 << 14) | (1 << 6));  // game 49 digit 1, game 57 digit 1
    EXPECT_EQ(g[48], grid[33]);                  // winner of 34
    EXPECT_EQ(g[49], grid[34]);                  // game 50 digit 0: winner of 35
    EXPECT_EQ(g[56], g[49]);                     // 57 digit 1: the winner of 50
    ScenarioGrid h = grid;
    h[48] = 3;
    h[49] = 11;
    ApplyScenario(h, 57, 0);
    EXPECT_EQ(h[56], 3) << "with 128 scenarios the regional finals take the real round-3 winners";
}

}  // namespace
}  // namespace kv
