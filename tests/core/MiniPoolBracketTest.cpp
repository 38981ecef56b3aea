/*
 * Tests the mini-pool code that shrinks a 64-slot bracket to 32, 16, 8, 4 or 2 teams.
 * FoldBracketForMiniPool moves each block's winner into its compact slot and empties the rest.
 * FoldResults and the pick helpers renumber or preset the games before and inside the pool, and
 * BuildSeedOrder and BuildSeededPairings reorder each half by seed. Regional results here are
 * 0-based positions among a region's 16 teams, with 16 meaning undecided. Size 64 and sizes
 * outside that list leave everything untouched, and the last test checks SafeFolderName and
 * TournamentReportFolder.
 */
#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <algorithm>
#include <set>

#include "core/BracketCodes.h"
#include "core/FolderNames.h"
#include "core/MiniPoolFolding.h"
#include "core/PairingsRecord.h"
#include "core/SeededPairings.h"
#include "core/SetupRecord.h"

namespace kv {
namespace {

// Slot and game numbers in these tests are 1-based. At turns them into array indices, so At(1) is
// 0 and At(64) is 63.
std::size_t At(int oneBased) {
    return static_cast<std::size_t>(oneBased - 1);
}

// Every slot holds a team named after it, with its own abbreviation, record and seed.
PairingsRecord NamedBracket() {
    PairingsRecord p;
    for (int s = 1; s <= 64; ++s) {
        p.TeamNames[At(s)].Set(QString("Team %1").arg(s));
        p.TeamAbbreviations[At(s)].Set(QString::number(s));
        // s % 10, s % 7 and s % 3 repeat together only every 210 slots, so all 64 records differ,
        // as the names do.
        p.TeamWins[At(s)].Set(QString::number(s % 10));
        p.TeamLosses[At(s)].Set(QString::number(s % 7));
        p.TeamTies[At(s)].Set(QString::number(s % 3));
        // Seeds run 1 to 16 in each block of 16 slots, so slot 17 gets seed 1 and slot 32 gets
        // seed 16.
        p.TeamSeeds[At(s)] = static_cast<int16_t>((s - 1) % 16 + 1);
    }
    // 16 leaves every regional game undecided, so each case overwrites only the games it tests.
    for (int g = 1; g <= 60; ++g) p.GameResults[At(g)] = 16;
    // Games 61 to 63 (indices 60 to 62) get 2, which the two-team case reads as an undecided
    // semifinal.
    for (int g = 61; g <= 63; ++g) p.GameResults[At(g)] = 2;
    // Index 63 is the 64th entry, past game 63. This value and the play-in and score fields below
    // are non-default, so the tests can see that the fold leaves them alone.
    p.GameResults[63] = 143;
    p.PlayInWinner = 64;
    p.PlayInTeams[0].Name.Set("Play In A");
    p.GameScores[0][0].Set("77");
    return p;
}

QString Name(const PairingsRecord& p, int slot) {
    return p.TeamNames[At(slot)].Trimmed();
}

// A slot counts as empty only when all five text fields are blank and its seed is 0. The fold must
// leave every non-compact slot in that state.
bool TeamIsEmpty(const PairingsRecord& p, int slot) {
    const auto s = At(slot);
    return p.TeamNames[s].IsBlank() && p.TeamAbbreviations[s].IsBlank() && p.TeamWins[s].IsBlank() &&
           p.TeamLosses[s].IsBlank() && p.TeamTies[s].IsBlank() && p.TeamSeeds[s] == 0;
}

// The team of `from` stands in `to` with all six fields.
void ExpectTeamOf(const PairingsRecord& after, int to, const PairingsRecord& before, int from) {
    const auto t = At(to);
    const auto f = At(from);
    EXPECT_EQ(after.TeamNames[t], before.TeamNames[f]) << to << " <- " << from;
    EXPECT_EQ(after.TeamAbbreviations[t], before.TeamAbbreviations[f]) << to;
    EXPECT_EQ(after.TeamWins[t], before.TeamWins[f]) << to;
    EXPECT_EQ(after.TeamLosses[t], before.TeamLosses[f]) << to;
    EXPECT_EQ(after.TeamTies[t], before.TeamTies[f]) << to;
    EXPECT_EQ(after.TeamSeeds[t], before.TeamSeeds[f]) << to;
}

TEST(MiniPoolFoldingTest, EachBlockWinnerMovesIntoItsCompactSlotAndTheRestIsEmptied) {
    struct Move {
        int game;
        int result;
        int compact;
        int winner;  // the slot whose team ends in the compact slot
    };
    struct Case {
        int size;
        std::vector<Move> moves;
    };
    // A winner's slot is its region's first slot plus the result. Game 60 (region 4, from slot 49)
    // with result 7 gives slot 56, and game 1 with result 1 gives slot 2.
    const Case cases[] = {
        {32, {{1, 1, 1, 2}, {2, 2, 3, 3}, {32, 15, 63, 64}}},
        {16, {{33, 3, 1, 4}, {34, 4, 5, 5}, {48, 16, 61, 61}}},  // undecided keeps the compact slot's team
        {8, {{56, 13, 57, 62}, {49, 0, 1, 1}, {50, 9, 9, 10}}},
        {4, {{57, 15, 1, 16}, {58, 16, 17, 17}, {60, 7, 49, 56}}},
    };
    for (const Case& c : cases) {
        // before holds the case's results unfolded, and p is folded from a copy of it, so every
        // expectation compares against the bracket as it was.
        const PairingsRecord before = [&] {
            PairingsRecord p = NamedBracket();
            for (const Move& m : c.moves) p.GameResults[At(m.game)] = static_cast<int16_t>(m.result);
            return p;
        }();
        PairingsRecord p = before;
        // In these cases the size chooses which round decides a compact slot: games 1-32 for 32,
        // 33-48 for 16, 49-56 for 8 and 57-60 for 4.
        FoldBracketForMiniPool(p, c.size);
        for (const Move& m : c.moves) ExpectTeamOf(p, m.compact, before, m.winner);
        for (int s = 1; s <= 64; ++s) {
            // Every compact slot must still hold a team even where nothing moved, because an
            // undecided block keeps its own team.
            EXPECT_EQ(TeamIsEmpty(p, s), !IsCompactSlot(c.size, s)) << c.size << " slot " << s;
        }
        // The results, scores and play-in game are the fold's input, not its output.
        EXPECT_EQ(p.GameResults, before.GameResults);
        EXPECT_EQ(p.GameScores, before.GameScores);
        EXPECT_EQ(p.PlayInTeams, before.PlayInTeams);
        EXPECT_EQ(p.PlayInWinner, before.PlayInWinner);
    }
}

TEST(MiniPoolFoldingTest, TwoTeamsTakeTheChampionOfTheSemifinalSide) {
    struct Case {
        int semi1, final57, final58;
        int semi2, final59, final60;
        int slot1From, slot33From;
    };
    // Games 61 and 62 with 0 take the first side's regional final (57 or 59), and with 1 or 2 the
    // second's (58 or 60). For example, final60 = 12 sends slot 61 (49 + 12) to slot 33.
    const Case cases[] = {
        {1, 5, 0, 0, 0, 9, 17, 33},   // region 2's position 0 reaches slot 1; region 3 keeps its own team
        {0, 0, 3, 1, 4, 12, 1, 61},   // region 1 keeps slot 1; region 4's position 12 (slot 61)
        {0, 7, 3, 0, 15, 2, 8, 48},   // both first sides
        {2, 7, 6, 2, 1, 3, 23, 52},   // an undecided semifinal takes the second side's region
        {1, 7, 16, 0, 16, 2, 1, 33},  // undecided regional finals move nothing
    };
    for (const Case& c : cases) {
        PairingsRecord before = NamedBracket();
        before.GameResults[At(61)] = static_cast<int16_t>(c.semi1);
        before.GameResults[At(62)] = static_cast<int16_t>(c.semi2);
        before.GameResults[At(57)] = static_cast<int16_t>(c.final57);
        before.GameResults[At(58)] = static_cast<int16_t>(c.final58);
        before.GameResults[At(59)] = static_cast<int16_t>(c.final59);
        before.GameResults[At(60)] = static_cast<int16_t>(c.final60);
        PairingsRecord p = before;
        // Size 2 keeps only slots 1 and 33, one team for each semifinal side.
        FoldBracketForMiniPool(p, 2);
        ExpectTeamOf(p, 1, before, c.slot1From);
        ExpectTeamOf(p, 33, before, c.slot33From);
        for (int s = 1; s <= 64; ++s) {
            EXPECT_EQ(TeamIsEmpty(p, s), s != 1 && s != 33) << s;
        }
    }
}

TEST(MiniPoolFoldingTest, SixtyFourAndOtherSizesChangeNothing) {
    for (int size : {64, 0, 12, -2}) {
        PairingsRecord p = NamedBracket();
        // A non-default game 1, copied into the setup's default picks, lets a stray rewrite by any
        // of the three folds show.
        p.GameResults[0] = 1;
        SetupRecord s;
        s.DefaultPicks = p.GameResults;
        const PairingsRecord pairingsBefore = p;
        const SetupRecord setupBefore = s;
        FoldBracketForMiniPool(p, size);
        FoldResults(p, s, size);
        WinnerCodes picks = p.GameResults;
        FoldPlayerPicks(picks, size);
        EXPECT_EQ(p, pairingsBefore) << size;
        EXPECT_EQ(s, setupBefore) << size;
        EXPECT_EQ(picks, pairingsBefore.GameResults) << size;
    }
}

TEST(MiniPoolFoldingTest, MapFoldedPosition) {
    struct Case {
        int position, size, folded;
    };
    // For sizes 32 to 2, each case rounds the position down to a multiple of 64 / size. 13 at size
    // 16 (width 4) gives 12, and 7 at size 4 (width 16) gives 0. Sizes 64 and 0 give 0 here.
    const Case cases[] = {
        {13, 16, 12}, {15, 8, 8},   {7, 4, 0}, {9, 2, 0}, {1, 32, 0}, {15, 32, 14}, {14, 32, 14},
        {5, 16, 4},   {12, 16, 12}, {9, 8, 8}, {8, 8, 8}, {3, 64, 0}, {3, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MapFoldedPosition(c.position, c.size), c.folded) << c.position << "/" << c.size;
    // 16 (undecided) and 0 must pass through unchanged at every pool size.
    for (int size : {32, 16, 8, 4, 2}) {
        EXPECT_EQ(MapFoldedPosition(16, size), 16) << size;
        EXPECT_EQ(MapFoldedPosition(0, size), 0) << size;
    }
}

TEST(MiniPoolFoldingTest, FoldResultsRenumbersThePoolsRegionalGamesOnly) {
    struct Case {
        int size;
        int firstGame;  // first game renumbered; 0 for none
    };
    // Renumbering starts at the pool's first game: 33 for 32 teams, 49 for 16 and 57 for 8. At 4
    // and 2 no regional game is left to renumber.
    for (const Case c : {Case{32, 33}, Case{16, 49}, Case{8, 57}, Case{4, 0}, Case{2, 0}}) {
        PairingsRecord p;
        SetupRecord s;
        for (int g = 1; g <= 60; ++g) {
            // Every 16th game stays undecided and the rest get 15, so 15 must fold while 16 stays
            // as it is.
            p.GameResults[At(g)] = static_cast<int16_t>(g % 16 == 0 ? 16 : 15);
            s.DefaultPicks[At(g)] = 13;
        }
        // Games 61 to 63 and the 64th entry must come through unchanged at every size, because
        // renumbering stops at game 60.
        for (int g = 61; g <= 63; ++g) p.GameResults[At(g)] = s.DefaultPicks[At(g)] = 1;
        p.GameResults[63] = s.DefaultPicks[63] = 99;
        const PairingsRecord before = p;
        const SetupRecord setupBefore = s;
        FoldResults(p, s, c.size);
        for (int g = 1; g <= 64; ++g) {
            const bool renumbered = c.firstGame && g >= c.firstGame && g <= 60;
            EXPECT_EQ(p.GameResults[At(g)],
                      renumbered ? MapFoldedPosition(before.GameResults[At(g)], c.size) : before.GameResults[At(g)])
                << c.size << " game " << g;
            EXPECT_EQ(s.DefaultPicks[At(g)],
                      renumbered ? MapFoldedPosition(13, c.size) : setupBefore.DefaultPicks[At(g)])
                << c.size << " game " << g;
        }
    }
}

TEST(MiniPoolFoldingTest, PresetByeResultsWritesTheFoldedWinnersBeforeThePoolsFirstRound) {
    for (int size : {64, 32, 16, 8, 4, 2}) {
        PairingsRecord p;
        SetupRecord s;
        p.GameResults.fill(9);
        s.DefaultPicks.fill(9);
        PresetByeResults(p, s, size);
        for (int g = 1; g <= 64; ++g) {
            // Only games before both PoolFirstGame(size) and game 63 are preset. Later games and
            // the 64th entry keep the 9 filled in above.
            const bool before = g < 63 && g < PoolFirstGame(size);
            const int expected = before ? FoldedWinnerCode(g) : 9;
            EXPECT_EQ(p.GameResults[At(g)], expected) << size << " game " << g;
            EXPECT_EQ(s.DefaultPicks[At(g)], expected) << size << " game " << g;
        }
    }
    // The rows of the table, spot-checked by value.
    PairingsRecord p;
    SetupRecord s;
    // At size 2 games up to 62 are preset. Game 8 (slots 15, 16) gets 14, the position of slot 15.
    // Games 36 and 50 get 12 and 8, the first positions of their blocks, and games 60 and 62 get
    // 0, the first side.
    PresetByeResults(p, s, 2);
    EXPECT_EQ(p.GameResults[At(1)], 0);
    EXPECT_EQ(p.GameResults[At(8)], 14);
    EXPECT_EQ(p.GameResults[At(36)], 12);
    EXPECT_EQ(p.GameResults[At(50)], 8);
    EXPECT_EQ(p.GameResults[At(60)], 0);
    EXPECT_EQ(p.GameResults[At(62)], 0);
}

TEST(MiniPoolFoldingTest, CopyResultsToPicksTakesTheGamesBeforeThePoolsFirstRound) {
    WinnerCodes results{};
    // Each result equals its game number, so a copied pick shows which game it came from.
    for (int g = 1; g <= 64; ++g) results[At(g)] = static_cast<int16_t>(g);
    struct Case {
        int size;
        int lastCopied;
    };
    // Picks receive games 1 to PoolFirstGame(size) - 1, which is none at 64, 32 at 32 and 62 at 2.
    // Later games keep the -1 fill.
    for (const Case c : {Case{64, 0}, Case{32, 32}, Case{16, 48}, Case{8, 56}, Case{4, 60}, Case{2, 62}}) {
        WinnerCodes picks;
        picks.fill(-1);
        CopyResultsToPicks(results, picks, c.size);
        for (int g = 1; g <= 64; ++g) EXPECT_EQ(picks[At(g)], g <= c.lastCopied ? g : -1) << c.size << " game " << g;
    }
}

TEST(MiniPoolFoldingTest, ResetPlayerPicksStartsThePoolsOwnGamesUndecided) {
    WinnerCodes results{};
    for (int g = 1; g <= 63; ++g) results[At(g)] = static_cast<int16_t>(g % 2);
    // The 64th entry holds 140, so the test can see that ResetPlayerPicks sets it to 0 instead of
    // copying it.
    results[63] = 140;
    for (int size : {64, 32, 16, 8, 4, 2}) {
        WinnerCodes picks;
        picks.fill(7);
        ResetPlayerPicks(results, size, picks);
        for (int g = 1; g <= 63; ++g) {
            const bool before = g < PoolFirstGame(size) && g < 63;
            // The pool's own games, game 63 among them, start at UndecidedCode(g) instead of the 7
            // the picks were filled with.
            EXPECT_EQ(picks[At(g)], before ? results[At(g)] : UndecidedCode(g)) << size << " game " << g;
        }
        EXPECT_EQ(picks[63], 0) << size;
    }
}

// A folded pool of `size` whose compact slots hold the given seeds, half by half in slot order.
PairingsRecord FoldedWithSeeds(int size, const std::vector<int>& seeds) {
    PairingsRecord p;
    for (int k = 0; k < size; ++k) {
        // For size 8 the compact slots are 1, 9, 17, …, 57, and for size 4 they are 1, 17, 33 and
        // 49, as the expected orders below show.
        const int slot = CompactSlot(size, k);
        p.TeamNames[At(slot)].Set(QString("Team %1").arg(slot));
        p.TeamAbbreviations[At(slot)].Set(QString::number(slot));
        p.TeamWins[At(slot)].Set(QString::number(k % 10));
        p.TeamSeeds[At(slot)] = static_cast<int16_t>(seeds[static_cast<std::size_t>(k)]);
    }
    return p;
}

TEST(SeededPairingsTest, SeedOrderByHalf) {
    struct Case {
        const char* what;
        int size;
        std::vector<int> seeds;
        std::vector<int> order;
    };
    // Each half is sorted by seed ascending, with ties going to the lower slot. Seeds 3, 1, 4, 2
    // in slots 1, 9, 17, 25 give 9, 25, 1, 17, and 0 and negative seeds sort low as plain numbers.
    const Case cases[] = {
        {"seeds 3, 1, 4, 2", 8, {3, 1, 4, 2, 1, 2, 3, 4}, {9, 25, 1, 17, 33, 41, 49, 57}},
        {"equal seeds: lower slot first", 8, {2, 1, 2, 1, 5, 5, 5, 5}, {9, 25, 1, 17, 33, 41, 49, 57}},
        {"no seed (0) is the best of its half", 8, {2, 0, 1, 2, 4, 4, 0, 3}, {9, 17, 1, 25, 49, 57, 33, 41}},
        {"no seed before seed 1, lower slot first among them", 8, {0, 3, 1, 0, 0, 0, 4, 4}, {1, 25, 17, 9, 33, 41, 49, 57}},
        {"seeds of 100 and more take part", 8, {100, 250, 1, 999, 7, 100, 100, 3}, {17, 1, 9, 25, 57, 33, 41, 49}},
        {"negative seeds are numbers too", 4, {5, -1, 2, 0}, {17, 1, 49, 33}},
        {"two teams", 2, {9, 0}, {1, 33}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BuildSeedOrder(FoldedWithSeeds(c.size, c.seeds), c.size), c.order) << c.what;
    }
    // An empty record at size 64 yields an empty order.
    EXPECT_TRUE(BuildSeedOrder(PairingsRecord{}, 64).empty());
}

TEST(SeededPairingsTest, BestMeetsWorstInEachHalf) {
    const PairingsRecord before = FoldedWithSeeds(8, {3, 1, 4, 2, 1, 2, 3, 4});
    PairingsRecord p = before;
    BuildSeededPairings(p, 8);
    // Slot 1 the seed-1 team (from slot 9), 9 the seed-4 team, 17 seed 2, 25 seed 3.
    ExpectTeamOf(p, 1, before, 9);
    ExpectTeamOf(p, 9, before, 17);
    ExpectTeamOf(p, 17, before, 25);
    ExpectTeamOf(p, 25, before, 1);
    ExpectTeamOf(p, 33, before, 33);
    ExpectTeamOf(p, 41, before, 57);
    ExpectTeamOf(p, 49, before, 41);
    ExpectTeamOf(p, 57, before, 49);

    // Each half of 32 holds seeds 1 to 16 in slot order. After pairing, its odd slots read 1, 16,
    // 2, 15, …, 8, 9, so each pair of consecutive compact slots sums to 17.
    std::vector<int> seeds32;
    for (int half = 0; half < 2; ++half)
        for (int s = 1; s <= 16; ++s) seeds32.push_back(s);
    PairingsRecord big = FoldedWithSeeds(32, seeds32);
    BuildSeededPairings(big, 32);
    const int expected[16] = {1, 16, 2, 15, 3, 14, 4, 13, 5, 12, 6, 11, 7, 10, 8, 9};
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(big.TeamSeeds[At(1 + 2 * k)], expected[k]) << k;
        EXPECT_EQ(big.TeamSeeds[At(33 + 2 * k)], expected[k]) << k;
    }

    // With one team per half, two teams have nothing to reorder.
    PairingsRecord two = FoldedWithSeeds(2, {5, 1});
    const PairingsRecord twoBefore = two;
    BuildSeededPairings(two, 2);
    EXPECT_EQ(two, twoBefore);
}

TEST(SeededPairingsTest, NoTeamIsLostOrDoubledOnRandomFoldedBrackets) {
    // A fixed seed makes the 200 rounds identical on every run.
    QRandomGenerator random(1606);
    for (int round = 0; round < 200; ++round) {
        // 32 shifted right by 0 to 4 gives a size of 32, 16, 8, 4 or 2.
        const int size = 32 >> random.bounded(5);
        // A bracket in progress folded into the mini pool, with seeds of every kind.
        PairingsRecord p = NamedBracket();
        for (int s = 1; s <= 64; ++s) {
            // Kind 0 gives no seed, kind 1 gives a seed from 100 to 399, and kinds 2 and 3 give a
            // seed from 1 to 16.
            const int kind = random.bounded(4);
            p.TeamSeeds[At(s)] = static_cast<int16_t>(kind == 0   ? 0
                                                      : kind == 1 ? random.bounded(100, 400)
                                                                  : random.bounded(1, 17));
        }
        // Regional results 0 to 16 and semifinal results 0 to 2 both include their undecided
        // values.
        for (int g = 1; g <= 60; ++g) p.GameResults[At(g)] = static_cast<int16_t>(random.bounded(17));
        for (int g = 61; g <= 62; ++g) p.GameResults[At(g)] = static_cast<int16_t>(random.bounded(3));
        FoldBracketForMiniPool(p, size);
        const PairingsRecord folded = p;
        BuildSeededPairings(p, size);
        // Pairing may only reorder teams within a half. Each half's names must match as multisets
        // before and after, with no duplicates.
        for (int half = 0; half < 2; ++half) {
            std::multiset<QString> namesBefore, namesAfter;
            for (int k = 0; k < size / 2; ++k) {
                const int slot = CompactSlot(size, half * size / 2 + k);
                namesBefore.insert(Name(folded, slot));
                namesAfter.insert(Name(p, slot));
            }
            EXPECT_EQ(namesAfter, namesBefore) << "size " << size << " half " << half;
            EXPECT_EQ(std::set<QString>(namesAfter.begin(), namesAfter.end()).size(), namesAfter.size());
        }
        for (int s = 1; s <= 64; ++s) {
            if (!IsCompactSlot(size, s)) {
                EXPECT_TRUE(TeamIsEmpty(p, s));
            }
        }
        EXPECT_EQ(p.GameResults, folded.GameResults);
    }
}

TEST(SeededPairingsTest, CopyTeamToSlotIgnoresSlotsOutsideTheBracket) {
    const PairingsRecord copy = NamedBracket();
    PairingsRecord p;
    const PairingsRecord empty = p;
    // Slot 0 or 65, as either destination or source, must leave p exactly as it was.
    for (auto [destination, source] : {std::pair{0, 3}, std::pair{65, 3}, std::pair{3, 0}, std::pair{3, 65}}) {
        CopyTeamToSlot(p, destination, source, copy);
        EXPECT_EQ(p, empty) << destination << " " << source;
    }
    // A valid pair copies all six fields from the source record, not from p.
    CopyTeamToSlot(p, 64, 2, copy);
    ExpectTeamOf(p, 64, copy, 2);
}

TEST(FolderNamesTest, ATournamentNameBecomesOneSafeFolderName) {
    struct Case {
        QString name;
        QString folder;
    };
    // The cases turn separators and control characters into underscores and shrink runs of dots to
    // one. They drop leading dots and spaces and surrounding spaces, keep non-ASCII letters, and
    // fall back to Tournament when nothing is left. So ../../etc gives _._etc.
    const Case cases[] = {
        {"Office Pool", "Office Pool"},
        {"  2031 Tournament  ", "2031 Tournament"},
        {"../../etc", "_._etc"},
        {"..", "Tournament"},
        {".hidden", "hidden"},
        {" . .x", "x"},
        {"A/B\\C", "A_B_C"},
        {"Tab\there\nnow", "Tab_here_now"},
        {"Pool...Final", "Pool.Final"},
        {"", "Tournament"},
        {"Caf\u00e9 Pool", "Caf\u00e9 Pool"},
    };
    for (const Case& c : cases) EXPECT_EQ(SafeFolderName(c.name), c.folder) << c.name.toStdString();
    // The base and the safe name are joined by one slash, whether or not the base ends in one.
    EXPECT_EQ(TournamentReportFolder("/data", "../x"), "/data/_x");
    EXPECT_EQ(TournamentReportFolder("/data/", "Office"), "/data/Office");
}

}  // namespace
}  // namespace kv
