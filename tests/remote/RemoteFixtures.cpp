/*
 * Builds the shared fixtures of the remote-program tests: demo pools written as player copies, a
 * report pool with decided games and five players, a folder made unwritable for one object's life,
 * and the context and state of a remote program rooted in a temporary folder. RemoteFixture points
 * the program, settings and documents paths inside its own TempFolder, so each test gets fresh
 * paths. ReadOnlyFolder changes the folder in its constructor and restores it in its destructor,
 * so it must outlive the code it guards.
 */
#include "RemoteFixtures.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>

#include "StandingsFixture.h"
#include "apps/kvremote/DemoFolder.h"
#include "core/BracketCodes.h"
#include "core/PoolFile.h"
#include "remote/RemoteReports.h"
#include "remote/RemoteStartup.h"

namespace kv::remote::test {

TestPool::TestPool(int poolSize) { MakeDemoPool(ctx, poolSize); }

QString TestPool::Write(const QString& path) {
    // The write is checked with EXPECT rather than ASSERT, so a failed write marks the test failed
    // but the path is still returned.
    EXPECT_TRUE(WritePlayerCopy(ctx.pool, path));
    return path;
}

void FillReportPool(Pool& pool) {
    const int size = pool.Setup.PoolSize;
    auto& results = pool.Pairings.GameResults;
    // Every game from the pool's first one through the regional finals gets the chalk helper's
    // code for its first-named side.
    for (int g = PoolFirstGame(size); g <= kLastRegionalGame; ++g)
        results[static_cast<std::size_t>(g - 1)] = static_cast<int16_t>(kv::test::ChalkCode(g, 1));
    const struct {
        const char* id;
        int semi1, semi2, final, tie;
    } players[] = {
        {"Ann", 0, 0, 0, 140}, {"<script>alert(1)</script>", 1, 0, 1, 150}, {"Cy & Dee", 0, 1, 0, 130},
        {"Dot", 0, 1, 0, 130}, {"Eve", 1, 1, 1, 120},
    };
    for (const auto& p : players) {
        // Each player starts from those results, so all agree up to the regional finals; only
        // indexes 60 to 62 (games 61 to 63) and the tie breaker differ.
        auto picks = results;
        picks[60] = static_cast<int16_t>(p.semi1);
        picks[61] = static_cast<int16_t>(p.semi2);
        picks[62] = static_cast<int16_t>(p.final);
        picks[kTieBreakerEntry - 1] = static_cast<int16_t>(p.tie);
        kv::test::AddPlayer(pool, p.id, picks);
    }
}

ReadOnlyFolder::ReadOnlyFolder(QString path) : path_(std::move(path)) {
    const QByteArray name = QFile::encodeName(path_);
    // 0555 drops write for everyone; a failure records a reason, and each later step tests reason_
    // before it runs.
    if (::chmod(name.constData(), 0555) != 0) reason_ = "chmod failed";
    // Permission bits do not stop the superuser from writing, so only the superuser also gets the
    // immutable attribute.
    if (reason_.isEmpty() && ::geteuid() == 0) {
        immutable_ = SetImmutable(true);
        if (!immutable_) reason_ = "the immutable attribute cannot be set here";
    }
    // A final access check confirms the folder really refuses this process; if it still grants
    // write, IsValid() turns false.
    if (reason_.isEmpty() && ::access(name.constData(), W_OK) == 0) reason_ = "the folder stays writable";
}

ReadOnlyFolder::~ReadOnlyFolder() {
    // The attribute comes off before the mode goes back to 0755, since an immutable folder's mode
    // cannot be changed; both steps run even when the constructor recorded a reason.
    if (immutable_) SetImmutable(false);
    ::chmod(QFile::encodeName(path_).constData(), 0755);
}

bool ReadOnlyFolder::SetImmutable(bool on) {
    // The flag ioctls need a descriptor, so the folder itself is opened; if it cannot be opened,
    // false is returned and nothing changes.
    const int fd = ::open(QFile::encodeName(path_).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        // The current flags are read first, so only the immutable bit changes and every other
        // attribute is kept.
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}

QString RemoteFixture::PoolFolder(const QString& under, const QString& tournament) const {
    // Before a copy is loaded: the network copy the tests load.
    const QString copy = state.PoolPath.isEmpty() ? state.ProgramFolder + "network.dat" : state.PoolPath;
    return Path(under + "/" + ReportFolderName(tournament, copy));
}

RemoteFixture::RemoteFixture() {
    // The tests append file names such as network.dat directly to this path, so they rely on the
    // trailing slash ProgramFolderPath gives.
    state.ProgramFolder = ProgramFolderPath(folder.Path("program"));
    // Only the program folder is made; the documents folder stays absent, which a test checks
    // before loading.
    QDir().mkpath(state.ProgramFolder);
    state.IniPath = folder.Path("config/Korvalt/kvremote.ini");
    state.DocumentsFolder = ProgramFolderPath(folder.Path("documents"));
}

}  // namespace kv::remote::test
