#pragma once

namespace kv {

struct ReportRecord;
struct SetupRecord;

// The two scoring procedures that the pool's own code calls when it makes a pool or changes its
// size. They live beside the records so that pool creation does not depend on the standings
// engine; scoring/ScoringRules.h carries the rest of the scoring rules.

// Writes the default scoring of the pool's PoolSize into the setup: TieBreakersOff 0,
// TieBreakTiming 0, TieBreakers (defaultTieBreaker, 0, 0) always; then by PoolSize the six
// absolute-round entries of RoundPoints, UnderdogRoundPoints and SeedPliers (the pool's first
// round earns 1 standard point, doubling each round; underdog points and seed multipliers count
// the pool's rounds 1, 2, 3, ...; the rounds a pool lacks hold 0). Any other PoolSize leaves the
// three arrays as they are. The "Use" flags, the seed method and the underdog method and source
// are not touched. `defaultTieBreaker` is the DefaultTieBreaker of the current template (1 for
// the custom template).
void SetDefaultScoring(SetupRecord& setup, int defaultTieBreaker);

// Removes a standings column code from the three sort keys (SortFields of the report settings);
// codes are compared as numbers. A third key equal to it becomes "0"; a second key equal to it
// takes the third key's code and the third becomes "0"; a first key equal to it takes the
// second's, the second the third's and the third becomes "0". The direction flags stay in
// their slots.
void RemoveSortKey(ReportRecord& report, int column);

}  // namespace kv
