#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "reportoptions/StyleElements.h"

namespace kv {

// What one redraw sets on one sample label; an attribute left empty keeps what the label shows.
// Colours are 0x00BBGGRR values; alignment 0 left, 1 right, 2 centre.
struct SampleUpdate {
    QString label;
    std::optional<WorkingFont> font;
    std::optional<qint32> fore;
    std::optional<qint32> back;
    std::optional<int> alignment;
};

// A sample's text colour is the paper value of its list entry (ColorValue; "Default" is black),
// on the web samples too.

// The page colour of the web samples: the custom colour, white for "Default", else the entry.
qint32 PageBackground(const WorkingStyles& styles, const ColorTables& colors);

// A table cell's background ("Default" takes the page colour on the web sample, white on paper).
qint32 CellBackground(int listIndex, qint32 custom, bool web, const WorkingStyles& styles, const ColorTables& colors);

// The redraw of one sample group from the working copies and the lists' selections.
std::vector<SampleUpdate> PreviewSamples(PreviewId preview, const WorkingStyles& styles, const ColorTables& colors);

}  // namespace kv
