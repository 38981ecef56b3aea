#pragma once

#include <vector>

#include "reports/ReportRows.h"

namespace kv {

class ReportEngine;
struct Pool;
struct ReportRun;
struct ScenarioState;

// The Player Listing (PL): the report's players with their ID, information fields and mail flag.
void WritePlayerListingReport(ReportEngine& engine);
// The Player Scenarios (BF): every player's best and worst finish, current place and the teams
// to root for, over the best-finish results of the run.
void WritePlayerScenariosReport(ReportEngine& engine);

// The column getters of the two reports over the run's sorted rows (row 1..ReportPlayerCount);
// html: cells as page text with links. Mode 'H' the heading, 'D' the cell text.
class PlayerListingColumns {
public:
    PlayerListingColumns(const Pool& pool, const ReportRun& run, bool html, bool packageRun, const QString& extension);
    ColumnAnswer Column(int position, QChar mode, int row) const;
    std::vector<ExportField> ExportFields(int row) const;

private:
    const Pool& pool_;
    const ReportRun& run_;
    bool html_;
    bool packageRun_;
    QString extension_;
};

class PlayerScenarioColumns {
public:
    PlayerScenarioColumns(const Pool& pool, const ReportRun& run, const ScenarioState& scenarios, bool html,
                          bool packageRun, const QString& extension);
    ColumnAnswer Column(int position, QChar mode, int row) const;
    std::vector<ExportField> ExportFields(int row) const;

private:
    const Pool& pool_;
    const ReportRun& run_;
    const ScenarioState& scenarios_;
    bool html_;
    bool packageRun_;
    QString extension_;
};

}  // namespace kv
