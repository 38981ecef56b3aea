#pragma once

#include <QByteArrayView>

#include "core/PairingsRecord.h"
#include "core/PlayerRecord.h"
#include "core/SetupRecord.h"

namespace kv::upgrade {

// The seed of a team by its position (1 to 16) inside its region, as the old versions seeded a
// 64-team bracket.
int StandardSeed(int position);

// Brings the pairings read for inputVersion up to the current record: the fields the version did
// not have are cleared, seeds become the standard ones, and an old pool of fewer than 64 teams is
// folded into the current layout (results and the setup's default picks with it). A version-6
// play-in record stores its wins before its losses; they are put in the current order. Version
// 7 passes unchanged.
void ConvertPairingsRecord(PairingsRecord& pairings, SetupRecord& setup, int inputVersion);

// One player of the input: `record` holds the 500 bytes (the old layout before version 7).
// pairings are the converted (or cleared) pairings whose results fill the games before a small
// pool's first round; without convertPicks every pick is reset for the pool's size.
PlayerRecord ConvertPlayerRecord(QByteArrayView record, int inputVersion, const SetupRecord& setup,
                                 const PairingsRecord& pairings, bool convertPicks);

}  // namespace kv::upgrade
