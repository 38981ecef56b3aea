#include <gtest/gtest.h>

#include "PickEntryFixture.h"

namespace kv {
namespace {

using test::PickEntryFixture;

class PickEntryDragTest : public PickEntryFixture {
protected:
    void SetUp() override {
        PickEntryFixture::SetUp();
        ctx.settings.PickStyle = "1";
        ShowGrid("Results");
    }
    // Games 3, 34, 49, 57, 61, 63 carry T05 (slot index 4) from round 1 to the champion.
    std::vector<int> PathValues() { return {Shown(3), Shown(34), Shown(49), Shown(57), Shown(61), Shown(63)}; }
};

TEST_F(PickEntryDragTest, ForwardDropAdvancesAlongTheTeamsOwnPath) {
    entry.BeginTeamDrag(1, 4);
    EXPECT_EQ(entry.DragTeamName, "T05");
    EXPECT_EQ(entry.DragPath, (std::array<int, 6>{4, 2, 1, 0, 0, 0}));
    entry.DropTeam(4, 7);  // any label of round 4: the team moves into its own one
    EXPECT_EQ(PathValues(), (std::vector<int>{4, 4, 4, 16, 2, 2}));
    EXPECT_EQ(entry.LabelText(4, 0), "T05");
    EXPECT_EQ(entry.LabelText(4, 7), "");
    EXPECT_EQ(entry.DropRound, 4);
}

TEST_F(PickEntryDragTest, ForwardDropReplacesEarlierWinnersWithTheirCascades) {
    ctx.settings.PickStyle = "0";
    Advance(5, 1, 6);  // T06 is champion
    ctx.settings.PickStyle = "1";
    entry.BeginTeamDrag(1, 4);
    entry.DropTeam(3, 1);
    EXPECT_EQ(PathValues(), (std::vector<int>{4, 4, 16, 16, 2, 2}));
}

TEST_F(PickEntryDragTest, DropOnItsOwnLabelChangesNothing) {
    entry.BeginTeamDrag(1, 4);
    entry.DropTeam(1, 4);
    EXPECT_EQ(PathValues(), (std::vector<int>{16, 16, 16, 16, 2, 2}));
    EXPECT_FALSE(pool.PoolChanged);
}

TEST_F(PickEntryDragTest, BackwardDropToTheFirstRoundTakesTheTeamOutOfLaterRounds) {
    entry.BeginTeamDrag(1, 4);
    entry.DropTeam(3, 0);
    ASSERT_EQ(PathValues(), (std::vector<int>{4, 4, 16, 16, 2, 2}));
    entry.BeginTeamDrag(3, 1);
    EXPECT_TRUE(entry.DropAllowed(1, 4));  // an earlier label of the same team
    EXPECT_FALSE(entry.DropAllowed(1, 5));
    entry.DropTeam(1, 4);
    EXPECT_EQ(PathValues(), (std::vector<int>{16, 16, 16, 16, 2, 2}));
}

TEST_F(PickEntryDragTest, DropOnAnEarlierRoundThanItReachedCutsItBackToThatRound) {
    entry.BeginTeamDrag(1, 4);
    entry.DropTeam(5, 0);
    ASSERT_EQ(PathValues(), (std::vector<int>{4, 4, 4, 4, 2, 2}));
    entry.BeginTeamDrag(1, 4);
    entry.DropTeam(3, 1);
    EXPECT_EQ(PathValues(), (std::vector<int>{4, 4, 16, 16, 2, 2}));
    EXPECT_EQ(entry.LabelText(3, 1), "T05");
}

TEST_F(PickEntryDragTest, BackwardDropOnAnotherTeamRunsThatLabelsClick) {
    entry.BeginTeamDrag(1, 4);
    entry.DropTeam(3, 1);
    entry.BeginTeamDrag(3, 1);
    entry.DropTeam(1, 6);  // T07: a refused icon in round 1, but rounds 2-7 always take the drop
    EXPECT_FALSE(entry.DropAllowed(1, 6));
    EXPECT_EQ(Shown(4), 6);
}

TEST_F(PickEntryDragTest, DropIconsFollowTheDraggedTeamsPath) {
    entry.BeginTeamDrag(2, 3);  // empty label, but the icon rule still applies by path
    EXPECT_TRUE(entry.DropAllowed(2, 3));
    EXPECT_TRUE(entry.DropAllowed(3, 1));
    EXPECT_TRUE(entry.DropAllowed(6, 0));
    EXPECT_FALSE(entry.DropAllowed(3, 0));
    EXPECT_TRUE(entry.DropAllowed(7, 0));
    entry.BeginTeamDrag(7, 0);
    EXPECT_EQ(entry.DragPath, (std::array<int, 6>{99, 99, 99, 99, 99, 99}));
}

TEST_F(PickEntryDragTest, ReplayedUnpickKeepsLabelsUpToTheDropRound) {
    entry.BeginTeamDrag(1, 4);
    entry.DropTeam(3, 1);  // DropRound 3
    entry.Click(1, 4);     // un-pick in round 1: round 2 stays, round 3 too
    EXPECT_EQ(PathValues(), (std::vector<int>{4, 4, 16, 16, 2, 2}));
    entry.Click(2, 2);  // round 2: still kept
    EXPECT_EQ(Shown(34), 4);
    ctx.settings.PickStyle = "0";
    entry.Click(2, 2);  // Point/Click style always empties
    EXPECT_EQ(Shown(34), 16);
}

TEST_F(PickEntryDragTest, FavouriteDraggedThreeRoundsCheersEachRound) {
    for (int r = 0; r < 3; ++r) pool.Setup.RoundNames[static_cast<size_t>(r)].Set(QString("Round %1").arg(r + 1));
    ctx.settings.FavoriteTeam = "T05";
    ctx.settings.FavoriteTeamMessages = "Y";
    entry.BeginTeamDrag(1, 4);
    entry.DropTeam(4, 0);
    EXPECT_EQ(ui.BoxTexts(), (QStringList{"T05 won their Round 1 game!!", "T05 won their Round 2 game!!",
                                          "T05 won their Round 3 game!!"}));
    EXPECT_EQ(ui.playedSounds.size(), 3);
}

TEST_F(PickEntryDragTest, DropAfterALockedPressOnAnUnlockedGridIsNotHeldBack) {
    pool.Setup.LockResults.SetFlag(true);
    EXPECT_FALSE(entry.PressTeam(1, 4));
    ASSERT_EQ(ui.Boxes().size(), 1);
    pool.Setup.LockResults.SetFlag(false);
    entry.BeginTeamDrag(7, 0);
    entry.DropTeam(1, 4);  // the champion label is empty: the click finds T05 not yet in round 2
    EXPECT_EQ(Shown(3), 4);
}

}  // namespace
}  // namespace kv
