#include "bracketreports/ReportWriters.h"

#include "bracketreports/PickSheetReport.h"
#include "reports/PlayerReports.h"
#include "reports/PlayerSummaryReport.h"
#include "reports/ReportPackage.h"
#include "reports/ReportEngine.h"
#include "reports/StandingsReport.h"
#include "reports/SummaryReports.h"
#include "reports/TournamentTextReport.h"

namespace kv {

// Every report writer of the program, one line each:
//     engine.RegisterWriter("PL", WritePlayerListingReport);
// The three standings share "ST"; the Tournament Scenarios ("F4") register the standings writer
// too, which writes one scenario a call; "TS" passes its pick distribution as the second step.
// The report package's builder joins as engine.hooks.generateReportPackage, export and mail as
// engine.hooks.exportReport / closeExportFile and sendMail. A report's Reports menu item, and the
// Print buttons that run it, are switched on by its line.
void RegisterReportWriters(ReportEngine& engine) {
    engine.RegisterWriter("ST", WriteStandingsReport);
    engine.RegisterWriter("F4", WriteStandingsReport);
    engine.RegisterWriter("PL", WritePlayerListingReport);
    engine.RegisterWriter("BF", WritePlayerScenariosReport);
    engine.RegisterWriter("SU", WriteChampionsSummaryReport);
    engine.RegisterWriter("TS", WriteTournamentSummaryReport, CountPickDistributionStep);
    engine.RegisterWriter("TH", WriteTournamentHistoryReport);
    engine.RegisterWriter("PX", WritePlayerSummaryReport);
    engine.RegisterWriter("PS", WritePickSheetReport);
    engine.RegisterWriter("TR", WritePickSheetReport);
    engine.RegisterWriter("PP", WritePickSheetReport);
    // The entry page has no menu item: the Deploy via Web wizard and the report package run it.
    engine.RegisterWriter("TE", WritePickSheetReport);
    engine.RegisterWriter("RU", WriteTournamentTextReport);
    engine.RegisterWriter("PZ", WriteTournamentTextReport);
    engine.RegisterWriter("NW", WriteTournamentTextReport);
    engine.RegisterWriter("RP", WriteReportPackage);
}

}  // namespace kv
