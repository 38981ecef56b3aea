/*
 * Backs the Reports tab of the report options editor. Load copies the ReportRecord and the grids
 * into per-position working fields, Controls binds those fields to named controls, and States
 * works out which frames and count boxes are enabled. Validate checks the grids, the counts and
 * the pick colours, and Save writes everything back. Report numbers 1..16 and the package's number
 * map to list positions 0..16 through Position and ReportNumberAt, and every per-report array is
 * indexed by position. Each refusal first switches the list to the report concerned through
 * ShowReport, and loadingPackageList_ lets PackageItemCheck accept check marks quietly while the
 * package list is being filled.
 */
#include "reportoptions/ReportsTab.h"

#include <map>

#include "core/BracketCodes.h"
#include "core/Interface.h"
#include "core/NumericText.h"
#include "core/Pool.h"
#include "core/PoolDefaults.h"
#include "reportoptions/ReportOptionsEditor.h"

namespace kv {

namespace {

// Report numbers, not list positions, that have a page usage box; the loops in FillFrom, Save and
// Controls convert each of them through Position.
constexpr int kPageUsageReports[] = {2, 3, 4, 5, 8, 9, 10, 11, 13, 14, 15, 16, kReportPackage};
// Reports with a page-break check box and a players-per-page count.
constexpr int kBreakReports[] = {2, 3, 4, 5, 12, 13};
// Reports that can show all players or only the first places, with a place count.
constexpr int kPlaceReports[] = {2, 3, 9, 13};
// The package list holds the first 16 report list entries; the package itself, at position 16, is
// not one of them, so package index k matches list position k.
constexpr int kPackageEntries = 16;
// These positions serve both the report list and the package list, and RoundByRoundMessage and
// PackageItemCheck rely on that.
constexpr int kChampionsSummary = 7;    // list positions
constexpr int kTournamentScenarios = 8;
constexpr int kTournamentHistory = 9;
constexpr int kPlayerScenarios = 12;
constexpr int kPlayerPicks = 5;

const QString kNoHistory = "There is no history file associated with this type of tournament so the history report "
                           "will not be available.";

// Inverse of ReportNumberAt: report n sits at position n - 1 and the package at 16, e.g. report 13
// at position 12.
int Position(int reportNumber) { return reportNumber == kReportPackage ? 16 : reportNumber - 1; }

// Control names made from report numbers, kept for as long as the program runs.
const char* Name(const QString& name) {
    // std::map nodes never move on insertion, so pointers handed out for earlier names stay valid,
    // and a repeated name returns the same pointer.
    static std::map<QString, QByteArray> names;
    auto it = names.find(name);
    if (it == names.end()) it = names.emplace(name, name.toLatin1()).first;
    return it->second.constData();
}

// Fills %1 of a Latin-1 pattern with the report number, e.g. "TXT_Report%1Title" with 3 gives
// "TXT_Report3Title", and returns the cached pointer from Name.
const char* ReportName(const char* pattern, int reportNumber) {
    return Name(QString::fromLatin1(pattern).arg(reportNumber));
}

// Takes a list position. Only the three reports that cannot run for Round-by-Round entry give a
// message, and the empty string tells callers to go on.
QString RoundByRoundMessage(int position) {
    switch (position) {
        case kChampionsSummary:
            return "The Champions Summary report is not available for Round-by-Round tournaments.";
        case kTournamentScenarios:
            return "The Tournament Scenarios report is not available for Round-by-Round tournaments.";
        case kPlayerScenarios: return "The Player Scenarios report is not available for Round-by-Round tournaments.";
        default: return {};
    }
}

// The offset of the summary sort for the pool's size: twice the rounds it does not play.
int SkippedSortCodes(int poolSize) {
    // E.g. a first round of 3 skips rounds 1 and 2, so the offset covers codes 3 to 6, their
    // ascending and descending sorts; a first round of 0 skips nothing.
    const int first = PoolFirstBoardRound(poolSize);
    return first > 0 ? 2 * (first - 1) : 0;
}

}  // namespace

// Position 16 is the package, and every other position p is report p + 1; callers keep position
// within 0..16.
int ReportNumberAt(int position) { return position == 16 ? kReportPackage : position + 1; }

const QStringList& ReportListEntries() {
    static const QStringList entries{"Tournament Pick Sheet", "Current Standings",     "Projected Standings",
                                     "Configurable Standings", "Player Listing",       "Player Picks",
                                     "Tournament Results",     "Champions Summary",    "Tournament Scenarios",
                                     "Tournament History",     "Tournament Summary",   "Player Summary",
                                     "Player Scenarios",       "Tournament Rules",     "Tournament Prizes",
                                     "Tournament News",        "Report Package"};
    return entries;
}

QStringList SummarySortEntries(const SetupRecord& setup) {
    QStringList entries{"None", "Team Name (Ascending)", "Team Name (Descending)"};
    // A first round of 0 leaves only the three fixed entries.
    const int first = PoolFirstBoardRound(setup.PoolSize);
    if (first == 0) return entries;
    // Runs from the first round played to round 6; e.g. a first round of 4 adds rounds 4, 5 and 6,
    // giving nine entries in all. Round r's name is RoundNames[r - 1], right-trimmed.
    for (int r = first; r <= 6; ++r) {
        const QString name = RightTrimmed(setup.RoundNames[r - 1].Text());
        entries << name + " (Ascending)" << name + " (Descending)";
    }
    return entries;
}

ReportsTab::ReportsTab(TabContext& ctx) : OptionTab(ctx) {}

bool ReportsTab::HasHistoryFile() const { return !ctx_.pool.Template.HistoryFile.trimmed().isEmpty(); }

bool ReportsTab::RoundByRound() const { return ctx_.pool.Setup.EntryStyle.Is("Y"); }

// Copies a record into the working fields without touching the grids or the package marks; Load
// passes the stored record and Defaults passes a defaulted copy.
void ReportsTab::FillFrom(const ReportRecord& r) {
    strikeOut = r.StrikeWrongPicks.Is("Y");
    instructions1 = r.PickSheetInstructions[0].Trimmed();
    instructions2 = r.PickSheetInstructions[1].Trimmed();
    yesNo4 = ListIndexOrDefault(r.PlayerFilterInfo4, 2, 0);
    yesNo5 = ListIndexOrDefault(r.PlayerFilterInfo5, 2, 0);
    // Stored "5" and "4" select PrintWhereInfo5 and PrintWhereInfo4; any other value, such as the
    // "A" that Save writes, selects PrintAll.
    filter = r.PlayerFilter.Is("5") ? 2 : r.PlayerFilter.Is("4") ? 1 : 0;
    for (int n : kPlaceReports) {
        // Stored "C" means all players (0); any other value means only the first places (1).
        playersShown[Position(n)] = r.PlayerRows[n].Is("C") ? 0 : 1;
        placeCount[Position(n)] = QString::number(r.PlaceCount[n]);
    }
    for (int n : kBreakReports) {
        breakOn[Position(n)] = r.PageBreak[n].Is("Y");
        breakCount[Position(n)] = QString::number(r.BreakEvery[n]);
    }
    for (int n : kPageUsageReports) pageUsage[Position(n)] = QString::number(r.PageUsage[n]);
    // A stored code naming a round this pool does not play would select another round's entry:
    // it shows as the team name ascending.
    const int poolSize = ctx_.pool.Setup.PoolSize;
    int code = r.SummarySortCode;
    // E.g. with codes 3 to 6 skipped, a stored 5 becomes 1 before it is mapped to a list index.
    if (code >= 3 && code < 3 + SkippedSortCodes(poolSize)) code = 1;
    // The sort list's entry count bounds the mapped index, and 1, team name ascending, is passed
    // as the fallback.
    const int entries = static_cast<int>(SummarySortEntries(ctx_.pool.Setup).size());
    summarySort = ListIndexOrDefault(MapOptionColumnIndex(code, "I", poolSize), entries, 1);
    // Position p reads ReportTitles[ReportNumberAt(p)], so the package title comes from the
    // package's report number, not from index 17.
    for (int p = 0; p < kReportListCount; ++p) titles[p] = r.ReportTitles[ReportNumberAt(p)].Trimmed();
}

// The flag stays raised while the list refills, so PackageItemCheck accepts any ItemCheck raised
// meanwhile without messages or a change mark.
void ReportsTab::LoadPackageList() {
    loadingPackageList_ = true;
    packageEntries.clear();
    for (int k = 0; k < kPackageEntries; ++k) packageEntries << titles[k];
    const QString flags = ctx_.report.ReportPackageFlags.Text();
    // ReportPackageFlags must hold at least 16 characters; entry k is checked only for 'Y'.
    for (int k = 0; k < kPackageEntries; ++k) package[k] = flags.at(k) == 'Y';
    loadingPackageList_ = false;
}

// FillFrom runs first so an opening title override lands on freshly loaded titles, and
// LoadPackageList runs last so the package entries show that override.
void ReportsTab::Load() {
    FillFrom(ctx_.report);
    grids = SetupFieldGrids(ctx_.pool, ctx_.report);
    reportList = 0;
    const ReportOptionsOpening& opening = ctx_.opening;
    // The opening selection takes effect only while the dialog is loading, only when it was opened
    // on the Reports tab, and only when its position is in range.
    if (opening.startTab == "R" && ctx_.loading() && opening.reportIndex >= 0 &&
        opening.reportIndex < kReportListCount) {
        titles[opening.reportIndex] = opening.selectionTitle.trimmed();
        ReportChosen(opening.reportIndex);
    }
    LoadPackageList();
}

// Writes every working field back, but the returned flag reports changes only to the filter info
// lists, the summary sort and the grids.
bool ReportsTab::Save() {
    ReportRecord& r = ctx_.report;
    bool changed = false;
    r.StrikeWrongPicks.SetFlag(strikeOut);
    r.PickSheetInstructions[0].Set(instructions1);
    r.PickSheetInstructions[1].Set(instructions2);
    r.PlayerFilter.Set(filter == 2 ? "5" : filter == 1 ? "4" : "A");
    // The comparison comes before the assignments below, which would otherwise hide any
    // difference.
    if (r.PlayerFilterInfo4 != yesNo4 || r.PlayerFilterInfo5 != yesNo5) changed = true;
    r.PlayerFilterInfo4 = static_cast<int16_t>(yesNo4);
    r.PlayerFilterInfo5 = static_cast<int16_t>(yesNo5);
    const int code = MapOptionColumnIndex(summarySort, "O", ctx_.pool.Setup.PoolSize);
    if (code != r.SummarySortCode) changed = true;
    r.SummarySortCode = static_cast<int16_t>(code);
    for (int n : kPlaceReports) {
        r.PlayerRows[n].Set(playersShown[Position(n)] == 0 ? "C" : "P");
        // A box whose text NumberBoxValue cannot turn into a number leaves the stored count as it
        // was.
        if (const auto v = NumberBoxValue(placeCount[Position(n)])) r.PlaceCount[n] = *v;
    }
    for (int n : kBreakReports) {
        r.PageBreak[n].SetFlag(breakOn[Position(n)]);
        if (const auto v = NumberBoxValue(breakCount[Position(n)])) r.BreakEvery[n] = *v;
    }
    for (int n : kPageUsageReports)
        if (const auto v = NumberBoxValue(pageUsage[Position(n)])) r.PageUsage[n] = *v;
    if (ReadBackFieldGrids(grids, r)) changed = true;
    // Uses the same position-to-report mapping as FillFrom, so the package title goes back under
    // the package's report number.
    for (int p = 0; p < kReportListCount; ++p) r.ReportTitles[ReportNumberAt(p)].Set(titles[p]);
    QString flags;
    // One 'Y' or 'N' per package entry, 16 characters in package order, the form that
    // LoadPackageList reads.
    for (bool in : package) flags += in ? 'Y' : 'N';
    r.ReportPackageFlags.Set(flags);
    return changed;
}

// Selects the report in the list and, when the window has set the callback, shows its frame at
// once.
void ReportsTab::ShowReport(int position) {
    reportList = position;
    if (showChosenReport) showChosenReport();
}

// Checks the place count (places true) or the players-per-page count of the report at position;
// inForce says whether the report uses that box under its current settings.
std::optional<Refusal> ReportsTab::CheckCount(int position, bool inForce, bool places) {
    QString& text = places ? placeCount[position] : breakCount[position];
    double value = 0;
    const bool numeric = ParseNumericText(text, &value);
    // Players per page from 1, places above 0; a place count that would be stored as 0 is
    // refused with the range message too.
    const bool inRange = numeric && value <= 9999 && (places ? value > 0 && *NumberBoxValue(text) >= 1 : value >= 1);
    if (!inForce) {
        // Not used by the report: a value it could not store is quietly put right.
        if (!inRange) text = places ? "10" : "100";
        return std::nullopt;
    }
    if (inRange) return std::nullopt;
    // The report is shown before the refusal is returned, so its control is on screen along with
    // the message.
    ShowReport(position);
    const int n = ReportNumberAt(position);
    const char* control = places ? ReportName("TXT_Report%1PlaceCount", n) : ReportName("TXT_Report%1BreakCount", n);
    if (places)
        return Refusal{numeric ? "Number of places must be greater than 0 and less than 9999."
                               : "Number of places must be numeric.",
                       control};
    return Refusal{numeric ? "Number of players must be greater than 0 and less than 9999."
                           : "Number of players must be numeric.",
                   control};
}

std::optional<Refusal> ReportsTab::CheckPageUsage(int position) {
    const int n = ReportNumberAt(position);
    auto refusal = CheckNumberBox(pageUsage[position], ReportName("TXT_Report%1PageUsage", n), 1, 100,
                                  "Page usage % must be numeric.", "Page usage % must be between 1 and 100.");
    if (refusal) ShowReport(position);
    return refusal;
}

// Runs the checks in a fixed order and returns the first refusal. The package's page usage is
// checked before report 9's place count, so the report shown is the earliest failure in this
// order, not the lowest number.
std::optional<Refusal> ReportsTab::CheckCounts() {
    const auto all = [&](int n) { return playersShown[Position(n)] == 0; };
    for (int n : {2, 3}) {
        // For reports 2 and 3 the break count matters only when breaks are on and all players are
        // shown, and the place count only when just the first places are shown.
        if (auto r = CheckCount(Position(n), breakOn[Position(n)] && all(n), false)) return r;
        if (auto r = CheckCount(Position(n), !all(n), true)) return r;
    }
    for (int n : {4, 5})
        if (auto r = CheckCount(Position(n), breakOn[Position(n)], false)) return r;
    for (int n : {2, 3, 4, 5, 8, 9, 10, 11, kReportPackage})
        if (auto r = CheckPageUsage(Position(n))) return r;
    // Report 9 has a place count but no break count, report 12 has a break count only, and report
    // 13 has both, ruled as for reports 2 and 3.
    if (auto r = CheckCount(Position(9), !all(9), true)) return r;
    if (auto r = CheckCount(Position(12), breakOn[Position(12)], false)) return r;
    if (auto r = CheckCount(Position(13), breakOn[Position(13)] && all(13), false)) return r;
    if (auto r = CheckCount(Position(13), !all(13), true)) return r;
    for (int n : {13, 14, 15, 16})
        if (auto r = CheckPageUsage(Position(n))) return r;
    return std::nullopt;
}

// Checks the grids first, then the counts, then the pick colours, and the first refusal wins;
// refusedCell is reset so a cell from an earlier refusal is not reported again.
std::optional<Refusal> ReportsTab::Validate() {
    refusedCell = {};
    for (FieldGrid& grid : grids) {
        const int position = grid.index;  // grid k belongs to report k + 1
        // The callback lets ValidateFieldGrid switch the list to this grid's report.
        if (auto r = ValidateFieldGrid(grid, ctx_.iface, [&] { ShowReport(position); })) {
            refusedCell = {grid.index, r->row, r->column};
            // The refusal names the grid control by its index, e.g. "ReportFields(4)", and
            // refusedCell keeps the row and column for the window.
            return Refusal{r->message, Name(QString("ReportFields(%1)").arg(grid.index))};
        }
    }
    if (auto r = CheckCounts()) return r;
    const auto& lists = ctx_.styles.colorLists;
    const auto& custom = ctx_.styles.customColors;
    const ColorSetting picks[] = {ColorCorrectPick, ColorWrongPick, ColorNotPlayed};
    // Each of the three pairs is compared once: correct/wrong, correct/not played and wrong/not
    // played.
    for (int a = 0; a < 3; ++a) {
        for (int b = a + 1; b < 3; ++b) {
            const int la = lists[picks[a]];
            const int lb = lists[picks[b]];
            // Two equal entries below kColorCustom clash. Two Custom entries clash only when their
            // custom colours are also equal, so two Custom entries with different colours pass.
            const bool same = la == lb && (la < kColorCustom || custom[picks[a]] == custom[picks[b]]);
            if (!same) continue;
            // Shows Player Picks, position 5, before refusing; the refusal names no control.
            ShowReport(kPlayerPicks);
            return Refusal{"Correct/Wrong/Not Played colors must be different.", {}};
        }
    }
    return std::nullopt;
}

// Works on a copy of the current record, so fields the default setters leave alone keep their
// values and nothing is written to ctx_.report.
void ReportsTab::Defaults() {
    // The new pool's settings, with the layouts of the summaries for this pool's size.
    ReportRecord d = ctx_.report;
    SetReportTabDefaults(d);
    SetDefaultColumnLayouts(d, ctx_.pool.Setup);
    SetSummaryLayoutsForSize(d, ctx_.pool.Setup.PoolSize);
    FillFrom(d);
    FillFieldGrids(grids, d);
    // Only colour settings whose tab letter is 'R' are reset here. Each custom colour follows its
    // list entry through DefaultCustomColor.
    for (int k = 0; k < kColorSettingCount; ++k) {
        const auto setting = static_cast<ColorSetting>(k);
        if (ColorInfo(setting).tab != 'R') continue;
        ctx_.styles.colorLists[k] = ColorIndexField(d, setting);
        ctx_.styles.customColors[k] = DefaultCustomColor(ctx_.styles.colorLists[k], ctx_.colors);
    }
    ctx_.styles.fonts[FontInstructions] = ToWorkingFont(d.ReportStyle.Instructions);
    // The package: every report this pool can run.
    loadingPackageList_ = true;
    packageEntries.clear();
    for (int k = 0; k < kPackageEntries; ++k) {
        packageEntries << titles[k];
        package[k] = true;
    }
    if (!HasHistoryFile()) package[kTournamentHistory] = false;
    if (RoundByRound())
        for (int k : {kChampionsSummary, kTournamentScenarios, kPlayerScenarios}) package[k] = false;
    loadingPackageList_ = false;
}

// Control names are built per report number, e.g. "Report2Break", and stay valid because
// ReportName caches them.
void ReportsTab::Controls(ControlVisitor& v) {
    v.Check("CB_StrikeOut", strikeOut);
    v.Text("Instructions1", instructions1, 50);
    v.Text("Instructions2", instructions2, 50);
    v.Options({"PrintAll", "PrintWhereInfo4", "PrintWhereInfo5"}, filter);
    static const QStringList yesNo{"Yes", "No"};
    v.List("YesNoInfo4", yesNo4, yesNo);
    v.List("YesNoInfo5", yesNo5, yesNo);
    for (int n : kPlaceReports) {
        v.Options({ReportName("Report%1AllPlayers", n), ReportName("Report%1AllPlaces", n)}, playersShown[Position(n)]);
        v.Text(ReportName("TXT_Report%1PlaceCount", n), placeCount[Position(n)], 4);
    }
    for (int n : kBreakReports) {
        v.Check(ReportName("Report%1Break", n), breakOn[Position(n)]);
        v.Text(ReportName("TXT_Report%1BreakCount", n), breakCount[Position(n)], 4);
    }
    for (int n : kPageUsageReports) v.Text(ReportName("TXT_Report%1PageUsage", n), pageUsage[Position(n)], 3);
    // The sort list's entries depend on the pool's size, so they are rebuilt on each visit.
    v.List("SummarySort", summarySort, SummarySortEntries(ctx_.pool.Setup));
    v.List("ReportList", reportList, ReportListEntries());
    for (int p = 0; p < kReportListCount; ++p) v.Text(ReportName("TXT_Report%1Title", ReportNumberAt(p)), titles[p], 25);
}

QString ReportsTab::ValidationFailureText() const {
    return "An error has been encountered trying to validate the report information.";
}

// Only the chosen report's frame gets true in the third field; every other state passes true there
// and uses the second field for enabling.
std::vector<ControlState> ReportsTab::States() const {
    std::vector<ControlState> states;
    for (int p = 0; p < kReportListCount; ++p)
        states.push_back({QString("Report%1Frame").arg(ReportNumberAt(p)), true, p == reportList, {}});
    const auto enable = [&](const QString& name, bool on) { states.push_back({name, on, true, {}}); };
    const auto counts = [&](int n, const char* kind, bool on) {
        enable(QString("TXT_Report%1%2Count").arg(n).arg(kind), on);
        enable(QString("Report%1%2CountUpDown").arg(n).arg(kind), on);
    };
    // For reports 2, 3 and 13 the break check box is enabled only when all players are shown, its
    // count only when it is also checked, and the place count only when just the first places are
    // shown. Each count has a text box and an up-down control.
    for (int n : {2, 3, 13}) {
        const bool all = playersShown[Position(n)] == 0;
        enable(QString("Report%1Break").arg(n), all);
        counts(n, "Break", all && breakOn[Position(n)]);
        counts(n, "Place", !all);
    }
    for (int n : {4, 5, 12}) counts(n, "Break", breakOn[Position(n)]);
    counts(9, "Place", playersShown[Position(9)] == 1);
    enable("YesNoInfo4", filter == 1);
    enable("YesNoInfo5", filter == 2);
    // Info fields 4 and 5 take PlayerInfoCaptions[3] and [4], shown after "Print where: ".
    for (int field : {4, 5}) {
        const QString caption = ctx_.pool.Setup.PlayerInfoCaptions[static_cast<std::size_t>(field - 1)].Trimmed();
        states.push_back({QString("PrintWhereInfo%1").arg(field), true, true, "Print where: " + caption});
    }
    return states;
}

void ReportsTab::ReportChosen(int position) {
    // An out-of-range position leaves the list as it is and shows no message.
    if (position < 0 || position >= kReportListCount) return;
    reportList = position;
    if (RoundByRound()) {
        const QString message = RoundByRoundMessage(position);
        if (!message.isEmpty()) ctx_.iface.ShowMessage(message);
    }
    if (position == kTournamentHistory && !HasHistoryFile()) ctx_.iface.ShowMessage(kNoHistory);
}

// Options 1 and 2 are PrintWhereInfo4 and PrintWhereInfo5, whose captions sit at indices 3 and 4
// (option + 2); PrintAll and out-of-range options give no note.
void ReportsTab::FilterChosen(int option) {
    if (option < 1 || option > 2) return;
    const QString caption = ctx_.pool.Setup.PlayerInfoCaptions[static_cast<std::size_t>(option + 2)].Trimmed();
    // Only the exact trimmed caption "(Not used)" brings up the note; the option stays chosen
    // either way.
    if (caption != "(Not used)") return;
    ctx_.iface.ShowMessage(
        "This field currently has no defintion.  You can select this as your criteria but this data will not be "
        "printed on the report as it has not been defined.  To do so, go to the Players tab in the options dialog.");
}

// Returns true when the check is accepted; a false return leaves package[k] unchanged so the
// window can put the mark back.
bool ReportsTab::PackageItemCheck(int k, bool checked) {
    if (k < 0 || k >= kPackageEntries) return false;
    // While the dialog or the package list is loading, the check is stored with no refusal and no
    // change mark.
    if (ctx_.loading() || loadingPackageList_) {
        package[k] = checked;
        return true;
    }
    // Only checking is refused; unchecking an unavailable report is always accepted.
    if (checked && k == kTournamentHistory && !HasHistoryFile()) {
        ctx_.iface.ShowMessage(kNoHistory);
        return false;
    }
    if (checked && RoundByRound()) {
        const QString message = RoundByRoundMessage(k);
        if (!message.isEmpty()) {
            ctx_.iface.ShowMessage(message);
            return false;
        }
    }
    package[k] = checked;
    ctx_.markChanged();
    return true;
}

bool ReportsTab::BeforeFieldEdit(int grid, int row, int column) {
    if (grid < 0 || grid >= kFieldGridCount) return false;
    // ValidateFieldEdit's result is inverted before it is returned, and a grid index out of range
    // is refused outright.
    return !ValidateFieldEdit(grids[grid], row, column, ctx_.iface, ctx_.opening.confirmScenarioField);
}

void ReportsTab::FieldEdited(int grid, int row, int column) {
    // Out-of-range grids are ignored; otherwise AfterFieldEdit updates the grid and the dialog is
    // marked changed.
    if (grid < 0 || grid >= kFieldGridCount) return;
    AfterFieldEdit(grids[grid], row, column);
    ctx_.markChanged();
}

}  // namespace kv
