#include "web/PickFiles.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QTime>
#include <algorithm>

#include "board/RemotePicksLoad.h"
#include "core/FileErrors.h"
#include "core/LineEnds.h"
#include "platform/SafeFile.h"

namespace kv {

namespace {

const QString kProduct = QStringLiteral("Korvalt Pro");

QString Padded(const QString& text, int width) { return text.left(width).leftJustified(width, ' '); }

QString StatusWord(RemotePicksStatus status) {
    switch (status) {
        case RemotePicksStatus::Pending:
            return "Pending";
        case RemotePicksStatus::Complete:
            return "Complete";
        case RemotePicksStatus::Error:
            break;
    }
    return "Error";
}

QString ListedId(const RemotePicksHeader& header) {
    const QString id = RightTrimmed(header.PlayerID.Text());
    return id.size() > 20 ? id.left(17) + "..." : id;
}

}  // namespace

QString PickListDate(const QString& date) {
    const QString text = date.trimmed();
    const QDate d = QDate::fromString(text, "MM-dd-yyyy");
    return d.isValid() ? d.toString("MM-dd-yyyy") : text;
}

QString PickListTime(const QString& time) {
    const QString text = time.trimmed();
    QTime t = QTime::fromString(text, "HH:mm:ss");
    if (!t.isValid()) t = QTime::fromString(text, "HH:mm");
    if (!t.isValid()) return text;
    const int hour = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
    return QString("%1:%2%3").arg(hour, 2, 10, QChar('0')).arg(t.minute(), 2, 10, QChar('0')).arg(t.hour() < 12 ? "am"
                                                                                                              : "pm");
}

QString PickListLine(const RemotePicksHeader& header, const QString& fileName) {
    return Padded(ListedId(header), 20) + " " + Padded(StatusWord(StatusOf(header)), 8) + "  " +
           Padded(PickListDate(header.Date.Text()), 10) + " " + Padded(PickListTime(header.Time.Text()), 7) + "  " +
           fileName;
}

std::optional<RemotePicks> CheckPickFile(AppContext& ctx, const QByteArray& bytes, const QString& name) {
    Pool& pool = ctx.pool;
    std::optional<RemotePicks> file = ReadRemotePicks(bytes);
    if (!file) {
        ctx.iface.ShowMessage(CorruptPicksFileMessage(name));
        pool.FileError = true;
        return std::nullopt;
    }
    const RemotePicksHeader& header = file->header;
    const auto skip = [&](bool beep, const QString& text) {
        if (beep) ctx.ui.Beep();
        ctx.iface.ShowMessage(text + LF + LF + "This file will be skipped.");
        return std::optional<RemotePicks>();
    };
    switch (CheckRemotePicksHeader(header, pool.Setup)) {
        case RemotePicksHeaderCheck::Ok:
            break;
        case RemotePicksHeaderCheck::BadSignature:
            return skip(true, name + " is not in " + kProduct + " format or is an older version.");
        case RemotePicksHeaderCheck::OtherVersion:
            return skip(true, name.toUpper() + " was created with a different version of " + kProduct + "." + LF + LF +
                                  "Data File Version: " + NormalizeVersion(header.DataVersion.Trimmed()) + LF +
                                  "Program Version:  2002");
        case RemotePicksHeaderCheck::OtherPoolSize:
            return skip(false, name + " is intended for a " + QString::number(header.PoolSize) +
                                   " team pool so it cannot be loaded into this pool.");
        case RemotePicksHeaderCheck::OtherTourneySize:
            return skip(false, name + " is intended for a " + QString::number(header.TourneySize) +
                                   " team pool so it cannot be loaded into this pool.");
    }
    if (!CheckLoadedPlayer(pool, file->record).Ok()) {
        ctx.iface.ShowMessage(CorruptPicksFileMessage(name));
        return std::nullopt;
    }
    return file;
}

std::vector<PickListEntry> ListPickFiles(AppContext& ctx, const QString& networkFolder) {
    std::vector<PickListEntry> entries;
    const QString folder = networkFolder.trimmed();
    const QDir dir(folder);
    if (folder.isEmpty() || !QFileInfo(folder).isDir() || !QFileInfo(folder).isReadable()) {
        ctx.iface.ShowMessage("Error trying to locate networked files." + ErrorTail(kErrPathNotFound, "Path not found"));
        return entries;
    }
    // Without QDir::CaseSensitive the pattern matches names in any case.
    const QStringList names = dir.entryList({"PICK*.kvp"}, QDir::Files | QDir::NoSymLinks);
    const bool pendingOnly = ctx.pool.Setup.PendingOnly.IsY();
    for (const QString& name : names) {
        const QString path = dir.filePath(name);
        QString error;
        const std::optional<QByteArray> bytes = ReadRemotePicksFile(path, false, &error);
        if (!bytes) {
            ctx.iface.ShowMessage("Error trying to read " + name + "." + error + LF + LF + "This file will be skipped.");
            continue;
        }
        const std::optional<RemotePicks> file = CheckPickFile(ctx, *bytes, name);
        if (!file) continue;
        const RemotePicksStatus status = StatusOf(file->header);
        if (status == RemotePicksStatus::Complete && pendingOnly) continue;
        entries.push_back({path, name, PickListLine(file->header, name), status, ListedId(file->header)});
    }
    std::stable_sort(entries.begin(), entries.end(), [](const PickListEntry& a, const PickListEntry& b) {
        return a.line.compare(b.line, Qt::CaseInsensitive) < 0;
    });
    return entries;
}

PickProcessResult ProcessPickFile(AppContext& ctx, PickProcessRun& run, const PickListEntry& entry) {
    Pool& pool = ctx.pool;
    if (entry.status == RemotePicksStatus::Complete && ctx.settings.NetworkerPickAlreadyProcessedWarn == "Y") {
        const int answer = ctx.iface.Ask("The entry for " + entry.listedId + " has already been processed." + LF + LF +
                                             "Do you want to process it again?",
                                         BoxButtons::YesNo, BoxIcon::Question, "Process Message");
        if (answer != MsgYes) return {};
    }
    if (entry.status == RemotePicksStatus::Error) return {};

    // The file is read and checked again: a player may have replaced it since it was listed.
    QString error;
    const std::optional<QByteArray> bytes = ReadRemotePicksFile(entry.path, false, &error);
    if (!bytes) {
        ctx.iface.ShowMessage("An error occurred trying to process " + entry.path + "." + error);
        return {false, true};
    }
    std::optional<RemotePicks> file = CheckPickFile(ctx, *bytes, entry.name);
    if (!file || StatusOf(file->header) == RemotePicksStatus::Error) return {};

    pool.Players.LoadedPlayer = file->record;
    const DuplicateDecision decision = CheckDuplicatePlayer(ctx, run.index, "Network", run.dialog);
    if (decision.SkipLoadedPlayer) return {};
    const int before = pool.Players.PlayerCount;
    const int row = StoreDecidedPlayer(pool, run.index, decision);
    if (row == 0) {
        ctx.iface.ShowMessage("An error occurred trying to process " + entry.path + "." +
                              ErrorTail(kErrOverflow, "Overflow: more players than a pool can hold"));
        return {false, true};
    }
    if (pool.Players.PlayerCount > before && run.addPlayerNode)
        run.addPlayerNode(pool.Players.PlayerID[row].Trimmed(), row);
    if (!MarkRemotePicksComplete(entry.path, file->header, false, &error)) {
        ctx.iface.ShowMessage(UnmarkedPicksFileMessage(RightTrimmed(file->header.PlayerID.Text()), entry.path, error));
        return {true, true};
    }
    return {true, false};
}

bool DeletePickFile(AppContext& ctx, const PickListEntry& entry) {
    QString error;
    if (RemoveFile(entry.path, &error)) return true;
    ctx.iface.ShowMessage("An error occurred trying to delete " + entry.path + "." +
                          ErrorTail(kErrPathAccess, error.isEmpty() ? "Path/File access error" : error));
    return false;
}

}  // namespace kv
