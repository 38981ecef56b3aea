#include "RemoteFixtures.h"

#include <gtest/gtest.h>

#include <QDir>

#include "apps/kvremote/DemoFolder.h"
#include "core/PoolFile.h"
#include "remote/RemoteStartup.h"

namespace kv::remote::test {

TestPool::TestPool(int poolSize) { MakeDemoPool(ctx, poolSize); }

QString TestPool::Write(const QString& path) {
    EXPECT_TRUE(WritePlayerCopy(ctx.pool, path));
    return path;
}

RemoteFixture::RemoteFixture() {
    state.ProgramFolder = ProgramFolderPath(folder.Path("program"));
    QDir().mkpath(state.ProgramFolder);
    state.IniPath = folder.Path("config/Korvalt/kvremote.ini");
    state.DocumentsFolder = ProgramFolderPath(folder.Path("documents"));
}

}  // namespace kv::remote::test
