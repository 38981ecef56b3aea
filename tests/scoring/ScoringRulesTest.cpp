/*
 * Checks the scoring rules one function at a time against tables of inputs and expected results.
 * The rules covered are default point tables per pool size, the mapping between pool sizes,
 * absolute rounds and game numbers, and seed lookup. They also include the standard, seed and
 * underdog points of a pick, pick kinds around BYE slots, champion lookup and sort-key removal.
 * Most tests loop over a Row table with SCOPED_TRACE or a streamed label, so a failure names its
 * row. The pool-based tests share the PoolRulesTest fixture, which builds a fresh Pool for each
 * row where rows would otherwise leak into each other.
 */
#include <gtest/gtest.h>

#include "core/BracketLookups.h"
#include "core/Pool.h"
#include "core/ReportRecord.h"
#include "scoring/ScoringRules.h"

namespace kv {
namespace {

using Six = std::array<int16_t, 6>;

// ---------------------------------------------------------------------------------------------
// Default scoring

TEST(ScoringRules, SetDefaultScoringForEveryPoolSize) {
    // One pool size with its expected standard round points and its expected underdog points; the
    // same underdog table is also expected in SeedPliers.
    struct Row {
        int poolSize;
        Six roundPoints, underdog;
    };
    // The tables shift one round to the right each time the pool halves: a 64-team pool starts at
    // absolute round 1 and a 2-team pool plays only round 6. The standard points are powers of two
    // starting at 1 in the pool's first round, and the underdog points count up from 1.
    const Row rows[] = {
        {64, {1, 2, 4, 8, 16, 32}, {1, 2, 3, 4, 5, 6}}, {32, {0, 1, 2, 4, 8, 16}, {0, 1, 2, 3, 4, 5}},
        {16, {0, 0, 1, 2, 4, 8}, {0, 0, 1, 2, 3, 4}},   {8, {0, 0, 0, 1, 2, 4}, {0, 0, 0, 1, 2, 3}},
        {4, {0, 0, 0, 0, 1, 2}, {0, 0, 0, 0, 1, 2}},    {2, {0, 0, 0, 0, 0, 1}, {0, 0, 0, 0, 0, 1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.poolSize);
        // Every field that SetDefaultScoring might touch is first given a value of 9 or a
        // non-default flag, so any field it leaves alone shows up unchanged in expected.
        SetupRecord setup;
        setup.PoolSize = static_cast<int16_t>(row.poolSize);
        setup.TieBreakersOff = 1;
        setup.TieBreakTiming = 1;
        setup.TieBreakers = {4, 5, 6};
        setup.RoundPoints = {9, 9, 9, 9, 9, 9};
        setup.UnderdogRoundPoints = {9, 9, 9, 9, 9, 9};
        setup.SeedPliers = {9, 9, 9, 9, 9, 9};
        setup.UseStandardScoring.Set(QStringLiteral("N"));
        setup.UseSeedScoring.Set(QStringLiteral("Y"));
        setup.UseUnderdogScoring.Set(QStringLiteral("Y"));
        setup.SeedScoringMethod = 3;
        setup.UnderdogMethod.Set(QStringLiteral("S"));
        setup.UnderdogSeedSource.Set(QStringLiteral("G"));
        SetupRecord expected = setup;

        // The second argument becomes the first tie breaker and the other two are cleared, giving
        // TieBreakers {7, 0, 0}.
        SetDefaultScoring(setup, 7);

        expected.TieBreakersOff = 0;
        expected.TieBreakTiming = 0;
        expected.TieBreakers = {7, 0, 0};
        expected.RoundPoints = row.roundPoints;
        expected.UnderdogRoundPoints = row.underdog;
        expected.SeedPliers = row.underdog;
        // Everything else, the "Use" flags and the methods included, is left alone.
        EXPECT_EQ(setup, expected);
        // The pool's first round earns 1 standard point.
        EXPECT_EQ(setup.RoundPoints[FirstAbsoluteRound(row.poolSize) - 1], 1);
    }
}

// Sizes 0, 12, 65 and 128 have no first round, so the three point tables keep their old values
// while the tie-breaker fields are reset all the same.
TEST(ScoringRules, SetDefaultScoringOfAnUnknownSizeStillResetsTheTieBreakers) {
    for (int size : {0, 12, 65, 128}) {
        SetupRecord setup;
        setup.PoolSize = static_cast<int16_t>(size);
        setup.TieBreakersOff = 1;
        setup.TieBreakTiming = 1;
        setup.TieBreakers = {4, 5, 6};
        setup.RoundPoints = {9, 8, 7, 6, 5, 4};
        setup.UnderdogRoundPoints = {3, 3, 3, 3, 3, 3};
        setup.SeedPliers = {2, 2, 2, 2, 2, 2};
        SetDefaultScoring(setup, 1);
        EXPECT_EQ(setup.TieBreakersOff, 0) << size;
        EXPECT_EQ(setup.TieBreakTiming, 0);
        EXPECT_EQ(setup.TieBreakers, (std::array<int16_t, 3>{1, 0, 0}));
        EXPECT_EQ(setup.RoundPoints, (Six{9, 8, 7, 6, 5, 4}));
        EXPECT_EQ(setup.UnderdogRoundPoints, (Six{3, 3, 3, 3, 3, 3}));
        EXPECT_EQ(setup.SeedPliers, (Six{2, 2, 2, 2, 2, 2}));
    }
}

// ---------------------------------------------------------------------------------------------
// Absolute rounds and seeds

TEST(ScoringRules, AbsoluteRoundsOfEveryPoolSize) {
    struct Row {
        int size, first, offset;
    };
    // The offset is the first round minus 1; sizes outside the powers of two from 2 to 64 give
    // first 0 and offset -1, and then no round counts as in the pool.
    const Row rows[] = {{64, 1, 0}, {32, 2, 1}, {16, 3, 2}, {8, 4, 3}, {4, 5, 4}, {2, 6, 5}, {12, 0, -1}, {0, 0, -1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.size);
        EXPECT_EQ(FirstAbsoluteRound(row.size), row.first);
        EXPECT_EQ(RoundOffset(row.size), row.offset);
        // Rounds 0 and 7 are included to check that 6 is the last round of any pool.
        for (int round = 0; round <= 7; ++round)
            EXPECT_EQ(IsRoundInPool(row.size, round), row.first && round >= row.first && round <= 6) << round;
    }
    // Game 32 is the last game of round 1 and game 33 the first of round 2, game 57 is in round 4
    // and game 63 in round 6; 64 is past the board and gives 0.
    EXPECT_EQ(AbsoluteRoundOfGame(32), 1);
    EXPECT_EQ(AbsoluteRoundOfGame(33), 2);
    EXPECT_EQ(AbsoluteRoundOfGame(57), 4);
    EXPECT_EQ(AbsoluteRoundOfGame(63), 6);
    EXPECT_EQ(AbsoluteRoundOfGame(64), 0);
}

TEST(ScoringRules, MissingSeedsReadAs999) {
    PairingsRecord pairings;
    // TeamSeeds is indexed from 0 while ScoringSeed takes a slot counted from 1, so slot 5 reads
    // index 4 and slot 6 reads an unset entry.
    pairings.TeamSeeds[4] = 5;
    EXPECT_EQ(ScoringSeed(pairings, 5), 5);
    EXPECT_EQ(ScoringSeed(pairings, 6), kNoSeed);
    EXPECT_EQ(ScoringSeed(pairings, 65), kNoSeed);
    EXPECT_EQ(ScoringSeed(pairings, 0), kNoSeed);
    // 999 takes part in comparisons as a number: an unseeded team is the underdog.
    EXPECT_TRUE(IsUnderdogSeed(kNoSeed, 16));
    // Equal seeds give no underdog, and neither does 3 against 14.
    EXPECT_FALSE(IsUnderdogSeed(8, 8));
    EXPECT_FALSE(IsUnderdogSeed(3, 14));
}

// ---------------------------------------------------------------------------------------------
// Points of a pick

SetupRecord ScoringSetup() {
    // A 64-team pool with all three kinds of scoring on, underdog points by round ("R") and the
    // seed source "P". SeedPliers and RoundPoints are set explicitly so the expected numbers below
    // can be traced.
    SetupRecord setup;
    setup.PoolSize = 64;
    SetDefaultScoring(setup, 1);
    setup.UseStandardScoring.Set(QStringLiteral("Y"));
    setup.UseSeedScoring.Set(QStringLiteral("Y"));
    setup.UseUnderdogScoring.Set(QStringLiteral("Y"));
    setup.UnderdogMethod.Set(QStringLiteral("R"));
    setup.UnderdogSeedSource.Set(QStringLiteral("P"));
    setup.SeedPliers = {1, 2, 3, 4, 5, 6};
    setup.RoundPoints = {1, 2, 4, 8, 16, 32};
    return setup;
}

TEST(ScoringRules, StandardPoints) {
    SetupRecord setup = ScoringSetup();
    // Standard points are the RoundPoints entry of the absolute round counted from 1; rounds 0 and
    // 7 fall outside and give 0, as does turning standard scoring off.
    EXPECT_EQ(StandardPointsForPick(setup, 1), 1);
    EXPECT_EQ(StandardPointsForPick(setup, 6), 32);
    EXPECT_EQ(StandardPointsForPick(setup, 0), 0);
    EXPECT_EQ(StandardPointsForPick(setup, 7), 0);
    setup.UseStandardScoring.Set(QStringLiteral("N"));
    EXPECT_EQ(StandardPointsForPick(setup, 6), 0);

    // A pool of 2 teams scores only the final: 1 standard point, 1 underdog point, multiplier 1.
    SetupRecord two;
    two.PoolSize = 2;
    two.UseStandardScoring.Set(QStringLiteral("Y"));
    two.UnderdogMethod.Set(QStringLiteral("R"));
    // The defaults are applied after the flags are set and leave those flags as they were.
    SetDefaultScoring(two, 1);
    EXPECT_EQ(StandardPointsForPick(two, 6), 1);
    EXPECT_EQ(StandardPointsForPick(two, 5), 0);
    EXPECT_EQ(UnderdogPointsForPick(two, 6, 0, 0), 1);
    EXPECT_EQ(two.SeedPliers[5], 1);
}

TEST(ScoringRules, SeedPointsByMethod) {
    // Seed 5 in absolute round 3: SeedPliers[3] = 3, RoundPoints[3] = 4.
    struct Row {
        int method, seed, points;
    };
    // The rows match seed 5 alone for method 0, 5 × 3 = 15 for method 1, 5 + 3 = 8 for 2, 5 × 4 =
    // 20 for 3 and 5 + 4 = 9 for 4, with 0 for methods 5 and -1. An unseeded 999 earns nothing
    // under any method.
    const Row rows[] = {{0, 5, 5},  {1, 5, 15},  {2, 5, 8},   {3, 5, 20},  {4, 5, 9},   {5, 5, 0},
                        {-1, 5, 0}, {0, 999, 0}, {1, 999, 0}, {2, 999, 0}, {3, 999, 0}, {4, 999, 0}};
    SetupRecord setup = ScoringSetup();
    for (const Row& row : rows) {
        setup.SeedScoringMethod = static_cast<int16_t>(row.method);
        EXPECT_EQ(SeedPointsForPick(setup, row.seed, 3), row.points) << "method " << row.method << " seed " << row.seed;
    }
    // Round 0 has no multiplier entry, so method 1 gives 0 there.
    setup.SeedScoringMethod = 1;
    EXPECT_EQ(SeedPointsForPick(setup, 5, 0), 0);  // no such round
    // Turning seed scoring off gives 0 even under method 0, which otherwise returns the seed
    // itself.
    setup.UseSeedScoring.Set(QStringLiteral("N"));
    setup.SeedScoringMethod = 0;
    EXPECT_EQ(SeedPointsForPick(setup, 5, 3), 0);
}

TEST(ScoringRules, UnderdogQualification) {
    struct Row {
        char game, pick;
        bool qualifies;
    };
    // A pick qualifies when its character equals the game's, or when the game shows '3' and the
    // pick is '1' or '2'. 'N', a blank and mismatched characters never qualify.
    const Row rows[] = {{'1', '1', true},  {'2', '2', true},  {'3', '1', true},  {'3', '2', true},
                        {'1', '2', false}, {'2', '1', false}, {'N', '1', false}, {'1', 'N', false},
                        {'3', 'N', false}, {'3', ' ', false}, {' ', '1', false}};
    SetupRecord setup = ScoringSetup();
    for (const Row& row : rows)
        EXPECT_EQ(UnderdogPickQualifies(setup, row.game, row.pick), row.qualifies) << row.game << row.pick;
    // With underdog scoring off, even the matching pair '1', '1' does not qualify.
    setup.UseUnderdogScoring.Set(QStringLiteral("N"));
    EXPECT_FALSE(UnderdogPickQualifies(setup, '1', '1'));
}

TEST(ScoringRules, UnderdogPointsByMethodAndSource) {
    struct Row {
        const char *method, *source;
        int points;
    };
    // Round 2 (UnderdogRoundPoints 2), pick margin 11, largest game margin still possible 13.
    const Row rows[] = {{"R", "P", 2}, {"R", "G", 2}, {"S", "P", 11}, {"S", "G", 13}, {"S", " ", 11}, {" ", "G", 13}};
    SetupRecord setup = ScoringSetup();
    // Method "R" pays the UnderdogRoundPoints of round 2, which is 2 whatever the source. Any
    // other method, a blank included, pays a margin: the game margin 13 when the source is "G",
    // otherwise the pick margin 11.
    for (const Row& row : rows) {
        setup.UnderdogMethod.Set(QString::fromLatin1(row.method));
        setup.UnderdogSeedSource.Set(QString::fromLatin1(row.source));
        EXPECT_EQ(UnderdogPointsForPick(setup, 2, 11, 13), row.points) << row.method << row.source;
    }
}

// ---------------------------------------------------------------------------------------------
// Pick kinds and champion picks

class PoolRulesTest : public testing::Test {
protected:
    // Both helpers write into the fixture's pool; Name takes a slot counted from 1.
    void Size(int poolSize) { pool.Setup.PoolSize = static_cast<int16_t>(poolSize); }
    void Name(int slot, const char* name) { pool.Pairings.TeamNames[slot - 1].Set(QString::fromLatin1(name)); }

    Pool pool;
};

TEST_F(PoolRulesTest, PickKinds) {
    // Each row gives the pool size, an optional slot with its name, the pick code and region
    // passed in, and the kind and region GetPickKind must give back. For codes up to 15 the region
    // comes back as that region's first slot (region 2 gives 17, region 4 gives 49). Codes 16 and
    // 17, and region 5, give NoPick and leave the region as it was.
    struct Row {
        int poolSize, byeSlot;
        const char* byeName;
        int code, region;
        PickKind kind;
        int regionAfter;
    };
    const Row rows[] = {
        {64, 0, "", 3, 2, PickKind::Pick, 17},
        {64, 20, "BYE", 2, 2, PickKind::Bye, 17},  // slot 19 meets the bye: even the real team is a BYE
        {64, 20, "BYE", 3, 2, PickKind::Bye, 17},
        {64, 20, "BYE", 4, 2, PickKind::Pick, 17},
        {64, 20, "bye", 3, 2, PickKind::Pick, 17},  // only "BYE" in capitals
        {64, 20, " BYE", 3, 2, PickKind::Pick, 17},
        {64, 64, "BYE", 14, 4, PickKind::Bye, 49},
        {64, 20, "BYE", 16, 2, PickKind::NoPick, 2},  // no look at the teams
        {32, 3, "BYE", 0, 1, PickKind::Bye, 1},       // 32 teams pair slots 1 and 3
        {32, 3, "BYE", 1, 1, PickKind::Pick, 1},      // slot 2 is not a pool slot
        {16, 37, "BYE", 0, 3, PickKind::Bye, 33},     // 16 teams pair 33 and 37
        {8, 57, "BYE", 0, 4, PickKind::Bye, 49},      // 8 teams pair 49 and 57
        {4, 17, "BYE", 0, 1, PickKind::Pick, 1},      // no byes in semifinals
        {2, 33, "BYE", 0, 1, PickKind::Pick, 1},
        {64, 20, "BYE", 3, 5, PickKind::NoPick, 5},  // no such region
        {64, 20, "BYE", 17, 2, PickKind::NoPick, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.poolSize << " bye " << row.byeSlot << " code " << row.code);
        // A fresh Pool for each row, so a bye name set in one row does not stay in the next.
        pool = Pool();
        Size(row.poolSize);
        if (row.byeSlot) Name(row.byeSlot, row.byeName);
        // GetPickKind rewrites the region through its reference, so a copy is passed and then
        // checked.
        int region = row.region;
        EXPECT_EQ(GetPickKind(pool, row.code, region), row.kind);
        EXPECT_EQ(region, row.regionAfter);
    }
    EXPECT_EQ(PickKindText(PickKind::NoPick), QStringLiteral("NOPICK"));
    EXPECT_EQ(PickKindText(PickKind::Bye), QStringLiteral("BYE"));
    EXPECT_EQ(PickKindText(PickKind::Pick), QStringLiteral("PICK"));
}

TEST_F(PoolRulesTest, ChampionPicks) {
    Size(64);
    for (int slot = 1; slot <= 64; ++slot) Name(slot, QStringLiteral("Team %1").arg(slot).toLatin1().constData());
    // One player; ResetPlayerArrays sizes the pick arrays before any pick is written into them.
    pool.Players.PlayerCount = 1;
    pool.Players.ResetPlayerArrays();
    auto& picks = pool.Players.Picks[1];
    // A regional-final pick of 16 leaves the champion without a name, as the last row shows; games
    // 61 to 63 start at 2.
    picks.fill(16);
    picks[61 - 1] = picks[62 - 1] = picks[63 - 1] = 2;

    struct Row {
        int final, semi61, semi62, rf57, rf58, rf59, rf60;
        const char* champion;
        int countedSlot;
    };
    // A final pick of 0 follows semifinal 61 and a final pick of 1 follows semifinal 62. A
    // semifinal pick of 0 or 1 then chooses between its two regional finals, and the name matches
    // the region's first slot plus that game's code. Semi61 = 0 reads game 57, giving 1 + 3 = Team
    // 4; semi61 = 1 reads game 58, giving 17 + 7 = Team 24; game 59 gives 33 + 4 = 37 and game 60
    // gives 49 + 9 = 58. A final pick of 2 gives "none".
    const Row rows[] = {
        {2, 0, 0, 1, 1, 1, 1, "none", 0},       {0, 0, 2, 3, 7, 16, 16, "Team 4", 4},
        {0, 1, 2, 3, 7, 16, 16, "Team 24", 24}, {1, 2, 0, 16, 16, 4, 9, "Team 37", 37},
        {1, 2, 1, 16, 16, 4, 9, "Team 58", 58}, {5, 2, 2, 16, 16, 16, 0, "Team 49", 49},
        {0, 0, 2, 16, 16, 16, 16, "", 0},  // a champion without a regional pick has no name
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.champion);
        picks[63 - 1] = static_cast<int16_t>(row.final);
        picks[61 - 1] = static_cast<int16_t>(row.semi61);
        picks[62 - 1] = static_cast<int16_t>(row.semi62);
        picks[57 - 1] = static_cast<int16_t>(row.rf57);
        picks[58 - 1] = static_cast<int16_t>(row.rf58);
        picks[59 - 1] = static_cast<int16_t>(row.rf59);
        picks[60 - 1] = static_cast<int16_t>(row.rf60);
        TeamLookupBuffers buffers;
        // The total is 5 plus one only when a champion slot was counted, so an uncounted champion
        // adds nothing.
        buffers.SlotPickCounts[0] = 5;  // counts already there are kept
        GetChampionPick(pool, 1, buffers);
        EXPECT_EQ(buffers.TeamNameBuffer.Trimmed(), QString::fromLatin1(row.champion));
        int total = 0;
        for (int c : buffers.SlotPickCounts) total += c;
        EXPECT_EQ(total, 5 + (row.countedSlot ? 1 : 0));
        if (row.countedSlot) {
            EXPECT_EQ(buffers.SlotPickCounts[row.countedSlot - 1], 1);
        }
    }

    TeamLookupBuffers buffers;
    // Player numbers above PlayerCount, and player 0, give "none".
    GetChampionPick(pool, 2, buffers);  // no such player
    EXPECT_EQ(buffers.TeamNameBuffer.Trimmed(), QStringLiteral("none"));
    GetChampionPick(pool, 0, buffers);
    EXPECT_EQ(buffers.TeamNameBuffer.Trimmed(), QStringLiteral("none"));
}

// ---------------------------------------------------------------------------------------------
// Sort keys

TEST(ScoringRules, RemoveSortKey) {
    struct Row {
        const char* keys[3];
        int column;
        const char* after[3];
    };
    // The column is removed wherever it appears, later keys move up, and "0" fills each freed
    // slot; a column that is not there changes nothing. The leading blank in " 9" does not stop it
    // matching 9.
    const Row rows[] = {
        {{"10", "8", "15"}, 8, {"10", "15", "0"}}, {{"10", "8", "15"}, 15, {"10", "8", "0"}},
        {{"10", "8", "15"}, 10, {"8", "15", "0"}}, {{"10", "8", "15"}, 7, {"10", "8", "15"}},
        {{"7", "7", "7"}, 7, {"0", "0", "0"}},     {{" 9", "9", "0"}, 9, {"0", "0", "0"}},
        {{"11", "0", "0"}, 11, {"0", "0", "0"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.column);
        ReportRecord report;
        for (int k = 0; k < 3; ++k) {
            report.SortFields[k].Set(QString::fromLatin1(row.keys[k]));
            // The middle key is the descending one, so any shift of the direction flags along with
            // the keys would show.
            report.SortAscending[k].Set(k == 1 ? QStringLiteral("N") : QStringLiteral("Y"));
        }
        RemoveSortKey(report, row.column);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(report.SortFields[k].Trimmed(), QString::fromLatin1(row.after[k])) << k;
        // The direction flags stay in their slots.
        EXPECT_TRUE(report.SortAscending[0].Is("Y"));
        EXPECT_TRUE(report.SortAscending[1].Is("N"));
        EXPECT_TRUE(report.SortAscending[2].Is("Y"));
    }
}

}  // namespace
}  // namespace kv
