#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

namespace kv {

struct Pool;

// How far the tournament has gone, from the recorded results: the suffix that report titles
// carry and the progress in half rounds (0, 0.5, 1, ... 5, 6; 6 once the final has a result).
struct TournamentStatus {
    QString Text;
    double TournamentProgress = 0.0;
};

// gameResults: [g - 1] the WinnerCode of game g; roundNames: the names of rounds 1..5
// ([0] = round 1), trailing blanks allowed. firstRound (1 to 6) is the round the count starts
// from: 1 counts the rounds a smaller pool lacks as complete (their games hold decided results);
// the pool's own first round makes a pool without results read " (Tournament Not Started)".
TournamentStatus ComputeTournamentStatus(const std::array<int16_t, 64>& gameResults, int poolSize, int tourneySize,
                                         const QStringList& roundNames, int firstRound = 1);

// How far the pool's tournament has gone, counting the rounds a smaller pool lacks as complete:
// what the round-by-round, mini-pool and scenario checks compare with their round numbers.
double TournamentProgress(const Pool& pool);

// The status suffix of report titles, the one text of every medium (web pages and paper): counted
// from the pool's own first round, so that a smaller pool without results reads " (Tournament Not
// Started)". roundsCompleted gets the progress of the same count (0 before the first result).
QString TournamentStatusText(const Pool& pool);
QString TournamentStatusText(const Pool& pool, double& roundsCompleted);

}  // namespace kv
