#pragma once

#include <array>

#include "core/ReportRecord.h"

namespace kv {

struct Pool;

inline constexpr int kOrientationRows = 16;

// A row of the page orientation window: its label and the orientation it edits.
struct OrientationRow {
    const char* label;
    PageOrientationIndex field;
};
const std::array<OrientationRow, kOrientationRows>& OrientationRows();

// The page orientation window without its widgets: either every report follows the current page
// setup or each report kind has its own orientation. Ok writes into the pool at once.
class PageOrientationEditor {
public:
    explicit PageOrientationEditor(Pool& pool) : pool_(pool) {}

    bool LoadingOrientations = false;
    bool OrientationsChanged = false;
    bool useReport = false;                    // RB_UseReport, else RB_UseCurrent
    std::array<bool, kOrientationRows> landscape{};  // Landscape(row), else Portrait(row)

    // The window's load from the pool's report settings.
    void Load();
    // Clicks of the mode buttons and the row buttons; each counts as a change unless loading.
    void ChooseMode(bool report);
    void ChooseRow(int row, bool toLandscape);
    // The Defaults button: report-specific, with a new pool's orientations.
    void Defaults();
    // Ok: every choice into the pool; the pool is marked changed when a choice was changed.
    void Ok();

private:
    Pool& pool_;
};

}  // namespace kv
