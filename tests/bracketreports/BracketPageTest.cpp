/*
 * Exercises the functions that fill a BracketPage from a pool: team captions, row spans, scoring
 * and tie break lines, and the cells of results, blank pick sheet and player picks pages. Tests
 * call LoadRegionTeamNames, then LoadPrintTeams, then a page loader, and the later loaders read
 * what the earlier ones stored. Which optional rows a page shows comes from the pool's per-grid
 * Include flags, set through Include. A BracketRunInfo carries the report code and whether output
 * is paper, on which cells are not HTML-escaped and wrong picks use a strike prefix instead of a
 * row class. The PlayerPicksPageTest fixture loads one player's page and counts calls to the
 * standings callback.
 */
#include <gtest/gtest.h>

#include "StandingsFixture.h"
#include "TestSupport.h"
#include "bracketreports/BracketPage.h"
#include "core/BracketCodes.h"
#include "core/ColorTable.h"
#include "core/PoolDefaults.h"
#include "scoring/Standings.h"

namespace kv {
namespace {

using test::SetFlag;

// A pool of `size` teams with a new pool's report settings, teams T<slot> in its compact slots.
Pool BracketPool(int size) {
    // A fixture pool with KV defaults and a fresh color table, sized to size, with only standard
    // scoring on.
    Pool pool = test::MakeFixturePool(size);
    SetPoolDefaults(pool, PoolDefaultsKind::KV, QStringLiteral("/tmp/kv-unused"), InitColorTable());
    pool.Setup.PoolSize = static_cast<int16_t>(size);
    SetFlag(pool.Setup.UseStandardScoring, "Y");
    SetFlag(pool.Setup.UseSeedScoring, "N");
    SetFlag(pool.Setup.UseUnderdogScoring, "N");
    return pool;
}

// Defaults to a web page, where cells are HTML-escaped.
BracketRunInfo Info(const char* code, bool paper = false) {
    BracketRunInfo info;
    info.ReportCode = QString::fromLatin1(code);
    info.Paper = paper;
    return info;
}

// Cells are indexed by game number, so CellOf(page, 33) is game 33's cell.
QString CellOf(const BracketPage& page, int game) { return page.Cells[static_cast<std::size_t>(game)].Text; }

// row is 1-based and stored at row - 1. The grids used here are 0 for the pick sheet, 5 for player
// picks and 6 for results.
void Include(Pool& pool, int grid, int row, bool on) {
    pool.Report.ColumnLayout[static_cast<std::size_t>(grid)].Include[static_cast<std::size_t>(row - 1)] = on ? 1 : 0;
}

// A record "(W-L)" follows the name only when records are on and wins and losses are given. TR
// never adds it, and ties add a third number only when IncludeTies is on.
TEST(BracketPageTest, OpeningCaptionsCarrySeedRecordAndScoreByReport) {
    struct Case {
        const char* code;
        const char* records;
        const char* ties;
        const char* wins;
        const char* losses;
        const char* tieCount;
        const char* expected;
    } cases[] = {
        {"PS", "Y", "N", "25", "4", "", "(1) Rivertown (25-4)"},
        {"PP", "Y", "N", "25", "4", "", "(1) Rivertown (25-4)"},
        {"TE", "Y", "N", "25", "4", "", "(1) Rivertown (25-4)"},
        {"TR", "Y", "N", "25", "4", "", "(1) Rivertown"},
        {"PS", "Y", "Y", "25", "4", "1", "(1) Rivertown (25-4-1)"},
        {"PS", "Y", "N", "", "", "", "(1) Rivertown"},
        {"PS", "N", "N", "25", "4", "", "(1) Rivertown"},
    };
    for (const Case& c : cases) {
        Pool pool = BracketPool(64);
        test::SetTeam(pool, 1, "Rivertown", 1);
        SetFlag(pool.Setup.UseTeamRecords, c.records);
        SetFlag(pool.Setup.IncludeTies, c.ties);
        pool.Pairings.TeamWins[0].SetBytes(c.wins);
        pool.Pairings.TeamLosses[0].SetBytes(c.losses);
        pool.Pairings.TeamTies[0].SetBytes(c.tieCount);
        BracketPage page;
        LoadPrintTeams(page, pool, Info(c.code));
        EXPECT_EQ(page.FirstRoundTeams[0], c.expected) << c.code << c.records << c.ties;
    }
}

// Only TR on a 64-team pool with the scores row included adds first-round scores. The 32-team pool
// with the same scores shows plain captions.
TEST(BracketPageTest, FirstRoundScoresOnlyOnA64TeamResultsPage) {
    for (const int size : {64, 32}) {
        Pool pool = BracketPool(size);
        test::SetTeam(pool, 1, "Rivertown", 1);
        test::SetTeam(pool, 2, "Oxbow", 16);
        pool.Pairings.GameScores[0][0].SetBytes("78");
        pool.Pairings.GameScores[1][0].SetBytes("66");
        Include(pool, 6, kResultsRowScores, true);
        BracketPage page;
        LoadPrintTeams(page, pool, Info("TR"));
        EXPECT_EQ(page.FirstRoundTeams[0], size == 64 ? "(1) Rivertown (78)" : "(1) Rivertown") << size;
        EXPECT_EQ(page.FirstRoundTeams[1], size == 64 ? "(16) Oxbow (66)" : "(16) Oxbow") << size;
    }
}

// Condensed teams join a pair with " vs. ", and others with an HTML break. Web cells escape
// markup, while paper cells and FirstRoundTeams keep the raw name.
TEST(BracketPageTest, PairSeparatorAndEscapedCells) {
    Pool pool = BracketPool(64);
    test::SetTeam(pool, 1, "A&M <Tigers>", 0);
    for (const char* condense : {"Y", "N"}) {
        SetFlag(pool.Report.CondenseTeams, condense);
        BracketPage page;
        LoadPrintTeams(page, pool, Info("PS"));
        EXPECT_EQ(page.TeamPairSeparator, QString(condense) == "Y" ? " vs. " : "<br> ");
        EXPECT_EQ(page.FirstRoundTeams[0], "A&M <Tigers>");
        EXPECT_EQ(page.FirstRoundTeamCells[0], "A&amp;M &lt;Tigers&gt;");
    }
    BracketPage paper;
    LoadPrintTeams(paper, pool, Info("PS", true));
    EXPECT_EQ(paper.FirstRoundTeamCells[0], "A&M <Tigers>");
}

TEST(BracketPageTest, RowSpansBySize) {
    // Spans per round column. A size without a column leaves it empty: for 8 teams, columns 1 and
    // 2 are "", and the others run 2, 1, 2, 4, 8.
    const std::pair<int, std::array<const char*, 6>> cases[] = {
        {64, {"8", "2", "4", "8", "16", "32"}}, {32, {"8", "2", "4", "8", "16", "32"}},
        {16, {"4", "1", "2", "4", "8", "16"}},  {8, {"2", "", "1", "2", "4", "8"}},
        {4, {"1", "", "", "1", "2", "4"}},      {2, {"1", "", "", "", "1", "2"}},
    };
    for (const auto& [size, spans] : cases) {
        BracketPage page;
        SetBracketRowSpans(page, size);
        for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(page.RowSpans[i], spans[i]) << size << " " << i;
    }
    BracketPage page;
    SetBracketRowSpans(page, 16);
    SetBracketRowSpans(page, 12);  // no pool has 12 teams: the spans stay
    EXPECT_EQ(page.RowSpans[0], "4");
}

TEST(BracketPageTest, ScoringLinesInStandardSeedUnderdogOrder) {
    struct Case {
        const char* standard;
        const char* seed;
        const char* underdog;
        const char* underdogMethod;
        std::array<const char*, 3> lines;
    } cases[] = {
        {"N", "Y", "N", "R", {"Seed (Seed# x Round#)", "", ""}},
        {"Y", "Y", "Y", "R",
         {"Standard by Round (R1=4, R2=8, R3=16, R4=32)", "Seed (Seed# x Round#)",
          "Underdog by Round (R1=1, R2=1, R3=1, R4=1)"}},
        {"Y", "N", "Y", "S", {"Standard by Round (R1=4, R2=8, R3=16, R4=32)", "Underdog using Seed Difference", ""}},
        {"N", "N", "N", "R", {"No scoring options set", "", ""}},
    };
    // With RoundPoints {1, 2, 4, 8, 16, 32}, the 16-team pool's four rounds take the last four
    // values, hence R1=4 through R4=32. The lines fill from the first slot in standard, seed,
    // underdog order, skipping kinds that are off.
    for (const Case& c : cases) {
        Pool pool = BracketPool(16);
        pool.Setup.RoundPoints = {1, 2, 4, 8, 16, 32};
        pool.Setup.UnderdogRoundPoints = {1, 1, 1, 1, 1, 1};
        pool.Setup.SeedScoringMethod = 1;
        SetFlag(pool.Setup.UseStandardScoring, c.standard);
        SetFlag(pool.Setup.UseSeedScoring, c.seed);
        SetFlag(pool.Setup.UseUnderdogScoring, c.underdog);
        SetFlag(pool.Setup.UnderdogMethod, c.underdogMethod);
        Include(pool, 0, kRowScoringRules, true);
        BracketPage page;
        BuildScoringLines(page, pool, Info("PS"));
        for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(page.ScoringLines[i], c.lines[i]) << c.standard << c.seed << i;
    }
    // The results page asks its own grid.
    Pool pool = BracketPool(16);
    // TR reads grid 6's scoring rules row, so turning it off blanks the lines even though grid 0
    // is untouched.
    Include(pool, 6, kResultsRowScoringRules, false);
    BracketPage page;
    BuildScoringLines(page, pool, Info("TR"));
    EXPECT_EQ(page.ScoringLines[0], "");
}

TEST(BracketPageTest, TieBreakLinesByMethod) {
    struct Case {
        std::array<int16_t, 3> breakers;
        bool included;
        std::array<const char*, 3> lines;
    } cases[] = {
        {{8, 0, 5}, true, {"Pick Percentage", "", ""}},
        {{1, 2, 3}, true, {"Total pts in Final Game", "Picked Champion", "Most Teams in Final"}},
        {{4, 7, 0}, true, {"Most Teams in Semis", "Most Teams in Round 2", ""}},
        {{1, 2, 3}, false, {"", "", ""}},
        {{0, 2, 3}, true, {"", "", ""}},
    };
    for (const Case& c : cases) {
        Pool pool = BracketPool(64);
        const char* names[] = {"Round 1", "Round 2", "Sweet 16", "Elite 8", "Semis", "Final", "Champion"};
        for (std::size_t k = 0; k < 7; ++k) pool.Setup.RoundNames[k].SetBytes(names[k]);
        // Lines follow the breakers in order until a zero. {8, 0, 5} shows one line, {0, 2, 3}
        // shows none, and an excluded row shows none either way.
        pool.Setup.TieBreakers = c.breakers;
        Include(pool, 5, kRowTieBreakRules, c.included);
        BracketPage page;
        BuildTieBreakLines(page, pool, Info("PP"));
        for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(page.TieBreakLines[i], c.lines[i]) << c.breakers[0] << i;
    }
}

TEST(BracketPageTest, ResultsPageScoresFollowEachTeamIntoItsNextGame) {
    Pool pool = BracketPool(64);
    auto& results = pool.Pairings.GameResults;
    // Team 1 wins game 1 and team 3 wins game 2, meeting in game 33, whose side scores 78 and 65
    // go into GameScores[side][32].
    test::WinThrough(results, 1, 1);
    test::WinThrough(results, 3, 2);
    pool.Pairings.GameScores[0][32].SetBytes("78");
    pool.Pairings.GameScores[1][32].SetBytes("65");
    Include(pool, 6, kResultsRowScores, true);
    pool.Setup.TieBreakers = {8, 0, 0};
    pool.Pairings.GameResults[63] = 141;
    for (const bool exporting : {false, true}) {
        BracketRunInfo info = Info("TR");
        info.Export = exporting;
        BracketPage page;
        LoadRegionTeamNames(page, pool, info);
        LoadPrintTeams(page, pool, info);
        LoadResultsPage(page, pool, info);
        // Each winner's cell shows its score in the next game, but an export leaves scores out.
        // Undecided game 33 shows "&nbsp;".
        EXPECT_EQ(CellOf(page, 1), exporting ? "T1" : "T1 (78)");
        EXPECT_EQ(CellOf(page, 2), exporting ? "T3" : "T3 (65)");
        EXPECT_EQ(CellOf(page, 33), "&nbsp;");
        EXPECT_EQ(page.Header.TieBreakText, "0");  // no tie breaker counts the final's points
    }
    pool.Setup.TieBreakers = {8, 1, 0};
    BracketPage page;
    // Once a breaker is 1, the header shows the final's stored total from entry 63.
    LoadResultsPage(page, pool, Info("TR"));
    EXPECT_EQ(page.Header.TieBreakText, "141");
}

TEST(BracketPageTest, OpeningCellsKeepTheWholeCaptionAndBadCodesShowNothing) {
    Pool pool = BracketPool(32);
    test::SetTeam(pool, 1, "Northwestern Stateok", 12);
    SetFlag(pool.Setup.UseTeamRecords, "Y");
    SetFlag(pool.Setup.IncludeTies, "Y");
    pool.Pairings.TeamWins[0].SetBytes("25");
    pool.Pairings.TeamLosses[0].SetBytes("10");
    pool.Pairings.TeamTies[0].SetBytes("1");
    auto& results = pool.Pairings.GameResults;
    // Out-of-range codes in opening games and in a later game leave their cells empty rather than
    // naming a team.
    results[1] = 99;   // a damaged opening game
    results[2] = -4;   // another
    results[3] = 16;   // an opening game left undecided
    results[40] = 77;  // a damaged result of the pool's own game
    const BracketRunInfo info = Info("PS", true);
    BracketPage page;
    LoadRegionTeamNames(page, pool, info);
    LoadPrintTeams(page, pool, info);
    LoadBlankPickSheet(page, pool, info);
    // Game 1's cell keeps the whole caption with seed and the 25-10-1 record, however long.
    EXPECT_EQ(CellOf(page, 1), "(12) Northwestern Stateok (25-10-1)");
    EXPECT_EQ(CellOf(page, 2), "");
    EXPECT_EQ(CellOf(page, 3), "");
    EXPECT_EQ(CellOf(page, 4), "");
    EXPECT_EQ(CellOf(page, 5), "T9");
    LoadResultsPage(page, pool, Info("TR", true));
    EXPECT_EQ(CellOf(page, 41), "");
}

TEST(BracketPageTest, BlankSheetPutsByeWinnersIntoTheirGame) {
    Pool pool = BracketPool(32);
    test::SetTeam(pool, 1, "BYE", 0);
    test::SetTeam(pool, 7, "bye", 0);
    const BracketRunInfo info = Info("PS");
    BracketPage page;
    LoadRegionTeamNames(page, pool, info);
    LoadPrintTeams(page, pool, info);
    LoadBlankPickSheet(page, pool, info);
    // A bye, matched in any case, sends its partner into the next game ahead of any pick. Game 35
    // has no bye and stays blank.
    EXPECT_EQ(CellOf(page, 33), "T3");  // BYE at position 0, partner at position 2
    EXPECT_EQ(CellOf(page, 34), "T5");  // bye at position 6, partner at position 4
    EXPECT_EQ(CellOf(page, 35), "&nbsp;");
    // A blank sheet's header has underscore lines for the ID and the tie breaker.
    EXPECT_EQ(page.Header.PlayerIDValue, "____________________");
    EXPECT_EQ(page.Header.TieBreakText, "_____");
}

TEST(BracketPageTest, TwoTeamBlankSheetKeepsBothFinalistsInTheDualGrid) {
    Pool pool = BracketPool(2);
    SetFlag(pool.Report.WebBracketStyle, "D");
    pool.Setup.RoundNames[6].SetBytes("Champ & Co");
    const BracketRunInfo info = Info("PS");
    BracketPage page;
    LoadRegionTeamNames(page, pool, info);
    LoadPrintTeams(page, pool, info);
    LoadBlankPickSheet(page, pool, info);
    // In the dual style, the 2-team final's sides sit in cells 61 and 62, and cell 63 is the
    // champion's blank line with the escaped round name under it.
    EXPECT_EQ(CellOf(page, 61), "T1");
    EXPECT_EQ(CellOf(page, 62), "T33");
    EXPECT_EQ(CellOf(page, 63), "__________<br>Champ &amp; Co");
    EXPECT_EQ(page.Cells[61].Prefix, "<center>");
}

// The player-picks page: the pool's regions decided around one player's picks.
class PlayerPicksPageTest : public ::testing::Test {
protected:
    Pool pool = BracketPool(64);
    StandingsState state;
    int player = 0;
    BracketPage page;
    int calculations = 0;

    void SetUp() override {
        // Strikes wrong picks and sets three report colors that the loaders map into the page's
        // mark colors.
        SetFlag(pool.Report.StrikeWrongPicks, "Y");
        pool.Report.ReportColors[7] = 2;
        pool.Report.ReportColors[8] = 3;
        pool.Report.ReportColors[9] = 4;
    }
    // Runs the loaders in their required order, counts each standings callback, delegates to
    // calculate when given, and then assigns row classes.
    void Load(bool carryForward, const std::function<bool()>& calculate = {}) {
        BracketRunInfo info = Info("PP");
        info.CarryForwardWrongPicks = carryForward;
        LoadRegionTeamNames(page, pool, info);
        LoadPrintTeams(page, pool, info);
        ASSERT_TRUE(LoadPlayerPicksPage(page, pool, InitColorTable(), info, player, state, [&] {
            ++calculations;
            return calculate ? calculate() : true;
        }));
        SetPickRowClasses(page, info);
    }
    const BracketCell& Cell(int game) const { return page.Cells[static_cast<std::size_t>(game)]; }
};

TEST_F(PlayerPicksPageTest, AnEliminatedTeamIsWrongInEveryLaterRoundOnlyWithCarryForward) {
    auto picks = pool.Pairings.GameResults;
    // Ann picks team 49 through game 49, but team 2 wins game 1, eliminating Ann's team at once.
    test::WinThrough(picks, 1, 49);
    test::WinThrough(pool.Pairings.GameResults, 2, 1);  // team 1 lost its first game
    player = test::AddPlayer(pool, "Ann", picks);
    for (const bool carry : {true, false}) {
        Load(carry);
        EXPECT_EQ(Cell(1).Mark, PickMark::Wrong);
        for (int g : {33, 49}) {
            // With carry forward, each later pick of the eliminated team is wrong. Without it,
            // those games are only unplayed.
            EXPECT_EQ(Cell(g).Mark, carry ? PickMark::Wrong : PickMark::NotPlayed) << g << carry;
            EXPECT_EQ(Cell(g).Color, carry ? page.WrongPickColor : page.NotPlayedColor);
        }
    }
    // These checks see the last load, which was without carry forward.
    EXPECT_EQ(Cell(1).RowClass, "wrongpick");
    EXPECT_EQ(Cell(1).Prefix, "");  // the class strikes it through on a web page
    EXPECT_EQ(Cell(33).RowClass, "notplayed");
}

TEST_F(PlayerPicksPageTest, MissingPicksOfDecidedGames) {
    auto picks = pool.Pairings.GameResults;
    for (int slot : {1, 17, 33, 49}) test::WinThrough(pool.Pairings.GameResults, slot, 60);
    test::WinThrough(pool.Pairings.GameResults, 33, kSemifinal2);
    test::WinThrough(pool.Pairings.GameResults, 1, kFinalGame);
    pool.Pairings.GameResults[2] = 4;  // game 3 decided
    picks = pool.Pairings.GameResults;
    picks[2] = kRegionalUndecided;              // game 3: no pick
    picks[kSemifinal2 - 1] = kSideUndecided;    // semifinal 62: no pick
    picks[kSemifinal1 - 1] = 1;                 // semifinal 61: the other side
    picks[kFinalGame - 1] = 0;                  // final: the right side, but its team lost 61
    player = test::AddPlayer(pool, "Bo", picks);
    // On paper, wrong picks are struck with a prefix, since there is no row class to do it.
    BracketRunInfo info = Info("PP", true);
    LoadRegionTeamNames(page, pool, info);
    LoadPrintTeams(page, pool, info);
    ASSERT_TRUE(LoadPlayerPicksPage(page, pool, InitColorTable(), info, player, state, [] { return true; }));
    EXPECT_EQ(Cell(3).Mark, PickMark::Wrong);
    EXPECT_EQ(Cell(3).Prefix, "");  // never struck through
    EXPECT_EQ(Cell(62).Mark, PickMark::Wrong);
    EXPECT_EQ(Cell(62).Prefix, "<strike>");
    EXPECT_EQ(Cell(61).Mark, PickMark::Wrong);
    EXPECT_EQ(Cell(63).Mark, PickMark::Wrong);
    EXPECT_EQ(Cell(63).Prefix, "<strike>");
    EXPECT_EQ(Cell(60).Mark, PickMark::Correct);
    EXPECT_EQ(Cell(60).Color, page.CorrectPickColor);
}

TEST_F(PlayerPicksPageTest, GamePointsOfTheScoringKindsThatAreOn) {
    test::WinThrough(pool.Pairings.GameResults, 1, 33);
    player = test::AddPlayer(pool, "Cy", pool.Pairings.GameResults);
    SetFlag(pool.Setup.UseStandardScoring, "Y");
    SetFlag(pool.Setup.UseUnderdogScoring, "Y");
    Include(pool, 5, kRowGamePoints, true);
    Load(true, [&] {
        // The callback sees the individual calculation mode for this player and fills the points
        // the cell then shows.
        EXPECT_EQ(state.CalcMode, 'I');
        EXPECT_EQ(state.CalcPlayer, player);
        state.GamePoints.Standard[33] = 8;
        state.GamePoints.Underdog[33] = 3;
        return true;
    });
    EXPECT_EQ(calculations, 1);
    // Only game 33 is decided, so only its cell shows points, standard then underdog. With both
    // kinds off, the parentheses stay empty.
    EXPECT_EQ(Cell(33).Points, " (8, 3)");
    EXPECT_EQ(Cell(34).Points, "");  // not played
    SetFlag(pool.Setup.UseStandardScoring, "N");
    SetFlag(pool.Setup.UseUnderdogScoring, "N");
    Load(true);
    EXPECT_EQ(Cell(33).Points, " ()");
    Include(pool, 5, kRowGamePoints, false);
    calculations = 0;
    Load(true);
    // With the game points row left out, the standings callback is never invoked.
    EXPECT_EQ(calculations, 0);
    EXPECT_EQ(Cell(33).Points, "");
}

TEST_F(PlayerPicksPageTest, HeaderValuesAndTheFieldRouteUsingNames) {
    player = test::AddPlayer(pool, "Ann", pool.Pairings.GameResults);
    pool.Players.PlayerInfo1[player].Set("ann@example.com");
    for (int row = 1; row <= 6; ++row) Include(pool, 5, row, true);
    Include(pool, 5, 3, false);  // information field 2 left out
    const struct {
        int route;
        bool idLink;
        int infoLink;
    } cases[] = {{0, true, 0}, {1, false, 1}, {3, false, 3}, {4, false, 0}};
    for (const auto& c : cases) {
        pool.Setup.RouteUsing = static_cast<int16_t>(c.route);
        Load(true);
        EXPECT_EQ(page.Header.PlayerIDMailLink, c.idLink) << c.route;
        EXPECT_EQ(page.Header.InfoMailLinkField, c.infoLink) << c.route;
    }
    EXPECT_EQ(page.Header.PlayerIDValue, "Ann");
    EXPECT_EQ(page.Header.InfoValues[0], "ann@example.com");
    // The left-out information field's caption is blank.
    EXPECT_EQ(page.Header.HeaderCaptions[2], "");
    const BracketPageHeader header = PageHeaderOf(page);
    // PageHeaderOf lists the header values with the ID first, so the first information value is at
    // index 1.
    EXPECT_EQ(header.HeaderValues[1], "ann@example.com");
    // On paper nothing is a link.
    BracketRunInfo paper = Info("PP", true);
    pool.Setup.RouteUsing = 0;
    ASSERT_TRUE(LoadPlayerPicksPage(page, pool, InitColorTable(), paper, player, state, [] { return true; }));
    EXPECT_FALSE(page.Header.PlayerIDMailLink);
}

// Codes other than PP give every cell the class "row" and leave any existing prefix, even on a
// wrong mark.
TEST(BracketPageTest, RowClassesOtherThanPlayerPicksAreRowAndKeepTheirPrefix) {
    BracketPage page;
    page.Cells[61].Prefix = "<center>";
    page.Cells[61].Mark = PickMark::Wrong;
    SetPickRowClasses(page, Info("PS"));
    EXPECT_EQ(page.Cells[61].RowClass, "row");
    EXPECT_EQ(page.Cells[61].Prefix, "<center>");
}

}  // namespace
}  // namespace kv
