#pragma once

#include "reports/StandingsColumns.h"

namespace kv {

class ReportEngine;

// The standings writer (ST, and one F4 scenario a call).
void WriteStandingsReport(ReportEngine& engine);

}  // namespace kv
