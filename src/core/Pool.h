#pragma once

#include <QString>

#include "core/PairingsRecord.h"
#include "core/PlayerTable.h"
#include "core/ReportRecord.h"
#include "core/SetupRecord.h"
#include "core/TemplateRecord.h"

namespace kv {

// Name of a pool that was never saved.
inline const QString kUntitledPool = QStringLiteral("Untitled.kv");

// The open pool: its three settings sections, its players and the state of its file. The lock
// flags live in the setup section (LockPlayers, LockDefaultPicks, LockResults) as the file
// stores them.
struct Pool {
    SetupRecord Setup;
    PairingsRecord Pairings;
    ReportRecord Report;
    PlayerTable Players;
    // The pool's tournament template as last read (ReadTemplate).
    TemplateRecord Template;

    // Full path of the pool file; kUntitledPool for a pool that was never saved.
    QString PoolPath = kUntitledPool;
    // Unsaved changes.
    bool PoolChanged = false;
    // The last pool-file step failed.
    bool FileError = false;
};

}  // namespace kv
