#include "core/FileErrors.h"

#include "core/Interface.h"
#include "platform/SafeFile.h"

namespace kv {

QString ErrorTail(int number, const char* description) {
    return ErrorTail(number, QString::fromLatin1(description));
}

QString FileErrorTail(QFileDevice::FileError error, const QString& description) {
    if (error == QFileDevice::PermissionsError) return ErrorTail(kErrPathAccess, "Path/File access error");
    if (error == QFileDevice::ResourceError)
        return description.isEmpty() ? ErrorTail(kErrDiskFull, "Disk full") : ErrorTail(kErrDiskFull, description);
    if (error == QFileDevice::OpenError) {
        return description.isEmpty() ? ErrorTail(kErrPathAccess, "Path/File access error")
                                     : ErrorTail(kErrPathAccess, description);
    }
    return description.isEmpty() ? ErrorTail(kErrDeviceIO, "Device I/O error") : ErrorTail(kErrDeviceIO, description);
}

QString FileErrorTail(const QFileDevice& file) { return FileErrorTail(file.error(), file.errorString()); }
QString FileErrorTail(const SafeFileWriter& writer) { return FileErrorTail(writer.Error(), writer.ErrorString()); }
QString FileErrorTail(const FileRead& read) { return FileErrorTail(read.error, read.errorString); }

}  // namespace kv
