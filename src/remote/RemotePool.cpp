#include "remote/RemotePool.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
#include <cerrno>
#include <memory>

#include "core/AppContext.h"
#include "core/BracketCodes.h"
#include "core/Cp1252.h"
#include "core/FileErrors.h"
#include "core/LineEnds.h"
#include "core/PoolImage.h"
#include "platform/PathNames.h"
#include "platform/PathText.h"
#include "platform/PrivateProfile.h"
#include "platform/SafeFile.h"
#include "remote/RemoteStartup.h"

namespace kv::remote {

namespace {

constexpr int kAdminMessageBytes = 5000;
// DataVersion: bytes 76 to 78 of the setup section.
constexpr int kDataVersionOffset = 75;
constexpr int kDataVersionWidth = 3;
// The buffer the report folder setting is read through.
constexpr int kIniBufferSize = 255;

// What mends a pool copy or message of the organiser's that was given a second name (a hard
// link), for the read of it: the organiser's next use of the network folder writes network.dat and
// the message again as files of one name (another file given the message's name is replaced by
// writing the message again), and a pick disk is made again. of: "NETWORK.MSG", or the mode of
// the pool copy read.
QString SecondNameFix(const FileRead& read, const QString& of) {
    if (!read.hardLinked) return {};
    QString fix = QStringLiteral("saving the pool");
    if (of == QLatin1String("NETWORK.MSG")) fix += QStringLiteral(" or by writing the message again");
    if (of == kModePickDisk) fix = QStringLiteral("making the pick disk again");
    return LF + LF + "The pool's organiser can fix this by " + fix + ".";
}

QString FormatMessage() {
    return "Data file is not in " + QString::fromLatin1(kProgramNameRemote) + " format.";
}

QString VersionMessage() {
    return "The version number of this pool file is different that the version of " +
           QString::fromLatin1(kProgramNameRemote) + " that you are using and cannot be loaded.";
}

void NormalizeGrid(std::array<int16_t, 64>& grid) {
    for (int game = 1; game <= kGameCount; ++game) {
        int16_t& code = grid[static_cast<std::size_t>(game - 1)];
        // A regional game's winner is one of the positions that play in it.
        const bool names = IsRegionalGame(game) ? PositionsOfGame(game).Contains(code) : IsDecidedCode(game, code);
        if (!names) code = static_cast<int16_t>(UndecidedCode(game));
    }
}

}  // namespace

PathCheck CheckPoolFolder(const QString& folder) {
    return CheckPoolFolderPath(folder, std::nullopt);
}

QString PoolFolderRefusal(const QString& folder, const PathCheck& check) {
    // A folder whose name cannot be used is named once, by its bytes.
    if (check.fault == PathFault::Unreachable && check.error == EILSEQ)
        return UnnamedPathText(PathTextOf(check.native), QStringLiteral("folder"), UnnamedFolderAdvice());
    const QString shown = FolderWithoutSeparator(QDir::cleanPath(folder));
    if (!check.Unsafe())
        return "The pool in " + shown + " cannot be reached: " + PathFaultText(check) + "." + LF + LF +
               "Please tell the pool's organiser.";
    // The folder's owner is the one the program takes for the pool's organiser.
    const PathRefusal why = ExplainPathRefusal(shown, check, std::nullopt);
    if (why.ownFolderInOthers)
        return "The pool in " + shown + " is not used: " + why.clause + "." + LF + LF +
               "A pool is used only from a folder of its organiser's, so nothing is read from that folder and no "
               "entry is written to it.  To use a copy of the pool of your own, keep it in a folder outside " +
               check.where + ".";
    QString text = "The pool in " + shown + " is not used: " + why.clause + "." + LF + LF +
                   "Another user could have put a pool, a message or a program of their own there, so nothing is "
                   "read from that folder and no entry is written to it.  Please tell the pool's organiser.";
    // Only the copy deployed in the folder vouches that the folder's owner is the organiser.
    if (check.writers.memberSharesWithUser)
        text += LF + LF + "If the pool's organiser deployed " + QString::fromLatin1(kProgramNameRemote) + " in " +
                shown +
                ", start that copy instead: it loads the pool, since the organiser's own copy in the folder "
                "shows whose the folder is.";
    return text;
}

bool PoolFolderUsable(Interface& iface, const QString& folder) {
    const PathCheck check = CheckPoolFolder(folder);
    if (check.Ok() || check.fault == PathFault::Missing) return true;
    iface.ShowMessage(PoolFolderRefusal(folder, check));
    return false;
}

namespace {

// A link in the copy's place leads into another folder, which is judged too: found by the bytes
// of its names (the walk of the copy's folder follows every link on the way the same way), and
// named only by a name that reaches it: its own, or the one the link gives.
bool LinkedFolderUsable(Interface& iface, const QFileInfo& copy) {
    if (!copy.isSymLink()) return true;
    const QByteArray path = QFile::encodeName(copy.absoluteFilePath());
    const std::optional<QByteArray> resolved = RealPathOf(path);
    if (!resolved) return true;  // a link to nothing is refused as a link when it is read
    const QByteArray target = ParentFolderOf(*resolved);
    struct stat folder {};
    if (::stat(target.constData(), &folder) != 0) return true;
    if (SameFileOrFolder(QFile::encodeName(copy.absolutePath()), folder)) return true;
    QByteArray given(PATH_MAX, '\0');
    const ssize_t size = ::readlink(path.constData(), given.data(), given.size());
    given.truncate(std::max<ssize_t>(size, 0));
    if (!given.startsWith('/')) given = QFile::encodeName(copy.absolutePath()) + "/" + given;
    const QString name = NameReaching({target, ParentFolderOf(given)}, folder);
    if (!name.isEmpty()) return PoolFolderUsable(iface, name);
    PathCheck unnamable;
    FolderNameOf(target, &unnamable);
    iface.ShowMessage(PoolFolderRefusal(ShownName(target), unnamable));
    return false;
}

}  // namespace

QString RemoteIniPath() {
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (base.isEmpty()) base = QDir::homePath() + "/.config";
    return QDir::cleanPath(base + "/Korvalt/kvremote.ini");
}

QString ModeOfPoolPath(const QString& path) {
    if (path.endsWith("network.dat", Qt::CaseInsensitive)) return kModeNetwork;
    if (path.endsWith("tourney.dat", Qt::CaseInsensitive)) return kModePickDisk;
    return kModeOther;
}

void NormalizeWinnerCodes(Pool& pool) {
    NormalizeGrid(pool.Pairings.GameResults);
    NormalizeGrid(pool.Setup.DefaultPicks);
    PlayerTable& players = pool.Players;
    for (int row = 1; row <= players.PlayerCount; ++row) NormalizeGrid(players.Picks[row]);
}

bool LoadRemotePool(AppContext& ctx, RemoteState& state) {
    state.RemoteMode.clear();
    const QString path = state.PoolPath;
    const auto fail = [&](bool error, const QString& text) {
        if (error)
            ctx.iface.ShowError(text);
        else
            ctx.iface.ShowMessage(text);
        ctx.pool.FileError = true;
        return false;
    };

    // Nothing is read from a folder another user could have put a pool of their own in: the
    // copy's folder, and where a link there leads.
    const QFileInfo info(path);
    if (!path.trimmed().isEmpty() &&
        (!PoolFolderUsable(ctx.iface, info.absolutePath()) || !LinkedFolderUsable(ctx.iface, info))) {
        ctx.pool.FileError = true;
        return false;
    }
    // A path whose existence cannot even be tested (a vanished network drive) counts as missing;
    // a link to nothing is refused below as a link.
    if (path.trimmed().isEmpty() || (!info.exists() && !info.isSymLink()))
        return fail(false, "The " + path + " file was not found.");
    const QString mode = ModeOfPoolPath(path);
    // Only a regular file is read: a FIFO or a device in the pool's place would hang the program.
    // network.dat and tourney.dat lie where the organiser put them, a folder other players may
    // add files to: only the folder owner's copy (or the player's own) is the pool, never a link
    // or another player's file.
    const FileRead read =
        mode == kModeOther ? ReadRegularFile(path, kLargestPoolImage) : ReadFolderOwnersFile(path, kLargestPoolImage);
    switch (read.status) {
        case FileRead::Status::Ok:
            break;
        case FileRead::Status::Missing:
            return fail(false, "The " + path + " file was not found.");
        case FileRead::Status::NotRegular:
        case FileRead::Status::OpenFailed:
            return fail(true, "Error trying to open " + path + "." + FileErrorTail(read) + SecondNameFix(read, mode));
        case FileRead::Status::TooLarge:
            return fail(true, "Error trying to read player data from " + path + "." +
                                  ErrorTail(kErrOverflow, "Overflow: more players than a pool can hold"));
        case FileRead::Status::ReadFailed:
            return fail(true, "Error trying to read options data from " + path + "." + FileErrorTail(read));
    }
    const QByteArray& image = read.bytes;
    if (!HasPoolSignature(image)) return fail(false, FormatMessage());
    // The version is checked before the length: a copy of an older version is shorter than
    // today's layout, and its player is told about the version.
    if (image.size() >= kDataVersionOffset + kDataVersionWidth &&
        QByteArrayView(image).sliced(kDataVersionOffset, kDataVersionWidth).trimmed() !=
            QByteArrayView(kCurrentDataVersion))
        return fail(false, VersionMessage());
    if (image.size() < kPoolSectionsSize) return fail(false, FormatMessage());

    auto fresh = std::make_unique<Pool>();
    const PoolImageResult result = ReadPoolImage(image, *fresh);
    switch (result.status) {
        case PoolImageStatus::Ok:
            break;
        case PoolImageStatus::BadSignature:
        case PoolImageStatus::TooShort:
        case PoolImageStatus::BadSizes:  // sizes decide every index of the wizard and the entry file
            return fail(false, FormatMessage());
        case PoolImageStatus::OlderVersion:
        case PoolImageStatus::NewerVersion:
            return fail(false, VersionMessage());
        case PoolImageStatus::TooManyPlayers:
            return fail(true, "Error trying to read player data from " + path + "." +
                                  ErrorTail(kErrOverflow, "Overflow: more players than a pool can hold"));
    }
    NormalizeWinnerCodes(*fresh);

    if (mode == kModeOther) {
        state.ReportDirectory = MailedCopyReportDirectory(state);
    } else if (!LoadReportDirectory(ctx, state)) {
        ctx.pool.FileError = true;
        return false;
    }

    fresh->PoolPath = path;
    fresh->PoolChanged = false;
    fresh->FileError = false;
    ctx.pool = std::move(*fresh);
    LoadGameCodes(ctx.pool.Setup.PoolSize, ctx.gameCodes);
    state.RemoteMode = mode;
    return true;
}

bool LoadReportDirectory(AppContext& ctx, RemoteState& state) {
    bool ok = true;
    QString error;
    const QString value =
        GetPrivateProfileString(kIniSection, kIniReportDirectoryKey, {}, kIniBufferSize, state.IniPath, &ok, &error);
    if (!ok) {
        ctx.iface.ShowError("Error trying to access " + state.IniPath + " file." +
                            FileErrorTailAt(state.IniPath, QFileDevice::PermissionsError, error));
        return false;
    }
    state.ReportDirectory = value;
    return true;
}

bool SaveReportDirectory(AppContext& ctx, RemoteState& state) {
    QString error;
    if (WritePrivateProfileString(kIniSection, kIniReportDirectoryKey, state.ReportDirectory, state.IniPath, true,
                                  &error))
        return true;
    ctx.iface.ShowError("Error trying to access " + state.IniPath + " file." +
                        FileErrorTailAt(state.IniPath, QFileDevice::PermissionsError, error));
    ctx.pool.FileError = true;
    return false;
}

AdminMessageRead ReadAdminMessage(AppContext& ctx, RemoteState& state) {
    if (!PoolFolderUsable(ctx.iface, state.ProgramFolder)) {
        state.AdminMessage.clear();
        state.AdminMessagePresent = "N";
        return AdminMessageRead::Failed;
    }
    QString path = FindFileNoCase(state.ProgramFolder, "NETWORK.MSG");
    const QFileInfo info(path.isEmpty() ? state.ProgramFolder + "NETWORK.MSG" : path);
    if (path.isEmpty() && !info.exists()) {
        state.AdminMessagePresent = "N";
        return AdminMessageRead::Absent;
    }
    path = info.filePath();
    // The message is the organiser's, of which only the message's bytes are read. Anything else
    // another player put there (a FIFO that would freeze every player's program, a device, a
    // link, a message of their own) is refused.
    const FileRead read = ReadFolderOwnersFile(path, kAdminMessageBytes, Excess::Cut);
    if (!read.Ok()) {
        ctx.iface.ShowError("Error trying to read " + path + "." + FileErrorTail(read) +
                            SecondNameFix(read, QStringLiteral("NETWORK.MSG")));
        state.AdminMessage.clear();
        state.AdminMessagePresent = "N";
        return AdminMessageRead::Failed;
    }
    QByteArray bytes = read.bytes;
    // A text box shows a text up to its first zero byte.
    const qsizetype zero = bytes.indexOf('\0');
    if (zero >= 0) bytes.truncate(zero);
    state.AdminMessage = FromCp1252(bytes);
    state.AdminMessagePresent = state.AdminMessage.trimmed().isEmpty() ? "N" : "Y";
    return state.AdminMessagePresent == "Y" ? AdminMessageRead::Present : AdminMessageRead::Absent;
}

}  // namespace kv::remote
