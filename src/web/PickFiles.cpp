/*
 * Lists, loads and deletes the players' pick files, named like PICK*.kvp, in the pool's network
 * folder. ListPickFiles checks the folder, drops stale temporaries, reads each matching name and
 * builds sorted display lines. Anything that cannot be loaded is still listed as "Invalid", so it
 * can be deleted. ProcessPickFiles and DeletePickFiles take entries chosen from that list, check
 * the folder again first, and then act on each entry in turn. Every file is read and checked again
 * before it is loaded, since a player may have changed it after listing. Messages about many files
 * name the first ten and count the rest.
 */
#include "web/PickFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTime>
#include <algorithm>

#include "board/RemotePicksLoad.h"
#include "core/FileErrors.h"
#include "core/LineEnds.h"
#include "core/NetworkFolder.h"
#include "platform/SafeFile.h"

namespace kv {

namespace {

const QString kProduct = QStringLiteral("Korvalt Pro");
const QString kInvalidWord = QStringLiteral("Invalid");
// A temporary of a save that stopped more than an hour ago: no save takes that long.
constexpr qint64 kStaleTemporarySeconds = 3600;

// The text is cut to width and then padded with spaces, so each column is exactly that wide:
// "Error" at width 8 becomes "Error" followed by three spaces.
QString Padded(const QString& text, int width) { return text.left(width).leftJustified(width, ' '); }

// Any status not named here, Error included, shows as "Error".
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

// An ID longer than 20 characters keeps its first 17 and gains "...", making exactly 20, so the ID
// column never widens. The ID is made printable before it is measured.
QString ListedId(const RemotePicksHeader& header) {
    const QString id = PrintableText(RightTrimmed(header.PlayerID.Text()));
    return id.size() > 20 ? id.left(17) + "..." : id;
}

// The reason goes in parentheses after two spaces, and nothing is added when it is empty.
QString WithReason(const QString& line, const QString& reason) {
    return reason.isEmpty() ? line : line + "  (" + reason + ")";
}

// A name matching PICK*.kvp without regard to case, as the players' program's names do.
bool LooksLikeEntry(const QString& name) {
    // The length of at least 8 lets "PICK" and ".kvp" fit without overlapping. "pick.KVP" matches;
    // "PICK.kv" and "PICKkvp" do not.
    return name.size() >= 8 && name.startsWith(QLatin1String("PICK"), Qt::CaseInsensitive) &&
           name.endsWith(QLatin1String(".kvp"), Qt::CaseInsensitive);
}

// The refusal carries the full message with its error tail, beep off, a short reason for the list
// line, and a one-line text for messages about many files.
PickRefusal ReadRefusal(const QString& name, const QString& errorTail) {
    const QString start = "Error trying to read " + name + ".";
    return {start + errorTail + LF + LF + "This file will be skipped.", false, QStringLiteral("cannot be read"),
            start + "  " + errorTail.trimmed()};
}

// What the Invalid line of a name that is no regular file says it is.
QString KindReason(FileKind kind) {
    // Any kind not named here, sockets among them, gets the generic wording.
    switch (kind) {
        case FileKind::Link:
            return QStringLiteral("a symbolic link");
        case FileKind::Folder:
            return QStringLiteral("a folder");
        case FileKind::Fifo:
            return QStringLiteral("a FIFO");
        case FileKind::Device:
            return QStringLiteral("a device");
        default:
            break;
    }
    return QStringLiteral("a socket or special file");
}

// A second name of a file may have been given by anyone who can reach the file (or by a backup
// made with hard links): it may be a file of the organiser's under an entry's name. The entry
// written again by its player is a file of one name.
PickRefusal HardLinkRefusal(const QString& name) {
    return {name +
                " is a file with more than one name (a hard link), so it may be another file given an entry's name: "
                "it is not loaded.  Its player can submit the entry again." +
                LF + LF + "This file will be skipped.",
            false, QStringLiteral("a hard link: its player submits again"),
            name + " is a file with more than one name (a hard link): its player can submit the entry again."};
}

// lstat does not follow links, so a link is never counted here. Only a regular file with a link
// count above one is true, and a failed lstat gives false.
bool HasSecondName(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink > 1;
}

// The one-line text is left empty, so RefusalLines uses the first line of the message instead.
PickRefusal NotAFileRefusal(const QString& name, FileKind kind) {
    return {NotAFileText(name, kind) + LF + LF + "This file will be skipped.", false, KindReason(kind), {}};
}

// The first ten lines of a message about many files, each on a line of its own, then how many more.
QString FirstLines(const QStringList& lines) {
    constexpr qsizetype kNamed = 10;
    QString text;
    for (qsizetype i = 0; i < lines.size() && i < kNamed; ++i) text += LF + lines[i];
    if (lines.size() > kNamed) text += LF + "... and " + QString::number(lines.size() - kNamed) + " more.";
    return text;
}

// The first ten refusals' lines, then how many more there are.
QString RefusalLines(const std::vector<PickRefusal>& refusals) {
    QStringList lines;
    // A refusal without its own one-line text contributes the part of its message before the first
    // line feed.
    for (const PickRefusal& r : refusals) lines << (r.line.isEmpty() ? r.text.section(LF, 0, 0) : r.line);
    return FirstLines(lines);
}

void BeepForAny(AppContext& ctx, const std::vector<PickRefusal>& refusals) {
    // However many refusals ask for it, there is a single beep.
    if (std::any_of(refusals.begin(), refusals.end(), [](const PickRefusal& r) { return r.beep; })) ctx.ui.Beep();
}

}  // namespace

// Works by code point, so characters outside the basic plane are kept whole. Anything unprintable,
// and line or paragraph separators, becomes "?", which keeps a listed name on one line: "a\nb"
// shows as "a?b".
QString PrintableText(const QString& text) {
    QString shown;
    shown.reserve(text.size());
    for (const char32_t c : text.toUcs4()) {
        const QChar::Category category = QChar::category(c);
        const bool printable =
            QChar::isPrint(c) && category != QChar::Separator_Line && category != QChar::Separator_Paragraph;
        if (printable)
            shown += QString::fromUcs4(&c, 1);
        else
            shown += QLatin1Char('?');
    }
    return shown;
}

QString PickListDate(const QString& date) {
    const QString text = date.trimmed();
    // A date that parses is rewritten in the same MM-dd-yyyy form. One that does not parse is
    // shown trimmed, as it was.
    const QDate d = QDate::fromString(text, "MM-dd-yyyy");
    return d.isValid() ? d.toString("MM-dd-yyyy") : text;
}

QString PickListTime(const QString& time) {
    const QString text = time.trimmed();
    QTime t = QTime::fromString(text, "HH:mm:ss");
    if (!t.isValid()) t = QTime::fromString(text, "HH:mm");
    if (!t.isValid()) return text;
    // Converts to a 12-hour clock, where hours 0 and 12 both show as 12: "13:05:00" gives
    // "01:05pm" and "00:30" gives "12:30am". Both fit the 7-character column.
    const int hour = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
    return QString("%1:%2%3").arg(hour, 2, 10, QChar('0')).arg(t.minute(), 2, 10, QChar('0')).arg(t.hour() < 12 ? "am"
                                                                                                              : "pm");
}

// The columns are the ID (20), a space, the status (8), two spaces, the date (10), a space, the
// time (7), two spaces, and the file name. An empty statusWord means the status is taken from the
// header.
QString PickListLine(const RemotePicksHeader& header, const QString& fileName, const QString& statusWord) {
    return Padded(ListedId(header), 20) + " " +
           Padded(statusWord.isEmpty() ? StatusWord(StatusOf(header)) : statusWord, 8) + "  " +
           Padded(PrintableText(PickListDate(header.Date.Text())), 10) + " " +
           Padded(PrintableText(PickListTime(header.Time.Text())), 7) + "  " + PrintableText(fileName);
}

// Same columns as PickListLine, but only the status ("Invalid") and the file name are filled, with
// the reason after them.
QString InvalidListLine(const QString& fileName, const QString& reason) {
    return WithReason(Padded({}, 20) + " " + Padded(kInvalidWord, 8) + "  " + Padded({}, 10) + " " + Padded({}, 7) +
                          "  " + PrintableText(fileName),
                      reason);
}

// Parses the bytes, checks the header against the pool's setup, then checks the player record. On
// any refusal it fills *refusal when one is given and returns no file. pool.FileError is set only
// when the bytes do not parse at all.
std::optional<RemotePicks> CheckPickBytes(AppContext& ctx, const QByteArray& bytes, const QString& name,
                                          PickRefusal* refusal) {
    Pool& pool = ctx.pool;
    std::optional<RemotePicks> file = ReadRemotePicks(bytes);
    const auto refuse = [&](bool beep, const QString& text, const QString& reason) {
        if (refusal) *refusal = {text, beep, reason, {}};
        return std::optional<RemotePicks>();
    };
    const QString corrupt = QStringLiteral("corrupt");
    if (!file) {
        pool.FileError = true;
        return refuse(false, CorruptPicksFileMessage(name), corrupt);
    }
    const RemotePicksHeader& header = file->header;
    const auto skip = [&](bool beep, const QString& text, const QString& reason) {
        return refuse(beep, text + LF + LF + "This file will be skipped.", reason);
    };
    const auto otherPool = [&](int teams) {
        return skip(
            false,
            name + " is intended for a " + QString::number(teams) + " team pool so it cannot be loaded into this pool.",
            "for a " + QString::number(teams) + " team pool");
    };
    // Signature and version mismatches ask for a beep; a file for another pool or tourney size
    // does not.
    switch (CheckRemotePicksHeader(header, pool.Setup)) {
        case RemotePicksHeaderCheck::Ok:
            break;
        case RemotePicksHeaderCheck::BadSignature:
            return skip(true, name + " is not in " + kProduct + " format or is an older version.",
                        QStringLiteral("another format"));
        case RemotePicksHeaderCheck::OtherVersion:
            return skip(true,
                        name.toUpper() + " was created with a different version of " + kProduct + "." + LF + LF +
                            "Data File Version: " + PrintableText(NormalizeVersion(header.DataVersion.Trimmed())) + LF +
                            "Program Version:  2002",
                        QStringLiteral("another version"));
        case RemotePicksHeaderCheck::OtherPoolSize:
            return otherPool(header.PoolSize);
        case RemotePicksHeaderCheck::OtherTourneySize:
            return otherPool(header.TourneySize);
    }
    // A record that fails its check is reported like unparseable bytes, though pool.FileError is
    // not set for it.
    if (!CheckLoadedPlayer(pool, file->record).Ok()) return refuse(false, CorruptPicksFileMessage(name), corrupt);
    return file;
}

// A single refusal keeps its full message. Several get one message with a count and their first
// ten lines, so one visit to the folder shows at most one refusal message.
QString RefusedPicksText(const std::vector<PickRefusal>& refusals) {
    if (refusals.empty()) return {};
    if (refusals.size() == 1) return refusals.front().text;
    // One message for the whole listing, however many files a player put there.
    return QString::number(refusals.size()) + " files in the network folder cannot be loaded.  They are " +
           "listed as \"" + kInvalidWord + "\" so that they can be deleted." + LF + RefusalLines(refusals);
}

// Empty when nothing was skipped, so a caller can show the result unconditionally only when it is
// not empty.
QString SkippedPicksText(const std::vector<PickRefusal>& skipped) {
    if (skipped.empty()) return {};
    const QString count =
        skipped.size() == 1 ? QStringLiteral("1 entry was") : QString::number(skipped.size()) + " entries were";
    return count + " skipped and not processed:" + LF + RefusalLines(skipped);
}

// Counts only valid, pending entries. The empty result when there are none lets the caller turn
// Deploy via Network off without asking.
QString PendingEntriesWarning(const std::vector<PickListEntry>& entries, const QString& folder) {
    QStringList pending;
    for (const PickListEntry& entry : entries)
        if (!entry.invalid && entry.status == RemotePicksStatus::Pending) pending << entry.line;
    if (pending.isEmpty()) return {};
    const QString count = pending.size() == 1 ? QStringLiteral("1 entry in ") + folder + " is"
                                              : QString::number(pending.size()) + " entries in " + folder + " are";
    return count + " still pending, not loaded into the pool:" + LF + FirstLines(pending) + LF + LF +
           "Turning Deploy via Network off leaves the entries in that folder, but this window lists them again only "
           "when Deploy via Network is turned on with that folder." +
           LF + LF + "Turn Deploy via Network off anyway?";
}

// Returns nothing when the folder's access changed, which the caller can tell apart from an empty
// list. A folder that cannot be located gives an empty list after its message.
std::optional<std::vector<PickListEntry>> ListPickFiles(AppContext& ctx) {
    const NetworkFolderAccess access = CheckPoolNetworkFolder(ctx.pool.Setup);
    if (access.state == NetworkFolderAccess::State::Changed) {
        ctx.iface.ShowMessage(access.Refusal());
        return std::nullopt;
    }
    MendSecondNames(ctx, access);
    std::vector<PickListEntry> entries;
    const QString folder = access.folder;
    const QDir dir(folder);
    const auto located = [&] {
        // An unusable or unreadable folder gives no listing. Otherwise temporaries older than
        // kStaleTemporarySeconds are removed before listing, so they never show up among the
        // entries.
        if (!access.Usable() || !QFileInfo(folder).isReadable()) return std::optional<std::vector<FolderEntry>>();
        // What saves cut short left behind: gone once no save can still be writing it.
        RemoveStaleTemporaries(folder, kStaleTemporarySeconds);
        return ListFolderEntries(folder);
    }();
    if (!located) {
        // Named, and why: a folder renamed away, or one that cannot be reached.
        const QString cause = access.Usable() ? "You may not read " + access.folder + "." : access.Unavailable();
        ctx.iface.ShowMessage("Error trying to locate networked files." + LF + LF + cause +
                              FileErrorTail(FileFailure::PathNotFound));
        return entries;
    }
    QByteArray nativeFolder = QFile::encodeName(dir.path());
    // The raw folder bytes end in "/" so that appending an entry's raw name gives its path. That
    // path can still delete a file whose name is not valid text.
    if (!nativeFolder.endsWith('/')) nativeFolder += '/';
    std::vector<FolderEntry> matching;
    for (const FolderEntry& e : *located)
        if (LooksLikeEntry(e.name) && e.kind != FileKind::Missing) matching.push_back(e);
    // By name, so that the message names the same files first however the file system orders them.
    std::sort(matching.begin(), matching.end(), [](const FolderEntry& a, const FolderEntry& b) {
        const int byName = a.name.compare(b.name, Qt::CaseInsensitive);
        // Names equal apart from case are ordered by their raw bytes, so "PICK1.kvp" and
        // "pick1.KVP" always come in the same order.
        return byName != 0 ? byName < 0 : a.nativeName < b.nativeName;
    });
    // With PendingOnly set, complete entries are hidden, but invalid ones are still listed.
    const bool pendingOnly = ctx.pool.Setup.PendingOnly.IsY();
    std::vector<PickRefusal> refusals;
    for (const FolderEntry& found : matching) {
        const QString path = dir.filePath(found.name);
        const QString name = PrintableText(found.name);
        const QByteArray nativePath = nativeFolder + found.nativeName;
        PickRefusal refusal;
        std::optional<QByteArray> bytes;
        std::optional<RemotePicks> file;
        // The checks run in order — not a regular file, more than one name, a name that is not
        // text — and only then is the file read. The first check that fails decides the reason.
        if (found.kind != FileKind::Regular) {
            // Never opened: a FIFO would wait for a writer, a link lead anywhere.
            refusal = NotAFileRefusal(name, found.kind);
        } else if (found.names > 1) {
            refusal = HardLinkRefusal(name);
        } else if (!found.named) {
            refusal = {name + " has a name that is not valid text, so it cannot be loaded." + LF + LF +
                           "This file will be skipped.",
                       false,
                       QStringLiteral("a name that is not text"),
                       {}};
        } else {
            QString error;
            bytes = ReadRemotePicksFile(path, false, &error);
            // A read failure is refused without parsing; readable bytes go through the full check.
            if (!bytes)
                refusal = ReadRefusal(name, error);
            else
                file = CheckPickBytes(ctx, *bytes, name, &refusal);
        }
        if (!file) {
            // Listed all the same, so that whatever a player put there can be deleted from the list.
            refusals.push_back(refusal);
            // The header is shown only where it is one of ours: another file's bytes mean nothing.
            std::optional<RemotePicks> header = bytes ? ReadRemotePicks(*bytes) : std::nullopt;
            // Bytes that parse but lack the pool signature show no ID, date or time, only the
            // invalid line.
            if (header && header->header.PoolSignature != kPoolSignature) header.reset();
            // Invalid entries take status Error, which ProcessPickFile skips, and keep the raw
            // path for deletion.
            PickListEntry entry{path, name, {}, nativePath, RemotePicksStatus::Error, {}, true};
            entry.line = header ? WithReason(PickListLine(header->header, name, kInvalidWord), refusal.reason)
                                : InvalidListLine(name, refusal.reason);
            if (header) entry.listedId = ListedId(header->header);
            entries.push_back(std::move(entry));
            continue;
        }
        const RemotePicksStatus status = StatusOf(file->header);
        // Complete entries are left out only for pending-only listing, and only after they have
        // been checked.
        if (status == RemotePicksStatus::Complete && pendingOnly) continue;
        entries.push_back(
            {path, name, PickListLine(file->header, name), nativePath, status, ListedId(file->header), false});
    }
    // The stable sort orders lines case-insensitively by their text, which begins with the ID.
    // Invalid lines without a header start with blanks, so they come ahead of IDs that begin with
    // a letter or digit.
    std::stable_sort(entries.begin(), entries.end(), [](const PickListEntry& a, const PickListEntry& b) {
        return a.line.compare(b.line, Qt::CaseInsensitive) < 0;
    });
    if (!refusals.empty()) {
        BeepForAny(ctx, refusals);
        ctx.iface.ShowMessage(RefusedPicksText(refusals));
    }
    return entries;
}

PickProcessResult ProcessPickFile(AppContext& ctx, PickProcessRun& run, const PickListEntry& entry) {
    Pool& pool = ctx.pool;
    // Reprocessing a complete entry is asked about only when the warning setting is "Y". A No
    // skips the entry without stopping the run.
    if (entry.status == RemotePicksStatus::Complete && ctx.settings.NetworkerPickAlreadyProcessedWarn == "Y") {
        const int answer = ctx.iface.Ask("The entry for " + entry.listedId + " has already been processed." + LF + LF +
                                             "Do you want to process it again?",
                                         BoxButtons::YesNo, BoxIcon::Question, "Process Message");
        if (answer != MsgYes) return {};
    }
    if (entry.status == RemotePicksStatus::Error) return {};  // invalid files too

    // The file is read and checked again: a player may have replaced or removed it since it was
    // listed. Such an entry is passed over and the run goes on with the others.
    QString error;
    const std::optional<QByteArray> bytes = ReadRemotePicksFile(entry.path, false, &error);
    if (!bytes) {
        // A file that now has a second name gets the hard-link reason rather than a read error,
        // matching how the list would refuse it.
        run.skipped.push_back(HasSecondName(entry.path) ? HardLinkRefusal(entry.name) : ReadRefusal(entry.name, error));
        return {};
    }
    PickRefusal refusal;
    std::optional<RemotePicks> file = CheckPickBytes(ctx, *bytes, entry.name, &refusal);
    if (!file) {
        run.skipped.push_back(refusal);
        return {};
    }
    // A file whose fresh header now reads as Error is passed over without a message.
    if (StatusOf(file->header) == RemotePicksStatus::Error) return {};

    // The record is staged in LoadedPlayer before the duplicate decision is asked for.
    pool.Players.LoadedPlayer = file->record;
    const DuplicateDecision decision = CheckDuplicatePlayer(ctx, run.index, "Network", run.dialog);
    if (decision.SkipLoadedPlayer) return {};
    const int before = pool.Players.PlayerCount;
    const int row = StoreDecidedPlayer(pool, run.index, decision);
    // A row of 0 means the pool had no room. The run stops, since no later entry could fit either.
    if (row == 0) {
        ctx.iface.ShowMessage("An error occurred trying to process " + PrintableText(entry.path) + "." +
                              ErrorTail(kErrOverflow, "Overflow: more players than a pool can hold"));
        return {false, true};
    }
    // A node is added only when the player count grew; a replaced player already has one.
    if (pool.Players.PlayerCount > before && run.addPlayerNode)
        run.addPlayerNode(pool.Players.PlayerID[row].Trimmed(), row);
    // The player is already stored at this point, so a file that cannot be marked complete still
    // counts as loaded, but the run stops after its message.
    if (!ReplaceWithCompletedEntry(entry.path, *bytes, file->header, &error)) {
        ctx.iface.ShowMessage(UnmarkedPicksFileMessage(PrintableText(RightTrimmed(file->header.PlayerID.Text())),
                                                       PrintableText(entry.path), error));
        return {true, true};
    }
    return {true, false};
}

// Returns how many entries were loaded. An unusable folder sets run.folderRefused and returns 0
// before any file is read. The pointer goes back to the hourglass after each entry, since an entry
// may have shown a question or a message.
int ProcessPickFiles(AppContext& ctx, PickProcessRun& run, const std::vector<const PickListEntry*>& entries) {
    // The entries were listed from the folder a while ago: it is checked again before any is read.
    const NetworkFolderAccess access = CheckPoolNetworkFolder(ctx.pool.Setup);
    if (!access.Usable()) {
        run.folderRefused = true;
        ctx.iface.SetMousePointer(PointerDefault);
        ctx.iface.ShowMessage(access.Refusal());
        return 0;
    }
    MendSecondNames(ctx, access);
    int loaded = 0;
    for (const PickListEntry* entry : entries) {
        const PickProcessResult result = ProcessPickFile(ctx, run, *entry);
        if (result.loaded) ++loaded;
        if (result.stop) break;
        ctx.iface.SetMousePointer(PointerHourglass);
    }
    // Files skipped during the run are reported in one message at the end, with a single beep if
    // any asks for one.
    if (!run.skipped.empty()) {
        BeepForAny(ctx, run.skipped);
        ctx.iface.ShowMessage(SkippedPicksText(run.skipped));
    }
    return loaded;
}

namespace {

// Why one name could not be deleted: its line in the message, and whether it is a folder another
// user made (which only its owner may empty).
struct DeleteFailure {
    // The printable full path, used in a single failure's message.
    QString path;
    QString name;
    // The error tail, trimmed when it is shown on a line of a many-file message.
    QString tail;
    QString othersFolder;  // the owner's name, for such a folder
};

// The raw native path is used when there is one, so a name that is not valid text can still be
// removed. No value means the removal succeeded.
std::optional<DeleteFailure> DeleteOne(const PickListEntry& entry) {
    QString error;
    const QByteArray path = entry.nativePath.isEmpty() ? QFile::encodeName(entry.path) : entry.nativePath;
    if (RemoveWithoutFollowing(path, &error)) return std::nullopt;
    DeleteFailure failure{PrintableText(entry.path), entry.name, FileErrorTail(QFileDevice::RemoveError, error), {}};
    // A folder another user made holds files only that user may remove; the organiser, who owns
    // the network folder, may still rename it there, which frees its name.
    struct stat st {};
    // Only a folder owned by a different user than the running one gets its owner's name. A failed
    // lstat or a file leaves it empty.
    if (::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid != ::geteuid())
        failure.othersFolder = UserNameOf(st.st_uid);
    return failure;
}

const QString kRenameFrees = QStringLiteral("Renaming it within the network folder frees its name at once.");

// The message after a Delete that left names: for one, its error in full; for more, how many, a
// line for each of the first ten and how many more, so that thousands of names stay readable.
QString DeleteFailuresText(const std::vector<DeleteFailure>& failures, std::size_t selected) {
    // The count of names that were deleted: with 12 selected and 3 failures, this gives "The other
    // 9 selected names were deleted."
    const std::size_t others = selected - failures.size();
    const QString deletedOthers =
        others == 0 ? QString()
                    : LF + LF +
                          (others == 1 ? QStringLiteral("The other selected name was deleted.")
                                       : "The other " + QString::number(others) + " selected names were deleted.");
    // A single failure gets its error in full, plus the ownership note when it is another user's
    // folder.
    if (failures.size() == 1) {
        const DeleteFailure& f = failures.front();
        QString text = "An error occurred trying to delete " + f.path + "." + f.tail;
        if (!f.othersFolder.isEmpty())
            text += LF + LF + f.name + " is a folder that belongs to " + f.othersFolder +
                    ": only its owner or the system administrator may remove the files in it.  " + kRenameFrees;
        return text + deletedOthers;
    }
    constexpr std::size_t kNamed = 10;
    QString text = QString::number(failures.size()) + " of the " + QString::number(selected) +
                   " selected names could not be deleted:" + LF;
    bool anyFolder = false;
    for (std::size_t i = 0; i < failures.size(); ++i) {
        const DeleteFailure& f = failures[i];
        anyFolder = anyFolder || !f.othersFolder.isEmpty();
        // The scan continues past the first ten, so the ownership note still appears when only the
        // eleventh name is another user's folder.
        if (i >= kNamed) continue;
        text += LF + f.name + ":  " + f.tail.trimmed();
        if (!f.othersFolder.isEmpty()) text += "  (a folder that belongs to " + f.othersFolder + ")";
    }
    if (failures.size() > kNamed) text += LF + "... and " + QString::number(failures.size() - kNamed) + " more.";
    if (anyFolder)
        text += LF + LF +
                "A folder that belongs to another user holds files that only its owner or the system administrator "
                "may remove.  " +
                kRenameFrees;
    return text + deletedOthers;
}

}  // namespace

// The folder is checked again before anything is removed, and an unusable one sets folderRefused
// and deletes nothing. deleted and left count successes and failures, and a message appears only
// when some names remain.
PickDeleteResult DeletePickFiles(AppContext& ctx, const std::vector<const PickListEntry*>& entries) {
    PickDeleteResult result;
    const NetworkFolderAccess access = CheckPoolNetworkFolder(ctx.pool.Setup);
    if (!access.Usable()) {
        result.folderRefused = true;
        ctx.iface.SetMousePointer(PointerDefault);
        ctx.iface.ShowMessage(access.Refusal());
        return result;
    }
    MendSecondNames(ctx, access);
    std::vector<DeleteFailure> failures;
    for (const PickListEntry* entry : entries) {
        if (std::optional<DeleteFailure> failure = DeleteOne(*entry))
            failures.push_back(std::move(*failure));
        else
            ++result.deleted;
    }
    result.left = static_cast<int>(failures.size());
    if (!failures.empty()) {
        ctx.iface.SetMousePointer(PointerDefault);
        ctx.iface.ShowMessage(DeleteFailuresText(failures, entries.size()));
    }
    return result;
}

}  // namespace kv
