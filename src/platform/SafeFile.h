#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QFileDevice>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QSaveFile;

namespace kv {

// What stands at a path, links followed. Only a regular file is ever opened for reading: a FIFO
// would make the program wait for a writer, and a device such as /dev/zero never ends.
enum class FileKind { Missing, Regular, Folder, Other };
FileKind KindOfFile(const QString& path);
bool IsRegularFile(const QString& path);

// The result of ReadRegularFile.
struct FileRead {
    enum class Status {
        Ok,
        Missing,     // nothing at the path
        NotRegular,  // a folder, FIFO, device or socket: refused before anything was read
        TooLarge,    // longer than the reader allows (with Excess::Refuse)
        OpenFailed,  // e.g. no permission
        ReadFailed,
    };
    Status status = Status::Missing;
    QByteArray bytes;
    // For OpenFailed and ReadFailed: the error and the system's description of it.
    QFileDevice::FileError error = QFileDevice::NoError;
    QString errorString;

    bool Ok() const { return status == Status::Ok; }
};

// What ReadRegularFile does with a file longer than maxBytes.
enum class Excess { Refuse, Cut };

// Reads a regular file whole, or only its first maxBytes with Excess::Cut. The file is opened
// without waiting and looked at before a byte is read, so a FIFO or device that took a regular
// file's place is refused too.
FileRead ReadRegularFile(const QString& path, qint64 maxBytes, Excess excess = Excess::Refuse);

// Replaces one file as a whole. The bytes go unbuffered to a temporary file beside the target,
// each write is checked, the data is flushed to the disk and checked again, and only then is the
// temporary renamed over the target. On any failure (a full disk included) the temporary is
// removed and the old file stays exactly as it was. A target in the shipped data folder is
// refused: that folder is the program's own.
class SafeFileWriter {
public:
    // Where a test makes the write fail as a full disk would; the hook returns true to fail.
    enum class Step { Open, Write, FinalFlush };
    using Fault = std::function<bool(Step)>;

    explicit SafeFileWriter(const QString& path, Fault fault = {});
    ~SafeFileWriter();  // a file not committed is dropped
    SafeFileWriter(const SafeFileWriter&) = delete;
    SafeFileWriter& operator=(const SafeFileWriter&) = delete;

    // The permissions the file gets (set on the temporary before it takes the target's place);
    // without this a new file gets the usual ones and a replaced file keeps its own.
    void SetPermissions(QFileDevice::Permissions permissions) { permissions_ = permissions; }

    bool Open();
    // Writes all of bytes, or fails (a short write counts as a failure).
    bool Write(QByteArrayView bytes);
    // Flushes to the disk and renames over the target; false (and the target untouched) when
    // anything failed, now or in an earlier step.
    bool Commit();
    void Cancel();

    QFileDevice::FileError Error() const { return error_; }
    QString ErrorString() const { return errorString_; }
    // True when the failure was a full disk or an exceeded quota.
    bool DiskFull() const { return error_ == QFileDevice::ResourceError; }

private:
    bool Fail(QFileDevice::FileError error, const QString& text);
    bool FailWithErrno(QFileDevice::FileError error, int code);

    QString path_;
    Fault fault_;
    std::unique_ptr<QSaveFile> file_;
    QFileDevice::FileError error_ = QFileDevice::NoError;
    QString errorString_;
    bool failed_ = false;
    std::optional<QFileDevice::Permissions> permissions_;
};

// One whole file through SafeFileWriter. On failure errorString gets the system's description.
bool WriteFileSafely(const QString& path, QByteArrayView bytes, QString* errorString = nullptr,
                     const SafeFileWriter::Fault& fault = {});

}  // namespace kv
