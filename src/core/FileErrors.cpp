/*
 * Turns a failed file step into a numbered error code with a description, and into an error tail
 * through ErrorTail. Each source of failure (a FileFailure, a system error number, a Qt file error
 * with its text, or the outcome of SafeFileWriter, NoReplaceFile, InPlaceWrite, FileRead or
 * SettingsStore) is reduced where it can be to a FileFailure, which kFailures then names. Each
 * FileErrorTail overload only wraps the matching FileErrorCodeOf. A system error's text is matched
 * before Qt's error kind is consulted.
 */
#include "core/FileErrors.h"

#include <QString>
#include <QtGlobal>
#include <cerrno>
#include <cstring>

#include "core/Interface.h"

namespace kv {

namespace {

struct FailureText {
    FileFailure failure;
    int number;
    const char* text;
};

// FileErrorCodeOf searches this table from the top, and the first match wins; AccessDenied and
// NotAFile share one number and text, so only an added detail tells them apart.
constexpr FailureText kFailures[] = {
    {FileFailure::NotFound, 53, "File not found"},
    {FileFailure::PathNotFound, 76, "Path not found"},
    {FileFailure::AccessDenied, 75, "Path/File access error"},
    {FileFailure::NotAFile, 75, "Path/File access error"},
    {FileFailure::DiskFull, 61, "Disk full"},
    {FileFailure::DeviceIO, 57, "Device I/O error"},
    {FileFailure::AlreadyExists, 58, "File already exists"},
    {FileFailure::BadLength, 59, "Bad file length"},
    {FileFailure::PastEnd, 62, "Input past end of file"},
    {FileFailure::BadName, 52, "Bad file name or number"},
    {FileFailure::TooManyFiles, 67, "Too many files"},
    {FileFailure::TooLarge, kErrOverflow, "Overflow"},
    {FileFailure::OutOfMemory, kErrOutOfMemory, "Out of memory"},
};

// The system errors a file step meets, in the order their texts are tried.
constexpr int kSystemErrors[] = {ENOSPC, EDQUOT, EFBIG,  EACCES, EPERM,  EROFS,   ETXTBSY,
                                 EBUSY,  EISDIR, ELOOP,  EXDEV,  ENOENT, ENOTDIR, ENAMETOOLONG,
                                 EEXIST, EMFILE, ENFILE, ENOMEM, EIO,    EILSEQ};

// The system error whose text the description is, 0 for none: the platform's file module reports
// the system's own text of an error number, Qt's file classes their own text of it.
int SystemErrorOfText(const QString& description) {
    const QString text = description.trimmed();
    if (text.isEmpty()) return 0;
    // Both the C library's text (in the local 8-bit encoding) and Qt's text for each number are
    // tried, in the order of kSystemErrors, and the first equal one wins; an empty or unknown text
    // gives 0, so the caller falls back to Qt's error kind.
    for (int code : kSystemErrors) {
        if (text == QString::fromLocal8Bit(std::strerror(code)) || text == qt_error_string(code)) return code;
    }
    return 0;
}

}  // namespace

QString ErrorTail(int number, const char* description) {
    // The C-string form reads the description as Latin-1 and defers to the QString overload.
    return ErrorTail(number, QString::fromLatin1(description));
}

FileErrorCode FileErrorCodeOf(FileFailure failure) {
    for (const FailureText& f : kFailures)
        if (f.failure == failure) return {f.number, QString::fromLatin1(f.text)};
    // A failure missing from kFailures is reported as 57, "Device I/O error".
    return {57, QStringLiteral("Device I/O error")};
}

FileFailure FileFailureOfSystemError(int systemError) {
    // Each errno goes to the nearest FileFailure; any number not listed, EIO among them, becomes
    // DeviceIO and so 57.
    switch (systemError) {
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return FileFailure::DiskFull;
        case EACCES:
        case EPERM:
        case EROFS:
        case ETXTBSY:
        case EBUSY:
        case ELOOP:
        case EXDEV:
            return FileFailure::AccessDenied;
        case EISDIR:
            return FileFailure::NotAFile;
        case ENOENT:
            return FileFailure::NotFound;
        case ENOTDIR:
            return FileFailure::PathNotFound;
        case ENAMETOOLONG:
        case EILSEQ:  // a name given as text that stands for no bytes of its own
            return FileFailure::BadName;
        case EEXIST:
            return FileFailure::AlreadyExists;
        case EMFILE:
        case ENFILE:
            return FileFailure::TooManyFiles;
        case ENOMEM:
            return FileFailure::OutOfMemory;
        default:
            return FileFailure::DeviceIO;
    }
}

FileErrorCode FileErrorCodeOf(QFileDevice::FileError error, const QString& systemText) {
    // A recognised system text outranks the Qt kind: a WriteError whose text is ENOSPC's gives 61
    // "Disk full", not the 57 the kind alone would give.
    if (const int code = SystemErrorOfText(systemText)) return FileErrorCodeOf(FileFailureOfSystemError(code));
    switch (error) {
        case QFileDevice::ResourceError:
            return FileErrorCodeOf(FileFailure::DiskFull);
        case QFileDevice::PermissionsError:
        case QFileDevice::OpenError:
            return FileErrorCodeOf(FileFailure::AccessDenied);
        default:
            return FileErrorCodeOf(FileFailure::DeviceIO);
    }
}

FileErrorCode FileErrorCodeOf(const SafeFileWriter& writer) {
    // A link refused at the target: the writer's own sentence names it and says why.
    if (writer.TargetKind() == FileKind::Link) {
        FileErrorCode code = FileErrorCodeOf(FileFailure::NotAFile);
        code.description += QStringLiteral(": ") + writer.ErrorString();
        return code;
    }
    // Any other target kind is described by FileErrorCodeOf(FileKind); only a Missing target
    // leaves the writer's own error to decide.
    if (writer.TargetKind() != FileKind::Missing) return FileErrorCodeOf(writer.TargetKind());
    return FileErrorCodeOf(writer.Error(), writer.ErrorString());
}
FileErrorCode FileErrorCodeOf(const NoReplaceFile& file) {
    return FileErrorCodeOf(file.Error(), file.ErrorString());
}

FileErrorCode FileErrorCodeOf(const InPlaceWrite& write) {
    // The three statuses found by the write itself map straight to failures; any other status
    // carries a Qt error and its text.
    switch (write.status) {
        case InPlaceWrite::Status::Missing:
            return FileErrorCodeOf(FileFailure::NotFound);
        case InPlaceWrite::Status::Refused:
            return FileErrorCodeOf(FileFailure::AccessDenied);
        case InPlaceWrite::Status::OtherSize:
            return FileErrorCodeOf(FileFailure::BadLength);
        default:
            return FileErrorCodeOf(write.error, write.errorString);
    }
}

FileErrorCode FileErrorCodeOf(const FileRead& read) {
    // A foreign or hard-linked file is refused as access denied whatever its status, with the
    // read's own message appended.
    if (read.foreign || read.hardLinked) {
        FileErrorCode code = FileErrorCodeOf(FileFailure::AccessDenied);
        code.description += QStringLiteral(": ") + read.errorString;
        return code;
    }
    switch (read.status) {
        case FileRead::Status::Missing:
            return FileErrorCodeOf(FileFailure::NotFound);
        case FileRead::Status::NotRegular:  // refused unread
            return FileErrorCodeOf(read.kind);
        case FileRead::Status::TooLarge:
            return FileErrorCodeOf(FileFailure::TooLarge);
        default:
            return FileErrorCodeOf(read.error, read.errorString);
    }
}

FileErrorCode FileErrorCodeOf(FileKind kind) {
    // Folder gives 75 "Path/File access error: not a file but a folder"; Missing and Regular add
    // no detail.
    FileErrorCode code = FileErrorCodeOf(FileFailure::NotAFile);
    const QString what = FileKindText(kind);
    if (!what.isEmpty()) code.description += QStringLiteral(": not a file but ") + what;
    return code;
}

FileErrorCode FileErrorCodeOf(const SettingsStore& store) {
    // A failed read is reported ahead of any write error.
    if (!store.ReadOk()) return FileErrorCodeOf(store.FailedRead());
    return FileErrorCodeOf(store.WriteError(), store.WriteErrorString());
}

namespace {
QString Tail(const FileErrorCode& code) {
    return ErrorTail(code.number, code.description);
}
}  // namespace

QString FileErrorTail(FileFailure failure) {
    return Tail(FileErrorCodeOf(failure));
}
QString FileErrorTail(QFileDevice::FileError error, const QString& systemText) {
    return Tail(FileErrorCodeOf(error, systemText));
}
QString FileErrorTailAt(const QString& path, QFileDevice::FileError error, const QString& systemText) {
    // An existing path that is not a regular file is described by its kind, overriding whatever
    // error Qt reported for it.
    if (const FileKind kind = KindOfFile(path); kind != FileKind::Missing && kind != FileKind::Regular)
        return FileErrorTail(kind);
    return FileErrorTail(error, systemText);
}
QString FileErrorTail(const QFileDevice& file) { return FileErrorTail(file.error(), file.errorString()); }
QString FileErrorTail(const SafeFileWriter& writer) {
    return Tail(FileErrorCodeOf(writer));
}
QString FileErrorTail(const NoReplaceFile& file) {
    return Tail(FileErrorCodeOf(file));
}
QString FileErrorTail(const InPlaceWrite& write) {
    return Tail(FileErrorCodeOf(write));
}
QString FileErrorTail(const FileRead& read) {
    return Tail(FileErrorCodeOf(read));
}
QString FileErrorTail(FileKind kind) {
    return Tail(FileErrorCodeOf(kind));
}
QString FileErrorTail(const SettingsStore& store) {
    return Tail(FileErrorCodeOf(store));
}

bool WriteFileTelling(const QString& path, QByteArrayView bytes, QString* errorTail,
                      const std::optional<QFileDevice::Permissions>& permissions) {
    SafeFileWriter writer(path);
    // Permissions are handed to the writer before Open; the three steps stop at the first failure,
    // and the writer's state then describes it.
    if (permissions) writer.SetPermissions(*permissions);
    if (writer.Open() && writer.Write(bytes) && writer.Commit()) return true;
    // The tail is written only on failure, and only when the caller gave a place for it.
    if (errorTail) *errorTail = FileErrorTail(writer);
    return false;
}

QString FileKindText(FileKind kind) {
    switch (kind) {
        case FileKind::Folder:
            return QStringLiteral("a folder");
        case FileKind::Fifo:
            return QStringLiteral("a FIFO (named pipe)");
        case FileKind::Device:
            return QStringLiteral("a device");
        case FileKind::Other:
            return QStringLiteral("a socket or other special file");
        case FileKind::Link:
            return QStringLiteral("a symbolic link that is not followed");
        case FileKind::Missing:
        case FileKind::Regular:
            break;
    }
    // Missing and Regular fall through to an empty text, which callers test in order to leave the
    // detail out.
    return {};
}

QString NotAFileText(const QString& path, FileKind kind) {
    // A folder gives the path followed by " is a folder, not a file."; a kind with no text gives
    // the path followed by " is not a file."
    const QString what = FileKindText(kind);
    return path + QStringLiteral(" is ") +
           (what.isEmpty() ? QStringLiteral("not a file") : what + QStringLiteral(", not a file")) +
           QStringLiteral(".");
}

}  // namespace kv
