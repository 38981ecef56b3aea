#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <array>

#include "core/PairingsRecord.h"
#include "core/SetupRecord.h"

namespace kv {

struct Pool;

// A bracket file (.kvb), a pool file or a downloaded template bracket: the pool file's layout, of
// which Load Pairings/Results reads the setup and pairings sections.
struct PairingsFileImage {
    SetupRecord setup;
    PairingsRecord pairings;
};

// The bytes of a pairings file that are ever read: the two sections.
inline constexpr int kPairingsFileBytes = SetupRecord::kSize + PairingsRecord::kSize;

enum class PairingsFileStatus {
    Ok,
    TextMessage,    // "<MESSAGE>" ... "<END>": a text the download server sent in place of a file
    NotPoolFormat,  // neither a pool file nor a text message
    OtherVersion,   // DataVersion is not the current one
    OtherPoolSize,  // made for a pool of another size
    Unreadable,     // too short for what must be read (also a message without "<END>")
    OutOfRange,     // a value no pool file holds; `text` says which
};

struct PairingsFileCheck {
    PairingsFileStatus status = PairingsFileStatus::Unreadable;
    QString text;          // TextMessage: the message; OutOfRange: what is wrong
    QString version;       // OtherVersion: the trimmed version text
    int filePoolSize = 0;  // from OtherPoolSize on
    int fileTourneySize = 0;
    PairingsFileImage image;  // Ok
};

// Checks the bytes of a pairings file against a pool of poolSize teams, in the order the file is
// read: signature (or text message), version, pool size, then every value a reader uses (team
// counts 2 to 65, results 0-16 and 0-2 in the semifinals and final, seeds 0-99, play-in region
// "0" to "4", play-in winner 0, 64 or 65). A file that fails is refused whole.
PairingsFileCheck ReadPairingsFile(QByteArrayView bytes, int poolSize);

// FileRegionMap: [k] is the file region (1 to 4) whose data goes into pool region k + 1.
using FileRegionMap = std::array<int, 4>;

// The readers: each copies one part of the file into the pool, moving whole regions as the map
// says. Team names also take the file's number of teams and advance the BYE games.
void LoadSeedsFromFile(const PairingsFileImage& file, const FileRegionMap& map, Pool& pool);
void LoadTeamNamesFromFile(const PairingsFileImage& file, const FileRegionMap& map, Pool& pool);
void LoadShortNamesFromFile(const PairingsFileImage& file, const FileRegionMap& map, Pool& pool);
void LoadTeamRecordsFromFile(const PairingsFileImage& file, const FileRegionMap& map, Pool& pool);
void LoadLocationsFromFile(const PairingsFileImage& file, const FileRegionMap& map, Pool& pool);
void LoadPlayInFromFile(const PairingsFileImage& file, const FileRegionMap& map, Pool& pool);
void LoadRegionNamesFromFile(const PairingsFileImage& file, const FileRegionMap& map, Pool& pool);
// Results mode: the map must keep the file's semifinal pairs together (IsResultsRegionMap).
void LoadResultsFromFile(const PairingsFileImage& file, const FileRegionMap& map, Pool& pool);

// One of the eight assignments that give pool regions 1 and 2 the two file regions of one
// semifinal and regions 3 and 4 the other two.
bool IsResultsRegionMap(const FileRegionMap& map);

// The Verify Matchups list: for each slot whose seed or (trimmed, any case) team name differs
// between the pool and the file (file slots placed through the map), one line; with the two
// heading lines first when there is any. Empty when everything matches.
QStringList CompareMatchups(const PairingsFileImage& file, const FileRegionMap& map, const Pool& pool);
QStringList MatchupsHeading();
QString MatchupLine(int fileSeed, const QString& fileName, int poolSeed, const QString& poolName);

}  // namespace kv
