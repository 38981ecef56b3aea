#pragma once

#include "core/ReportRecord.h"

namespace kv {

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
