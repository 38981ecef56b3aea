#pragma once

#include <QString>
#include <QStringList>

namespace kv {

struct Pool;

// The game summary of one game as the results stand: what the GameInfo window shows and the
// two scores it stores. Games are given by board round (1-6) and index within the round.

// The game of round `round` (1-6) and 0-based `index`; 0 when there is no such game.
int GameOfRoundIndex(int round, int index);

struct GameDescription {
    int Game = 0;          // 0 for a round and index that name no game
    QString RoundName;     // the round's name, right-trimmed
    QString RegionText;    // the region(s) the game belongs to
    QString Team1, Team2;  // the two teams' names, right-trimmed; "" while not known
    int Team1Slot = 0;     // TeamSlot of each team, 0 while not known
    int Team2Slot = 0;
    QString Winner;                // the team the result names, "" while undecided
    QString Team1Seed, Team2Seed;  // the seed as a bare number, "" without a seed
};
GameDescription DescribeGame(const Pool& pool, int round, int index);

// The players whose bracket carries each of the two teams to a win in `game`, by right-trimmed
// PlayerID, each list sorted alphabetically without regard to case.
struct GamePickers {
    QStringList Team1;
    QStringList Team2;
};
GamePickers ListGamePickers(const Pool& pool, int game);

// "Picked by" and the count as a signed number text ("Picked by  0", "Picked by  12").
QString PickedByText(int count);

// The stored scores of a game, trimmed: [0] team 1, [1] team 2.
std::pair<QString, QString> LoadGameScores(const Pool& pool, int game);

enum class GameScoreResult {
    Stored,           // both cells written (PoolChanged set when scoresChanged)
    Team1NotNumeric,  // "Team score must be numeric."; nothing stored
    Team2NotNumeric,
};
// Stores the two score texts as typed (blank-padded to three characters) into the cells of
// `game`. A text that is not blank must be a number (sign, digits, one decimal point); team 1 is
// checked first. The scores are no part of the results grid: its lock does not keep them.
GameScoreResult SaveGameScores(Pool& pool, int game, const QString& team1, const QString& team2, bool scoresChanged);

}  // namespace kv
