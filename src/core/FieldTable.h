#pragma once

#include <QByteArrayView>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "core/FixedText.h"

namespace kv {

// One entry of a record's field table as seen from outside: where a field sits in the record
// (0-based byte offset), how many bytes it takes and its name.
struct FieldInfo {
    int offset = 0;
    int width = 0;
    const char* name = "";
};

namespace field {

// Bytes a member takes on disk: integers and floats little-endian at their own size, text at its
// fixed width, arrays element after element.
template <class T>
struct Width;
template <>
struct Width<int16_t> : std::integral_constant<int, 2> {};
template <>
struct Width<int32_t> : std::integral_constant<int, 4> {};
template <>
struct Width<float> : std::integral_constant<int, 4> {};
template <std::size_t N>
struct Width<FixedText<N>> : std::integral_constant<int, static_cast<int>(N)> {};
template <class T, std::size_t K>
struct Width<std::array<T, K>> : std::integral_constant<int, static_cast<int>(K) * Width<T>::value> {};

template <class T>
inline constexpr int WidthOf = Width<std::remove_cvref_t<T>>::value;

inline void Decode(const char* p, int16_t& v) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    v = static_cast<int16_t>(static_cast<uint16_t>(b[0] | (b[1] << 8)));
}
inline void Encode(char* p, int16_t v) {
    const auto u = static_cast<uint16_t>(v);
    p[0] = static_cast<char>(u & 0xFF);
    p[1] = static_cast<char>(u >> 8);
}
inline void Decode(const char* p, int32_t& v) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    const uint32_t u = static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
                       (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
    v = static_cast<int32_t>(u);
}
inline void Encode(char* p, int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) p[i] = static_cast<char>((u >> (8 * i)) & 0xFF);
}
inline void Decode(const char* p, float& v) {
    int32_t bits = 0;
    Decode(p, bits);
    std::memcpy(&v, &bits, sizeof v);
}
inline void Encode(char* p, float v) {
    int32_t bits = 0;
    std::memcpy(&bits, &v, sizeof v);
    Encode(p, bits);
}
template <std::size_t N>
void Decode(const char* p, FixedText<N>& t) {
    std::memcpy(t.Data(), p, N);
}
template <std::size_t N>
void Encode(char* p, const FixedText<N>& t) {
    std::memcpy(p, t.Data(), N);
}
template <class T, std::size_t K>
void Decode(const char* p, std::array<T, K>& a) {
    for (std::size_t k = 0; k < K; ++k) Decode(p + k * WidthOf<T>, a[k]);
}
template <class T, std::size_t K>
void Encode(char* p, const std::array<T, K>& a) {
    for (std::size_t k = 0; k < K; ++k) Encode(p + k * WidthOf<T>, a[k]);
}

// Visitors run over a record's field table (see KV_FIELD). Positions in the tables are the
// 1-based byte numbers of the file layout; `base` is the 1-based byte of the record's first byte.
struct Reader {
    const char* bytes;
    int base;
    template <class T>
    void operator()(int byte, int width, const char*, T& member) const {
        Decode(bytes + (byte - base), member);
    }
};

struct Writer {
    char* bytes;
    int base;
    template <class T>
    void operator()(int byte, int width, const char*, const T& member) const {
        Encode(bytes + (byte - base), member);
    }
};

struct Lister {
    std::vector<FieldInfo>* out;
    int base;
    template <class T>
    void operator()(int byte, int width, const char* name, const T&) const {
        out->push_back(FieldInfo{byte - base, width, name});
    }
};

// The shared read, write and listing steps of every record: `table(record, visitor)` runs the
// record's field table.
template <class Rec, class Table>
bool ReadRecord(Rec& rec, QByteArrayView bytes, Table&& table) {
    if (bytes.size() < Rec::kSize) return false;
    std::memcpy(rec.Raw.data(), bytes.data(), Rec::kSize);
    table(rec, Reader{rec.Raw.data(), Rec::kFirstByte});
    return true;
}

template <class Rec, class Table>
void WriteRecord(const Rec& rec, char* out, Table&& table) {
    std::memcpy(out, rec.Raw.data(), Rec::kSize);
    table(rec, Writer{out, Rec::kFirstByte});
}

template <class Rec, class Table>
std::vector<FieldInfo> ListRecord(Table&& table) {
    std::vector<FieldInfo> out;
    const Rec rec;
    table(rec, Lister{&out, Rec::kFirstByte});
    return out;
}

}  // namespace field

}  // namespace kv

// One row of a field table: byte (1-based, as in the file layout), width, member. The width is
// checked against the member's type when the table compiles.
#define KV_FIELD(byte, width, member)                                                \
    do {                                                                             \
        static_assert(::kv::field::WidthOf<decltype(r.member)> == (width), #member); \
        v((byte), (width), #member, r.member);                                       \
    } while (false)
