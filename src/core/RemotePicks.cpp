/*
 * Loads a remote-picks file and marks it done. ReadRemotePicksFile fetches the bytes and
 * ReadRemotePicks splits them into header and player record. CheckRemotePicksHeader tests the
 * header against the open pool, StatusOf reads its status letter, and CheckLoadedPlayer vets the
 * record. MarkRemotePicksComplete writes the header back in place with status "C". Failures come
 * back as an error tail built by Tail or FileTail, holding a number and a text.
 */
#include "core/RemotePicks.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/BracketCodes.h"
#include "core/Interface.h"
#include "core/Pool.h"

namespace kv {

namespace {

constexpr int kErrFileNotFound = 53;
constexpr int kErrDeviceIO = 57;
constexpr int kErrPathAccess = 75;
constexpr int kErrBadFileLength = 59;

QString Tail(int number, const QString& description) { return ErrorTail(number, description); }

// Permission and open failures map to the path-access tail and every other failure to the
// device-I/O tail. Qt's own text is used when it is non-empty.
QString FileTail(const QFileDevice& file) {
    if (file.error() == QFileDevice::PermissionsError || file.error() == QFileDevice::OpenError)
        return Tail(kErrPathAccess, file.errorString().isEmpty() ? "Path/File access error" : file.errorString());
    return Tail(kErrDeviceIO, file.errorString().isEmpty() ? "Device I/O error" : file.errorString());
}

// A byte a text field may hold: no control character and none of the five bytes the code page
// leaves undefined.
bool PrintableByte(unsigned char b) {
    if (b < 0x20 || b == 0x7F) return false;
    return b != 0x81 && b != 0x8D && b != 0x8F && b != 0x90 && b != 0x9D;
}

// Every one of the N bytes is tested, padding included. A blank pad passes, but a NUL anywhere
// fails the field.
template <std::size_t N>
bool Printable(const FixedText<N>& text) {
    for (std::size_t i = 0; i < N; ++i)
        if (!PrintableByte(static_cast<unsigned char>(text.Data()[i]))) return false;
    return true;
}

// Only the single byte is looked at, and a blank counts as a valid flag.
bool YesNoOrBlank(const FixedText<1>& flag) {
    const char c = flag.Data()[0];
    return c == 'Y' || c == 'N' || c == ' ';
}

// Whether pick `code` of game g names a team that the picks of its feeding games bring there.
bool PickAgrees(const std::array<int16_t, 64>& picks, int game, int code) {
    // An undecided pick always passes. A code that is neither undecided nor a decided code of this
    // game fails.
    if (code == UndecidedCode(game)) return true;
    if (!IsDecidedCode(game, code)) return false;
    if (IsRegionalGame(game)) {
        if (!PositionsOfGame(game).Contains(code)) return false;
        // In the first board round any position of the game may be picked. In later rounds the
        // position's feeding game must carry the same code.
        if (BoardRoundOfGame(game) == 1) return true;
        const int feeder = FeederOfPosition(game, code);
        // A feeder of 0 fails the pick.
        return feeder != 0 && picks[static_cast<std::size_t>(feeder - 1)] == code;
    }
    // A semifinal's or the final's side is the winner of that side's feeding game.
    const int feeder = FeedingGame(game, code + 1);
    return feeder != 0 && IsDecidedCode(feeder, picks[static_cast<std::size_t>(feeder - 1)]);
}

}  // namespace

std::optional<RemotePicks> ReadRemotePicks(QByteArrayView bytes) {
    // The size must match exactly. The 701 bytes ReadRemotePicksFile returns for a longer file are
    // refused here.
    if (bytes.size() != RemotePicksHeader::kFileSize) return std::nullopt;
    RemotePicks picks;
    if (!picks.header.Read(bytes.first(RemotePicksHeader::kSize))) return std::nullopt;
    if (!picks.record.Read(bytes.sliced(RemotePicksHeader::kSize, PlayerRecord::kSize))) return std::nullopt;
    return picks;
}

RemotePicksHeaderCheck CheckRemotePicksHeader(const RemotePicksHeader& header, const SetupRecord& setup) {
    // The first failing check is returned, so a file without the pool signature is reported as
    // such before its version is looked at.
    if (header.PoolSignature != kPoolSignature) return RemotePicksHeaderCheck::BadSignature;
    if (!header.DataVersion.Is("7")) return RemotePicksHeaderCheck::OtherVersion;
    if (header.PoolSize != setup.PoolSize) return RemotePicksHeaderCheck::OtherPoolSize;
    if (header.TourneySize != setup.TourneySize) return RemotePicksHeaderCheck::OtherTourneySize;
    return RemotePicksHeaderCheck::Ok;
}

RemotePicksStatus StatusOf(const RemotePicksHeader& header) {
    // Any other letter, a blank included, counts as an error.
    if (header.Status.Is("I")) return RemotePicksStatus::Pending;
    if (header.Status.Is("C")) return RemotePicksStatus::Complete;
    return RemotePicksStatus::Error;
}

LoadedPlayerCheck CheckLoadedPlayer(const Pool& pool, PlayerRecord& record) {
    const int poolSize = pool.Setup.PoolSize;
    // With an invalid PoolSize, firstGame is 1: no pick is overwritten and every game from 1 is
    // checked.
    const int firstGame = IsValidPoolSize(poolSize) ? PoolFirstGame(poolSize) : 1;
    auto& picks = record.Picks;
    // This runs before any check can return. A rejected record therefore still has these picks
    // replaced by the pool's results.
    for (int g = 1; g < firstGame; ++g)
        picks[static_cast<std::size_t>(g - 1)] = pool.Pairings.GameResults[static_cast<std::size_t>(g - 1)];

    if (record.PlayerID.IsBlank()) return {LoadedPlayerFault::BlankPlayerID};
    if (!Printable(record.PlayerID) || !Printable(record.PlayerInfo1) || !Printable(record.PlayerInfo2) ||
        !Printable(record.PlayerInfo3))
        return {LoadedPlayerFault::UnprintableText};
    if (!YesNoOrBlank(record.PlayerInfo4) || !YesNoOrBlank(record.PlayerInfo5) || !YesNoOrBlank(record.RouteMail))
        return {LoadedPlayerFault::BadFlag};
    // The tie-breaker guess is kept in the picks array at kTieBreakerEntry.
    if (picks[kTieBreakerEntry - 1] < 0) return {LoadedPlayerFault::BadTieBreaker};
    // Games are checked in ascending order, so the lowest failing game is the one reported.
    for (int g = firstGame; g <= kGameCount; ++g)
        if (!PickAgrees(picks, g, picks[static_cast<std::size_t>(g - 1)])) return {LoadedPlayerFault::BadPick, g};
    return {};
}

std::optional<QByteArray> ReadRemotePicksFile(const QString& path, bool followLinks, QString* error) {
    const QFileInfo info(path);
    const auto fail = [&](const QString& tail) {
        if (error) *error = tail;
        return std::optional<QByteArray>();
    };
    // exists() is false for a link whose target is gone. The isSymLink test sends such a link to
    // the access error below rather than "not found".
    if (!info.exists() && !info.isSymLink()) return fail(Tail(kErrFileNotFound, "File not found"));
    if ((info.isSymLink() && !followLinks) || !info.isFile()) return fail(Tail(kErrPathAccess, "Path/File access error"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return fail(FileTail(file));
    // A short file reads without error and simply yields fewer bytes, which ReadRemotePicks then
    // refuses.
    QByteArray bytes = file.read(RemotePicksHeader::kFileSize + 1);
    if (file.error() != QFileDevice::NoError) return fail(FileTail(file));
    return bytes;
}

bool MarkRemotePicksComplete(const QString& path, const RemotePicksHeader& header, bool followLinks, QString* error) {
    RemotePicksHeader marked = header;
    marked.Status.Set("C");
    const auto fail = [&](const QString& tail) {
        if (error) *error = tail;
        return false;
    };
    // Written in place: the folder may let the organiser change a player's file but not replace
    // it. A link put in the file's place since it was read is not followed.
    const int flags = O_RDWR | O_CLOEXEC | (followLinks ? 0 : O_NOFOLLOW);
    // There is no O_CREAT, so a missing file fails with ENOENT. O_NOFOLLOW makes a link fail with
    // ELOOP, which maps to the access error.
    const int fd = ::open(QFile::encodeName(path).constData(), flags);
    if (fd < 0) {
        // errno is copied at once, because the calls that follow may change it.
        const int code = errno;
        if (code == ENOENT) return fail(Tail(kErrFileNotFound, "File not found"));
        if (code == EACCES || code == EPERM || code == EROFS || code == ELOOP)
            return fail(Tail(kErrPathAccess, "Path/File access error"));
        return fail(Tail(kErrDeviceIO, QString::fromLocal8Bit(std::strerror(code))));
    }
    const auto closeFile = qScopeGuard([fd] { ::close(fd); });
    struct stat st {};
    // fstat examines the file actually opened, not the path again, so a swap after the open is not
    // checked against a different file.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return fail(Tail(kErrPathAccess, "Path/File access error"));
    // The file is written only when it is still exactly 700 bytes long.
    if (st.st_size != RemotePicksHeader::kFileSize) return fail(Tail(kErrBadFileLength, "Bad file length"));
    const QByteArray bytes = marked.ToBytes();
    // Only the 200 header bytes at offset 0 are written, and the player record after them is left
    // untouched. A short write counts as a failure.
    if (::pwrite(fd, bytes.constData(), static_cast<size_t>(bytes.size()), 0) != bytes.size())
        return fail(Tail(kErrDeviceIO, QString::fromLocal8Bit(std::strerror(errno))));
    return true;
}

}  // namespace kv
