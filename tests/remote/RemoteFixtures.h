#pragma once

#include <QString>
#include <memory>

#include "FakeUserInterface.h"
#include "TestSupport.h"
#include "core/AppContext.h"
#include "remote/RemoteState.h"

namespace kv::remote::test {

using kv::test::FakeUserInterface;
using kv::test::TempFolder;

// A pool of the given size from the demo builder, kept in its own context.
struct TestPool {
    explicit TestPool(int poolSize = 64);
    FakeUserInterface ui;
    AppContext ctx{ui, kProgramNameRemote};
    Pool& pool() { return ctx.pool; }
    // Writes the pool's player copy to path.
    QString Write(const QString& path);
};

// Five players and results for the reports on a demo pool of any size: the pool's games up to
// the regional finals decided for the first-named side, every player picking that side there and
// differing in the semifinals, the final and the tie breaker; two players tie. One name carries
// markup, one an ampersand.
void FillReportPool(Pool& pool);

// The context and state of a running remote program over a folder, with its settings file
// inside the test's folder.
struct RemoteFixture {
    RemoteFixture();
    TempFolder folder;
    FakeUserInterface ui;
    AppContext ctx{ui, kProgramNameRemote};
    RemoteState state;
    QString Path(const QString& name) const { return folder.Path(name); }
    // The report folder of the loaded copy (before one is loaded, of the program folder's
    // network.dat) under the folder `under` of the test folder.
    QString PoolFolder(const QString& under, const QString& tournament = "Office Pool") const;
};

// Makes a folder read-only to this process, the superuser included (permissions do not bind the
// superuser, the immutable attribute does), as an installed program's folder is to its users.
// Undone when the object goes. IsValid() is false where that cannot be done; Reason says why.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(QString path);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;
    bool IsValid() const { return reason_.isEmpty(); }
    QString Reason() const { return reason_; }

private:
    bool SetImmutable(bool on);
    QString path_;
    QString reason_;
    bool immutable_ = false;
};

}  // namespace kv::remote::test
