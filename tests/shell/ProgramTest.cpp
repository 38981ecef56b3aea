#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSettings>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>

#include "FakeUserInterface.h"
#include "TestSupport.h"
#include "board/ui/BoardWidget.h"
#include "core/AppContext.h"
#include "core/PoolFile.h"
#include "platform/DataFolders.h"
#include "shell/Preferences.h"
#include "shell/ui/Program.h"
#include "shell/ui/SmallWindows.h"
#include "shell/ui/frmMain.h"

namespace kv {
namespace {

using test::FakeUserInterface;
using test::TempFolder;

// Writes a real pool file through the program's own writer.
QString WritePool(const QString& path, const QString& tourney) {
    FakeUserInterface ui;
    AppContext ctx(ui);
    NewPool(ctx);
    ctx.pool.Setup.TourneyName.Set(tourney);
    ctx.pool.PoolPath = path;
    EXPECT_TRUE(SavePoolFile(ctx));
    return path;
}

class ProgramTest : public ::testing::Test {
protected:
    TempFolder folder;
    FakeUserInterface ui;
    QStringList modalWindows;
    std::unique_ptr<Program> program;

    // A program whose modal windows are recorded and closed at once; the splash timer never
    // fires by itself.
    Program& Make(std::function<int(QDialog*)> modal = {}) {
        Program::Options o;
        o.splashDelayMs = 3600 * 1000;
        o.userSettingsPath = folder.Path("config/kvpool.ini");
        o.machineSettingsPath = folder.Path("machine/kvpool.ini");
        o.olderSettingsFolder = folder.Path("windows");
        o.random = [] { return 0.0; };
        o.showModal = modal ? modal : [this](QDialog* d) {
            modalWindows << d->objectName();
            d->open();
            d->reject();
            return 0;
        };
        program = std::make_unique<Program>(ui, o);
        return *program;
    }
    void StoreSetting(const QString& name, const QString& value) {
        QSettings s(folder.Path("config/kvpool.ini"), QSettings::IniFormat);
        s.setValue(SettingsKey() + '/' + name, value);
    }
    // Main, then the splash timer's work at once.
    void Start(const QString& commandLine) {
        ASSERT_TRUE(program->Main(commandLine));
        ASSERT_TRUE(program->SplashWindow());
        program->SplashWindow()->STart_Timer.stop();
        program->InitializeProgram();
        ASSERT_TRUE(program->MainWindow());
    }
    QString Panel(int n) {
        return program->MainWindow()->findChild<QLabel*>(QString("Panel%1").arg(n))->text();
    }
};

TEST_F(ProgramTest, FirstRunOpensThePoolOnTheCommandLineAndWelcomes) {
    const QString pool = WritePool(folder.Path("office.kv"), "Office Pool");
    Make();
    Start(pool);
    EXPECT_EQ(program->Context().pool.PoolPath, pool);
    EXPECT_EQ(program->Context().pool.Setup.TourneyName.Trimmed(), "Office Pool");
    EXPECT_EQ(modalWindows, QStringList{"Welcome"});
    EXPECT_FALSE(program->TipsShown);
    EXPECT_EQ(program->StartMode, "A");
    EXPECT_EQ(program->SplashWindow(), nullptr);
    EXPECT_EQ(program->MainWindow()->windowTitle(), "Korvalt Pro - Office Pool");
    EXPECT_EQ(program->Commands().RecentFiles()[0], "");  // start-up does not touch the recent files
    EXPECT_TRUE(ui.Boxes().isEmpty());
    EXPECT_EQ(ui.MousePointer(), PointerDefault);
    EXPECT_EQ(ui.statusTexts.last(), qMakePair(1, QString(" Ready")));
}

TEST_F(ProgramTest, LaterRunShowsTheTipUnlessTurnedOff) {
    StoreSetting("First Time", "N");
    Make();
    Start("");
    EXPECT_EQ(modalWindows, QStringList{"Tips"});
    EXPECT_EQ(program->Context().pool.PoolPath, QString(kUntitledPool));

    StoreSetting("Tip Of The Day", "N");
    modalWindows.clear();
    program.reset();
    Make();
    Start("");
    EXPECT_TRUE(modalWindows.isEmpty());
}

TEST_F(ProgramTest, RemotePicksFileOnTheCommandLineIsRefusedAndStartUpGoesOn) {
    const QString startup = WritePool(folder.Path("startup.kv"), "Startup Pool");
    StoreSetting("Startup File", startup);
    StoreSetting("Startup File Index", "1");  // without its organizer entry the file is dropped
    Make();
    Start(folder.Path("PICK0001.KVP"));
    ASSERT_EQ(ui.Boxes().size(), 1);
    EXPECT_EQ(ui.LastBox().title, "Korvalt Pro Message");
    EXPECT_EQ(ui.LastBox().icon, BoxIcon::Critical);
    EXPECT_TRUE(ui.LastBox().text.startsWith("You cannot directly load Korvalt Pro 2002 Remote picks files"));
    EXPECT_TRUE(program->CommandLineFile.isEmpty());
    EXPECT_EQ(program->Context().pool.PoolPath, startup);
}

TEST_F(ProgramTest, MissingTemplatesFileEndsTheProgramBeforeAnythingElse) {
    const QByteArray saved = qgetenv("KV_DATA_DIR");
    qputenv("KV_DATA_DIR", folder.Path("empty-data").toUtf8());
    Make();
    EXPECT_FALSE(program->Main(""));
    qputenv("KV_DATA_DIR", saved);
    EXPECT_EQ(program->SplashWindow(), nullptr);
    EXPECT_EQ(program->MainWindow(), nullptr);
    EXPECT_FALSE(QFile::exists(folder.Path("config/kvpool.ini")));
    ASSERT_EQ(ui.Boxes().size(), 1);
    EXPECT_EQ(ui.LastBox().text,
              "The templates definition file was not found so the program cannot continue.\r\n\r\nPlease re-install "
              "Korvalt Pro.");
}

// A missing start file is not found; a folder, FIFO or device under its name is said to be one.
TEST_F(ProgramTest, StartFileNotFoundOrNotAFile) {
    struct Case {
        QString name;
        QString message;
    };
    ASSERT_TRUE(test::PlantTrap(folder.Path("fifo.kv"), test::Trap::Fifo));
    ASSERT_TRUE(test::PlantTrap(folder.Path("zeros.kv"), test::Trap::EndlessDevice));
    const Case cases[] = {
        {folder.Path("gone"), folder.Path("gone") + " was not found."},
        {folder.Path(), folder.Path() + " is a folder, not a file."},
        {folder.Path("fifo.kv"), folder.Path("fifo.kv") + " is a FIFO (named pipe), not a file."},
        {folder.Path("fifo"), folder.Path("fifo.kv") + " is a FIFO (named pipe), not a file."},
        {folder.Path("zeros.kv"), folder.Path("zeros.kv") + " is a device, not a file."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        FakeUserInterface u;
        Program::Options o;
        o.splashDelayMs = 3600 * 1000;
        o.userSettingsPath = folder.Path("config/kvpool.ini");
        o.machineSettingsPath = folder.Path("machine/kvpool.ini");
        o.showModal = [](QDialog* d) {
            d->open();
            d->reject();
            return 0;
        };
        Program p(u, o);
        ASSERT_TRUE(p.Main(c.name));
        p.SplashWindow()->STart_Timer.stop();
        p.InitializeProgram();
        ASSERT_EQ(u.Boxes().size(), 1);
        EXPECT_EQ(u.LastBox().text, c.message);
        EXPECT_EQ(u.LastBox().icon, BoxIcon::Information);
        EXPECT_EQ(p.Context().pool.PoolPath, QString(kUntitledPool));
    }
}

// The splash timer runs the rest of the start-up, never inside Main (a timer due at once included),
// and the splash window goes only after its timer's handler has returned.
TEST_F(ProgramTest, SplashTimerRunsTheRestOfTheStartUp) {
    Program::Options o;
    o.splashDelayMs = 0;
    o.userSettingsPath = folder.Path("config/kvpool.ini");
    o.machineSettingsPath = folder.Path("machine/kvpool.ini");
    o.showModal = [](QDialog* d) {
        d->open();
        d->reject();
        return 0;
    };
    bool started = false;
    o.started = [&] { started = true; };
    Program p(ui, o);
    ASSERT_TRUE(p.Main(""));
    EXPECT_EQ(p.MainWindow(), nullptr);
    ASSERT_TRUE(test::WaitUntil([&] { return started; }));
    EXPECT_TRUE(p.MainWindow()->isVisible());
}

TEST_F(ProgramTest, NormalCloseStoresPlacementAndPreferences) {
    StoreSetting("MDI State", "0");
    StoreSetting("MDI Width", "9000");
    Make();
    Start("");
    frmMain* w = program->MainWindow();
    ASSERT_TRUE(w->isVisible());
    EXPECT_EQ(w->width(), 600);
    // View > Tool Bar turns the toolbar off, and the choice is kept.
    w->Item("MNU_View_Toolbar")->trigger();
    EXPECT_FALSE(w->findChild<QToolBar*>("Toolbar")->isVisible());
    EXPECT_TRUE(w->close());
    QSettings s(folder.Path("config/kvpool.ini"), QSettings::IniFormat);
    EXPECT_EQ(s.value(SettingsKey() + "/First Time").toString(), "N");
    EXPECT_EQ(s.value(SettingsKey() + "/Tool Bar").toString(), "N");
    EXPECT_EQ(s.value(SettingsKey() + "/MDI State").toString(), "0");
    EXPECT_EQ(s.value(SettingsKey() + "/MDI Width").toString(), "9000");
    QSettings m(folder.Path("machine/kvpool.ini"), QSettings::IniFormat);
    EXPECT_EQ(m.value(ProductKey() + "/VersionLetter").toString(), "a");
}

// Preferences and the recent files are written as they change: a run that ends without its close
// (killed, crashed) keeps them, and the next start does not greet the user as new again.
TEST_F(ProgramTest, PreferencesAndRecentFilesOutliveARunThatDoesNotClose) {
    const QString pool = WritePool(folder.Path("office.kv"), "Office Pool");
    Make();
    Start("");
    ASSERT_EQ(modalWindows, QStringList{"Welcome"});
    frmMain* w = program->MainWindow();
    w->Item("MNU_View_Toolbar")->trigger();
    ui.QueuePath(pool);
    w->Item("MNU_Game_Open")->trigger();
    ASSERT_EQ(program->Context().pool.PoolPath, pool);
    QApplication::processEvents();
    {
        // On the disk while the program still runs.
        QSettings s(folder.Path("config/kvpool.ini"), QSettings::IniFormat);
        EXPECT_EQ(s.value(SettingsKey() + "/Tool Bar").toString(), "N");
        EXPECT_EQ(s.value(SettingsKey() + "/Recent File1").toString(), pool);
        EXPECT_EQ(s.value(SettingsKey() + "/First Time").toString(), "N");
    }
    // The run ends without the main window's close.
    program.reset();
    modalWindows.clear();
    Make();
    Start("");
    EXPECT_EQ(modalWindows, QStringList{"Tips"});
    EXPECT_FALSE(program->MainWindow()->findChild<QToolBar*>("Toolbar")->isVisible());
    EXPECT_EQ(program->Commands().RecentFiles()[0], pool);
    EXPECT_EQ(program->MainWindow()->Item("mnuSelect(0)")->text(), "&1 " + pool);
}

// The tip opens centred on the main window and stays so while that window is placed and sized,
// as the desktop does once the window is shown.
TEST_F(ProgramTest, TheTipOfTheDayStaysCentredOnTheMainWindow) {
    StoreSetting("First Time", "N");
    StoreSetting("MDI State", "0");
    QList<QPoint> offsets;
    QPoint moved;
    Make([&](QDialog* d) {
        modalWindows << d->objectName();
        d->open();
        QWidget* main = d->parentWidget()->window();
        offsets << d->frameGeometry().center() - main->frameGeometry().center();
        const QPoint before = main->frameGeometry().center();
        main->setGeometry(main->geometry().adjusted(60, 40, -100, -80));
        QApplication::processEvents();
        moved = main->frameGeometry().center() - before;
        offsets << d->frameGeometry().center() - main->frameGeometry().center();
        d->reject();
        return 0;
    });
    Start("");
    ASSERT_EQ(modalWindows, QStringList{"Tips"});
    ASSERT_EQ(offsets.size(), 2);
    ASSERT_GT(moved.manhattanLength(), 10);  // the main window did move
    for (const QPoint& offset : offsets) EXPECT_LE(offset.manhattanLength(), 2) << offset.x() << "," << offset.y();
}

// The autosave of an untitled pool goes through the main window's own player commands: the third
// New Player asks for a name and writes the pool there.
TEST_F(ProgramTest, AutosaveOfAnUntitledPoolAsksForANameAndWritesThePool) {
    StoreSetting("First Time", "N");
    StoreSetting("Tip Of The Day", "N");
    StoreSetting("Autosave", "Y");
    StoreSetting("Autosave Players", "3");
    StoreSetting("AutoSave Warn", "N");
    int added = 0;
    Make([&](QDialog* d) {
        if (d->objectName() != "PlayerA") {
            modalWindows << d->objectName();
            return 0;
        }
        d->open();
        d->findChild<QLineEdit*>("PlayerID")->setText("Player " + QString::number(++added));
        d->findChild<QPushButton*>("BUT_Ok")->click();
        return d->result();
    });
    Start("");
    frmMain* w = program->MainWindow();
    QAction* newPlayer = w->Item("MNU_Players_New");
    ASSERT_TRUE(newPlayer->isEnabled());
    newPlayer->trigger();
    newPlayer->trigger();
    EXPECT_TRUE(ui.Boxes().isEmpty());
    const QString path = folder.Path("auto.kv");
    ui.QueuePath(path);
    newPlayer->trigger();
    ASSERT_EQ(ui.Boxes().size(), 1);
    EXPECT_TRUE(ui.LastBox().text.startsWith("Based on your settings, it is now time to AUTOSAVE your pool."));
    EXPECT_EQ(ui.lastChooserTitle, "Save File As");
    EXPECT_EQ(program->Context().pool.PoolPath, path);
    EXPECT_EQ(test::ReadAll(path).size(), 35000 + 3 * 500);
    EXPECT_FALSE(program->Context().pool.PoolChanged);
    EXPECT_EQ(program->Context().files.PlayersAddedSinceSave, 0);
    EXPECT_TRUE(modalWindows.isEmpty());
    ui.ExpectQueuesEmpty();
}

// The caption names the open pool after start-up, New, Open, Save As and Close.
TEST_F(ProgramTest, CaptionNamesTheOpenPool) {
    StoreSetting("First Time", "N");
    StoreSetting("Tip Of The Day", "N");
    const QString office = WritePool(folder.Path("office.kv"), "Office Pool");
    const QString family = WritePool(folder.Path("family.kv"), "Family Pool");
    Make();
    Start(office);
    frmMain* w = program->MainWindow();
    EXPECT_EQ(w->windowTitle(), "Korvalt Pro - Office Pool");

    w->Item("MNU_Game_New")->trigger();
    const QString fresh = "Korvalt Pro - " + program->Context().pool.Setup.TourneyName.Trimmed();
    EXPECT_TRUE(fresh.endsWith(" Tournament"));
    EXPECT_EQ(w->windowTitle(), fresh);

    ui.QueuePath(family);
    w->Item("MNU_Game_Open")->trigger();
    EXPECT_EQ(w->windowTitle(), "Korvalt Pro - Family Pool");

    ui.QueuePath(folder.Path("copy.kv"));
    w->Item("MNU_Game_SaveAs")->trigger();
    EXPECT_EQ(program->Context().pool.PoolPath, folder.Path("copy.kv"));
    EXPECT_EQ(w->windowTitle(), "Korvalt Pro - Family Pool");

    w->Item("MNU_Game_Close")->trigger();
    EXPECT_EQ(w->windowTitle(), fresh);
    EXPECT_TRUE(ui.Boxes().isEmpty());
    ui.ExpectQueuesEmpty();
}

// Pick Verification on a pool without players says so and opens nothing.
TEST_F(ProgramTest, PickVerificationWithoutPlayersSaysSo) {
    StoreSetting("First Time", "N");
    StoreSetting("Tip Of The Day", "N");
    Make();
    Start("");
    frmMain* w = program->MainWindow();
    QAction* verify = w->Item("MNU_Tools_Pick_Verify");
    ASSERT_TRUE(verify->isEnabled());
    verify->trigger();
    ASSERT_EQ(ui.Boxes().size(), 1);
    EXPECT_EQ(ui.LastBox().text, "There are no players.");
    EXPECT_EQ(ui.LastBox().icon, BoxIcon::Information);
    EXPECT_EQ(w->findChild<QDialog*>("Verify"), nullptr);
}

// Opening or making a pool starts the count of players added since the last save again.
TEST_F(ProgramTest, OpenedOrNewPoolStartsTheAutosaveCountAgain) {
    StoreSetting("First Time", "N");
    StoreSetting("Tip Of The Day", "N");
    const QString office = WritePool(folder.Path("office.kv"), "Office Pool");
    Make();
    Start("");
    frmMain* w = program->MainWindow();
    int& added = program->Context().files.PlayersAddedSinceSave;
    added = 2;
    ui.QueuePath(office);
    w->Item("MNU_Game_Open")->trigger();
    EXPECT_EQ(program->Context().pool.PoolPath, office);
    EXPECT_EQ(added, 0);
    added = 2;
    w->Item("MNU_Game_New")->trigger();
    EXPECT_EQ(added, 0);
    added = 2;
    w->Item("MNU_Game_Close")->trigger();
    EXPECT_EQ(added, 0);
    EXPECT_TRUE(ui.Boxes().isEmpty());
}

// A new pool shows the history menus only when its template names a history file.
TEST_F(ProgramTest, NewPoolShowsTheHistoryMenusOfItsTemplate) {
    // Shipped data whose first template names no history file.
    QByteArray templates = test::ReadAll(test::SourceDataDir() + "TEMPLATE.DAT");
    ASSERT_TRUE(templates.contains(";ncaamen.his;"));
    templates.replace(";ncaamen.his;", ";;");
    ASSERT_TRUE(QDir().mkpath(folder.Path("data")));
    ASSERT_TRUE(test::WriteAll(folder.Path("data/TEMPLATE.DAT"), templates));
    const QByteArray saved = qgetenv("KV_DATA_DIR");
    qputenv("KV_DATA_DIR", folder.Path("data").toUtf8());
    StoreSetting("First Time", "N");
    StoreSetting("Tip Of The Day", "N");
    Make();
    Start("");
    qputenv("KV_DATA_DIR", saved);
    frmMain* w = program->MainWindow();
    EXPECT_FALSE(w->Item("MNU_Tools_History")->isVisible());
    EXPECT_FALSE(w->Item("MNU_Print_Tournament_History")->isVisible());
    EXPECT_EQ(program->Context().pool.Report.ReportPackageFlags.Text().at(9), 'N');
    ui.allowUnseenBoxes = true;  // the trimmed shipped data lacks files the windows look for
}

// The first start, with no placement stored: large enough for the board and the tree's captions
// as far as the screen allows, and within the screen's available area.
TEST_F(ProgramTest, FirstStartOpensLargeEnoughWithinTheScreen) {
    StoreSetting("MDI State", "0");
    Make();
    Start("");
    frmMain* w = program->MainWindow();
    const QRect available = w->screen()->availableGeometry();
    EXPECT_TRUE(available.contains(w->geometry())) << w->geometry().width() << "x" << w->geometry().height();
    EXPECT_GE(w->SplitterLeft(), w->FirstStartTreeWidth());
    // The board at its natural size (it grows with the window).
    const QSize board = w->BracketViewport()->widget()->sizeHint();
    EXPECT_GE(w->width(), std::min(available.width(), w->FirstStartTreeWidth() + board.width()));
    EXPECT_GE(w->height(), std::min(available.height(), board.height()));

    // A stored placement is restored as it was.
    ASSERT_TRUE(w->close());
    program.reset();
    StoreSetting("MDI Width", "6000");
    StoreSetting("MDI Height", "4500");
    Make();
    Start("");
    EXPECT_EQ(program->MainWindow()->width(), 400);
    EXPECT_EQ(program->MainWindow()->height(), 300);
}

// Save As with a name typed into the chooser as it starts: the file goes to the user's folder,
// never to the shipped data folder or the source tree.
TEST_F(ProgramTest, SaveAsWithATypedNameStaysOutOfTheProgramsFolders) {
    StoreSetting("First Time", "N");
    StoreSetting("Tip Of The Day", "N");
    Make();
    Start("");
    frmMain* w = program->MainWindow();
    // Where the chooser starts (cancelled this time), proposing the tournament's name.
    ui.QueuePath("");
    w->Item("MNU_Game_SaveAs")->trigger();
    EXPECT_EQ(QFileInfo(ui.lastChooserFolder).fileName(), program->Context().pool.Setup.TourneyName.Trimmed() + ".kv");
    const QString start = QFileInfo(ui.lastChooserFolder).absolutePath();
    ASSERT_FALSE(start.isEmpty());
    EXPECT_FALSE(IsInShippedDataDir(start)) << start.toStdString();
    EXPECT_FALSE(QDir::cleanPath(start).startsWith(QDir::cleanPath(test::SourceDataDir() + "..")))
        << start.toStdString();
    // A name typed there comes back as a path in that folder.
    ui.QueuePath(QDir(start).filePath("typed.kv"));
    w->Item("MNU_Game_SaveAs")->trigger();
    EXPECT_EQ(program->Context().pool.PoolPath, QDir(start).filePath("typed.kv"));
    EXPECT_TRUE(QFile::exists(QDir(start).filePath("typed.kv")));
    EXPECT_FALSE(QFile::exists(test::SourceDataDir() + "typed.kv"));
    // The next chooser starts in the open pool's folder.
    ui.QueuePath("");
    w->Item("MNU_Game_Open")->trigger();
    EXPECT_EQ(ui.lastChooserFolder, QDir::cleanPath(start));
    ui.BoxTexts();
    QFile::remove(QDir(start).filePath("typed.kv"));
}

// The main window's load gives the team labels the custom pointer of the preferences.
TEST_F(ProgramTest, StartUpLoadsTheCustomPointer) {
    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(folder.Path("pointer.png")));
    StoreSetting("First Time", "N");
    StoreSetting("Tip Of The Day", "N");
    StoreSetting("Mouse Icon", folder.Path("pointer.png"));
    StoreSetting("Pointer", "99");
    Make();
    Start("");
    auto* board = qobject_cast<BoardWidget*>(program->MainWindow()->BracketViewport()->widget());
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(board->CustomPointer());
    EXPECT_EQ(board->CustomPointer()->pixmap().size(), QSize(16, 16));
}

// A first start with a still older version's settings file takes its preferences over once; a
// user who cannot write the machine-wide marker keeps his own preferences at the next start.
TEST_F(ProgramTest, FirstStartTakesOlderSettingsOverOnce) {
    const QString pool = WritePool(folder.Path("older.kv"), "Older Pool");
    const auto writeIni = [&](const QByteArray& favorite, const QByteArray& toolBar) {
        QDir().mkpath(folder.Path("windows"));
        QFile ini(folder.Path("windows/KV50.INI"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Korvalt Pro]\r\nFirst Time=Y\r\nTip Of The Day=N\r\nTool Bar=" + toolBar +
                  "\r\nFavorite Team=" + favorite + "\r\nRecent File1=" + pool.toUtf8() + "\r\nStartup File=" +
                  pool.toUtf8() + "\r\n");
    };
    writeIni("Older Team", "N");
    // The machine-wide folder cannot be made: a file stands where it would be.
    QFile blocker(folder.Path("machine"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    Make();
    Start("");
    // No Welcome window (the carried-over "First Time" is "N"), no tip, no start-up pool.
    EXPECT_TRUE(modalWindows.isEmpty());
    EXPECT_EQ(program->Context().pool.PoolPath, QString(kUntitledPool));
    EXPECT_EQ(program->Context().settings.FavoriteTeam, "Older Team");
    EXPECT_FALSE(program->MainWindow()->findChild<QToolBar*>("Toolbar")->isVisible());
    EXPECT_EQ(program->Commands().RecentFiles()[0], pool);
    EXPECT_TRUE(ui.Boxes().isEmpty());
    program->MainWindow()->Item("MNU_View_Toolbar")->trigger();
    EXPECT_TRUE(program->MainWindow()->close());
    EXPECT_FALSE(QFileInfo::exists(folder.Path("machine/kvpool.ini")));

    // The file is still there, changed; the user's own choices stand.
    writeIni("Newer Team", "N");
    modalWindows.clear();
    program.reset();
    Make();
    Start("");
    EXPECT_EQ(program->Context().settings.FavoriteTeam, "Older Team");
    EXPECT_TRUE(program->MainWindow()->findChild<QToolBar*>("Toolbar")->isVisible());
    EXPECT_EQ(program->Commands().RecentFiles()[0], pool);
}

}  // namespace
}  // namespace kv
