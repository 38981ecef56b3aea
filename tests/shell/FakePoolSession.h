/*
 * Stands in for the pool session in tests by keeping every pool value in public fields that a test
 * sets and reads directly, with each override returning or updating those fields. Loading and
 * saving go through a small text file at path holding "POOL:" followed by the tournament name.
 * Counters record how many new pools, loads and saves took place. NewPool resets path, name,
 * changed and the players, and a load of a file without the prefix falls back to it. WritePoolText
 * writes such a file for a test to load.
 */
#pragma once

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "shell/PoolSession.h"

namespace kv::test {

// A pool session over tiny text files ("POOL:" + tournament name), so that the commands can be
// driven without the pool file format. Counts what was done to the pool.
class FakePoolSession : public PoolSession {
public:
    QString path = kUntitledPool;
    bool changed = false;
    bool pairingsChanged = false;
    QString name = "New Tournament";
    int newPools = 0;
    int loads = 0;
    int saves = 0;
    // Indexed by static_cast<int>(Lock), so each Lock value must cast to 0, 1 or 2.
    QString locks[3] = {"N", "N", "N"};
    int routeUsing = 4;
    struct Player {
        QString id, info1;
        bool routeMail;
    };
    QList<Player> players;

    QString PoolPath() const override { return path; }
    void SetPoolPath(const QString& p) override { path = p; }
    bool PoolChanged() const override { return changed; }
    void SetPoolChanged(bool c) override { changed = c; }
    bool PairingsChanged() const override { return pairingsChanged; }
    QString TourneyName() const override { return name; }
    void NewPool() override {
        ++newPools;
        path = kUntitledPool;
        changed = false;
        name = "New Tournament";
        players.clear();
    }
    bool LoadPoolFile() override {
        ++loads;
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) return false;  // not even opened: the pool stays
        const QByteArray bytes = f.readAll();
        // A file that opens but lacks the prefix resets the pool and fails, while a file that
        // cannot be opened leaves every field but loads as it was.
        if (!bytes.startsWith("POOL:")) {
            NewPool();
            return false;
        }
        // mid(5) skips the five bytes of "POOL:", so "POOL:Spring" gives the name "Spring".
        name = QString::fromUtf8(bytes.mid(5));
        changed = false;
        return true;
    }
    bool SavePoolFile() override {
        QFileInfo info(path);
        // An existing file without owner write permission fails before any write, so saves and
        // changed stay as they were.
        if (info.exists() && !(info.permissions() & QFileDevice::WriteOwner)) return false;
        QSaveFile f(path);
        if (!f.open(QIODevice::WriteOnly)) return false;
        f.write("POOL:" + name.toUtf8());
        // QSaveFile replaces the target only on commit, so a failed write leaves the old file;
        // saves counts only commits that succeeded.
        if (!f.commit()) return false;
        ++saves;
        changed = false;
        return true;
    }
    QString LockFlag(Lock which) const override { return locks[static_cast<int>(which)]; }
    void SetLockFlag(Lock which, const QString& flag) override { locks[static_cast<int>(which)] = flag; }
    int PlayerCount() const override { return static_cast<int>(players.size()); }
    int RouteUsing() const override { return routeUsing; }
    // Rows are 1-based: row 1 reads players[0], so row must lie in 1..players.size().
    bool RouteMail(int row) const override { return players[row - 1].routeMail; }
    QString PlayerField(int row, int field) const override {
        // Field 0 is the id, field 1 is info1, and any other field gives an empty string.
        return field == 0 ? players[row - 1].id : field == 1 ? players[row - 1].info1 : QString();
    }
};

inline bool WritePoolText(const QString& path, const QString& name) {
    QFile f(path);
    // The "POOL:" prefix makes the write non-empty even for an empty name, so the result is false
    // only when opening or writing fails.
    return f.open(QIODevice::WriteOnly) && f.write("POOL:" + name.toUtf8()) > 0;
}

}  // namespace kv::test
