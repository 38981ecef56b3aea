#pragma once

#include <QFileDevice>
#include <QString>
#include <optional>
#include <stdexcept>

#include "platform/SafeFile.h"
#include "platform/SettingsStore.h"

namespace kv {

// Error numbers and texts of failures that are not a file's: a bad argument, memory, a value out
// of range, an internal failure. Their tails are built with ErrorTail (core/Interface.h).
inline constexpr int kErrInvalidArgument = 5;
inline constexpr int kErrOverflow = 6;
inline constexpr int kErrOutOfMemory = 7;
inline constexpr int kErrTypeMismatch = 13;
inline constexpr int kErrInternal = 51;

// The standard tail with a number and a fixed text.
QString ErrorTail(int number, const char* description);

// The one mapping from a failed file step to what its message shows after "Error: ": a number
// and the text that belongs to that number, the same in every message. A file step's failure is
// told only through the functions below; scripts/check-seams refuses a tail built by hand from a
// file error's number or from the system's own text.
enum class FileFailure {
    NotFound,       // 53 File not found
    PathNotFound,   // 76 Path not found
    AccessDenied,   // 75 Path/File access error (no permission, a read-only file system, ...)
    NotAFile,       // 75 Path/File access error: a folder, FIFO, device or socket stands at the name
    DiskFull,       // 61 Disk full (also an exceeded quota, a file too large for its file system)
    DeviceIO,       // 57 Device I/O error (and any failure the system names no better)
    AlreadyExists,  // 58 File already exists
    BadLength,      // 59 Bad file length
    PastEnd,        // 62 Input past end of file
    BadName,        // 52 Bad file name or number
    TooManyFiles,   // 67 Too many files
    TooLarge,       // 6 Overflow: the file is larger than the reader takes
    OutOfMemory,    // 7 Out of memory
};

struct FileErrorCode {
    int number = 0;
    QString description;
    bool operator==(const FileErrorCode&) const = default;
};

// The number and text of a failure.
FileErrorCode FileErrorCodeOf(FileFailure failure);
// The failure behind a system error number (errno).
FileFailure FileFailureOfSystemError(int systemError);
// A failed file step as the platform or Qt reports it: the system's description names the error
// (the platform's and Qt's texts are the system's own), else Qt's kind of error decides.
FileErrorCode FileErrorCodeOf(QFileDevice::FileError error, const QString& systemText);
FileErrorCode FileErrorCodeOf(const SafeFileWriter& writer);
FileErrorCode FileErrorCodeOf(const NoReplaceFile& file);
FileErrorCode FileErrorCodeOf(const InPlaceWrite& write);
// A read: missing is 53, not a regular file 75 naming what stands there ("Path/File access
// error: not a file but a FIFO (named pipe)"), another user's file refused 75 naming its owner
// ("Path/File access error: owned by ann, not by the owner of the folder"), too large 6.
FileErrorCode FileErrorCodeOf(const FileRead& read);
// Something else than a regular file where one is read or written: 75, naming what stands there.
FileErrorCode FileErrorCodeOf(FileKind kind);
// A settings file that could not be read or written.
FileErrorCode FileErrorCodeOf(const SettingsStore& store);

// The tails of those failures: LF, LF, "Error: ", number, "/", text.
QString FileErrorTail(FileFailure failure);
QString FileErrorTail(QFileDevice::FileError error, const QString& systemText);
// For a step that tells only the system's text of its failure: what stands at path when that is
// not a file, else as the text says (or as error says when the text names no system error).
QString FileErrorTailAt(const QString& path, QFileDevice::FileError error, const QString& systemText);
QString FileErrorTail(const QFileDevice& file);
QString FileErrorTail(const SafeFileWriter& writer);
QString FileErrorTail(const NoReplaceFile& file);
QString FileErrorTail(const InPlaceWrite& write);
QString FileErrorTail(const FileRead& read);
QString FileErrorTail(FileKind kind);
QString FileErrorTail(const SettingsStore& store);

// Writes a whole file through SafeFileWriter (a temporary beside it, renamed over it once complete),
// with the given rights when there are any (else the writer's own); on failure *errorTail gets
// the failure's tail.
bool WriteFileTelling(const QString& path, QByteArrayView bytes, QString* errorTail,
                      const std::optional<QFileDevice::Permissions>& permissions = std::nullopt);

// A failed file step thrown out of a long job, carrying its tail to the handler that reports it.
class FileStepFailed : public std::runtime_error {
public:
    explicit FileStepFailed(const QString& tail) : std::runtime_error(tail.toStdString()), tail(tail) {}
    QString tail;
};

// What stands at a name where a file was expected: "a folder", "a FIFO (named pipe)", "a device",
// "a socket or other special file"; empty for a regular file or nothing.
QString FileKindText(FileKind kind);
// The sentence for a name that leads to something else than a file: path + " is a FIFO (named
// pipe), not a file." and the like.
QString NotAFileText(const QString& path, FileKind kind);

}  // namespace kv
