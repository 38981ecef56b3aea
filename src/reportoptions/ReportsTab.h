#pragma once

#include <array>
#include <functional>

#include "reportoptions/FieldGrids.h"
#include "reportoptions/OptionTab.h"

namespace kv {

struct SetupRecord;

inline constexpr int kReportListCount = 17;

// Report number of the entry at a position of the report list (0..16): 1..16, then 99.
int ReportNumberAt(int position);
// The report list's entries, "Tournament Pick Sheet" to "Report Package".
const QStringList& ReportListEntries();

// The entries of the Tournament Summary sort list for a pool of poolSize teams: "None", the team
// name both ways, then each round played both ways.
QStringList SummarySortEntries(const SetupRecord& setup);

// Reports: per report its title, page usage, page breaks, players or places shown, the Player
// Listing filter, the Tournament Summary sort, the Player Picks strike-through, the pick sheet
// instructions, the column grids and the report package. The pick colours and the instructions'
// colour and font are style elements. Values are kept per report list position.
class ReportsTab : public OptionTab {
public:
    explicit ReportsTab(TabContext& ctx);

    std::array<QString, kReportListCount> titles;
    std::array<QString, kReportListCount> pageUsage;
    std::array<bool, kReportListCount> breakOn{};
    std::array<QString, kReportListCount> breakCount;
    std::array<int, kReportListCount> playersShown{};  // 0 all players, 1 only the first places
    std::array<QString, kReportListCount> placeCount;
    int filter = 0;  // PrintAll, PrintWhereInfo4, PrintWhereInfo5
    int yesNo4 = 0;
    int yesNo5 = 0;
    int summarySort = 1;
    bool strikeOut = false;
    QString instructions1;
    QString instructions2;
    int reportList = 0;
    // The package list: its entries (the titles when the list was filled) and check marks.
    QStringList packageEntries;
    std::array<bool, 16> package{};
    FieldGrids grids;
    // The grid cell a refusal concerns (grid, row, column); row 0 when none.
    struct Cell {
        int grid = 0, row = 0, column = 0;
    } refusedCell;

    // Shows the chosen report's frame at once (the window sets it): the validator switches the
    // list to the report concerned before each message.
    std::function<void()> showChosenReport;

    void Load() override;
    bool Save() override;
    std::optional<Refusal> Validate() override;
    void Defaults() override;
    void Controls(ControlVisitor& visitor) override;
    QString ValidationFailureText() const override;
    std::vector<PreviewId> Previews() const override { return {}; }
    std::vector<ControlState> States() const override;

    // The user chose a report in the list: its frame shows, with the note about reports that
    // this pool cannot run.
    void ReportChosen(int position);
    // The user chose a Player Listing filter option (the note about an undefined field).
    void FilterChosen(int option);
    // ItemCheck of package entry k; false when the check is refused (the entry goes back).
    bool PackageItemCheck(int k, bool checked);
    // The grid hooks: false refuses the edit.
    bool BeforeFieldEdit(int grid, int row, int column);
    void FieldEdited(int grid, int row, int column);

    bool HasHistoryFile() const;
    bool RoundByRound() const;

private:
    void FillFrom(const ReportRecord& r);
    void LoadPackageList();
    void ShowReport(int position);
    std::optional<Refusal> CheckCounts();
    std::optional<Refusal> CheckCount(int position, bool inForce, bool places);
    std::optional<Refusal> CheckPageUsage(int position);
    bool loadingPackageList_ = false;
};

}  // namespace kv
