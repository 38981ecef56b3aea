/*
 * Implements the pool session over the context's open pool: its path, changed flag, tournament
 * name, lock flags and player table reads, with new, load and save handed to the pool file
 * functions. The context's PairingsEdited flag, which PairingsChanged reports, is cleared after a
 * new pool and after a load or save only when it succeeds, so a failed load or save still reports
 * unsaved pairings edits.
 */
#include "shell/CorePoolSession.h"

#include "core/AppContext.h"
#include "core/PoolFile.h"

namespace kv {

QString CorePoolSession::PoolPath() const { return ctx_.pool.PoolPath; }
void CorePoolSession::SetPoolPath(const QString& path) { ctx_.pool.PoolPath = path; }
bool CorePoolSession::PoolChanged() const { return ctx_.pool.PoolChanged; }
void CorePoolSession::SetPoolChanged(bool changed) { ctx_.pool.PoolChanged = changed; }
QString CorePoolSession::TourneyName() const { return ctx_.pool.Setup.TourneyName.Text(); }
bool CorePoolSession::PairingsChanged() const { return ctx_.PairingsEdited; }

// Pairings edits left in a closed Pairings window belong to the pool that was open: once that
// pool is saved or replaced there is nothing of them left to save.
void CorePoolSession::NewPool() {
    // The kv:: qualifier calls the free function rather than this member, which would call itself.
    kv::NewPool(ctx_);
    ctx_.PairingsEdited = false;
}

bool CorePoolSession::LoadPoolFile() {
    // Reads the file at the pool's current path, so SetPoolPath has to come first.
    const bool ok = kv::LoadPoolFile(ctx_, ctx_.pool.PoolPath);
    if (ok) ctx_.PairingsEdited = false;
    return ok;
}

bool CorePoolSession::SavePoolFile() {
    const bool ok = kv::SavePoolFile(ctx_, SaveMode::Normal);
    if (ok) ctx_.PairingsEdited = false;
    return ok;
}

QString CorePoolSession::LockFlag(Lock which) const {
    const SetupRecord& s = ctx_.pool.Setup;
    switch (which) {
        // Flags come back trimmed; an unlisted Lock value gives an empty string.
        case Lock::Players: return s.LockPlayers.Trimmed();
        case Lock::DefaultPicks: return s.LockDefaultPicks.Trimmed();
        case Lock::Results: return s.LockResults.Trimmed();
    }
    return {};
}

void CorePoolSession::SetLockFlag(Lock which, const QString& flag) {
    SetupRecord& s = ctx_.pool.Setup;
    switch (which) {
        case Lock::Players: s.LockPlayers.Set(flag); break;
        case Lock::DefaultPicks: s.LockDefaultPicks.Set(flag); break;
        case Lock::Results: s.LockResults.Set(flag); break;
    }
}

int CorePoolSession::PlayerCount() const { return ctx_.pool.Players.PlayerCount; }
int CorePoolSession::RouteUsing() const { return ctx_.pool.Setup.RouteUsing; }

bool CorePoolSession::RouteMail(int row) const {
    const PlayerTable& p = ctx_.pool.Players;
    // Rows count from 1; a row past PlayerCount or past the RouteMail column's rows gives false
    // rather than an index outside the column.
    return row >= 1 && row <= p.PlayerCount && row <= p.RouteMail.Rows() && p.RouteMail[row].IsY();
}

QString CorePoolSession::PlayerField(int row, int field) const {
    const PlayerTable& p = ctx_.pool.Players;
    // An out-of-range row or a field number other than 0-3 gives an empty string.
    if (row < 1 || row > p.PlayerCount || row > p.Rows()) return {};
    switch (field) {
        case 0: return p.PlayerID[row].Text();
        case 1: return p.PlayerInfo1[row].Text();
        case 2: return p.PlayerInfo2[row].Text();
        case 3: return p.PlayerInfo3[row].Text();
        default: return {};
    }
}

}  // namespace kv
