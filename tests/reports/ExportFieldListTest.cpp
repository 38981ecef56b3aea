/*
 * Tests LoadExportFields, which maps a report code and a standings type to an ExportOffer. The
 * offer carries the field names, the export object name, an error message, and for bracket reports
 * the layout game number of each field. The fixture builds a new pool with seven round names, the
 * ID caption "Name", info captions I1–I5 and team names T1–T64. Size(n) then resets the results so
 * that only games before the pool's first round are decided. ShowScenarioColumn switches the
 * scenario rows of a report's column layout, which decides whether standings offer the scenario
 * fields.
 */
#include <gtest/gtest.h>

#include "FakeUserInterface.h"
#include "TestSupport.h"
#include "core/AppContext.h"
#include "core/BracketCodes.h"
#include "core/MiniPoolFolding.h"
#include "core/PoolFile.h"
#include "reports/ExportFieldList.h"
#include "scoring/ScenarioReports.h"

namespace kv {
namespace {

// Each test gets a fresh fake interface and a context whose pool is rebuilt in SetUp.
class ExportFieldListTest : public ::testing::Test {
protected:
    test::FakeUserInterface ui;
    AppContext ctx{ui};
    Pool& pool = ctx.pool;

    void SetUp() override {
        NewPool(ctx);
        const char* rounds[] = {"First Round", "Second Round", "Sweet 16", "Elite 8", "Final 4", "Final", "Champion"};
        for (int r = 0; r < 7; ++r) pool.Setup.RoundNames[static_cast<std::size_t>(r)].Set(rounds[r]);
        pool.Setup.PlayerIDCaption.Set("Name");
        // Captions I1–I5 stand for info fields 1–5, so a test can tell which caption lands in
        // which field.
        for (int k = 0; k < 5; ++k) pool.Setup.PlayerInfoCaptions[static_cast<std::size_t>(k)].Set(QString("I%1").arg(k + 1));
        // Each slot's team is named after its slot, so "T17" in a field name means slot 17.
        for (int slot = 1; slot <= 64; ++slot)
            pool.Pairings.TeamNames[static_cast<std::size_t>(slot - 1)].Set(QString("T%1").arg(slot));
    }
    // A pool of n teams as the program keeps it: its own games undecided, every game before its
    // first round decided for the team of the block's slot.
    void Size(int n) {
        pool.Setup.PoolSize = static_cast<int16_t>(n);
        auto& results = pool.Pairings.GameResults;
        for (int g = 1; g <= 63; ++g)
            results[static_cast<std::size_t>(g - 1)] = static_cast<int16_t>(g <= 60 ? kRegionalUndecided : kSideUndecided);
        PresetByeResults(pool.Pairings, pool.Setup, n);
    }
    // Rows 21–25 (indexes 20–24) of a one-based report's layout are the scenario rows. All of them
    // are cleared, and when on is true only row 25 gets position 1.
    void ShowScenarioColumn(int report, bool on) {
        auto& layout = pool.Report.ColumnLayout[static_cast<std::size_t>(report - 1)];
        for (int row = 21; row <= 25; ++row) layout.Position[static_cast<std::size_t>(row - 1)] = 0;
        if (on) layout.Position[24] = 1;
    }
};

// These are the 24 standings fields of a 64-team pool. The seven fixed fields come first, so the
// round pick fields start at index 7.
const QStringList kStandings64 = {"Place", "Name", "Total Points", "Possible Points", "Predicted Champion",
                                  "Pick Percentage", "Tie Breaker", "First Round Picks", "Second Round Picks",
                                  "Sweet 16 Picks", "Elite 8 Picks", "Final 4 Picks", "Picked Champion",
                                  "Standard Points", "Seed Points", "Underdog Points", "Possible Standard Points",
                                  "Possible Seed Points", "Possible Underdog Points", "I1", "I2", "I3", "I4", "I5"};
// These five fields are appended when the layout of the report matching the standings type shows a
// scenario column.
const QStringList kScenario = {"Best Finish Place", "Best Finish Points", "Worst Finish Place", "Worst Finish Points",
                               "Root For"};

TEST_F(ExportFieldListTest, StandingsFieldsByTypeAndLayout) {
    Size(64);
    const struct {
        const char* code;
        const char* type;
        int report;  // whose layout shows a scenario column (0: none)
        QString object;
        QStringList fields;
    } cases[] = {
        {"ST", "C", 0, "Current Standings Report", kStandings64},
        {"ST", "C", kCurrentStandingsReport, "Current Standings Report", kStandings64 + kScenario},
        {"ST", "P", kCurrentStandingsReport, "Projected Standings Report", kStandings64},
        {"ST", "P", kProjectedStandingsReport, "Projected Standings Report", kStandings64 + kScenario},
        {"ST", "A", kConfigurableStandingsReport, "Configurable Standings Report", kStandings64 + kScenario},
        // The Tournament Scenarios never offer the scenario fields.
        {"F4", "A", kConfigurableStandingsReport, "Tournament Scenarios Report", QStringList{"Scenario"} + kStandings64},
    };
    // Only the case's report gets a scenario column. Types C, P and A match the current, projected
    // and configurable standings; a column in another report's layout adds nothing.
    for (const auto& c : cases) {
        for (int r : {kCurrentStandingsReport, kProjectedStandingsReport, kConfigurableStandingsReport})
            ShowScenarioColumn(r, r == c.report);
        const ExportOffer offer = LoadExportFields(pool, c.code, c.type);
        EXPECT_EQ(offer.fields, c.fields) << c.code << c.type << c.report;
        EXPECT_EQ(offer.objectName, c.object) << c.code << c.type;
        EXPECT_TRUE(offer.message.isEmpty());
    }
    // An unknown type yields no fields, the default object name and an error message.
    const ExportOffer bad = LoadExportFields(pool, "ST", "Q");
    EXPECT_TRUE(bad.fields.isEmpty());
    EXPECT_EQ(bad.objectName, "Export Object");
    EXPECT_EQ(bad.message, "Invalid type of standings found trying to load fields.");
}

// The rounds' pick fields follow the pool size; a blank information caption is an empty entry.
TEST_F(ExportFieldListTest, StandingsRoundsByPoolSizeAndBlankCaption) {
    pool.Setup.PlayerInfoCaptions[1].Set("");
    const struct {
        int size;
        QStringList rounds;
    } cases[] = {
        {32, {"Second Round Picks", "Sweet 16 Picks", "Elite 8 Picks", "Final 4 Picks"}},
        {8, {"Elite 8 Picks", "Final 4 Picks"}},
        {4, {"Final 4 Picks"}},
        {2, {}},
    };
    for (const auto& c : cases) {
        Size(c.size);
        // A 32-team pool has four pick rounds from index 7; a 2-team pool has none, so Picked
        // Champion sits at index 7. value() returns an empty string when out of range, so a
        // missing field fails the check instead of crashing.
        const QStringList f = LoadExportFields(pool, "ST", "C").fields;
        EXPECT_EQ(f.mid(7, c.rounds.size()), c.rounds) << c.size;
        EXPECT_EQ(f.value(7 + c.rounds.size()), "Picked Champion") << c.size;
        // Caption index 1 was blanked, so the second info field is an empty string rather than
        // being left out.
        EXPECT_EQ(f.mid(f.size() - 5), (QStringList{"I1", "", "I3", "I4", "I5"})) << c.size;
    }
}

TEST_F(ExportFieldListTest, BracketFieldsByPoolSize) {
    Size(4);
    // Slots 1 and 17, 33 and 49 meet in a 4-team pool; the regional finals before its first round
    // are decided for them, its final is not.
    EXPECT_EQ(LoadExportFields(pool, "PS", "").fields, (QStringList{"T1 vs T17", "T33 vs T49"}));
    EXPECT_EQ(LoadExportFields(pool, "TR", "").fields,
              (QStringList{"T1/T17", "T33/T49", "Result3", "Points in Final Game"}));
    EXPECT_EQ(LoadExportFields(pool, "PP", "").fields,
              (QStringList{"Name", "T1/T17", "T33/T49", "Result3", "Tie Breaker"}));
    EXPECT_EQ(LoadExportFields(pool, "PS", "").objectName, "Tournament Pick Sheet Report");
    EXPECT_EQ(LoadExportFields(pool, "PX", "").objectName, "Player Summary");
    // Each game field carries its game; the others none.
    EXPECT_EQ(LoadExportFields(pool, "PS", "").games, (QList<int>{61, 62}));
    // Each game field carries its layout game, and the point and tie-breaker fields carry 0. The
    // player listing carries none.
    EXPECT_EQ(LoadExportFields(pool, "TR", "").games, (QList<int>{61, 62, 63, 0}));
    EXPECT_EQ(LoadExportFields(pool, "PP", "").games, (QList<int>{0, 61, 62, 63, 0}));
    EXPECT_TRUE(LoadExportFields(pool, "PL", "").games.isEmpty());

    Size(2);
    // A 2-team pool has only layout game 63, between slots 1 and 33.
    EXPECT_EQ(LoadExportFields(pool, "PS", "").fields, QStringList{"T1 vs T33"});
    EXPECT_EQ(LoadExportFields(pool, "TR", "").fields, (QStringList{"T1/T33", "Points in Final Game"}));

    Size(8);
    const QStringList tr8 = LoadExportFields(pool, "TR", "").fields;
    EXPECT_EQ(tr8.mid(0, 4), (QStringList{"T1/T9", "T17/T25", "T33/T41", "T49/T57"}));
    // For 8 teams, local games 5–7 are layout games 61–63 (61 − 56 = 5). Their feeders are still
    // undecided, so they show Result labels.
    EXPECT_EQ(tr8.mid(4), (QStringList{"Result5", "Result6", "Result7", "Points in Final Game"}));
    EXPECT_EQ(LoadExportFields(pool, "TR", "").games, (QList<int>{57, 58, 59, 60, 61, 62, 63, 0}));

    Size(64);
    const QStringList ps64 = LoadExportFields(pool, "PS", "").fields;
    // A 64-team pool has 32 first-round games, 63 result fields plus the final-points field, and
    // 63 picks framed by Name and Tie Breaker.
    EXPECT_EQ(ps64.size(), 32);
    EXPECT_EQ(ps64.front(), "T1 vs T2");
    EXPECT_EQ(ps64.back(), "T63 vs T64");
    EXPECT_EQ(LoadExportFields(pool, "TR", "").fields.size(), 64);
    EXPECT_EQ(LoadExportFields(pool, "PP", "").fields.size(), 65);
    EXPECT_EQ(LoadExportFields(pool, "PX", "").fields.size(), 65);
    // A blank team name gives the game's number instead.
    pool.Pairings.TeamNames[1].Set("");
    EXPECT_EQ(LoadExportFields(pool, "PS", "").fields.front(), "Game1");
    EXPECT_EQ(LoadExportFields(pool, "TR", "").fields.front(), "Result1");
}

// A later game is named by the winners of its two feeding games once both are decided.
TEST_F(ExportFieldListTest, LaterGameNamedByItsWinners) {
    Size(8);
    auto& results = pool.Pairings.GameResults;
    // Game 5 of an 8-team pool is layout game 61, fed by the region finals 57 and 58; game 7 is
    // the final, fed by 61 and 62.
    test::WinThrough(results, 1, 61);
    test::WinThrough(results, 17, 58);
    // Game 61's label needs only its feeders, 57 and 58, to be decided. Games 62 and 63 still have
    // an undecided feeder and keep their Result labels.
    EXPECT_EQ(LoadExportFields(pool, "TR", "").fields.mid(4, 3), (QStringList{"T1/T17", "Result6", "Result7"}));
    test::WinThrough(results, 49, 60);
    test::WinThrough(results, 33, 62);
    // Once 59 and 60 are decided, game 62 becomes T33/T49, and the final, fed by 61 and 62, is
    // named after their winners, T1/T33.
    EXPECT_EQ(LoadExportFields(pool, "TR", "").fields.mid(4, 3), (QStringList{"T1/T17", "T33/T49", "T1/T33"}));
}

// Non-standings reports use fixed lists. The player listing and player scenarios prefix each info
// caption with "InfoN: ". RP gives no fields and the default object name "Export Object".
TEST_F(ExportFieldListTest, OtherReports) {
    Size(16);
    const struct {
        const char* code;
        QString object;
        QStringList fields;
    } cases[] = {
        {"PL", "Player Listing Report",
         {"Name", "Info1: I1", "Info2: I2", "Info3: I3", "Info4: I4", "Info5: I5", "Route Mail?"}},
        {"BF", "Player Scenarios Report",
         {"Name", "Best Finish Place", "Best Finish Points", "Worst Finish Place", "Worst Finish Points",
          "Current Place", "Current Points", "Root For", "Info1: I1", "Info2: I2", "Info3: I3", "Info4: I4",
          "Info5: I5"}},
        {"SU", "Champions Summary Report", {"Team Name", "# Times Picked"}},
        {"TH", "Tournament History Report", {"Year", "Champion", "Coach", "Score", "RunnerUp", "MVP, Team"}},
        {"TS", "Tournament Summary", {"Team Name", "Sweet 16", "Elite 8", "Final 4", "Final"}},
        {"RU", "Tournament Rules Report", {"Rules"}},
        {"PZ", "Tournament Prizes Report", {"Prizes"}},
        {"NW", "Tournament News Report", {"News"}},
        {"RP", "Export Object", {}},
    };
    for (const auto& c : cases) {
        const ExportOffer offer = LoadExportFields(pool, c.code, "");
        EXPECT_EQ(offer.fields, c.fields) << c.code;
        EXPECT_EQ(offer.objectName, c.object) << c.code;
    }
}

}  // namespace
}  // namespace kv
