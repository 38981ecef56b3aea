#include "core/PlayerRecord.h"

namespace kv {

namespace {

// Field table of a player record (bytes inside the record). The information fields are stored
// out of their numbering order.
template <class R, class V>
void PlayerTableFields(R& r, V&& v) {
    KV_FIELD(1, 50, PlayerID);
    KV_FIELD(51, 50, PlayerInfo1);
    KV_FIELD(101, 50, PlayerInfo2);
    KV_FIELD(151, 128, Picks);
    KV_FIELD(279, 1, Reserved279);
    KV_FIELD(280, 30, Reserved280);
    KV_FIELD(310, 1, PlayerInfo4);
    KV_FIELD(311, 1, PlayerInfo5);
    KV_FIELD(312, 1, RouteMail);
    KV_FIELD(313, 50, PlayerInfo3);
    KV_FIELD(363, 12, PointAdjustments);
    KV_FIELD(375, 12, CarriedPoints);
    KV_FIELD(387, 10, CarriedCorrectPicks);
    // 397 to 500: filler, kept in Raw.
}

const auto kPlayerFields = [](auto& r, auto&& v) { PlayerTableFields(r, v); };

}  // namespace

bool PlayerRecord::Read(QByteArrayView bytes) {
    return field::ReadRecord(*this, bytes, kPlayerFields);
}

void PlayerRecord::Write(char* out) const {
    field::WriteRecord(*this, out, kPlayerFields);
}

QByteArray PlayerRecord::ToBytes() const {
    QByteArray out(kSize, ' ');
    Write(out.data());
    return out;
}

std::vector<FieldInfo> PlayerRecord::Layout() {
    return field::ListRecord<PlayerRecord>(kPlayerFields);
}

}  // namespace kv
