/*
 * Loads players' picks from remote pick files into the open pool. LoadRemotePicksFiles builds one
 * PlayerIdIndex from the current players and gives it to LoadRemotePicks for every path in the
 * batch. Each file is read and parsed, its header and player record are checked, the user may be
 * asked about another administrator or earlier processing, then the duplicate decision is made,
 * the player is stored, the tree is updated and the file is marked processed. Any refusal sets
 * pool.FileError and returns false, and no refusal comes after the store.
 */
#include "board/RemotePicksLoad.h"

#include "board/Board.h"
#include "core/FileErrors.h"
#include "core/LineEnds.h"

namespace kv {

namespace {

QString Product() { return QStringLiteral("Korvalt Pro"); }

}  // namespace

QString CorruptPicksFileMessage(const QString& name) {
    return name + " is corrupt." + LF + LF + "This file cannot be processed.";
}

QString UnmarkedPicksFileMessage(const QString& playerId, const QString& path, const QString& errorTail) {
    return "The picks for " + playerId + " have been loaded, but " + path +
           " could not be marked as processed, so it will be offered again." + errorTail;
}

bool LoadRemotePicks(AppContext& ctx, PlayerIdIndex& index, const QString& path, const DuplicateDialog& dialog,
                     const LoadedPlayerTree& tree) {
    Pool& pool = ctx.pool;
    // Cleared first, so FileError reflects only the file now being loaded.
    pool.FileError = false;
    // An empty text means the user has declined a question, so nothing more is shown.
    const auto refuse = [&](const QString& text) {
        if (!text.isEmpty()) ctx.iface.ShowMessage(text);
        pool.FileError = true;
        return false;
    };

    QString error;
    // A read failure is shown as an error, with the reader's detail text appended.
    const std::optional<QByteArray> bytes = ReadRemotePicksFile(path, true, &error);
    if (!bytes) {
        ctx.iface.ShowError("Error trying to open " + path + "." + error);
        pool.FileError = true;
        return false;
    }
    // Every check runs on the whole file before anything is asked or changed.
    std::optional<RemotePicks> file = ReadRemotePicks(*bytes);
    if (!file) return refuse(CorruptPicksFileMessage(path));
    const RemotePicksHeader& header = file->header;
    // The version and size messages use the upper-cased path; the others use the path as given.
    const QString PATH = path.toUpper();
    switch (CheckRemotePicksHeader(header, pool.Setup)) {
        case RemotePicksHeaderCheck::Ok:
            break;
        case RemotePicksHeaderCheck::BadSignature:
            return refuse(path + " is not in " + Product() + " format." + LF + LF + "This file cannot be processed.");
        case RemotePicksHeaderCheck::OtherVersion:
            return refuse(PATH + " was created with a different version of " + Product() + "." + LF + LF +
                          "Data File Version: " + NormalizeVersion(header.DataVersion.Trimmed()) + LF +
                          "Program Version:  2002" + LF + LF + "This file cannot be processed.");
        case RemotePicksHeaderCheck::OtherPoolSize:
            return refuse(PATH + " is intended for a " + QString::number(header.PoolSize) +
                          " team pool so it cannot be loaded into this pool." + LF + LF +
                          "This file cannot be processed.");
        // The pool-size and tourney-size mismatches differ only in wording; both refuse the file
        // in the same way.
        case RemotePicksHeaderCheck::OtherTourneySize:
            return refuse(PATH + " is intended for a " + QString::number(header.TourneySize) +
                          " team pool so it cannot be loaded into this pool." + LF + LF + "This file will be skipped.");
    }
    // The record is checked after the header and reported as corruption of the whole file.
    if (!CheckLoadedPlayer(pool, file->record).Ok()) return refuse(CorruptPicksFileMessage(path));

    const QString id = RightTrimmed(header.PlayerID.Text());
    const QString admin = header.ContactName.Trimmed();
    // Administrator names are compared trimmed and case-sensitive; on No the file is refused
    // silently.
    if (admin != pool.Setup.ContactName.Trimmed()) {
        const int answer = ctx.iface.Ask(
            "This entry for " + id + " was generated using a pool file from a different administrator whose name is " +
                admin + "." + LF + LF +
                "Processing this file may have unexpected results due to differences in the pool between your "
                "settings and those used by the other administrator." +
                LF + LF + "Do you want to process it anyway?",
            BoxButtons::YesNo, BoxIcon::Question, "Process Message");
        if (answer != MsgYes) return refuse({});
    }
    // A file not in Pending status is questioned only when the warning setting is "Y"; otherwise
    // it is processed again without asking.
    if (StatusOf(header) != RemotePicksStatus::Pending && ctx.settings.RemotePickAlreadyProcessedWarn == "Y") {
        const int answer = ctx.iface.Ask("This entry for " + id + " has already been processed." + LF + LF +
                                             "Do you want to process it again?",
                                         BoxButtons::YesNo, BoxIcon::Question, "Process Message");
        if (answer != MsgYes) return refuse({});
    }

    // The record goes into LoadedPlayer ahead of the duplicate check and the store, neither of
    // which takes the record as an argument.
    pool.Players.LoadedPlayer = file->record;
    const DuplicateDecision decision = CheckDuplicatePlayer(ctx, index, "PickLoad", dialog);
    if (decision.SkipLoadedPlayer) return refuse({});
    const int before = pool.Players.PlayerCount;
    const int row = StoreDecidedPlayer(pool, index, decision);
    // A row of 0 means the player could not be stored, reported as an overflow.
    if (row == 0) {
        ctx.iface.ShowError("Error trying to process pick data from " + path + "." +
                            ErrorTail(kErrOverflow, "Overflow: more players than a pool can hold"));
        pool.FileError = true;
        return false;
    }
    // A tree node is added only when the count grew, that is for a new row, but the stored row is
    // selected either way.
    if (pool.Players.PlayerCount > before && tree.addPlayerNode) tree.addPlayerNode(pool.Players.PlayerID[row].Trimmed(), row);
    if (tree.selectPlayerNode) tree.selectPlayerNode(row);

    // Failing to mark the file does not undo the load, and the result is still true; the message
    // warns that the file will be offered again.
    if (!MarkRemotePicksComplete(path, header, true, &error))
        ctx.iface.ShowError(UnmarkedPicksFileMessage(id, path, error));
    ShowPlayerCount(ctx);
    return true;
}

int LoadRemotePicksFiles(AppContext& ctx, const QStringList& paths, const DuplicateDialog& dialog,
                         const LoadedPlayerTree& tree) {
    PlayerIdIndex index;
    // The index is built once per batch, not once per file.
    index.LoadSortedPlayers(ctx.pool.Players);
    int loaded = 0;
    for (const QString& path : paths)
        if (LoadRemotePicks(ctx, index, path, dialog, tree)) ++loaded;
    // The count is reported even when it is zero.
    ctx.iface.ShowMessage("The picks for " + QString::number(loaded) + " remote players have been successfully loaded.");
    return loaded;
}

}  // namespace kv
