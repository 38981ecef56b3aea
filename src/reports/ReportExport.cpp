/*
 * Adds the export medium to the report engine and takes an export run from its choices to a closed
 * file. Install points the engine's exportReport, closeExportFile and writeExportLine hooks here,
 * so the runner calls ExportReport before the job, the writer's lines go into file_, and
 * CloseExportFile ends the file. ExportReport fills the engine's exportSettings, which
 * CloseExportFile reads again for the XML root name.
 */
#include "reports/ReportExport.h"

#include "core/AppContext.h"
#include "core/ReportRun.h"
#include "reports/ExportFieldList.h"
#include "reports/ReportEngine.h"

namespace kv {

QString ExportExtension(const QString& type) {
    if (type == QLatin1String("X")) return QStringLiteral("xml");
    if (type == QLatin1String("E")) return QStringLiteral("xls");
    return QStringLiteral("txt");
}

ReportExport::ReportExport(ReportEngine& engine)
    : engine_(engine), file_(engine.Context(), engine.Context().paperRun) {}

void ReportExport::Install() {
    file_.owner = engine_.owner;
    engine_.hooks.exportReport = [this](const QString& code) { ExportReport(code); };
    engine_.hooks.closeExportFile = [this](bool jobRan) { CloseExportFile(jobRan); };
    engine_.writeExportLine = [this](const QString& line) { file_.WriteLine(line); };
}

void ReportExport::ExportReport(const QString& code) {
    AppContext& ctx = engine_.Context();
    ReportRun& run = ctx.report;
    run.ExportReportCode = code;
    // Reset first: the runner reads ExportCancelled as this call's only outcome, so an earlier
    // run's cancel must not carry over.
    run.ExportCancelled = "N";
    ExportChoices choices(ctx, run, LoadExportFields(ctx.pool, code, run.StandingsType));
    if (showExportWindow) showExportWindow(choices);
    // With no window hooked, or choices left unstored, the export counts as cancelled.
    if (!choices.Stored()) run.ExportCancelled = "Y";
    if (run.ExportCancelled == "Y") {
        ctx.iface.SetMousePointer(PointerDefault);
        return;
    }
    ExportSettings& settings = engine_.exportSettings;
    settings.Type = ctx.settings.ExportType;
    settings.Delimiter = ctx.settings.ExportDelimiter;
    settings.TextSeparator = ctx.settings.ExportTextSeparator;
    settings.Fields = choices.fields;
    settings.FieldGames = choices.fieldGames;
    settings.ObjectName = choices.ObjectName();

    // Cleared before the chooser, so the test below sees only this chooser's answer.
    run.OutputFileCancelled = "N";
    file_.owner = engine_.owner;
    file_.SelectExportFile(ExportExtension(settings.Type));
    if (engine_.hooks.repaintMainWindow) engine_.hooks.repaintMainWindow();
    // A cancelled chooser and a file that fails to open both end as a cancelled export.
    if (run.OutputFileCancelled == "Y" || !file_.OpenExportFile(settings.Type == QLatin1String("X"))) {
        run.ExportCancelled = "Y";
        ctx.iface.SetMousePointer(PointerDefault);
        return;
    }
    // The root opened here uses the same ObjectName that CloseExportFile closes it with.
    if (settings.Type == QLatin1String("X")) {
        file_.WriteLine(QStringLiteral("<?xml version=\"1.0\"?>"));
        file_.WriteLine("<" + XmlTagName(settings.ObjectName) + ">");
    }
}

void ReportExport::CloseExportFile(bool jobRan) {
    const ExportSettings& settings = engine_.exportSettings;
    // The root closes only when the job ran on an open XML file, so a file the job never wrote
    // gets no closing tag.
    if (jobRan && file_.IsOpen() && settings.Type == QLatin1String("X"))
        file_.WriteLine("</" + XmlTagName(settings.ObjectName) + ">");
    if (!file_.CloseExportFile()) engine_.Context().report.ReportStatus = "Y";
}

}  // namespace kv
