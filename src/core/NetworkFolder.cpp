#include "core/NetworkFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cerrno>
#include <memory>
#include <optional>

#include "core/AppContext.h"
#include "core/Cp1252.h"
#include "core/FileErrors.h"
#include "core/LineEnds.h"
#include "core/PoolFile.h"
#include "core/PoolImage.h"
#include "core/SetupRecord.h"
#include "core/ShellWord.h"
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

QByteArray NetworkCopyImage(Pool& saved, const SetupRecord& now) {
    saved.Setup.AllowSubmitEntries = now.AllowSubmitEntries;
    return PlayerCopyImage(saved);
}

namespace {

bool IsMark(char32_t c) {
    const QChar::Category category = QChar::category(c);
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
           category == QChar::Mark_Enclosing;
}

// The way round a path the pool cannot store.
struct Unstorable {
    QString folder;  // the folder whose name the pool cannot store (the deepest such on the path)
    bool exists = false;
    bool accentsApart = false;  // it would be stored if its accents were written with their letters
    QString link;               // where it exists: the link to make, in the folder above the first such name
    QString target;             // what the link leads to: that folder
    QString path;               // the path to choose then: the link and the rest of the path
    bool byRoot = false;        // the user may not add to the folder the link goes in
};

std::optional<Unstorable> UnstorableOf(const QString& path) {
    if (FitsCp1252(path)) return std::nullopt;
    const QStringList names = QDir::cleanPath(path).split('/', Qt::SkipEmptyParts);
    const auto prefix = [&](qsizetype last) { return "/" + names.mid(0, last + 1).join('/'); };
    qsizetype first = -1;
    qsizetype lastBad = -1;
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (FitsCp1252(names[i])) continue;
        if (first < 0) first = i;
        lastBad = i;
    }
    Unstorable u;
    // A path that is not absolute cannot be the network folder at all; its text is refused as such.
    if (first < 0 || !QDir::isAbsolutePath(path)) return std::nullopt;
    u.folder = prefix(lastBad);
    u.exists = QFileInfo(u.folder).isDir();
    u.accentsApart = true;
    for (const char32_t c : OutsideCp1252(u.folder).toUcs4()) u.accentsApart = u.accentsApart && IsMark(c);
    u.accentsApart = u.accentsApart && FitsCp1252(Composed(u.folder));
    if (!u.exists) return u;
    // The link goes beside the first name the pool cannot store, named as the folder it leads to
    // reads with its accents on their letters where the pool can store that, else for what it is.
    const QString place = first == 0 ? QStringLiteral("/") : prefix(first - 1);
    const QString composed = Composed(names[lastBad]);
    const QString base = FitsCp1252(composed) ? composed : QStringLiteral("network-folder");
    for (int n = 1; n < 100 && u.link.isEmpty(); ++n) {
        const QString candidate =
            (place == "/" ? place : place + "/") + base + (n == 1 ? QString() : "-" + QString::number(n));
        struct stat st {};
        if (::lstat(QFile::encodeName(candidate).constData(), &st) != 0 && errno == ENOENT) u.link = candidate;
    }
    if (u.link.isEmpty()) return u;
    u.target = u.folder;
    u.path = QStringList(QStringList{u.link} + names.mid(lastBad + 1)).join('/');
    u.byRoot = ::access(QFile::encodeName(place).constData(), W_OK | X_OK) != 0;
    return u;
}

QString WayRound(const Unstorable& u, const QString& start) {
    return start + ", reach it through a link whose name the pool can store: " +
           (u.byRoot ? QStringLiteral("root can run") : QStringLiteral("run")) + " ln -sT " + ShellPath(QFile::encodeName(u.target)) +
           " " + ShellPath(QFile::encodeName(u.link)) + ", then choose " + u.path + ".";
}

}  // namespace

QString UnstorableFolderText(const QString& path) {
    const std::optional<Unstorable> u = UnstorableOf(path);
    if (!u) return {};
    QString text =
        "The folder " + u->folder + " cannot be the network folder: its path cannot be stored in this pool.  ";
    if (u->accentsApart)
        text += QStringLiteral(
            "Its name writes an accent apart from its letter, as names made on other systems often do.  ");
    text += OutsideCp1252Text(u->folder) + LF + LF;
    if (!u->exists)
        return text + "A folder made for the pool must have a name the pool can store: please choose another name.";
    if (u->link.isEmpty()) return text + "Please choose another folder.";
    return text + WayRound(*u, QStringLiteral("To deploy there"));
}

QString UnstorableFolderAdvice(const QString& path) {
    const std::optional<Unstorable> u = UnstorableOf(path);
    if (u && u->exists && !u->link.isEmpty()) return WayRound(*u, "To deploy in " + u->folder);
    return QStringLiteral(
        "To deploy in a folder whose name holds characters the pool cannot store, choose it in the list: the window "
        "then says how to reach it through a link whose name the pool can store.");
}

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
        // The network copy offers entries as the pool in memory does, as deployment's and the
        // save's copies do; a pick disk's copy is the pool as saved.
        return name == QLatin1String("network.dat") ? NetworkCopyImage(*pool, ctx.pool.Setup) : PlayerCopyImage(*pool);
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
