#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSettings>

#include "FakeUserInterface.h"
#include "TestSupport.h"
#include "core/AppContext.h"
#include "core/PoolFile.h"

namespace kv {
namespace {

using test::FakeUserInterface;
using test::TempFolder;

struct ProgramRun {
    int exitCode = -1;
    QString output;
};

ProgramRun RunProgram(const QString& program, const QStringList& arguments,
               const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    ProgramRun run;
    if (!process.waitForStarted(10000)) {
        run.output = program + " did not start";
        return run;
    }
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished(2000);
        run.output = program + " did not end";
        return run;
    }
    run.output = QString::fromLocal8Bit(process.readAll());
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return run;
}

// One install into a temporary prefix, shared by the checks below.
class InstallTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = new TempFolder;
        const ProgramRun run = RunProgram(KV_CMAKE_COMMAND, {"--install", KV_BUILD_DIR, "--prefix", Prefix()});
        installed_ = run.exitCode == 0;
        installOutput_ = new QString(run.output);
    }
    static void TearDownTestSuite() {
        delete installOutput_;
        delete folder_;
    }
    void SetUp() override { ASSERT_TRUE(installed_) << installOutput_->toStdString(); }

    static QString Prefix() { return folder_->Path("prefix"); }
    static QString Installed(const QString& path) { return Prefix() + '/' + path; }
    static QString Temp(const QString& name) { return folder_->Path(name); }

private:
    static inline TempFolder* folder_ = nullptr;
    static inline bool installed_ = false;
    static inline QString* installOutput_ = nullptr;
};

TEST_F(InstallTest, PutsEachFileInItsUsualPlace) {
    const QStringList programs = {"bin/kvpool", "bin/kvremote", "bin/kvfileup"};
    for (const QString& path : programs) EXPECT_TRUE(QFileInfo(Installed(path)).isExecutable()) << path.toStdString();
    const QStringList files = {
        "share/kvpool/TEMPLATE.DAT",
        "share/kvpool/TIPS.DAT",
        "share/kvpool/icons/kvpool.svg",
        "share/applications/kvpool.desktop",
        "share/applications/kvremote.desktop",
        "share/applications/kvfileup.desktop",
        "share/mime/packages/kvpool.xml",
        "share/icons/hicolor/scalable/apps/kvpool.svg",
        "share/icons/hicolor/scalable/mimetypes/application-x-kvpool.svg",
        "share/icons/hicolor/scalable/mimetypes/application-x-kvpool-remote.svg",
    };
    for (const QString& path : files) EXPECT_TRUE(QFileInfo(Installed(path)).isFile()) << path.toStdString();
    for (const char* folder : {"help", "teams", "history", "sounds"})
        EXPECT_TRUE(QFileInfo(Installed("share/kvpool/" + QString(folder))).isDir()) << folder;
    // Every help page, so that each window's Help finds its topic.
    const QStringList pages = QDir(KV_SOURCE_DATA "/help").entryList(QDir::Files);
    EXPECT_TRUE(pages.contains("index.html"));
    EXPECT_EQ(QDir(Installed("share/kvpool/help")).entryList(QDir::Files), pages);
}

// Each desktop entry is valid, starts an installed program, shows an installed icon and opens
// only file types the installed MIME package defines.
TEST_F(InstallTest, DesktopEntriesAndMimeTypesAreValidAndAgree) {
    const ProgramRun mime = RunProgram("xmllint", {"--noout", Installed("share/mime/packages/kvpool.xml")});
    EXPECT_EQ(mime.exitCode, 0) << mime.output.toStdString();
    QFile mimeFile(Installed("share/mime/packages/kvpool.xml"));
    ASSERT_TRUE(mimeFile.open(QIODevice::ReadOnly));
    const QString mimeXml = QString::fromUtf8(mimeFile.readAll());
    struct Type {
        QString name;
        QString glob;
    };
    const Type types[] = {{"application/x-kvpool", "*.kv"}, {"application/x-kvpool-remote", "*.kvr"}};
    for (const Type& type : types) {
        const QRegularExpression defined("<mime-type type=\"" + QRegularExpression::escape(type.name) +
                                         "\">(?:(?!</mime-type>).)*<glob pattern=\"" +
                                         QRegularExpression::escape(type.glob) + "\"/>",
                                         QRegularExpression::DotMatchesEverythingOption);
        EXPECT_TRUE(defined.match(mimeXml).hasMatch()) << type.name.toStdString();
    }

    struct Entry {
        QString file;
        QString program;
        QString mimeType;  // "" when the program opens no file type of its own
    };
    const Entry entries[] = {{"kvpool.desktop", "kvpool", "application/x-kvpool"},
                             {"kvremote.desktop", "kvremote", "application/x-kvpool-remote"},
                             {"kvfileup.desktop", "kvfileup", ""}};
    for (const Entry& entry : entries) {
        SCOPED_TRACE(entry.file.toStdString());
        const QString path = Installed("share/applications/" + entry.file);
        const ProgramRun valid = RunProgram("desktop-file-validate", {path});
        EXPECT_EQ(valid.exitCode, 0) << valid.output.toStdString();
        EXPECT_TRUE(valid.output.isEmpty()) << valid.output.toStdString();
        QSettings desktop(path, QSettings::IniFormat);
        desktop.beginGroup("Desktop Entry");
        const QString exec = desktop.value("Exec").toString();
        EXPECT_EQ(exec.section(' ', 0, 0), entry.program);
        EXPECT_TRUE(QFileInfo(Installed("bin/" + exec.section(' ', 0, 0))).isExecutable());
        EXPECT_TRUE(
            QFileInfo(Installed("share/icons/hicolor/scalable/apps/" + desktop.value("Icon").toString() + ".svg")).isFile());
        const QString mimeTypes = desktop.value("MimeType").toString();
        EXPECT_EQ(mimeTypes, entry.mimeType);
    }
}

// The installed pool manager opens a pool with the data installed beside it, not the build's.
TEST_F(InstallTest, InstalledKvpoolStartsWithItsInstalledData) {
    FakeUserInterface ui;
    AppContext ctx(ui);
    NewPool(ctx);
    ctx.pool.Setup.TourneyName.Set("Installed Pool");
    ctx.pool.PoolPath = Temp("installed.kv");
    ASSERT_TRUE(SavePoolFile(ctx));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("KV_DATA_DIR");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_CONFIG_HOME", Temp("config"));
    env.insert("XDG_DATA_HOME", Temp("userdata"));
    env.remove("KV_USER_DATA_DIR");
    env.insert("KV_MACHINE_CONFIG_DIR", Temp("machine"));
    env.insert("KV_EXIT_AFTER_START_MS", "100");
    env.insert("KV_SCREENSHOT", Temp("screen.png"));
    const ProgramRun run = RunProgram(Installed("bin/kvpool"), {ctx.pool.PoolPath}, env);
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains("kvpool: open pool " + ctx.pool.PoolPath + "\n")) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains("kvpool: data folder " + Installed("share/kvpool/") + "\n"))
        << run.output.toStdString();
    EXPECT_FALSE(QImage(Temp("screen.png")).isNull());
    // The program's own files went to the per-user folder.
    EXPECT_TRUE(QFileInfo(Temp("userdata/kvpool")).isDir());
}

}  // namespace
}  // namespace kv
