/*
 * Computes each player's best and worst finish step by step, for comparison in tests. It first
 * runs the current standings. It then enumerates every outcome of the open games and writes each
 * into the pool's results, skipping any scenario that a BYE wins. For each remaining scenario it
 * recalculates the standings and passes every player's place to KeepBestFinishStep. The saved
 * results are restored at the end.
 */
#include "ScenariosReference.h"

namespace kv::test {

// P is the place number (lower is better), T marks a tie and Pts the points. A BestPlaceNumber of
// 0 means nothing has been recorded yet. Three separate checks run in order, so one call can both
// count an equal scenario and replace the best.
void KeepBestFinishStep(BestFinish& b, int P, bool T, int32_t Pts, const QByteArray& place, int round,
                        const std::function<void(int pairIndex)>& loadTeams) {
    // 1. Equal best.
    if (b.BestPlaceNumber != 0 && P == b.BestPlaceNumber && T == b.BestTied) {
        ++b.OtherBestCount;
        if (round == 5) loadTeams(b.OtherBestCount);
    }
    // 2. Better.
    const bool placeBetter =
        b.BestPlaceNumber != 0 && (P < b.BestPlaceNumber || (P == b.BestPlaceNumber && b.BestTied && !T));
    // Replaces the best when none is recorded, when the place is better (an untied place beats a
    // tied one with the same number), or when place and tie are equal and the points are higher.
    if (b.BestPlaceNumber == 0 || placeBetter || (P == b.BestPlaceNumber && T == b.BestTied && Pts > b.BestPoints)) {
        // Only a better place clears the counted equals and pairs. A gain in points alone keeps
        // them.
        if (placeBetter) {
            // The equally good scenarios counted so far were not as good as this one.
            b.OtherBestCount = 0;
            b.FinalPairs = {};
        }
        b.BestPlaceNumber = P;
        b.BestTied = T;
        b.BestPlace = place;
        b.BestPoints = Pts;
        loadTeams(round == 5 ? b.OtherBestCount : 0);
    }
    // 3. Worse.
    if (b.WorstPlaceNumber == 0 || P > b.WorstPlaceNumber || (P == b.WorstPlaceNumber && T && !b.WorstTied) ||
        (P == b.WorstPlaceNumber && T == b.WorstTied && Pts < b.WorstPoints)) {
        b.WorstPlaceNumber = P;
        b.WorstTied = T;
        b.WorstPlace = place;
        b.WorstPoints = Pts;
    }
}

}  // namespace kv::test

#include <algorithm>
#include <map>

#include "core/AppContext.h"
#include "core/BracketCodes.h"
#include "core/BracketLookups.h"
#include "core/Pool.h"
#include "scoring/Scenarios.h"
#include "scoring/Standings.h"

namespace kv::test {

namespace {

// Whether the winner the results name for `game` is a team called "BYE".
bool ByeWon(const Pool& pool, int game) {
    const int code = pool.Pairings.GameResults[static_cast<size_t>(game - 1)];
    // Games up to 60 use their region. Games 61, 62 and 63 use areas 8, 9 and 10.
    const int area = game <= 60 ? RegionOfGame(game) : 8 + (game - 61);
    const QString name = TeamNameOfSlot(pool.Pairings, SlotOfPick(pool, code, area));
    QString trimmed = name;
    while (trimmed.endsWith(' ')) trimmed.chop(1);
    return trimmed.toUpper() == "BYE";
}

// The place number and the tie of a place text, as the best finish reads them.
void ReadPlace(const QByteArray& place, int& number, bool& tied) {
    QByteArray text = place;
    while (text.endsWith(' ')) text.chop(1);
    // A trailing 't' marks a tie, so "3t" reads as 3, tied.
    tied = text.endsWith('t');
    if (tied) text.chop(1);
    number = text.trimmed().toInt();
}

}  // namespace

bool ReferenceCalculateBestFinish(AppContext& ctx, Pool& pool, StandingsState& standings, ScenarioState& state,
                                  int32_t scenarioLimit) {
    // Once done, later calls return true without recalculating.
    if (state.BestFinishDone) return true;
    const int count = pool.Players.PlayerCount;
    state.Results.Reset(count);
    state.ScenarioNumber = 0;
    standings.StandingsType = 'C';
    standings.CalcMode = 'G';
    standings.CalcPlayer = 0;
    // The current standings run first, and each player's current place and points are stored.
    if (!CalculateStandings(pool, ctx, standings)) return false;
    for (const StandingsRow& row : standings.StandingsRows) {
        state.Results[row.PlayerIndex].CurrentPlace = row.Place;
        state.Results[row.PlayerIndex].CurrentPoints = row.TotalPoints;
    }

    int first = 0;
    int round = 0;
    // The count picks the first open game and the round. Any other count leaves first at 0, so
    // nothing is enumerated and PossibleScenarioCount becomes 0.
    switch (state.ScenarioCount) {
        case 32768:
            first = 49;
            round = 3;
            break;
        case 128:
            first = 57;
            round = 4;
            break;
        case 8:
            first = 61;
            round = 5;
            break;
        case 2:
            first = 63;
            round = 6;
            break;
        default:
            break;
    }
    // A copy of the real results, restored after the loop and when the loop fails.
    const auto saved = pool.Pairings.GameResults;
    auto& results = pool.Pairings.GameResults;
    if (first != 0) {
        const int games = 64 - first;
        // For example, first = 57 gives 7 games and 128 scenarios.
        const int32_t all = int32_t{1} << games;
        // A negative limit means all scenarios.
        const int32_t last = scenarioLimit >= 0 ? std::min(scenarioLimit, all) : all;
        for (int32_t k = 0; k < last; ++k) {
            // The enumerator: one cell of two characters per game, in game order.
            QString cells(30, ' ');
            std::map<int, int> scenario;
            for (int j = 1; j <= games; ++j) {
                const int g = first + j - 1;
                // Game j takes bit games-j of k, so the first open game is the most significant
                // digit.
                const int digit = (k >> (games - j)) & 1;
                int code = digit;
                if (g >= 49 && g <= 56) {
                    // Games 49 to 56 take the winner of real game 33+2(g-49) or the one after it,
                    // by digit. Game 50 with digit 0 takes game 35's winner.
                    code = results[static_cast<size_t>(33 + 2 * (g - 49) + digit - 1)];
                } else if (g >= 57 && g <= 60) {
                    const int feeder = 49 + 2 * (g - 57) + digit;
                    // Regional finals take the scenario's own winner of game 49 to 56 when those
                    // games were enumerated. Otherwise they take the real results.
                    code = first == 49 ? scenario[feeder] : results[static_cast<size_t>(feeder - 1)];
                }
                scenario[g] = code;
                // Each code is written left-justified into its two-character cell.
                cells.replace(2 * (j - 1), 2, QString::number(code).leftJustified(2, ' '));
            }
            // The apply step: read the cells back into the results.
            for (int j = 1; j <= games; ++j) {
                QString cell = cells.mid(2 * (j - 1), 2);
                while (cell.endsWith(' ')) cell.chop(1);
                // Index first+j-2 is the zero-based cell of game first+j-1.
                results[static_cast<size_t>(first + j - 2)] = static_cast<int16_t>(cell.toInt());
            }
            bool byeWins = false;
            // A scenario in which any open game is won by a BYE is skipped and gets no number.
            for (int g = first; g <= 63; ++g) byeWins = byeWins || ByeWon(pool, g);
            if (byeWins) continue;
            ++state.ScenarioNumber;
            standings.StandingsType = 'C';
            standings.CalcMode = 'G';
            standings.CalcPlayer = 0;
            // On failure the results are restored and the state is marked done before returning
            // false.
            if (!CalculateStandings(pool, ctx, standings)) {
                results = saved;
                state.BestFinishDone = true;
                return false;
            }
            // KeepBestFinish.
            std::vector<const StandingsRow*> rowOf(static_cast<size_t>(count) + 1, nullptr);
            for (const StandingsRow& row : standings.StandingsRows) rowOf[static_cast<size_t>(row.PlayerIndex)] = &row;
            for (int i = 1; i <= count; ++i) {
                const StandingsRow& row = *rowOf[static_cast<size_t>(i)];
                int P = 0;
                bool T = false;
                ReadPlace(row.Place, P, T);
                BestFinish& b = state.Results[i];
                KeepBestFinishStep(b, P, T, row.TotalPoints, row.Place, round,
                                   [&](int pair) { LoadScenarioTeams(pool.Pairings, results, round, pair, b); });
            }
        }
        results = saved;
    }
    // Only numbered scenarios count. That is fewer than all of them when BYEs win some or the
    // limit stops the loop.
    state.PossibleScenarioCount = state.ScenarioNumber;
    state.BestFinishDone = true;
    return true;
}

}  // namespace kv::test
