/*
 * Builds a fixed table of report rows once, in the constructor, and answers lookups against it by
 * code, standings type or report number. Report issues attach their writers to it afterwards
 * through RegisterWriter. The two free functions read a report's stored title and orientation flag
 * from a ReportRecord, using the entry's number or orientation index to pick the slot.
 */
#include "reports/ReportCatalogue.h"

#include "core/ReportRecord.h"

namespace kv {

ReportCatalogue::ReportCatalogue() {
    using K = ReportKind;
    struct Row {
        const char* code;
        const char* type;
        ReportKind kind;
        const char* title;
        int number;
        int index;
        const char* base;
        int orientation;
        bool needsPlayers;
    };
    // Entries keep this order, and lookups return the first matching row. TE and WS both carry
    // number 0 and index -1.
    static const Row rows[] = {
        {"PS", "", K::Bracket, "Tournament Pick Sheet", 1, 0, "tournamentpicksheet", kBracketOrientation, false},
        {"ST", "C", K::Tabular, "Current Standings", 2, 1, "currentstandings", kOrientCurrentStandings, true},
        {"ST", "P", K::Tabular, "Projected Standings", 3, 2, "projectedstandings", kOrientProjectedStandings, true},
        {"ST", "A", K::Tabular, "Configurable Standings", 4, 3, "configurablestandings", kOrientConfigurableStandings,
         true},
        {"PL", "", K::Tabular, "Player Listing", 5, 4, "playerlisting", kOrientPlayerListing, true},
        {"PP", "", K::Bracket, "Player Picks", 6, 5, "playerpicks", kBracketOrientation, true},
        {"TR", "", K::Bracket, "Tournament Results", 7, 6, "tournamentresults", kBracketOrientation, false},
        {"SU", "", K::Tabular, "Champions Summary", 8, 7, "championssummary", kOrientChampionsSummary, true},
        {"F4", "", K::Tabular, "Tournament Scenarios", 9, 8, "tournamentscenarios", kOrientTournamentScenarios, true},
        {"TH", "", K::Tabular, "Tournament History", 10, 9, "tournamenthistory", kOrientTournamentHistory, false},
        {"TS", "", K::Tabular, "Tournament Summary", 11, 10, "tournamentsummary", kOrientTournamentSummary, true},
        {"PX", "", K::Tabular, "Player Summary", 12, 11, "playersummary", kOrientPlayerSummary, true},
        {"BF", "", K::Tabular, "Player Scenarios", 13, 12, "playerscenarios", kOrientPlayerScenarios, true},
        {"RU", "", K::Text, "Tournament Rules", 14, 13, "tournamentrules", kOrientRules, false},
        {"PZ", "", K::Text, "Tournament Prizes", 15, 14, "tournamentprizes", kOrientPrizes, false},
        {"NW", "", K::Text, "Tournament News", 16, 15, "tournamentnews", kOrientNews, false},
        {"RP", "", K::Package, "Report Package", kReportPackage, 16, "reportpackage", kOrientReportPackage, false},
        {"TE", "", K::Bracket, "", 0, -1, "tournamententry", kNoOrientation, false},
        {"WS", "", K::SiteHome, "", 0, -1, "", kNoOrientation, false},
    };
    for (const Row& r : rows) {
        ReportEntry e;
        e.code = r.code;
        e.standingsType = r.type;
        e.kind = r.kind;
        e.defaultTitle = r.title;
        e.reportNumber = r.number;
        e.reportIndex = r.index;
        e.baseName = r.base;
        e.orientationIndex = r.orientation;
        e.needsPlayers = r.needsPlayers;
        // Only the report package is kept out of export files.
        e.exportable = e.code != "RP";
        // TE and WS, the rows without a report number, are left off the menu.
        e.menuReport = e.code != "TE" && e.code != "WS";
        entries_.push_back(std::move(e));
    }
}

// Normalises the type before matching. Any code other than ST searches with an empty type, so
// Find("PS", "C") still gives the PS row. For ST, an empty or unknown type such as "X" becomes "A"
// and gives the configurable row. Returns null when no row has the code.
const ReportEntry* ReportCatalogue::Find(const QString& code, const QString& standingsType) const {
    // Any standings type but current and projected is the configurable one.
    const QString type = code != "ST" ? QString() : (standingsType == "C" || standingsType == "P" ? standingsType : "A");
    for (const ReportEntry& e : entries_)
        if (e.code == code && e.standingsType == type) return &e;
    return nullptr;
}

// Number 0 is skipped, so TE and WS can't be reached by number. kReportPackage gives the RP row.
const ReportEntry* ReportCatalogue::FindByNumber(int reportNumber) const {
    for (const ReportEntry& e : entries_)
        if (e.reportNumber != 0 && e.reportNumber == reportNumber) return &e;
    return nullptr;
}

// An unknown code changes nothing. Calling again for the same code replaces both writer and
// prepare on all its rows.
void ReportCatalogue::RegisterWriter(const QString& code, ReportWriter writer, ReportWriter prepare) {
    for (ReportEntry& e : entries_) {
        if (e.code != code) continue;
        e.writer = writer;
        e.prepare = prepare;
    }
}

// Checks only the first row of the code, which is enough because RegisterWriter sets every row of
// a code together. An unknown code gives false.
bool ReportCatalogue::HasWriter(const QString& code) const {
    for (const ReportEntry& e : entries_)
        if (e.code == code) return static_cast<bool>(e.writer);
    return false;
}

QString StoredReportTitle(const ReportRecord& report, const ReportEntry& entry) {
    if (entry.reportNumber == 0) return {};
    // Indexed by report number, not report index, so the package reads the slot at kReportPackage.
    return report.ReportTitles[entry.reportNumber].Trimmed();
}

QString ReportOrientationFlag(const ReportRecord& report, const ReportEntry& entry, bool singleSidedBracket) {
    int index = entry.orientationIndex;
    // Bracket reports have no slot of their own and read the single- or dual-bracket slot.
    // kNoOrientation and any out-of-range index give an empty flag instead of reading outside
    // PageOrientations.
    if (index == kBracketOrientation) index = singleSidedBracket ? kOrientSingleBrackets : kOrientDualBrackets;
    if (index < 0 || index >= kOrientCount) return {};
    return report.PageOrientations[static_cast<std::size_t>(index)].Trimmed();
}

}  // namespace kv
