#pragma once

#include <QString>

#include "core/Pool.h"

namespace kv {

// What the shell's pool file commands need of the open pool and its file. The program's
// session wraps the Pool object and the pool file reader and writer; tests use a small fake.
class PoolSession {
public:
    virtual ~PoolSession() = default;

    virtual QString PoolPath() const = 0;
    virtual void SetPoolPath(const QString& path) = 0;
    virtual bool PoolChanged() const = 0;
    virtual void SetPoolChanged(bool changed) = 0;
    // True while the Pairings window holds edits not yet applied to the pool.
    virtual bool PairingsChanged() const { return false; }
    virtual QString TourneyName() const = 0;

    // Replaces the pool by a new untitled one ("Untitled.kv", unchanged).
    virtual void NewPool() = 0;
    // Reads PoolPath; false when it failed (the failure was shown; the pool is then a new one
    // unless the file could not even be opened).
    virtual bool LoadPoolFile() = 0;
    // Writes the pool to PoolPath in the normal mode (clears PoolChanged); false when it failed
    // (shown), and then nothing of the pool in memory changed.
    virtual bool SavePoolFile() = 0;

    // The pool's three lock flags, "Y" or "N".
    enum class Lock { Players, DefaultPicks, Results };
    virtual QString LockFlag(Lock /*which*/) const { return QStringLiteral("N"); }
    virtual void SetLockFlag(Lock /*which*/, const QString& /*flag*/) {}

    // Players and their e-mail field, for the export of e-mail IDs.
    virtual int PlayerCount() const { return 0; }
    // 0 PlayerID, 1..3 PlayerInfo1..3, 4 none.
    virtual int RouteUsing() const { return 4; }
    virtual bool RouteMail(int /*row*/) const { return false; }
    virtual QString PlayerField(int /*row*/, int /*field*/) const { return {}; }
};

}  // namespace kv
