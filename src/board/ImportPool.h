#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <array>
#include <functional>
#include <optional>

#include "board/DuplicatePlayers.h"
#include "board/PlayerIdIndex.h"

namespace kv {

struct AppContext;
struct Pool;

// Importing players from another pool file of the same size: the file's check, its list of
// players, the mapping of its four regions onto this pool's and the storing of each chosen player.

// What the Import window shows of the import pool, kept from its check.
struct ImportPoolInfo {
    QString ImportTourneyName;   // 30 characters as stored
    QString ImportContactName;   // 30 characters as stored
    std::array<QString, 4> ImportRegionNames;  // 15 characters each as stored
};

// Checks a pool file's image for import into ctx.pool: signature, version, pool size and
// tournament size, each refusal with its message (ShowMessage) and FileError set. path names the
// file in the messages.
std::optional<ImportPoolInfo> CheckImportPoolFile(AppContext& ctx, const QString& path, QByteArrayView image);

// Lists the file's player records in the pool's import columns: ImportPlayerCount, the IDs and the
// byte positions (1-based, as the file reads them). The count comes from the file length, so the
// columns are sized once; a trailing partial record is not a player.
void ReadImportPlayers(PlayerTable& players, QByteArrayView image);

// OpenImportPool: reads the file at path whole, checks it and lists its players. Any failure has
// been shown and sets FileError; nothing is returned then.
struct ImportSource {
    ImportPoolInfo info;
    QByteArray image;
};
std::optional<ImportSource> OpenImportPool(AppContext& ctx, const QString& path);

// The region matching of the Import window: mapping[t - 1] is the import region (1-4) chosen for
// this pool's region t, names the import regions' names. "" when the mapping is accepted, else the
// refusal's message. W is the template's region word ("Region" or "Quadrant").
QString CheckRegionMapping(const std::array<int, 4>& mapping, const std::array<QString, 4>& names,
                           const QString& regionWord);

// Regions 1 and 2 meet in one semifinal and 3 and 4 in the other: the eight mappings that keep
// those pairs.
bool MappingKeepsFinalsPairs(const std::array<int, 4>& mapping);

// A record fit to store: every regional pick 0-16, every later pick 0-2 and a guess of 0 or more.
// Anything else would index the board outside its labels.
bool ImportRecordValid(const PlayerRecord& record);

// Copies the picks of LoadedPlayer's import region s (mapping[t - 1]) into region t of pick grid
// `picks`: the 15 regional picks unchanged, the semifinal when the player's region won it, the
// final when that region also won the final. carried[0..2] mark games 61, 62 and 63.
void CopyImportRegionPicks(const PlayerRecord& loaded, int t, int s, std::array<int16_t, 64>& picks,
                           std::array<bool, 3>& carried);

// StoreImportedPlayer: the player in LoadedPlayer into row PlayerRow of the pool, new or updated.
// idsOnly keeps only the player's information: the picks become the pool's results before its
// first round and undecided after, the guess and the points 0.
void StoreImportedPlayer(Pool& pool, bool isNew, bool idsOnly, const std::array<int, 4>& mapping);

// The run of Start Import over the chosen records (byte positions, in list order).
struct ImportRun {
    int selected = 0;  // chosen, less those skipped at the duplicate check
    int imported = 0;
    bool readFailed = false;
};

// Reads, decides and stores each chosen record of image. A record that cannot be read in full
// stops the run with the read message (the players stored so far stay); a record that fails
// ImportRecordValid is stored nowhere and counts as an error. progress(i) after each record.
ImportRun ImportPlayers(AppContext& ctx, const QString& path, QByteArrayView image,
                        const QList<int32_t>& positions, bool idsOnly, const std::array<int, 4>& mapping,
                        const DuplicateDialog& dialog, const std::function<void(int done, int imported)>& progress = {});

// The closing message of Start Import.
QString ImportStatisticsText(int importPlayerCount, const ImportRun& run);

}  // namespace kv
