#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QUrl>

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
    if (!process.waitForStarted(test::kPatienceMs)) {
        run.output = program + " did not start";
        return run;
    }
    if (!process.waitForFinished(test::kPatienceMs)) {
        process.kill();
        process.waitForFinished(2000);
        run.output = program + " did not end";
        return run;
    }
    run.output = QString::fromLocal8Bit(process.readAll());
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return run;
}

// The environment of `make install`; with a staging folder when one is given.
QProcessEnvironment InstallEnvironment(const QString& destDir = {},
                                       QProcessEnvironment env = QProcessEnvironment::systemEnvironment()) {
    env.remove("DESTDIR");
    if (!destDir.isEmpty()) env.insert("DESTDIR", destDir);
    return env;
}

// What `make install PREFIX=...` and `make uninstall PREFIX=...` run.
ProgramRun Install(const QString& prefix, const QString& destDir = {},
                   const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
    return RunProgram(KV_CMAKE_COMMAND, {"--install", KV_BUILD_DIR, "--prefix", prefix},
                      InstallEnvironment(destDir, env));
}
ProgramRun Uninstall(const QString& prefix, const QString& destDir = {}) {
    return RunProgram(KV_CMAKE_COMMAND, {"-DKV_PREFIX=" + prefix, "-P", KV_SOURCE_DIR "/cmake/KvUninstall.cmake"},
                      InstallEnvironment(destDir));
}

// Every file and folder under a folder, relative to it, sorted.
QStringList Tree(const QString& folder) {
    QStringList out;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) out << QDir(folder).relativeFilePath(it.next());
    out.sort();
    return out;
}

void WriteText(const QString& path, const QByteArray& text) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

QString ReadText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

// The value of a key of a desktop entry's main group, as the file holds it.
QString DesktopValue(const QString& path, const QString& key) {
    bool inMain = false;
    for (const QString& line : ReadText(path).split('\n')) {
        if (line.startsWith('[')) {
            inMain = line == "[Desktop Entry]";
        } else if (inMain && line.startsWith(key + '=')) {
            return line.mid(key.size() + 1);
        }
    }
    return {};
}

// The arguments of an Exec value as the desktop entry format reads them: the escapes of a
// string value first, then blanks between arguments, double quotes with their backslash
// escapes, and "%%" for a percent sign.
QStringList ExecArguments(const QString& value) {
    QString text;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] != '\\' || i + 1 == value.size()) {
            text += value[i];
            continue;
        }
        const QChar next = value[++i];
        text += next == 's' ? QChar(' ') : next == 'n' ? QChar('\n') : next == 't' ? QChar('\t') : next;
    }
    QStringList out;
    QString argument;
    bool quoted = false, started = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted && c == '\\' && i + 1 < text.size()) {
            argument += text[++i];
        } else if (c == '"') {
            quoted = !quoted;
            started = true;
        } else if (c == ' ' && !quoted) {
            if (started) out << argument.replace("%%", "%");
            argument.clear();
            started = false;
        } else {
            argument += c;
            started = true;
        }
    }
    if (started) out << argument.replace("%%", "%");
    return out;
}

// A desktop session with nothing of its own: fresh per-user folders, the prefix's share folder
// as the only system data folder, no program of the prefix on the PATH and no web browser to
// fall back on. xdg-utils needs a desktop named to use the shared MIME database.
QProcessEnvironment DesktopSession(const TempFolder& folder, const QString& prefix) {
    QProcessEnvironment env;
    env.insert("PATH", "/usr/bin:/bin");
    env.insert("HOME", folder.Path("home"));
    env.insert("XDG_DATA_HOME", folder.Path("home/data"));
    env.insert("XDG_CONFIG_HOME", folder.Path("home/config"));
    // Without it Qt makes a runtime folder in the machine's /tmp, which stays.
    const QString runtime = folder.Path("runtime");
    ::mkdir(QFile::encodeName(runtime).constData(), 0700);
    env.insert("XDG_RUNTIME_DIR", runtime);
    env.insert("XDG_DATA_DIRS", prefix + "/share");
    env.insert("XDG_CONFIG_DIRS", folder.Path("etc-xdg"));
    env.insert("XDG_CURRENT_DESKTOP", "X-Generic");
    env.insert("DISPLAY", ":99");
    env.insert("BROWSER", "false");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("KV_MACHINE_CONFIG_DIR", folder.Path("machine"));
    env.insert("KV_EXIT_AFTER_START_MS", "100");
    return env;
}

// A new pool of that name saved at path, and its players' copy at copy when one is given.
bool WritePool(const QString& name, const QString& path, const QString& copy = {}) {
    FakeUserInterface ui;
    AppContext ctx(ui);
    NewPool(ctx);
    ctx.pool.Setup.TourneyName.Set(name);
    ctx.pool.PoolPath = path;
    return SavePoolFile(ctx) && (copy.isEmpty() || WritePlayerCopy(ctx.pool, copy));
}

// What the desktop says of the suite's two file types: the type of a .kv and of a .kvr file, and
// the desktop entry that opens each type ("" for none).
QStringList DesktopAnswers(const TempFolder& folder, const QProcessEnvironment& session) {
    QStringList out;
    for (const char* name : {"probe/a.kv", "probe/a.kvr"}) {
        WriteText(folder.Path(name), "x\n");
        out << RunProgram("xdg-mime", {"query", "filetype", folder.Path(name)}, session).output.trimmed();
    }
    for (const char* type : {"application/x-kvpool", "application/x-kvpool-remote"})
        out << RunProgram("xdg-mime", {"query", "default", type}, session).output.trimmed();
    return out;
}
const QStringList kSuiteAnswers = {"application/x-kvpool", "application/x-kvpool-remote", "kvpool.desktop",
                                   "kvremote.desktop"};

// One install into a temporary prefix, shared by the checks that only read it.
class InstallTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = new TempFolder;
        const ProgramRun run = Install(Prefix());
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
    static const TempFolder& Folder() { return *folder_; }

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
    // Every help page, so that each window's Help finds its topic, and the guides with their
    // pictures, copied rather than linked to the source tree.
    const QStringList pages = QDir(KV_SOURCE_DATA "/help").entryList(QDir::Files);
    EXPECT_TRUE(pages.contains("index.html"));
    EXPECT_EQ(QDir(Installed("share/kvpool/help")).entryList(QDir::Files), pages);
    const QStringList guides = Tree(KV_SOURCE_DIR "/docs");
    EXPECT_TRUE(guides.contains("organiser-guide.md"));
    EXPECT_TRUE(guides.contains("images/main-window.png"));
    EXPECT_EQ(Tree(Installed("share/kvpool/docs")), guides);
    EXPECT_FALSE(QFileInfo(Installed("share/kvpool/docs")).isSymLink());
}

// The installed help leads only to files of the installed tree, and its contents page to each
// guide there.
TEST_F(InstallTest, InstalledHelpLinksStayInTheInstalledTree) {
    const QString help = Installed("share/kvpool/help/");
    const QString shared = QFileInfo(Installed("share/kvpool")).canonicalFilePath() + '/';
    const QRegularExpression link("href=\"([^\"#]+)[^\"]*\"");
    for (const QString& name : QDir(help).entryList({"*.html"}, QDir::Files)) {
        SCOPED_TRACE(name.toStdString());
        auto it = link.globalMatch(ReadText(help + name));
        while (it.hasNext()) {
            const QString href = it.next().captured(1);
            EXPECT_TRUE(QFileInfo(help + href).canonicalFilePath().startsWith(shared)) << href.toStdString();
        }
    }
    const QString contents = ReadText(help + "index.html");
    for (const char* guide : {"organiser-guide.md", "players-guide.md", "deployment.md", "settings.md"}) {
        EXPECT_TRUE(contents.contains(QString("href=\"../docs/%1\"").arg(guide))) << guide;
        EXPECT_TRUE(QFileInfo(Installed("share/kvpool/docs/") + guide).isFile()) << guide;
    }
}

// Each desktop entry is valid, starts its installed program by its full path, shows an
// installed icon and opens only file types the installed MIME package defines, each described
// as what it is.
TEST_F(InstallTest, DesktopEntriesAndMimeTypesAreValidAndAgree) {
    const ProgramRun mime = RunProgram("xmllint", {"--noout", Installed("share/mime/packages/kvpool.xml")});
    EXPECT_EQ(mime.exitCode, 0) << mime.output.toStdString();
    const QString mimeXml = ReadText(Installed("share/mime/packages/kvpool.xml"));
    struct Type {
        QString name;
        QString glob;
        QString comment;
    };
    const Type types[] = {{"application/x-kvpool", "*.kv", "Bracket pool file"},
                          {"application/x-kvpool-remote", "*.kvr", "Players' copy of a bracket pool"}};
    for (const Type& type : types) {
        const QRegularExpression defined(
            "<mime-type type=\"" + QRegularExpression::escape(type.name) + "\">\\s*<comment>([^<]*)</comment>" +
                "(?:(?!</mime-type>).)*<glob pattern=\"" + QRegularExpression::escape(type.glob) + "\"/>",
            QRegularExpression::DotMatchesEverythingOption);
        const QRegularExpressionMatch match = defined.match(mimeXml);
        EXPECT_TRUE(match.hasMatch()) << type.name.toStdString();
        EXPECT_EQ(match.captured(1), type.comment);
    }

    struct Entry {
        QString file;
        QString program;
        QString mimeType;  // "" when the program opens no file type of its own
    };
    const Entry entries[] = {{"kvpool.desktop", "kvpool", "application/x-kvpool;"},
                             {"kvremote.desktop", "kvremote", "application/x-kvpool-remote;"},
                             {"kvfileup.desktop", "kvfileup", ""}};
    for (const Entry& entry : entries) {
        SCOPED_TRACE(entry.file.toStdString());
        const QString path = Installed("share/applications/" + entry.file);
        const ProgramRun valid = RunProgram("desktop-file-validate", {path});
        EXPECT_EQ(valid.exitCode, 0) << valid.output.toStdString();
        EXPECT_TRUE(valid.output.isEmpty()) << valid.output.toStdString();
        const QStringList exec = ExecArguments(DesktopValue(path, "Exec"));
        ASSERT_FALSE(exec.isEmpty());
        EXPECT_EQ(exec.first(), Installed("bin/" + entry.program));
        EXPECT_TRUE(QFileInfo(exec.first()).isExecutable());
        const QString icon = DesktopValue(path, "Icon");
        EXPECT_TRUE(QFileInfo(Installed("share/icons/hicolor/scalable/apps/" + icon + ".svg")).isFile());
        EXPECT_EQ(DesktopValue(path, "MimeType"), entry.mimeType);
    }
}

// Right after the install the desktop knows both file types and opens each with its program,
// though the prefix is not on the PATH.
TEST_F(InstallTest, TheDesktopOpensEachFileTypeWithItsInstalledProgram) {
    QDir().mkpath(Temp("files"));
    ASSERT_TRUE(WritePool("Office Pool", Temp("files/office.kv"), Temp("files/tourney.kvr")));

    const QProcessEnvironment session = DesktopSession(Folder(), Prefix());
    EXPECT_EQ(DesktopAnswers(Folder(), session), kSuiteAnswers);
    struct Case {
        QString file;
        QString started;  // what the program prints once it is up on that file
    };
    const Case cases[] = {
        {Temp("files/office.kv"), "kvpool: open pool " + Temp("files/office.kv") + "\n"},
        {Temp("files/tourney.kvr"), "kvremote: Office Pool"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        const ProgramRun open = RunProgram("xdg-open", {c.file}, session);
        EXPECT_EQ(open.exitCode, 0) << open.output.toStdString();
        EXPECT_TRUE(open.output.contains(c.started)) << open.output.toStdString();
    }
}

// The installed pool manager opens a pool with the data installed beside it, not the build's.
TEST_F(InstallTest, InstalledKvpoolStartsWithItsInstalledData) {
    const QString pool = Temp("installed.kv");
    ASSERT_TRUE(WritePool("Installed Pool", pool));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("KV_DATA_DIR");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_CONFIG_HOME", Temp("config"));
    env.insert("XDG_DATA_HOME", Temp("userdata"));
    env.remove("KV_USER_DATA_DIR");
    env.insert("KV_MACHINE_CONFIG_DIR", Temp("machine"));
    env.insert("KV_EXIT_AFTER_START_MS", "100");
    env.insert("KV_SCREENSHOT", Temp("screen.png"));
    const ProgramRun run = RunProgram(Installed("bin/kvpool"), {pool}, env);
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains("kvpool: open pool " + pool + "\n")) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains("kvpool: data folder " + Installed("share/kvpool/") + "\n"))
        << run.output.toStdString();
    EXPECT_FALSE(QImage(Temp("screen.png")).isNull());
    // The program's own files went to the per-user folder.
    EXPECT_TRUE(QFileInfo(Temp("userdata/kvpool")).isDir());
}

// An install and its uninstall leave the prefix as they found it, and the desktop with it: into
// a fresh prefix, into one whose name the desktop entries must quote, into a package's staging
// folder, where the desktop databases are left to the package, and into an empty folder that was
// there before. The folders of the prefix's path that the install made go with the uninstall.
TEST(InstallAndUninstall, LeaveThePrefixAsTheyFoundIt) {
    struct Case {
        const char* name;
        QString prefix;  // under the temporary folder
        bool staged;
        bool askDesktop;  // xdg-utils read data folders with blanks in their names wrongly
        bool there;       // the prefix folder is there before the install
    };
    const Case cases[] = {
        {"a fresh prefix", "prefix", false, true, false},
        {"a fresh prefix two folders deep", "opt/prefix", false, false, false},
        {"blanks and shell characters", "my $pools (kv's)", false, false, false},
        {"staged for a package", "usr", true, false, false},
        {"an empty folder that was there", "prefix", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const QString prefix = c.staged ? "/" + c.prefix : folder.Path(c.prefix);
        const QString destDir = c.staged ? folder.Path("stage") : QString();
        const QString root = destDir + prefix;
        if (c.there) {
            ASSERT_TRUE(QDir().mkpath(root));
        }
        const ProgramRun install = Install(prefix, destDir);
        ASSERT_EQ(install.exitCode, 0) << install.output.toStdString();

        const QString entry = root + "/share/applications/kvpool.desktop";
        const ProgramRun valid = RunProgram("desktop-file-validate", {entry});
        EXPECT_TRUE(valid.exitCode == 0 && valid.output.isEmpty()) << valid.output.toStdString();
        EXPECT_EQ(ExecArguments(DesktopValue(entry, "Exec")), QStringList({prefix + "/bin/kvpool", "%f"}));
        EXPECT_TRUE(QFileInfo(root + "/share/kvpool/install-manifest.txt").isFile());
        // The databases the desktop reads: written for a prefix, left alone in a staging folder.
        for (const char* database :
             {"share/mime/mime.cache", "share/applications/mimeinfo.cache", "share/icons/hicolor/icon-theme.cache"})
            EXPECT_EQ(QFileInfo(root + '/' + database).isFile(), !c.staged) << database;
        EXPECT_EQ(install.output.contains("Staged in DESTDIR"), c.staged) << install.output.toStdString();
        const QProcessEnvironment session = DesktopSession(folder, prefix);
        if (c.askDesktop) {
            EXPECT_EQ(DesktopAnswers(folder, session), kSuiteAnswers);
        }

        const ProgramRun uninstall = Uninstall(prefix, destDir);
        EXPECT_EQ(uninstall.exitCode, 0) << uninstall.output.toStdString();
        EXPECT_EQ(QFileInfo(root).isDir(), c.there);
        EXPECT_EQ(Tree(root), QStringList());
        // The uppermost folder the install made, or the prefix that was there.
        const QString top = c.staged ? destDir : folder.Path(c.prefix.section('/', 0, 0));
        EXPECT_EQ(QFileInfo::exists(top), c.there);
        if (c.askDesktop) {
            const QStringList after = DesktopAnswers(folder, session);
            ASSERT_EQ(after.size(), 4);
            EXPECT_NE(after[0], kSuiteAnswers[0]);
            EXPECT_NE(after[1], kSuiteAnswers[1]);
            EXPECT_EQ(after.mid(2), QStringList({"", ""}));
        }
    }
}

// The uninstall removes what the install wrote and nothing else: another program's files in the
// shared folders stay, and so do the folders that were there before; the desktop databases then
// know the other program's types and no longer the suite's. A file an earlier install wrote and
// the latest did not write again goes too.
TEST(InstallAndUninstall, KeepWhatOtherProgramsPutInThePrefix) {
    TempFolder folder;
    const QString prefix = folder.Path("prefix");
    const QByteArray otherEntry =
        "[Desktop Entry]\nType=Application\nName=Other\nExec=other %f\nMimeType=text/x-other;\n";
    const QByteArray otherTypes =
        "<?xml version=\"1.0\"?>\n<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
        "  <mime-type type=\"text/x-other\"><comment>Other file</comment><glob pattern=\"*.other\"/></mime-type>\n"
        "</mime-info>\n";
    WriteText(prefix + "/bin/other", "#!/bin/sh\n");
    WriteText(prefix + "/share/applications/other.desktop", otherEntry);
    WriteText(prefix + "/share/mime/packages/other.xml", otherTypes);
    QDir().mkpath(prefix + "/share/icons");
    const QStringList before = Tree(prefix);

    ASSERT_EQ(Install(prefix).exitCode, 0);
    // As if an older version had installed a help page this one no longer has.
    WriteText(prefix + "/share/kvpool/help/retired.html", "<html></html>\n");
    QFile manifest(prefix + "/share/kvpool/install-manifest.txt");
    ASSERT_TRUE(manifest.open(QIODevice::Append));
    manifest.write("file share/kvpool/help/retired.html\n");
    manifest.close();
    const ProgramRun again = Install(prefix);
    ASSERT_EQ(again.exitCode, 0) << again.output.toStdString();

    const ProgramRun uninstall = Uninstall(prefix);
    ASSERT_EQ(uninstall.exitCode, 0) << uninstall.output.toStdString();
    // What is left besides the other program's files is the databases rebuilt for it.
    QStringList left = Tree(prefix);
    left.removeIf([](const QString& path) {
        return (path.startsWith("share/mime/") && !path.startsWith("share/mime/packages")) ||
               path == "share/applications/mimeinfo.cache";
    });
    EXPECT_EQ(left, before);
    EXPECT_TRUE(QFileInfo(prefix + "/share/mime/mime.cache").isFile());

    const QProcessEnvironment session = DesktopSession(folder, prefix);
    WriteText(folder.Path("a.other"), "x\n");
    EXPECT_EQ(RunProgram("xdg-mime", {"query", "filetype", folder.Path("a.other")}, session).output.trimmed(),
              "text/x-other");
    EXPECT_EQ(RunProgram("xdg-mime", {"query", "default", "text/x-other"}, session).output.trimmed(), "other.desktop");
    const QStringList suite = DesktopAnswers(folder, session);
    ASSERT_EQ(suite.size(), 4);
    EXPECT_NE(suite[0], kSuiteAnswers[0]);
    EXPECT_EQ(suite.mid(2), QStringList({"", ""}));
}

// An install into a prefix whose share folder the desktop does not search ends by saying so, with
// the line that makes it search there; an install into a searched folder says nothing of it.
TEST(InstallAndUninstall, AShareFolderTheDesktopDoesNotSearchIsToldWithTheLineToAdd) {
    struct Case {
        const char* name;
        QString prefix;    // under the temporary folder
        QString dataDirs;  // XDG_DATA_DIRS, "%1" the prefix's share folder; null: unset
        QString dataHome;  // XDG_DATA_HOME, the same way
        bool told;
    };
    const Case cases[] = {
        {"searched nowhere", "prefix", "/usr/local/share:/usr/share", "%h", true},
        {"the default folders", "prefix", QString(), "%h", true},
        {"shell characters in the name", "my $pools (kv's)", QString(), "%h", true},
        {"in XDG_DATA_DIRS, written with a slash", "prefix", "/usr/share:%1/", "%h", false},
        {"the per-user data folder", "prefix", QString(), "%1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const QString share = folder.Path(c.prefix) + "/share";
        const auto value = [&](const QString& v) {
            return QString(v).replace("%1", share).replace("%h", folder.Path("home/data"));
        };
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("XDG_DATA_DIRS");
        if (!c.dataDirs.isNull()) env.insert("XDG_DATA_DIRS", value(c.dataDirs));
        env.insert("XDG_DATA_HOME", value(c.dataHome));
        const ProgramRun run = Install(folder.Path(c.prefix), {}, env);
        ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
        const qsizetype at = run.output.indexOf("  export XDG_DATA_DIRS=");
        EXPECT_EQ(run.output.contains("The desktop does not look in " + share + " "), c.told)
            << run.output.toStdString();
        EXPECT_EQ(at >= 0, c.told);
        // Said once: the note and its line name the folder, nothing else of the install does (the
        // desktop's database tools have notes of their own).
        qsizetype naming = 0;
        const QString quoted = QString(share).replace("$", "\\$");
        for (const QString& line : run.output.split('\n'))
            if (!line.startsWith("--") && (line.contains(share) || line.contains(quoted))) ++naming;
        EXPECT_EQ(naming, c.told ? 2 : 0) << run.output.toStdString();
        if (at < 0) continue;
        // The line, run by a login shell with and without XDG_DATA_DIRS, puts the folder first.
        const QString line = run.output.mid(at).section('\n', 0, 0).trimmed();
        for (const QString& before : {QString(), QString("/opt/other/share")}) {
            QProcessEnvironment shell;
            shell.insert("PATH", "/usr/bin:/bin");
            if (!before.isEmpty()) shell.insert("XDG_DATA_DIRS", before);
            const ProgramRun sh = RunProgram("/bin/sh", {"-c", line + "; printf '%s' \"$XDG_DATA_DIRS\""}, shell);
            EXPECT_EQ(sh.output, share + ":" + (before.isEmpty() ? "/usr/local/share:/usr/share" : before));
        }
    }
}

TEST(InstallAndUninstall, UninstallWithoutAnInstallationSaysSoAndRemovesNothing) {
    TempFolder folder;
    const QString prefix = folder.Path("prefix");
    WriteText(prefix + "/bin/kvpool", "not ours\n");
    const ProgramRun run = Uninstall(prefix);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.output.contains("There is no installation of the suite in " + prefix)) << run.output.toStdString();
    EXPECT_EQ(Tree(prefix), QStringList({"bin", "bin/kvpool"}));
}

}  // namespace
}  // namespace kv
