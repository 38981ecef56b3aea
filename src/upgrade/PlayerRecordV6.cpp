/*
 * Lists the old player record's fields as first byte, width and member, then passes that single
 * table to both the generic record reader and the layout lister. Reading and the listed layout
 * therefore use the same positions.
 */
#include "upgrade/PlayerRecordV6.h"

namespace kv::upgrade {

namespace {

template <class R, class V>
void PlayerV6Table(R& r, V&& v) {
    KV_FIELD(1, 30, PlayerID);
    KV_FIELD(31, 15, PlayerInfo1);
    KV_FIELD(46, 15, PlayerInfo2);
    KV_FIELD(61, 128, Picks);
    KV_FIELD(189, 1, Reserved189);
    KV_FIELD(190, 30, OldPlayerInfo3);
    KV_FIELD(220, 1, PlayerInfo4);
    KV_FIELD(221, 1, PlayerInfo5);
    KV_FIELD(222, 1, RouteMail);
    KV_FIELD(223, 50, PlayerInfo3);
}

const auto kPlayerV6Fields = [](auto& r, auto&& v) { PlayerV6Table(r, v); };

}  // namespace

bool PlayerRecordV6::Read(QByteArrayView bytes) { return field::ReadRecord(*this, bytes, kPlayerV6Fields); }

std::vector<FieldInfo> PlayerRecordV6::Layout() { return field::ListRecord<PlayerRecordV6>(kPlayerV6Fields); }

}  // namespace kv::upgrade
