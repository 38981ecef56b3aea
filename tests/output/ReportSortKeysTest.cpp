/*
 * Tests ReportSortKeys and DescribeScenarioSort. ReportSortKeys builds a pool's list of sort
 * entries, keeps three chosen keys and their order, and maps list positions to stored codes and
 * back. DescribeScenarioSort turns a sort code into a caption. SortPool makes a pool of the given
 * size with fixed round names and captions and every key stored as 0, ascending. The keys are read
 * from a report with Fill, changed with Choose and SetAscending, and written back with Store; any
 * message a rule raises goes to the fake interface, where the tests read it.
 */
#include <gtest/gtest.h>

#include "FakeUserInterface.h"
#include "core/AppContext.h"
#include "output/ReportSortKeys.h"

namespace kv {
namespace {

using test::FakeUserInterface;

Pool SortPool(int size) {
    Pool pool;
    pool.Setup.PoolSize = static_cast<int16_t>(size);
    const char* rounds[] = {"First Round", "Second Round", "Sweet 16", "Elite 8", "Final Four", "Final", "Champion"};
    for (int r = 0; r < 7; ++r) pool.Setup.RoundNames[static_cast<std::size_t>(r)].Set(rounds[r]);
    pool.Setup.PlayerIDCaption.Set("Player ID");
    for (int i = 0; i < 5; ++i) pool.Setup.PlayerInfoCaptions[static_cast<std::size_t>(i)].Set(QString("Info %1").arg(i + 1));
    // Every key starts as 0 and ascending, so no key is chosen.
    for (auto& f : pool.Report.SortFields) f.Set("0");
    for (auto& a : pool.Report.SortAscending) a.Set("Y");
    return pool;
}

TEST(ReportSortKeys, TheListLeavesOutTheRoundsThePoolDoesNotPlay) {
    FakeUserInterface ui;
    AppContext ctx(ui);
    struct Case {
        int size;
        int entries;
        const char* afterTieBreaker;
        const char* storedAs;
    };
    // Each halving of the pool drops one round from the list: the entry after the tie breaker is
    // the first round played, and its stored code rises by one, from 7 at 64 teams to 12 at 2.
    const Case cases[] = {
        {64, 24, "First Round picks", "7"},
        {32, 23, "Second Round picks", "8"},
        {16, 22, "Sweet 16 picks", "9"},
        {4, 20, "Final Four picks", "11"},
        {2, 19, "Picked Champion?", "12"},
    };
    for (const Case& c : cases) {
        const Pool pool = SortPool(c.size);
        ReportSortKeys keys(pool, ctx.iface);
        EXPECT_EQ(keys.Entries().size(), c.entries) << c.size;
        EXPECT_EQ(keys.Entries().mid(0, 7), QStringList({"None", "Player ID", "Total Points", "Possible Points",
                                                         "Predicted Champion", "Pick Percentage",
                                                         "Tie Breaker Points"}));
        EXPECT_EQ(keys.Entries().value(7), c.afterTieBreaker) << c.size;
        EXPECT_EQ(keys.Entries().last(), "Info 5");
        ReportRecord report = pool.Report;
        keys.Fill(report);
        // Position 7 is the first round the pool plays, and the last position is Info 5.
        keys.Choose(0, 7);
        keys.Choose(1, keys.Entries().size() - 1);
        keys.Store(report);
        EXPECT_EQ(report.SortFields[0].Trimmed(), c.storedAs) << c.size;
        // Information field 5 is "23" in every pool size.
        EXPECT_EQ(report.SortFields[1].Trimmed(), "23") << c.size;
        EXPECT_EQ(report.SortFields[2].Trimmed(), "0");
        // A fresh object filled from the stored report shows the same choices, so Store and Fill
        // agree.
        ReportSortKeys again(pool, ctx.iface);
        again.Fill(report);
        EXPECT_EQ(again.Text(0), c.afterTieBreaker) << c.size;
        EXPECT_EQ(again.Text(1), "Info 5");
    }
    EXPECT_TRUE(ui.Boxes().isEmpty());
}

TEST(ReportSortKeys, MapGameColumnIndexByPoolSize) {
    FakeUserInterface ui;
    AppContext ctx(ui);
    const ReportSortKeys sixtyFour(SortPool(64), ctx.iface), thirtyTwo(SortPool(32), ctx.iface),
        two(SortPool(2), ctx.iface);
    for (int v : {-1, 0, 6, 7, 12, 23}) {
        EXPECT_EQ(sixtyFour.MapGameColumnIndex(v, "O"), v);
        EXPECT_EQ(sixtyFour.MapGameColumnIndex(v, "I"), v);
    }
    // A 32-team pool shifts positions from 7 up by one and leaves lower ones and -1 alone.
    EXPECT_EQ(thirtyTwo.MapGameColumnIndex(7, "O"), 8);
    EXPECT_EQ(thirtyTwo.MapGameColumnIndex(8, "I"), 7);
    EXPECT_EQ(thirtyTwo.MapGameColumnIndex(6, "O"), 6);
    EXPECT_EQ(thirtyTwo.MapGameColumnIndex(-1, "O"), -1);
    EXPECT_EQ(two.MapGameColumnIndex(7, "O"), 12);
    EXPECT_EQ(two.MapGameColumnIndex(12, "I"), 7);
    EXPECT_EQ(two.MapGameColumnIndex(7, "X"), 0);
}

// Each rule of the three lists: the stored keys before, a choice, the message, the lists after.
TEST(ReportSortKeys, TheListsRefuseDuplicatesAndGaps) {
    struct Case {
        std::array<const char*, 3> stored;
        int list;
        int position;
        const char* message;
        std::array<int, 3> after;
    };
    // A refused choice leaves all three lists as stored, while clearing sort 3 or filling the next
    // empty list is accepted without a message.
    const Case cases[] = {
        {{"2", "3", "0"}, 0, 0, "Sort #1 cannot be removed because a Sort #2 is specified.", {2, 3, 0}},
        {{"2", "3", "0"}, 0, 3, "Sort field #1 cannot be the same as Sort field #2.", {2, 3, 0}},
        {{"2", "3", "4"}, 0, 4, "Sort field #1 cannot be the same as Sort field #3.", {2, 3, 4}},
        {{"2", "3", "4"}, 2, 2, "Sort field #3 cannot be the same as Sort field #1.", {2, 3, 4}},
        {{"2", "3", "4"}, 2, 3, "Sort field #3 cannot be the same as Sort field #2.", {2, 3, 4}},
        {{"2", "3", "4"}, 1, 2, "Sort field #2 cannot be the same as Sort field #1.", {2, 3, 4}},
        {{"2", "3", "4"}, 1, 4, "Sort field #2 cannot be the same as Sort field #3.", {2, 3, 4}},
        {{"2", "3", "4"}, 1, 0, "Sort field #2 cannot be removed because a Sort field #3 is specified.", {2, 3, 4}},
        {{"0", "0", "0"}, 1, 5, "You must specify a Sort field #1 before adding a Sort field #2.", {0, 0, 0}},
        {{"0", "0", "0"}, 2, 5, "You must specify a Sort field #1 before adding a Sort field #3.", {0, 0, 0}},
        {{"2", "0", "0"}, 2, 5, "You must specify a Sort field #2 before adding a Sort field #3.", {2, 0, 0}},
        {{"2", "3", "4"}, 2, 0, "", {2, 3, 0}},
        {{"2", "3", "0"}, 0, 5, "", {5, 3, 0}},
        {{"2", "0", "0"}, 1, 5, "", {2, 5, 0}},
    };
    for (const Case& c : cases) {
        // A fresh interface for each case, so only this choice's message is seen.
        FakeUserInterface ui;
        AppContext ctx(ui);
        Pool pool = SortPool(64);
        for (int k = 0; k < 3; ++k) pool.Report.SortFields[static_cast<std::size_t>(k)].Set(c.stored[static_cast<std::size_t>(k)]);
        ReportSortKeys keys(pool, ctx.iface);
        keys.Fill(pool.Report);
        ASSERT_TRUE(ui.Boxes().isEmpty());
        keys.Choose(c.list, c.position);
        EXPECT_EQ(ui.BoxTexts(), c.message[0] ? QStringList{c.message} : QStringList())
            << c.list << " " << c.position;
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(keys.Position(k), c.after[static_cast<std::size_t>(k)]) << c.message << " list " << k;
            // Order buttons are on exactly for the lists that hold a key.
            EXPECT_EQ(keys.OrderEnabled(k), c.after[static_cast<std::size_t>(k)] != 0) << c.message << " list " << k;
        }
    }
}

TEST(ReportSortKeys, StoredKeysComeBackWithTheirOrder) {
    FakeUserInterface ui;
    AppContext ctx(ui);
    Pool pool = SortPool(16);
    // A round the pool no longer plays (round 2 of a 16-team pool) shows "None".
    pool.Report.SortFields[0].Set("13");
    pool.Report.SortFields[1].Set("8");
    pool.Report.SortAscending[0].Set("N");
    ReportSortKeys keys(pool, ctx.iface);
    keys.Fill(pool.Report);
    // Code 13 shows as Standard Points in a 16-team pool.
    EXPECT_EQ(keys.Text(0), "Standard Points");
    EXPECT_EQ(keys.Text(1), "None");
    EXPECT_FALSE(keys.Ascending(0));
    EXPECT_TRUE(keys.Ascending(1));
    // A key shown as None disables its order buttons.
    EXPECT_FALSE(keys.OrderEnabled(1));
    // The order of a list without a key is still stored: Store writes 0 for the key and N for its
    // order.
    keys.SetAscending(1, false);
    ReportRecord stored = pool.Report;
    keys.Store(stored);
    EXPECT_EQ(stored.SortFields[0].Trimmed(), "13");
    EXPECT_EQ(stored.SortFields[1].Trimmed(), "0");
    EXPECT_EQ(stored.SortAscending[0].Trimmed(), "N");
    EXPECT_EQ(stored.SortAscending[1].Trimmed(), "N");
    EXPECT_TRUE(ui.Boxes().isEmpty());
}

TEST(DescribeScenarioSort, EveryCode) {
    const Pool pool = SortPool(64);
    // In the codes shown, 1 and 2 name the team, and from 3 on the rounds come in pairs, odd codes
    // ascending and even ones descending.
    const std::pair<int, const char*> cases[] = {
        {0, "Unsorted"},
        {1, "Sorted by Team Name (Ascending)"},
        {2, "Sorted by Team Name (Descending)"},
        {3, "Sorted by First Round (Ascending)"},
        {6, "Sorted by Second Round (Descending)"},
        {11, "Sorted by Final Four (Ascending)"},
        {14, "Sorted by Final (Descending)"},
    };
    for (const auto& [code, caption] : cases) EXPECT_EQ(DescribeScenarioSort(code, pool.Setup), caption) << code;
    // Codes past the last pair, or below 0, give no caption.
    EXPECT_FALSE(DescribeScenarioSort(15, pool.Setup));
    EXPECT_FALSE(DescribeScenarioSort(-1, pool.Setup));
}

}  // namespace
}  // namespace kv
