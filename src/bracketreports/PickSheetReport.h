#pragma once

namespace kv {

class ReportEngine;

// The writer of the bracket-shaped reports: the blank pick sheet (PS), the tournament results
// (TR) and one page per chosen player's picks (PP), as web pages or on paper. Register it for
// each of the three codes.
void WritePickSheetReport(ReportEngine& engine);

}  // namespace kv
