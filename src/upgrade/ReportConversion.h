#pragma once

#include <cstdint>

#include "core/ColorTable.h"
#include "core/ReportRecord.h"
#include "core/SetupRecord.h"

namespace kv::upgrade {

// The colour list index that stands for "Default".
inline constexpr int kDefaultColorIndex = 19;

// The wizard's colour table: the report colours of core's table (InitColorTable).
ColorTables InitWizardColors();

// The paper colour value of a colour list index. "Default" is white for a background and black
// otherwise; an index outside the list counts as "Default".
qint32 WizardColorName(const ColorTables& colors, int index, bool background);

// Brings the report settings read for inputVersion up to the current record: one block of
// defaults for each version the file is older than, in order. setup is the converted setup
// record (its captions and tie breakers shape the column layouts). A colour index outside the
// list becomes "Default". Version 7 passes unchanged.
void ConvertReportRecord(ReportRecord& report, const SetupRecord& setup, int inputVersion, const ColorTables& colors);

}  // namespace kv::upgrade
