/*
 * Edits the column layouts of a report record. Removing a field zeroes its position and width,
 * gives its width to another shown field and closes the gap in the positions.
 * InfoFieldsShownToPlayers reads the same layouts through the column map of PlayerFieldColumns.
 * ResetEntryReportOptions clears package flags and removes standings fields by calling
 * RemoveReportField once for each shown field.
 */
#include "core/ReportLayoutEdits.h"

namespace kv {

namespace {

// Fields each report's layout holds.
int FieldCount(int reportNumber) {
    // Reports not listed get 0, which makes RemoveReportField return at once.
    switch (reportNumber) {
        case 2:
        case 3:
        case 4: return 25;
        case 5:
        case 11: return 7;
        case 9: return 20;
        case 13: return 13;
        default: return 0;
    }
}

}  // namespace

std::vector<std::pair<int, int>> PlayerFieldColumns(int field) {
    // For field 2 this gives column 17 of reports 2, 3, 4 and 9, column 3 of report 5 and column
    // 10 of report 13.
    return {{2, 15 + field}, {3, 15 + field}, {4, 15 + field}, {9, 15 + field}, {5, 1 + field}, {13, 8 + field}};
}

std::array<bool, 3> InfoFieldsShownToPlayers(const ReportRecord& report) {
    std::array<bool, 3> shown{};
    for (int field = 1; field <= 3; ++field) {
        for (const auto& [reportNumber, column] : PlayerFieldColumns(field)) {
            if (reportNumber != 2 && reportNumber != 3 && reportNumber != 13) continue;
            const ColumnLayoutFields& layout = report.ColumnLayout[static_cast<std::size_t>(reportNumber - 1)];
            // A non-zero position means the layout shows that column.
            if (layout.Position[static_cast<std::size_t>(column - 1)] != 0)
                shown[static_cast<std::size_t>(field - 1)] = true;
        }
    }
    return shown;
}

void RemoveReportField(ReportRecord& report, int reportNumber, int field) {
    const int n = FieldCount(reportNumber);
    if (n == 0 || field < 1 || field > n) return;
    ColumnLayoutFields& layout = report.ColumnLayout[static_cast<std::size_t>(reportNumber - 1)];
    const auto at = [](int f) { return static_cast<std::size_t>(f - 1); };
    const int16_t p = layout.Position[at(field)];
    const int16_t w = layout.Width[at(field)];
    if (p == 0) return;
    layout.Position[at(field)] = 0;
    layout.Width[at(field)] = 0;
    bool widthGiven = false;
    // Example: fields 1-3 sit at positions 1, 2, 3 with widths 10, 20, 30; removing field 2 gives
    // field 1 width 30 and moves field 3 to position 2.
    for (int i = 1; i <= n; ++i) {
        if (i == field || layout.Position[at(i)] == 0) continue;
        if (!widthGiven) {
            layout.Width[at(i)] = static_cast<int16_t>(layout.Width[at(i)] + w);
            widthGiven = true;
        }
        if (layout.Position[at(i)] > p) layout.Position[at(i)] -= 1;
    }
}

void ResetEntryReportOptions(ReportRecord& report) {
    QByteArray flags = report.ReportPackageFlags.Bytes();
    for (int n : {8, 9, 13}) flags[n - 1] = 'N';
    report.ReportPackageFlags.SetBytes(flags);
    for (int reportNumber : {2, 3, 4}) {
        for (int field = 21; field <= 25; ++field) {
            if (report.ColumnLayout[static_cast<std::size_t>(reportNumber - 1)].Position[static_cast<std::size_t>(field - 1)] != 0)
                RemoveReportField(report, reportNumber, field);
        }
    }
}

}  // namespace kv
