// Each program copied into a folder that other users may write, as the players' program lies in
// the shared network folder. What another user puts beside it, Qt plugins in every folder Qt
// takes plugins from and a qt.conf or qt6.conf that names a folder of theirs, is neither loaded
// nor read, and the program starts as it does without them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QProcess>
#include <QRegularExpression>
#include <functional>

#include "TestSupport.h"

namespace kv {
namespace {

using test::TempFolder;

struct Program {
    const char* name;
    const char* path;
};
const Program kPrograms[] = {
    {"kvremote", KV_KVREMOTE_PATH},
    {"kvpool", KV_KVPOOL_PATH},
    {"kvfileup", KV_KVFILEUP_PATH},
};

const QStringList kPluginFolders = {"platforms",    "platformthemes", "platforminputcontexts", "styles",
                                    "imageformats", "iconengines",    "printsupport"};

struct ProgramRun {
    int exitCode = -1;  // -1 also for a program that crashed or aborted
    QString output;
};

ProgramRun Start(const QString& program, const QProcessEnvironment& env) {
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setWorkingDirectory(QFileInfo(program).absolutePath());
    process.start(program, {});
    ProgramRun run;
    if (!process.waitForStarted(test::kPatienceMs) || !process.waitForFinished(test::kPatienceMs)) {
        process.kill();
        process.waitForFinished(2000);
        run.output = program + " did not start or did not end";
        return run;
    }
    run.output = QString::fromLocal8Bit(process.readAll());
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return run;
}

// A desktop session in which Qt asks for plugins by name: a Wayland session whose Qt has no
// Wayland plugin (Qt then goes on to the next platform), an input method and a style of its own.
// Qt's plugin log says which folders it looked in; the markers write into markers.
QProcessEnvironment Session(const TempFolder& folder, const QString& markers) {
    QProcessEnvironment env;
    env.insert("PATH", "/usr/bin:/bin");
    env.insert("HOME", folder.Path("home"));
    // Without it Qt makes a runtime folder in the machine's /tmp, which stays.
    const QString runtime = folder.Path("runtime");
    ::mkdir(QFile::encodeName(runtime).constData(), 0700);
    env.insert("XDG_RUNTIME_DIR", runtime);
    env.insert("KV_DATA_DIR", test::SourceDataDir());
    env.insert("CUPS_SERVER", folder.Path("no-print-system.sock"));
    env.insert("QT_QPA_PLATFORM", "wayland;offscreen");
    env.insert("QT_IM_MODULE", "fcitx");
    env.insert("QT_STYLE_OVERRIDE", "breeze");
    env.insert("QT_DEBUG_PLUGINS", "1");
    env.insert("KV_MARKER_DIR", markers);
    env.insert("KV_EXIT_AFTER_START_MS", "300");
    return env;
}

// The marker plugins, one in each plugin folder, under folder.
bool PlantMarkers(const QString& folder) {
    for (const QString& sub : kPluginFolders) {
        if (!QDir().mkpath(folder + "/" + sub)) return false;
        if (!QFile::copy(QStringLiteral(KV_MARKER_PLUGINS) + "/" + sub + "/libkvmarker.so",
                         folder + "/" + sub + "/libkvmarker.so"))
            return false;
    }
    return true;
}

bool WriteQtConfs(const QString& folder, const QString& plugins) {
    const QByteArray conf =
        "[Paths]\nPrefix=" + QFile::encodeName(plugins) + "\nPlugins=" + QFile::encodeName(plugins) + "\n";
    return test::WriteAll(folder + "/qt.conf", conf) && test::WriteAll(folder + "/qt6.conf", conf);
}

// The folders Qt's plugin log says it looked in for plugins.
QStringList SearchedFolders(const QString& output) {
    QStringList folders;
    static const QRegularExpression checking(R"re(checking directory path "([^"]*)")re");
    for (auto m = checking.globalMatch(output); m.hasNext();) folders << m.next().captured(1);
    folders.removeDuplicates();
    return folders;
}

TEST(ProgramFolder, NothingAnotherUserPutsBesideAProgramIsLoadedOrRead) {
    const QString system = QLibraryInfo::path(QLibraryInfo::PluginsPath);
    struct Case {
        const char* name;
        // Plants into the program's folder; the folder of plugins of another user's is given.
        std::function<bool(const QString& shared, const QString& theirs)> plant;
    };
    const Case cases[] = {
        {"plugins in every plugin folder beside it",
         [](const QString& shared, const QString&) { return PlantMarkers(shared); }},
        {"a qt.conf and a qt6.conf naming a folder of plugins",
         [](const QString& shared, const QString& theirs) {
             return PlantMarkers(theirs) && WriteQtConfs(shared, theirs);
         }},
        {"a qt.conf and a qt6.conf naming an empty folder",
         [](const QString& shared, const QString& theirs) {
             return QDir().mkpath(theirs) && WriteQtConfs(shared, theirs);
         }},
    };
    for (const Program& program : kPrograms) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(program.name) + ": " + c.name);
            TempFolder folder;
            const QString shared = folder.Path("shared");
            const QString theirs = folder.Path("theirs");
            const QString markers = folder.Path("markers");
            ASSERT_TRUE(QDir().mkpath(shared) && QDir().mkpath(markers) && QDir().mkpath(folder.Path("home")));
            const QString copy = shared + "/" + program.name;
            ASSERT_TRUE(QFile::copy(program.path, copy));
            ASSERT_TRUE(c.plant(shared, theirs));

            const ProgramRun run = Start(copy, Session(folder, markers));
            EXPECT_EQ(run.exitCode, 0) << run.output.right(2000).toStdString();
            EXPECT_TRUE(run.output.contains(QString(program.name) + ": ")) << run.output.right(2000).toStdString();
            EXPECT_EQ(test::FolderEntries(markers), QStringList());
            const QStringList searched = SearchedFolders(run.output);
            EXPECT_TRUE(searched.contains(system + "/platforms")) << searched.join('\n').toStdString();
            for (const QString& dir : searched) {
                EXPECT_FALSE(dir.startsWith(shared) || dir.startsWith(theirs)) << dir.toStdString();
            }
        }
    }
}

// The same session with the markers in the user's own QT_PLUGIN_PATH: the user's choice still
// counts, and it shows that the markers are plugins Qt loads in that session.
TEST(ProgramFolder, TheUsersOwnPluginPathStillCounts) {
    for (const Program& program : kPrograms) {
        SCOPED_TRACE(program.name);
        TempFolder folder;
        const QString markers = folder.Path("markers");
        ASSERT_TRUE(QDir().mkpath(markers) && QDir().mkpath(folder.Path("home")));
        ASSERT_TRUE(PlantMarkers(folder.Path("mine")));
        QProcessEnvironment env = Session(folder, markers);
        env.insert("QT_PLUGIN_PATH", folder.Path("mine"));
        const ProgramRun run = Start(program.path, env);
        EXPECT_EQ(run.exitCode, 0) << run.output.right(2000).toStdString();
        const QStringList ran = test::FolderEntries(markers);
        const QString uid = QString::number(::getuid());
        for (const char* sub : {"platforms", "platformthemes"})
            EXPECT_TRUE(ran.contains(QString(sub) + "-" + uid)) << sub << ": " << ran.join(' ').toStdString();
    }
}

// The qt.conf built into the programs (and so into this test) holds the system Qt's own paths:
// each path Qt gives with it is the one the system's Qt gives without it, as its qtpaths tool
// reports them. A path left out or relative there would be taken from the program's folder.
TEST(ProgramFolder, TheBuiltInQtConfHoldsTheSystemQtsPaths) {
    ASSERT_TRUE(QFileInfo::exists(":/qt/etc/qt.conf"));
    const QString query = test::RunTool(KV_QTPATHS, {"--query"});
    const struct {
        const char* key;
        QLibraryInfo::LibraryPath path;
    } paths[] = {
        {"QT_INSTALL_PREFIX", QLibraryInfo::PrefixPath},
        {"QT_INSTALL_DOCS", QLibraryInfo::DocumentationPath},
        {"QT_INSTALL_HEADERS", QLibraryInfo::HeadersPath},
        {"QT_INSTALL_LIBS", QLibraryInfo::LibrariesPath},
        {"QT_INSTALL_LIBEXECS", QLibraryInfo::LibraryExecutablesPath},
        {"QT_INSTALL_BINS", QLibraryInfo::BinariesPath},
        {"QT_INSTALL_PLUGINS", QLibraryInfo::PluginsPath},
        {"QT_INSTALL_QML", QLibraryInfo::QmlImportsPath},
        {"QT_INSTALL_ARCHDATA", QLibraryInfo::ArchDataPath},
        {"QT_INSTALL_DATA", QLibraryInfo::DataPath},
        {"QT_INSTALL_TRANSLATIONS", QLibraryInfo::TranslationsPath},
        {"QT_INSTALL_EXAMPLES", QLibraryInfo::ExamplesPath},
        {"QT_INSTALL_TESTS", QLibraryInfo::TestsPath},
    };
    for (const auto& p : paths) {
        const QRegularExpression line("^" + QString(p.key) + ":(.*)$", QRegularExpression::MultilineOption);
        const QRegularExpressionMatch m = line.match(query);
        ASSERT_TRUE(m.hasMatch()) << p.key << ": " << query.toStdString();
        EXPECT_EQ(QLibraryInfo::path(p.path), m.captured(1).trimmed()) << p.key;
    }
}

// The dynamic loader looks in no folder of the program's own either: the programs carry no run
// path, which could name $ORIGIN, the folder the program lies in.
TEST(ProgramFolder, TheProgramsCarryNoRunPath) {
    for (const Program& program : kPrograms) {
        const QString dynamic = test::RunTool("readelf", {"-d", program.path});
        EXPECT_TRUE(dynamic.contains("(NEEDED)")) << program.name << ": " << dynamic.toStdString();
        EXPECT_FALSE(dynamic.contains("(RPATH)") || dynamic.contains("(RUNPATH)"))
            << program.name << ": " << dynamic.toStdString();
    }
}

}  // namespace
}  // namespace kv
