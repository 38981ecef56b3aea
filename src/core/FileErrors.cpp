#include "core/FileErrors.h"

#include "core/Interface.h"
#include "platform/SafeFile.h"

namespace kv {

QString ErrorTail(int number, const char* description) {
    return ErrorTail(number, QString::fromLatin1(description));
}

FileErrorCode FileErrorCodeOf(QFileDevice::FileError error, const QString& description) {
    if (error == QFileDevice::PermissionsError) return {kErrPathAccess, "Path/File access error"};
    if (error == QFileDevice::ResourceError) return {kErrDiskFull, description.isEmpty() ? QString("Disk full") : description};
    if (error == QFileDevice::OpenError)
        return {kErrPathAccess, description.isEmpty() ? QString("Path/File access error") : description};
    return {kErrDeviceIO, description.isEmpty() ? QString("Device I/O error") : description};
}

FileErrorCode FileErrorCodeOf(const SafeFileWriter& writer) { return FileErrorCodeOf(writer.Error(), writer.ErrorString()); }
FileErrorCode FileErrorCodeOf(const FileRead& read) {
    switch (read.status) {
        case FileRead::Status::Missing:
            return {kErrFileNotFound, "File not found"};
        case FileRead::Status::NotRegular:  // a FIFO, device or folder is refused unread
            return {kErrPathAccess, "Path/File access error"};
        case FileRead::Status::TooLarge:
            return {kErrOverflow, "Overflow"};
        default:
            return FileErrorCodeOf(read.error, read.errorString);
    }
}

QString FileErrorTail(QFileDevice::FileError error, const QString& description) {
    const FileErrorCode code = FileErrorCodeOf(error, description);
    return ErrorTail(code.number, code.description);
}

QString FileErrorTail(const QFileDevice& file) { return FileErrorTail(file.error(), file.errorString()); }
QString FileErrorTail(const SafeFileWriter& writer) { return FileErrorTail(writer.Error(), writer.ErrorString()); }
QString FileErrorTail(const FileRead& read) {
    const FileErrorCode code = FileErrorCodeOf(read);
    return ErrorTail(code.number, code.description);
}

}  // namespace kv
