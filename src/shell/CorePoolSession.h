#pragma once

#include "shell/PoolSession.h"

namespace kv {

struct AppContext;

// The program's pool session: the open pool of the context and the pool file reader and writer.
class CorePoolSession : public PoolSession {
public:
    explicit CorePoolSession(AppContext& ctx) : ctx_(ctx) {}

    QString PoolPath() const override;
    void SetPoolPath(const QString& path) override;
    bool PoolChanged() const override;
    void SetPoolChanged(bool changed) override;
    bool PairingsChanged() const override;
    QString TourneyName() const override;
    void NewPool() override;
    bool LoadPoolFile() override;
    bool SavePoolFile() override;
    QString LockFlag(Lock which) const override;
    void SetLockFlag(Lock which, const QString& flag) override;
    int PlayerCount() const override;
    int RouteUsing() const override;
    bool RouteMail(int row) const override;
    QString PlayerField(int row, int field) const override;

private:
    AppContext& ctx_;
};

}  // namespace kv
