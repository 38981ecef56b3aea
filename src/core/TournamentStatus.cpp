/*
 * Works out a tournament's status suffix and its progress in half rounds from the game results.
 * The rounds are walked from the chosen first round: a round with no played game ends the walk as
 * the previous round complete, and a partly decided round ends it as in progress. Once rounds 1 to
 * 5 are all decided, game 63 settles the final. The pool helpers build round names from the pool's
 * setup and choose the starting round.
 */
#include "core/TournamentStatus.h"

#include <algorithm>

#include "core/BracketCodes.h"
#include "core/Pool.h"

namespace kv {

TournamentStatus ComputeTournamentStatus(const std::array<int16_t, 64>& gameResults, int poolSize, int tourneySize,
                                         const QStringList& roundNames, int firstRound) {
    // Game numbers start at 1, and the array index starts at 0.
    auto results = [&](int game) { return gameResults[game - 1]; };
    auto name = [&](int round) {
        QString n = round - 1 < roundNames.size() ? roundNames[round - 1] : QString();
        while (n.endsWith(' ')) n.chop(1);
        return n;
    };
    const int byes = poolSize - tourneySize;
    struct Round {
        int first, last, bracketSize;
    };
    // Game numbers of rounds 1 to 5. A round's bracketSize is compared with poolSize to find the
    // round whose bye games count as decided.
    static constexpr Round rounds[] = {{1, 32, 64}, {33, 48, 32}, {49, 56, 16}, {57, 60, 8}, {61, 62, 4}};
    auto decided = [&](const Round& r) {
        int count = 0;
        for (int g = r.first; g <= r.last; ++g)
            if (results(g) < (g <= 60 ? 16 : 2)) ++count;
        return count;
    };
    // The round is made zero-based. A firstRound of 6 skips the loop and goes straight to the
    // final.
    const int first = std::clamp(firstRound, 1, 6) - 1;
    for (int i = first; i < 5; ++i) {
        const Round& r = rounds[i];
        const int count = decided(r);
        // Bye games are decided without being played, so they do not start a round.
        const int played = (poolSize == r.bracketSize && count > 0) ? count - byes : count;
        const int games = r.last - r.first + 1;
        if (played == 0) {
            if (i == first) return {" (Tournament Not Started)", 0.0};
            return {" (" + name(i) + " Complete)", double(i)};
        }
        if (count < games) {
            // Progress is i + 0.5. For example, i = 2 with some of games 49..56 decided gives 2.5.
            if (i == first) return {" (" + name(i + 1) + " In-Progress)", i + 0.5};
            return {" (" + name(i) + " Complete/" + name(i + 1) + " In-Progress)", i + 0.5};
        }
    }
    if (results(63) < 2) return {" (Final Results)", 6.0};
    // A two-team pool plays the final alone.
    if (first == 5) return {" (Tournament Not Started)", 0.0};
    return {" (" + name(5) + " Complete)", 5.0};
}

namespace {

TournamentStatus PoolStatus(const Pool& pool, int firstRound) {
    QStringList names;
    for (std::size_t r = 0; r < 5; ++r) names << pool.Setup.RoundNames[r].Text();
    return ComputeTournamentStatus(pool.Pairings.GameResults, pool.Setup.PoolSize, pool.Setup.TourneySize, names,
                                   firstRound);
}

}  // namespace

double TournamentProgress(const Pool& pool) {
    return PoolStatus(pool, 1).TournamentProgress;
}

QString TournamentStatusText(const Pool& pool, double& roundsCompleted) {
    const int size = pool.Setup.PoolSize;
    const TournamentStatus status = PoolStatus(pool, IsValidPoolSize(size) ? PoolFirstBoardRound(size) : 1);
    roundsCompleted = status.TournamentProgress;
    return status.Text;
}

QString TournamentStatusText(const Pool& pool) {
    double rounds = 0;
    return TournamentStatusText(pool, rounds);
}

}  // namespace kv
