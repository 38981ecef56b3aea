#include "platform/SafeFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>

#include "platform/DataFolders.h"
#include "platform/PathNames.h"
#include "platform/PathText.h"
#include "platform/ProgramFolder.h"

namespace kv {

namespace {

QString SystemText(int code) {
    return QString::fromLocal8Bit(std::strerror(code));
}

// A path given as text that names no bytes of its own (it holds U+FFFD, where decoding lost the
// bytes of a name that is not UTF-8 text) is opened, written and removed nowhere: the file its
// bytes name may be a lookalike of the one meant.
bool NamesNoBytes(const QString& path) {
    return !path.isEmpty() && !PathTextOf(path).Ok();
}

// The system's words for such a path: its name is no text that stands for bytes.
QString NoBytesText() {
    return SystemText(EILSEQ);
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

// A file added to a folder others write: its owner alone may change it, whatever the umask or the
// folder's default access list gave it (setting the mode sets a list's mask too), and anyone who
// may reach the folder reads it. 0 or the error number.
int KeepOthersOut(int fd) {
    return ::fchmod(fd, S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH) == 0 ? 0 : errno;
}

QByteArray WriterTemporaryName() {
    return ".kv-" + QByteArray::number(QRandomGenerator::global()->generate64(), 16) + ".tmp";
}

// Creates a new hidden temporary, a name of its own that nobody put there first: in the folder
// dirFd is open on, or at prefix + the name with AT_FDCWD. The open descriptor, or -1 with errno
// set; *name gets the name it was tried under last.
int CreateTemporary(int dirFd, const QByteArray& prefix, mode_t mode, QByteArray* name) {
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        *name = prefix + WriterTemporaryName();
        do {
            fd = ::openat(dirFd, name->constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY,
                          mode);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0 && errno != EEXIST) break;
    }
    return fd;
}

QString LinkNotFollowedText(const QByteArray& path) {
    return ShownName(path) + " is a symbolic link in a folder that other users can write to, so it is not followed.";
}

QString NotReplacedText(const QByteArray& path) {
    return ShownName(path) + " is not a regular file, so it is not replaced.";
}

// Whether users other than the one running the program may change the folder's names (as
// OthersMayWriteFolder says it), for a folder named by its bytes.
bool OthersMayWrite(const QByteArray& folder) {
    struct stat st {};
    if (::stat(folder.constData(), &st) != 0) return true;
    if (st.st_mode & (S_IWGRP | S_IWOTH)) return true;
    return st.st_uid != ::geteuid() && (st.st_mode & S_IWUSR);
}

// A path as the file system holds it, made absolute from the current folder's own bytes (Qt's
// name for that folder is decoded text), with empty and "." names dropped; ".." stays for the
// system to take, as it follows links.
QByteArray AbsoluteBytes(const QByteArray& path) {
    const QByteArray whole = path.startsWith('/') ? path : CurrentFolderBytes() + '/' + path;
    QByteArray cleaned;
    for (const QByteArray& name : whole.split('/')) {
        if (name.isEmpty() || name == ".") continue;
        cleaned += '/' + name;
    }
    return cleaned.isEmpty() ? QByteArray("/") : cleaned;
}

FileKind KindOfMode(mode_t mode) {
    if (S_ISREG(mode)) return FileKind::Regular;
    if (S_ISLNK(mode)) return FileKind::Link;
    if (S_ISDIR(mode)) return FileKind::Folder;
    if (S_ISFIFO(mode)) return FileKind::Fifo;
    if (S_ISCHR(mode) || S_ISBLK(mode)) return FileKind::Device;
    return FileKind::Other;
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
    return KindOfMode(st.st_mode);
}

bool IsRegularFile(const QString& path) { return KindOfFile(path) == FileKind::Regular; }

namespace {

// Whether a file owned by owner, at path, belongs to the owner of its folder or to the user.
bool FolderOwnersOrUsers(uid_t owner, const QString& path) {
    if (owner == ::geteuid()) return true;
    struct stat folder {};
    if (::stat(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), &folder) != 0) return false;
    return folder.st_uid == owner;
}

enum class Owners { Any, FolderOwnerOrUser };

FileRead ReadRegular(const QString& path, qint64 maxBytes, Excess excess, Links links, Owners owners) {
    FileRead r;
    if (path.isEmpty()) return r;
    if (NamesNoBytes(path)) {
        r.status = FileRead::Status::OpenFailed;
        r.error = QFileDevice::OpenError;
        r.errorString = NoBytesText();
        return r;
    }
    const QByteArray name = QFile::encodeName(path);
    // Opened without waiting: opening a FIFO for reading would otherwise block until a writer came.
    const int fd = OpenFile(name, O_RDONLY | O_NONBLOCK | (links == Links::Refuse ? O_NOFOLLOW : 0));
    if (fd < 0) {
        const int code = errno;
        if (code == ENOENT || code == ENOTDIR) {
            r.status = FileRead::Status::Missing;
        } else if (code == ENXIO || code == EISDIR || code == ELOOP) {
            r.status = FileRead::Status::NotRegular;  // a socket, a folder, or a link not to be followed
            r.kind = code == EISDIR ? FileKind::Folder : code == ELOOP ? FileKind::Link : KindOfFile(path);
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
    r.kind = KindOfMode(st.st_mode);
    if (!S_ISREG(st.st_mode)) {
        r.status = FileRead::Status::NotRegular;
        return r;
    }
    r.ownerId = st.st_uid;
    if (links == Links::Refuse && st.st_nlink > 1) {
        r.status = FileRead::Status::OpenFailed;
        r.error = QFileDevice::PermissionsError;
        r.hardLinked = true;
        r.errorString = "a file with " + QString::number(st.st_nlink) +
                        " names (hard links), so it may be another file given this name";
        return r;
    }
    // Checked on the open file: the name may have been given to another file meanwhile.
    if (owners == Owners::FolderOwnerOrUser && !FolderOwnersOrUsers(st.st_uid, path)) {
        r.status = FileRead::Status::OpenFailed;
        r.error = QFileDevice::PermissionsError;
        r.foreign = true;
        r.errorString = "owned by " + UserNameOf(st.st_uid) + ", not by the owner of the folder";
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

}  // namespace

FileRead ReadRegularFile(const QString& path, qint64 maxBytes, Excess excess, Links links) {
    return ReadRegular(path, maxBytes, excess, links, Owners::Any);
}

FileRead ReadFolderOwnersFile(const QString& path, qint64 maxBytes, Excess excess) {
    return ReadRegular(path, maxBytes, excess, Links::Refuse, Owners::FolderOwnerOrUser);
}

QString UserNameOf(uint userId) {
    struct passwd entry {};
    struct passwd* found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(userId, &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_name)
        return VisibleName(QByteArray(found->pw_name));
    return "user " + QString::number(userId);
}

bool OthersMayWriteFolder(const QString& folder) {
    return OthersMayWrite(QFile::encodeName(folder));
}

bool IsWriterTemporaryName(const QString& name) {
    return name.startsWith(QLatin1String(".kv-")) && name.endsWith(QLatin1String(".tmp"));
}

int RemoveStaleTemporaries(const QString& folder, qint64 maxAgeSeconds) {
    const int folderFd = OpenFile(QFile::encodeName(folder), O_RDONLY | O_DIRECTORY);
    if (folderFd < 0) return 0;
    DIR* dir = ::fdopendir(folderFd);
    if (!dir) {
        ::close(folderFd);
        return 0;
    }
    int removed = 0;
    struct stat folderStat {};
    if (::fstat(folderFd, &folderStat) == 0 && folderStat.st_uid == ::geteuid()) {
        const time_t now = ::time(nullptr);
        while (const dirent* entry = ::readdir(dir)) {
            if (!IsWriterTemporaryName(QString::fromLatin1(entry->d_name))) continue;
            struct stat st {};
            if (::fstatat(folderFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
            if (now - st.st_mtime <= maxAgeSeconds) continue;  // a save that may still be running
            if (::unlinkat(folderFd, entry->d_name, 0) == 0) ++removed;
        }
    }
    ::closedir(dir);  // closes folderFd too
    return removed;
}

SafeFileWriter::SafeFileWriter(const QString& path, Fault fault) : path_(path), fault_(std::move(fault)) {}

SafeFileWriter::~SafeFileWriter() {
    Cancel();
    CloseFolder();
}

void SafeFileWriter::CloseFolder() {
    if (folderFd_ >= 0) ::close(folderFd_);
    folderFd_ = -1;
}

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

bool SafeFileWriter::FailRefused(FileKind kind, const QString& text) {
    if (!failed_) targetKind_ = kind;
    return Fail(QFileDevice::OpenError, text);
}

// Finds the folder and name the file is written under: the path itself, or where a link the user
// made leads, followed by the bytes of its target (a name decoding made up could lead to another
// user's lookalike). Leaves the folder open, so that later steps name the same folder whatever
// happens to the path's other parts meanwhile.
bool SafeFileWriter::FindTarget() {
    CloseFolder();
    keptMode_.reset();
    QByteArray path = AbsoluteBytes(QFile::encodeName(path_));
    for (int hops = 0;; ++hops) {
        const QByteArray folder = ParentFolderOf(path);
        targetFolder_ = folder;
        targetPath_ = path;
        targetName_ = path.mid(path.lastIndexOf('/') + 1);
        if (targetName_.isEmpty() || targetName_ == "..") return FailWithErrno(QFileDevice::OpenError, EISDIR);
        folderFd_ = OpenFile(folder, O_PATH | O_DIRECTORY);
        if (folderFd_ < 0) return FailWithErrno(OpenErrorOf(errno), errno);
        struct stat st {};
        if (::fstatat(folderFd_, targetName_.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT && !replaceOnly_) return true;
            return FailWithErrno(OpenErrorOf(errno), errno);
        }
        if (S_ISREG(st.st_mode)) {
            keptMode_ = st.st_mode & 07777 & ~mode_t(S_ISUID | S_ISGID);
            return true;
        }
        if (!S_ISLNK(st.st_mode)) return FailRefused(KindOfMode(st.st_mode), NotReplacedText(path));
        if (OthersMayWrite(folder) || hops >= 32) return FailRefused(FileKind::Link, LinkNotFollowedText(path));
        char target[PATH_MAX];
        const ssize_t n = ::readlinkat(folderFd_, targetName_.constData(), target, sizeof target - 1);
        if (n < 0) return FailWithErrno(OpenErrorOf(errno), errno);
        const QByteArray to(target, static_cast<qsizetype>(n));
        path = AbsoluteBytes(to.startsWith('/') ? to : folder + '/' + to);
        CloseFolder();
    }
}

bool SafeFileWriter::Open() {
    Cancel();
    failed_ = false;
    error_ = QFileDevice::NoError;
    errorString_.clear();
    targetKind_ = FileKind::Missing;
    if (fault_ && fault_(Step::Open)) return FailWithErrno(QFileDevice::OpenError, ENOSPC);
    if (NamesNoBytes(path_)) return FailWithErrno(QFileDevice::OpenError, EILSEQ);
    // The shipped data is the program's own: nothing is ever written there.
    if (IsInShippedDataDir(path_))
        return Fail(QFileDevice::PermissionsError, QStringLiteral("The program's own data folder is not written to."));
    if (!FindTarget()) return false;
    // A hidden name of its own, created anew: a name somebody put there first is never opened. A new
    // file takes the usual rights (the umask and the folder's default access list); one whose rights
    // are set at the end is nobody else's to read meanwhile.
    const mode_t createMode = keptMode_ || permissions_ ? 0600 : 0666;
    fd_ = CreateTemporary(folderFd_, {}, createMode, &temporaryName_);
    if (fd_ < 0) {
        const int code = errno;
        temporaryName_.clear();
        return FailWithErrno(OpenErrorOf(code), code);
    }
    return true;
}

bool SafeFileWriter::Write(QByteArrayView bytes) {
    if (failed_ || fd_ < 0) return false;
    if (fault_ && fault_(Step::Write)) return FailWithErrno(QFileDevice::ResourceError, ENOSPC);
    if (const int code = WriteAllTo(fd_, bytes); code != 0) return FailWithErrno(WriteErrorOf(code), code);
    return true;
}

bool SafeFileWriter::Commit() {
    if (failed_ || fd_ < 0) return false;
    if (const int code = SyncToDisk(fd_); code != 0) return FailWithErrno(WriteErrorOf(code), code);
    if (fault_ && fault_(Step::FinalFlush)) return FailWithErrno(QFileDevice::ResourceError, ENOSPC);
    // A new file keeps what it was created with (the umask and the folder's default access list);
    // a replaced file keeps its permissions; a caller may set them.
    std::optional<mode_t> mode = keptMode_;
    if (permissions_) mode = PermissionBits(*permissions_);
    if (mode && ::fchmod(fd_, *mode) != 0) return FailWithErrno(QFileDevice::PermissionsError, errno);
    // What stands at the target now: only a regular file, or nothing, is replaced. The rename below
    // replaces the name itself, so a link put there meanwhile is replaced, never followed.
    struct stat st {};
    if (::fstatat(folderFd_, targetName_.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISLNK(st.st_mode) && OthersMayWrite(targetFolder_))
            return FailRefused(FileKind::Link, LinkNotFollowedText(targetPath_));
        if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode))
            return FailRefused(KindOfMode(st.st_mode), NotReplacedText(targetPath_));
    } else if (errno != ENOENT || replaceOnly_) {
        return FailWithErrno(OpenErrorOf(errno), errno);
    }
    if (::close(fd_) != 0 && errno != EINTR) {
        fd_ = -1;
        return FailWithErrno(WriteErrorOf(errno), errno);
    }
    fd_ = -1;
    if (::renameat(folderFd_, temporaryName_.constData(), folderFd_, targetName_.constData()) != 0) {
        const int code = errno;
        return FailWithErrno(code == EACCES || code == EPERM ? QFileDevice::PermissionsError : QFileDevice::RenameError,
                             code);
    }
    temporaryName_.clear();
    CloseFolder();
    return true;
}

void SafeFileWriter::Cancel() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temporaryName_.isEmpty() && folderFd_ >= 0) ::unlinkat(folderFd_, temporaryName_.constData(), 0);
    temporaryName_.clear();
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

bool CanCreateFileIn(const QString& folder, QString* errorString) {
    if (NamesNoBytes(folder)) {
        if (errorString) *errorString = NoBytesText();
        return false;
    }
    const QString dir = folder.endsWith('/') ? folder : folder + '/';
    QByteArray name;
    const int fd = CreateTemporary(AT_FDCWD, QFile::encodeName(dir), 0600, &name);
    if (fd < 0) {
        if (errorString) *errorString = SystemText(errno);
        return false;
    }
    ::close(fd);
    ::unlink(name.constData());
    return true;
}

bool RemoveFile(const QString& path, QString* errorString) {
    if (NamesNoBytes(path)) {
        if (errorString) *errorString = NoBytesText();
        return false;
    }
    if (::unlink(QFile::encodeName(path).constData()) == 0) return true;
    if (errorString) *errorString = SystemText(errno);
    return false;
}

namespace {

// How deep RemoveWithoutFollowing goes into folders: entries hold no folders, so anything deeper is
// a player's doing and its owner clears it.
constexpr int kDeepestRemoved = 8;

FileKind KindOfDirectoryEntry(int folderFd, const dirent& entry) {
    switch (entry.d_type) {
        case DT_REG:
            return FileKind::Regular;
        case DT_DIR:
            return FileKind::Folder;
        case DT_LNK:
            return FileKind::Link;
        case DT_FIFO:
            return FileKind::Fifo;
        case DT_CHR:
        case DT_BLK:
            return FileKind::Device;
        case DT_SOCK:
            return FileKind::Other;
        default:
            break;
    }
    // A file system that does not say: looked at without following a link.
    struct stat st {};
    if (::fstatat(folderFd, entry.d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) return FileKind::Missing;
    return KindOfMode(st.st_mode);
}

// Removes name in the folder folderFd is open on; 0 or the error number of the first failure.
int RemoveAt(int folderFd, const char* name, int depth) {
    if (::unlinkat(folderFd, name, 0) == 0) return 0;
    const int code = errno;
    // Linux answers EISDIR for a folder, other systems EPERM.
    if (code != EISDIR && code != EPERM) return code;
    const int fd = ::openat(folderFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return errno == ENOTDIR || errno == ELOOP ? code : errno;
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        const int failed = errno;
        ::close(fd);
        return failed;
    }
    int first = 0;
    if (depth < kDeepestRemoved) {
        while (const dirent* entry = ::readdir(dir)) {
            if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
            const int failed = RemoveAt(fd, entry->d_name, depth + 1);
            if (first == 0) first = failed;
        }
    }
    ::closedir(dir);  // closes fd too
    if (::unlinkat(folderFd, name, AT_REMOVEDIR) != 0 && first == 0) first = errno;
    return first;
}

}  // namespace

std::optional<std::vector<FolderEntry>> ListFolderEntries(const QString& folder) {
    if (NamesNoBytes(folder)) return std::nullopt;
    const int folderFd = OpenFile(QFile::encodeName(folder), O_RDONLY | O_DIRECTORY);
    if (folderFd < 0) return std::nullopt;
    DIR* dir = ::fdopendir(folderFd);
    if (!dir) {
        ::close(folderFd);
        return std::nullopt;
    }
    std::vector<FolderEntry> entries;
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
        const QByteArray name(entry->d_name);
        const PathText text = PathTextOf(name);
        FolderEntry found{name, text.Ok() ? text.name : text.shown, KindOfDirectoryEntry(folderFd, *entry)};
        found.named = text.Ok();
        struct stat st {};
        if (found.kind == FileKind::Regular && ::fstatat(folderFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(st.st_mode))
            found.names = st.st_nlink;
        entries.push_back(std::move(found));
    }
    ::closedir(dir);  // closes folderFd too
    return entries;
}

bool RemoveWithoutFollowing(const QByteArray& nativePath, QString* errorString) {
    const qsizetype slash = nativePath.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : nativePath.left(slash);
    const QByteArray name = nativePath.mid(slash + 1);
    int code = EINVAL;
    if (!name.isEmpty() && name != "." && name != "..") {
        const int folderFd = OpenFile(folder, O_RDONLY | O_DIRECTORY);
        code = folderFd < 0 ? errno : RemoveAt(folderFd, name.constData(), 0);
        if (folderFd >= 0) ::close(folderFd);
    }
    if (code == 0) return true;
    if (errorString) *errorString = SystemText(code);
    return false;
}

NoReplaceFile::NoReplaceFile(const QString& folder, SafeFileWriter::Fault fault)
    : folder_(folder.endsWith('/') ? folder : folder + '/'), fault_(std::move(fault)) {}

NoReplaceFile::~NoReplaceFile() {
    DropTemporary();
}

void NoReplaceFile::DropTemporary() {
    if (!temporary_.isEmpty()) ::unlink(temporary_.constData());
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
    if (NamesNoBytes(folder_)) return Fail(QFileDevice::OpenError, EILSEQ);
    // A hidden name that no reader of the folder takes for a finished file.
    QByteArray name;
    const int fd = CreateTemporary(AT_FDCWD, QFile::encodeName(folder_), 0644, &name);
    if (fd < 0) {
        const int code = errno;
        return Fail(OpenErrorOf(code), code);
    }
    temporary_ = name;
    const FdCloser closer{fd};
    if (const int code = KeepOthersOut(fd); code != 0) return Fail(QFileDevice::PermissionsError, code);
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
    if (NamesNoBytes(path)) return failed(QFileDevice::OpenError, EILSEQ);
    if (naming == Naming::Link) {
        if (::link(temporary_.constData(), name.constData()) == 0) {
            // The file keeps one name: readers refuse a file with two, which may be anyone's.
            DropTemporary();
            return NameResult::Named;
        }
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
    const int fd = OpenFile(name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0644);
    if (fd < 0) {
        const int code = errno;
        if (code == EEXIST) return NameResult::Taken;
        return failed(OpenErrorOf(code), code);
    }
    const FdCloser closer{fd};
    int code = KeepOthersOut(fd);
    if (code == 0) code = fault_ && fault_(SafeFileWriter::Step::Write) ? ENOSPC : WriteAllTo(fd, bytes_);
    if (code == 0) code = SyncToDisk(fd);
    if (code == 0) return NameResult::Named;
    // Half a file must not stay under the name.
    ::unlink(name.constData());
    return failed(WriteErrorOf(code), code);
}

InPlaceWrite RewriteInPlace(const QString& path, QByteArrayView bytes, qint64 fileSize, bool followLinks) {
    InPlaceWrite w;
    if (NamesNoBytes(path)) {
        w.status = InPlaceWrite::Status::OpenFailed;
        w.error = QFileDevice::OpenError;
        w.errorString = NoBytesText();
        return w;
    }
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
