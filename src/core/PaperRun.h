#pragma once

#include <QString>
#include <functional>

namespace kv {

// What the paper layer (print, preview, PDF, report documents) reads and writes of a report run.
// The report engine's run state takes these values over; the paper layer is handed this part.
struct PaperRun {
    QString ReportCode;               // two-letter report code
    QString StandingsType;            // "C", "P" or "A" with ST
    QString ReportTitle;              // the document's name and the page title
    QString ReportOrientation = "P";  // "L" or "P": the report's own orientation
    QString ReportStatus = "N";       // "N" running, "Y" failed or cancelled, "W" written
    int OutputChoice = 0;             // 2 export, 3 mail, 5 print, 6 preview, 7 PDF, ...
    // The document's orientation when the run began ("L" or "P"), put back after it.
    QString SavedOrientation = "P";
    // While a report is laid out again for the orientation chosen in the print dialog ("L" or
    // "P"): every page takes it, whatever the report's own.
    QString PrintOrientation;
    // The file of the last save dialog of a report document, a PDF or an export.
    QString OutputFilePath;
    QString OutputFileCancelled = "N";
    // The files of the run that upload and mail send: a file, or a folder and file name patterns
    // with "*" ("folder/base*.html"), several of them separated by ";" ("folder/base*.html;basejump.js").
    QString UploadFileSpec;
    // Offers to upload the file just made; -1 when it was uploaded. Installed by the upload
    // side of the program; without it nothing is offered.
    std::function<int()> OfferFtpUpload;
    // Shows the ended document in the main window's preview (output 6); installed with the
    // preview.
    std::function<void()> ShowPreview;
};

}  // namespace kv
