#pragma once

#include <vector>

#include "reports/ReportRows.h"

namespace kv {

class ReportEngine;
struct ChampionPicks;
struct HistoryEntry;
struct Pool;
struct PickDistribution;

// The one-page summaries: Champions Summary (SU, over the engine's championPicks), Tournament
// Summary (TS, over the pick distribution its prepare step counts) and Tournament History (TH,
// over the history the command read, newest year first).
void WriteChampionsSummaryReport(ReportEngine& engine);
void WriteTournamentSummaryReport(ReportEngine& engine);
void WriteTournamentHistoryReport(ReportEngine& engine);
// The Tournament Summary's prepare step: the engine's pickDistribution from every player.
void CountPickDistributionStep(ReportEngine& engine);

// Column getters (mode 'H' heading, 'D' the cell of a row, 1-based) and export fields.
ColumnAnswer ChampionSummaryColumn(const Pool& pool, const ChampionPicks& picks, int position, QChar mode, int row,
                                   bool html);
std::vector<ExportField> ChampionSummaryExport(const ChampionPicks& picks, int row);

// The Tournament Summary's row order for a sort code (0-14): indexes 0-63 into the distribution.
std::vector<int> TournamentSummaryOrder(const PickDistribution& d, int sortCode);
ColumnAnswer TournamentSummaryColumn(const Pool& pool, const PickDistribution& d, int position, QChar mode, int slot,
                                     bool html);
std::vector<ExportField> TournamentSummaryExport(const Pool& pool, const PickDistribution& d, int slot);

ColumnAnswer TournamentHistoryColumn(const Pool& pool, const HistoryEntry& entry, int position, QChar mode, bool html);
std::vector<ExportField> TournamentHistoryExport(const HistoryEntry& entry);

}  // namespace kv
