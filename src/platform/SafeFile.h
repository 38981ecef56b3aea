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
    // The user that owns the file (set when it was looked at: Ok and TooLarge).
    uint ownerId = 0;

    bool Ok() const { return status == Status::Ok; }
};

// What ReadRegularFile does with a file longer than maxBytes.
enum class Excess { Refuse, Cut };

// Reads a regular file whole, or only its first maxBytes with Excess::Cut. The file is opened
// without waiting and looked at before a byte is read, so a FIFO or device that took a regular
// file's place is refused too.
FileRead ReadRegularFile(const QString& path, qint64 maxBytes, Excess excess = Excess::Refuse);

// Whether the file read at path belongs to the owner of the folder it lies in or to the user
// running the program. In a folder where many users may add files, that tells a file its owner
// put there from one that anybody else did.
bool OwnedByFolderOwnerOrUser(const FileRead& read, const QString& path);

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

// A copy of a regular file of at most maxBytes through SafeFileWriter. On failure errorString
// gets the reason (a source that is missing, not a regular file or too large included).
bool CopyFileSafely(const QString& source, const QString& target, qint64 maxBytes, QString* errorString = nullptr);

// Removes the file at path (a link itself, not its target); false, with the system's reason,
// when it could not be removed.
bool RemoveFile(const QString& path, QString* errorString = nullptr);

// How NoReplaceFile::Name ended.
enum class NameResult {
    Named,   // the file now has the name
    Taken,   // something already has the name; nothing changed
    Failed,  // Error() and ErrorString() say why
};

// A new file in a folder where others create files too, under a name that must never replace
// one: it is written whole and flushed to the disk under a temporary name first, and only then
// takes its name, as a second name of the same file where the file system keeps such names, so
// that two programs naming files at the same moment never take one name and no reader finds half
// a file under it. Where the file system keeps no second names, the named file is created anew
// (never over another) and written. The temporary goes with the object.
class NoReplaceFile {
public:
    // Link: a second name, or a new file where the file system has no second names. Create: a
    // new file always (what a test uses to play such a file system).
    enum class Naming { Link, Create };

    explicit NoReplaceFile(const QString& folder, SafeFileWriter::Fault fault = {});
    ~NoReplaceFile();
    NoReplaceFile(const NoReplaceFile&) = delete;
    NoReplaceFile& operator=(const NoReplaceFile&) = delete;

    // Writes the whole file under its temporary name and flushes it to the disk.
    bool Write(QByteArrayView bytes);
    // Gives the written file the name path (in the same folder).
    NameResult Name(const QString& path, Naming naming = Naming::Link);

    QFileDevice::FileError Error() const { return error_; }
    QString ErrorString() const { return errorString_; }

private:
    bool Fail(QFileDevice::FileError error, int code);
    void DropTemporary();

    QString folder_;
    SafeFileWriter::Fault fault_;
    QString temporary_;
    QByteArray bytes_;
    bool written_ = false;
    QFileDevice::FileError error_ = QFileDevice::NoError;
    QString errorString_;
};

// The result of RewriteInPlace.
struct InPlaceWrite {
    enum class Status {
        Ok,
        Missing,     // nothing at the path
        Refused,     // not a regular file, a link not to be followed, or no permission
        OtherSize,   // the file is not of the size the caller knows it by
        OpenFailed,  // any other failure to open
        WriteFailed,
    };
    Status status = Status::Missing;
    QFileDevice::FileError error = QFileDevice::NoError;
    QString errorString;

    bool Ok() const { return status == Status::Ok; }
};

// Writes bytes over the start of an existing regular file of exactly fileSize bytes and flushes
// them to the disk. The file keeps its name, owner and rights: for a folder that lets a user
// change a file but not replace it. A link at path is followed only with followLinks.
InPlaceWrite RewriteInPlace(const QString& path, QByteArrayView bytes, qint64 fileSize, bool followLinks);

}  // namespace kv
