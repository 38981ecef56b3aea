#include "platform/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <cerrno>
#include <cstring>

#include "platform/Paths.h"

namespace kv {

namespace {

QString SystemText(int code) {
    return QString::fromLocal8Bit(std::strerror(code));
}

QFileDevice::FileError WriteErrorOf(int code) {
    switch (code) {
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return QFileDevice::ResourceError;
        case EACCES:
        case EPERM:
        case EROFS:
            return QFileDevice::PermissionsError;
        default:
            return QFileDevice::WriteError;
    }
}

// A failed open: a full disk is told as such, as in WriteErrorOf.
QFileDevice::FileError OpenErrorOf(int code) {
    const QFileDevice::FileError error = WriteErrorOf(code);
    return error == QFileDevice::WriteError ? QFileDevice::OpenError : error;
}

mode_t PermissionBits(QFileDevice::Permissions p) {
    mode_t mode = 0;
    if (p & QFileDevice::ReadOwner) mode |= S_IRUSR;
    if (p & QFileDevice::WriteOwner) mode |= S_IWUSR;
    if (p & QFileDevice::ExeOwner) mode |= S_IXUSR;
    if (p & QFileDevice::ReadGroup) mode |= S_IRGRP;
    if (p & QFileDevice::WriteGroup) mode |= S_IWGRP;
    if (p & QFileDevice::ExeGroup) mode |= S_IXGRP;
    if (p & QFileDevice::ReadOther) mode |= S_IROTH;
    if (p & QFileDevice::WriteOther) mode |= S_IWOTH;
    if (p & QFileDevice::ExeOther) mode |= S_IXOTH;
    return mode;
}

// Opens without waiting and without making a terminal the program's own; retried when a signal
// came in between.
int OpenFile(const QByteArray& name, int flags, mode_t mode = 0) {
    int fd = -1;
    do {
        fd = ::open(name.constData(), flags | O_CLOEXEC | O_NOCTTY, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// Writes all of bytes; 0, or the error number of the failure (a write that stops short is a full disk).
int WriteAllTo(int fd, QByteArrayView bytes) {
    const char* data = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(left));
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) return ENOSPC;
        data += n;
        left -= n;
    }
    return 0;
}

// Flushes a file to the disk: some file systems report a full disk only then. 0 or the error number;
// a file system that keeps nothing to flush is no failure.
int SyncToDisk(int fd) {
    int rc = 0;
    do {
        rc = ::fsync(fd);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0 && errno != EINVAL && errno != EROFS) return errno;
    return 0;
}

struct FdCloser {
    int fd;
    ~FdCloser() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

FileKind KindOfFile(const QString& path) {
    if (path.isEmpty()) return FileKind::Missing;
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return FileKind::Missing;
    if (S_ISREG(st.st_mode)) return FileKind::Regular;
    if (S_ISDIR(st.st_mode)) return FileKind::Folder;
    return FileKind::Other;
}

bool IsRegularFile(const QString& path) { return KindOfFile(path) == FileKind::Regular; }

FileRead ReadRegularFile(const QString& path, qint64 maxBytes, Excess excess) {
    FileRead r;
    if (path.isEmpty()) return r;
    const QByteArray name = QFile::encodeName(path);
    // Opened without waiting: opening a FIFO for reading would otherwise block until a writer came.
    const int fd = OpenFile(name, O_RDONLY | O_NONBLOCK);
    if (fd < 0) {
        const int code = errno;
        if (code == ENOENT || code == ENOTDIR) {
            r.status = FileRead::Status::Missing;
        } else if (code == ENXIO || code == EISDIR) {
            r.status = FileRead::Status::NotRegular;  // a socket, or a folder
        } else {
            r.status = FileRead::Status::OpenFailed;
            r.error = (code == EACCES || code == EPERM) ? QFileDevice::PermissionsError : QFileDevice::OpenError;
            r.errorString = SystemText(code);
        }
        return r;
    }
    const FdCloser closer{fd};

    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        r.status = FileRead::Status::ReadFailed;
        r.error = QFileDevice::ReadError;
        r.errorString = SystemText(errno);
        return r;
    }
    if (!S_ISREG(st.st_mode)) {
        r.status = FileRead::Status::NotRegular;
        return r;
    }
    r.ownerId = st.st_uid;
    if (maxBytes < 0) maxBytes = 0;
    if (excess == Excess::Refuse && st.st_size > maxBytes) {
        r.status = FileRead::Status::TooLarge;
        return r;
    }
    // The size the file had is a hint only: it may grow while it is read, and the cap holds anyway.
    const qint64 limit = excess == Excess::Refuse ? maxBytes + 1 : maxBytes;
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(std::min<qint64>(st.st_size, limit)));
    char chunk[65536];
    while (bytes.size() < limit) {
        const qint64 want = std::min<qint64>(sizeof chunk, limit - bytes.size());
        const ssize_t got = ::read(fd, chunk, static_cast<size_t>(want));
        if (got < 0) {
            if (errno == EINTR) continue;
            r.status = FileRead::Status::ReadFailed;
            r.error = QFileDevice::ReadError;
            r.errorString = SystemText(errno);
            return r;
        }
        if (got == 0) break;
        bytes.append(chunk, static_cast<qsizetype>(got));
    }
    if (excess == Excess::Refuse && bytes.size() > maxBytes) {
        r.status = FileRead::Status::TooLarge;
        return r;
    }
    r.status = FileRead::Status::Ok;
    r.bytes = std::move(bytes);
    return r;
}

bool OwnedByFolderOwnerOrUser(const FileRead& read, const QString& path) {
    if (read.status != FileRead::Status::Ok && read.status != FileRead::Status::TooLarge) return false;
    if (read.ownerId == ::geteuid()) return true;
    struct stat folder {};
    if (::stat(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), &folder) != 0) return false;
    return folder.st_uid == read.ownerId;
}

SafeFileWriter::SafeFileWriter(const QString& path, Fault fault) : path_(path), fault_(std::move(fault)) {}

SafeFileWriter::~SafeFileWriter() { Cancel(); }

bool SafeFileWriter::Fail(QFileDevice::FileError error, const QString& text) {
    if (!failed_) {
        error_ = error;
        errorString_ = text;
        failed_ = true;
    }
    Cancel();
    return false;
}

bool SafeFileWriter::FailWithErrno(QFileDevice::FileError error, int code) { return Fail(error, SystemText(code)); }

bool SafeFileWriter::Open() {
    failed_ = false;
    error_ = QFileDevice::NoError;
    errorString_.clear();
    if (fault_ && fault_(Step::Open)) return FailWithErrno(QFileDevice::OpenError, ENOSPC);
    // The shipped data is the program's own: nothing is ever written there.
    if (IsInShippedDataDir(path_))
        return Fail(QFileDevice::PermissionsError, QStringLiteral("The program's own data folder is not written to."));
    file_ = std::make_unique<QSaveFile>(path_);
    // Unbuffered: every block reaches the file system inside Write, where its failure is seen,
    // rather than in the last flush inside commit, whose failure does not stop the rename.
    if (!file_->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        const QFileDevice::FileError error = file_->error() == QFileDevice::NoError ? QFileDevice::OpenError : file_->error();
        return Fail(error, file_->errorString());
    }
    return true;
}

bool SafeFileWriter::Write(QByteArrayView bytes) {
    if (failed_ || !file_) return false;
    if (fault_ && fault_(Step::Write)) return FailWithErrno(QFileDevice::ResourceError, ENOSPC);
    const char* data = bytes.data();
    qint64 left = bytes.size();
    while (left > 0) {
        errno = 0;
        const qint64 n = file_->write(data, left);
        if (n <= 0) {
            // A short write leaves the reason in errno only when the next write fails.
            const int code = errno;
            if (code != 0) return FailWithErrno(WriteErrorOf(code), code);
            const QFileDevice::FileError error =
                file_->error() == QFileDevice::NoError ? QFileDevice::WriteError : file_->error();
            return Fail(error, file_->errorString());
        }
        data += n;
        left -= n;
    }
    return true;
}

bool SafeFileWriter::Commit() {
    if (failed_ || !file_) return false;
    if (!file_->flush()) return Fail(QFileDevice::WriteError, file_->errorString());
    if (const int code = SyncToDisk(file_->handle()); code != 0) return FailWithErrno(WriteErrorOf(code), code);
    if (fault_ && fault_(Step::FinalFlush)) return FailWithErrno(QFileDevice::ResourceError, ENOSPC);
    if (file_->error() != QFileDevice::NoError) return Fail(file_->error(), file_->errorString());
    if (permissions_ && ::fchmod(file_->handle(), PermissionBits(*permissions_)) != 0)
        return FailWithErrno(QFileDevice::PermissionsError, errno);
    if (!file_->commit()) {
        const QFileDevice::FileError error =
            file_->error() == QFileDevice::NoError ? QFileDevice::RenameError : file_->error();
        return Fail(error, file_->errorString());
    }
    file_.reset();
    return true;
}

void SafeFileWriter::Cancel() {
    if (!file_) return;
    file_->cancelWriting();
    file_.reset();  // the temporary goes with it
}

bool WriteFileSafely(const QString& path, QByteArrayView bytes, QString* errorString,
                     const SafeFileWriter::Fault& fault) {
    SafeFileWriter writer(path, fault);
    if (writer.Open() && writer.Write(bytes) && writer.Commit()) return true;
    if (errorString) *errorString = writer.ErrorString();
    return false;
}

bool CopyFileSafely(const QString& source, const QString& target, qint64 maxBytes, QString* errorString) {
    const FileRead read = ReadRegularFile(source, maxBytes);
    if (!read.Ok()) {
        if (errorString) {
            switch (read.status) {
                case FileRead::Status::Missing:
                    *errorString = SystemText(ENOENT);
                    break;
                case FileRead::Status::NotRegular:
                    *errorString = QStringLiteral("Not a regular file");
                    break;
                case FileRead::Status::TooLarge:
                    *errorString = SystemText(EFBIG);
                    break;
                default:
                    *errorString = read.errorString;
                    break;
            }
        }
        return false;
    }
    return WriteFileSafely(target, read.bytes, errorString);
}

bool RemoveFile(const QString& path, QString* errorString) {
    if (::unlink(QFile::encodeName(path).constData()) == 0) return true;
    if (errorString) *errorString = SystemText(errno);
    return false;
}

NoReplaceFile::NoReplaceFile(const QString& folder, SafeFileWriter::Fault fault)
    : folder_(folder.endsWith('/') ? folder : folder + '/'), fault_(std::move(fault)) {}

NoReplaceFile::~NoReplaceFile() {
    DropTemporary();
}

void NoReplaceFile::DropTemporary() {
    if (!temporary_.isEmpty()) ::unlink(QFile::encodeName(temporary_).constData());
    temporary_.clear();
}

bool NoReplaceFile::Fail(QFileDevice::FileError error, int code) {
    error_ = error;
    errorString_ = SystemText(code);
    DropTemporary();
    written_ = false;
    return false;
}

bool NoReplaceFile::Write(QByteArrayView bytes) {
    DropTemporary();
    written_ = false;
    error_ = QFileDevice::NoError;
    errorString_.clear();
    if (fault_ && fault_(SafeFileWriter::Step::Open)) return Fail(QFileDevice::OpenError, ENOSPC);
    int fd = -1;
    // A hidden name that no reader of the folder takes for a finished file.
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temporary_ = folder_ + ".kv-" + QString::number(QRandomGenerator::global()->generate64(), 16) + ".tmp";
        fd = OpenFile(QFile::encodeName(temporary_), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        const int code = errno;
        temporary_.clear();
        return Fail(OpenErrorOf(code), code);
    }
    const FdCloser closer{fd};
    if (fault_ && fault_(SafeFileWriter::Step::Write)) return Fail(QFileDevice::ResourceError, ENOSPC);
    if (const int code = WriteAllTo(fd, bytes); code != 0) return Fail(WriteErrorOf(code), code);
    if (const int code = SyncToDisk(fd); code != 0) return Fail(WriteErrorOf(code), code);
    if (fault_ && fault_(SafeFileWriter::Step::FinalFlush)) return Fail(QFileDevice::ResourceError, ENOSPC);
    bytes_ = bytes.toByteArray();
    written_ = true;
    return true;
}

NameResult NoReplaceFile::Name(const QString& path, Naming naming) {
    if (!written_) return NameResult::Failed;
    const QByteArray name = QFile::encodeName(path);
    const auto failed = [&](QFileDevice::FileError error, int code) {
        error_ = error;
        errorString_ = SystemText(code);
        return NameResult::Failed;
    };
    if (naming == Naming::Link) {
        if (::link(QFile::encodeName(temporary_).constData(), name.constData()) == 0) return NameResult::Named;
        const int code = errno;
        switch (code) {
            case EEXIST:
                return NameResult::Taken;
            case EPERM:  // what most file systems without second names answer
            case ENOTSUP:
#if EOPNOTSUPP != ENOTSUP
            case EOPNOTSUPP:
#endif
            case ENOSYS:
            case EMLINK:
                break;
            default:
                return failed(code == EACCES || code == EROFS ? QFileDevice::PermissionsError : QFileDevice::WriteError,
                              code);
        }
    }
    const int fd = OpenFile(name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0666);
    if (fd < 0) {
        const int code = errno;
        if (code == EEXIST) return NameResult::Taken;
        return failed(OpenErrorOf(code), code);
    }
    const FdCloser closer{fd};
    int code = fault_ && fault_(SafeFileWriter::Step::Write) ? ENOSPC : WriteAllTo(fd, bytes_);
    if (code == 0) code = SyncToDisk(fd);
    if (code == 0) return NameResult::Named;
    // Half a file must not stay under the name.
    ::unlink(name.constData());
    return failed(WriteErrorOf(code), code);
}

InPlaceWrite RewriteInPlace(const QString& path, QByteArrayView bytes, qint64 fileSize, bool followLinks) {
    InPlaceWrite w;
    const int fd = OpenFile(QFile::encodeName(path), O_RDWR | O_NONBLOCK | (followLinks ? 0 : O_NOFOLLOW));
    if (fd < 0) {
        const int code = errno;
        if (code == ENOENT) {
            w.status = InPlaceWrite::Status::Missing;
        } else if (code == EACCES || code == EPERM || code == EROFS || code == ELOOP || code == ENXIO ||
                   code == EISDIR) {
            w.status = InPlaceWrite::Status::Refused;
        } else {
            w.status = InPlaceWrite::Status::OpenFailed;
            w.error = QFileDevice::OpenError;
            w.errorString = SystemText(code);
        }
        return w;
    }
    const FdCloser closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        w.status = InPlaceWrite::Status::Refused;
        return w;
    }
    if (st.st_size != fileSize || bytes.size() > fileSize) {
        w.status = InPlaceWrite::Status::OtherSize;
        return w;
    }
    int code = 0;
    const ssize_t written = ::pwrite(fd, bytes.data(), static_cast<size_t>(bytes.size()), 0);
    if (written != bytes.size()) code = written < 0 ? errno : ENOSPC;
    if (code == 0) code = SyncToDisk(fd);
    if (code != 0) {
        w.status = InPlaceWrite::Status::WriteFailed;
        w.error = WriteErrorOf(code);
        w.errorString = SystemText(code);
        return w;
    }
    w.status = InPlaceWrite::Status::Ok;
    return w;
}

}  // namespace kv
