/*
 * Exercises the row storage of PlayerTable. Its per-player columns start at row 1 and are sized
 * either to PlayerCount by ResizePlayerArrays or to PlayerCapacity by GrowPlayerArrays. The
 * fixture fills each row with values made from the row number, so a test can tell kept rows from
 * cleared ones. Other tests move a row into the LoadedPlayer buffer and back, check that
 * AddPlayerRow grows storage before the count reaches capacity, cover the separate import columns
 * and show that a row outside the table aborts.
 */
#include <gtest/gtest.h>

#include "core/PlayerTable.h"

namespace kv {
namespace {

// A table with rows 1 to count, each row holding values derived from its number.
class PlayerTableTest : public ::testing::Test {
protected:
    // PlayerCount must be set and the arrays resized before FillRow writes, because rows 1 to
    // count exist only after the resize.
    void Fill(int count) {
        t.PlayerCount = count;
        t.ResizePlayerArrays();
        for (int row = 1; row <= count; ++row) FillRow(row);
    }
    void FillRow(int row) {
        const auto n = static_cast<int16_t>(row);
        t.PlayerID[row].Set(QString("Player %1").arg(row));
        t.RouteMail[row].SetFlag(true);
        t.PlayerInfo1[row].Set("555-0100");
        t.PlayerInfo2[row].Set("555-0199");
        t.PlayerInfo3[row].Set("player@example.org");
        t.PlayerInfo4[row].SetFlag(true);
        t.PlayerInfo5[row].SetFlag(false);
        // Picks 0 to 62 cycle through 0 to 15. Pick 63 is 140 plus the row, so row 1000 holds
        // 1140, which the growth test reads back.
        for (int g = 0; g < 63; ++g) t.Picks[row][static_cast<std::size_t>(g)] = static_cast<int16_t>((g + row) % 16);
        t.Picks[row][63] = static_cast<int16_t>(140 + row);
        // Row 2 gets adjustments {2, -2, 3}, which the mini-pool test expects to see copied
        // unchanged.
        t.PointAdjustments[row] = {row, -row, 3};
        t.CarriedPoints[row] = {11, 12, 13};
        t.CarriedCorrectPicks[row] = {1, 2, 3, 4, 5};
        // Row 2 gets standard, seed and underdog points of 42, 52 and 62, and the mini-pool test
        // subtracts that row's adjustments from them.
        t.StandardPoints[row] = 40 + row;
        t.SeedPoints[row] = 50 + row;
        t.UnderdogPoints[row] = 60 + row;
        t.TotalPoints[row] = 150 + row;
        // The first correct-pick count is the row number, so row 2 starts {2, 9, 8, 7, 6}.
        t.CorrectPicks[row] = {n, 9, 8, 7, 6, 5};
        t.PickPercentage[row] = 0.5f;
    }
    PlayerTable t;
};

TEST_F(PlayerTableTest, ResizeKeepsRemainingRowsAndClearsNewOnes) {
    Fill(3);
    // Growing from 3 to 5 rows keeps rows 1 to 3 and leaves rows 4 and 5 blank or zero in every
    // column kind.
    t.PlayerCount = 5;
    t.ResizePlayerArrays();
    EXPECT_EQ(t.Rows(), 5);
    EXPECT_EQ(t.PlayerID[3].Trimmed(), "Player 3");
    EXPECT_EQ(t.StandardPoints[2], 42);
    EXPECT_TRUE(t.PlayerID[4].IsBlank());
    EXPECT_TRUE(t.RouteMail[5].IsBlank());
    EXPECT_EQ(t.Picks[5], (std::array<int16_t, 64>{}));
    EXPECT_EQ(t.PointAdjustments[4], (std::array<int32_t, 3>{}));
    EXPECT_EQ(t.PickPercentage[5], 0.0f);

    // Shrinking to 2 drops row 3 from every column, CorrectPicks included.
    t.PlayerCount = 2;
    t.ResizePlayerArrays();
    EXPECT_EQ(t.Rows(), 2);
    EXPECT_EQ(t.CorrectPicks.Rows(), 2);
    EXPECT_EQ(t.PlayerID[2].Trimmed(), "Player 2");
}

TEST_F(PlayerTableTest, ResetClearsEveryRow) {
    Fill(3);
    t.ResetPlayerArrays();
    EXPECT_EQ(t.Rows(), 3);
    for (int row = 1; row <= 3; ++row) {
        EXPECT_TRUE(t.PlayerID[row].IsBlank());
        EXPECT_EQ(t.TotalPoints[row], 0);
        EXPECT_EQ(t.CarriedCorrectPicks[row], (std::array<int16_t, 5>{}));
    }
}

TEST_F(PlayerTableTest, GrowKeepsValuesAndCount) {
    t.PlayerCapacity = 1000;
    Fill(1000);
    // Growing doubles 1000 to 2000 and sizes the rows to the new capacity, while PlayerCount stays
    // at 1000.
    ASSERT_TRUE(t.GrowPlayerArrays());
    EXPECT_EQ(t.PlayerCapacity, 2000);
    EXPECT_EQ(t.PlayerCount, 1000);
    EXPECT_EQ(t.Rows(), 2000);
    EXPECT_EQ(t.PlayerID[1000].Trimmed(), "Player 1000");
    EXPECT_EQ(t.Picks[1000][63], 1140);
    EXPECT_TRUE(t.PlayerID[1001].IsBlank());
}

TEST_F(PlayerTableTest, GrowStopsAtTheLargestAddressableTable) {
    t.PlayerCapacity = 32000;
    // Doubling 32000 would pass kMaxPlayers, so capacity stops there. A second call at the limit
    // returns false and changes nothing.
    ASSERT_TRUE(t.GrowPlayerArrays());
    EXPECT_EQ(t.PlayerCapacity, kMaxPlayers);
    EXPECT_EQ(t.Rows(), kMaxPlayers);
    EXPECT_FALSE(t.GrowPlayerArrays());
    EXPECT_EQ(t.PlayerCapacity, kMaxPlayers);
}

TEST_F(PlayerTableTest, AddingTheRowThatReachesCapacityGrowsFirst) {
    t.PlayerCapacity = 1000;
    Fill(999);
    // The new row makes the count 1000, equal to capacity, so storage grows to 2000 first. Rows
    // then reports the count of 1000, and the added row is blank.
    ASSERT_TRUE(t.AddPlayerRow());
    EXPECT_EQ(t.PlayerCount, 1000);
    EXPECT_EQ(t.PlayerCapacity, 2000);
    EXPECT_EQ(t.Rows(), 1000);
    EXPECT_TRUE(t.PlayerID[1000].IsBlank());
    EXPECT_EQ(t.PlayerID[999].Trimmed(), "Player 999");
}

TEST_F(PlayerTableTest, AddingBeyondTheLargestTableIsRefused) {
    t.PlayerCapacity = 32000;
    Fill(kMaxPlayers - 1);
    // Starting one below kMaxPlayers, the first add reaches the limit. The second is refused, and
    // the count and rows stay unchanged.
    ASSERT_TRUE(t.AddPlayerRow());
    EXPECT_EQ(t.PlayerCount, kMaxPlayers);
    EXPECT_EQ(t.PlayerCapacity, kMaxPlayers);
    EXPECT_FALSE(t.AddPlayerRow());
    EXPECT_EQ(t.PlayerCount, kMaxPlayers);
    EXPECT_EQ(t.Rows(), kMaxPlayers);
}

TEST_F(PlayerTableTest, RecordToRowAndBackKeepsEveryStoredField) {
    PlayerRecord source;
    // Filling all 500 bytes puts data in the reserved and filler bytes too, so the byte comparison
    // below shows they survive the trip through a row.
    source.Read(QByteArray(500, 'q'));  // every byte set, reserved and filler included
    source.PlayerID.Set("Smith, Pat");
    source.Picks[10] = 7;
    source.CarriedCorrectPicks[4] = -2;
    Fill(2);
    t.LoadedPlayer = source;
    t.PlayerRow = 2;
    // Only row 2, chosen by PlayerRow, receives the record, and row 1 keeps its fixture values.
    t.MoveRecordToPlayer();
    EXPECT_EQ(t.PlayerID[2].Trimmed(), "Smith, Pat");
    EXPECT_EQ(t.Picks[2][10], 7);
    EXPECT_EQ(t.PlayerID[1].Trimmed(), "Player 1");

    for (SaveMode mode : {SaveMode::Normal, SaveMode::Temp}) {
        // The buffer is cleared before each mode, so any match must come from row 2. Normal and
        // Temp must both rebuild the same bytes.
        t.LoadedPlayer = PlayerRecord();
        t.PlayerRow = 2;
        t.MovePlayerToRecord(mode, {}, false);
        EXPECT_TRUE(t.LoadedPlayer == source);
        EXPECT_EQ(t.LoadedPlayer.ToBytes(), source.ToBytes());
    }
}

TEST_F(PlayerTableTest, MiniWithPlayersTakesResultsAndTheCarryOverOfThePoolKind) {
    Fill(2);
    std::array<int16_t, 64> results{};
    for (int g = 0; g < 60; ++g) results[static_cast<std::size_t>(g)] = 16;
    results[60] = 2;  // undecided semifinal
    results[61] = 0;
    results[62] = 2;
    results[63] = 147;
    const PlayerTable before = t;

    struct Case {
        bool repick;
        std::array<int32_t, 3> points;
        std::array<int16_t, 5> correct;
    };
    for (const Case& c :
         {Case{true, {42 - 2, 52 + 2, 62 - 3}, {2, 9, 8, 7, 6}}, Case{false, {0, 0, 0}, {0, 0, 0, 0, 0}}}) {
        t.PlayerRow = 2;
        t.MovePlayerToRecord(SaveMode::MiniWithPlayers, results, c.repick);
        const PlayerRecord& p = t.LoadedPlayer;
        // In this mode the record's picks come from results, not from the row.
        EXPECT_EQ(p.Picks, results);
        EXPECT_EQ(p.CarriedPoints, c.points) << c.repick;
        EXPECT_EQ(p.CarriedCorrectPicks, c.correct) << c.repick;
        EXPECT_EQ(p.PointAdjustments, (std::array<int32_t, 3>{2, -2, 3}));
        EXPECT_EQ(p.PlayerID.Trimmed(), "Player 2");
        EXPECT_TRUE(p.PlayerInfo4.IsY());
        // The rows themselves are left unchanged; only the buffer and the row counter moved.
        PlayerTable rowsOnly = t;
        // Only LoadedPlayer and PlayerRow are restored from the earlier copy, so equality shows
        // the mode wrote nothing into the rows.
        rowsOnly.LoadedPlayer = before.LoadedPlayer;
        rowsOnly.PlayerRow = before.PlayerRow;
        EXPECT_TRUE(rowsOnly == before);
    }
}

TEST_F(PlayerTableTest, ImportColumns) {
    t.ImportPlayerCount = 2;
    t.ResizeImportIdArrays();
    for (int row = 1; row <= 2; ++row) {
        t.LoadedPlayer.PlayerID.Set(QString("Import %1").arg(row));
        t.ImportRow = row;
        // StoreImportId stores the buffer's player ID and the given position at ImportRow, so rows
        // 1 and 2 get 35000 and 35500.
        t.StoreImportId(35000 + 500 * (row - 1));
    }
    t.ImportPlayerCount = 3;
    // Resizing to 3 keeps the two stored rows and sizes ImportSelectedPositions the same way. Row
    // 3 is left blank with position 0.
    t.ResizeImportIdArrays();
    EXPECT_EQ(t.ImportPlayerIDs.Rows(), 3);
    EXPECT_EQ(t.ImportSelectedPositions.Rows(), 3);
    EXPECT_EQ(t.ImportPlayerIDs[2].Trimmed(), "Import 2");
    EXPECT_EQ(t.ImportRecordPositions[2], 35500);
    EXPECT_TRUE(t.ImportPlayerIDs[3].IsBlank());
    EXPECT_EQ(t.ImportRecordPositions[3], 0);
}

TEST_F(PlayerTableTest, RowOutsideTheTableStopsInsteadOfTouchingMemory) {
    // The threadsafe style runs each death check in a freshly started copy of the test program.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Fill(2);
    EXPECT_DEATH(t.PlayerID[3].Set("x"), "outside rows 1 to 2");
    // Row 0 fails the same way row 3 does, because rows start at 1.
    EXPECT_DEATH(t.Picks[0][0] = 1, "outside rows 1 to 2");
}

}  // namespace
}  // namespace kv
