/*
 * Checks the defaults SetPoolDefaults writes into a Pool held by an AppContext built over a fake
 * user interface, along with the colour tables from InitColorTable. Report column layouts are
 * judged by the total width of their shown columns. The player listing is rebuilt through
 * SetDefaultColumnLayouts for every mix of used captions. Further tests show that the FU kind
 * resets only tournament fields and keeps scoring and report choices, that the report folder uses
 * the trimmed pool name, and that ClearPairings changes only the pairings and the play-in region.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "FakeUserInterface.h"
#include "core/AppContext.h"
#include "core/ColorTable.h"
#include "core/PoolDefaults.h"
#include "core/PoolFile.h"

namespace kv {
namespace {

using test::FakeUserInterface;

// A column counts as shown only when its Position is above 0, and only slots 0 to 39 are summed.
// For the standings grids, 6+22+8+8+16+8+8+16+8 gives 100.
int ShownWidth(const ColumnLayoutFields& g) {
    int sum = 0;
    for (int r = 0; r < 40; ++r) {
        if (g.Position[r] > 0) sum += g.Width[r];
    }
    return sum;
}

class PoolDefaultsTest : public ::testing::Test {
protected:
    FakeUserInterface ui;
    // Members are built in declaration order, so ui exists before ctx is built on it, and pool
    // then refers to the context's own pool.
    AppContext ctx{ui};
    Pool& pool = ctx.pool;
    // Each test gets its own colour tables, which are passed to SetPoolDefaults to work out the
    // custom colours.
    ColorTables colors = InitColorTable();
};

TEST_F(PoolDefaultsTest, StandingsGridsShowNineColumnsOfFixedWidths) {
    SetPoolDefaults(pool, PoolDefaultsKind::KV, "/data", colors);
    for (int k : {1, 2, 3}) {
        const auto& g = pool.Report.ColumnLayout[k];
        const std::array<int16_t, 9> widths{6, 22, 8, 8, 16, 8, 8, 16, 8};
        for (int r = 0; r < 9; ++r) {
            // Positions run 1 to 9 in slot order and slot 9 is hidden, so only these nine widths
            // make up the 100.
            EXPECT_EQ(g.Position[r], r + 1) << k;
            EXPECT_EQ(g.Width[r], widths[r]) << k;
        }
        EXPECT_EQ(g.Position[9], 0);
        EXPECT_EQ(ShownWidth(g), 100) << k;
        EXPECT_EQ(g.Alignment[1].Trimmed(), "Left");
        EXPECT_EQ(g.Alignment[2].Trimmed(), "Center");
        EXPECT_EQ(g.Alignment[24].Trimmed(), "Left");
    }
    // Layout 8 differs from the standings grids by centring slot 24.
    EXPECT_EQ(pool.Report.ColumnLayout[8].Alignment[24].Trimmed(), "Center");
    EXPECT_EQ(ShownWidth(pool.Report.ColumnLayout[9]), 100);
    EXPECT_EQ(ShownWidth(pool.Report.ColumnLayout[10]), 100);
    EXPECT_EQ(ShownWidth(pool.Report.ColumnLayout[12]), 100);
    EXPECT_EQ(ShownWidth(pool.Report.ColumnLayout[7]), 100);
}

TEST_F(PoolDefaultsTest, PlayerListingFollowsTheUsedCaptions) {
    // Default captions: fields 1 to 3 used, 4 and 5 not.
    SetPoolDefaults(pool, PoolDefaultsKind::KV, "/data", colors);
    const auto& listing = pool.Report.ColumnLayout[4];
    // Slot 0 takes half the listing and the used caption fields share the other 50. With fields 1
    // to 3 used, field 3 gets width 26 at position 4.
    EXPECT_EQ(listing.Width[0], 50);
    EXPECT_EQ(listing.Position[1], 2);
    EXPECT_EQ(listing.Position[3], 4);
    EXPECT_EQ(listing.Width[3], 26);
    for (int k : {0, 5}) {
        // Layouts 0 and 5 exclude fields 4 and 5, the unused ones, while field 3 stays included.
        EXPECT_EQ(pool.Report.ColumnLayout[k].Include[4], 0);
        EXPECT_EQ(pool.Report.ColumnLayout[k].Include[5], 0);
        EXPECT_EQ(pool.Report.ColumnLayout[k].Include[3], 1);
    }
    EXPECT_EQ(listing.Position[4], 0);
    EXPECT_EQ(listing.Position[5], 0);

    // Every combination of used captions keeps the listing at 100 per cent, in field order.
    for (int mask = 0; mask < 32; ++mask) {
        // Bit n of mask marks caption n+1 as used. Mask 5, for example, gives field 1 position 2,
        // field 3 position 3 and the others 0. The padded " (Not used) " text is still expected to
        // count as unused.
        for (int n = 0; n < 5; ++n) pool.Setup.PlayerInfoCaptions[n].Set(mask & (1 << n) ? "Used" : " (Not used) ");
        // Only the layouts are rebuilt here, from the captions just set, without running the full
        // defaults again.
        SetDefaultColumnLayouts(pool);
        const auto& g = pool.Report.ColumnLayout[4];
        EXPECT_EQ(ShownWidth(g), 100) << mask;
        int expectedPosition = 2;
        for (int n = 0; n < 5; ++n) {
            const bool used = mask & (1 << n);
            EXPECT_EQ(g.Position[n + 1], used ? expectedPosition : 0) << mask;
            EXPECT_EQ(pool.Report.ColumnLayout[0].Include[n + 1], used ? 1 : 0) << mask;
            if (used) ++expectedPosition;
        }
    }
}

TEST_F(PoolDefaultsTest, ReportDefaultsAndCustomColours) {
    // With every tie breaker at 0, slot 63 of layout 11 is excluded, and setting the third one to
    // 1 later includes it.
    pool.Setup.TieBreakers = {0, 0, 0};
    SetPoolDefaults(pool, PoolDefaultsKind::KV, "/data", colors);
    const ReportRecord& r = pool.Report;
    EXPECT_EQ(r.ReportTitles[1].Trimmed(), "Tournament Pick Sheet");
    EXPECT_EQ(r.ReportTitles[kReportPackage].Trimmed(), "Report Package");
    EXPECT_EQ(r.ReportTitles[16].Trimmed(), "Tournament News");
    EXPECT_EQ(r.SummarySortCode, 1);
    EXPECT_EQ(r.BreakEvery[12], 20);
    EXPECT_EQ(r.PageUsage[8], 40);
    EXPECT_EQ(r.PageUsage[14], 75);
    // The package flags are 25 characters: 16 set to Y and 9 blank.
    EXPECT_EQ(r.ReportPackageFlags.Text(), QString(16, 'Y') + QString(9, ' '));
    EXPECT_EQ(r.HtmlExtension.Trimmed(), ".html");
    EXPECT_EQ(r.PageOrientations[kOrientSingleBrackets].Trimmed(), "P");
    EXPECT_EQ(r.PageOrientations[kOrientPlayerScenarios].Trimmed(), "L");
    EXPECT_EQ(r.ReportStyle.Title.Size, 18);
    EXPECT_EQ(r.ReportStyle.Footer.Color, 9);
    EXPECT_EQ(r.PaperLayout.SingleSidedWidths[0], 1500);
    EXPECT_EQ(r.SortFields[0].Trimmed(), "0");
    EXPECT_EQ(r.ColumnLayout[11].Include[63], 0) << "no tie breaker compares the guess";
    EXPECT_EQ(r.ColumnLayout[11].Include[74], 1);
    // Custom colours: the paper values of the indexes they go with; the body background white.
    EXPECT_EQ(r.CustomColors[0], colors.PaperColorTable[9]);
    // Custom colours 0 and 13 share paper index 9, 8 takes index 12, and 21 stays 0.
    EXPECT_EQ(r.CustomColors[8], colors.PaperColorTable[12]);
    EXPECT_EQ(r.CustomColors[12], 16777215);
    EXPECT_EQ(r.CustomColors[13], colors.PaperColorTable[9]);
    EXPECT_EQ(r.CustomColors[21], 0);

    pool.Setup.TieBreakers = {0, 0, 1};
    SetPoolDefaults(pool, PoolDefaultsKind::KV, "/data", colors);
    EXPECT_EQ(pool.Report.ColumnLayout[11].Include[63], 1);
}

TEST_F(PoolDefaultsTest, ColourTablesHoldTheListColours) {
    // The HTML and paper tables are indexed alike, and index 19 is empty in both.
    EXPECT_EQ(colors.HtmlColorTable[0], "#00FFFF");
    EXPECT_EQ(colors.HtmlColorTable[8], "#800000");
    EXPECT_EQ(colors.PaperColorTable[8], 64);
    EXPECT_EQ(colors.PaperColorTable[17], 8438015);
    EXPECT_TRUE(colors.HtmlColorTable[19].isEmpty());
    EXPECT_EQ(colors.PaperColorTable[19], 0);
}

TEST_F(PoolDefaultsTest, ReportFolderHasNoTrailingBlanks) {
    SetPoolDefaults(pool, PoolDefaultsKind::KV, "/data/", colors);
    pool.Setup.TourneyName.Set("Office Pool   ");
    // The first call lays down KV defaults. The FU call then builds the folder from the base path
    // and the name without its trailing blanks, giving "/data/Office Pool".
    SetPoolDefaults(pool, PoolDefaultsKind::FU, "/data/", colors);
    EXPECT_EQ(pool.Setup.ReportFolder.Trimmed(), "/data/Office Pool");
}

TEST_F(PoolDefaultsTest, UpgradeKindResetsOnlyTheOldTournament) {
    SetPoolDefaults(pool, PoolDefaultsKind::KV, "/data", colors);
    pool.Setup.RoundPoints = {3, 3, 3, 3, 3, 3};
    pool.Setup.PoolSize = 16;
    pool.Setup.PlayerInfoCaptions[0].Set("Office");
    pool.Report.ReportTitles[2].Set("Who is winning");
    pool.Setup.RegionNames[0].Set("East");
    pool.Setup.LockPlayers.Set("Y");
    pool.Setup.NetworkEnabled.Set("Y");
    pool.Setup.DefaultPicks[0] = 3;
    pool.Setup.WebSiteParts[2].Set("N");
    pool.Setup.TournamentTexts.RulesText.Set("No peeking");
    // The FU kind keeps scoring, pool size, captions and report titles. It resets region names,
    // locks, network use, default picks, web site parts and rules text.
    SetPoolDefaults(pool, PoolDefaultsKind::FU, "/data", colors);
    EXPECT_EQ(pool.Setup.RoundPoints, (std::array<int16_t, 6>{3, 3, 3, 3, 3, 3}));
    EXPECT_EQ(pool.Setup.PoolSize, 16);
    EXPECT_EQ(pool.Setup.PlayerInfoCaptions[0].Trimmed(), "Office");
    EXPECT_EQ(pool.Report.ReportTitles[2].Trimmed(), "Who is winning");
    EXPECT_EQ(pool.Setup.RegionNames[0].Trimmed(), "Region1");
    EXPECT_EQ(pool.Setup.LockPlayers.Trimmed(), "N");
    EXPECT_EQ(pool.Setup.NetworkEnabled.Trimmed(), "N");
    EXPECT_EQ(pool.Setup.DefaultPicks[0], 16);
    EXPECT_EQ(pool.Setup.WebSiteParts[2].Trimmed(), "Y");
    EXPECT_TRUE(pool.Setup.TournamentTexts.RulesText.IsBlank());
}

TEST_F(PoolDefaultsTest, ClearPairingsTouchesOnlyThePairingsAndThePlayInRegion) {
    SetPoolDefaults(pool, PoolDefaultsKind::KV, "/data", colors);
    pool.Pairings.TeamNames[5].Set("Duke");
    pool.Pairings.GameResults[62] = 1;
    pool.Pairings.GameScores[1][10].Set("77");
    pool.Pairings.PlayInTeams[1].Name.Set("Play In");
    pool.Pairings.PlayInWinner = 65;
    pool.Pairings.TeamSeeds[5] = 3;
    pool.Setup.PlayInRegion.Set("2");
    // Setup is copied so that, once only PlayInRegion is set to "0" in the copy, equality shows
    // ClearPairings changed nothing else in it.
    const SetupRecord before = pool.Setup;
    ClearPairings(pool);
    EXPECT_TRUE(pool.Pairings.TeamNames[5].IsBlank());
    // Game results go back to their defaults rather than to zero: 16 for game 0, 2 for game 62 and
    // 0 for game 63.
    EXPECT_EQ(pool.Pairings.GameResults[62], 2);
    EXPECT_EQ(pool.Pairings.GameResults[0], 16);
    EXPECT_EQ(pool.Pairings.GameResults[63], 0);
    EXPECT_TRUE(pool.Pairings.GameScores[1][10].IsBlank());
    EXPECT_TRUE(pool.Pairings.PlayInTeams[1].Name.IsBlank());
    EXPECT_EQ(pool.Pairings.PlayInWinner, 0);
    EXPECT_EQ(pool.Pairings.TeamSeeds[5], 0);
    EXPECT_EQ(pool.Setup.PlayInRegion.Trimmed(), "0");
    SetupRecord expected = before;
    expected.PlayInRegion.Set("0");
    EXPECT_TRUE(pool.Setup == expected);
}

}  // namespace
}  // namespace kv
