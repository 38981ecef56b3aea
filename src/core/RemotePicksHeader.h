#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <array>
#include <cstdint>
#include <vector>

#include "core/FieldTable.h"
#include "core/FixedText.h"

namespace kv {

struct RemotePicksHeaderFields {
    FixedText<50> PlayerID;
    int16_t PoolSignature = 0;
    FixedText<3> DataVersion;
    FixedText<1> Status;  // "I" pending, "C" complete
    FixedText<10> Date;   // mm-dd-yyyy, shown only
    FixedText<8> Time;    // hh:mm:ss, shown only
    FixedText<30> ContactName;
    int16_t PoolSize = 0;
    int16_t TourneySize = 0;

    bool operator==(const RemotePicksHeaderFields&) const = default;
};

// The 200-byte head of a remote-picks file (.kvp, 700 bytes: this header, then one PlayerRecord).
struct RemotePicksHeader : RemotePicksHeaderFields {
    static constexpr int kSize = 200;
    static constexpr int kFirstByte = 1;
    // Length of a whole remote-picks file.
    static constexpr int kFileSize = 700;

    RemotePicksHeader() { Raw.fill(' '); }

    // The bytes last read; writing starts from them so the spare bytes go back unchanged.
    std::array<char, kSize> Raw;

    bool Read(QByteArrayView bytes);
    void Write(char* out) const;
    QByteArray ToBytes() const;
    static std::vector<FieldInfo> Layout();

    bool operator==(const RemotePicksHeader& other) const {
        return static_cast<const RemotePicksHeaderFields&>(*this) == static_cast<const RemotePicksHeaderFields&>(other);
    }
};

}  // namespace kv
