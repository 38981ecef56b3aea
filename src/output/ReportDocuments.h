#pragma once

#include <QString>
#include <functional>

#include "core/PaperRun.h"

class QObject;

namespace kv {

struct AppContext;

// The finished paper document leaving the program: saved as a report document (.kvd), opened
// again into the preview, or converted to a PDF file with the upload offer and the reader.
//
// How a caller uses it: the report run asks SelectPdfFile before a PDF run (stopping when
// OutputFileCancelled is "Y") and CreatePdf(OutputFilePath, -1) after it; the mail command
// calls CreatePdf(file, 0) and stops when ReportStatus is then "Y". The preview's buttons and
// Reports > Open Report File call SaveReportFile and OpenReportFile.
class ReportDocuments {
public:
    ReportDocuments(AppContext& ctx, PaperRun& run);

    void SelectReportFile();
    void SelectPdfFile();
    void SaveReportFile();
    void OpenReportFile();
    void CreatePdf(const QString& file, int open);

    // The window the dialogs belong to.
    QObject* owner = nullptr;
    // Repaints the main window after a dialog closed.
    std::function<void()> repaint;
    // Whether the preview is on, and how it is entered (OpenReportFile switches to it) or shown
    // again with a new document.
    std::function<bool()> previewOn;
    std::function<void()> showPreview;
    std::function<void()> documentReplaced;

private:
    QString StartFolder() const;
    // proposedName (without the extension): the file the chooser proposes in its start folder.
    QString AskSaveFile(const QString& title, const QString& filter, const QString& extension,
                        const QString& proposedName = {});

    AppContext& ctx_;
    PaperRun& run_;
};

// Offers the upload of the file just made (the run's OfferFtpUpload); when it was uploaded and the
// pool's FTP settings launch after uploading, opens the related web address + "/" + the file's
// name in the browser and answers true. Otherwise (or when the address is not http or https,
// which is said) the caller opens its local copy.
bool OpenUploadedCopy(AppContext& ctx, PaperRun& run, const QString& localPath);

// File > Page Setup: the page setup dialog over the paper document's paper, orientation and
// margins, which the next paper report uses; the setup chosen goes into the preferences.
void ShowPageSetup(AppContext& ctx, QObject* owner);

}  // namespace kv
