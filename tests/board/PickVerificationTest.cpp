/*
 * Tests that VerifyAllPlayers walks each player's picks and reports undecided games and a missing
 * tie-breaker guess as errors, each with a code, a text and the player's row. Round-by-round entry
 * and the pool size narrow which games are checked, and a run stops once it holds a given number
 * of errors. PickEverything fills one row as a complete bracket. Codes reduces a run to its codes
 * in order, so whole lists can be compared at once.
 */
#include <gtest/gtest.h>

#include "FakeUserInterface.h"
#include "PlayersTestSupport.h"
#include "board/PickVerification.h"

namespace kv {
namespace {

// Every game of the player decided (picks the first position / side).
void PickEverything(Pool& pool, int row) {
    auto& picks = pool.Players.Picks[row];
    // Index g - 1 holds game g. Code 0 counts as decided here, while the cases below use 16 as
    // undecided for games up to 60 and 2 for games 61 to 63.
    for (int g = 1; g <= 63; ++g) picks[static_cast<std::size_t>(g - 1)] = 0;
    // Index 63, past the 63 games, holds the tie-breaker guess; a nonzero value keeps the
    // tie-breaker check quiet.
    picks[63] = 120;
}

QStringList Codes(const VerifyRun& run) {
    QStringList out;
    for (const auto& e : run.Errors) out << e.VerifyErrorCode;
    return out;
}

TEST(PickVerification, CompleteBracketsGiveNoErrors) {
    test::FakeUserInterface ui;
    AppContext ctx(ui);
    test::SetUpPlayersPool(ctx.pool, 64, {"A", "B"});
    PickEverything(ctx.pool, 1);
    PickEverything(ctx.pool, 2);
    const VerifyRun run = VerifyAllPlayers(ctx.pool);
    EXPECT_TRUE(run.Errors.isEmpty());
    EXPECT_FALSE(run.Stopped);
}

TEST(PickVerification, ErrorTextsAndCodesOfEveryRound) {
    test::FakeUserInterface ui;
    AppContext ctx(ui);
    test::SetUpPlayersPool(ctx.pool, 64, {"Joe"});
    PickEverything(ctx.pool, 1);
    auto& picks = ctx.pool.Players.Picks[1];
    picks[4] = 16;   // game 5: round 1, number 5, East
    picks[31] = 16;  // game 32: round 1, number 32, Midwest
    picks[38] = 16;  // game 39: round 2, number 7, West
    picks[57] = 16;  // game 58: round 4, number 2, West
    picks[60] = 2;   // game 61
    picks[61] = 2;   // game 62
    picks[62] = 2;   // game 63
    picks[63] = 0;   // no guess
    ctx.pool.Setup.TieBreakers = {3, 1, 0};
    const VerifyRun run = VerifyAllPlayers(ctx.pool);
    // A code is the round followed by the game's number within that round: game 39 is the 7th of
    // round 2 (39 - 32), so it gives 27. The tie-breaker takes 62, after the championship's 61,
    // and errors come in game order.
    EXPECT_EQ(Codes(run), QStringList({"15", "132", "27", "42", "51", "52", "61", "62"}));
    QStringList texts;
    for (const auto& e : run.Errors) texts << e.Text;
    EXPECT_EQ(texts, QStringList({"Joe-No pick Round1/Game5/East", "Joe-No pick Round1/Game32/Midwest",
                                  "Joe-No pick Round2/Game7/West", "Joe-No pick Round4/Game2/West",
                                  "Joe-No Final Four/Game1 pick)", "Joe-No Final Four/Game2 pick ",
                                  "Joe-No Championship pick", "Joe-No Tie Breaker pts."}));
    for (const auto& e : run.Errors) EXPECT_EQ(e.PlayerRow, 1);
}

TEST(PickVerification, TieBreakerOnlyWhenAMethodUsesTheFinalTotal) {
    test::FakeUserInterface ui;
    AppContext ctx(ui);
    test::SetUpPlayersPool(ctx.pool, 64, {"Joe"});
    PickEverything(ctx.pool, 1);
    ctx.pool.Players.Picks[1][63] = 0;
    // Neither 2 nor 3 asks for the guess, while a 1 in any slot does, as the {3, 1, 0} case above
    // also shows.
    ctx.pool.Setup.TieBreakers = {2, 3, 0};
    EXPECT_TRUE(VerifyAllPlayers(ctx.pool).Errors.isEmpty());
    ctx.pool.Setup.TieBreakers = {0, 0, 1};
    EXPECT_EQ(Codes(VerifyAllPlayers(ctx.pool)), QStringList({"62"}));
}

TEST(PickVerification, RoundByRoundChecksOnlyTheRoundsToPick) {
    test::FakeUserInterface ui;
    AppContext ctx(ui);
    test::SetUpPlayersPool(ctx.pool, 64, {"Joe"});  // everything open
    ctx.pool.Setup.EntryStyle.Set("Y");
    ctx.pool.Setup.RoundsAtATime = 0;
    const VerifyRun run = VerifyAllPlayers(ctx.pool);
    // RoundsAtATime 0 means one round at a time, so only round 1 is checked: its 32 open games
    // give 32 errors.
    EXPECT_EQ(run.Errors.size(), 32);
    for (const auto& e : run.Errors) EXPECT_TRUE(e.VerifyErrorCode.startsWith('1')) << e.VerifyErrorCode.toStdString();
}

TEST(PickVerification, SixteenTeamPoolReportsRoundsThreeToSixNumberedPerRound) {
    test::FakeUserInterface ui;
    AppContext ctx(ui);
    test::SetUpPlayersPool(ctx.pool, 16, {"Joe"});
    auto& picks = ctx.pool.Players.Picks[1];
    for (int g = 1; g <= 48; ++g) picks[static_cast<std::size_t>(g - 1)] = 0;  // before the first round: decided
    const VerifyRun run = VerifyAllPlayers(ctx.pool);
    // Games 49 to 56 are round 3's first to eighth, so numbering restarts each round, and nothing
    // is reported for the decided games 1 to 48.
    EXPECT_EQ(Codes(run), QStringList({"31", "32", "33", "34", "35", "36", "37", "38", "41", "42", "43", "44", "51",
                                       "52", "61"}));
}

TEST(PickVerification, LongIdsAreCutAndAFullListStops) {
    // A label over 20 characters keeps its first 17 and gains "...", which is 20 in all; one of
    // exactly 20 passes whole.
    EXPECT_EQ(VerifyPlayerLabel("ABCDEFGHIJKLMNOPQRSTUVWXY   "), "ABCDEFGHIJKLMNOPQ...");
    EXPECT_EQ(VerifyPlayerLabel("ABCDEFGHIJKLMNOPQRST"), "ABCDEFGHIJKLMNOPQRST");

    test::FakeUserInterface ui;
    AppContext ctx(ui);
    test::SetUpPlayersPool(ctx.pool, 64, {"A", "B", "C"});
    // The 70th error falls among the second player's, so the run stops there with Stopped set and
    // lists nothing from row 3.
    const VerifyRun run = VerifyAllPlayers(ctx.pool, 70);
    EXPECT_TRUE(run.Stopped);
    EXPECT_EQ(run.Errors.size(), 70);
    EXPECT_EQ(run.Errors.back().PlayerRow, 2);
    EXPECT_EQ(VerifyListFullMessage(70),
              "Korvalt was only able to load 70 errors into the error window.\n\nFix the errors displayed and then "
              "try again.");
}

TEST(PickVerification, CodesNameTheirGames) {
    const struct {
        const char* code;
        int game;
    } cases[] = {{"11", 1}, {"15", 5}, {"132", 32}, {"21", 33}, {"38", 56}, {"44", 60}, {"51", 61},
                 {"52", 62}, {"61", 63}, {"62", 64}, {"133", 0}, {"x", 0},  {"71", 0},  {"", 0}};
    for (const auto& c : cases) EXPECT_EQ(GameOfVerifyCode(c.code), c.game) << c.code;
}

}  // namespace
}  // namespace kv
