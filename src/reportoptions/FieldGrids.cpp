/*
 * Builds and checks the column layout grids of the report options: one grid per layout, with a
 * fixed row count, captions drawn from the pool's setup, and rows hidden for the pool's size.
 * Report values are copied into text cells, edits are checked cell by cell, and the grid is read
 * back into the report. In positional grids the include cell holds the column position, and
 * ValidateFieldGrid makes the positions run from 1 up and the widths add to 100, offering to
 * repair either after asking.
 */
#include "reportoptions/FieldGrids.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "core/BracketLookups.h"
#include "core/Interface.h"
#include "core/NumericText.h"
#include "core/Pool.h"

namespace kv {

namespace {

// A row with this caption may not be included (ValidateFieldEdit).
constexpr const char* kNotUsed = "(Not used)";
// Rows per grid, indexed by grid number. Grid 11's 64 rows are 63 game codes plus Tie.
constexpr int kDataRows[kFieldGridCount] = {10, 25, 25, 25, 7, 11, 5, 2, 20, 6, 7, 64, 13};

QStringList InfoCaptions(const SetupRecord& s) {
    QStringList captions;
    for (const auto& c : s.PlayerInfoCaptions) captions << RightTrimmed(c.Text());
    return captions;
}

// Fifteen fixed rows come first, with Total and Possible Points swapped in the projected grid.
// Player info captions follow, then the scenario fields when requested: with five info captions
// these land on rows 21 to 25, the rows RowHidden and ValidateFieldEdit treat as scenario rows.
QStringList StandingsRows(const SetupRecord& s, bool projected, bool withScenarioFields) {
    // The seventh round name serves as the champion word in two captions.
    const QString champion = RightTrimmed(s.RoundNames[6].Text());
    QStringList rows{"Place", RightTrimmed(s.PlayerIDCaption.Text())};
    if (projected) rows << "Possible Points" << "Total Points";
    else rows << "Total Points" << "Possible Points";
    rows << "Predicted " + champion << "Pick Percentage" << "Tie Breaker" << "Pick Breakdown"
         << "Picked " + champion + "?" << "Standard Points" << "Seed Points" << "Underdog Points"
         << "Possible Standard Points" << "Possible Seed Points" << "Possible Underdog Points";
    rows << InfoCaptions(s);
    if (withScenarioFields) rows << ScenarioFieldCaptions();
    return rows;
}

QStringList PickSheetRows(const SetupRecord& s) {
    QStringList rows{RightTrimmed(s.PlayerIDCaption.Text())};
    rows << InfoCaptions(s) << "Pick Sheet Instructions" << "Tie Breaker Rules" << "Scoring Rules" << "Comments";
    return rows;
}

QStringList Captions(int grid, const Pool& pool) {
    const SetupRecord& s = pool.Setup;
    switch (grid) {
        case 0: return PickSheetRows(s);
        case 1:
        case 3: return StandingsRows(s, false, true);
        case 2: return StandingsRows(s, true, true);
        case 4: return QStringList{RightTrimmed(s.PlayerIDCaption.Text())} << InfoCaptions(s) << "Route Mail?";
        case 5: return PickSheetRows(s) << "Game Points";
        case 6:
            return {"Pick Sheet Instructions", "Tie Breaker Rules", "Scoring Rules", "Comments",
                    pool.Template.ScoreWord.trimmed() + "s"};
        case 7: return {"Team Name", "# Times Picked"};
        case 8: return StandingsRows(s, false, false);
        case 9: return {"Year", "Champion", "Coach", "Score", "Runner-Up", "MVP, Team"};
        case 10: {
            QStringList rows{"Team Name"};
            for (int r = 0; r < 6; ++r) rows << RightTrimmed(s.RoundNames[r].Text());
            return rows;
        }
        case 11: {
            GameCodes codes;
            LoadGameCodes(s.PoolSize, codes);
            QStringList rows;
            // Game codes for the pool's size, right-trimmed; adding Tie makes 64 rows.
            for (int g = 0; g < 63; ++g) rows << RightTrimmed(codes[g].Text());
            return rows << "Tie";
        }
        case 12: {
            QStringList rows{RightTrimmed(s.PlayerIDCaption.Text()), "Best Finish Place", "Best Finish Points",
                             "Worst Finish Place", "Worst Finish Points", "Current Place", "Current Points",
                             "Root For"};
            return rows << InfoCaptions(s);
        }
        default: return {};
    }
}

// Rows hidden for the pool's size, original size and entry style.
bool RowHidden(int grid, int row, const SetupRecord& s) {
    // Row numbers here are 1-based, as they are in the grids.
    const int size = s.PoolSize;
    if ((grid >= 1 && grid <= 3) || grid == 8) {
        // Row 8 of the standings grids is Pick Breakdown.
        if (row == 8 && s.SetupPoolSize == 2) return true;
        if (grid != 8 && row >= 21 && row <= 25 && s.EntryStyle.Is("Y")) return true;
    }
    if (grid == 10 && row >= 2 && row <= 6) {
        // A threshold is the smallest pool that shows the row. A 16 team pool hides rows 2 and 3
        // and shows rows 4 to 6.
        static constexpr int kShownFrom[] = {64, 32, 16, 8, 4};  // rows 2-6
        return size < kShownFrom[row - 2];
    }
    if (grid == 11 && row <= 62) {
        // Rows 1-32 need a 64 team pool, 33-48 need 32, 49-56 need 16, 57-60 need 8 and 61-62 need
        // 4; rows 63 and 64 are always shown.
        if (row <= 32) return size < 64;
        if (row <= 48) return size < 32;
        if (row <= 56) return size < 16;
        if (row <= 60) return size < 8;
        return size < 4;
    }
    return false;
}

// Text of a typed cell as a number (Pos, Width), or nothing.
std::optional<double> CellNumber(const QString& text) {
    double value = 0;
    if (!ParseNumericText(text, &value)) return std::nullopt;
    return value;
}

int16_t CellInteger(const QString& text) {
    const auto value = CellNumber(text);
    if (!value) return 0;
    // Rounded to the nearest whole number and clamped to the int16 range: "12.6" gives 13, "99999"
    // gives 32767, and text that is not a number gives 0.
    return static_cast<int16_t>(std::clamp(std::nearbyint(*value), -32768.0, 32767.0));
}

}  // namespace

const QStringList& ScenarioFieldCaptions() {
    static const QStringList captions{"Best Finish Place", "Best Finish Points", "Worst Finish Place",
                                      "Worst Finish Points", "Root For"};
    return captions;
}

// Grids 0, 5, 6 and 11 have only an include cell; all the others also carry position, width and
// alignment.
bool IsPositionGrid(int grid) { return grid != 0 && grid != 5 && grid != 6 && grid != 11; }

const QStringList& AlignmentChoices() {
    static const QStringList choices{"Left", "Center", "Right"};
    return choices;
}

// The same rounding as CellInteger, with 0 for text that is not a number, so any non-zero result
// counts as included.
int IncludeValue(const QString& text) {
    const auto value = CellNumber(text);
    return value ? static_cast<int>(std::clamp(std::nearbyint(*value), -32768.0, 32767.0)) : 0;
}

FieldGrids SetupFieldGrids(const Pool& pool, const ReportRecord& report) {
    FieldGrids grids;
    for (int k = 0; k < kFieldGridCount; ++k) {
        FieldGrid& g = grids[k];
        g.index = k;
        g.positional = IsPositionGrid(k);
        const QStringList captions = Captions(k, pool);
        // The row count comes from kDataRows. A row beyond the end of the caption list gets an
        // empty caption from QStringList::value.
        g.rows.resize(kDataRows[k]);
        for (int r = 1; r <= kDataRows[k]; ++r) {
            FieldRow& row = g.rows[r - 1];
            row.caption = captions.value(r - 1);
            row.hidden = RowHidden(k, r, pool.Setup);
        }
    }
    FillFieldGrids(grids, report);
    return grids;
}

// In a positional grid the stored position serves as the include value, so position 3 with width
// 20 fills include "3", pos "3" and width "20". Position 0 leaves pos and width blank.
void FillFieldGrids(FieldGrids& grids, const ReportRecord& report) {
    for (FieldGrid& g : grids) {
        const ColumnLayoutFields& layout = report.ColumnLayout[g.index];
        for (std::size_t i = 0; i < g.rows.size(); ++i) {
            FieldRow& row = g.rows[i];
            if (g.positional) {
                const int position = layout.Position[i];
                row.include = QString::number(position);
                row.align = layout.Alignment[i].Trimmed();
                row.pos = position != 0 ? QString::number(position) : QString();
                row.width = position != 0 ? QString::number(layout.Width[i]) : QString();
            } else {
                row.include = QString::number(layout.Include[i]);
            }
        }
    }
}

// Only a difference in the include value marks a change; widths and alignments are written without
// being compared. An excluded positional row is stored with position and width 0, and any non-zero
// include in the other grids is stored as 1.
bool ReadBackFieldGrids(const FieldGrids& grids, ReportRecord& report) {
    bool changed = false;
    for (const FieldGrid& g : grids) {
        ColumnLayoutFields& layout = report.ColumnLayout[g.index];
        for (std::size_t i = 0; i < g.rows.size(); ++i) {
            const FieldRow& row = g.rows[i];
            const int include = IncludeValue(row.include);
            if (g.positional) {
                if (include != layout.Position[i]) changed = true;
                layout.Position[i] = include != 0 ? CellInteger(row.pos) : 0;
                layout.Width[i] = include != 0 ? CellInteger(row.width) : 0;
                layout.Alignment[i].Set(row.align);
            } else {
                if (include != layout.Include[i]) changed = true;
                layout.Include[i] = include != 0 ? 1 : 0;
            }
        }
    }
    return changed;
}

bool ValidateFieldEdit(const FieldGrid& grid, int row, int column, Interface& iface,
                       const std::function<bool(const QString&)>& confirmScenarioField) {
    // Returns true for a cell outside the grid, the caption column, an undefined field's include
    // cell, a declined scenario field, and position or width on an excluded row; false otherwise.
    if (row < 1 || row > static_cast<int>(grid.rows.size()) || column < 0 || column >= grid.ColumnCount()) return true;
    const FieldRow& r = grid.rows[static_cast<std::size_t>(row - 1)];
    if (column == ColField) return true;
    if (column == ColInclude && r.caption == kNotUsed) {
        iface.ShowMessage("You cannot include a field that has not been defined.");
        return true;
    }
    // In grids 1 to 3, including a scenario field while no other of rows 21 to 25 is included asks
    // confirmScenarioField, passing "C", "P" or "A" for grid 1, 2 or 3.
    if (column == ColInclude && grid.index >= 1 && grid.index <= 3 && IncludeValue(r.include) == 0 &&
        ScenarioFieldCaptions().contains(r.caption)) {
        bool otherIncluded = false;
        for (int other = 21; other <= 25 && other <= static_cast<int>(grid.rows.size()); ++other)
            if (other != row && IncludeValue(grid.rows[static_cast<std::size_t>(other - 1)].include) != 0)
                otherIncluded = true;
        if (!otherIncluded && confirmScenarioField) {
            static const char* kKinds[] = {"", "C", "P", "A"};
            if (!confirmScenarioField(kKinds[grid.index])) return true;
        }
    }
    if ((column == ColPos || column == ColWidth) && IncludeValue(r.include) == 0) return true;
    return false;
}

void AfterFieldEdit(FieldGrid& grid, int row, int column) {
    if (column != ColInclude || row < 1 || row > static_cast<int>(grid.rows.size())) return;
    FieldRow& r = grid.rows[static_cast<std::size_t>(row - 1)];
    // Clearing the include cell of a positional row also clears its position and width, so a stale
    // value never returns when the row is included again.
    if (IncludeValue(r.include) != 0 || !grid.positional) return;
    r.pos.clear();
    r.width.clear();
}

// For a 16 team pool (in 7, out 3, offset 4), direction "I" maps index 9 to 5 and direction "O"
// maps 5 to 9. A 64 team pool's thresholds leave every index unchanged, as does an unlisted pool
// size; any other direction gives 0.
int MapOptionColumnIndex(int index, const QString& direction, int poolSize) {
    int in = 0, out = 0, offset = 0;
    switch (poolSize) {
        case 64: in = out = 9999; break;
        case 32: in = 5, out = 3, offset = 2; break;
        case 16: in = 7, out = 3, offset = 4; break;
        case 8: in = 9, out = 3, offset = 6; break;
        case 4: in = 11, out = 3, offset = 8; break;
        case 2: in = 13, out = 3, offset = 10; break;
        default: break;
    }
    if (direction == "I") return index >= in ? index - offset : index;
    if (direction == "O") return index >= out ? index + offset : index;
    return 0;
}

// Moves the total one point at a time, width by width from the first. For 30, 30, 30 (total 90)
// three full passes give 33, 33, 33 and the fourth adds one to the first: 34, 33, 33.
void AdjustWidthsTo100(std::vector<int>& widths) {
    int total = std::accumulate(widths.begin(), widths.end(), 0);
    const int step = total < 100 ? 1 : -1;
    while (total != 100) {
        bool moved = false;
        for (int& w : widths) {
            if (total == 100) break;
            // Shrinking never takes a width below 1.
            if (step < 0 && w <= 1) continue;
            w += step;
            total += step;
            moved = true;
        }
        // Also ends at once for an empty list, whose total of 0 has nothing to add to.
        if (!moved) break;  // every width at 1: nothing more can be taken
    }
}

std::optional<GridRefusal> ValidateFieldGrid(FieldGrid& grid, Interface& iface,
                                             const std::function<void()>& beforeMessage) {
    // Grids without positions carry no widths to check.
    if (!grid.positional) return std::nullopt;
    const auto refuse = [&](const QString& message, int row, int column) {
        if (beforeMessage) beforeMessage();
        return GridRefusal{message, row, column};
    };
    std::vector<FieldRow*> included;
    int total = 0;
    for (std::size_t i = 0; i < grid.rows.size(); ++i) {
        FieldRow& row = grid.rows[i];
        if (IncludeValue(row.include) == 0) continue;
        const int r = static_cast<int>(i) + 1;
        if (!CellNumber(row.pos)) return refuse("Position must be numeric.", r, ColPos);
        const auto width = CellNumber(row.width);
        if (!width) return refuse("Width must be numeric.", r, ColWidth);
        // The range is checked on the unrounded number, so 0.6 is refused even though it would
        // round to 1.
        if (*width < 1 || *width > 100) return refuse("Width must be between 1 and 100.", r, ColWidth);
        total += CellInteger(row.width);
        included.push_back(&row);
    }
    const int count = static_cast<int>(included.size());
    // Each position from 1 to the included count must appear; at the first gap the player is asked
    // once.
    for (int p = 1; p <= count; ++p) {
        bool found = false;
        for (const FieldRow* row : included)
            if (CellInteger(row->pos) == p) found = true;
        if (found) continue;
        if (beforeMessage) beforeMessage();
        iface.SetMousePointer(PointerDefault);
        const QString question = "Position #" + QString::number(p) + " not found.\n\nWould you like " +
                                 iface.ProgramName() + " to automatically position the selected fields?";
        if (iface.Ask(question, BoxButtons::YesNo, BoxIcon::Question, "Field Positions") != MsgYes)
            return GridRefusal{{}, 0, 0};
        int next = 1;
        // Renumbers every included row in grid order, replacing all of their positions.
        for (FieldRow* row : included) row->pos = QString::number(next++);
        break;
    }
    // Renumbering leaves widths alone, so the total gathered above still holds.
    if (total == 100) return std::nullopt;
    // No included rows gives a total of 0, so this case always reaches this point.
    if (count == 0) return refuse("You must select at least one column to appear on the report.", 0, 0);
    if (beforeMessage) beforeMessage();
    iface.SetMousePointer(PointerDefault);
    const QString question = "Total width must equal 100%.\n\nCurrent width is " + QString::number(total) +
                             "%\n\nWould you like " + iface.ProgramName() +
                             " to automatically adjust the selected fields?";
    if (iface.Ask(question, BoxButtons::YesNo, BoxIcon::Question, "Field Widths") != MsgYes)
        return GridRefusal{{}, 0, 0};
    std::vector<int> widths;
    for (const FieldRow* row : included) widths.push_back(CellInteger(row->width));
    AdjustWidthsTo100(widths);
    // Adjusted widths go back to the included rows in the order they were gathered.
    for (int i = 0; i < count; ++i) included[static_cast<std::size_t>(i)]->width = QString::number(widths[static_cast<std::size_t>(i)]);
    return std::nullopt;
}

}  // namespace kv
