#pragma once

#include <QByteArrayView>
#include <array>
#include <cstdint>
#include <vector>

#include "core/FieldTable.h"
#include "core/FixedText.h"

namespace kv::upgrade {

// One player of a pool file of versions 2 to 6: 500 bytes, positions inside the record. Some
// fields carry meaning only from a later version on (noted per field).
struct PlayerRecordV6 {
    static constexpr int kSize = 500;
    static constexpr int kFirstByte = 1;

    FixedText<30> PlayerID;
    FixedText<15> PlayerInfo1;
    FixedText<15> PlayerInfo2;
    // [g - 1] is the pick of game g (1 to 63); [63] the tie-breaker guess.
    std::array<int16_t, 64> Picks{};
    FixedText<1> Reserved189;
    // Player information 3 in versions 2 to 4; kept as a spare text later.
    FixedText<30> OldPlayerInfo3;
    FixedText<1> PlayerInfo4;  // versions 4 to 6
    FixedText<1> PlayerInfo5;  // versions 4 to 6
    FixedText<1> RouteMail;    // versions 4 to 6
    FixedText<50> PlayerInfo3;  // versions 5 and 6
    // 273-500: filler.
    std::array<char, kSize> Raw{};

    bool Read(QByteArrayView bytes);
    static std::vector<FieldInfo> Layout();
};

}  // namespace kv::upgrade
