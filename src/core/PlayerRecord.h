#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <array>
#include <cstdint>
#include <vector>

#include "core/FieldTable.h"
#include "core/FixedText.h"

namespace kv {

// One player as stored; compared field by field.
struct PlayerFields {
    FixedText<50> PlayerID;
    FixedText<50> PlayerInfo1;
    FixedText<50> PlayerInfo2;
    // [g - 1] is the pick of game g (1 to 63) as a winner code; [63] the tie-breaker guess.
    std::array<int16_t, 64> Picks{};
    FixedText<1> Reserved279;
    FixedText<30> Reserved280;
    FixedText<1> PlayerInfo4;
    FixedText<1> PlayerInfo5;
    FixedText<1> RouteMail;
    FixedText<50> PlayerInfo3;
    // Standard, seed and underdog points, in this order.
    std::array<int32_t, 3> PointAdjustments{};
    std::array<int32_t, 3> CarriedPoints{};
    // Correct picks of rounds 1 to 5 carried into a Repick pool.
    std::array<int16_t, 5> CarriedCorrectPicks{};

    bool operator==(const PlayerFields&) const = default;
};

// One 500-byte player record: record n of a pool file starts at byte 35001 + 500 (n - 1); it is
// also the body of a remote-picks file. Field positions are inside the record.
struct PlayerRecord : PlayerFields {
    static constexpr int kSize = 500;
    static constexpr int kFirstByte = 1;

    PlayerRecord() { Raw.fill(' '); }

    // The bytes last read; writing starts from them so the filler goes back unchanged.
    std::array<char, kSize> Raw;

    bool Read(QByteArrayView bytes);
    void Write(char* out) const;
    QByteArray ToBytes() const;
    static std::vector<FieldInfo> Layout();

    bool operator==(const PlayerRecord& other) const {
        return static_cast<const PlayerFields&>(*this) == static_cast<const PlayerFields&>(other);
    }
};

}  // namespace kv
