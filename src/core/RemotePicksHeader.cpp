/*
 * One field table gives each header field its 1-based first byte and width, and the same table
 * drives Read, Write and Layout. Byte offsets therefore change in one place only. ToBytes fills a
 * 200-byte blank buffer before Write lays the fields over it.
 */
#include "core/RemotePicksHeader.h"

namespace kv {

namespace {

template <class R, class V>
void HeaderTable(R& r, V&& v) {
    // Fields are contiguous: each first byte is the previous first byte plus its width, up to 107
    // + 2 = 109.
    KV_FIELD(1, 50, PlayerID);
    KV_FIELD(51, 2, PoolSignature);
    KV_FIELD(53, 3, DataVersion);
    KV_FIELD(56, 1, Status);
    KV_FIELD(57, 10, Date);
    KV_FIELD(67, 8, Time);
    KV_FIELD(75, 30, ContactName);
    KV_FIELD(105, 2, PoolSize);
    KV_FIELD(107, 2, TourneySize);
    // 109 to 200: spare, kept in Raw.
}

const auto kHeaderFields = [](auto& r, auto&& v) { HeaderTable(r, v); };

}  // namespace

bool RemotePicksHeader::Read(QByteArrayView bytes) {
    return field::ReadRecord(*this, bytes, kHeaderFields);
}

void RemotePicksHeader::Write(char* out) const {
    field::WriteRecord(*this, out, kHeaderFields);
}

QByteArray RemotePicksHeader::ToBytes() const {
    // The buffer is blank-filled first, so any byte Write does not set stays a blank.
    QByteArray out(kSize, ' ');
    Write(out.data());
    return out;
}

std::vector<FieldInfo> RemotePicksHeader::Layout() {
    return field::ListRecord<RemotePicksHeader>(kHeaderFields);
}

}  // namespace kv
