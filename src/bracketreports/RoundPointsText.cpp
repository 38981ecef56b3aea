/*
 * Formats a pool's points per round as one line. It walks the absolute board rounds the pool plays
 * and numbers them from 1.
 */
#include "bracketreports/RoundPointsText.h"

#include "core/BracketCodes.h"
#include "core/SetupRecord.h"

namespace kv {

QString RoundPointsText(const SetupRecord& setup, const QString& type) {
    if (!IsValidPoolSize(setup.PoolSize)) return {};
    const bool standard = type == "S";
    const auto& points = standard ? setup.RoundPoints : setup.UnderdogRoundPoints;
    QString text = standard ? QStringLiteral("Standard by Round (") : QStringLiteral("Underdog by Round (");
    const int first = PoolFirstBoardRound(setup.PoolSize);
    for (int round = first; round <= kBoardRounds; ++round) {
        if (round > first) text += ", ";
        // points is indexed by absolute round: a 16-team pool (first round 3) takes R1 from
        // points[2] through R4 from points[5].
        text += "R" + QString::number(round - first + 1) + "=" + QString::number(points[round - 1]);
    }
    return text + ")";
}

}  // namespace kv
