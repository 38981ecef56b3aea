#pragma once

#include <sys/types.h>

#include <QByteArray>
#include <QByteArrayView>
#include <QFileDevice>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kv {

// What stands at a path, links followed. Only a regular file is ever opened for reading: a FIFO
// would make the program wait for a writer, and a device such as /dev/zero never ends.
// Link is what a reader or writer that follows no link found: a symbolic link (KindOfFile, which
// follows links, never gives it).
enum class FileKind { Missing, Regular, Folder, Fifo, Device, Other, Link };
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
    // What stands at the path: for NotRegular, the folder, FIFO, device or other special file.
    FileKind kind = FileKind::Missing;
    // ReadFolderOwnersFile's refusal (an OpenFailed read): a file of another user, which
    // errorString says ("owned by ann, not by the owner of the folder").
    bool foreign = false;
    // The refusal of a file with more than one name under Links::Refuse (an OpenFailed read),
    // which errorString says.
    bool hardLinked = false;

    bool Ok() const { return status == Status::Ok; }
};

// What ReadRegularFile does with a file longer than maxBytes.
enum class Excess { Refuse, Cut };

// Whether a symbolic link at the path itself is followed by a reader. A file that other users may
// have put in place is read with Links::Refuse: a link there counts as not a regular file, and a
// file with more than one name (a hard link, which anyone who may reach a file can give it) is
// refused unread too, as an OpenFailed read with hardLinked set: it may be another user's file, or
// one of the reader's own, under the name.
enum class Links { Follow, Refuse };

// Reads a regular file whole, or only its first maxBytes with Excess::Cut. The file is opened
// without waiting and looked at before a byte is read, so a FIFO or device that took a regular
// file's place is refused too.
FileRead ReadRegularFile(const QString& path, qint64 maxBytes, Excess excess = Excess::Refuse,
                         Links links = Links::Follow);

// Reads a file that the owner of its folder puts there for others to read (the pool copy and the
// message of a network folder), in a folder where other users add files too: only a regular file
// (a link is not followed, or the owner looked at would be the link target's) with one name (a
// second name may have been given by another user to a file of the owner's) that belongs to the
// owner of the folder or to the user running the program (a folder of their own). A file of any
// other user is refused unread, as an OpenFailed read with foreign set.
FileRead ReadFolderOwnersFile(const QString& path, qint64 maxBytes, Excess excess = Excess::Refuse);

// The login name of a user, or "user " and the number when the system knows no name for it.
QString UserNameOf(uint userId);

// Whether users other than the one running the program may add, remove or rename files in the
// folder: it has the group or the others write right (with an access control list, the group
// right is the list's mask, which bounds every named user and group), or it belongs to another
// user who may write it. A folder that cannot be looked at counts as shared.
bool OthersMayWriteFolder(const QString& folder);

// The rights of a file the organiser puts in a folder players write (the pool copy, the message,
// a processed entry): every player reads it, nobody but its owner changes it, whatever the umask.
inline constexpr QFileDevice::Permissions kSharedFilePermissions =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;

// Replaces one file as a whole. The bytes go unbuffered to a temporary file beside the target,
// each write is checked, the data is flushed to the disk and checked again, and only then is the
// temporary renamed over the target. On any failure (a full disk included) the temporary is
// removed and the old file stays exactly as it was. A target in the shipped data folder is
// refused: that folder is the program's own.
//
// Only a regular file is replaced: a folder, FIFO, device or socket at the target is refused. A
// symbolic link at the target is followed only where no other user could have put it there (a
// folder only the user may write, such as a link the user made in their own pools folder); in a
// folder others may write it is refused with a message naming it, and the rename itself never
// follows a link that takes the target's place meanwhile.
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
    // Replaces a file that is there and creates none: a target gone meanwhile is a failure.
    void SetReplaceOnly() { replaceOnly_ = true; }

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
    // What stood at the path when Open refused it for not being a regular file; Missing otherwise.
    FileKind TargetKind() const { return targetKind_; }

private:
    bool Fail(QFileDevice::FileError error, const QString& text);
    bool FailWithErrno(QFileDevice::FileError error, int code);

    bool FailRefused(FileKind kind, const QString& text);
    bool FindTarget();
    void CloseFolder();

    QString path_;
    Fault fault_;
    int folderFd_ = -1;  // the folder the target lies in, once any link was followed
    QByteArray targetFolder_;
    QByteArray targetPath_;
    QByteArray targetName_;
    QByteArray temporaryName_;
    int fd_ = -1;                     // the temporary, open for writing
    std::optional<mode_t> keptMode_;  // the replaced file's permissions
    QFileDevice::FileError error_ = QFileDevice::NoError;
    QString errorString_;
    bool failed_ = false;
    FileKind targetKind_ = FileKind::Missing;
    std::optional<QFileDevice::Permissions> permissions_;
    bool replaceOnly_ = false;
};

// One whole file through SafeFileWriter. On failure errorString gets the system's description.
bool WriteFileSafely(const QString& path, QByteArrayView bytes, QString* errorString = nullptr,
                     const SafeFileWriter::Fault& fault = {});

// A copy of a regular file of at most maxBytes through SafeFileWriter. On failure errorString
// gets the reason (a source that is missing, not a regular file or too large included).
bool CopyFileSafely(const QString& source, const QString& target, qint64 maxBytes, QString* errorString = nullptr);

// Whether the user may create files in folder: a hidden file of its own is made there and removed.
// False with the system's reason in errorString.
bool CanCreateFileIn(const QString& folder, QString* errorString = nullptr);

// Removes the file at path (a link itself, not its target); false, with the system's reason,
// when it could not be removed.
bool RemoveFile(const QString& path, QString* errorString = nullptr);

// One name in a folder as the file system holds it, and what stands there; a symbolic link is a
// Link, never followed.
struct FolderEntry {
    QByteArray nativeName;
    // As text (PathTextOf); a name that is not (named false) as ShownName shows its bytes, for a
    // message alone: no file may be reached by it.
    QString name;
    FileKind kind = FileKind::Missing;
    // A regular file's number of names (hard links); 1 for anything else.
    quint64 names = 1;
    bool named = true;
};
// Every name in folder but "." and "..", whatever stands there, in the file system's order;
// nothing when the folder cannot be read.
std::optional<std::vector<FolderEntry>> ListFolderEntries(const QString& folder);

// Removes what stands at nativePath and follows no link: a file, link, FIFO, socket or device
// itself, or a folder with all it holds. Each folder is opened without following a link, so a
// link put in a subfolder's place meanwhile is removed, not followed, and nothing outside is
// reached; folders nested deeper than a few levels are not emptied. What can be removed goes;
// false with the system's reason for the first thing that could not be.
bool RemoveWithoutFollowing(const QByteArray& nativePath, QString* errorString = nullptr);

// The hidden temporaries the writers leave while they write, which an interrupted program leaves
// for good: ".kv-" + a random number + ".tmp".
bool IsWriterTemporaryName(const QString& name);
// Removes the writers' temporaries in folder that are older than maxAgeSeconds, when the user
// running the program owns the folder (in a shared folder, only its owner tidies). Returns how
// many were removed; links and anything but regular files are left alone.
int RemoveStaleTemporaries(const QString& folder, qint64 maxAgeSeconds);

// How NoReplaceFile::Name ended.
enum class NameResult {
    Named,   // the file now has the name
    Taken,   // something already has the name; nothing changed
    Failed,  // Error() and ErrorString() say why
};

// A new file in a folder where others create files too, under a name that must never replace
// one. It gets rw-r--r-- whatever the umask or the folder's default access list, so that nobody
// but its owner may change it. It is written whole and flushed to the disk under a temporary name first, and only then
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
    QByteArray temporary_;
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
