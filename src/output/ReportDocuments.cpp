/*
 * Moves the shared paper document out of the program: a save chooser records the chosen path in
 * the run, and the document is then saved as a report, loaded back, or written as a PDF that may
 * be uploaded and opened. Each document file step runs with the document's error callback
 * detached, so only the program's own message reaches the user, built from the document's last
 * error. The run carries the chosen path and the cancelled and failed flags between calls. For
 * that reason SaveReportFile resets OutputFileCancelled before asking. Optional callbacks let the
 * window repaint and enter or refresh the preview.
 */
#include "output/ReportDocuments.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

#include "core/AppContext.h"
#include "core/FileErrors.h"
#include "core/FolderNames.h"
#include "core/LineEnds.h"
#include "output/PageSetupPreferences.h"
#include "output/PaperReport.h"
#include "platform/PathNames.h"

namespace kv {

namespace {

const QString kReportFilter = QStringLiteral("Report Files (*.kvd)|*.kvd|All Files (*.*)|*.*");
const QString kPdfFilter = QStringLiteral("PDF Files (*.pdf)|*.pdf|All Files (*.*)|*.*");

// While the program reports a failure of its own, the document's error event stays quiet.
class QuietDocument {
public:
    // The constructor moves the callback out and clears it, and the destructor moves it back, so
    // it is restored on every exit from the scope, early returns included.
    explicit QuietDocument(PaperDocument& doc) : doc_(doc), saved_(std::move(doc.onError)) { doc_.onError = nullptr; }
    ~QuietDocument() { doc_.onError = std::move(saved_); }

private:
    PaperDocument& doc_;
    std::function<void()> saved_;
};

}  // namespace

ReportDocuments::ReportDocuments(AppContext& ctx, PaperRun& run) : ctx_(ctx), run_(run) {}

// Order of preference: the folder of the last output file if it still exists, then the pool file's
// folder when the pool is saved under an absolute path, then the user's Documents folder.
QString ReportDocuments::StartFolder() const {
    const QString last = run_.OutputFilePath.trimmed();
    if (!last.isEmpty() && QFileInfo(last).absoluteDir().exists()) return QFileInfo(last).absolutePath();
    if (ctx_.pool.PoolPath != kUntitledPool && QFileInfo(ctx_.pool.PoolPath).isAbsolute())
        return QFileInfo(ctx_.pool.PoolPath).absolutePath();
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString ReportDocuments::AskSaveFile(const QString& title, const QString& filter, const QString& extension,
                                     const QString& proposedName) {
    // The pointer is restored after the dialog, except that a default pointer becomes the
    // hourglass, because the work that follows the choice runs busy.
    const int pointer = ctx_.iface.MousePointer();
    ctx_.iface.SetMousePointer(PointerDefault);
    const QString start =
        proposedName.isEmpty() ? StartFolder() : QDir(StartFolder()).filePath(SafeFolderName(proposedName) + extension);
    QString path = ctx_.iface.ShowSaveDialog(owner, filter, title, start, 1);
    ctx_.iface.SetMousePointer(pointer == PointerDefault ? PointerHourglass : pointer);
    if (path.isEmpty()) {
        // Cancel is reported only through this flag; OutputFilePath keeps its earlier value.
        run_.OutputFileCancelled = "Y";
        return {};
    }
    // A name typed without an extension gets the kind's own.
    if (QFileInfo(path).suffix().isEmpty()) path += extension;
    run_.OutputFilePath = path;
    return path;
}

void ReportDocuments::SelectReportFile() {
    AskSaveFile("Save Report As", kReportFilter, ".kvd");
}

void ReportDocuments::SelectPdfFile() {
    // The report's title names the file the chooser proposes.
    const QString path = AskSaveFile("Save PDF File As", kPdfFilter, ".pdf", run_.ReportTitle.trimmed());
    if (!path.isEmpty()) run_.UploadFileSpec = path;
}

namespace {

// The tail of the document's last failure: a file step's as every file failure is told, the
// document's own otherwise.
QString PaperErrorTail(const PaperDocument& doc) {
    // For file failures, a failed read is described first, then a device error; every other
    // failure uses the document's own number and text.
    if (doc.ErrorNumber() == PaperFileFailed) {
        if (doc.FailedRead()) return FileErrorTail(*doc.FailedRead());
        if (doc.FileError() != QFileDevice::NoError) return FileErrorTail(doc.FileError(), doc.ErrorText());
    }
    return ErrorTail(doc.ErrorNumber(), doc.ErrorText());
}

}  // namespace

void ReportDocuments::SaveReportFile() {
    ctx_.iface.SetMousePointer(PointerHourglass);
    run_.OutputFileCancelled = "N";
    SelectReportFile();
    if (run_.OutputFileCancelled != "Y") {
        if (repaint) repaint();
        PaperDocument& doc = ctx_.paper;
        // The quiet scope runs to the end of this block, so the callback also stays detached while
        // the error message is shown.
        QuietDocument quiet(doc);
        if (!doc.Save(run_.OutputFilePath.trimmed()))
            ctx_.iface.ShowError("An error occurred trying to save the report." + PaperErrorTail(doc));
    }
    ctx_.iface.SetMousePointer(PointerDefault);
}

void ReportDocuments::OpenReportFile() {
    ctx_.iface.SetMousePointer(PointerHourglass);
    ctx_.iface.SetMousePointer(PointerDefault);
    const QString path = ctx_.iface.ShowOpenDialog(owner, kReportFilter, "Open Report File", StartFolder());
    if (path.isEmpty()) {
        ctx_.iface.SetMousePointer(PointerDefault);
        return;
    }
    ctx_.iface.SetMousePointer(PointerHourglass);
    if (repaint) repaint();
    PaperDocument& doc = ctx_.paper;
    bool loaded = false;
    {
        QuietDocument quiet(doc);
        // The inner block restores the callback before the error message, unlike SaveReportFile.
        loaded = doc.Load(path);
    }
    if (!loaded) {
        ctx_.iface.SetMousePointer(PointerDefault);
        ctx_.iface.ShowError("An error has occurred trying to open the report file." + PaperErrorTail(doc));
        return;
    }
    // When the preview is off it is entered; when it is on, or previewOn is unset,
    // documentReplaced shows the new document instead.
    if (previewOn && !previewOn()) {
        if (showPreview) showPreview();
    } else if (documentReplaced) {
        documentReplaced();
    }
    ctx_.iface.SetMousePointer(PointerDefault);
}

void ReportDocuments::CreatePdf(const QString& file, int open) {
    PaperDocument& doc = ctx_.paper;
    bool written = false;
    {
        QuietDocument quiet(doc);
        written = doc.WritePdf(file.trimmed());
    }
    if (!written) {
        ctx_.iface.ShowError("An error occurred trying to create the PDF document." + PaperErrorTail(doc));
        // "Y" marks the run as failed so a caller such as the mail command can stop.
        run_.ReportStatus = "Y";
        return;
    }
    PaperReport(ctx_, run_).RestoreOrientation();
    if (OpenUploadedCopy(ctx_, run_, run_.OutputFilePath.trimmed())) return;
    // The local PDF is opened only for open == -1 and only when the uploaded copy was not opened
    // in the browser.
    if (open == -1) ctx_.iface.OpenDocument(file.trimmed(), 1, "PDF");
}

bool OpenUploadedCopy(AppContext& ctx, PaperRun& run, const QString& localPath) {
    // Only -1 counts as uploaded; without an OfferFtpUpload callback the value is 0 and nothing is
    // opened.
    const int uploaded = run.OfferFtpUpload ? run.OfferFtpUpload() : 0;
    const FtpSettingsFields& ftp = ctx.pool.Setup.FtpSettings;
    if (uploaded != -1 || !ftp.Launch.IsY()) return false;
    const QString address = ftp.RelatedUrl.Trimmed() + "/" + FileNameFromPath(localPath);
    const QString scheme = QUrl(address).scheme().toLower();
    // The address comes from the pool file: only a web address goes to the browser.
    if (scheme == "http" || scheme == "https") {
        ctx.iface.OpenInBrowser(address);
        return true;
    }
    ctx.iface.ShowError("The following address cannot be opened because only http and https addresses are allowed:" +
                        LF + LF + address);
    return false;
}

void ShowPageSetup(AppContext& ctx, QObject* owner) {
    const int pointer = ctx.iface.MousePointer();
    ctx.iface.SetMousePointer(PointerDefault);
    // The setup chosen is kept with the preferences.
    if (ctx.ui.PageSetupDialog(owner, ctx.paper.Setup())) StorePageSetup(ctx.paper.Setup(), ctx.settings);
    ctx.iface.SetMousePointer(pointer);
}

}  // namespace kv
