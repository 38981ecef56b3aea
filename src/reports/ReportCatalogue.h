#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace kv {

class ReportEngine;
struct ReportRecord;

// A report writer: produces the report of the running code (HTML pages, paper pages or export
// rows, by the run's PaperMode and OutputChoice) through the engine it is handed. A failure
// shows the writer's own message and sets the run's ReportStatus to "Y".
using ReportWriter = std::function<void(ReportEngine&)>;

// What shape a report has on its pages.
enum class ReportKind {
    Bracket,   // the bracket-shaped reports and the entry page
    Tabular,   // tables of players, teams or years
    Text,      // rules, prizes, news
    Package,   // the report package's index or cover page
    SiteHome,  // the web site's home page
};

// One row of the report catalogue. Reports with a report number keep a title, an orientation
// flag and a package flag in the pool's report settings; TE and WS have none.
struct ReportEntry {
    QString code;           // the two-letter ReportCode
    QString standingsType;  // "C", "P" or "A" for the three ST rows, else ""
    ReportKind kind;
    QString defaultTitle;   // what a new pool stores as the title; "" for TE and WS
    int reportNumber = 0;   // 1-16, 99 for the report package; 0 for TE and WS
    int reportIndex = -1;   // the report options' index: number - 1, 16 for the package; -1 none
    QString baseName;       // file name of page 1 without the extension; "" for WS
    // The ReportFields::PageOrientations entry of the report; kBracketOrientation: the single- or
    // dual-sided bracket flag by the bracket style; kNoOrientation for TE and WS.
    int orientationIndex = -1;
    bool needsPlayers = false;  // refused while the pool has no players
    bool exportable = true;     // RP cannot go to an export file
    bool menuReport = true;     // TE and WS are written only by the web side, never from the menu
    // Filled by the report issues (RegisterWriter); empty until the report is part of the
    // program, which keeps its commands switched off.
    ReportWriter writer;
    // A calculation the dispatcher runs before the writer (the pick distribution of TS).
    ReportWriter prepare;
};

inline constexpr int kBracketOrientation = -2;
inline constexpr int kNoOrientation = -1;

// The catalogue of every report: one table, the same for every run; the program keeps one and
// each report issue registers its writer into it.
class ReportCatalogue {
public:
    ReportCatalogue();

    // The row of a code; for ST the row of the standings type ("C", "P", any other configurable).
    const ReportEntry* Find(const QString& code, const QString& standingsType = {}) const;
    const ReportEntry* FindByNumber(int reportNumber) const;
    const std::vector<ReportEntry>& Entries() const { return entries_; }

    // Puts writer on every row of code (the three ST rows share one). prepare runs before it.
    void RegisterWriter(const QString& code, ReportWriter writer, ReportWriter prepare = {});
    bool HasWriter(const QString& code) const;

private:
    std::vector<ReportEntry> entries_;
};

// The report's stored title, trimmed ("" for TE, WS and unknown codes).
QString StoredReportTitle(const ReportRecord& report, const ReportEntry& entry);

// The report's "L"/"P" flag; bracket reports take the single-sided or the dual-sided flag as the
// output's bracket style reads (SingleSidedBracket). Empty for reports without a flag.
QString ReportOrientationFlag(const ReportRecord& report, const ReportEntry& entry, bool singleSidedBracket);

}  // namespace kv
