#pragma once

#include <QString>

namespace kv {

struct Pool;
struct AppContext;

// The grid that the bracket board shows and edits, chosen by `CurrentGrid`: "Results" is the
// pool's GameResults, "Picks" the picks of player `SelectedPlayer`, any other value the
// DefaultPicks. Entries are 1 to 63 (the games) and 64 (the tie-breaker value).

// The grid is one that the board lets the user edit: the results, the default picks, or the
// picks of a player that exists.
bool IsEditableGridShown(const Pool& pool, const AppContext& ctx);

// The lock flag of the grid shown is set.
bool IsGridLocked(const Pool& pool, const AppContext& ctx);

// Entry 1-64 of the grid shown; -1 for an entry or a player that does not exist.
int GridEntry(const Pool& pool, const AppContext& ctx, int entry);

// Writes entry 1-64 of the grid shown; false (nothing written) for an entry or a player that
// does not exist or a value outside 16 bits.
bool SetGridEntry(Pool& pool, const AppContext& ctx, int entry, int value);

}  // namespace kv
