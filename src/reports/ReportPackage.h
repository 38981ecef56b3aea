#pragma once

#include <QString>

namespace kv {

class ReportEngine;
struct EntryServiceSettings;
struct Pool;

// The reports a package can hold, numbered 1 to 16 as in the report settings.
inline constexpr int kPackageReports = 16;

// Builds the report package in one run, on the engine's running medium: every report the pool's
// package selection holds, in report order, each through its own writer (CreateReport). On
// paper one document: the cover page, then each report from a new page in its own orientation.
// As web pages: the package folder ("reportpackage", or "website" while the run's SiteRun is -1)
// emptied of report pages, the Tournament Entry page copied in when the entry page belongs in the
// package, the reports, then the index page last, so that the run's ReportFilePath is the index
// (in a site build the home page, code "WS", comes after it).
//
// The caller sets the run: PackageRun "Y", PaperMode, OutputChoice, SiteRun; on paper the
// document is started (and closed afterwards) by the caller, as RunReport does. Reports that
// cannot run are skipped with their message; a report that fails, or Cancel in the working
// window, ends the package after that report. Afterwards ReportStatus is "W" when the last
// page was written, "Y" otherwise; run.PackageFlags holds the reports that were written (the
// pool's own selection is never changed).
void GenerateReportPackage(ReportEngine& engine);

// The writer of "RP": the package's index page (HTML) or cover page (paper) listing the reports
// of run.PackageFlags, on HTML with the Tournament Entry row first when the pool puts the entry
// page in the package. Each link leads to page 1 of its report.
void WriteReportPackage(ReportEngine& engine);

// The address of the Tournament Entry row: the hosted entry page for the "S" web method, the
// copied page "tournamententry" + extension for "B" and "A"; "" for any other method.
QString PackageEntryAddress(const Pool& pool, const EntryServiceSettings& service, const QString& extension);

}  // namespace kv
