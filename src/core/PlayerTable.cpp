/*
 * Keeps the player table's parallel columns at one row count and moves one row at a time between
 * the columns and the single record buffer LoadedPlayer. Callers set PlayerRow (or ImportRow)
 * first and then call the move. A read fills LoadedPlayer and then calls MoveRecordToPlayer; a
 * save calls MovePlayerToRecord and then writes LoadedPlayer.
 */
#include "core/PlayerTable.h"

#include <QtGlobal>
#include <algorithm>
#include <cstring>
#include <limits>

namespace kv {

// qFatal ends the program, so Column::Check never lets operator[] go on with a row below 1 or
// above Rows().
void RowOutOfRange(int row, int rows) {
    qFatal("Player table row %d outside rows 1 to %d", row, rows);
}

// Lists the stored and computed player columns, but not the import columns. A column missing here
// keeps its old row count after a resize, while Rows() reports PlayerID's count for all of them.
template <class F>
void PlayerTable::ForEachColumn(F&& f) {
    f(StandardPoints);
    f(SeedPoints);
    f(UnderdogPoints);
    f(TotalPoints);
    f(PossibleStandardPoints);
    f(PossibleSeedPoints);
    f(PossibleUnderdogPoints);
    f(PossibleTotalPoints);
    f(CorrectPicks);
    f(PickPercentage);
    f(PlayerID);
    f(RouteMail);
    f(PlayerInfo1);
    f(PlayerInfo2);
    f(PlayerInfo3);
    f(PlayerInfo4);
    f(PlayerInfo5);
    f(Picks);
    f(PointAdjustments);
    f(CarriedPoints);
    f(CarriedCorrectPicks);
    f(SpareBytes);
}

void PlayerTable::ResizePlayerArrays() {
    ForEachColumn([this](auto& column) { column.Resize(PlayerCount); });
}

void PlayerTable::ResetPlayerArrays() {
    ForEachColumn([this](auto& column) { column.Reset(PlayerCount); });
}

// The count is swapped for the capacity only so that ResizePlayerArrays sizes every column to the
// capacity; it is then put back. E.g. capacity 1000 grows to 2000, and 32000 is cut to 32767 by
// the min.
bool PlayerTable::GrowPlayerArrays() {
    if (PlayerCapacity >= kMaxPlayers) return false;
    PlayerCapacity = std::min(kMaxPlayers, PlayerCapacity + kPlayerCapacityStep);
    const int count = PlayerCount;
    PlayerCount = PlayerCapacity;
    ResizePlayerArrays();
    PlayerCount = count;
    return true;
}

bool PlayerTable::AddPlayerRow() {
    if (PlayerCount >= kMaxPlayers) return false;
    ++PlayerCount;
    if (PlayerCount >= PlayerCapacity) GrowPlayerArrays();
    // This resize sets every column back to PlayerCount rows, even after a grow. E.g. count 999
    // becomes 1000 and reaches capacity 1000, so the capacity goes to 2000, yet the columns end
    // with 1000 rows, the last one new and cleared.
    ResizePlayerArrays();
    return true;
}

namespace {
// 396 plus the 104 filler bytes ends at 500, the record size, so both filler copies cover the
// record's tail exactly.
constexpr int kFillerOffset = 396;  // record byte 397, 0-based
}

void PlayerTable::MoveRecordToPlayer() {
    const PlayerRecord& p = LoadedPlayer;
    const int row = PlayerRow;
    PlayerID[row] = p.PlayerID;
    RouteMail[row] = p.RouteMail;
    PlayerInfo1[row] = p.PlayerInfo1;
    PlayerInfo2[row] = p.PlayerInfo2;
    PlayerInfo3[row] = p.PlayerInfo3;
    PlayerInfo4[row] = p.PlayerInfo4;
    PlayerInfo5[row] = p.PlayerInfo5;
    Picks[row] = p.Picks;
    PointAdjustments[row] = p.PointAdjustments;
    CarriedPoints[row] = p.CarriedPoints;
    CarriedCorrectPicks[row] = p.CarriedCorrectPicks;
    PlayerSpareBytes& spare = SpareBytes[row];
    spare.Reserved279 = p.Reserved279;
    spare.Reserved280 = p.Reserved280;
    std::memcpy(spare.Filler.data(), p.Raw.data() + kFillerOffset, spare.Filler.size());
}

void PlayerTable::MovePlayerToRecord(SaveMode mode, const std::array<int16_t, 64>& gameResults, bool isRepickPool) {
    PlayerRecord& p = LoadedPlayer;
    const int row = PlayerRow;
    p.PlayerID = PlayerID[row];
    p.RouteMail = RouteMail[row];
    p.PlayerInfo1 = PlayerInfo1[row];
    p.PlayerInfo2 = PlayerInfo2[row];
    p.PlayerInfo3 = PlayerInfo3[row];
    p.PlayerInfo4 = PlayerInfo4[row];
    p.PlayerInfo5 = PlayerInfo5[row];
    if (mode != SaveMode::MiniWithPlayers) {
        p.Picks = Picks[row];
        p.CarriedPoints = CarriedPoints[row];
        p.CarriedCorrectPicks = CarriedCorrectPicks[row];
    } else {
        // Every player starts the mini pool with the actual results as his picks.
        p.Picks = gameResults;
        if (isRepickPool) {
            // The totals include the hand adjustments, which the record carries on as they are:
            // carried without them, the new pool counts each adjustment once.
            const auto& adjusted = PointAdjustments[row];
            // The subtraction is done in 64 bits and clamped to the int32 range, so a total near
            // the limits cannot overflow. E.g. total 120 with adjustment 10 carries 110; the
            // record still holds the 10, so the new pool adds up to 120 again.
            const auto carried = [&](int32_t total, std::size_t kind) {
                return static_cast<int32_t>(std::clamp<int64_t>(int64_t{total} - adjusted[kind],
                                                                std::numeric_limits<int32_t>::min(),
                                                                std::numeric_limits<int32_t>::max()));
            };
            p.CarriedPoints = {carried(StandardPoints[row], 0), carried(SeedPoints[row], 1),
                               carried(UnderdogPoints[row], 2)};
            // CorrectPicks holds six rounds, but the carried field holds five, so round 6 is
            // dropped.
            for (int r = 0; r < 5; ++r)
                p.CarriedCorrectPicks[static_cast<std::size_t>(r)] = CorrectPicks[row][static_cast<std::size_t>(r)];
        } else {
            p.CarriedPoints = {0, 0, 0};
            p.CarriedCorrectPicks = {0, 0, 0, 0, 0};
        }
    }
    p.PointAdjustments = PointAdjustments[row];
    const PlayerSpareBytes& spare = SpareBytes[row];
    p.Reserved279 = spare.Reserved279;
    p.Reserved280 = spare.Reserved280;
    // Write starts from Raw, so putting the row's filler into Raw is what takes those bytes to
    // disk.
    std::memcpy(p.Raw.data() + kFillerOffset, spare.Filler.data(), spare.Filler.size());
}

void PlayerTable::ResizeImportIdArrays() {
    ImportPlayerIDs.Resize(ImportPlayerCount);
    ImportRecordPositions.Resize(ImportPlayerCount);
    ImportSelectedPositions.Resize(ImportPlayerCount);
}

// ImportRow must lie within the rows ResizeImportIdArrays last gave, or the program stops;
// ImportSelectedPositions is not filled here.
void PlayerTable::StoreImportId(int32_t recordPosition) {
    ImportPlayerIDs[ImportRow] = LoadedPlayer.PlayerID;
    ImportRecordPositions[ImportRow] = recordPosition;
}

}  // namespace kv
