#pragma once

#include <QString>

#include "core/ColorTable.h"

namespace kv {

struct Pool;
struct ReportRecord;

enum class PoolDefaultsKind {
    KV,  // a whole new pool
    FU,  // a pool the upgrade wizard converts into a new tournament: only the old tournament's fields
};

// Gives the setup and report sections the values of a new pool. programFolder is where the
// program keeps its own files (report and web folders default under it); colors supplies the
// paper colours of the custom colour defaults. Fields not listed for a kind are left alone.
void SetPoolDefaults(Pool& pool, PoolDefaultsKind kind, const QString& programFolder, const ColorTables& colors);

// The column layouts of a new pool, worked out from the player-information captions and the tie
// breakers (part of the "KV" defaults).
void SetDefaultColumnLayouts(Pool& pool);

// The paper layout, page orientations and web page extension of a new pool's reports. Upgraded
// pools get the same; a new pool then prints its tournament texts upright as well.
void SetPaperLayoutDefaults(ReportRecord& r);

// The program folder used for new pools: the per-user data folder, without a trailing separator.
QString DefaultProgramFolder();

// Empties the pairings (teams, results, scores, play-in teams, seeds) and clears the play-in region.
void ClearPairings(Pool& pool);

}  // namespace kv
