#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace kv::test {

// A pool file of data version 2 to 6 put together byte by byte from the old layouts: the setup
// section of the version's size, then the pairings, report and player sections at the version's
// places. Positions are counted from 1, in the file or inside a section as the call says; a write
// past the file's end fails the test. Texts
// are blank-padded to their width; everything nobody sets is a zero byte, except the pool size
// of version 6 (64).
class OldPoolFile {
public:
    OldPoolFile(int version, int players = 0, const QByteArray& versionText = {});

    // Where the sections start in the file (byte numbers).
    int PairingsAt() const { return pairingsAt_; }
    int ReportAt() const { return reportAt_; }
    int PlayerAt(int player) const { return firstPlayerAt_ + 500 * (player - 1); }

    void Text(int fileByte, int width, const QByteArray& text);
    void Int(int fileByte, int16_t value);
    void Byte(int fileByte, char value) {
        if (Holds(fileByte, 1)) bytes[fileByte - 1] = value;
    }

    // Inside the pairings and report sections (byte 1 = the section's first byte).
    void PairingsText(int byte, int width, const QByteArray& text) { Text(pairingsAt_ + byte - 1, width, text); }
    void PairingsInt(int byte, int16_t value) { Int(pairingsAt_ + byte - 1, value); }
    void ReportText(int byte, int width, const QByteArray& text) { Text(reportAt_ + byte - 1, width, text); }
    void ReportInt(int byte, int16_t value) { Int(reportAt_ + byte - 1, value); }

    // One old player record: ID, the two 15-character fields, picks of games 1-63 and the
    // tie-breaker guess (all `pick`), the 30-character text at 190, the three flags at 220-222
    // and the 50-character player info 3 at 223.
    void Player(int player, const QByteArray& id, const QByteArray& info1, const QByteArray& info2, int16_t pick,
                const QByteArray& text190, const QByteArray& flags220, const QByteArray& info3);

    bool Save(const QString& path) const;

    QByteArray bytes;

private:
    // Whether the file has those bytes; a test that writes past the version's file fails.
    bool Holds(int fileByte, int width) const;

    int pairingsAt_ = 0;
    int reportAt_ = 0;
    int firstPlayerAt_ = 0;
};

// File bytes read back the same way.
int16_t IntAt(const QByteArray& image, int fileByte);
int32_t LongAt(const QByteArray& image, int fileByte);
QByteArray TextAt(const QByteArray& image, int fileByte, int width);
// A text blank-padded to width.
QByteArray Padded(const QByteArray& text, int width);

}  // namespace kv::test
