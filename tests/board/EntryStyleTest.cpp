/*
 * Tests the entry-style settings. RoundsAtATimeChoices is checked per pool size. AcceptEntryStyle
 * checks an EntryStyleForm loaded from the setup, asks before switching to round-by-round entry,
 * and reports Refused, Declined or Stored. A switch that is accepted turns off some report package
 * flags and removes fields from a report layout. RemoveReportField is also tested alone, for how
 * it hands a removed field's width on and closes the position gap.
 */
#include <gtest/gtest.h>

#include "FakeUserInterface.h"
#include "PlayersTestSupport.h"
#include "board/EntryStyle.h"
#include "core/ReportLayoutEdits.h"

namespace kv {
namespace {

// The number of choices grows by one each time the pool size doubles, from one for 2 teams to six
// for 64.
TEST(EntryStyle, RoundsAtATimeFollowThePoolSize) {
    const struct {
        int size;
        QStringList choices;
    } cases[] = {{2, {"1"}},
                 {4, {"1", "2"}},
                 {8, {"1", "2", "3"}},
                 {16, {"1", "2", "3", "4"}},
                 {32, {"1", "2", "3", "4", "5"}},
                 {64, {"1", "2", "3", "4", "5", "6"}}};
    for (const auto& c : cases) EXPECT_EQ(RoundsAtATimeChoices(c.size), c.choices) << c.size;
}

class EntryStyleTest : public ::testing::Test {
protected:
    // All 16 package flags start as Y, so the flags a switch turns off show up as N.
    void SetUp() override {
        test::SetUpPlayersPool(ctx.pool, 16, {});
        ReportRecord& r = ctx.pool.Report;
        r.ReportPackageFlags.Set(QString(16, 'Y'));
        // Current standings: fields 1, 21, 25 shown at positions 1, 2, 3.
        auto& layout = r.ColumnLayout[1];
        // Layout arrays are indexed from 0, so index 20 is field 21 and index 24 is field 25.
        // Their widths add up to 100.
        layout.Position[0] = 1;
        layout.Width[0] = 50;
        layout.Position[20] = 2;
        layout.Width[20] = 30;
        layout.Position[24] = 3;
        layout.Width[24] = 20;
    }
    test::FakeUserInterface ui;
    AppContext ctx{ui};
};

// The setup is already round-by-round, so no switch question is queued. A refusal shows its
// message and stores nothing: PoolChanged stays false and RoundsAtATime remains 0.
TEST_F(EntryStyleTest, ReseedNeedsOneRoundAtATime) {
    EntryStyleForm f = LoadEntryStyle(ctx.pool.Setup);
    f.RoundByRound = true;
    f.AutoReseed = true;
    f.RoundsAtATime = 1;
    ctx.pool.Setup.EntryStyle.Set("Y");
    EXPECT_EQ(AcceptEntryStyle(ctx, f, true), EntryStyleResult::Refused);
    EXPECT_EQ(ui.LastBox().text, kReseedOneRoundMessage);
    EXPECT_FALSE(ctx.pool.PoolChanged);
    EXPECT_EQ(ctx.pool.Setup.RoundsAtATime, 0);
}

// Going from N to Y asks once; No gives Declined and leaves the setup untouched. Yes stores Y,
// turns off flags 8, 9 and 13, and removes fields 21 and 25 from layout 2. Their widths of 30 and
// 20 go to field 1, which reaches 50 + 30 + 20 = 100.
TEST_F(EntryStyleTest, SwitchingToRoundByRoundAsksOnceAndTakesOutFullBracketReports) {
    EntryStyleForm f = LoadEntryStyle(ctx.pool.Setup);
    f.RoundByRound = true;
    ui.QueueAnswer(MsgNo);
    EXPECT_EQ(AcceptEntryStyle(ctx, f, true), EntryStyleResult::Declined);
    EXPECT_TRUE(ctx.pool.Setup.EntryStyle.Is("N"));
    EXPECT_FALSE(ctx.pool.PoolChanged);
    EXPECT_EQ(ui.LastBox().title, "Entry Settings");
    EXPECT_EQ(ui.LastBox().text, RoundByRoundSwitchQuestion());
    EXPECT_TRUE(RoundByRoundSwitchQuestion().contains("such as:\r\n\r\nChampions Summary\r\n"));

    ui.QueueAnswer(MsgYes);
    EXPECT_EQ(AcceptEntryStyle(ctx, f, true), EntryStyleResult::Stored);
    EXPECT_TRUE(ctx.pool.Setup.EntryStyle.Is("Y"));
    EXPECT_TRUE(ctx.pool.PoolChanged);
    EXPECT_EQ(ctx.pool.Report.ReportPackageFlags.Trimmed(), "YYYYYYYNNYYYNYYY");
    const auto& layout = ctx.pool.Report.ColumnLayout[1];
    EXPECT_EQ(layout.Position[0], 1);
    EXPECT_EQ(layout.Width[0], 100);
    EXPECT_EQ(layout.Position[20], 0);
    EXPECT_EQ(layout.Position[24], 0);
    ui.Boxes();

    // Back to the whole bracket: nothing asked.
    f.RoundByRound = false;
    EXPECT_EQ(AcceptEntryStyle(ctx, f, false), EntryStyleResult::Stored);
    EXPECT_TRUE(ctx.pool.Setup.EntryStyle.Is("N"));
}

// Accepting a form loaded straight from the setup stores the same values and does not mark the
// pool changed. Changing one field does mark it.
TEST_F(EntryStyleTest, StoringUnchangedValuesLeavesThePoolUnchanged) {
    ctx.pool.Setup.AutoReseed.Set("N");
    ctx.pool.Setup.NoDuplicatePlayerAction = 2;
    EXPECT_EQ(AcceptEntryStyle(ctx, LoadEntryStyle(ctx.pool.Setup), false), EntryStyleResult::Stored);
    EXPECT_FALSE(ctx.pool.PoolChanged);
    EntryStyleForm f = LoadEntryStyle(ctx.pool.Setup);
    f.DuplicatePlayerAction = 1;
    EXPECT_EQ(AcceptEntryStyle(ctx, f, false), EntryStyleResult::Stored);
    EXPECT_TRUE(ctx.pool.PoolChanged);
    EXPECT_EQ(ctx.pool.Setup.DuplicatePlayerAction, 1);
}

// Report 5 uses ColumnLayout[4]. Field 4 is at position 2 and is removed, and its 25 goes to field
// 2, the first field with a nonzero position besides it, giving 50. Positions above 2 move down
// one (3 to 2, 4 to 3), and field 3 at position 1 stays.
TEST(RemoveReportField, GivesTheWidthToTheFirstOtherShownFieldAndClosesTheGap) {
    ReportRecord r;
    auto& layout = r.ColumnLayout[4];  // report 5, seven fields
    const int16_t pos[7] = {0, 3, 1, 2, 4, 0, 0};
    const int16_t width[7] = {0, 25, 25, 25, 25, 0, 0};
    for (int i = 0; i < 7; ++i) {
        layout.Position[static_cast<std::size_t>(i)] = pos[i];
        layout.Width[static_cast<std::size_t>(i)] = width[i];
    }
    RemoveReportField(r, 5, 4);  // position 2
    EXPECT_EQ(layout.Position[3], 0);
    EXPECT_EQ(layout.Width[3], 0);
    EXPECT_EQ(layout.Width[1], 50);  // field 2 is the first other shown field
    EXPECT_EQ(layout.Position[1], 2);
    EXPECT_EQ(layout.Position[2], 1);
    EXPECT_EQ(layout.Position[4], 3);

    // Neither of the following calls may change any layout field; the check compares only the
    // ReportFields part.
    const ReportRecord before = r;
    RemoveReportField(r, 6, 2);  // not a report with a removable layout
    RemoveReportField(r, 5, 1);  // not shown
    EXPECT_TRUE(static_cast<const ReportFields&>(r) == static_cast<const ReportFields&>(before));
}

}  // namespace
}  // namespace kv
