/*
 * Builds, names, reads and marks remote-picks files for both sides of the exchange.
 * RemotePicksFileBytes makes a new file, and PickFileName, TakenPickNumbers and NextFreePickNumber
 * find a free PICKnnnn.KVP name in a folder listing. Loading goes ReadRemotePicksFile,
 * ReadRemotePicks, CheckRemotePicksHeader, then StatusOf. A checked entry is closed either by
 * MarkRemotePicksComplete, which rewrites the header in place, or by ReplaceWithCompletedEntry,
 * which writes a whole new file over it.
 */
#include "core/RemotePicksFile.h"

#include <QFileInfo>
#include <algorithm>

#include "core/FileErrors.h"
#include "core/Interface.h"
#include "core/SetupRecord.h"
#include "platform/SafeFile.h"

namespace kv {

QByteArray RemotePicksFileBytes(const PlayerRecord& entry, const SetupRecord& setup, const QDateTime& now) {
    // A fresh header's Raw is all blanks, so the spare bytes from 109 on go out as blanks.
    RemotePicksHeader header;
    header.PlayerID = entry.PlayerID;
    header.PoolSignature = kPoolSignature;
    header.DataVersion.Set(QString::fromLatin1(kCurrentDataVersion));
    header.Status.Set(QString::fromLatin1(kPicksPending));
    header.Date.Set(now.toString(QStringLiteral("MM-dd-yyyy")));
    header.Time.Set(now.toString(QStringLiteral("HH:mm:ss")));
    header.ContactName = setup.ContactName;
    header.PoolSize = setup.PoolSize;
    header.TourneySize = setup.TourneySize;
    // 200 header bytes plus a 500-byte record make the 700 bytes of kFileSize.
    return header.ToBytes() + entry.ToBytes();
}

// For example, 7 gives "PICK0007.KVP"; the width is a minimum, so a number above 9999 would give
// more digits.
QString PickFileName(int number) { return QString("PICK%1.KVP").arg(number, 4, 10, QChar('0')); }

std::bitset<kPickNumberLimit> TakenPickNumbers(const QStringList& fileNames) {
    std::bitset<kPickNumberLimit> taken;
    for (const QString& name : fileNames) {
        // Exactly 12 characters: "PICK", four digits and ".KVP".
        if (name.size() != 12 || !name.startsWith("PICK", Qt::CaseInsensitive) ||
            !name.endsWith(".KVP", Qt::CaseInsensitive))
            continue;
        int number = 0;
        bool digits = true;
        // The loop stops at the first non-digit. The value added in that pass is discarded because
        // digits is then false. For example, "pick0042.kvp" gives 42.
        for (int i = 4; i < 8 && digits; ++i) {
            const QChar c = name.at(i);
            digits = c >= '0' && c <= '9';
            number = number * 10 + (c.unicode() - '0');
        }
        // 0 is never marked, so "PICK0000.KVP" takes no number.
        if (digits && number > 0) taken.set(static_cast<std::size_t>(number));
    }
    return taken;
}

int NextFreePickNumber(const std::bitset<kPickNumberLimit>& taken, int from) {
    // A `from` below 1 is raised to 1. The result 0 means no free number, and the caller must
    // check for it before calling PickFileName.
    for (int n = std::max(from, 1); n < kPickNumberLimit; ++n)
        if (!taken.test(static_cast<std::size_t>(n))) return n;
    return 0;
}

std::optional<RemotePicks> ReadRemotePicks(QByteArrayView bytes) {
    if (bytes.size() != RemotePicksHeader::kFileSize) return std::nullopt;
    RemotePicks picks;
    if (!picks.header.Read(bytes.first(RemotePicksHeader::kSize))) return std::nullopt;
    if (!picks.record.Read(bytes.sliced(RemotePicksHeader::kSize, PlayerRecord::kSize))) return std::nullopt;
    return picks;
}

RemotePicksHeaderCheck CheckRemotePicksHeader(const RemotePicksHeader& header, const SetupRecord& setup) {
    if (header.PoolSignature != kPoolSignature) return RemotePicksHeaderCheck::BadSignature;
    if (!header.DataVersion.Is(kCurrentDataVersion)) return RemotePicksHeaderCheck::OtherVersion;
    if (header.PoolSize != setup.PoolSize) return RemotePicksHeaderCheck::OtherPoolSize;
    if (header.TourneySize != setup.TourneySize) return RemotePicksHeaderCheck::OtherTourneySize;
    return RemotePicksHeaderCheck::Ok;
}

RemotePicksStatus StatusOf(const RemotePicksHeader& header) {
    if (header.Status.Is(kPicksPending)) return RemotePicksStatus::Pending;
    if (header.Status.Is(kPicksComplete)) return RemotePicksStatus::Complete;
    return RemotePicksStatus::Error;
}

std::optional<QByteArray> ReadRemotePicksFile(const QString& path, bool followLinks, QString* error) {
    const auto fail = [&](const QString& tail) {
        if (error) *error = tail;
        return std::optional<QByteArray>();
    };
    // The cap is one byte past the file size, so a longer file still reads as too long.
    FileRead read = ReadRegularFile(path, RemotePicksHeader::kFileSize + 1, Excess::Cut,
                                    followLinks ? Links::Follow : Links::Refuse);
    if (read.Ok()) return std::move(read.bytes);
    return fail(FileErrorTail(read));
}

bool MarkRemotePicksComplete(const QString& path, const RemotePicksHeader& header, bool followLinks, QString* error) {
    RemotePicksHeader marked = header;
    marked.Status.Set(QString::fromLatin1(kPicksComplete));
    const auto fail = [&](const QString& tail) {
        if (error) *error = tail;
        return false;
    };
    // Written in place, not through a replacing writer: the folder may let the organiser change a
    // player's file but not replace it, and only the status byte changes. A link put in the
    // file's place since it was read is not followed.
    const InPlaceWrite w = RewriteInPlace(path, marked.ToBytes(), RemotePicksHeader::kFileSize, followLinks);
    if (!w.Ok()) return fail(FileErrorTail(w));
    return true;
}

bool ReplaceWithCompletedEntry(const QString& path, const QByteArray& fileBytes, const RemotePicksHeader& header,
                               QString* error) {
    RemotePicksHeader marked = header;
    marked.Status.Set(QString::fromLatin1(kPicksComplete));
    QByteArray bytes = fileBytes;
    // The written entry is the bytes that were read and checked, with only the first 200 replaced
    // by the marked header.
    bytes.replace(0, RemotePicksHeader::kSize, marked.ToBytes());
    SafeFileWriter writer(path);
    writer.SetPermissions(kSharedFilePermissions);
    writer.SetReplaceOnly();
    // Open, Write and Commit run in order and stop at the first failure. The tail then comes from
    // the writer's error.
    if (writer.Open() && writer.Write(bytes) && writer.Commit()) return true;
    if (error) *error = FileErrorTail(writer);
    return false;
}

}  // namespace kv
