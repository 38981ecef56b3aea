#include "core/NetworkFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QStringList>
#include <memory>

#include "core/AppContext.h"
#include "core/FileErrors.h"
#include "core/LineEnds.h"
#include "core/PoolFile.h"
#include "core/PoolImage.h"
#include "core/SetupRecord.h"
#include "platform/PathNames.h"
#include "platform/SafeFile.h"

namespace kv {

namespace {

QString WithSeparator(const QString& folder) {
    return folder.isEmpty() || folder.endsWith('/') ? folder : folder + '/';
}

QString Sentence(QString clause) {
    if (!clause.isEmpty()) clause[0] = clause[0].toUpper();
    return clause + ".";
}

}  // namespace

QString NetworkFolderAccess::Cause() const {
    // A folder that is not there is named already; a missing folder above it is said.
    if (state == State::NotFound && check.where == FolderWithoutSeparator(folder)) return {};
    if (state == State::NotFound || state == State::Unreachable) return Sentence(PathFaultText(check));
    if (state != State::Changed) return {};
    // The user running the pool manager is the pool's organiser.
    return ExplainPathRefusal(folder, check, static_cast<uint>(::geteuid())).clause + ".";
}

QString NetworkFolderAccess::Unavailable() const {
    switch (state) {
        case State::NotSet:
        case State::NotFound:
            return folder + " was not found." + (Cause().isEmpty() ? QString() : "  " + Cause());
        case State::Unreachable:
            return folder + " cannot be reached: " + PathFaultText(check) + ".";
        default:
            break;
    }
    return {};
}

QString NetworkFolderAccess::Refusal() const {
    switch (state) {
        case State::Usable:
            return {};
        case State::NotSet:
        case State::NotFound:
            return "The connection to network path could not be made." + LF + LF + Unavailable();
        case State::Unreachable:
            return "The network folder " + Unavailable() + LF + LF +
                   "Nothing in it is used until it can be reached again; every use of the folder tries again.";
        case State::Changed:
            break;
    }
    return "The network folder " + folder + " can no longer be used: " + Cause() + LF + LF +
           "Another user could put files of their own there, so nothing is read from it, written to it or deleted "
           "in it as long as this is so: every use of the folder checks it again.  To use another folder, deploy "
           "again (Remote > Deploy via Network).";
}

NetworkFolderAccess CheckNetworkFolderAt(const QString& folder) {
    NetworkFolderAccess access;
    access.folder = WithSeparator(folder.trimmed());
    if (access.folder.isEmpty()) return access;
    // The user running the pool manager is the pool's organiser.
    access.check = CheckPoolFolderPath(FolderWithoutSeparator(access.folder), static_cast<uint>(::geteuid()));
    if (access.check.Ok())
        access.state = NetworkFolderAccess::State::Usable;
    else if (access.check.fault == PathFault::Missing)
        access.state = NetworkFolderAccess::State::NotFound;
    else if (access.check.fault == PathFault::Unreachable)
        access.state = NetworkFolderAccess::State::Unreachable;
    else
        access.state = NetworkFolderAccess::State::Changed;
    return access;
}

NetworkFolderAccess CheckPoolNetworkFolder(const SetupRecord& setup) {
    return CheckNetworkFolderAt(setup.NetworkFolder.Trimmed());
}

QString ShownNetworkFolder(const SetupRecord& setup) {
    return setup.NetworkFolder.Trimmed();
}

namespace {

// NETWORK.MSG as the pool manager writes it: one record of the message's length.
constexpr qint64 kMessageRecord = 5000;

// The bytes a file of the folder is written again with; nothing when it is not to be written
// again (with the reason when it could not be).
std::optional<QByteArray> MendedBytes(AppContext& ctx, const QString& name, const QString& path, const struct stat& st,
                                      QString* error) {
    if (name != QLatin1String("NETWORK.MSG")) {
        // A pool copy: the players' copy of the pool as last saved, never what stands under the
        // other name, which may be any file of the organiser's.
        const FileRead saved = ReadRegularFile(ctx.pool.PoolPath.trimmed(), kLargestPoolImage);
        auto pool = std::make_unique<Pool>();
        if (!saved.Ok() || !ReadPoolImage(saved.bytes, *pool).Ok()) {
            *error = "the pool file " + ctx.pool.PoolPath.trimmed() + " could not be read";
            return std::nullopt;
        }
        return PlayerCopyImage(*pool);
    }
    // The message keeps its own text, where it is one as the pool manager writes it: of the
    // message's length and readable by every user already. Another file given its name (an entry,
    // a private file) is not published as the message; the Message window offers to replace it.
    if (st.st_size != kMessageRecord || !(st.st_mode & S_IROTH)) return std::nullopt;
    const FileRead read = ReadRegularFile(path, kMessageRecord);
    if (!read.Ok()) {
        *error = FileErrorCodeOf(read).description;
        return std::nullopt;
    }
    return read.bytes;
}

QString Listed(const QStringList& names) {
    if (names.size() <= 1) return names.join(QString());
    return QStringList(names.mid(0, names.size() - 1)).join(", ") + " and " + names.last();
}

}  // namespace

void MendSecondNames(AppContext& ctx, const NetworkFolderAccess& access) {
    if (!access.Usable()) return;
    QStringList mended;
    QStringList failed;
    for (const char* file : {"network.dat", "tourney.dat", "NETWORK.MSG"}) {
        const QString name = QString::fromLatin1(file);
        const QString path = access.folder + name;
        struct stat st {};
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode) ||
            st.st_uid != ::geteuid() || st.st_nlink < 2)
            continue;
        QString error;
        const std::optional<QByteArray> bytes = MendedBytes(ctx, name, path, st, &error);
        if (!bytes) {
            if (!error.isEmpty()) failed << name + " (" + error + ")";
            continue;
        }
        // Written whole under a temporary name and renamed over it: a new file, of one name, that
        // every player reads and nobody but the organiser changes.
        SafeFileWriter writer(path);
        writer.SetPermissions(kSharedFilePermissions);
        if (writer.Open() && writer.Write(*bytes) && writer.Commit())
            mended << name;
        else
            failed << name + " (" + writer.ErrorString() + ")";
    }
    if (mended.isEmpty() && failed.isEmpty()) return;
    const QString names = Listed(mended + failed);
    QString text = names + " in the network folder " + access.folder +
                   (mended.size() + failed.size() == 1 ? QStringLiteral(" had") : QStringLiteral(" each had")) +
                   " a second name elsewhere on the disk (a hard link, which a backup made with hard links or "
                   "another user may have given it).  The players' program does not read a file with more than one "
                   "name, since it may be another file given that name.";
    if (!mended.isEmpty())
        text += LF + LF + Listed(mended) +
                (mended.size() == 1 ? QStringLiteral(" was written again as a file of one name; the players read it "
                                                     "again now.")
                                    : QStringLiteral(" were written again as files of one name; the players read "
                                                     "them again now."));
    if (!failed.isEmpty())
        text += LF + LF + "Not written again: " + failed.join(", ") + ".  Until it is, the players cannot read it.";
    ctx.iface.SetMousePointer(PointerDefault);
    ctx.iface.ShowMessage(text);
}

}  // namespace kv
