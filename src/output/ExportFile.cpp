#include "output/ExportFile.h"

#include <QFileInfo>

#include "core/AppContext.h"
#include "core/Cp1252.h"
#include "core/FileErrors.h"
#include "core/PaperRun.h"

namespace kv {

QString ExportFileFilter(const QString& extension) {
    const QString name = extension == QLatin1String("xml")   ? QStringLiteral("XML Files")
                         : extension == QLatin1String("xls") ? QStringLiteral("Excel Files")
                                                             : QStringLiteral("Text Files");
    return name + " (*." + extension + ")|*." + extension + "|All Files (*.*)|*.*";
}

ExportFile::ExportFile(AppContext& ctx, PaperRun& run) : ctx_(ctx), run_(run) {}

ExportFile::~ExportFile() = default;

void ExportFile::SelectExportFile(const QString& extension) {
    ctx_.iface.SetMousePointer(PointerDefault);
    QString path = ctx_.iface.ShowSaveDialog(owner, ExportFileFilter(extension), "Save Export File As", QString(), 1);
    ctx_.iface.SetMousePointer(PointerHourglass);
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
    path_ = run_.OutputFilePath.trimmed();
    utf8_ = utf8;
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
    if (!writer_) return;
    QByteArray bytes = utf8_ ? line.toUtf8() : ToCp1252(line);
    bytes += "\r\n";
    writer_->Write(bytes);
}

bool ExportFile::CloseExportFile() {
    if (!writer_) return true;
    std::unique_ptr<SafeFileWriter> writer = std::move(writer_);
    if (writer->Commit()) return true;
    ctx_.iface.ShowError("Error trying to close " + path_ + "." + FileErrorTail(*writer));
    run_.OutputFileCancelled = "Y";
    return false;
}

}  // namespace kv
