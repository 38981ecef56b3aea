#pragma once

#include <QByteArray>
#include <vector>

namespace kv {

// Joins PDF files written by the Qt PDF writer, each holding the next pages of one document, into
// one PDF with the pages in the parts' order. The first part's document information (title,
// creator, date) is kept; every part keeps its own embedded font subsets and resources, renumbered.
// Returns an empty array when a part is not a PDF laid out as that writer lays it out (one
// cross-reference table, every object in use, a single page tree), so that the caller can write the
// document in one part instead.
QByteArray JoinPdfParts(const std::vector<QByteArray>& parts);

}  // namespace kv
