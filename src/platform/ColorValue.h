#pragma once

#include <QColor>

namespace kv {

// A stored colour value (red in the lowest byte, then green, then blue; the top byte is not part
// of the colour) as a QColor, and back. Every stored colour goes through these two.
inline QColor ColorFromValue(qint32 value) {
    const auto v = static_cast<quint32>(value);
    return QColor(static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF), static_cast<int>((v >> 16) & 0xFF));
}

inline qint32 ValueFromColor(const QColor& color) {
    const QColor rgb = color.toRgb();
    return rgb.red() + 256 * rgb.green() + 65536 * rgb.blue();
}

}  // namespace kv
