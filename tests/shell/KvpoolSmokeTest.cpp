/*
 * Starts the built kvpool program as a child process and checks what it prints, its exit code and
 * the preferences it leaves behind. The environment points Qt at the offscreen platform and sends
 * every configuration and data folder into a temporary folder, so runs never touch the user's own
 * files. KV_EXIT_AFTER_START_MS makes each run end by itself 100 ms after start. Pools are written
 * first through the core's SavePoolFile, so kvpool opens real files. When the build gives no
 * KV_KVPOOL_PATH, the path is empty and each test skips.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>

#include "FakeUserInterface.h"
#include "TestSupport.h"
#include "core/AppContext.h"
#include "core/PoolFile.h"
#include "shell/Preferences.h"

#ifndef KV_KVPOOL_PATH
// An empty path is what the tests check before skipping.
#define KV_KVPOOL_PATH ""
#endif

namespace kv {
namespace {

using test::FakeUserInterface;
using test::TempFolder;

// Runs the real kvpool program offscreen with its test-only exit (see Program::InstallTestExit).
class KvpoolSmokeTest : public ::testing::Test {
protected:
    TempFolder folder;

    // Fills the merged output and the exit code, and returns how the process ended; an empty
    // workingFolder leaves the child in the test's own folder.
    QProcess::ExitStatus Run(const QStringList& arguments, QString* output, int* exitCode,
                             const QString& workingFolder = {}) {
        QProcess process;
        if (!workingFolder.isEmpty()) process.setWorkingDirectory(workingFolder);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_CONFIG_HOME", folder.Path("config"));
        env.insert("XDG_DATA_HOME", folder.Path("data"));
        env.insert("KV_USER_DATA_DIR", folder.Path("data/kvpool"));
        env.insert("KV_MACHINE_CONFIG_DIR", folder.Path("machine"));
        env.insert("KV_DATA_DIR", test::SourceDataDir());
        env.insert("KV_EXIT_AFTER_START_MS", "100");
        process.setProcessEnvironment(env);
        // Merged channels put error output into the same text that readAll collects, so the
        // messages show when an expectation fails.
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(KV_KVPOOL_PATH, arguments);
        EXPECT_TRUE(process.waitForStarted(test::kPatienceMs));
        // A run that outlasts the patience is killed and given 2000 ms more to end, so it does not
        // outlive the test; its output is still collected.
        if (!process.waitForFinished(test::kPatienceMs)) {
            process.kill();
            process.waitForFinished(2000);
            ADD_FAILURE() << "kvpool did not end";
        }
        *output = QString::fromLocal8Bit(process.readAll());
        *exitCode = process.exitCode();
        return process.exitStatus();
    }
};

TEST_F(KvpoolSmokeTest, OpensThePoolOnItsCommandLineAndExitsCleanly) {
    if (QString(KV_KVPOOL_PATH).isEmpty()) GTEST_SKIP() << "kvpool is not part of this build";
    FakeUserInterface ui;
    AppContext ctx(ui);
    NewPool(ctx);
    ctx.pool.Setup.TourneyName.Set("Smoke Pool");
    ctx.pool.PoolPath = folder.Path("smoke pool.kv");
    ASSERT_TRUE(SavePoolFile(ctx));

    QString output;
    int exitCode = -1;
    EXPECT_EQ(Run({ctx.pool.PoolPath}, &output, &exitCode), QProcess::NormalExit);
    EXPECT_EQ(exitCode, 0) << output.toStdString();
    EXPECT_TRUE(output.contains("kvpool: open pool " + ctx.pool.PoolPath)) << output.toStdString();
    // The normal close wrote the preferences: this run was the first.
    QSettings settings(folder.Path("config/Korvalt/kvpool.ini"), QSettings::IniFormat);
    // The value "N" can only come from the preferences the program wrote on its normal close.
    EXPECT_EQ(settings.value(SettingsKey() + "/First Time").toString(), "N");
}

// A name relative to the folder the program was started in opens; a FIFO under a pool's name is
// not waited on: it is not a pool file, and a new pool opens.
TEST_F(KvpoolSmokeTest, RelativeNameOpensAndAFifoIsRefused) {
    if (QString(KV_KVPOOL_PATH).isEmpty()) GTEST_SKIP() << "kvpool is not part of this build";
    FakeUserInterface ui;
    AppContext ctx(ui);
    NewPool(ctx);
    ASSERT_TRUE(QDir().mkpath(folder.Path("pools")));
    ctx.pool.PoolPath = folder.Path("pools/valid.kv");
    ASSERT_TRUE(SavePoolFile(ctx));
    // A FIFO with owner read and write rights; opening it to read would wait for a writer, so a
    // program that waited on it would hit the timeout in Run.
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder.Path("pools/fifo.kv")).constData(), 0600), 0);
    struct Case {
        QString argument;
        QString opened;
    };
    // Both names are relative and resolve against the pools folder passed to Run; the FIFO case
    // expects the new pool's name, Untitled.kv.
    const Case cases[] = {{"valid.kv", folder.Path("pools/valid.kv")}, {"fifo.kv", "Untitled.kv"}};
    for (const Case& c : cases) {
        QString output;
        int exitCode = -1;
        EXPECT_EQ(Run({c.argument}, &output, &exitCode, folder.Path("pools")), QProcess::NormalExit);
        EXPECT_EQ(exitCode, 0) << output.toStdString();
        // The trailing newline makes the match the whole path, not a longer name that starts with
        // it.
        EXPECT_TRUE(output.contains("kvpool: open pool " + c.opened + "\n")) << output.toStdString();
    }
}

}  // namespace
}  // namespace kv
