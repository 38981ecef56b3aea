/*
 * Builds the GameInfo view of one game from the pool's results and pairings. DescribeGame turns
 * round and index into a game number and finds its two teams from the results of the games that
 * feed it. ListGamePickers walks every player's bracket to find who carries each team to a win.
 * The score functions read the two stored score cells of a game, and check them before writing.
 * Regional games hold a position code and the later games a side code that must be followed back
 * through earlier results, which is why ResultSlot splits on IsRegionalGame.
 */
#include "scoring/GameSummary.h"

#include <algorithm>

#include "core/BracketCodes.h"
#include "core/BracketLookups.h"
#include "core/Interface.h"
#include "core/NumericText.h"
#include "core/Pool.h"

namespace kv {

namespace {

// The TeamSlot (1-64) that game `game`'s result names, or 0 while it is undecided.
int ResultSlot(const Pool& pool, int game) {
    const int code = pool.Pairings.GameResults[static_cast<size_t>(game - 1)];
    if (IsRegionalGame(game)) return IsDecidedCode(game, code) ? SlotOfPosition(RegionOfGame(game), code) : 0;
    // Semifinal 1 reads area kAreaResultsSemifinal1, and each later game reads the next area.
    const int area = kAreaResultsSemifinal1 + (game - kSemifinal1);
    const int index = SlotOfPick(pool, code, area);
    // An index at or above kSlotCount names no team and gives 0; any other 0-based index becomes a
    // 1-based TeamSlot.
    return index < kSlotCount ? index + 1 : 0;
}

QString NameOf(const Pool& pool, int slot) {
    // Slot 0 gives an empty name; TeamNameOfSlot takes the 0-based index.
    return slot ? RightTrimmed(TeamNameOfSlot(pool.Pairings, slot - 1)) : QString();
}

QString SeedOf(const Pool& pool, int slot) {
    return slot ? SeedText(pool.Pairings, slot, false, false, true).toString() : QString();
}

QString RegionName(const Pool& pool, int region) {
    return RightTrimmed(pool.Setup.RegionNames[static_cast<size_t>(region - 1)].Text());
}

// A decided pick that equals a decided result.
bool SamePick(int game, int pick, int result) {
    return IsDecidedCode(game, pick) && pick == result;
}

}  // namespace

int GameOfRoundIndex(int round, int index) {
    if (round < 1 || round > kBoardRounds || index < 0 || index >= GamesInBoardRound(round)) return 0;
    return FirstGameOfBoardRound(round) + index;
}

GameDescription DescribeGame(const Pool& pool, int round, int index) {
    GameDescription d;
    const int game = GameOfRoundIndex(round, index);
    if (!game) return d;
    d.Game = game;
    d.RoundName = RightTrimmed(pool.Setup.RoundNames[static_cast<size_t>(round - 1)].Text());
    if (round == 1) {
        // First-round games hold fixed slots: game 3 holds slots 5 and 6.
        d.Team1Slot = 2 * game - 1;
        d.Team2Slot = 2 * game;
    } else {
        d.Team1Slot = ResultSlot(pool, FeedingGame(game, 1));
        d.Team2Slot = ResultSlot(pool, FeedingGame(game, 2));
    }
    if (IsRegionalGame(game)) {
        d.RegionText = RegionName(pool, RegionOfGame(game));
    } else if (game != kFinalGame) {
        // Semifinal index 0 shows regions 1/2 and index 1 regions 3/4.
        d.RegionText = RegionName(pool, 2 * index + 1) + QLatin1Char('/') + RegionName(pool, 2 * index + 2);
    } else {
        const auto& results = pool.Pairings.GameResults;
        // Each side of the final names the region its semifinal's side code points to: code 0 the
        // first region of the pair, any other code the second, so semifinal results 0 and 1 give
        // regions 1/4.
        d.RegionText = RegionName(pool, results[kSemifinal1 - 1] == 0 ? 1 : 2) + QLatin1Char('/') +
                       RegionName(pool, results[kSemifinal2 - 1] == 0 ? 3 : 4);
    }
    d.Team1 = NameOf(pool, d.Team1Slot);
    d.Team2 = NameOf(pool, d.Team2Slot);
    d.Team1Seed = SeedOf(pool, d.Team1Slot);
    d.Team2Seed = SeedOf(pool, d.Team2Slot);
    d.Winner = NameOf(pool, ResultSlot(pool, game));
    return d;
}

GamePickers ListGamePickers(const Pool& pool, int game) {
    GamePickers out;
    if (!IsValidGame(game)) return out;
    const auto& results = pool.Pairings.GameResults;
    const auto result = [&](int g) { return int(results[static_cast<size_t>(g - 1)]); };
    const int players = std::min(pool.Players.PlayerCount, pool.Players.Rows());
    for (int p = 1; p <= players; ++p) {
        const auto& picks = pool.Players.Picks[p];
        const auto pick = [&](int g) { return int(picks[static_cast<size_t>(g - 1)]); };
        bool team1 = false;
        bool team2 = false;
        // A first-round pick is a position code within its region of eight games: game 10 is the
        // second game of region 2, so (9 % 8) * 2 = 2 stands for team 1 and 3 for team 2.
        if (game <= 32) {
            const int first = 2 * ((game - 1) % 8);
            team1 = pick(game) == first;
            team2 = pick(game) == first + 1;
        } else if (game <= kLastRegionalGame) {
            // A pick counts for a side only when it is decided and equals the decided result of
            // the feeding game on that side, so the team must really have reached this game.
            team1 = SamePick(game, pick(game), result(FeedingGame(game, 1)));
            team2 = SamePick(game, pick(game), result(FeedingGame(game, 2)));
        } else {
            // A side code names a side only: the player's bracket must bring the very team that
            // stands on that side to it.
            const auto carries = [&](int sideGame) {
                // For a regional side game, the player's pick there must match its result; for a
                // semifinal, its side pick must match and so must the pick of the regional final
                // on that side.
                if (sideGame <= kLastRegionalGame) return SamePick(sideGame, pick(sideGame), result(sideGame));
                const int side = pick(sideGame);
                return SamePick(sideGame, side, result(sideGame)) &&
                       SamePick(FeedingGame(sideGame, side + 1), pick(FeedingGame(sideGame, side + 1)),
                                result(FeedingGame(sideGame, side + 1)));
            };
            // In the semifinals and the final, side code 0 stands for team 1 and 1 for team 2.
            team1 = pick(game) == 0 && carries(FeedingGame(game, 1));
            team2 = pick(game) == 1 && carries(FeedingGame(game, 2));
        }
        const QString id = RightTrimmed(pool.Players.PlayerID[p].Text());
        if (team1) out.Team1 << id;
        if (team2) out.Team2 << id;
    }
    const auto alphabetical = [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    };
    // A stable sort, so IDs equal without regard to case keep the order of the player rows.
    std::stable_sort(out.Team1.begin(), out.Team1.end(), alphabetical);
    std::stable_sort(out.Team2.begin(), out.Team2.end(), alphabetical);
    return out;
}

QString PickedByText(int count) {
    // A negative number already carries its sign, so only other counts get a space: 12 gives
    // "Picked by  12" and -3 gives "Picked by-3".
    return QStringLiteral("Picked by ") +
           (count < 0 ? QString::number(count) : QLatin1Char(' ') + QString::number(count));
}

std::pair<QString, QString> LoadGameScores(const Pool& pool, int game) {
    // An invalid game gives two empty strings.
    if (!IsValidGame(game)) return {};
    const auto cell = static_cast<size_t>(game - 1);
    return {pool.Pairings.GameScores[0][cell].Trimmed(), pool.Pairings.GameScores[1][cell].Trimmed()};
}

GameScoreResult SaveGameScores(Pool& pool, int game, const QString& team1, const QString& team2, bool scoresChanged) {
    // Empty or whitespace-only text is taken as no score; any other text must pass IsNumericText.
    const auto refused = [](const QString& text) { return !text.trimmed().isEmpty() && !IsNumericText(text); };
    if (refused(team1)) return GameScoreResult::Team1NotNumeric;
    if (refused(team2)) return GameScoreResult::Team2NotNumeric;
    // For an invalid game the result is still Stored, but no cell is written.
    if (!IsValidGame(game)) return GameScoreResult::Stored;
    const auto cell = static_cast<size_t>(game - 1);
    pool.Pairings.GameScores[0][cell].Set(team1);
    pool.Pairings.GameScores[1][cell].Set(team2);
    // PoolChanged is only ever set here, never cleared.
    if (scoresChanged) pool.PoolChanged = true;
    return GameScoreResult::Stored;
}

}  // namespace kv
