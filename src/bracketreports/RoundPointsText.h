#pragma once

#include <QString>

namespace kv {

struct SetupRecord;

// The points of each round the pool plays, as the tournament information and the pick sheets
// show them: "Standard by Round (R1=1, R2=2, ...)" from RoundPoints for type "S", else
// "Underdog by Round (R1=...)" from UnderdogRoundPoints. Rounds are numbered from the pool's
// own first round (a 16-team pool shows the absolute rounds 3 to 6 as R1 to R4). Empty for a
// PoolSize that is not 64, 32, 16, 8, 4 or 2.
QString RoundPointsText(const SetupRecord& setup, const QString& type);

}  // namespace kv
