/*
 * Chooses and writes the export file. SelectExportFile asks for a path, proposing one named after
 * the report title in the pool's report folder, and stores it in the run. OpenExportFile then
 * opens a SafeFileWriter on that path; WriteLine encodes each line as UTF-8 or code page 1252,
 * ends it with CR LF and buffers it; and CloseExportFile flushes and commits. A line with no
 * code-page form stops all later writing and makes the close fail aloud, and every failure sets
 * OutputFileCancelled "Y".
 */
#include "output/ExportFile.h"

#include <QDir>
#include <QFileInfo>

#include "core/AppContext.h"
#include "core/Cp1252.h"
#include "core/FileErrors.h"
#include "core/FolderNames.h"
#include "core/PaperRun.h"
#include "core/PoolDefaults.h"
#include "platform/DataFolders.h"

namespace kv {

namespace {
// WriteLine flushes once the buffer reaches this many bytes.
constexpr qsizetype kBlockBytes = 64 * 1024;
}  // namespace

QString ExportFileFilter(const QString& extension) {
    const QString name = extension == QLatin1String("xml")   ? QStringLiteral("XML Files")
                         : extension == QLatin1String("xls") ? QStringLiteral("Excel Files")
                                                             : QStringLiteral("Text Files");
    // Pairs of caption and pattern split by "|". For "xml": "XML Files (*.xml)|*.xml|All Files
    // (*.*)|*.*". Any extension but xml or xls is captioned Text Files.
    return name + " (*." + extension + ")|*." + extension + "|All Files (*.*)|*.*";
}

ExportFile::ExportFile(AppContext& ctx, PaperRun& run) : ctx_(ctx), run_(run) {}

ExportFile::~ExportFile() = default;

QString ExportFile::ProposedPath(const QString& extension) const {
    QString name = SafeFolderName(run_.ReportTitle.trimmed());
    if (name.isEmpty()) name = QStringLiteral("export");
    name += "." + extension;
    // The pool's report folder, made as a report run makes it; the documents folder without one.
    const QString folder = ReportFolderPath(ctx_.pool.Setup.ReportFolder.Text());
    // Falls back to the user's documents folder when the report folder neither exists nor can be
    // made.
    if (QFileInfo(folder).isDir() || MakeReportFolder(folder) == FolderMade::Ok) return QDir(folder).filePath(name);
    return QDir(UserDocumentsDir()).filePath(name);
}

void ExportFile::SelectExportFile(const QString& extension) {
    ctx_.iface.SetMousePointer(PointerDefault);
    QString path = ctx_.iface.ShowSaveDialog(owner, ExportFileFilter(extension), "Save Export File As",
                                             ProposedPath(extension), 1);
    ctx_.iface.SetMousePointer(PointerHourglass);
    // An empty path means the dialog was cancelled.
    if (path.isEmpty()) {
        run_.OutputFileCancelled = "Y";
        return;
    }
    // A name typed without an extension gets the type's own.
    if (QFileInfo(path).suffix().isEmpty()) path += "." + extension;
    run_.OutputFilePath = path;
    run_.UploadFileSpec = path;
}

bool ExportFile::OpenExportFile(bool utf8) {
    writer_.reset();
    pending_.clear();
    refused_.clear();
    path_ = run_.OutputFilePath.trimmed();
    utf8_ = utf8;
    // writer_ is set only once the file is open. After a failed open, WriteLine does nothing and
    // CloseExportFile returns true.
    auto writer = std::make_unique<SafeFileWriter>(path_, fault);
    if (!writer->Open()) {
        ctx_.iface.ShowError("Error trying to open " + path_ + "." + FileErrorTail(*writer));
        run_.OutputFileCancelled = "Y";
        return false;
    }
    writer_ = std::move(writer);
    return true;
}

void ExportFile::WriteLine(const QString& line) {
    // After a refused line nothing more is buffered, and refused_ keeps the first such line for
    // the close's message.
    if (!writer_ || !refused_.isEmpty()) return;
    if (utf8_) {
        pending_ += line.toUtf8();
    } else if (const std::optional<QByteArray> bytes = ToCp1252(line)) {
        pending_ += *bytes;
    } else {
        // Not written with a '?' in its place: the file is given up when it is closed.
        refused_ = line;
        return;
    }
    pending_ += "\r\n";
    // The file gets the lines in blocks: one write per line would cost a system call per record.
    if (pending_.size() >= kBlockBytes) Flush();
}

void ExportFile::Flush() {
    if (!pending_.isEmpty()) writer_->Write(pending_);
    pending_.resize(0);
}

bool ExportFile::CloseExportFile() {
    if (!writer_) return true;
    Flush();
    // Moving the writer out leaves writer_ empty, so a second close returns true without writing
    // again.
    std::unique_ptr<SafeFileWriter> writer = std::move(writer_);
    // A refused line fails the close without Commit being called.
    if (!refused_.isEmpty()) {
        ctx_.iface.ShowError("Error trying to write " + path_ + ".\n\n" + OutsideCp1252Text(refused_));
        run_.OutputFileCancelled = "Y";
        return false;
    }
    if (writer->Commit()) return true;
    ctx_.iface.ShowError("Error trying to close " + path_ + "." + FileErrorTail(*writer));
    run_.OutputFileCancelled = "Y";
    return false;
}

}  // namespace kv
