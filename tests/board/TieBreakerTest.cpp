/*
 * Tests the tie-breaker box of the pick board: key presses come back accepted, ignored or refused,
 * and changed text is parsed and stored at index 64 of the grid being shown. The fixture builds
 * the pool, turns the tie breaker on and shows player 1's picks. Keys and text are refused until a
 * champion is picked.
 */
#include <gtest/gtest.h>

#include "PickEntryFixture.h"
#include "board/TieBreaker.h"

namespace kv {
namespace {

using test::PickEntryFixture;

class TieBreakerTest : public PickEntryFixture {
protected:
    void SetUp() override {
        MakePool(64, 1);
        pool.Setup.TieBreakers = {0, 0, 1};  // total points in the final is one of the three
        ShowGrid("Picks", 1);
    }
    void PickChampion() { Advance(9, 1, 6); }
    // Reads back the value at index 64 of the grid shown.
    int Stored() { return Shown(64); }
};

TEST_F(TieBreakerTest, KeysWithoutAChampionAreRefusedWithTheMessage) {
    EXPECT_EQ(TieBreakerKeyPress(board, ctx, QChar('7')), TieBreakerKey::Refused);
    EXPECT_EQ(ui.LastBox().text, "Tie breaker points cannot be entered without a winning team.");
    // Backspace is refused too and shows the message again, while a letter is ignored without a
    // box.
    EXPECT_EQ(TieBreakerKeyPress(board, ctx, QChar(8)), TieBreakerKey::Refused);
    EXPECT_EQ(ui.Boxes().size(), 2);
    EXPECT_EQ(TieBreakerKeyPress(board, ctx, QChar('a')), TieBreakerKey::Ignored);
    EXPECT_EQ(ui.Boxes().size(), 2);
}

TEST_F(TieBreakerTest, OnlyDigitsAndBackspaceAreAcceptedWithAChampion) {
    PickChampion();
    for (const QChar key : {QChar('0'), QChar('9'), QChar(8)})
        EXPECT_EQ(TieBreakerKeyPress(board, ctx, key), TieBreakerKey::Accepted) << int(key.unicode());
    // Only '0' to '9' count, so a character that Unicode classes as a digit elsewhere is ignored
    // as well.
    for (const QChar key : {QChar('a'), QChar('-'), QChar('+'), QChar(' '), QChar('.'), QChar(0x0661)})
        EXPECT_EQ(TieBreakerKeyPress(board, ctx, key), TieBreakerKey::Ignored) << int(key.unicode());
    EXPECT_TRUE(ui.Boxes().isEmpty());
}

TEST_F(TieBreakerTest, ChangedTextIsStoredInTheGridShown) {
    PickChampion();
    EXPECT_EQ(TieBreakerChanged(board, ctx, "143"), "143");
    EXPECT_EQ(Stored(), 143);
    EXPECT_TRUE(pool.PoolChanged);
    // Entering a pick leaves the Results grid's value at zero.
    EXPECT_EQ(Value("Results", 64), 0);

    ShowGrid("Results");
    Advance(9, 1, 6);
    EXPECT_EQ(TieBreakerChanged(board, ctx, "150"), "150");
    EXPECT_EQ(Value("Results", 64), 150);
    // Results takes 150 while player 1's pick keeps 143.
    EXPECT_EQ(Value("Picks", 64, 1), 143);
}

TEST_F(TieBreakerTest, EmptiedBoxBecomesZero) {
    PickChampion();
    TieBreakerChanged(board, ctx, "88");
    // Whitespace-only text stores 0, and the box is reset to "0".
    EXPECT_EQ(TieBreakerChanged(board, ctx, "  "), "0");
    EXPECT_EQ(Stored(), 0);
    EXPECT_EQ(board.model.tieBreaker.text, "0");
}

TEST_F(TieBreakerTest, NothingIsStoredWhileTheBoardIsFilled) {
    PickChampion();
    board.FillingBoard = "Y";
    TieBreakerChanged(board, ctx, "42");
    board.FillingBoard = "N";
    EXPECT_EQ(Stored(), 0);
}

TEST_F(TieBreakerTest, RedrawShowsTheStoredGuess) {
    PickChampion();
    TieBreakerChanged(board, ctx, "97");
    ShowGrid("Results");
    EXPECT_EQ(board.model.tieBreaker.text, "0");
    ShowGrid("Picks", 1);
    EXPECT_EQ(board.model.tieBreaker.text, "97");
}

TEST_F(TieBreakerTest, TextThatIsNoSmallWholeNumberNeverReachesTheGrid) {
    PickChampion();
    TieBreakerChanged(board, ctx, "120");
    // Each text is refused and the box returns the last stored value, 120; 32768 is one past
    // 32767, the largest value kept.
    for (const char* text : {"12a", "-5", "32768", "99999999999", "1.5", "\u0661\u0662"}) {
        EXPECT_EQ(TieBreakerChanged(board, ctx, text), "120") << text;
        EXPECT_EQ(Stored(), 120) << text;
    }
    EXPECT_EQ(TieBreakerChanged(board, ctx, "32767"), "32767");
    EXPECT_EQ(Stored(), 32767);
}

TEST_F(TieBreakerTest, PastedPointsWithoutAChampionAreRefused) {
    // Without a champion, pasted text is reset to "0" with the message, and nothing is marked as
    // changed.
    EXPECT_EQ(TieBreakerChanged(board, ctx, "55"), "0");
    EXPECT_EQ(ui.LastBox().text, kNoChampionTieBreakerMessage);
    EXPECT_EQ(Stored(), 0);
    EXPECT_FALSE(pool.PoolChanged);
}

TEST_F(TieBreakerTest, HiddenBoxStoresNothing) {
    PickChampion();
    pool.Setup.TieBreakers = {2, 0, 0};
    // Redrawing applies these settings, which hide the box, so the text that follows is not
    // stored.
    ShowGrid("Picks", 1);
    TieBreakerChanged(board, ctx, "77");
    EXPECT_EQ(Stored(), 0);
}

TEST_F(TieBreakerTest, LocksDoNotCoverTheTieBreaker) {
    PickChampion();
    // The player lock does not stop the tie breaker from being stored.
    pool.Setup.LockPlayers.SetFlag(true);
    TieBreakerChanged(board, ctx, "61");
    EXPECT_EQ(Stored(), 61);
}

}  // namespace
}  // namespace kv
