/*
 * Imports players from another pool file into the current pool. OpenImportPool reads the file
 * image, CheckImportPoolFile checks its signature, version, pool size and tournament size and
 * collects its names, and ReadImportPlayers lists each player's ID and 1-based record position.
 * ImportPlayers reads each selected record, validates its picks, and runs the duplicate check and
 * store. StoreImportedPlayer then rewrites the stored row's picks, either remapping regions or
 * resetting them for an ID-only import. Refusals and read failures set the pool's FileError.
 */
#include "board/ImportPool.h"

#include "core/AppContext.h"
#include "core/BracketCodes.h"
#include "core/FileErrors.h"
#include "core/LineEnds.h"
#include "core/PoolFile.h"
#include "core/PoolImage.h"

namespace kv {

namespace {

// The version of the program in its messages: the current pool file version as users know it.
QString ProgramVersionText() { return NormalizeVersion(kCurrentDataVersion); }

// Games of region r (1-4), round 1 to the regional final, as 1-based game numbers.
std::array<int, 15> RegionGames(int r) {
    // Example: region 2 gives games 9-16, 37-40, 51-52 and 58, which is 8 + 4 + 2 + 1 = 15.
    std::array<int, 15> games{};
    int n = 0;
    for (int g = 8 * (r - 1) + 1; g <= 8 * r; ++g) games[n++] = g;
    for (int g = 32 + 4 * (r - 1) + 1; g <= 32 + 4 * r; ++g) games[n++] = g;
    for (int g = 48 + 2 * (r - 1) + 1; g <= 48 + 2 * r; ++g) games[n++] = g;
    games[n] = 56 + r;
    return games;
}

// Regions 1 and 2 feed semifinal 61 and regions 3 and 4 feed 62. An odd region is side 0 of its
// semifinal, and regions 1-2 are side 0 of the final.
int SemifinalGame(int r) { return r <= 2 ? 61 : 62; }
int SemifinalSide(int r) { return r % 2 == 1 ? 0 : 1; }
int FinalSide(int r) { return r <= 2 ? 0 : 1; }

}  // namespace

std::optional<ImportPoolInfo> CheckImportPoolFile(AppContext& ctx, const QString& path, QByteArrayView image) {
    // Shows the text, sets FileError, and yields no info.
    const auto refuse = [&](const QString& text) {
        ctx.iface.ShowMessage(text);
        ctx.pool.FileError = true;
        return std::optional<ImportPoolInfo>();
    };
    if (!HasPoolSignature(image)) return refuse("Data file is not in " + ctx.iface.ProgramName() + " format.");
    SetupRecord setup;
    // Only the first SetupRecord::kSize bytes, or the whole image if shorter, are parsed.
    if (!setup.Read(image.first(qMin<qsizetype>(image.size(), SetupRecord::kSize)))) {
        ctx.iface.ShowError("Error trying to read option data from " + path + "." +
                            FileErrorTail(FileFailure::PastEnd));
        ctx.pool.FileError = true;
        return std::nullopt;
    }
    const QString upper = path.toUpper();
    const QString version = setup.DataVersion.Trimmed();
    if (version != kCurrentDataVersion) {
        // The version must match exactly. Older or newer is decided by ordinary QString comparison
        // of the two texts.
        const bool older = version < QString(kCurrentDataVersion);
        return refuse(upper + " was created with " + (older ? "an older" : "a newer") + " version of " +
                      ctx.iface.ProgramName() + "." + LF + LF + "Import File Version: " + NormalizeVersion(version) +
                      LF + "Program Version:  " + ProgramVersionText() + LF + LF +
                      (older ? "You must first convert this file using the File Upgrade Wizard before you can "
                               "import it."
                             : "This file cannot be imported."));
    }
    const SetupRecord& mine = ctx.pool.Setup;
    // Both the pool size and the tournament size must equal the current pool's.
    if (setup.PoolSize != mine.PoolSize) {
        return refuse(upper + " is intended for a " + QString::number(setup.PoolSize) +
                      " team pool so it cannot be loaded into this pool." + LF + LF + "This file cannot be processed.");
    }
    if (setup.TourneySize != mine.TourneySize) {
        return refuse("The tournament size in the import file does not match the tournament size of your pool." + LF +
                      LF + "Import File Pool Size: " + QString::number(setup.TourneySize) + LF +
                      "Your Pool Size:  " + QString::number(mine.TourneySize) + LF + LF +
                      "This file cannot be processed.");
    }
    ImportPoolInfo info;
    info.ImportTourneyName = setup.TourneyName.Text();
    info.ImportContactName = setup.ContactName.Text();
    for (int r = 0; r < 4; ++r) info.ImportRegionNames[static_cast<std::size_t>(r)] = setup.RegionNames[r].Text();
    return info;
}

void ReadImportPlayers(PlayerTable& players, QByteArrayView image) {
    const qsizetype records =
        image.size() > kPoolSectionsSize ? (image.size() - kPoolSectionsSize) / PlayerRecord::kSize : 0;
    players.ImportPlayerCount = static_cast<int>(records);
    players.ResizeImportIdArrays();
    for (int k = 1; k <= players.ImportPlayerCount; ++k) {
        const qsizetype offset = kPoolSectionsSize + qsizetype(k - 1) * PlayerRecord::kSize;
        // Only the ID is listed; the whole record is read again when the player is imported.
        players.ImportPlayerIDs[k].SetBytes(image.sliced(offset, 50));
        // Positions are stored 1-based; ImportPlayers subtracts 1 to get the byte offset.
        players.ImportRecordPositions[k] = static_cast<int32_t>(offset + 1);
    }
}

std::optional<ImportSource> OpenImportPool(AppContext& ctx, const QString& path) {
    // Cleared first, so FileError reflects only this open.
    ctx.pool.FileError = false;
    std::optional<QByteArray> image = ReadImportFile(ctx, path);
    if (!image) return std::nullopt;
    std::optional<ImportPoolInfo> info = CheckImportPoolFile(ctx, path, *image);
    if (!info) return std::nullopt;
    ReadImportPlayers(ctx.pool.Players, *image);
    return ImportSource{std::move(*info), std::move(*image)};
}

bool MappingKeepsFinalsPairs(const std::array<int, 4>& m) {
    // The eight accepted mappings keep regions 1 and 2 together and 3 and 4 together, in either
    // half, so regions that meet before the final still meet.
    static const std::array<int, 4> kept[8] = {{1, 2, 3, 4}, {2, 1, 3, 4}, {1, 2, 4, 3}, {2, 1, 4, 3},
                                               {3, 4, 1, 2}, {4, 3, 1, 2}, {3, 4, 2, 1}, {4, 3, 2, 1}};
    for (const auto& k : kept) {
        if (k == m) return true;
    }
    return false;
}

QString CheckRegionMapping(const std::array<int, 4>& m, const std::array<QString, 4>& names,
                           const QString& regionWord) {
    const QString w = regionWord.toLower();
    const auto notNA = [&](int importRegion) {
        // An import region outside 1-4 counts as not "N/A"; only a region named "N/A" may be
        // chosen more than once.
        return importRegion < 1 || importRegion > 4 || names[static_cast<std::size_t>(importRegion - 1)].trimmed() != "N/A";
    };
    // Every one of the six pairs among the four choices is compared.
    const bool clash = ((m[0] == m[1] || m[0] == m[2] || m[0] == m[3]) && notNA(m[0])) ||
                       ((m[1] == m[2] || m[1] == m[3]) && notNA(m[1])) || (m[2] == m[3] && notNA(m[2]));
    if (clash) return regionWord + "s must be paired up to a unique " + w + " from the import file.";
    // The finals check runs only after uniqueness passes; an empty string means the mapping is
    // accepted.
    if (!MappingKeepsFinalsPairs(m)) {
        return "You have made invalid " + w + " assignments because you have mixed " + w +
               "s that do not meet in the finals." + LF + LF + "If the " + w +
               "s are not correctly matched up you will end up with invalid game results.  Each " + w +
               " should be matched with the same " + w + " from the bracket file (eg. West <===> West, South <===> "
               "South, etc.)";
    }
    return {};
}

bool ImportRecordValid(const PlayerRecord& record) {
    for (int g = 1; g <= 63; ++g) {
        const int code = record.Picks[static_cast<std::size_t>(g - 1)];
        // Regional games may hold codes up to kRegionalUndecided, and later games up to
        // kSideUndecided. Negative codes fail, and the tie-breaker needs only to be non-negative.
        const int highest = g <= kLastRegionalGame ? kRegionalUndecided : kSideUndecided;
        if (code < 0 || code > highest) return false;
    }
    return record.Picks[63] >= 0;
}

void CopyImportRegionPicks(const PlayerRecord& loaded, int t, int s, std::array<int16_t, 64>& picks,
                           std::array<bool, 3>& carried) {
    // t is the target region and s the source region; either outside 1-4 leaves picks untouched.
    if (t < 1 || t > 4 || s < 1 || s > 4) return;
    const std::array<int, 15> from = RegionGames(s);
    const std::array<int, 15> to = RegionGames(t);
    // A regional winner code is a position within its region, so it moves unchanged.
    for (int i = 0; i < 15; ++i) picks[static_cast<std::size_t>(to[i] - 1)] = loaded.Picks[static_cast<std::size_t>(from[i] - 1)];
    // The semifinal carries over only when the source picked its own side. Example: s=3, t=1 needs
    // source game 62 to be 0, then sets game 61 to 0 and marks carried[0].
    if (loaded.Picks[static_cast<std::size_t>(SemifinalGame(s) - 1)] != SemifinalSide(s)) return;
    picks[static_cast<std::size_t>(SemifinalGame(t) - 1)] = static_cast<int16_t>(SemifinalSide(t));
    carried[static_cast<std::size_t>(SemifinalGame(t) - 61)] = true;
    // Index 62 is game 63; the final carries over only after its semifinal did.
    if (loaded.Picks[62] != FinalSide(s)) return;
    picks[62] = static_cast<int16_t>(FinalSide(t));
    carried[2] = true;
}

void StoreImportedPlayer(Pool& pool, bool isNew, bool idsOnly, const std::array<int, 4>& mapping) {
    PlayerTable& players = pool.Players;
    const PlayerRecord& in = players.LoadedPlayer;
    const int row = players.PlayerRow;
    std::array<int16_t, 64>& picks = players.Picks[row];
    if (idsOnly) {
        const int size = pool.Setup.PoolSize;
        // Rounds before the pool's first round keep the pool's recorded results.
        const int roundsBefore = size < 8 ? 4 : size < 16 ? 3 : size < 32 ? 2 : size < 64 ? 1 : 0;
        const int firstOpenGame = roundsBefore == 0 ? 1 : roundsBefore == 1 ? 33 : roundsBefore == 2 ? 49 : roundsBefore == 3 ? 57 : 61;
        for (int g = 1; g <= kLastRegionalGame; ++g) {
            const auto i = static_cast<std::size_t>(g - 1);
            picks[i] = g < firstOpenGame ? pool.Pairings.GameResults[i] : kRegionalUndecided;
        }
        // Both semifinals are undecided, or 0 for pools smaller than 4.
        picks[60] = picks[61] = static_cast<int16_t>(size < 4 ? 0 : kSideUndecided);
        picks[62] = kSideUndecided;
        picks[63] = 0;
        players.PointAdjustments[row] = {};
        players.CarriedPoints[row] = {};
        return;
    }
    std::array<bool, 3> carried{};
    for (int t = 1; t <= 4; ++t) CopyImportRegionPicks(in, t, mapping[static_cast<std::size_t>(t - 1)], picks, carried);
    picks[63] = in.Picks[63];
    // Any semifinal or final that no region carried becomes undecided.
    for (int i = 0; i < 3; ++i) {
        if (!carried[static_cast<std::size_t>(i)]) picks[static_cast<std::size_t>(60 + i)] = kSideUndecided;
    }
    // Only a new player takes the file's adjustments and carried points; an updated player keeps
    // its own.
    if (isNew) {
        players.PointAdjustments[row] = in.PointAdjustments;
        players.CarriedPoints[row] = in.CarriedPoints;
    }
}

ImportRun ImportPlayers(AppContext& ctx, const QString& path, QByteArrayView image, const QList<int32_t>& positions,
                        bool idsOnly, const std::array<int, 4>& mapping, const DuplicateDialog& dialog,
                        const std::function<void(int, int)>& progress) {
    Pool& pool = ctx.pool;
    PlayerTable& players = pool.Players;
    ImportRun run;
    // Starts at the number of selected records and drops by one per skip; ImportStatisticsText
    // derives its counts from it.
    run.selected = static_cast<int>(positions.size());
    PlayerIdIndex index;
    // The index is built once, and StoreDecidedPlayer keeps it current as rows are added.
    index.LoadSortedPlayers(players);
    for (int i = 0; i < positions.size(); ++i) {
        const qsizetype offset = qsizetype(positions[i]) - 1;
        // The record must lie after the pool sections and within the image. A failure stops the
        // run, and players already imported stay.
        if (offset < kPoolSectionsSize || offset + PlayerRecord::kSize > image.size() ||
            !players.LoadedPlayer.Read(image.sliced(offset, PlayerRecord::kSize))) {
            ctx.iface.ShowError("Error trying to read player data from " + path + "." +
                                FileErrorTail(FileFailure::PastEnd));
            pool.FileError = true;
            run.readFailed = true;
            return run;
        }
        // An invalid record is neither skipped nor stored, so it ends up counted under errors.
        if (ImportRecordValid(players.LoadedPlayer)) {
            const DuplicateDecision decision = CheckDuplicatePlayer(ctx, index, "Import", dialog);
            if (decision.SkipLoadedPlayer) {
                --run.selected;
            } else {
                const bool isNew = !decision.UpdateExistingPlayer;
                // A return of 0 means no row could be added; that player also counts as an error.
                if (StoreDecidedPlayer(pool, index, decision) > 0) {
                    StoreImportedPlayer(pool, isNew, idsOnly, mapping);
                    ++run.imported;
                }
            }
        }
        // Progress is reported after every record, including invalid ones.
        if (progress) progress(i + 1, run.imported);
    }
    return run;
}

QString ImportStatisticsText(int importPlayerCount, const ImportRun& run) {
    // Example: 10 players in the file, 6 selected, 1 skipped (selected becomes 5) and 4 imported
    // gives Imported 4, Skipped 5 and Errors 1.
    return "Import statistics..." + LF + LF + "Imported:  " + QString::number(run.imported) + LF + "Skipped:   " +
           QString::number(importPlayerCount - run.selected) + LF + "Errors:      " +
           QString::number(run.selected - run.imported);
}

}  // namespace kv
