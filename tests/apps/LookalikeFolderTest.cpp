// A pool's folder whose name is not UTF-8 (team/off\xE9) beside its lookalike, the name decoding
// the real one and encoding it again gives (team/off\xEF\xBF\xBD, the bytes of U+FFFD), which a
// player who may add folders there made and filled with files of her own. Every door a path comes
// through in the three programs is given the real folder: the command line of the programs as
// built (by its bytes, as a shell or a file manager passes it), the choosers (answering with the
// name the desktop decoded), a link the organiser saves through, a path pasted into a path box.
// Each refuses what it cannot name, naming it with its bytes shown, or reaches the real folder by
// its bytes; nothing of the lookalike is opened or written, and the real files stay as they were.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <functional>
#include <vector>

#include "FakeUserInterface.h"
#include "FolderWatch.h"
#include "OldPoolFiles.h"
#include "RemotePicksFixture.h"
#include "TestSupport.h"
#include "core/AppContext.h"
#include "core/PoolFile.h"
#include "core/TemplateRecord.h"
#include "core/ui/PathBox.h"
#include "core/ui/QtUserInterface.h"
#include "core/ui/TextBoxes.h"
#include "platform/PathNames.h"
#include "remote/RemoteCommands.h"
#include "remote/RemoteState.h"
#include "shell/CorePoolSession.h"
#include "shell/PoolCommands.h"
#include "upgrade/ui/frmWizard.h"
#include "web/ui/Browser.h"

namespace kv {
namespace {

using test::FakeUserInterface;

// What a program printed and how it ended.
struct BytesRun {
    int exitCode = -1;  // -1 also for a program that was killed or crashed
    QString output;
};

// Starts program with its arguments given as bytes (as a shell passes a name that is not UTF-8),
// in cwd, with only the environment given; waits for its end with a generous deadline.
BytesRun RunWithBytes(const QByteArray& program, const QList<QByteArray>& arguments, const QByteArray& cwd,
                      QList<QByteArray> environment) {
    BytesRun run;
    int out[2];
    if (::pipe(out) != 0) return run;
    environment << "PWD=" + cwd;
    std::vector<QByteArray> args{program};
    for (const QByteArray& a : arguments) args.push_back(a);
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(out[1], 1);
        ::dup2(out[1], 2);
        ::close(out[0]);
        ::close(out[1]);
        if (::chdir(cwd.constData()) != 0) ::_exit(127);
        std::vector<char*> argv;
        for (QByteArray& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (QByteArray& e : environment) envp.push_back(e.data());
        envp.push_back(nullptr);
        ::execve(program.constData(), argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(out[1]);
    QByteArray got;
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        pollfd p{out[0], POLLIN, 0};
        const int left = static_cast<int>(std::max<qint64>(0, 120000 - clock.elapsed()));
        if (::poll(&p, 1, left) <= 0) {
            ::kill(child, SIGKILL);
            got += "\n(did not end)";
            break;
        }
        char buffer[4096];
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;
        got.append(buffer, n);
    }
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.output = QString::fromUtf8(got);
    return run;
}

bool WriteBytesAt(const QByteArray& path, const QByteArray& bytes) {
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    const bool ok = ::write(fd, bytes.constData(), static_cast<size_t>(bytes.size())) == bytes.size();
    ::close(fd);
    return ok;
}

QByteArray ReadBytesAt(const QByteArray& path) {
    QByteArray got;
    const int fd = ::open(path.constData(), O_RDONLY);
    if (fd < 0) return "(missing)";
    char buffer[65536];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) got.append(buffer, n);
    ::close(fd);
    return got;
}

using test::FolderWatch;

// The words of a refused name, as the user reads them: the path with its bytes shown, why, and
// what to do (the players' program's own words for a folder it is given).
QString NotUtf8(const QString& shown, const QString& what = "file", const QString& advice = {}) {
    return "The " + what + " " + shown +
           " cannot be used: its name is not UTF-8 text (each \\xNN is a byte that is not), and a name decoding made "
           "up for it could be another " +
           what + "'s.\n\n" +
           (advice.isEmpty() ? "Please rename the folder or file whose name is not UTF-8 text, or reach it through a "
                               "link whose name is UTF-8 text, and give that name."
                             : advice);
}
QString ReplacedBytes(const QString& shown, const QString& what = "file") {
    return "The " + what + " " + shown +
           " cannot be used: its name holds the character U+FFFD (\\xEF\\xBF\\xBD), which stands where decoding lost "
           "the bytes of a name that is not UTF-8 text, so it could be another " +
           what +
           " than the one meant.\n\nPlease rename the folder or file whose name is not UTF-8 text, or reach it through "
           "a link whose name is UTF-8 text, and give that name.";
}
// A box as the programs print it in their smoke-test runs.
QString Printed(const QString& program, const QString& text) {
    return program + ": box " + QString(text).replace('\n', "\\n");
}

class LookalikeFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.IsValid());
        base = QFile::encodeName(QFileInfo(folder.Path()).canonicalFilePath());
        team = base + "/team";
        real = team + "/off\xe9";
        twin = team + "/off\xef\xbf\xbd";
        removeReal = std::make_unique<test::RemovedAtEnd>(real);
        removeTwin = std::make_unique<test::RemovedAtEnd>(twin);
        for (const QByteArray& made : {team, real, real + "/pool", twin, twin + "/pool", base + "/home"})
            ASSERT_EQ(::mkdir(made.constData(), 0755), 0) << made.constData();
        ASSERT_EQ(::mkdir((base + "/runtime").constData(), 0700), 0);
        // The organiser's folder: a pool, an old pool and the players' copy with a message.
        PlaceBytes(real + "/office.kv", PoolBytes("Office Pool", {"Ann", "Bob"}));
        PlaceBytes(real + "/old.kv", OldPoolBytes("Office Pool", 2));
        PlaceBytes(real + "/pool/network.dat", PoolBytes("Office Pool", {"Ann", "Bob"}));
        PlaceBytes(real + "/pool/NETWORK.MSG", "Pay by Friday");
        // The lookalike, with files of its maker's under the same names.
        PlaceBytes(twin + "/office.kv", PoolBytes("MalOf Pool", {"Mal", "Ory", "Eve"}));
        PlaceBytes(twin + "/old.kv", OldPoolBytes("MalOf Pool", 3));
        PlaceBytes(twin + "/pool/network.dat", PoolBytes("MalOf Pool", {"Mal", "Ory", "Eve"}));
        PlaceBytes(twin + "/pool/NETWORK.MSG", "Send your picks to mal@example.org");
        // The link whose name is UTF-8 text, through which the real folder is used.
        link = team + "/offlink";
        ASSERT_EQ(::symlink("off\xe9", link.constData()), 0);
    }

    QByteArray PoolBytes(const QString& name, const QStringList& players) {
        FakeUserInterface ui;
        AppContext ctx(ui);
        test::SetUpRemotePool(ctx.pool, players);
        ctx.pool.Setup.TemplateID = kCustomTemplateID;
        ctx.pool.Setup.TourneyName.Set(name);
        const QString path = folder.Path("made.kv");
        EXPECT_TRUE(WritePoolFile(ctx, ctx.pool, path, SaveMode::Normal, false));
        return test::ReadAll(path);
    }
    static QByteArray OldPoolBytes(const QByteArray& name, int players) {
        test::OldPoolFile f(5, players);
        f.Text(368, 30, name);
        for (int n = 1; n <= players; ++n) f.Player(n, "P" + QByteArray::number(n), "", "", 0, "", "NNY", "");
        return f.bytes;
    }
    void PlaceBytes(const QByteArray& path, const QByteArray& bytes) {
        ASSERT_TRUE(WriteBytesAt(path, bytes)) << path.constData();
        placed[path] = bytes;
    }
    // Every file the test placed is as it was placed.
    void ExpectFilesUnchanged() {
        for (auto it = placed.cbegin(); it != placed.cend(); ++it)
            EXPECT_EQ(ReadBytesAt(it.key()), it.value()) << ShownName(it.key()).toStdString();
    }
    // The lookalike's folders, watched for anything opened, made or changed there.
    std::unique_ptr<FolderWatch> WatchTwin() { return std::make_unique<FolderWatch>(QList{twin, twin + "/pool"}); }
    QString Shown(const QByteArray& path) const { return ShownName(path); }
    QString Decoded(const QByteArray& path) const { return QFile::decodeName(path); }
    void RemoveTwin() {
        for (const char* name : {"/office.kv", "/old.kv", "/pool/network.dat", "/pool/NETWORK.MSG"}) {
            ASSERT_EQ(::unlink((twin + name).constData()), 0);
            placed.remove(twin + name);
        }
        ASSERT_EQ(::rmdir((twin + "/pool").constData()), 0);
        ASSERT_EQ(::rmdir(twin.constData()), 0);
    }

    // The upgrade wizard shown on its input step, its folders the test's.
    std::unique_ptr<upgrade::frmWizard> WizardOnItsInputStep(FakeUserInterface& ui) const {
        upgrade::frmWizard::Options options;
        options.startFolder = QString::fromUtf8(base);
        options.documentsFolder = QString::fromUtf8(base);
        options.programFolder = QString::fromUtf8(base) + "/home";
        auto wizard = std::make_unique<upgrade::frmWizard>(ui, options);
        wizard->show();
        wizard->findChild<QPushButton*>("cmdNext")->click();
        return wizard;
    }

    // A runtime folder of the test's: without one Qt makes one in the machine's /tmp, which stays.
    QList<QByteArray> Environment() const {
        return {"PATH=/usr/bin:/bin",
                "HOME=" + base + "/home",
                "XDG_CONFIG_HOME=" + base + "/home/config",
                "XDG_DATA_HOME=" + base + "/home/data",
                "KV_USER_DATA_DIR=" + base + "/home/data/kvpool",
                "KV_MACHINE_CONFIG_DIR=" + base + "/home/machine",
                "KV_DATA_DIR=" + QFile::encodeName(test::SourceDataDir()),
                "CUPS_SERVER=" + base + "/no-print-system.sock",
                "QT_QPA_PLATFORM=offscreen",
                "XDG_RUNTIME_DIR=" + base + "/runtime",
                "KV_EXIT_AFTER_START_MS=100"};
    }

    test::TempFolder folder;
    QByteArray base, team, real, twin, link;
    std::unique_ptr<test::RemovedAtEnd> removeReal, removeTwin;
    QMap<QByteArray, QByteArray> placed;
};

// The programs as built, given the real folder on their command line by its bytes (its full path,
// a path from the folder above, a name from inside it): each says it cannot use the name, naming
// it once with its bytes shown and what to do, and opens nothing; through the link whose name is
// UTF-8 text the organiser's own files are used, as before.
TEST_F(LookalikeFolderTest, TheProgramsGivenTheRealFolderOnTheirCommandLineRefuseItAloud) {
    const QString remoteAdvice =
        "Please start Korvalt Remote through a link to that folder whose name is UTF-8 text, or tell the pool's "
        "organiser.";
    const struct {
        const char* name;
        const char* program;
        QByteArray path;
        QList<QByteArray> arguments;
        QByteArray cwd;
        QStringList expected;  // lines the program prints, in order
    } runs[] = {
        {"kvpool, the full path",
         KV_KVPOOL_PATH,
         KV_KVPOOL_PATH,
         {real + "/office.kv"},
         base,
         {Printed("kvpool", NotUtf8(Shown(real + "/office.kv"))), "kvpool: open pool Untitled.kv"}},
        {"kvpool, a path from the folder above",
         KV_KVPOOL_PATH,
         KV_KVPOOL_PATH,
         {"off\xe9/office.kv"},
         team,
         {Printed("kvpool", NotUtf8("off\\xE9/office.kv")), "kvpool: open pool Untitled.kv"}},
        {"kvpool, started in the folder",
         KV_KVPOOL_PATH,
         KV_KVPOOL_PATH,
         {"office.kv"},
         real,
         {Printed("kvpool", NotUtf8(Shown(real + "/office.kv"))), "kvpool: open pool Untitled.kv"}},
        {"kvpool, through the link",
         KV_KVPOOL_PATH,
         KV_KVPOOL_PATH,
         {link + "/office.kv"},
         base,
         {"kvpool: open pool " + Decoded(link) + "/office.kv"}},
        {"kvremote, the full path",
         KV_KVREMOTE_PATH,
         KV_KVREMOTE_PATH,
         {real + "/pool"},
         base,
         {Printed("kvremote", NotUtf8(Shown(real + "/pool"), "folder", remoteAdvice)), "kvremote: NO POOL LOADED"}},
        {"kvremote, through the link",
         KV_KVREMOTE_PATH,
         KV_KVREMOTE_PATH,
         {link + "/pool"},
         base,
         {"kvremote: Office Pool"}},
        {"kvfileup, the full path",
         KV_KVFILEUP_PATH,
         KV_KVFILEUP_PATH,
         {real + "/old.kv"},
         base,
         {Printed("kvfileup", NotUtf8(Shown(real + "/old.kv"))), "kvfileup: Korvalt File Upgrade Wizard - Welcome"}},
        {"kvfileup, through the link",
         KV_KVFILEUP_PATH,
         KV_KVFILEUP_PATH,
         {link + "/old.kv"},
         base,
         {"kvfileup: Korvalt File Upgrade Wizard - Welcome"}},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.name);
        const std::unique_ptr<FolderWatch> watch = WatchTwin();
        const BytesRun ran = RunWithBytes(run.path, run.arguments, run.cwd, Environment());
        EXPECT_EQ(ran.exitCode, 0) << ran.output.toStdString();
        const QString program = QString(run.program).section('/', -1) + ": ";
        QStringList lines = ran.output.split('\n').filter(QRegularExpression("^" + program));
        lines.removeIf([](const QString& line) { return line.contains(": data folder "); });
        EXPECT_EQ(lines, run.expected) << ran.output.toStdString();
        test::ExpectUntouched(*watch);
        ExpectFilesUnchanged();
    }
}

// Each chooser answering with the real folder's name as the desktop decodes it (which is the
// lookalike's): File > Open and Save As of the pool manager, the players' program's Open Pool
// File, the upgrade wizard's Browse. The name is refused aloud, naming it by its bytes, the chooser
// is asked again (cancelled here), and nothing of the lookalike is read or written.
TEST_F(LookalikeFolderTest, AChoosersDecodedNameIsRefusedAndAskedAgain) {
    // A command of the pool manager's on a new pool; the pool's path afterwards.
    const auto pool = [](const std::function<void(PoolCommands&)>& command) {
        return [command](FakeUserInterface& ui) {
            AppContext ctx(ui);
            CorePoolSession session(ctx);
            PoolCommands commands(ctx, session);
            commands.New();
            command(commands);
            return ctx.pool.PoolPath;
        };
    };
    const struct {
        const char* name;
        QByteArray chosen;                                  // the file whose name the chooser gives, decoded
        std::function<QString(FakeUserInterface&)> choose;  // what the program has afterwards
        QString kept;
    } doors[] = {
        {"kvpool File > Open", "/office.kv", pool([](PoolCommands& c) { c.Open(); }), "Untitled.kv"},
        {"kvpool File > Save As", "/office.kv", pool([](PoolCommands& c) { c.SaveFileAs(); }), "Untitled.kv"},
        {"kvremote Open Pool File", "/pool/network.dat",
         [&](FakeUserInterface& ui) {
             AppContext ctx(ui, kProgramNameRemote);
             remote::RemoteState state;
             state.ProgramFolder = QString::fromUtf8(base) + "/";
             remote::RemoteCommands commands(ctx, state);
             commands.OpenRemotePoolFile();
             return state.PoolPath + (state.PoolLoaded ? " loaded" : " none");
         },
         " none"},
        // The wizard's Browse refuses once; its input box keeps what it held.
        {"kvfileup Browse", "/old.kv",
         [&](FakeUserInterface& ui) {
             const std::unique_ptr<upgrade::frmWizard> wizard = WizardOnItsInputStep(ui);
             wizard->findChild<QPushButton*>("cmdInput")->click();
             return wizard->findChild<QLineEdit*>("txtInput")->text();
         },
         ""},
    };
    for (const auto& door : doors) {
        SCOPED_TRACE(door.name);
        const std::unique_ptr<FolderWatch> watch = WatchTwin();
        FakeUserInterface ui;
        ui.QueuePath(Decoded(real + door.chosen));
        if (!QString(door.name).startsWith("kvfileup")) ui.QueuePath("");
        EXPECT_EQ(door.choose(ui), door.kept);
        EXPECT_EQ(ui.BoxTexts(), QStringList{ReplacedBytes(Shown(twin + door.chosen))});
        ui.ExpectQueuesEmpty();
        test::ExpectUntouched(*watch);
        ExpectFilesUnchanged();
    }
}

// A path the pool manager kept from an earlier run, as the settings file holds it decoded: a recent
// file, a pool of the organizer and the startup file. Each is refused aloud, naming it by its
// bytes, and the lookalike's pool is not read.
TEST_F(LookalikeFolderTest, AKeptPathsDecodedNameIsRefused) {
    const QString office = Decoded(real + "/office.kv");
    const struct {
        const char* name;
        std::function<void(AppContext&, PoolCommands&)> open;
    } kept[] = {
        {"a recent file",
         [&](AppContext& ctx, PoolCommands& commands) {
             ctx.settings.RecentFile1 = office;
             commands.RecentFilesFromSettings();
             commands.OpenRecent(0);
         }},
        {"a pool of the organizer", [&](AppContext&, PoolCommands& commands) { commands.OpenOrganizerPool(office); }},
        {"the startup file",
         [&](AppContext& ctx, PoolCommands& commands) {
             ctx.settings.StartupFile = office;
             commands.OpenStartupFile({});
             ctx.iface.ShowMessage(commands.StartFileRefusal);  // as the start-up shows it
         }},
    };
    for (const auto& k : kept) {
        SCOPED_TRACE(k.name);
        const std::unique_ptr<FolderWatch> watch = WatchTwin();
        FakeUserInterface ui;
        AppContext ctx(ui);
        CorePoolSession session(ctx);
        PoolCommands commands(ctx, session);
        commands.New();
        k.open(ctx, commands);
        EXPECT_EQ(ctx.pool.PoolPath, "Untitled.kv");
        EXPECT_EQ(ui.BoxTexts(), QStringList{ReplacedBytes(Shown(twin + "/office.kv"))});
        test::ExpectUntouched(*watch);
        ExpectFilesUnchanged();
    }
}

// The desktop's chooser itself: a folder it lists whose name it cannot show as it is (the real
// one, and its lookalike) is named under its list by its bytes with what to do; entering either
// is refused there, naming it, and the chooser stays in the folder it showed.
TEST_F(LookalikeFolderTest, TheQtChooserNamesWhatItCannotShowAndDoesNotEnterIt) {
    EXPECT_EQ(UnnamableEntriesNote(Decoded(team)),
              "Not shown here, and not to be chosen, because their names are not UTF-8 text or hold U+FFFD: off\\xE9, "
              "off\\xEF\\xBF\\xBD.  To open one, rename it, or reach it through a link whose name is UTF-8 text.");
    EXPECT_EQ(UnnamableEntriesNote(Decoded(real)), QString());
    EXPECT_EQ(ChooserRefusal(Decoded(twin), true), ReplacedBytes(Shown(twin), "folder"));
    EXPECT_EQ(ChooserRefusal(Decoded(link), true), QString());

    QtUserInterface ui;
    QString note, refusal, stayed;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        // The chooser is closed whatever it shows, so that the test goes on.
        const auto* label = dialog->findChild<QLabel*>("LAB_ChooserNote");
        note = label ? label->text() : "(no note)";
        // The user opens the folder the list shows for the real one.
        dialog->setDirectory(Decoded(twin));
        Q_EMIT dialog->directoryEntered(Decoded(twin));
        refusal = label ? label->text() : "(no note)";
        stayed = dialog->directory().absolutePath();
        dialog->reject();
    });
    EXPECT_EQ(ui.OpenFileDialog(nullptr, {{"Pool Files", "*.kv"}}, "File Open", Decoded(team)), QString());
    EXPECT_EQ(note, UnnamableEntriesNote(Decoded(team)));
    EXPECT_EQ(refusal, ReplacedBytes(Shown(twin), "folder"));
    EXPECT_EQ(stayed, Decoded(team));
    ExpectFilesUnchanged();
}

// The chooser as the user drives it: a folder typed into its name box and entered with Return is
// judged as one opened from the list (its note given, and the folder it stays in when the next is
// refused), and its list holds no name it could only show decoded: neither the real folder, whose
// name would show as its lookalike's, nor the lookalike.
TEST_F(LookalikeFolderTest, TheQtChoosersListHoldsNoDecodedNameWhereverItWasOpened) {
    QtUserInterface ui;
    QString note, refusal, stayed;
    QStringList listed;
    bool loaded = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        const auto* label = dialog->findChild<QLabel*>("LAB_ChooserNote");
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        auto* files = dialog->findChild<QTreeView*>("treeView");
        auto* model = dialog->findChild<QFileSystemModel*>();
        if (label && name && files && model) {
            // The user types the team folder and presses Return.
            name->setText(Decoded(team));
            QTest::keyClick(name, Qt::Key_Return);
            note = label->text();
            const QModelIndex teamIndex = model->index(Decoded(team));
            loaded = test::WaitUntil([&] { return model->rowCount(teamIndex) >= 2; });
            for (int row = 0; row < files->model()->rowCount(files->rootIndex()); ++row)
                listed << files->model()->index(row, 0, files->rootIndex()).data().toString();
            // Then the lookalike, typed whole: refused, and the chooser stays in the team folder.
            name->setText(Decoded(twin));
            QTest::keyClick(name, Qt::Key_Return);
            refusal = label->text();
            stayed = dialog->directory().absolutePath();
        }
        dialog->reject();
    });
    const std::unique_ptr<FolderWatch> watch = WatchTwin();
    EXPECT_EQ(ui.OpenFileDialog(nullptr, {{"Pool Files", "*.kv"}}, "File Open", Decoded(base)), QString());
    EXPECT_EQ(note, UnnamableEntriesNote(Decoded(team)));
    ASSERT_TRUE(loaded);
    listed.sort();
    EXPECT_EQ(listed, QStringList{"offlink"});
    EXPECT_EQ(refusal, ReplacedBytes(Shown(twin), "folder"));
    EXPECT_EQ(stayed, Decoded(team));
    test::ExpectUntouched(*watch);
    ExpectFilesUnchanged();
}

// A whole path into the lookalike typed (or pasted) into the name box and entered with Return, in
// the open and the save chooser: refused there, naming it, and the chooser stays in the folder it
// showed; it never goes to another folder without a word.
TEST_F(LookalikeFolderTest, ATypedPathIntoTheLookalikeIsRefusedWhereItWasTyped) {
    const QString typed = Decoded(twin) + "/office.kv";
    for (const bool save : {false, true}) {
        SCOPED_TRACE(save ? "Save As" : "Open");
        QtUserInterface ui;
        QString refusal = "(not reached)", stayed;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            const auto* label = dialog->findChild<QLabel*>("LAB_ChooserNote");
            auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
            if (label && name) {
                name->setText(typed);
                QTest::keyClick(name, Qt::Key_Return);
                refusal = label->text();
                stayed = dialog->directory().absolutePath();
            }
            dialog->reject();
        });
        const QList<FileFilter> filters{{"Pool Files", "*.kv"}};
        const QString chosen = save ? ui.SaveFileDialog(nullptr, filters, "Save File As", Decoded(team), true)
                                    : ui.OpenFileDialog(nullptr, filters, "File Open", Decoded(team));
        EXPECT_EQ(chosen, QString());
        EXPECT_EQ(refusal, ReplacedBytes(Shown(twin + "/office.kv")));
        EXPECT_EQ(stayed, Decoded(team));
    }
    ExpectFilesUnchanged();
}

// The organiser's own link to the pool in the real folder (~/pools/desk.kv): File > Save writes
// the real file, by the bytes of the link's target, with the lookalike there and without it.
TEST_F(LookalikeFolderTest, SaveThroughALinkWritesTheRealFile) {
    const QByteArray desk = base + "/home/desk.kv";
    ASSERT_EQ(::symlink((real + "/office.kv").constData(), desk.constData()), 0);
    for (const bool withTwin : {true, false}) {
        SCOPED_TRACE(withTwin ? "with the lookalike" : "without it");
        if (!withTwin) RemoveTwin();
        std::unique_ptr<FolderWatch> watch = withTwin ? WatchTwin() : nullptr;
        FakeUserInterface ui;
        AppContext ctx(ui);
        CorePoolSession session(ctx);
        PoolCommands commands(ctx, session);
        session.SetPoolPath(Decoded(desk));
        ASSERT_TRUE(session.LoadPoolFile());
        EXPECT_EQ(ctx.pool.Setup.TourneyName.Trimmed(), withTwin ? "Office Pool" : "Office Pool, saved");
        const QString name = withTwin ? "Office Pool, saved" : "Office Pool, saved again";
        ctx.pool.Setup.TourneyName.Set(name);
        session.SetPoolChanged(true);
        EXPECT_TRUE(commands.SavePool());
        EXPECT_EQ(ui.BoxTexts(), QStringList());
        // The real file holds the save; the link is still the link.
        FakeUserInterface readerUi;
        AppContext reader(readerUi);
        placed[real + "/office.kv"] = ReadBytesAt(real + "/office.kv");
        ASSERT_TRUE(LoadPoolFile(reader, Decoded(desk)));
        EXPECT_EQ(reader.pool.Setup.TourneyName.Trimmed(), name);
        struct stat st {};
        ASSERT_EQ(::lstat(desk.constData(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode));
        if (watch) {
            test::ExpectUntouched(*watch);
        }
        ExpectFilesUnchanged();
    }
}

// A path pasted into a path box stays as it was pasted: a folder whose name was written with its
// accent apart (decomposed) is not taken for the folder of the composed name beside it. Deploy via
// Network's folder box, which keeps the pool's code page, refuses the decomposed accent aloud
// rather than composing it into the other folder's name; a path box of the upgrade wizard takes
// it as it is; a path holding U+FFFD is refused aloud by both, naming it.
TEST_F(LookalikeFolderTest, APastedPathIsNeverComposed) {
    const QString decomposed = Decoded(team) + "/cafe" + QChar(0x0301);
    const QString composed = Decoded(team) + "/caf" + QChar(0x00E9);
    ASSERT_TRUE(QDir().mkpath(decomposed));
    ASSERT_TRUE(QDir().mkpath(composed));
    {
        SCOPED_TRACE("Deploy via Network's folder box");
        FakeUserInterface ui;
        AppContext ctx(ui);
        Browser browser(ctx, Decoded(team));
        const QString proposed = browser.PathName->text();
        browser.PathName->selectAll();
        EnterIntoBox(browser.PathName, decomposed);
        EXPECT_EQ(browser.PathName->text(), proposed);
        ASSERT_EQ(ui.Boxes().size(), 1);
        EXPECT_TRUE(ui.LastBox().text.startsWith("The text \"cafe[U+0301]\" was not entered"))
            << ui.LastBox().text.toStdString();
        browser.PathName->selectAll();
        EXPECT_FALSE(EnterIntoBox(browser.PathName, Decoded(twin)));
        EXPECT_EQ(ui.BoxTexts().last(), ReplacedBytes(Shown(twin)));
        browser.BUT_Ok->click();
        EXPECT_EQ(ctx.pool.Setup.NetworkFolder.Text().trimmed(), proposed + "/");
    }
    {
        SCOPED_TRACE("the upgrade wizard's input box");
        FakeUserInterface ui;
        const std::unique_ptr<upgrade::frmWizard> wizard = WizardOnItsInputStep(ui);
        auto* input = wizard->findChild<QLineEdit*>("txtInput");
        EXPECT_TRUE(EnterIntoBox(input, decomposed + "/old.kv"));
        EXPECT_EQ(input->text(), decomposed + "/old.kv");
        input->clear();
        EXPECT_FALSE(EnterIntoBox(input, Decoded(real) + "/old.kv"));
        EXPECT_EQ(input->text(), QString());
        EXPECT_EQ(ui.BoxTexts(), QStringList{ReplacedBytes(Shown(twin + "/old.kv"))});
    }
    {
        SCOPED_TRACE("a path box, composed text elsewhere");
        PathBox box;
        EXPECT_TRUE(EnterIntoBox(&box, decomposed));
        EXPECT_EQ(box.text(), decomposed);
        QLineEdit plain;
        EXPECT_TRUE(EnterIntoBox(&plain, decomposed));
        EXPECT_EQ(plain.text(), composed);
    }
    ExpectFilesUnchanged();
}

// Deploy via Network run by the pool manager started from the real folder, with the players'
// program beside it: the check of the remote tools says the folder's name is the cause, not a
// missing installation.
TEST_F(LookalikeFolderTest, TheRemoteToolsCheckFromTheRealFolderSaysTheTrueCause) {
    const QByteArray probe = real + "/remote_tools_probe";
    PlaceBytes(probe, test::ReadAll(KV_REMOTE_TOOLS_PROBE));
    ASSERT_EQ(::chmod(probe.constData(), 0755), 0);
    PlaceBytes(real + "/kvremote", test::ReadAll(KV_KVREMOTE_PATH));
    const std::unique_ptr<FolderWatch> watch = WatchTwin();
    const BytesRun ran = RunWithBytes(probe, {}, base, Environment());
    EXPECT_EQ(ran.output.split('\n', Qt::SkipEmptyParts),
              (QStringList{"box: The Korvalt Pro Remote tools lie in the folder Korvalt Pro was started from, which it "
                           "cannot use.  " +
                               QString(NotUtf8(Shown(real), "folder",
                                               "Please start Korvalt Pro through a link to that folder whose name is "
                                               "UTF-8 text, or rename the folder."))
                                   .replace('\n', "\\n"),
                           "failed"}));
    test::ExpectUntouched(*watch);
    // Through the link the check passes.
    const BytesRun linked = RunWithBytes(link + "/remote_tools_probe", {}, base, Environment());
    EXPECT_EQ(linked.output.split('\n', Qt::SkipEmptyParts), QStringList{"ok"});
}

// Each program copied into the real folder and started there by its path, in a session that makes
// Qt ask for plugins by name. Qt takes its own decoded name of the program file for where the
// program lies and adds that folder to the plugin folders: the lookalike, where its program file is
// a link, gives the folder the link leads to, and without the lookalike the name reaches nothing
// and Qt takes the current folder. Neither is searched for plugins, and no plugin of the player's
// there runs.
TEST_F(LookalikeFolderTest, NoPluginIsTakenFromWhereTheDecodedProgramNameLeads) {
    const QStringList pluginFolders = {"platforms",    "platformthemes", "platforminputcontexts", "styles",
                                       "imageformats", "iconengines",    "printsupport"};
    const auto plant = [&](const QByteArray& at) {
        for (const QString& sub : pluginFolders) {
            const QByteArray into = at + "/" + QFile::encodeName(sub);
            ASSERT_EQ(::mkdir(into.constData(), 0755), 0) << into.constData();
            ASSERT_TRUE(WriteBytesAt(into + "/libkvmarker.so",
                                     test::ReadAll(QStringLiteral(KV_MARKER_PLUGINS) + "/" + sub + "/libkvmarker.so")));
        }
    };
    const QByteArray theirs = base + "/theirs";
    const QByteArray markers = base + "/markers";
    for (const QByteArray& made : {theirs, markers}) ASSERT_EQ(::mkdir(made.constData(), 0755), 0);
    plant(theirs);
    plant(team);
    QList<QByteArray> env = Environment();
    env.removeIf([](const QByteArray& e) { return e.startsWith("QT_QPA_PLATFORM="); });
    env << "QT_QPA_PLATFORM=wayland;offscreen"
        << "QT_IM_MODULE=fcitx"
        << "QT_STYLE_OVERRIDE=breeze"
        << "QT_DEBUG_PLUGINS=1"
        << "KV_MARKER_DIR=" + markers;
    for (const char* program : {KV_KVREMOTE_PATH, KV_KVPOOL_PATH, KV_KVFILEUP_PATH}) {
        const QByteArray name = QFile::encodeName(QFileInfo(program).fileName());
        const QByteArray copy = real + "/" + name;
        PlaceBytes(copy, test::ReadAll(program));
        ASSERT_EQ(::chmod(copy.constData(), 0755), 0);
        ASSERT_TRUE(WriteBytesAt(theirs + "/" + name, "#!/bin/sh\n"));
        ASSERT_EQ(::symlink((theirs + "/" + name).constData(), (twin + "/" + name).constData()), 0);
    }
    for (const bool withTwin : {true, false}) {
        if (!withTwin) {
            for (const char* program : {KV_KVREMOTE_PATH, KV_KVPOOL_PATH, KV_KVFILEUP_PATH})
                ASSERT_EQ(::unlink((twin + "/" + QFile::encodeName(QFileInfo(program).fileName())).constData()), 0);
            RemoveTwin();
        }
        for (const char* program : {KV_KVREMOTE_PATH, KV_KVPOOL_PATH, KV_KVFILEUP_PATH}) {
            const QByteArray name = QFile::encodeName(QFileInfo(program).fileName());
            SCOPED_TRACE(name.toStdString() + (withTwin ? ", with the lookalike" : ", without it"));
            const BytesRun ran = RunWithBytes(real + "/" + name, {}, team, env);
            EXPECT_EQ(ran.exitCode, 0) << ran.output.right(3000).toStdString();
            EXPECT_TRUE(ran.output.contains(QString::fromLatin1(name) + ": ")) << ran.output.right(3000).toStdString();
            static const QRegularExpression checking(R"re(checking directory path "([^"]*)")re");
            for (auto m = checking.globalMatch(ran.output); m.hasNext();) {
                const QString searched = m.next().captured(1);
                EXPECT_FALSE(searched.startsWith(Decoded(theirs)) || searched.startsWith(Decoded(team) + "/") ||
                             searched.startsWith(Decoded(twin)))
                    << searched.toStdString();
            }
            EXPECT_EQ(test::FolderEntries(Decoded(markers)), QStringList());
        }
    }
}

}  // namespace
}  // namespace kv
