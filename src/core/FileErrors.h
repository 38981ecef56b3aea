#pragma once

#include <QFileDevice>
#include <QString>

namespace kv {

// Error numbers and texts of the failures the file steps report (in the "Error: n/text" tail).
inline constexpr int kErrInvalidArgument = 5;
inline constexpr int kErrOutOfMemory = 7;
inline constexpr int kErrTypeMismatch = 13;
inline constexpr int kErrInternal = 51;
inline constexpr int kErrFileNotFound = 53;
inline constexpr int kErrInputPastEnd = 62;
inline constexpr int kErrPathAccess = 75;
inline constexpr int kErrDeviceIO = 57;
inline constexpr int kErrOverflow = 6;
inline constexpr int kErrDiskFull = 61;
inline constexpr int kErrFileExists = 58;
inline constexpr int kErrBadFileLength = 59;
inline constexpr int kErrPathNotFound = 76;

// The standard tail with a number and a fixed text.
QString ErrorTail(int number, const char* description);

struct FileRead;
class SafeFileWriter;

// The number and text of a failed open, read or write of a file; a full disk is told as such, and
// a read refused as missing, not a regular file or too large gets 53, 75 or 6.
struct FileErrorCode {
    int number = 0;
    QString description;
};
FileErrorCode FileErrorCodeOf(QFileDevice::FileError error, const QString& description);
FileErrorCode FileErrorCodeOf(const SafeFileWriter& writer);
FileErrorCode FileErrorCodeOf(const FileRead& read);

// The tail those failures report (FileErrorCodeOf's number and text).
QString FileErrorTail(QFileDevice::FileError error, const QString& description);
QString FileErrorTail(const QFileDevice& file);
QString FileErrorTail(const SafeFileWriter& writer);
QString FileErrorTail(const FileRead& read);

}  // namespace kv
