#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/FixedText.h"
#include "core/PlayerRecord.h"

namespace kv {

// Rows are addressed with 16-bit numbers, so a table holds at most this many players.
inline constexpr int kMaxPlayers = 32767;
// Starting row limit for bulk loads when the preference gives none, and the step it grows by.
inline constexpr int kDefaultPlayerCapacity = 1000;
inline constexpr int kPlayerCapacityStep = 1000;

// How a pool is saved; decides what each player row turns into on disk.
enum class SaveMode {
    Normal,             // "NORMAL": every row as it is
    Temp,               // "TEMP": a copy for mailing, every row as it is
    MiniWithPlayers,    // "MINIWITHPLAYERS": players carried into a new mini pool
    MiniWithoutPlayers  // "MINIWITHOUTPLAYERS": no player records at all
};

[[noreturn]] void RowOutOfRange(int row, int rows);

// One column of the player table: rows 1 to Rows(). A row outside the column is a programming
// error and stops the program rather than touching memory that is not there.
template <class T>
class Column {
public:
    T& operator[](int row) {
        Check(row);
        return values_[static_cast<std::size_t>(row - 1)];
    }
    const T& operator[](int row) const {
        Check(row);
        return values_[static_cast<std::size_t>(row - 1)];
    }
    int Rows() const { return static_cast<int>(values_.size()); }

    // Keeps the rows that remain; new rows are cleared (blank text, zero numbers).
    void Resize(int rows) { values_.resize(static_cast<std::size_t>(rows < 0 ? 0 : rows)); }
    // All rows cleared.
    void Reset(int rows) { values_.assign(static_cast<std::size_t>(rows < 0 ? 0 : rows), T{}); }

    bool operator==(const Column&) const = default;

private:
    void Check(int row) const {
        if (row < 1 || row > Rows()) RowOutOfRange(row, Rows());
    }
    std::vector<T> values_;
};

// Bytes of a player record that no column interprets. They ride along with the row so that a pool
// read and saved again keeps them.
struct PlayerSpareBytes {
    PlayerSpareBytes() { Filler.fill(' '); }
    FixedText<1> Reserved279;
    FixedText<30> Reserved280;
    std::array<char, 104> Filler;  // record bytes 397 to 500
    bool operator==(const PlayerSpareBytes&) const = default;
};

// The players of the open pool as parallel columns; row n is player n of the pool file.
class PlayerTable {
public:
    // Filled by the standings engine; never stored.
    Column<int32_t> StandardPoints, SeedPoints, UnderdogPoints, TotalPoints;
    Column<int32_t> PossibleStandardPoints, PossibleSeedPoints, PossibleUnderdogPoints, PossibleTotalPoints;
    Column<std::array<int16_t, 6>> CorrectPicks;  // [r - 1] is round r
    Column<float> PickPercentage;

    // Stored fields.
    Column<FixedText<50>> PlayerID;
    Column<FixedText<1>> RouteMail;
    Column<FixedText<50>> PlayerInfo1, PlayerInfo2, PlayerInfo3;
    Column<FixedText<1>> PlayerInfo4, PlayerInfo5;
    Column<std::array<int16_t, 64>> Picks;  // [g - 1] is game g; [63] the tie-breaker guess
    Column<std::array<int32_t, 3>> PointAdjustments;
    Column<std::array<int32_t, 3>> CarriedPoints;
    Column<std::array<int16_t, 5>> CarriedCorrectPicks;
    Column<PlayerSpareBytes> SpareBytes;

    int PlayerCount = 0;
    int PlayerCapacity = kDefaultPlayerCapacity;
    int PlayerRow = 0;  // the row MoveRecordToPlayer and MovePlayerToRecord work on

    // The one record buffer of players read from or written to files.
    PlayerRecord LoadedPlayer;

    // Players of another pool offered for import, rows 1 to ImportPlayerCount.
    Column<FixedText<50>> ImportPlayerIDs;
    Column<int32_t> ImportRecordPositions;    // byte of each player's record in the import file
    Column<int32_t> ImportSelectedPositions;  // record positions of the chosen players, in list order
    int ImportPlayerCount = 0;
    int ImportRow = 0;  // the row StoreImportId fills

    // Every column gets exactly PlayerCount rows; remaining rows keep their values, new ones are
    // cleared.
    void ResizePlayerArrays();
    // Every column gets exactly PlayerCount rows, all cleared.
    void ResetPlayerArrays();
    // PlayerCapacity grows by one step (never past kMaxPlayers) and every column is resized to
    // it, keeping its values; PlayerCount is unchanged. False when the capacity is already at
    // kMaxPlayers.
    bool GrowPlayerArrays();

    // Makes room for one more player at row PlayerCount + 1: the count grows by one, the table
    // grows when the count reaches the capacity, and the new row is cleared. False, with nothing
    // changed, when the table already holds kMaxPlayers.
    bool AddPlayerRow();

    // Row PlayerRow <- LoadedPlayer.
    void MoveRecordToPlayer();
    // LoadedPlayer <- row PlayerRow, as the save mode wants it written. For MiniWithPlayers the
    // picks become the pool's game results, and the carried fields the row's last computed
    // points less its point adjustments (which the record keeps) and correct picks (a Repick
    // pool) or 0 (a 2nd Chance pool); the row is unchanged.
    void MovePlayerToRecord(SaveMode mode, const std::array<int16_t, 64>& gameResults, bool isRepickPool);

    // The three import columns get exactly ImportPlayerCount rows, keeping their values.
    void ResizeImportIdArrays();
    // Import row ImportRow <- the PlayerID of LoadedPlayer and the byte position it was read at.
    void StoreImportId(int32_t recordPosition);

    // Rows every column currently has (they all have the same number).
    int Rows() const { return PlayerID.Rows(); }

    bool operator==(const PlayerTable&) const = default;

private:
    template <class F>
    void ForEachColumn(F&& f);
};

}  // namespace kv
