#pragma once

#include <QString>
#include <array>

#include "platform/ColorValue.h"

namespace kv {

// Colour list indexes with a meaning of their own: "Default" (no colour on HTML pages, the
// medium's own on paper) and "Custom" (the setting's own value).
inline constexpr int kColorDefault = 19;
inline constexpr int kColorCustom = 20;

// The colour list of the report options as HTML colour texts and as paper colour values
// (red in the lowest byte, then green, then blue), for list indexes 0 to 19.
struct ColorTables {
    std::array<QString, 20> HtmlColorTable;
    std::array<qint32, 20> PaperColorTable{};
};

// The two tables filled with the colours of the list ("Default", index 19, is no colour on
// HTML pages and black on paper).
ColorTables InitColorTable();

// The paper colour value of a colour setting: the custom value for index 20 ("Custom"), else
// the table's entry. An index outside the list (a damaged pool) gives black.
qint32 ColorValue(const ColorTables& tables, int index, qint32 custom);

}  // namespace kv
