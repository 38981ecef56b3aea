/*
 * Builds old-format pool files in memory for tests and reads bytes back from any file image. The
 * constructor sizes a zero-filled buffer from the version's layout and stamps the header. Text,
 * Int and Player then write into it at 1-based positions, each write first checked by Holds so
 * that a write outside the file fails the test instead of being made. Save writes the buffer out,
 * and the free functions read an image back in the same little-endian, blank-padded way.
 */
#include "OldPoolFiles.h"

#include <gtest/gtest.h>

#include <QFile>
#include <cstring>

namespace kv::test {

OldPoolFile::OldPoolFile(int version, int players, const QByteArray& versionText) {
    // Setup size, pairings, report and first player positions of each old version.
    switch (version) {
        case 2:
        case 3:
            pairingsAt_ = 1001;
            reportAt_ = 3000;
            firstPlayerAt_ = 3501;
            break;
        case 4:
            pairingsAt_ = 2001;
            reportAt_ = 5001;
            firstPlayerAt_ = 6001;
            break;
        case 5:
            pairingsAt_ = 5001;
            reportAt_ = 8001;
            firstPlayerAt_ = 9001;
            break;
        default:
            pairingsAt_ = 10001;
            reportAt_ = 20001;
            firstPlayerAt_ = 35001;
            break;
    }
    // Example: version 4 with 3 players gives 6000 + 1500 = 7500 bytes, and the last record ends
    // on the last byte.
    bytes = QByteArray(firstPlayerAt_ - 1 + 500 * players, '\0');
    // Bytes 72-73 hold the value that the wizard's input check takes as the mark of the format.
    Int(72, 17174);
    // The version text fills 3 blank-padded bytes at 76; when one is given it replaces the default
    // such as "5.0", so tests can write "8" or "10".
    Text(76, 3, versionText.isEmpty() ? QByteArray::number(version) + ".0" : versionText);
    // Version 6 files hold their pool size; the older ones were all of 64 teams.
    if (version >= 6) Int(79, 64);
}

bool OldPoolFile::Holds(int fileByte, int width) const {
    // Example: a 3500-byte file fails Holds(3500, 2), which would need byte 3501.
    if (fileByte >= 1 && width >= 0 && fileByte - 1 + width <= bytes.size()) return true;
    // ADD_FAILURE is non-fatal, so the test goes on and the caller skips its write.
    ADD_FAILURE() << "bytes " << fileByte << " to " << fileByte + width - 1 << " lie outside the version's "
                  << bytes.size() << "-byte file";
    return false;
}

void OldPoolFile::Text(int fileByte, int width, const QByteArray& text) {
    if (!Holds(fileByte, width)) return;
    const QByteArray padded = Padded(text, width);
    std::memcpy(bytes.data() + fileByte - 1, padded.constData(), static_cast<std::size_t>(width));
}

void OldPoolFile::Int(int fileByte, int16_t value) {
    if (!Holds(fileByte, 2)) return;
    const auto u = static_cast<uint16_t>(value);
    // Little-endian, low byte first: -2 is stored as 0xFE and then 0xFF.
    bytes[fileByte - 1] = static_cast<char>(u & 0xff);
    bytes[fileByte] = static_cast<char>(u >> 8);
}

void OldPoolFile::Player(int player, const QByteArray& id, const QByteArray& info1, const QByteArray& info2,
                         int16_t pick, const QByteArray& text190, const QByteArray& flags220,
                         const QByteArray& info3) {
    const int at = PlayerAt(player);
    Text(at, 30, id);
    Text(at + 30, 15, info1);
    Text(at + 45, 15, info2);
    // The 64 two-byte picks fill record bytes 61-188.
    for (int g = 0; g < 64; ++g) Int(at + 60 + 2 * g, pick);
    Text(at + 188, 1, "X");
    Text(at + 189, 30, text190);
    Text(at + 219, 3, flags220);
    Text(at + 222, 50, info3);
    // Blanking the remaining 228 bytes takes the record to its 500th byte.
    Text(at + 272, 228, "");
}

bool OldPoolFile::Save(const QString& path) const {
    QFile f(path);
    // Opening WriteOnly truncates an existing file, and a short write counts as a failure.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

int16_t IntAt(const QByteArray& image, int fileByte) {
    // There is no bounds check here, so fileByte and the byte after it must lie inside image.
    const auto lo = static_cast<uint8_t>(image[fileByte - 1]);
    const auto hi = static_cast<uint8_t>(image[fileByte]);
    return static_cast<int16_t>(lo | (hi << 8));
}

int32_t LongAt(const QByteArray& image, int fileByte) {
    uint32_t v = 0;
    // Builds the value from the highest byte down. Example: bytes 01 02 00 00 give 0x0201 = 513.
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(image[fileByte - 1 + i]);
    return static_cast<int32_t>(v);
}

QByteArray TextAt(const QByteArray& image, int fileByte, int width) { return image.mid(fileByte - 1, width); }

// Longer texts are cut. "Office Pool" becomes "Offi" at width 4, and at width 13 it gets two
// trailing spaces.
QByteArray Padded(const QByteArray& text, int width) { return text.left(width).leftJustified(width, ' '); }

}  // namespace kv::test
