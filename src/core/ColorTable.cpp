/*
 * Builds the report colour list as two parallel tables, HTML text and paper value. It also looks
 * up the paper value of a colour setting, where index 20 takes the setting's own custom value
 * instead of a table entry.
 */
#include "core/ColorTable.h"

namespace kv {

namespace {

// Packs red into the lowest byte: Rgb(128, 64, 64) is 128 + 16384 + 4194304 = 4210816.
constexpr qint32 Rgb(int r, int g, int b) {
    return r + 256 * g + 65536 * b;
}

}  // namespace

ColorTables InitColorTable() {
    struct Entry {
        const char* html;
        qint32 paper;
    };
    // Some colours differ on paper from the web on purpose (Burgundy, Maroon, Purple and the tans).
    static constexpr Entry kEntries[20] = {
        {"#00FFFF", Rgb(0, 255, 255)},   {"#000000", Rgb(0, 0, 0)},
        {"#0000FF", Rgb(0, 0, 255)},     {"#660033", Rgb(128, 64, 64)},
        {"#FF00FF", Rgb(255, 0, 255)},   {"#008000", Rgb(0, 128, 0)},
        {"#808080", Rgb(128, 128, 128)}, {"#00FF00", Rgb(0, 255, 0)},
        {"#800000", Rgb(64, 0, 0)},      {"#000080", Rgb(0, 0, 128)},
        {"#808000", Rgb(128, 128, 0)},   {"#800080", Rgb(64, 0, 64)},
        {"#FF0000", Rgb(255, 0, 0)},     {"#C0C0C0", Rgb(192, 192, 192)},
        {"#008080", Rgb(0, 128, 128)},   {"#FFFFFF", Rgb(255, 255, 255)},
        {"#FFFF00", Rgb(255, 255, 0)},   {"#F6E6AC", Rgb(255, 192, 128)},
        {"#F2F2DB", Rgb(255, 224, 192)}, {"", Rgb(0, 0, 0)},
    };
    ColorTables t;
    // Index i of both tables holds the same list entry, so a setting's HTML text and paper value
    // match by position. Entry 19 gets an empty HTML text and black.
    for (int i = 0; i < 20; ++i) {
        t.HtmlColorTable[i] = QString::fromLatin1(kEntries[i].html);
        t.PaperColorTable[i] = kEntries[i].paper;
    }
    return t;
}

qint32 ColorValue(const ColorTables& tables, int index, qint32 custom) {
    if (index == kColorCustom) return custom;
    if (index < 0 || index >= kColorCustom) return 0;
    return tables.PaperColorTable[static_cast<std::size_t>(index)];
}

}  // namespace kv
