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
};

}  // namespace kv::remote::test
