#pragma once

#include <QString>
#include <functional>

#include "bracketreports/BracketPage.h"

namespace kv {

struct ColorTables;
class Interface;
class PaperReport;
struct Pool;

// The bracket geometry of the report options (PaperLayout) by the paper bracket style; the page
// heading replaces it when the custom bracket is off.
void LoadBracketMetrics(PaperReport& paper, const Pool& pool);

// Draws one bracket page below its header and round headings: the background bands, the region
// names, every round's lines and cells and the champion. A step that fails shows its message and
// sets ReportStatus "Y"; the later steps still draw.
// failAfter (tests): a step whose sentence it accepts counts as failed after it drew.
void PrintBracket(PaperReport& paper, const Pool& pool, const ColorTables& colors, const BracketPage& page,
                  const BracketRunInfo& info, Interface& iface, QString& status,
                  const std::function<bool(const QString& sentence)>& failAfter = {});

}  // namespace kv
