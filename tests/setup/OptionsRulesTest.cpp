/*
 * Checks the rules behind the pool options windows as plain functions over a SetupRecord or a
 * Pool, with no window involved. Most of them convert between what a window shows and what is
 * stored. The window lists only the pool's own rounds, while storage is indexed by absolute round,
 * so the offset from RoundOffset(size) links the two. Tie-breaker lists, scoring boxes, round
 * names, region names, general options and player-information fields are each covered this way.
 * Tests that need a pool build an AppContext over a FakeUserInterface, and the player-field tests
 * run NewPool first so the captions and report layouts start from a new pool's values. The fake
 * interface also records any message boxes so their texts can be compared.
 */
#include <gtest/gtest.h>

#include "FakeUserInterface.h"
#include "core/AppContext.h"
#include "core/PoolDefaults.h"
#include "core/PoolFile.h"
#include "core/ReportLayoutEdits.h"
#include "platform/DataFolders.h"
#include "scoring/ScoringRules.h"
#include "setup/GeneralOptions.h"
#include "setup/OptionsRounds.h"
#include "setup/PlayerFields.h"
#include "setup/ScoringOptions.h"
#include "setup/TieBreakerLists.h"

namespace kv {
namespace {

using test::FakeUserInterface;
using Row = std::array<int16_t, 6>;

// The loop walks every list position of every pool size, so one pass covers both directions and
// every offset from 0 to 5.
TEST(MapRoundIndex, OnlyPickPercentageMovesAndOnlyInSmallerPools) {
    for (int size : {64, 32, 16, 8, 4, 2}) {
        // The worked examples below use offset 0 for 64 teams and 5 for 2 teams, so the
        // pick-percentage position is 8 - k: 8 on 64 teams, 3 on 2 teams.
        const int k = RoundOffset(size);
        const int pickPercentage = 8 - k;
        for (int index = 0; index <= pickPercentage; ++index) {
            // Only the last position moves, to the fixed code 8. Every earlier position is its own
            // code, so round entries never shift.
            const int code = index == pickPercentage ? 8 : index;
            // 'O' turns a list position into a stored code and 'I' must give the position back.
            // Both are checked for each pair so the mapping stays a round trip.
            EXPECT_EQ(MapRoundIndex(index, 'O', k), code) << size << " index " << index;
            EXPECT_EQ(MapRoundIndex(code, 'I', k), index) << size << " code " << code;
        }
    }
    // The worked examples: a 2-team pool and a 64-team pool.
    EXPECT_EQ(MapRoundIndex(3, 'O', 5), 8);
    // On 2 teams (k = 5) list position 3 is the pick percentage, so it is stored as 8, and 8 reads
    // back as 3.
    EXPECT_EQ(MapRoundIndex(8, 'I', 5), 3);
    // On 64 teams (k = 0) the pick percentage already sits at 8, so nothing moves either way.
    EXPECT_EQ(MapRoundIndex(3, 'O', 0), 3);
    EXPECT_EQ(MapRoundIndex(8, 'I', 0), 8);
    // Another direction gives 0; an offset of no pool size leaves the value.
    EXPECT_EQ(MapRoundIndex(5, 'X', 2), 0);
    // Offsets -1 and 6 match no pool size, so the value passes through unchanged in both
    // directions.
    EXPECT_EQ(MapRoundIndex(7, 'O', -1), 7);
    EXPECT_EQ(MapRoundIndex(7, 'I', 6), 7);
}

// Lists start with None, the final game's total points and the picked champion. Next comes one
// "Most Teams in" entry per round after the pool's first round, from the final down. The list ends
// with the pick percentage, giving 9 - k entries.
TEST(TieBreakerEntries, ListThePoolsRoundsAfterItsFirstFromTheFinalDown) {
    const std::array<QString, 7> names{"R1", "R2", "R3", "R4", "R5", "Final", "Champ"};
    const QStringList head{"None", "Total Pts in Final Game", "Picked Champ"};
    const struct {
        int size;
        QStringList mostTeams;
    } cases[] = {
        {64, {"Most Teams in Final", "Most Teams in R5", "Most Teams in R4", "Most Teams in R3", "Most Teams in R2"}},
        {32, {"Most Teams in Final", "Most Teams in R5", "Most Teams in R4", "Most Teams in R3"}},
        {16, {"Most Teams in Final", "Most Teams in R5", "Most Teams in R4"}},
        {8, {"Most Teams in Final", "Most Teams in R5"}},
        {4, {"Most Teams in Final"}},
        {2, {}},
    };
    for (const auto& c : cases) {
        // The names array is indexed by absolute round, and the offset picks which rounds are
        // offered. On 16 teams (k = 2) these are the final, R5 and R4, while R3 is the pool's
        // first round and is left out.
        const QStringList entries = TieBreakerEntries(names, RoundOffset(c.size));
        EXPECT_EQ(entries, head + c.mostTeams + QStringList{"Pick Percentage"}) << c.size;
        // Stored code 8 selects the last entry; on 16 teams code 5 is "Most Teams in" round 4.
        EXPECT_EQ(TieBreakerIndexOfCode(8, RoundOffset(c.size), entries.size()), entries.size() - 1);
    }
    // On 16 teams the list is None, Total Pts, Picked Champ, Final, R5, R4, Pick Percentage. Code
    // 5 lands on position 5, which is the R4 entry.
    EXPECT_EQ(TieBreakerEntries(names, RoundOffset(16))[TieBreakerIndexOfCode(5, 2, 7)], "Most Teams in R4");
    // An unknown size offers the total points and the pick percentage only.
    EXPECT_EQ(TieBreakerEntries(names, -1), (QStringList{"None", "Total Pts in Final Game", "Pick Percentage"}));
    // A stored code beyond the list shows "None".
    EXPECT_EQ(TieBreakerIndexOfCode(12, 2, 7), 0);
}

// The arguments are a template's stored code, the round offset and the entry count, and the result
// is a list position.
TEST(TieBreakerEntries, TemplateDefaultIsTakenAsACodeAndHeldInsideTheList) {
    // Code 1, the total points, is the same position on any list.
    EXPECT_EQ(DefaultTieBreakerIndex(1, 2, 7), 1);
    EXPECT_EQ(DefaultTieBreakerIndex(8, 2, 7), 6);  // "Pick Percentage" of a 16-team list
    // A 2-team list has four entries, so code 8 becomes position 3, the last one.
    EXPECT_EQ(DefaultTieBreakerIndex(8, 5, 4), 3);
    EXPECT_EQ(DefaultTieBreakerIndex(7, 5, 4), 2);  // a round the pool lacks: held inside the list
    // On 64 teams the nine-entry list leaves code 3 at position 3.
    EXPECT_EQ(DefaultTieBreakerIndex(3, 0, 9), 3);
}

// The lists' rules, each case from a settled state: one choice, its messages and the choices after.
TEST(TieBreakerLists, EachRuleAnswersWithItsMessageAndTheChoiceItLeaves) {
    // Each case gives the three choices before, the list touched (1 to 3), the choice made, the
    // expected messages and the three choices left afterwards.
    const struct {
        std::array<int, 3> before;
        int list;
        int choice;
        QStringList messages;
        std::array<int, 3> after;
    } cases[] = {
        {{1, 3, 0}, 1, 3, {"Tie Breaker #1 cannot be the same as Tie Breaker #2."}, {1, 3, 0}},
        {{1, 3, 4}, 1, 4, {"Tie Breaker #1 cannot be the same as Tie Breaker #3."}, {1, 3, 4}},
        {{1, 3, 0}, 1, 0, {"Tie Breaker #1 cannot be removed because a Tie Breaker #2 is specified."}, {1, 3, 0}},
        {{1, 0, 0}, 1, 5, {}, {5, 0, 0}},
        {{1, 0, 0}, 1, 0, {}, {0, 0, 0}},
        {{1, 3, 0}, 2, 1, {"Tie Breaker #2 cannot be the same as Tie Breaker #1."}, {1, 3, 0}},
        {{1, 3, 4}, 2, 4, {"Tie Breaker #2 cannot be the same as Tie Breaker #3."}, {1, 3, 4}},
        {{0, 0, 0}, 2, 3, {"You must specify a Tie Breaker #1 before adding a Tie Breaker #2."}, {0, 0, 0}},
        {{1, 3, 4}, 2, 0, {"Tie Breaker #2 cannot be removed because a Tie Breaker #3 is specified."}, {1, 3, 4}},
        {{1, 3, 0}, 2, 0, {}, {1, 0, 0}},
        {{1, 3, 4}, 3, 1, {"Tie Breaker #3 cannot be the same as Tie Breaker #1."}, {1, 3, 4}},
        {{1, 3, 4}, 3, 3, {"Tie Breaker #3 cannot be the same as Tie Breaker #2."}, {1, 3, 4}},
        {{0, 0, 0}, 3, 2, {"You must specify a Tie Breaker #1 before adding a Tie Breaker #3."}, {0, 0, 0}},
        {{1, 0, 0}, 3, 2, {"You must specify a Tie Breaker #2 before adding a Tie Breaker #3."}, {1, 0, 0}},
        {{1, 3, 4}, 3, 0, {}, {1, 3, 0}},
        {{1, 3, 4}, 3, 5, {}, {1, 3, 5}},
    };
    for (const auto& c : cases) {
        TieBreakerLists lists;
        // index and last start equal, as after an accepted choice. A refused choice goes back to
        // last, so a difference between them would change the expected state after.
        lists.index = c.before;
        lists.last = c.before;
        // Choose returns every message it raised, and an accepted choice returns an empty list.
        EXPECT_EQ(lists.Choose(c.list, c.choice), c.messages) << c.list << " " << c.choice;
        // A refused case leaves the same state as before. Clearing list 2 when list 3 is unset
        // gives {1, 0, 0}.
        EXPECT_EQ(lists.index, c.after) << c.list << " " << c.choice;
    }
}

// Accepting 5 on list 3 must update last. The refused 1 then returns list 3 to 5 rather than to
// the starting 0.
TEST(TieBreakerLists, ARefusedThirdChoiceGoesBackToTheLastAcceptedNotToNone) {
    TieBreakerLists lists;
    lists.index = {1, 3, 0};
    lists.last = {1, 3, 0};
    EXPECT_TRUE(lists.Choose(3, 5).isEmpty());
    EXPECT_EQ(lists.Choose(3, 1), QStringList{"Tie Breaker #3 cannot be the same as Tie Breaker #1."});
    EXPECT_EQ(lists.index[2], 5);
}

// On freshly made lists, choices made from list 3 down to list 1 pass without messages, even
// though list 3 refuses choice 2 from a settled all-None state in the table above. last then ends
// equal to index.
TEST(TieBreakerLists, StoredChoicesSetThirdToFirstPassUnchangedAndBecomeTheLastAccepted) {
    TieBreakerLists lists;
    EXPECT_TRUE(lists.Choose(3, 4).isEmpty());
    EXPECT_TRUE(lists.Choose(2, 6).isEmpty());
    EXPECT_TRUE(lists.Choose(1, 1).isEmpty());
    EXPECT_EQ(lists.index, (std::array<int, 3>{1, 6, 4}));
    EXPECT_EQ(lists.last, lists.index);
}

TEST(TieBreakerLists, ChoicesStoredAgainstTheRulesStopInsteadOfSwingingForEver) {
    // A first tie breaker of "None" with a second and third set: list 2 swings between the two
    // refusals; the lists give up after a few rounds.
    TieBreakerLists lists;
    // These two calls set lists 3 and 2 on the fresh lists while list 1 stays None, leaving a
    // state the rules would otherwise refuse.
    lists.Choose(3, 4);
    lists.Choose(2, 3);
    EXPECT_EQ(lists.Choose(1, 0), QStringList{"Tie Breaker #1 cannot be removed because a Tie Breaker #2 is specified."});
    // List 2 now breaks a rule whichever value it reverts to, so each revert raises a further
    // message.
    const QStringList messages = lists.Choose(2, 5);
    // More than two messages shows the refusal repeated, and fewer than twelve shows the repeating
    // stops.
    EXPECT_GT(messages.size(), 2);
    EXPECT_LT(messages.size(), 12);
}

// SaveTieBreakerChoices takes the setup, a flag, the timing, the three list positions and the
// round offset, and returns whether the stored values changed.
TEST(TieBreakerChoices, SaveMapsPickPercentageAndReportsAChange) {
    FakeUserInterface ui;
    AppContext ctx(ui);
    SetupRecord& s = ctx.pool.Setup;
    s.TieBreakers = {1, 0, 0};
    s.TieBreakTiming = 0;
    // The positions already match what is stored, so nothing changes and false comes back.
    EXPECT_FALSE(SaveTieBreakerChoices(s, true, 0, {1, 0, 0}, 5));
    EXPECT_TRUE(SaveTieBreakerChoices(s, true, 0, {1, 3, 0}, 5));  // 2 teams: index 3 is "Pick Percentage"
    EXPECT_EQ(s.TieBreakers, (std::array<int16_t, 3>{1, 8, 0}));
    // Same positions but timing 1 instead of 0, so the return is true.
    EXPECT_TRUE(SaveTieBreakerChoices(s, true, 1, {1, 3, 0}, 5));  // the timing alone
    EXPECT_FALSE(SaveTieBreakerChoices(s, false, 1, {1, 3, 0}, 5));
    EXPECT_EQ(s.TieBreakersOff, 1);
    // The box is wanted here with tie breakers {1, 8, 0} stored, and not once all three are saved
    // as None.
    EXPECT_TRUE(TieBreakerBoxWanted(s));
    SaveTieBreakerChoices(s, false, 1, {0, 0, 0}, 5);
    EXPECT_FALSE(TieBreakerBoxWanted(s));
}

// The working boxes hold points by pool round, with box 0 being the pool's first round. Storage is
// by absolute round, so stored[r] = box[r - k] and rounds before k hold 0.
TEST(RoundBoxes, PointsAreStoredByAbsoluteRoundAndTheMissingRoundsHoldZero) {
    FakeUserInterface ui;
    AppContext ctx(ui);
    const struct {
        int size;
        Row working;
        std::array<QString, 6> underdog;
        Row roundPoints;
        Row underdogPoints;
    } cases[] = {
        {2, {7, 0, 0, 0, 0, 0}, {"3", "0", "0", "0", "0", "0"}, {0, 0, 0, 0, 0, 7}, {0, 0, 0, 0, 0, 3}},
        {16, {1, 3, 5, 9, 0, 0}, {"2", "4", "6", "8", "0", "0"}, {0, 0, 1, 3, 5, 9}, {0, 0, 2, 4, 6, 8}},
        {32, {1, 2, 4, 8, 16, 0}, {"1", "-2", "3.5", "4", "5", "0"}, {0, 1, 2, 4, 8, 16}, {0, 1, -2, 4, 4, 5}},
    };
    for (const auto& c : cases) {
        SetupRecord& s = ctx.pool.Setup;
        // Filling with 9 first makes the zeros expected in the rounds the pool lacks prove that
        // they were overwritten.
        s.RoundPoints = {9, 9, 9, 9, 9, 9};
        s.UnderdogRoundPoints = {9, 9, 9, 9, 9, 9};
        s.SeedScoringMethod = 1;
        ScoringForm form;
        form.checks = {true, false, true, true, 1};
        // The underdog boxes are text and go through BoxNumber. On 32 teams "3.5" is stored as 4
        // and "-2" keeps its sign.
        form.underdogBoxes = c.underdog;
        // The return is false in each sized case here.
        EXPECT_FALSE(SaveScoringFields(s, form, c.working, RoundOffset(c.size))) << c.size;
        EXPECT_EQ(s.RoundPoints, c.roundPoints) << c.size;
        EXPECT_EQ(s.UnderdogRoundPoints, c.underdogPoints) << c.size;
        // BoxesFromRounds is the inverse. On 32 teams (k = 1) it gives {0,1,2,4,8,16} back as
        // {1,2,4,8,16,0}.
        EXPECT_EQ(BoxesFromRounds(s.RoundPoints, RoundOffset(c.size)), c.working) << c.size;
    }
    // An unknown size stores no points; the switches are stored all the same.
    SetupRecord& s = ctx.pool.Setup;
    ScoringForm form;
    form.checks = {false, true, false, false, 3};
    // Offset -1 leaves RoundPoints as the 32-team case stored them, even though every box reads 5.
    EXPECT_TRUE(SaveScoringFields(s, form, Row{5, 5, 5, 5, 5, 5}, -1));
    EXPECT_EQ(s.RoundPoints, (Row{0, 1, 2, 4, 8, 16}));
    // The check flags are stored as the "Y"/"N" text fields and as the underdog method letter. The
    // trailing number goes to SeedScoringMethod.
    EXPECT_EQ(s.UseStandardScoring.Trimmed(), "N");
    EXPECT_EQ(s.UseSeedScoring.Trimmed(), "Y");
    EXPECT_EQ(s.UnderdogMethod.Trimmed(), "S");
    EXPECT_EQ(s.SeedScoringMethod, 3);
}

// BoxNumber takes optional leading blanks and a sign. Halves go to the even neighbour: 2.5 gives
// 2, 3.5 gives 4 and .5 gives 0. Empty text, letters and exponent notation give 0.
TEST(RoundBoxes, BoxNumbersAndTheNumericTest) {
    const struct {
        QString text;
        int16_t number;
    } cases[] = {{"12", 12}, {" 7", 7}, {"-3", -3}, {"2.5", 2}, {"3.5", 4}, {".5", 0}, {"", 0}, {"x", 0}, {"1e3", 0}};
    for (const auto& c : cases) EXPECT_EQ(BoxNumber(c.text), c.number) << c.text.toStdString();
    // The result is the position of the first box that is not a number. An empty box counts, so
    // index 2 is returned before the "x" at 3, and -1 means every box is numeric.
    EXPECT_EQ(FirstNonNumeric({"1", "2", "", "x", "5", "6"}), 2);
    // A box holding "0" is numeric.
    EXPECT_EQ(FirstNonNumeric({"1", "2", "3", "4", "5", "0"}), -1);
}

// Defaults fill one box per pool round from box 0, which is 6 - k boxes. Standard points double
// from 1, and the underdog points and seed multipliers count up from 1. Later boxes stay 0.
TEST(RoundBoxes, DefaultsByPoolSize) {
    const struct {
        int size;
        Row standard;
        Row underdog;
        Row multipliers;
    } cases[] = {
        {64, {1, 2, 4, 8, 16, 32}, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}},
        {32, {1, 2, 4, 8, 16, 0}, {1, 2, 3, 4, 5, 0}, {1, 2, 3, 4, 5, 0}},
        {16, {1, 2, 4, 8, 0, 0}, {1, 2, 3, 4, 0, 0}, {1, 2, 3, 4, 0, 0}},
        {8, {1, 2, 4, 0, 0, 0}, {1, 2, 3, 0, 0, 0}, {1, 2, 3, 0, 0, 0}},
        {4, {1, 2, 0, 0, 0, 0}, {1, 2, 0, 0, 0, 0}, {1, 2, 0, 0, 0, 0}},
        {2, {1, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        const int k = RoundOffset(c.size);
        EXPECT_EQ(DefaultStandardPointBoxes(k), c.standard) << c.size;
        EXPECT_EQ(DefaultUnderdogPointBoxes(k), c.underdog) << c.size;
        EXPECT_EQ(DefaultSeedMultiplierBoxes(k), c.multipliers) << c.size;
    }
    // An unknown size gives all six boxes as zero.
    EXPECT_EQ(DefaultStandardPointBoxes(-1), Row{});
}

TEST(RoundNames, RowsShowThePoolsRoundsThenTheChampion) {
    // Stored names are indexed by absolute round, with index 6 holding the champion caption.
    std::array<FixedText<15>, 7> stored;
    const char* names[7] = {"First", "Second", "Sweet 16", "Elite 8", "Final Four", "Title Game", "Champion"};
    for (int r = 0; r < 7; ++r) stored[static_cast<std::size_t>(r)].Set(names[r]);

    // On 2 teams (k = 5) row 0 is absolute round 6, and the next row is the champion. Labels count
    // the pool's rounds from 1, so the title game is shown as "Round 1:".
    const RoundNameRows two = LoadRoundNameRows(stored, RoundOffset(2));
    EXPECT_EQ(two.text[0], "Title Game");
    EXPECT_EQ(two.label[0], "Round 1:");
    EXPECT_EQ(two.text[1], "Champion");
    EXPECT_EQ(two.label[1], "Champion:");
    // Only 7 - k rows are shown: the pool's rounds plus the champion.
    EXPECT_EQ(two.shown, (std::array<bool, 7>{true, true, false, false, false, false, false}));

    const RoundNameRows all = LoadRoundNameRows(stored, 0);
    EXPECT_EQ(all.text[6], "Champion");
    EXPECT_EQ(all.label[5], "Round 6:");

    // Defaults on 8 teams: the template's rounds 4 to 6, then its champion caption.
    const std::array<QString, 7> tmpl{"a", "b", "c", "Quarters", "Semis", "Final", "Winner"};
    // Defaults take the template's names from absolute round k onward, then its champion caption.
    // The rows after those stay empty.
    const RoundNameRows eight = DefaultRoundNameRows(tmpl, RoundOffset(8));
    EXPECT_EQ((std::array<QString, 4>{eight.text[0], eight.text[1], eight.text[2], eight.text[3]}),
              (std::array<QString, 4>{"Quarters", "Semis", "Final", "Winner"}));
    EXPECT_TRUE(eight.text[4].isEmpty());

    // Storing a 2-team pool: the final's name as round 6, rounds 1 to 5 blank.
    FakeUserInterface ui;
    AppContext ctx(ui);
    SetupRecord& s = ctx.pool.Setup;
    s.RoundNames = stored;
    s.SeedPliers = {1, 2, 3, 4, 5, 6};
    // The rows are written back by absolute round: row 0 goes to round 6 and row 1 to the
    // champion. The Row argument is stored into SeedPliers the same way, replacing the 1 to 6 set
    // above.
    StoreRoundNameRows(s, {"Big Game", "Winner", "", "", "", "", ""}, Row{7, 0, 0, 0, 0, 0}, RoundOffset(2));
    for (int r = 0; r < 5; ++r) EXPECT_TRUE(s.RoundNames[static_cast<std::size_t>(r)].IsBlank()) << r;
    EXPECT_EQ(s.RoundNames[5].Trimmed(), "Big Game");
    EXPECT_EQ(s.RoundNames[6].Trimmed(), "Winner");
    EXPECT_EQ(s.SeedPliers, (Row{0, 0, 0, 0, 0, 7}));
    // The typed names by absolute round, as the tie-breaker lists read them on 32 teams.
    const std::array<QString, 7> absolute =
        AbsoluteRoundNames({"R32", "S16", "E8", "F4", "Title ", "Champs", ""}, RoundOffset(32));
    EXPECT_EQ(absolute[5], "Title");
    EXPECT_EQ(absolute[6], "Champs");
    EXPECT_TRUE(absolute[0].isEmpty());
}

TEST(RegionNames, ABlankBoxIsStoredAsTheRegionWordAndItsDigit) {
    // A box holding only blanks counts as empty and becomes the word followed by the region's
    // digit.
    EXPECT_EQ(RegionNameToStore("  ", "Region", 3), "Region3");
    EXPECT_EQ(RegionNameToStore("", "Quadrant", 1), "Quadrant1");
    EXPECT_EQ(RegionNameToStore("East", "Region", 2), "East");
}

// ScoringEnablesAfterLoad derives the enabled state of each control from the five checks. The
// On... handlers then update that state from the checks as they stand after one click or choice.
TEST(ScoringEnables, FollowTheChecksAndTheSeedType) {
    // After loading.
    EXPECT_EQ(ScoringEnablesAfterLoad({false, false, false, true, 3}), (ScoringEnables{false, true, true, false, false}));
    EXPECT_EQ(ScoringEnablesAfterLoad({false, true, true, false, 0}), (ScoringEnables{true, false, false, true, false}));
    EXPECT_EQ(ScoringEnablesAfterLoad({true, false, true, true, 0}), (ScoringEnables{false, true, true, true, true}));

    // Standard off with "Seed# x Pts/Round": the boxes stay; "Seed#" disables them.
    ScoringEnables e = ScoringEnablesAfterLoad({true, true, false, true, 3});
    // With Standard off and seed type 3, the point boxes stay enabled because that seed type uses
    // them.
    OnStandardClicked(e, {false, true, false, true, 3});
    EXPECT_TRUE(e.standardBoxes);
    EXPECT_TRUE(e.scenarios);
    // Seed type 0 with Standard off takes the boxes away.
    OnSeedTypeChosen(e, {false, true, false, true, 0});
    EXPECT_FALSE(e.standardBoxes);
    EXPECT_TRUE(e.scenarios);  // the seed type leaves the Scenarios button alone
    // Seed off with a points-based type and Standard off takes the boxes along.
    OnSeedTypeChosen(e, {false, true, false, true, 4});
    OnSeedClicked(e, {false, false, false, true, 4});
    EXPECT_FALSE(e.seedType);
    EXPECT_FALSE(e.standardBoxes);
    // Standard clicked while the seed list is disabled ignores the seed type.
    OnStandardClicked(e, {false, false, false, true, 4});
    EXPECT_FALSE(e.standardBoxes);
    // With Standard on, the seed type changes nothing.
    e = ScoringEnablesAfterLoad({true, false, false, true, 0});
    OnSeedTypeChosen(e, {true, false, false, true, 2});
    EXPECT_TRUE(e.standardBoxes);
    // Underdog and its method.
    OnUnderdogChanged(e, {true, false, true, false, 0});
    EXPECT_TRUE(e.underdogOptions);
    EXPECT_FALSE(e.underdogBoxes);
    OnUnderdogChanged(e, {true, false, false, true, 0});
    EXPECT_FALSE(e.underdogOptions);
    EXPECT_FALSE(e.underdogBoxes);
}

// LoadGeneralForm and SaveGeneralForm take the current year as an argument. A blank tournament
// name is shown and saved as that year plus " Tournament", not the stored year.
TEST(GeneralOptions, NameYearSizeAndEntryTexts) {
    FakeUserInterface ui;
    AppContext ctx(ui);
    SetupRecord& s = ctx.pool.Setup;
    s.TourneyName.Clear();
    s.TournamentYear.Set("2025");
    EXPECT_EQ(LoadGeneralForm(s, 2030).tourneyName, "2030 Tournament");
    // The form fields are year, contact name, e-mail and tournament name. A name of only blanks
    // counts as blank, and the year is stored as typed.
    SaveGeneralForm(s, {"26", "Pat", "pat@example.com", "   "}, 2030);
    EXPECT_EQ(s.TourneyName.Trimmed(), "2030 Tournament");
    EXPECT_EQ(s.TournamentYear.Trimmed(), "26");
    const GeneralForm defaults = DefaultGeneralForm(2031);
    EXPECT_EQ(defaults.year, "2031");
    EXPECT_EQ(defaults.tourneyName, "2031 Tournament");
    EXPECT_TRUE(defaults.contactName.isEmpty());

    TemplateRecord tmpl;
    tmpl.TemplatePlayIn = "Y";
    s.TourneySize = 64;
    s.PlayInRegion.Set("3");
    // With a play-in template and a play-in region other than "0", one team is added to the stored
    // size.
    EXPECT_EQ(TourneySizeText(tmpl, s), "65 Teams");
    s.PlayInRegion.Set("0");
    EXPECT_EQ(TourneySizeText(tmpl, s), "64 Teams");
    tmpl.TemplatePlayIn = "N";
    s.PlayInRegion.Set("3");
    // A template without a play-in shows the stored size as it is, even with a region set.
    s.TourneySize = 12;
    EXPECT_EQ(TourneySizeText(tmpl, s), "12 Teams");

    s.EntryStyle.Set("Y");
    EXPECT_EQ(EntryTypeText(s), "Round By Round RePick Pool");
    s.EntryStyle.Set("N");
    EXPECT_EQ(EntryTypeText(s), "Fill Out Entire Bracket");
    // The year note is shown for values up to and including 550.
    EXPECT_TRUE(ShowsYearNote(500));
    EXPECT_TRUE(ShowsYearNote(550));
    EXPECT_FALSE(ShowsYearNote(551));
}

// A renamed pool takes its report folder along while the folder is still the one named after
// the old name; a folder the organiser chose stays where it is.
TEST(GeneralOptions, TheReportFolderFollowsARenameOnlyWhileItIsTheNamesOwn) {
    FakeUserInterface ui;
    AppContext ctx(ui);
    SetupRecord& s = ctx.pool.Setup;
    struct Case {
        QString folder;
        QString typedName;
        QString expected;
    };
    // The folder moves when it is the default folder for the old name, or the program-folder path
    // for the old name. Other folders stay put. A typed name equal to the old one after trimming
    // moves nothing.
    const Case cases[] = {
        {DefaultReportFolder("2026 Tournament"), "Office Pool", DefaultReportFolder("Office Pool")},
        // where pools kept their reports before: under the program folder
        {DefaultProgramFolder() + "/2026 Tournament", "Office Pool", DefaultReportFolder("Office Pool")},
        {"/srv/reports", "Office Pool", "/srv/reports"},
        {DefaultProgramFolder() + "/Other", "Office Pool", DefaultProgramFolder() + "/Other"},
        {DefaultReportFolder("2026 Tournament"), "2026 Tournament  ", DefaultReportFolder("2026 Tournament")},
    };
    for (const Case& c : cases) {
        s.TourneyName.Set("2026 Tournament");
        s.ReportFolder.Set(c.folder);
        // The typed name is the fourth form field, as in the call above.
        SaveGeneralForm(s, {"2026", "", "", c.typedName}, 2026);
        EXPECT_EQ(s.ReportFolder.Trimmed(), c.expected) << c.folder.toStdString();
    }
    // The default report folder is the user's documents folder plus the pool name.
    EXPECT_EQ(DefaultReportFolder("Office Pool"), UserDocumentsDir() + "/Office Pool");
}

TEST(Matchups, TheWarningNeedsTeamsAndANameChangedBeyondLetterCase) {
    FakeUserInterface ui;
    AppContext ctx(ui);
    NewPool(ctx);
    Pool& pool = ctx.pool;
    const std::array<QString, 4> stored{"Region1", "Region2", "Region3", "Region4"};
    for (std::size_t j = 0; j < 4; ++j) pool.Setup.RegionNames[j].Set(stored[j]);
    const std::array<QString, 4> renamed{"Region1", "Region2", "West", "Region4"};
    const std::array<QString, 4> recased{"REGION1", "region2 ", "Region3", "Region4"};
    // Renaming a region alone does not warn while no team name has been entered.
    EXPECT_FALSE(MatchupWarningNeeded(pool, renamed));  // no team entered
    // Any non-blank team name counts, even "BYE".
    pool.Pairings.TeamNames[0].Set("BYE");
    EXPECT_TRUE(MatchupWarningNeeded(pool, renamed));
    // Names compared ignore letter case and trailing blanks, so the recased list does not warn.
    EXPECT_FALSE(MatchupWarningNeeded(pool, recased));

    // The true form also speaks of recorded picks/results and uses CR-LF line breaks. Its text
    // quotes the label in lower case.
    const QString first = MatchupWarningText("Quadrant", true);
    EXPECT_TRUE(first.startsWith("You have changed the matchup information but you have already entered some teams "
                                 "into the pairings AND have recorded"));
    EXPECT_TRUE(first.contains("name of the quadrant label (eg. East to EAST).\r\n\r\nHowever"));
    EXPECT_TRUE(first.endsWith("reload the picks/results. \r\n\r\nWould you like to continue and change the matchups "
                               "anyway?"));
    const QString second = MatchupWarningText("Region", false);
    EXPECT_TRUE(second.contains("assigned to the correct region.  This is because just changing the description of "
                                "the region will not automatically switch the teams to correspond to these changes."
                                "\n\nWould you like"));
    // The false form uses bare LF breaks only.
    EXPECT_FALSE(second.contains("\r\n\r\nWould"));
}

class PlayerFieldsTest : public ::testing::Test {
protected:
    FakeUserInterface ui;
    AppContext ctx{ui};
    Pool& pool = ctx.pool;

    // Each test starts from NewPool, whose captions and report layouts the assertions below rely
    // on. For example, Fax Number is field 2, fields 4 and 5 are "(Not used)", and Fax Number sits
    // third in the player listing.
    void SetUp() override { NewPool(ctx); }

    // Shows field `field`'s columns in every report that has them: report 2, 3, 4, 9 and 13 at
    // position 2 between two other columns; the player listing as the new pool lays it out.
    void ShowFieldEverywhere(int field) {
        // PlayerFieldColumns gives, for one field, each report number and the 1-based column that
        // shows it. Report 5 is skipped so the listing keeps the new pool's layout.
        for (const auto& [report, column] : PlayerFieldColumns(field)) {
            if (report == 5) continue;
            ColumnLayoutFields& g = pool.Report.ColumnLayout[static_cast<std::size_t>(report - 1)];
            // Every position and width is cleared first so only three columns show. The removal
            // test then expects the field's width of 20 to be added to column 1, making 70.
            g.Position.fill(0);
            g.Width.fill(0);
            g.Position[0] = 1;
            g.Width[0] = 50;
            g.Position[static_cast<std::size_t>(column - 1)] = 2;
            g.Width[static_cast<std::size_t>(column - 1)] = 20;
            g.Position[2] = 3;
            g.Width[2] = 30;
        }
    }
};

TEST_F(PlayerFieldsTest, BlankingFaxNumberRemovesItsColumnsAndHeaderFlags) {
    ASSERT_EQ(pool.Setup.PlayerInfoCaptions[1].Trimmed(), "Fax Number");
    ShowFieldEverywhere(2);
    // Reports 1 and 6 mark the field through Include at the field's index rather than through a
    // column position.
    pool.Report.ColumnLayout[0].Include[2] = 1;
    pool.Report.ColumnLayout[5].Include[2] = 1;
    const ColumnLayoutFields listingBefore = pool.Report.ColumnLayout[4];
    ASSERT_EQ(listingBefore.Position[2], 3);  // the new pool shows Fax Number third in the listing

    PlayerFieldsForm form = LoadPlayerFieldsForm(pool.Setup);
    form.info[1] = "  ";
    // With an interface given, the removal is announced in a message box and the return is false.
    EXPECT_FALSE(SavePlayerFields(pool, form, &ctx.iface));
    EXPECT_EQ(ui.BoxTexts(), QStringList{"You have removed Fax Number from the player information.  This field will no "
                                         "longer be displayed on the reports."});
    EXPECT_EQ(pool.Setup.PlayerInfoCaptions[1].Trimmed(), "(Not used)");
    EXPECT_EQ(pool.Report.ColumnLayout[0].Include[2], 0);
    EXPECT_EQ(pool.Report.ColumnLayout[5].Include[2], 0);
    for (int report : {2, 3, 4, 9, 13}) {
        const ColumnLayoutFields& g = pool.Report.ColumnLayout[static_cast<std::size_t>(report - 1)];
        // Fax Number is column 17 in reports 2, 3, 4 and 9, and column 10 in report 13.
        const int column = report == 13 ? 10 : 17;
        EXPECT_EQ(g.Position[static_cast<std::size_t>(column - 1)], 0) << report;
        EXPECT_EQ(g.Width[0], 70) << report;
        // The column after the removed one moves up from position 3 to 2.
        EXPECT_EQ(g.Position[2], 2) << report;
    }
    const ColumnLayoutFields& listing = pool.Report.ColumnLayout[4];
    EXPECT_EQ(listing.Position[2], 0);
    EXPECT_EQ(listing.Position[3], 3);  // E-Mail Address moves up
    // In the listing the removed column's width goes to column 1, so the total width is unchanged.
    EXPECT_EQ(listing.Width[0], listingBefore.Width[0] + listingBefore.Width[2]);
}

TEST_F(PlayerFieldsTest, DefaultsOnFieldsFourAndFiveTakeThemOutOfUseWithTheirColumns) {
    pool.Setup.PlayerInfoCaptions[3].Set("Paid");
    pool.Setup.PlayerInfoCaptions[4].Set("Late");
    ShowFieldEverywhere(4);
    ColumnLayoutFields& listing = pool.Report.ColumnLayout[4];
    // Field 4 is put fifth in the listing. Its 10 width is taken from column 1 so the total stays
    // as the new pool had it.
    listing.Position[4] = 5;  // field 4 in the player listing
    listing.Width[4] = 10;
    listing.Width[0] -= 10;
    pool.Report.ColumnLayout[0].Include[4] = 1;

    // The default form takes fields 4 and 5 out of use and raises one message per field that was
    // in use, in field order.
    EXPECT_FALSE(SavePlayerFields(pool, DefaultPlayerFieldsForm(), &ctx.iface));
    EXPECT_EQ(ui.BoxTexts(),
              (QStringList{"You have removed Paid from the player information.  This field will no longer be displayed "
                           "on the reports.",
                           "You have removed Late from the player information.  This field will no longer be displayed "
                           "on the reports."}));
    EXPECT_EQ(pool.Setup.PlayerInfoCaptions[3].Trimmed(), "(Not used)");
    EXPECT_EQ(pool.Setup.PlayerInfoCaptions[4].Trimmed(), "(Not used)");
    for (int report : {2, 3, 4, 9})
        EXPECT_EQ(pool.Report.ColumnLayout[static_cast<std::size_t>(report - 1)].Position[18], 0) << report;
    EXPECT_EQ(pool.Report.ColumnLayout[12].Position[11], 0);
    EXPECT_EQ(listing.Position[4], 0);
    EXPECT_EQ(pool.Report.ColumnLayout[0].Include[4], 0);
    // The three text fields were already the defaults: no message for them.
    EXPECT_EQ(pool.Setup.PlayerInfoCaptions[0].Trimmed(), "Phone Number");
}

TEST_F(PlayerFieldsTest, AddingRenamingAndTheSilentMode) {
    // Fields 4 and 5 of a new pool are out of use.
    PlayerFieldsForm form = LoadPlayerFieldsForm(pool.Setup);
    EXPECT_EQ(form.info[3], "(Not used)");
    // The player ID is trimmed on both sides. Info captions lose only their leading blanks.
    form.playerId = "  Entrant ";
    form.info[0] = "  Phone";  // renamed while in use: silent, leading blanks dropped
    form.info[3] = "Paid";     // comes into use
    form.info[4] = "";         // was out of use already: no message
    form.routeUsing = 1;
    // The return is true here, with one field added and RouteUsing changed.
    EXPECT_TRUE(SavePlayerFields(pool, form, &ctx.iface));
    EXPECT_EQ(ui.BoxTexts(), QStringList{"You have added Paid to the player information.\n\nYou can include this new "
                                         "field on reports by going to the Report Options window (Reports tab)."});
    EXPECT_EQ(pool.Setup.PlayerIDCaption.Trimmed(), "Entrant");
    // Captions are fixed at 15 characters and padded with blanks on the right.
    EXPECT_EQ(pool.Setup.PlayerInfoCaptions[0].Text(), "Phone          ");
    EXPECT_EQ(pool.Setup.PlayerInfoCaptions[3].Trimmed(), "Paid");
    // An empty box for a field already out of use stays "(Not used)" and raises no message.
    EXPECT_EQ(pool.Setup.PlayerInfoCaptions[4].Trimmed(), "(Not used)");
    EXPECT_EQ(pool.Setup.RouteUsing, 1);

    // The same edits without messages: the report columns still go.
    ShowFieldEverywhere(3);
    form = LoadPlayerFieldsForm(pool.Setup);
    form.info[2] = "";
    form.info[4] = "Late";
    // A null interface silences the messages. The box count stays at the one raised above, while
    // the captions and report columns are still updated.
    EXPECT_FALSE(SavePlayerFields(pool, form, nullptr));
    EXPECT_EQ(ui.Boxes().size(), 1);
    EXPECT_EQ(pool.Setup.PlayerInfoCaptions[2].Trimmed(), "(Not used)");
    EXPECT_EQ(pool.Setup.PlayerInfoCaptions[4].Trimmed(), "Late");
    // Field 3's columns are position index 17 in report 2 and index 10 in report 13, and both are
    // cleared.
    EXPECT_EQ(pool.Report.ColumnLayout[1].Position[17], 0);
    EXPECT_EQ(pool.Report.ColumnLayout[12].Position[10], 0);

    PlayerFieldsForm id;
    id.playerId = "   ";
    // A player ID of only blanks counts as missing.
    EXPECT_TRUE(PlayerIdMissing(id));
}

}  // namespace
}  // namespace kv
