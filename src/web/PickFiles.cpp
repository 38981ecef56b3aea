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
const QString kInvalidWord = QStringLiteral("Invalid");
// A temporary of a save that stopped more than an hour ago: no save takes that long.
constexpr qint64 kStaleTemporarySeconds = 3600;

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

QString PickListLine(const RemotePicksHeader& header, const QString& fileName, const QString& statusWord) {
    return Padded(ListedId(header), 20) + " " +
           Padded(statusWord.isEmpty() ? StatusWord(StatusOf(header)) : statusWord, 8) + "  " +
           Padded(PickListDate(header.Date.Text()), 10) + " " + Padded(PickListTime(header.Time.Text()), 7) + "  " +
           fileName;
}

QString InvalidListLine(const QString& fileName) {
    return Padded({}, 20) + " " + Padded(kInvalidWord, 8) + "  " + Padded({}, 10) + " " + Padded({}, 7) + "  " +
           fileName;
}

std::optional<RemotePicks> CheckPickBytes(AppContext& ctx, const QByteArray& bytes, const QString& name,
                                          PickRefusal* refusal) {
    Pool& pool = ctx.pool;
    std::optional<RemotePicks> file = ReadRemotePicks(bytes);
    const auto refuse = [&](bool beep, const QString& text) {
        if (refusal) *refusal = {text, beep};
        return std::optional<RemotePicks>();
    };
    if (!file) {
        pool.FileError = true;
        return refuse(false, CorruptPicksFileMessage(name));
    }
    const RemotePicksHeader& header = file->header;
    const auto skip = [&](bool beep, const QString& text) {
        return refuse(beep, text + LF + LF + "This file will be skipped.");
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
    if (!CheckLoadedPlayer(pool, file->record).Ok()) return refuse(false, CorruptPicksFileMessage(name));
    return file;
}

std::optional<RemotePicks> CheckPickFile(AppContext& ctx, const QByteArray& bytes, const QString& name) {
    PickRefusal refusal;
    std::optional<RemotePicks> file = CheckPickBytes(ctx, bytes, name, &refusal);
    if (!file) {
        if (refusal.beep) ctx.ui.Beep();
        ctx.iface.ShowMessage(refusal.text);
    }
    return file;
}

QString RefusedPicksText(const std::vector<PickRefusal>& refusals) {
    if (refusals.empty()) return {};
    if (refusals.size() == 1) return refusals.front().text;
    // One message for the whole listing, however many files a player put there.
    constexpr std::size_t kNamed = 10;
    QString text = QString::number(refusals.size()) + " files in the network folder cannot be loaded.  They are " +
                   "listed as \"" + kInvalidWord + "\" so that they can be deleted." + LF;
    for (std::size_t i = 0; i < refusals.size() && i < kNamed; ++i) text += LF + refusals[i].text.section(LF, 0, 0);
    if (refusals.size() > kNamed) text += LF + "... and " + QString::number(refusals.size() - kNamed) + " more.";
    return text;
}

std::vector<PickListEntry> ListPickFiles(AppContext& ctx, const QString& networkFolder) {
    std::vector<PickListEntry> entries;
    const QString folder = networkFolder.trimmed();
    const QDir dir(folder);
    if (folder.isEmpty() || !QFileInfo(folder).isDir() || !QFileInfo(folder).isReadable()) {
        ctx.iface.ShowMessage("Error trying to locate networked files." + FileErrorTail(FileFailure::PathNotFound));
        return entries;
    }
    // What saves cut short left behind: gone once no save can still be writing it.
    RemoveStaleTemporaries(folder, kStaleTemporarySeconds);
    // Without QDir::CaseSensitive the pattern matches names in any case.
    const QStringList names = dir.entryList({"PICK*.kvp"}, QDir::Files | QDir::NoSymLinks);
    const bool pendingOnly = ctx.pool.Setup.PendingOnly.IsY();
    std::vector<PickRefusal> refusals;
    for (const QString& name : names) {
        const QString path = dir.filePath(name);
        QString error;
        const std::optional<QByteArray> bytes = ReadRemotePicksFile(path, false, &error);
        PickRefusal refusal;
        std::optional<RemotePicks> file;
        if (!bytes)
            refusal = {"Error trying to read " + name + "." + error + LF + LF + "This file will be skipped.", false};
        else
            file = CheckPickBytes(ctx, *bytes, name, &refusal);
        if (!file) {
            // Listed all the same, so that whatever a player put there can be deleted from the list.
            refusals.push_back(refusal);
            const std::optional<RemotePicks> header = bytes ? ReadRemotePicks(*bytes) : std::nullopt;
            PickListEntry entry{path, name, {}, RemotePicksStatus::Error, {}, true};
            entry.line = header ? PickListLine(header->header, name, kInvalidWord) : InvalidListLine(name);
            if (header) entry.listedId = ListedId(header->header);
            entries.push_back(std::move(entry));
            continue;
        }
        const RemotePicksStatus status = StatusOf(file->header);
        if (status == RemotePicksStatus::Complete && pendingOnly) continue;
        entries.push_back({path, name, PickListLine(file->header, name), status, ListedId(file->header), false});
    }
    std::stable_sort(entries.begin(), entries.end(), [](const PickListEntry& a, const PickListEntry& b) {
        return a.line.compare(b.line, Qt::CaseInsensitive) < 0;
    });
    if (!refusals.empty()) {
        if (std::any_of(refusals.begin(), refusals.end(), [](const PickRefusal& r) { return r.beep; })) ctx.ui.Beep();
        ctx.iface.ShowMessage(RefusedPicksText(refusals));
    }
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
    if (entry.status == RemotePicksStatus::Error) return {};  // invalid files too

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
    if (!ReplaceWithCompletedEntry(entry.path, *bytes, file->header, &error)) {
        ctx.iface.ShowMessage(UnmarkedPicksFileMessage(RightTrimmed(file->header.PlayerID.Text()), entry.path, error));
        return {true, true};
    }
    return {true, false};
}

bool DeletePickFile(AppContext& ctx, const PickListEntry& entry) {
    QString error;
    if (RemoveFile(entry.path, &error)) return true;
    ctx.iface.ShowMessage("An error occurred trying to delete " + entry.path + "." +
                          FileErrorTail(QFileDevice::RemoveError, error));
    return false;
}

}  // namespace kv
