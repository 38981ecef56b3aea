#pragma once

#include <QString>
#include <functional>

#include "output/ExportChoices.h"
#include "output/ExportFile.h"

namespace kv {

class ReportEngine;

// The export branch of a report run: the Export Properties window for the report's code, the
// export file's chooser, opening it with the XML prolog and root, the records the writer sends
// through the engine's export line, and after the job the closing root and the close. Install()
// puts it into the engine's hooks, which switches the export medium on.
class ReportExport {
public:
    explicit ReportExport(ReportEngine& engine);

    // Shows the Export Properties window modally over the choices (the program's window; a test
    // may answer for it).
    std::function<void(ExportChoices&)> showExportWindow;

    ExportFile& File() { return file_; }
    void Install();

    // Asks for the choices and the file and opens it; the run's ExportCancelled tells the outcome.
    void ExportReport(const QString& code);
    // After the job (jobRan: the dispatcher ran): the closing root of an XML file, then the close.
    // A file that could not be written ends the run unwritten, so nothing is handed over.
    void CloseExportFile(bool jobRan);

private:
    ReportEngine& engine_;
    ExportFile file_;
};

// The extension of an export type: "xml" for "X", "xls" for "E", "txt" otherwise.
QString ExportExtension(const QString& type);

}  // namespace kv
