#include "platform/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QSaveFile>
#include <cerrno>
#include <cstring>

#include "platform/Paths.h"

namespace kv {

namespace {

QString SystemText(int code) { return QString::fromLocal8Bit(std::strerror(code)); }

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
    int fd = -1;
    do {
        fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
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
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};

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
    // Some file systems report a full disk only when the data goes to the device.
    int rc = 0;
    do {
        rc = ::fsync(file_->handle());
    } while (rc != 0 && errno == EINTR);
    if (rc != 0 && errno != EINVAL && errno != EROFS) {
        const int code = errno;
        return FailWithErrno(WriteErrorOf(code), code);
    }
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

}  // namespace kv
