#pragma once

#include <QString>
#include <array>
#include <vector>

#include "reports/ReportRows.h"
#include "scoring/StandingsRows.h"

namespace kv {

struct Pool;
struct ScenarioState;

// The columns of the standings (ST current, projected, configurable) and of a Tournament
// Scenarios page (F4): the column getter of the tabular frame over the calculated rows.
class StandingsColumns {
public:
    // reportNumber 2, 3, 4 (ST by kind) or 9 (F4); html: cell texts as page text with links.
    StandingsColumns(const Pool& pool, const std::vector<StandingsRow>& rows, const ScenarioState& scenarios,
                     int reportNumber, bool html, bool packageRun, const QString& extension);

    int Fields() const { return fields_; }
    int SubColumnCount() const { return subColumnCount_; }
    // The getter: position 1..Fields(), mode 'H' or 'D', the Pick Breakdown sub-column (0-based),
    // the row (1-based) and the player's page suffix of the package link.
    ColumnAnswer StandingsColumn(int position, QChar mode, int subColumn, int row, const QString& suffix) const;
    // The export fields of a row, in the order the export names are tested.
    std::vector<ExportField> ExportFields(int row) const;
    const QString& Heading(int field) const { return headings_[static_cast<std::size_t>(field)]; }

private:
    QString Cell(int field, int subColumn, const StandingsRow& r, const QString& suffix) const;

    const Pool& pool_;
    const std::vector<StandingsRow>& rows_;
    const ScenarioState& scenarios_;
    int reportNumber_;
    int fields_;
    bool html_;
    bool packageRun_;
    QString extension_;
    int subColumnCount_ = 0;
    std::array<QString, 26> headings_;
};

// Cells the player reports share (HTML text escaped when html). The player ID: in a package run
// whose Player Picks pages are built, a link to the player's page (suffix: the player's page
// number, empty for the first); with mail routed to the ID, a mailto link.
QString PlayerIdCell(const Pool& pool, const QString& id, bool html, bool packageRun, const QString& extension,
                     const QString& suffix);
// Information field k (1-3), trimmed: a mailto link when mail is routed to it.
QString PlayerInfoCell(const Pool& pool, int k, const QString& value, bool html);
// "YES" for a flag "Y", else "NO".
QString YesNo(const QString& flag);
// The "Root For" heading with the scenario kind of `scenarioCount`.
QString RootForHeading(const Pool& pool, int scenarioCount, bool html);

// Sub-columns of the Pick Breakdown by the pool's original size (64: 5 ... 2: 0; -1 other).
int PickBreakdownColumns(int originalPoolSize);

}  // namespace kv
