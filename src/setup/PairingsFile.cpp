/*
 * Reads a pairings or results file, then copies chosen parts of it into the pool, region by
 * region. ReadPairingsFile checks the signature, a text message, the version, the pool size, whole
 * records and value ranges in that order, and returns the first refusal or a filled image. The
 * loaders take a checked image and a FileRegionMap, where map[k] is the file region (1 to 4)
 * feeding pool region k + 1. LoadResultsFromFile also needs a map that IsResultsRegionMap accepts.
 * CompareMatchups lists the slots whose seed or name differ, for the Verify Matchups window.
 */
#include "setup/PairingsFile.h"

#include <optional>

#include "core/Byes.h"
#include "core/Cp1252.h"
#include "core/FieldTable.h"
#include "core/Pool.h"

namespace kv {

namespace {

constexpr QByteArrayView kMessageStart = "<MESSAGE>";
// Only this many characters after the message tag are searched for its end marker.
constexpr int kMessageBytes = 1000;
constexpr int kMaxSeed = 99;

// Bounds-checked reads at 1-based file byte positions.
std::optional<QByteArrayView> BytesAt(QByteArrayView bytes, int position, int width) {
    // Position is 1-based. A read that would run past the end gives nullopt, so position 72 with
    // width 2 needs at least 73 bytes.
    const qsizetype at = position - 1;
    if (at < 0 || width < 0 || at + width > bytes.size()) return std::nullopt;
    return bytes.sliced(at, width);
}

std::optional<int16_t> Int16At(QByteArrayView bytes, int position) {
    const std::optional<QByteArrayView> b = BytesAt(bytes, position, 2);
    if (!b) return std::nullopt;
    int16_t v = 0;
    // field::Decode turns the two bytes into the file's 16-bit value.
    field::Decode(b->data(), v);
    return v;
}

QByteArrayView TrimBlanks(QByteArrayView b) {
    while (!b.isEmpty() && b.front() == ' ') b = b.sliced(1);
    while (!b.isEmpty() && b.back() == ' ') b.chop(1);
    // Only spaces are removed from either end.
    return b;
}

PairingsFileCheck Refuse(PairingsFileStatus status, QString text = {}) {
    // Only the status and text are set, and every other field keeps its default.
    PairingsFileCheck c;
    c.status = status;
    c.text = std::move(text);
    return c;
}

// What is out of range in a file whose sections were read; "" when nothing is.
QString OutOfRange(const PairingsFileImage& f) {
    // Reports only the first problem found. The checks are, in order: teams from 2 to 65, game
    // codes up to 16 for games 1-60 and up to 2 for games 61-63, seeds from 0 to 99, a
    // one-character play-in region from '0' to '4', and a winner of 0, 64 or 65.
    const int teams = f.setup.TourneySize;
    if (teams < 2 || teams > 65) return QString("the number of teams (%1) is out of range").arg(teams);
    for (int g = 1; g <= 63; ++g) {
        const int code = f.pairings.GameResults[g - 1];
        const int undecided = g <= 60 ? 16 : 2;
        if (code < 0 || code > undecided) return QString("the result of game %1 (%2) is out of range").arg(g).arg(code);
    }
    for (int s = 1; s <= 64; ++s) {
        const int seed = f.pairings.TeamSeeds[s - 1];
        if (seed < 0 || seed > kMaxSeed) return QString("the seed of team %1 (%2) is out of range").arg(s).arg(seed);
    }
    const QByteArrayView region = f.setup.PlayInRegion.TrimmedBytes();
    if (region.size() != 1 || region[0] < '0' || region[0] > '4')
        return "the play-in region (" + FromCp1252(f.setup.PlayInRegion.Bytes()) + ") is out of range";
    const int winner = f.pairings.PlayInWinner;
    if (winner != 0 && winner != 64 && winner != 65)
        return QString("the play-in winner (%1) is out of range").arg(winner);
    return {};
}

// Calls fn(k, r) for pool regions k = 0..3 with the file region r (0-based) the map gives them.
template <class Fn>
void ForEachRegion(const FileRegionMap& map, Fn fn) {
    // Map values are not checked here. A value of 1 to 4 becomes file region index 0 to 3.
    for (int k = 0; k < 4; ++k) fn(k, map[k] - 1);
}

template <class T>
void CopyRegionSlots(const std::array<T, 64>& from, std::array<T, 64>& to, const FileRegionMap& map) {
    ForEachRegion(map, [&](int k, int r) {
        // Pool slots 16k to 16k + 15 take file slots 16r to 16r + 15. With map {2, 1, 3, 4}, pool
        // slots 0-15 come from file slots 16-31.
        for (int i = 0; i < 16; ++i) to[16 * k + i] = from[16 * r + i];
    });
}

// The fifteen regional games of region r (1 to 4), round by round.
std::array<int, 15> RegionalGames(int r) {
    // Region 2 gives games 9-16, then 37-40, then 51-52, then 58. Each region has eight
    // first-round games, four second-round games, two third-round games and one fourth-round game.
    std::array<int, 15> g{};
    int n = 0;
    for (int i = 1; i <= 8; ++i) g[n++] = 8 * (r - 1) + i;
    for (int i = 1; i <= 4; ++i) g[n++] = 32 + 4 * (r - 1) + i;
    for (int i = 1; i <= 2; ++i) g[n++] = 48 + 2 * (r - 1) + i;
    g[n] = 56 + r;
    return g;
}

int16_t Exchanged(int16_t code) {
    // Codes 0 and 1 swap, and any other code passes through.
    return code == 0 ? 1 : code == 1 ? 0 : code;
}

// The file game (61 or 62) a pool semifinal takes from its two file regions, and whether its
// sides are exchanged.
struct SemifinalSource {
    int game;
    bool exchanged;
};
SemifinalSource SemifinalFrom(int first, int second) {
    // For example, file regions 2 then 1 take file game 61 with its sides exchanged.
    if (first == 1 && second == 2) return {61, false};
    if (first == 2 && second == 1) return {61, true};
    if (first == 3 && second == 4) return {62, false};
    return {62, true};  // 4, 3: IsResultsRegionMap admits nothing else
}

QString Field(const QString& text, int width) {
    // Cut to the width first, then padded with spaces, so the result is always exactly width
    // characters.
    return text.left(width).leftJustified(width, ' ');
}

}  // namespace

PairingsFileCheck ReadPairingsFile(QByteArrayView bytes, int poolSize) {
    // The 16-bit signature at byte 72 tells a pool file from a text message.
    const std::optional<int16_t> signature = Int16At(bytes, 72);
    if (!signature || *signature != kPoolSignature) {
        // A file without the signature that does not begin with the message tag is refused as not
        // in pool format.
        if (!bytes.startsWith(kMessageStart)) return Refuse(PairingsFileStatus::NotPoolFormat);
        const QByteArrayView rest = bytes.sliced(kMessageStart.size());
        // Its 1,000 characters, in the character set the file was written in.
        const QString text = FromTextFile(rest).left(kMessageBytes);
        const qsizetype end = text.indexOf("<END>", 0, Qt::CaseInsensitive);
        // If no end marker appears within the first 1,000 characters, the message counts as
        // unreadable.
        if (end < 0) return Refuse(PairingsFileStatus::Unreadable);
        QString message = text.left(end);
        while (message.startsWith(' ')) message.remove(0, 1);
        while (message.endsWith(' ')) message.chop(1);
        return Refuse(PairingsFileStatus::TextMessage, message);
    }
    // The version occupies bytes 76-78 and the pool size bytes 79-80. Either read failing makes
    // the file unreadable.
    const std::optional<QByteArrayView> version = BytesAt(bytes, 76, 3);
    const std::optional<int16_t> filePoolSize = Int16At(bytes, 79);
    if (!version || !filePoolSize) return Refuse(PairingsFileStatus::Unreadable);
    // The version is compared with spaces trimmed, and the refusal reports it trimmed.
    if (TrimBlanks(*version) != kCurrentDataVersion) {
        PairingsFileCheck c = Refuse(PairingsFileStatus::OtherVersion);
        c.version = FromCp1252(TrimBlanks(*version));
        return c;
    }
    if (*filePoolSize != poolSize) {
        PairingsFileCheck c = Refuse(PairingsFileStatus::OtherPoolSize);
        c.filePoolSize = *filePoolSize;
        return c;
    }
    PairingsFileCheck c;
    // The whole-size check comes first. The setup record is read from the start, and the pairings
    // record is read straight after it.
    if (bytes.size() < kPairingsFileBytes || !c.image.setup.Read(bytes.first(SetupRecord::kSize)) ||
        !c.image.pairings.Read(bytes.sliced(SetupRecord::kSize, PairingsRecord::kSize)))
        return Refuse(PairingsFileStatus::Unreadable);
    c.filePoolSize = *filePoolSize;
    c.fileTourneySize = c.image.setup.TourneySize;
    if (const QString problem = OutOfRange(c.image); !problem.isEmpty()) {
        // This refusal carries the file's pool size but not its tourney size.
        PairingsFileCheck refused = Refuse(PairingsFileStatus::OutOfRange, problem);
        refused.filePoolSize = c.filePoolSize;
        return refused;
    }
    c.status = PairingsFileStatus::Ok;
    return c;
}

void LoadSeedsFromFile(const PairingsFileImage& file, const FileRegionMap& map, Pool& pool) {
    // Only seeds are copied, through the same region map as the other slot arrays.
    CopyRegionSlots(file.pairings.TeamSeeds, pool.Pairings.TeamSeeds, map);
}

void LoadTeamNamesFromFile(const PairingsFileImage& file, const FileRegionMap& map, Pool& pool) {
    CopyRegionSlots(file.pairings.TeamNames, pool.Pairings.TeamNames, map);
    // The tournament size follows the file. AdvanceByes runs only after both the names and the
    // size are in place.
    pool.Setup.TourneySize = file.setup.TourneySize;
    AdvanceByes(pool, 1, 0);
}

void LoadShortNamesFromFile(const PairingsFileImage& file, const FileRegionMap& map, Pool& pool) {
    CopyRegionSlots(file.pairings.TeamAbbreviations, pool.Pairings.TeamAbbreviations, map);
}

void LoadTeamRecordsFromFile(const PairingsFileImage& file, const FileRegionMap& map, Pool& pool) {
    CopyRegionSlots(file.pairings.TeamWins, pool.Pairings.TeamWins, map);
    CopyRegionSlots(file.pairings.TeamLosses, pool.Pairings.TeamLosses, map);
    // The play-in teams' ties (entries 65 and 66 on disk) stay.
    CopyRegionSlots(file.pairings.TeamTies, pool.Pairings.TeamTies, map);
}

void LoadLocationsFromFile(const PairingsFileImage& file, const FileRegionMap& map, Pool& pool) {
    ForEachRegion(map, [&](int k, int r) {
        // Locations and dates are indexed by region in the same way as the map. Index 4, the
        // finals, is copied directly, outside the map.
        pool.Setup.RegionLocations[k] = file.setup.RegionLocations[r];
        pool.Setup.RegionDates[k] = file.setup.RegionDates[r];
    });
    pool.Setup.RegionLocations[4] = file.setup.RegionLocations[4];
    pool.Setup.RegionDates[4] = file.setup.RegionDates[4];
}

void LoadPlayInFromFile(const PairingsFileImage& file, const FileRegionMap& map, Pool& pool) {
    // The region is reset to "0" first, so if the file has "0" or no mapped region matches, "0"
    // remains. With map {3, 4, 1, 2} and file region '3', pool region 1 matches, so the pool
    // stores "1".
    pool.Setup.PlayInRegion.Set("0");
    const QByteArrayView fileRegion = file.setup.PlayInRegion.TrimmedBytes();
    ForEachRegion(map, [&](int k, int r) {
        if (fileRegion.size() == 1 && fileRegion[0] == char('1' + r))
            pool.Setup.PlayInRegion.Set(QString::number(k + 1));
    });
    // Each play-in team with its name, short name, losses, wins and ties (entries 65 and 66 of
    // the ties on disk).
    pool.Pairings.PlayInTeams = file.pairings.PlayInTeams;
    // The winner is copied as it is, so its meaning stays tied to the play-in entries copied just
    // above.
    pool.Pairings.PlayInWinner = file.pairings.PlayInWinner;
}

void LoadRegionNamesFromFile(const PairingsFileImage& file, const FileRegionMap& map, Pool& pool) {
    ForEachRegion(map, [&](int k, int r) { pool.Setup.RegionNames[k] = file.setup.RegionNames[r]; });
}

void LoadResultsFromFile(const PairingsFileImage& file, const FileRegionMap& map, Pool& pool) {
    const auto& results = file.pairings.GameResults;
    const auto& scores = file.pairings.GameScores;
    auto& poolResults = pool.Pairings.GameResults;
    auto& poolScores = pool.Pairings.GameScores;
    ForEachRegion(map, [&](int k, int r) {
        // Each pool region's fifteen games take the fifteen games of its file region, position by
        // position and round by round, with both scores.
        const std::array<int, 15> to = RegionalGames(k + 1);
        const std::array<int, 15> from = RegionalGames(r + 1);
        for (int i = 0; i < 15; ++i) {
            poolResults[to[i] - 1] = results[from[i] - 1];
            for (int side = 0; side < 2; ++side) poolScores[side][to[i] - 1] = scores[side][from[i] - 1];
        }
    });
    // Pool semifinal 61 joins pool regions 1-2, so its source comes from map[0] and map[1], and
    // game 62's source comes from map[2] and map[3]. With map {2, 1, 4, 3}, both semifinals come
    // from the same-numbered file games with their sides exchanged.
    const SemifinalSource semis[2] = {SemifinalFrom(map[0], map[1]), SemifinalFrom(map[2], map[3])};
    for (int s = 0; s < 2; ++s) {
        // Index 60 is game 61 and index 61 is game 62.
        const int to = 61 + s - 1;
        const int from = semis[s].game - 1;
        const bool x = semis[s].exchanged;
        poolResults[to] = x ? Exchanged(results[from]) : results[from];
        poolScores[0][to] = scores[x ? 1 : 0][from];
        poolScores[1][to] = scores[x ? 0 : 1][from];
    }
    // Pool regions 1 and 2 from the file's other semifinal: the final's sides change places.
    const bool sidesExchanged = map[0] >= 3;
    // With map {3, 4, 1, 2}, pool semifinal 61 comes from file game 62, so the final's result and
    // scores swap sides. With map {2, 1, 4, 3}, they do not.
    poolResults[62] = sidesExchanged ? Exchanged(results[62]) : results[62];
    poolScores[0][62] = scores[sidesExchanged ? 1 : 0][62];
    poolScores[1][62] = scores[sidesExchanged ? 0 : 1][62];
    // The entry after the final, index 63, is copied as it is, with no mapping.
    poolResults[63] = results[63];
}

bool IsResultsRegionMap(const FileRegionMap& map) {
    // Accepts only maps that keep the file's semifinal pairs {1, 2} and {3, 4} together, one pair
    // per pool half, each in either order. That gives eight accepted maps, and any other map,
    // including one with duplicates, is rejected.
    const bool firstPair = (map[0] == 1 && map[1] == 2) || (map[0] == 2 && map[1] == 1);
    const bool secondPair = (map[0] == 3 && map[1] == 4) || (map[0] == 4 && map[1] == 3);
    if (firstPair) return (map[2] == 3 && map[3] == 4) || (map[2] == 4 && map[3] == 3);
    if (secondPair) return (map[2] == 1 && map[3] == 2) || (map[2] == 2 && map[3] == 1);
    return false;
}

QStringList MatchupsHeading() {
    // Two columns 25 characters wide, separated by five spaces, with a row of dashes under each
    // caption.
    return {Field("Your Pool: ", 25) + QString(5, ' ') + Field("Load File: ", 25),
            Field(QString(20, '-'), 25) + QString(5, ' ') + Field(QString(20, '-'), 25)};
}

QString MatchupLine(int fileSeed, const QString& fileName, int poolSeed, const QString& poolName) {
    // The pool's side is on the left and the file's on the right. Each side has a five-character
    // seed field such as "(3) " and a twenty-character name field.
    return Field("(" + QString::number(poolSeed) + ") ", 5) + Field(poolName, 20) + "<--->" +
           Field("(" + QString::number(fileSeed) + ") ", 5) + Field(fileName, 20);
}

QStringList CompareMatchups(const PairingsFileImage& file, const FileRegionMap& map, const Pool& pool) {
    QStringList lines;
    ForEachRegion(map, [&](int k, int r) {
        for (int i = 0; i < 16; ++i) {
            // Pool slot p is compared with file slot f at the same position within the mapped
            // regions.
            const int p = 16 * k + i;
            const int f = 16 * r + i;
            const int poolSeed = pool.Pairings.TeamSeeds[p];
            const int fileSeed = file.pairings.TeamSeeds[f];
            const QString poolName = pool.Pairings.TeamNames[p].Text();
            const QString fileName = file.pairings.TeamNames[f].Text();
            // A slot counts as matching when the seeds are equal and the names agree, ignoring
            // case and surrounding spaces. The heading is added only before the first difference,
            // so an empty list means every slot matched.
            if (poolSeed == fileSeed && poolName.trimmed().compare(fileName.trimmed(), Qt::CaseInsensitive) == 0)
                continue;
            if (lines.isEmpty()) lines = MatchupsHeading();
            lines << MatchupLine(fileSeed, fileName, poolSeed, poolName);
        }
    });
    return lines;
}

}  // namespace kv
