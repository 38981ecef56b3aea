#pragma once

#include <QString>
#include <memory>

#include "platform/SafeFile.h"

class QObject;

namespace kv {

struct AppContext;
struct PaperRun;

// The export file of a report run: the "Save Export File As" chooser, opening, the lines of the
// records and closing. Delimited, fixed-width and spreadsheet files are in code page 1252, XML in
// UTF-8 (its prolog names no encoding, which XML reads as UTF-8); every line ends with CR LF.
// The file takes its place when it is closed, with what was written, also after a report that
// stopped; a file whose writing failed leaves the old one as it was.
class ExportFile {
public:
    ExportFile(AppContext& ctx, PaperRun& run);
    ~ExportFile();

    // The window the chooser belongs to.
    QObject* owner = nullptr;
    // Test seam: where the file's writing fails as on a full disk.
    SafeFileWriter::Fault fault;

    // Asks for the file of an extension ("txt", "xml" or "xls"): OutputFilePath and UploadFileSpec
    // on a choice, OutputFileCancelled "Y" when the chooser was cancelled. The chooser proposes
    // ProposedPath.
    void SelectExportFile(const QString& extension);
    // The report's title as the file's name, in the pool's report folder (made when missing).
    QString ProposedPath(const QString& extension) const;
    // Opens OutputFilePath; on failure the message and OutputFileCancelled "Y".
    bool OpenExportFile(bool utf8);
    bool IsOpen() const { return static_cast<bool>(writer_); }
    // One line of the file; a failed write, or a line with a character the file's code page lacks
    // (which gives the file up), is reported when the file is closed.
    void WriteLine(const QString& line);
    // Closes the file (nothing when none is open); on failure the message and
    // OutputFileCancelled "Y". Answers whether the file is on disk as written.
    bool CloseExportFile();

private:
    AppContext& ctx_;
    PaperRun& run_;
    // Hands the lines gathered so far to the file.
    void Flush();

    std::unique_ptr<SafeFileWriter> writer_;
    QByteArray pending_;  // lines not yet handed to the file
    QString refused_;     // the first line the file's code page could not hold
    bool utf8_ = false;
    QString path_;
};

// The chooser's filter of an extension: "Text Files (*.txt)|*.txt|All Files (*.*)|*.*".
QString ExportFileFilter(const QString& extension);

}  // namespace kv
