#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "core/Cp1252.h"

namespace kv {

// A fixed-width text field of a record: exactly N bytes of Windows-1252, blank padded, no
// terminator. The bytes are kept as they were read so that a record written back is unchanged;
// they become a QString only through the code-page codec.
template <std::size_t N>
class FixedText {
public:
    static constexpr std::size_t Width = N;

    constexpr FixedText() { bytes_.fill(' '); }
    explicit FixedText(const QString& text) { Set(text); }

    // Encodes the text in the code page, cuts it to N bytes and pads it with blanks. A text with a
    // character the code page has no byte for is refused whole: the field keeps its bytes and
    // false is returned. Such text should have been refused where it came in, so the refusal is
    // also logged as a fault.
    bool Set(const QString& text) {
        const std::optional<QByteArray> bytes = ToCp1252(text);
        if (!bytes) {
            LogRefusedRecordText(text);
            return false;
        }
        SetBytes(*bytes);
        return true;
    }

    // Takes bytes that are already in the code page (cut to N, padded with blanks).
    void SetBytes(QByteArrayView bytes) {
        const std::size_t n = std::min<std::size_t>(N, static_cast<std::size_t>(bytes.size()));
        if (n > 0) std::memcpy(bytes_.data(), bytes.data(), n);
        std::fill(bytes_.begin() + static_cast<std::ptrdiff_t>(n), bytes_.end(), ' ');
    }

    void Clear() { bytes_.fill(' '); }

    // One-character flags hold "Y" or "N".
    void SetFlag(bool on) { SetBytes(on ? "Y" : "N"); }
    bool IsY() const { return TrimmedBytes() == "Y"; }

    // The whole field, trailing blanks included.
    QString Text() const { return FromCp1252(QByteArrayView(bytes_.data(), static_cast<qsizetype>(N))); }

    // The value without the surrounding blanks, the way readers compare and show it.
    QString Trimmed() const { return FromCp1252(TrimmedBytes()); }

    // The raw bytes without the surrounding blanks (only 0x20 counts as a blank).
    QByteArrayView TrimmedBytes() const {
        std::size_t first = 0;
        std::size_t last = N;
        while (first < last && bytes_[first] == ' ') ++first;
        while (last > first && bytes_[last - 1] == ' ') --last;
        return QByteArrayView(bytes_.data() + first, static_cast<qsizetype>(last - first));
    }

    // True when the trimmed value equals the given code-page text (for codes like "Y", "C", "7").
    bool Is(std::string_view value) const {
        const QByteArrayView t = TrimmedBytes();
        return static_cast<std::size_t>(t.size()) == value.size() && std::equal(value.begin(), value.end(), t.data());
    }

    bool IsBlank() const { return TrimmedBytes().isEmpty(); }

    QByteArray Bytes() const { return QByteArray(bytes_.data(), static_cast<qsizetype>(N)); }
    const char* Data() const { return bytes_.data(); }
    char* Data() { return bytes_.data(); }
    static constexpr std::size_t Size() { return N; }

    friend bool operator==(const FixedText&, const FixedText&) = default;

private:
    std::array<char, N> bytes_;
};

// A text copied into a field of another width keeps its leading characters or is padded.
template <std::size_t To, std::size_t From>
void CopyText(FixedText<To>& to, const FixedText<From>& from) {
    to.SetBytes(QByteArrayView(from.Data(), static_cast<qsizetype>(From)));
}

}  // namespace kv
