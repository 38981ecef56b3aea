#pragma once

#include <array>
#include <utility>
#include <vector>

#include "core/ReportRecord.h"

namespace kv {

// The report columns (report number, column) that show information field `field` (1-5), in the
// order they are removed: reports 2, 3, 4 and 9 column 15 + field, report 5 column 1 + field,
// report 13 column 8 + field.
std::vector<std::pair<int, int>> PlayerFieldColumns(int field);

// The text information fields (1 to 3) that a report of the players' program shows of the
// players: its current and projected standings (reports 2 and 3) and player scenarios (report 13)
// show the fields their column layouts place; its other reports show none of them.
std::array<bool, 3> InfoFieldsShownToPlayers(const ReportRecord& report);

// Takes field (1-based row) out of the column layout of report reportNumber (2, 3, 4, 5, 9, 11
// or 13; any other does nothing): its position and width become 0, the first other shown field
// in field order takes its width, and the shown fields placed after it move one position left.
void RemoveReportField(ReportRecord& report, int reportNumber, int field);

// After a pool is switched to round-by-round entry: the champions summary, tournament scenarios
// and player scenarios leave the report package, and the best/worst finish and root-for columns
// (fields 21 to 25) leave the three standings layouts where they are shown. Does not mark the
// pool changed.
void ResetEntryReportOptions(ReportRecord& report);

}  // namespace kv
