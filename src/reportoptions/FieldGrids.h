#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "core/ReportRecord.h"

namespace kv {

struct Pool;
class Interface;

// Columns of a report's field grid.
enum FieldColumn : int { ColField = 0, ColInclude = 1, ColAlign = 2, ColPos = 3, ColWidth = 4 };

inline constexpr int kFieldGridCount = 13;

// One row of a field grid: the cells as the organiser sees and types them.
struct FieldRow {
    QString caption;
    QString include;  // "0" unchecked; any other number checked
    QString align;
    QString pos;
    QString width;
    bool hidden = false;
    bool operator==(const FieldRow&) const = default;
};

// The field grid of report k + 1 over ColumnLayout[k]: position grids have Align, Pos and Width
// columns, include grids only Include.
struct FieldGrid {
    int index = 0;
    bool positional = false;
    std::vector<FieldRow> rows;  // rows[r - 1] is grid row r
    int ColumnCount() const { return positional ? 5 : 2; }
    bool operator==(const FieldGrid&) const = default;
};

using FieldGrids = std::array<FieldGrid, kFieldGridCount>;

// Whether the grid of layout k has Pos and Width columns.
bool IsPositionGrid(int grid);
// Captions of the rows 21-25 of the standings grids, the fields the player scenarios work out.
const QStringList& ScenarioFieldCaptions();
// The alignments the Align column offers.
const QStringList& AlignmentChoices();

// A cell's Include value as a number; text that is no number counts as 0 (unchecked).
int IncludeValue(const QString& text);

// The grids built from the pool's captions and filled from the layouts: captions, row counts,
// cells and the rows hidden for the pool's size and entry style.
FieldGrids SetupFieldGrids(const Pool& pool, const ReportRecord& report);

// The cells of every grid refilled from the layouts (the Defaults button); captions, row counts
// and hidden rows stay.
void FillFieldGrids(FieldGrids& grids, const ReportRecord& report);

// The grids read back into the layouts, hidden rows included; true when an Include value differs
// from what was stored (the only grid difference that reading back itself notices).
bool ReadBackFieldGrids(const FieldGrids& grids, ReportRecord& report);

// What the user is about to change in a cell: true cancels the edit. `confirmScenarioField`
// asks whether the scenario fields may join a standings layout (standings kind "C", "P" or
// "A"); the message of a field that has no caption goes through `iface`.
bool ValidateFieldEdit(const FieldGrid& grid, int row, int column, Interface& iface,
                       const std::function<bool(const QString&)>& confirmScenarioField);

// After a committed change: an unchecked row loses its Pos and Width.
void AfterFieldEdit(FieldGrid& grid, int row, int column);

// The Tournament Summary sort between its stored code ("I": code to list index) and its list
// index ("O": index to code) for a pool of poolSize teams; any other direction gives 0.
int MapOptionColumnIndex(int index, const QString& direction, int poolSize);

// The checks of one position grid at validation: a refusal names the cell to select.
struct GridRefusal {
    QString message;
    int row = 0;
    int column = 0;
};

// The check of one position grid: positions and widths must be numbers, widths 1..100; missing
// positions and a width total other than 100 are offered for repair through the questions
// (Yes repairs the cells). Returns the first refusal; one with an empty message is a question
// answered No. beforeMessage runs before any question and before returning a refusal.
std::optional<GridRefusal> ValidateFieldGrid(FieldGrid& grid, Interface& iface,
                                             const std::function<void()>& beforeMessage = {});

// Width repair: passes over the widths, top to bottom, adding 1 to each while the total was below
// 100, or taking 1 from each that is above 1 while it was above, until the total is exactly 100.
// A width at 1 is never taken below 1, so the passes end with every width at least 1.
void AdjustWidthsTo100(std::vector<int>& widths);

}  // namespace kv
