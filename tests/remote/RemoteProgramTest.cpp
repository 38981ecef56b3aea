/*
 * Tests the remote player program end to end through its real windows, with a fake user interface
 * that records message boxes and opened targets and answers file browsers and questions from
 * queues. The fixture builds a RemoteProgram over a temporary folder with a fixed clock and screen
 * size. Its showModal hook records each dialog's object name, lets onModal drive the dialog, then
 * rejects it if it is still open. Tests therefore set onModal before the click that opens a
 * dialog, so the driving code runs inside the program's own modal call. Pools come from TestPool
 * or the demo folder writer, and results are read back through labels, State(), the fake's records
 * and the files written; a last smoke test runs the built executable offscreen.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QUrl>

#include "OtherUsers.h"
#include "RemoteFixtures.h"
#include "apps/kvremote/DemoFolder.h"
#include "core/PoolFile.h"
#include "core/RemotePicksHeader.h"
#include "platform/PrivateProfile.h"
#include "remote/RemotePool.h"
#include "remote/RemoteStartup.h"
#include "remote/ui/KVNET.h"
#include "remote/ui/PickWiz.h"
#include "remote/ui/RemoteProgram.h"

#ifndef KV_KVREMOTE_PATH
// With no executable path given by the build, this empty default makes the smoke test at the end
// skip itself.
#define KV_KVREMOTE_PATH ""
#endif

namespace kv::remote {
namespace {

using kv::test::ClickOption;
using test::FakeUserInterface;
using test::ReadOnlyFolder;
using test::TempFolder;
using test::TestPool;

// Fixture shared by the table tests; they reset program between cases so each case's Make builds a
// fresh program over the same temporary folder.
class RemoteProgramTest : public ::testing::Test {
protected:
    TempFolder folder;
    FakeUserInterface ui;
    std::unique_ptr<RemoteProgram> program;
    // Object names of the dialogs shown through showModal, in order; tests clear it just before
    // the action whose dialogs they check.
    QStringList modals;
    // Drives the modal window just opened; it is closed afterwards unless it closed itself.
    std::function<void(QDialog*)> onModal;

    // unnamable: the bytes of an executable's folder that has no name the program can use.
    RemoteProgram& Make(const QByteArray& unnamable = {}) {
        // Every path points into the temporary folder, so no test touches the real settings or
        // documents.
        RemoteProgram::Options o;
        o.executableFolder = folder.Path("exe");
        QDir().mkpath(o.executableFolder);
        // With unnamable bytes given, the usable executable folder is cleared, leaving the program
        // only the raw bytes to look in.
        if (!unnamable.isEmpty()) {
            o.executableFolder.clear();
            o.unnamableFolder = unnamable;
        }
        o.iniPath = folder.Path("config/Korvalt/kvremote.ini");
        o.documentsFolder = folder.Path("documents");
        // A fixed moment, so the time written into an entry's header is known; the network test
        // reads it back as 14:05:09.
        o.clock = [] { return QDateTime(QDate(2002, 3, 14), QTime(14, 5, 9)); };
        o.screen = QSize(1280, 1024);
        // open() shows the dialog without blocking, so onModal can click its widgets at once; a
        // dialog still visible afterwards is rejected, so no dialog is left open and the program
        // sees a result.
        o.showModal = [this](QDialog* d) {
            modals << d->objectName();
            d->open();
            if (onModal) onModal(d);
            if (d->isVisible()) d->reject();
            return d->result();
        };
        program = std::make_unique<RemoteProgram>(ui, o);
        return *program;
    }
    KVNET& Main() { return *program->MainWindow(); }
    // The pool's title as shown in the main window; "NO POOL LOADED" when nothing is loaded.
    QString Title() { return Main().findChild<QLabel*>("LAB_PoolTitle")->text(); }
    // isVisibleTo the main window answers whether the button would show with that window, whether
    // or not the window itself is on screen.
    bool AdminShown() { return Main().findChild<QPushButton*>("BUT_Admin")->isVisibleTo(&Main()); }
    // Quick-launch items are labels named GoName(i); in these tests item 0 opens the pool
    // information, 2 the pick wizard, 3 the player's pick sheet and 8 the open-file browser.
    void ClickItem(int i) {
        QTest::mouseClick(Main().findChild<QLabel*>(QString("GoName(%1)").arg(i)), Qt::LeftButton);
    }
    // Exe("tourney.dat") gives the test folder's exe/tourney.dat; with no name, the exe folder
    // itself.
    QString Exe(const QString& name = {}) { return folder.Path("exe") + (name.isEmpty() ? "" : "/" + name); }
    // Starts the program on a demo network folder, "net" in the test's folder.
    void StartOnDemoNetwork() {
        {
            // The demo is written under its own interface and context, scoped to end before the
            // program starts, so its boxes never reach ui.
            FakeUserInterface demoUi;
            AppContext demo(demoUi, kProgramNameRemote);
            ASSERT_TRUE(WriteDemoFolder(demo, folder.Path("net")));
        }
        Make().Start(folder.Path("net"));
    }
};

// Takes the wizard from its first page to its last: the ID typed, every game answered with its
// first team, the tie breaker 141 when it is asked. Answers the pick pages' titles.
QStringList FillWizard(QDialog* d, const QString& id) {
    // Page titles of the pick pages, one per page passed.
    QStringList titles;
    auto* next = d->findChild<QPushButton*>("BUT_Next");
    // The first click leaves the opening page; the ID is then typed and the second click moves to
    // the first pick page.
    QTest::mouseClick(next, Qt::LeftButton);
    QTest::keyClicks(d->findChild<QLineEdit*>("PlayerID"), id);
    QTest::mouseClick(next, Qt::LeftButton);
    // A pick page is known by Picture3 showing; the guard stops after 20 pages so a wizard stuck
    // on its pick pages ends the loop instead of hanging the test.
    for (int guard = 0; guard < 20 && d->findChild<QWidget*>("Picture3")->isVisible(); ++guard) {
        titles << d->findChild<QLabel*>("RegionRound")->text();
        // Up to eight games per page; only rows shown are answered, so pages with fewer games are
        // handled too.
        for (int j = 1; j <= 8; ++j) {
            auto* team = d->findChild<QRadioButton*>(QString("Game%1Team1").arg(j));
            if (team->isVisibleTo(d)) ClickOption(team);
        }
        QTest::mouseClick(next, Qt::LeftButton);
    }
    // Picture4 shows only on the tie-breaker page, which a pool may not ask for.
    if (d->findChild<QWidget*>("Picture4")->isVisible()) {
        QTest::keyClicks(d->findChild<QLineEdit*>("TotalPoints"), "141");
        QTest::mouseClick(next, Qt::LeftButton);
    }
    // The wizard is left on its last page, not yet submitted or saved; callers press the final
    // button themselves.
    return titles;
}

TEST_F(RemoteProgramTest, StartUpFindsTheCopyAndShowsWhatItLoaded) {
    // One row per way of starting: the files beside the program, the argument (relative to the
    // test folder, empty for none) and the mode letter, title, box text and administrator's button
    // expected.
    const struct {
        const char* name;
        QStringList files;  // written into the executable's folder
        QString argument;
        QString mode;
        QString title;
        QString box;
        bool admin;
    } cases[] = {
        {"network installation", {"network.dat", "tourney.dat"}, "", "N", "Office Pool", "", true},
        {"pick disk, any case", {"TOURNEY.DAT"}, "", "P", "Office Pool", "", false},
        {"nothing beside the program", {}, "", "", "NO POOL LOADED", "", false},
        {"a mailed copy", {"network.dat"}, "mail/MyPool.KVR", "W", "Office Pool", "", false},
        {"a pool manager file",
         {"network.dat"},
         "office.kv",
         "",
         "NO POOL LOADED",
         "Korvalt Remote can only be passed in a remote file with a .kvr extension provided by the pool "
         "administrator.\n\nPlease see your pool administrator for more information.",
         false},
        {"a copy that is no pool",
         {},
         "mail/broken.kvr",
         "",
         "NO POOL LOADED",
         "Data file is not in Korvalt Remote format.",
         false},
    };
    for (const auto& c : cases) {
        // The previous case's files are removed so only this case's files sit beside the program;
        // the upper-case TOURNEY.DAT case shows the name is found in any case.
        for (const char* f : {"network.dat", "tourney.dat", "TOURNEY.DAT"}) QFile::remove(Exe(f));
        QDir().mkpath(Exe());
        QDir().mkpath(folder.Path("mail"));
        TestPool pool;
        for (const QString& f : c.files) pool.Write(Exe(f));
        // Both mailed copies are written every case, so only the argument decides whether one is
        // opened.
        pool.Write(folder.Path("mail/MyPool.KVR"));
        kv::test::WriteAll(folder.Path("mail/broken.kvr"), "broken");
        // Boxes are counted first so the check below sees this case's boxes alone.
        const qsizetype before = ui.Boxes().size();
        // An empty argument passes a null string, starting the program as if given no argument.
        Make().Start(c.argument.isEmpty() ? QString() : folder.Path(c.argument));
        EXPECT_EQ(program->State().RemoteMode, c.mode) << c.name;
        EXPECT_EQ(Title(), c.title) << c.name;
        EXPECT_EQ(AdminShown(), c.admin) << c.name;
        EXPECT_EQ(Main().windowTitle(), "Korvalt Remote");
        EXPECT_EQ(ui.BoxTexts().mid(before), c.box.isEmpty() ? QStringList() : QStringList{c.box}) << c.name;
        if (!c.box.isEmpty()) {
            EXPECT_EQ(ui.LastBox().title, "Korvalt Remote Message") << c.name;
        }
        // The pointer is back to normal after start-up, including after a failed load.
        EXPECT_EQ(ui.MousePointer(), PointerDefault);
        // Destroying the program here lets the next case's Make start from nothing.
        program.reset();
    }
}

// The whole of a player's visit to a network folder: information, the organiser's message, an
// entry through the wizard's controls, the switch that turns entries off, and Exit.
TEST_F(RemoteProgramTest, APlayerEntersAPoolThroughTheRealWindows) {
    const QString net = folder.Path("net");
    StartOnDemoNetwork();
    EXPECT_EQ(Title(), "Office Pool");
    EXPECT_TRUE(AdminShown());
    EXPECT_EQ(Main().findChild<QAction*>("MNU_About")->text(), "About Korvalt Remote...");
    // Items 1 and 3 to 7 and their Tools menu entries are enabled on a loaded network pool; item 2
    // is not checked here.
    for (int i : {1, 3, 4, 5, 6, 7}) {
        EXPECT_TRUE(Main().findChild<QWidget*>(QString("GoFrame(%1)").arg(i))->isEnabled()) << i;
        EXPECT_TRUE(Main().findChild<QAction*>(QString("MNU_Tools(%1)").arg(i))->isEnabled()) << i;
    }

    QStringList seen;
    onModal = [&](QDialog* d) {
        for (const char* name :
             {"LAB_TournamentName", "LAB_Year", "LAB_ContactName", "LAB_Scoring1", "LAB_Scoring2", "LAB_Tie1"})
            seen << d->findChild<QLabel*>(name)->text();
    };
    // Item 0 shows the information dialog; the hook reads its labels before it is rejected.
    ClickItem(0);
    EXPECT_EQ(modals, QStringList{"INFO"});
    // The year is taken from the loaded pool itself rather than fixed; the second scoring line is
    // empty for this pool.
    EXPECT_EQ(seen,
              (QStringList{"Office Pool", program->Context().pool.Setup.TournamentYear.Trimmed(), "Pat Organiser",
                           "Standard by Round (R1=1, R2=2, R3=4, R4=8, R5=16, R6=32)", "", "Total pts in Final Game"}));

    QString message;
    onModal = [&](QDialog* d) { message = d->findChild<QPlainTextEdit*>("MsgText")->toPlainText(); };
    // The administrator's button shows the organiser's message from the demo folder in the Message
    // dialog.
    QTest::mouseClick(Main().findChild<QPushButton*>("BUT_Admin"), Qt::LeftButton);
    EXPECT_EQ(message, "Welcome to the office pool!\n\nEnter your picks before the first game starts.");

    // About: the version with two blanks before the number, the maker's lines, and the picture at
    // its own size beside them.
    QStringList about;
    onModal = [&](QDialog* d) {
        for (const char* name :
             {"AboutTitle", "Version", "LAB_BusinessWeb", "LAB_MakerLine", "LAB_Address1", "LAB_Address2"})
            about << d->findChild<QLabel*>(name)->text();
        EXPECT_TRUE(d->findChild<QPushButton*>("BUT_Ok")->isDefault());
        auto* picture = d->findChild<QLabel*>("Image1");
        // deviceIndependentSize divides out the pixel ratio, so the picture is compared with the
        // label in the same logical units.
        const QSize drawn = picture->pixmap().deviceIndependentSize().toSize();
        EXPECT_GE(picture->contentsRect().width(), drawn.width());
        EXPECT_GE(picture->contentsRect().height(), drawn.height());
        EXPECT_GE(drawn.width(), 64);
    };
    Main().findChild<QAction*>("MNU_About")->trigger();
    EXPECT_EQ(about, (QStringList{"Korvalt Remote", "Version  2002a", "the Korvalt Web Site",
                                  "Copyright 1998-2002 Korvalt", "PO Box 2002", "Anytown, USA 00000"}));

    // An entry, every game answered with its first team.
    QStringList pages;
    onModal = [&](QDialog* d) {
        pages = FillWizard(d, "Ann Example");
        auto* next = d->findChild<QPushButton*>("BUT_Next");
        EXPECT_EQ(next->text(), "&Submit Entry");
        EXPECT_TRUE(d->findChild<QWidget*>("Picture5")->isVisible());
        // Pressing Submit Entry closes the wizard itself, so the hook does not reject it.
        QTest::mouseClick(next, Qt::LeftButton);
    };
    modals.clear();
    // The first report of a network installation asks for the report folder.
    QDir().mkpath(folder.Path("reports"));
    // The queued path answers the folder browser that the first report of a network installation
    // opens.
    ui.QueuePath(folder.Path("reports"));
    ClickItem(2);
    EXPECT_EQ(modals, QStringList{"PickWiz"});
    // The demo pool's wizard has 12 pick pages, one title recorded for each.
    EXPECT_EQ(pages.size(), 12);
    EXPECT_EQ(ui.BoxTexts(), QStringList{"Your entry has been submitted.\n\nYour pick sheet will now be displayed."});
    // The entry's pick sheet is written and opened.
    const QString sheet =
        folder.Path("reports/Office Pool (net, " + CopyKey(net + "/network.dat") + ")/playerpicks.html");
    EXPECT_TRUE(kv::test::ReadAll(sheet).contains("Ann Example"));
    EXPECT_EQ(ui.openedTargets, QStringList{QUrl::fromLocalFile(sheet).toString(QUrl::FullyEncoded)});
    // The first entry submitted to a network folder is PICK0001.KVP, beside network.dat.
    const QByteArray entry = kv::test::ReadAll(net + "/PICK0001.KVP");
    // 700 bytes: a header that RemotePicksHeader reads from the start, then the player record from
    // offset 200.
    ASSERT_EQ(entry.size(), 700);
    RemotePicksHeader header;
    ASSERT_TRUE(header.Read(entry));
    EXPECT_EQ(header.PlayerID.Trimmed(), "Ann Example");
    EXPECT_EQ(header.Time.Trimmed(), "14:05:09");
    PlayerRecord body;
    ASSERT_TRUE(body.Read(QByteArrayView(entry).sliced(200)));
    // A first team is stored as 0; index 63, after the game picks, holds the tie breaker 141 typed
    // by FillWizard.
    EXPECT_EQ(body.Picks[0], 0);
    EXPECT_EQ(body.Picks[62], 0);
    EXPECT_EQ(body.Picks[63], 141);
    EXPECT_EQ(program->Context().pool.Players.PlayerCount, 1);  // the entry alone until the next load

    // The organiser switches entries off and saves: the next attempt is refused.
    TestPool pool;
    pool.pool().Setup.AllowSubmitEntries.Set("N");
    pool.Write(net + "/network.dat");
    modals.clear();
    ClickItem(2);
    // No wizard is shown; the refusal comes as a message box instead.
    EXPECT_TRUE(modals.isEmpty());
    EXPECT_EQ(ui.LastBox().text, "Sorry, but the administrator has shut off the Pick Sheet Wizard.");
    ui.BoxTexts();

    // Exit from the menu writes the report folder setting of a network installation.
    Main().findChild<QAction*>("MNU_Tools(11)")->trigger();
    EXPECT_FALSE(Main().isVisible());
    bool ok = false;
    // The report folder is stored with a trailing slash; "unset" would come back if the key were
    // missing.
    EXPECT_EQ(GetPrivateProfileString(kIniSection, kIniReportDirectoryKey, "unset", 255,
                                      folder.Path("config/Korvalt/kvremote.ini"), &ok),
              folder.Path("reports/"));
    EXPECT_TRUE(ok);
}

// The program's dialogs are of one fixed size with a close button and no minimise or maximise
// button, so a window manager offers neither; the main window can be minimised only.
TEST_F(RemoteProgramTest, DialogsOfferNoMinimiseOrMaximise) {
    StartOnDemoNetwork();
    // Checks one dialog: plain Dialog type, customised title bar with a close button, neither
    // minimise nor maximise button, and equal minimum and maximum size.
    const auto fixedDialog = [](QWidget* w) {
        const Qt::WindowFlags flags = w->windowFlags();
        EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog) << w->objectName().toStdString();
        EXPECT_TRUE(flags & Qt::CustomizeWindowHint) << w->objectName().toStdString();
        EXPECT_TRUE(flags & Qt::WindowCloseButtonHint) << w->objectName().toStdString();
        EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint))
            << w->objectName().toStdString();
        // Pending layout events are run first so the size limits compared are the dialog's settled
        // ones.
        QApplication::processEvents();
        EXPECT_EQ(w->minimumSize(), w->maximumSize()) << w->objectName().toStdString();
    };
    onModal = fixedDialog;
    ClickItem(0);
    // The hook does not drive the wizard, so it is rejected on its first page and no entry is
    // made.
    ClickItem(2);
    QTest::mouseClick(Main().findChild<QPushButton*>("BUT_Admin"), Qt::LeftButton);
    Main().findChild<QAction*>("MNU_About")->trigger();
    EXPECT_EQ(modals, (QStringList{"INFO", "PickWiz", "Message", "About"}));
    // Unlike the dialogs, the main window keeps its minimise button but has no maximise button.
    EXPECT_TRUE(Main().windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(Main().windowFlags() & Qt::WindowMaximizeButtonHint);
}

TEST_F(RemoteProgramTest, AMailedCopySavesWhereThePlayerChoosesAndAsksBeforeReplacing) {
    TestPool pool(4);
    QDir().mkpath(folder.Path("mail"));
    pool.Write(folder.Path("mail/pool.kvr"));
    Make().Start(folder.Path("mail/pool.kvr"));
    // "W" is the mode of a copy opened from an argument.
    ASSERT_EQ(program->State().RemoteMode, "W");
    // Entries go beside the copy, never beside the program.
    const QString existing = folder.Path("mail/mypicks.kvp");
    // An older file at the default save name makes the save ask before replacing it.
    kv::test::WriteAll(existing, "older entry");

    QString defaultFile;
    onModal = [&](QDialog* d) {
        auto* next = d->findChild<QPushButton*>("BUT_Next");
        QTest::mouseClick(next, Qt::LeftButton);
        QTest::keyClicks(d->findChild<QLineEdit*>("PlayerID"), "Bo");
        QTest::mouseClick(next, Qt::LeftButton);
        // Two pick pages, each answered with the second team of every game shown.
        for (int page = 0; page < 2; ++page) {
            ClickOption(d->findChild<QRadioButton*>("Game1Team2"));
            if (d->findChild<QRadioButton*>("Game2Team2")->isVisibleTo(d))
                ClickOption(d->findChild<QRadioButton*>("Game2Team2"));
            QTest::mouseClick(next, Qt::LeftButton);
        }
        // "2.5" is typed as the tie breaker; the saved record holds 2 at index 63, so the fraction
        // is dropped.
        QTest::keyClicks(d->findChild<QLineEdit*>("TotalPoints"), "2.5");
        QTest::mouseClick(next, Qt::LeftButton);
        EXPECT_EQ(next->text(), "&Save Entry");
        defaultFile = d->findChild<QLineEdit*>("TXT_SaveFile")->text();
        // The queued No answers the overwrite question, so the wizard stays open on its save page.
        QTest::mouseClick(next, Qt::LeftButton);  // exists: answered No
        EXPECT_TRUE(d->isVisible());
        // The browser returns "mail/chosen" and the save field becomes "mail/chosen.kvp": the
        // extension is added.
        ui.QueuePath(folder.Path("mail/chosen"));
        QTest::mouseClick(d->findChild<QPushButton*>("BUT_SaveFileBrowse"), Qt::LeftButton);
        EXPECT_EQ(d->findChild<QLineEdit*>("TXT_SaveFile")->text(), folder.Path("mail/chosen.kvp"));
        QTest::mouseClick(next, Qt::LeftButton);
    };
    // Queued before the click, this No is used by the overwrite question inside the wizard.
    ui.QueueAnswer(MsgNo);
    ClickItem(2);
    EXPECT_EQ(defaultFile, existing);
    EXPECT_FALSE(QFileInfo::exists(Exe("mypicks.kvp")));
    // Answering No left the older file untouched.
    EXPECT_EQ(kv::test::ReadAll(existing), "older entry");
    const QStringList boxes = ui.BoxTexts();
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes[0], "The file already exists.  Overwrite it?");
    EXPECT_TRUE(boxes[1].startsWith("Your pick sheet has been saved as: \n\n" + folder.Path("mail/chosen.kvp")));
    const QByteArray saved = kv::test::ReadAll(folder.Path("mail/chosen.kvp"));
    ASSERT_EQ(saved.size(), 700);
    PlayerRecord body;
    ASSERT_TRUE(body.Read(QByteArrayView(saved).sliced(200)));
    // A second team is stored as 1, so picks 60 to 62 hold 1.
    EXPECT_EQ(body.Picks[60], 1);
    EXPECT_EQ(body.Picks[61], 1);
    EXPECT_EQ(body.Picks[62], 1);
    EXPECT_EQ(body.Picks[63], 2);
}

// An installed program: its folder, and the pool copy in it, read-only to the player. Each entry is
// made, saved or submitted, and its pick sheet shown, with no error: files go beside a copy that
// can be written to, else into the documents folder, made when missing.
TEST_F(RemoteProgramTest, AnInstalledProgramEntersSavesAndSubmitsWithoutAnError) {
    const struct {
        const char* name;
        // Each case gives the copy's file name, the argument ("@" for a path under the test
        // folder), the entry file expected, the folder the report browser returns (nullptr when it
        // must not be asked) and the start of the sheet's folder.
        const char* copy;      // written into the program's folder ("" none)
        const char* argument;  // "@" the test folder
        const char* entry;     // the entry file, under the test folder
        const char* reports;   // where the browser points the reports; nullptr not asked
        const char* sheet;     // the pick sheet's folder under the test folder, less the copy's key and ")"
    } cases[] = {
        {"a pick disk", "tourney.dat", "", "documents/mypicks.kvp", "reports", "reports/Office Pool (exe"},
        {"a mailed copy beside the program", "mine.kvr", "@exe/mine.kvr", "documents/mypicks.kvp", nullptr,
         "documents/Office Pool (mine"},
        {"a network folder", "", "@share", "share/PICK0001.KVP", "reports", "reports/Office Pool (share"},
    };
    for (const auto& c : cases) {
        // Every folder, including the settings, is removed so no case inherits a report folder or
        // a documents folder.
        for (const char* d : {"exe", "share", "reports", "documents", "config"})
            QDir(folder.Path(d)).removeRecursively();
        QDir().mkpath(Exe());
        QDir().mkpath(folder.Path("share"));
        QDir().mkpath(folder.Path("reports"));
        TestPool pool(4);
        if (QString(c.copy).isEmpty())
            pool.Write(folder.Path("share/network.dat"));
        else
            pool.Write(Exe(c.copy));
        // When the program's folder cannot be made read-only the test is skipped from this case
        // on, with the reason given.
        ReadOnlyFolder installed(Exe());
        if (!installed.IsValid()) GTEST_SKIP() << installed.Reason().toStdString();
        // The documents folder is absent at start, so the saved entries show the program makes it.
        ASSERT_FALSE(QFileInfo::exists(folder.Path("documents")));

        QString argument = c.argument;
        // "@exe/mine.kvr" becomes the test folder's exe/mine.kvr.
        if (argument.startsWith('@')) argument = folder.Path(argument.mid(1));
        Make().Start(argument);
        ASSERT_EQ(Title(), "Office Pool") << c.name;
        onModal = [&](QDialog* d) {
            FillWizard(d, "Ann Example");
            QTest::mouseClick(d->findChild<QPushButton*>("BUT_Next"), Qt::LeftButton);
        };
        // A path is queued only when the case expects the report folder to be asked;
        // ExpectQueuesEmpty below fails if a queued answer goes unused.
        if (c.reports) ui.QueuePath(folder.Path(c.reports));
        const qsizetype before = ui.Boxes().size();
        ClickItem(2);
        const QStringList boxes = ui.BoxTexts().mid(before);
        ASSERT_EQ(boxes.size(), 1) << c.name << ": " << boxes.join(" | ").toStdString();
        // Either message is accepted; a saved entry's path must be followed by a newline.
        EXPECT_TRUE(boxes[0].startsWith("Your entry has been submitted.") ||
                    boxes[0].startsWith("Your pick sheet has been saved as: \n\n" + folder.Path(c.entry) + "\n"))
            << c.name << ": " << boxes[0].toStdString();
        EXPECT_EQ(QFileInfo(folder.Path(c.entry)).size(), 700) << c.name;
        const QString copy = QString(c.copy).isEmpty() ? folder.Path("share/network.dat") : Exe(c.copy);
        // For the network case the sheet is reports/Office Pool (share, <key>)/playerpicks.html,
        // with CopyKey of share/network.dat.
        const QString sheet = folder.Path(c.sheet) + ", " + CopyKey(copy) + ")/playerpicks.html";
        EXPECT_EQ(ui.openedTargets, QStringList{QUrl::fromLocalFile(sheet).toString(QUrl::FullyEncoded)}) << c.name;
        ui.ExpectQueuesEmpty();
        ui.openedTargets.clear();
        program.reset();
    }
}

// Every report command, from its quick-launch item and from its Tools menu item, through the
// real main window over a network folder: each opens its one page in the browser.
TEST_F(RemoteProgramTest, EachReportCommandOpensItsPage) {
    const struct {
        int item;
        const char* page;
    } cases[] = {{1, "tournamentpicksheet.html"}, {4, "currentstandings.html"}, {5, "projectedstandings.html"},
                 {6, "playersummary.html"},       {7, "playerscenarios.html"},  {3, "playerpicks.html"}};
    QDir().mkpath(Exe());
    QDir().mkpath(folder.Path("reports"));
    // The report folder is stored in the settings beforehand, so no report asks for it.
    kv::test::WriteAll(folder.Path("config/Korvalt/kvremote.ini"), "");
    ASSERT_TRUE(WritePrivateProfileString(kIniSection, kIniReportDirectoryKey, folder.Path("reports/"),
                                          folder.Path("config/Korvalt/kvremote.ini"), false));
    TestPool pool;
    test::FillReportPool(pool.pool());
    pool.Write(Exe("network.dat"));
    const QString pages = folder.Path("reports/Office Pool (exe, " + CopyKey(Exe("network.dat")) + ")/");
    QDir().mkpath(pages);
    // An existing pick sheet for item 3 to open.
    kv::test::WriteAll(pages + "playerpicks.html", "an entry's pick sheet");
    Make().Start({});
    // Every case runs twice, once from its quick-launch item and once from its Tools menu entry
    // with the same number.
    for (const bool menu : {false, true}) {
        for (const auto& c : cases) {
            ui.openedTargets.clear();
            if (menu)
                Main().findChild<QAction*>(QString("MNU_Tools(%1)").arg(c.item))->trigger();
            else
                ClickItem(c.item);
            const QString page = pages + c.page;
            EXPECT_EQ(ui.openedTargets, QStringList{QUrl::fromLocalFile(page).toString(QUrl::FullyEncoded)})
                << c.item << (menu ? " menu" : " item");
            // Each generated page has content, not just a name handed to the browser.
            EXPECT_TRUE(QFileInfo(page).size() > 0) << c.page;
            EXPECT_EQ(ui.MousePointer(), PointerDefault);
        }
    }
    EXPECT_TRUE(ui.Boxes().isEmpty());
    EXPECT_TRUE(modals.isEmpty());
    EXPECT_EQ(ui.workingWindowsRun, 0);
}

// The organiser's switch: every report command is refused, View Your Pick Sheet still works.
TEST_F(RemoteProgramTest, ReportsSwitchedOffByTheOrganiser) {
    QDir().mkpath(Exe());
    TestPool pool;
    test::FillReportPool(pool.pool());
    pool.pool().Setup.AllowViewReports.Set("N");
    pool.Write(Exe("network.dat"));
    Make().Start({});
    const QString refusal = "Sorry, but the administrator is not allowing participants to view reports at this time .";
    // Items 1 and 4 to 7, each by item and by menu, give exactly one box with the refusal.
    for (int item : {1, 4, 5, 6, 7}) {
        for (const bool menu : {false, true}) {
            const qsizetype before = ui.Boxes().size();
            if (menu)
                Main().findChild<QAction*>(QString("MNU_Tools(%1)").arg(item))->trigger();
            else
                ClickItem(item);
            EXPECT_EQ(ui.Boxes().size(), before + 1) << item;
            EXPECT_EQ(ui.LastBox().text, refusal) << item;
        }
    }
    EXPECT_TRUE(ui.openedTargets.isEmpty());
    // No refused command gets as far as writing the settings file.
    EXPECT_FALSE(QFileInfo::exists(folder.Path("config/Korvalt/kvremote.ini")));
    // Item 3 is not refused; with no sheet written it reports that none was found.
    ClickItem(3);
    EXPECT_EQ(ui.LastBox().text, "There are no pick sheets found.");
}

// The administrator's button is decided at start-up by how the program was installed: a copy
// opened later, of whatever kind, leaves it as it was.
TEST_F(RemoteProgramTest, OpenPoolFileRetitlesAndTheAdministratorsButtonKeepsItsStartUpState) {
    QDir().mkpath(Exe());
    TestPool pool;
    pool.pool().Setup.TourneyName.Set("Mailed Pool");
    // One TestPool is written twice with different names, as a mailed copy and as the network
    // installation.
    pool.Write(folder.Path("mailed.kvr"));
    pool.pool().Setup.TourneyName.Set("Network Pool");
    pool.Write(Exe("network.dat"));
    Make().Start({});
    EXPECT_TRUE(AdminShown());
    ui.QueuePath(folder.Path("mailed.kvr"));
    // Item 8 opens the queued copy: the title and mode follow it, but the administrator's button
    // stays as start-up left it.
    ClickItem(8);
    EXPECT_EQ(Title(), "Mailed Pool");
    EXPECT_EQ(program->State().RemoteMode, "W");
    EXPECT_TRUE(AdminShown());
    program.reset();
    // Removing network.dat makes the next start find tourney.dat, a pick disk with no
    // administrator's button.
    QFile::remove(Exe("network.dat"));

    pool.pool().Setup.TourneyName.Set("Pick Disk Pool");
    pool.Write(Exe("tourney.dat"));
    QDir().mkpath(folder.Path("net"));
    pool.pool().Setup.TourneyName.Set("Network Pool");
    pool.Write(folder.Path("net/network.dat"));
    Make().Start({});
    EXPECT_EQ(Title(), "Pick Disk Pool");
    EXPECT_FALSE(AdminShown());
    // Opening network, mailed and network copies in turn never shows the button; the last leaves
    // the network pool in mode "N".
    for (const char* copy : {"net/network.dat", "mailed.kvr", "net/network.dat"}) {
        ui.QueuePath(folder.Path(copy));
        ClickItem(8);
        EXPECT_FALSE(AdminShown()) << copy;
    }
    EXPECT_EQ(Title(), "Network Pool");
    EXPECT_EQ(program->State().RemoteMode, "N");

    // A copy that fails to open leaves the pool loaded before it, whatever the failure.
    kv::test::WriteAll(folder.Path("net/bad.kvr"), "bad");
    QByteArray older = kv::test::ReadAll(folder.Path("net/network.dat"));
    // The copy has three bytes from offset 75 replaced and is cut to 20000 bytes; the table
    // expects the version refusal for it.
    older.replace(75, 3, "4  ");
    kv::test::WriteAll(folder.Path("net/older.kvr"), older.left(20000));
    const struct {
        const char* file;
        const char* box;
    } failures[] = {
        {"net/bad.kvr", "Data file is not in Korvalt Remote format."},
        {"net/older.kvr",
         "The version number of this pool file is different that the version of Korvalt Remote that you are using "
         "and cannot be loaded."},
        {"net/gone.kvr", nullptr},
    };
    for (const auto& f : failures) {
        ui.QueuePath(folder.Path(f.file));
        const qsizetype before = ui.Boxes().size();
        // Tools item 9 is used for these opens, the same browser answered by the queued path.
        Main().findChild<QAction*>("MNU_Tools(9)")->trigger();
        EXPECT_EQ(ui.BoxTexts().mid(before),
                  QStringList{f.box ? QString(f.box) : "The " + folder.Path(f.file) + " file was not found."})
            << f.file;
        EXPECT_EQ(Title(), "Network Pool") << f.file;
        EXPECT_FALSE(AdminShown()) << f.file;
        EXPECT_EQ(program->State().RemoteMode, "N") << f.file;
        // The pool path still names the copy loaded before, not the failed one.
        EXPECT_EQ(program->State().PoolPath, folder.Path("net/network.dat")) << f.file;
        modals.clear();
        // The information dialog still opens, so the earlier pool is still loaded, not just its
        // title kept.
        ClickItem(0);
        EXPECT_EQ(modals, QStringList{"INFO"}) << f.file;
    }
}

// Without a pool loaded before it, a failed open leaves none.
TEST_F(RemoteProgramTest, AFailedOpenWithoutAPoolLeavesNone) {
    QDir().mkpath(Exe());
    Make().Start({});
    kv::test::WriteAll(folder.Path("bad.kvr"), "bad");
    ui.QueuePath(folder.Path("bad.kvr"));
    ClickItem(8);
    // The failed open reports the format error once and leaves no pool behind.
    EXPECT_EQ(ui.BoxTexts(), QStringList{"Data file is not in Korvalt Remote format."});
    EXPECT_EQ(Title(), "NO POOL LOADED");
    EXPECT_FALSE(program->State().PoolLoaded);
    ClickItem(0);
    // Item 0 now says no pool is loaded rather than opening the information dialog.
    EXPECT_EQ(ui.LastBox().text, "No pool is currently loaded.");
}

// A program folder whose name is not UTF-8, the program started by that name rather than through
// a link: nothing in it can be named, and the player is told so rather than shown "NO POOL LOADED"
// without a word. The current folder's pool is not taken for the program's.
TEST_F(RemoteProgramTest, AProgramFolderWithoutAUsableNameIsSaidAsSuch) {
    TestPool pool;
    ASSERT_TRUE(QDir().mkpath(folder.Path("current")));
    // A pool in the current folder shows the program does not look there when its own folder
    // cannot be named.
    pool.Write(folder.Path("current/network.dat"));
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder.Path("current")));
    Make("/srv/lat\xe9/pool").Start({});
    // The current folder is restored at once, before any check, so other tests run from where they
    // began.
    QDir::setCurrent(before);
    // The message gives the folder with its unusable byte escaped and tells the player what to do.
    EXPECT_EQ(ui.BoxTexts(), QStringList{"Korvalt Remote cannot look for its pool in /srv/lat\\xE9/pool: the name of "
                                         "that folder is not UTF-8 text, so the program cannot open files in it.\n\n"
                                         "Please start Korvalt Remote through a link to that folder whose name is "
                                         "UTF-8 text, or tell the pool's organiser."});
    EXPECT_EQ(Title(), "NO POOL LOADED");
    EXPECT_TRUE(program->State().PoolPath.isEmpty());
}

// A folder passed that cannot be reached is said as the load says it of the same folder
// mid-session, not as a file without the .kvr extension. Where the folder above may not be looked
// into, the player's own ids are needed (the superuser looks into every folder).
TEST_F(RemoteProgramTest, AnArgumentThatCannotBeReachedIsSaidAsSuch) {
    const QString file = folder.Path("file");
    // A plain file used below as if it were a folder on the argument's path.
    ASSERT_TRUE(kv::test::WriteAll(file, "not a folder"));
    QDir().mkpath(Exe());
    // The argument passes through the file, so the folder above the pool is not a folder.
    Make().Start(file + "/office");
    EXPECT_EQ(ui.BoxTexts(), QStringList{"The pool in " + file + "/office cannot be reached: " + file +
                                         " is not a folder.\n\nPlease tell the pool's organiser."});
    EXPECT_EQ(Title(), "NO POOL LOADED");

    // Only the superuser can run code as another user, so otherwise the rest is skipped.
    if (::geteuid() != 0)
        KV_SKIP_SECURITY_CASE() << "the folder a player cannot pass not tried: playing a player needs the superuser";
    // The test folder is opened to others so the other user can reach the locked folder inside it.
    kv::test::Chmod(folder.Path(), 0755);
    if (const QString why = kv::test::CannotPlayOtherUsers(folder.Path("x")); !why.isEmpty())
        KV_SKIP_SECURITY_CASE() << "the folder a player cannot pass not tried: " << why.toStdString();
    const QString locked = folder.Path("locked");
    ASSERT_TRUE(QDir().mkpath(locked + "/office"));
    // 0700 leaves the locked folder closed to everyone but its owner.
    kv::test::Chmod(locked, 0700);
    kv::test::TempFolder lists;
    kv::test::Chmod(lists.Path(), 0755);
    const std::optional<kv::test::AccountLists> accounts = kv::test::MakeAccountLists(lists.Path(), {}, {});
    ASSERT_TRUE(accounts);
    const QString expected = "The pool in " + locked + "/office cannot be reached: you may not look into " + locked +
                             ".\n\nPlease tell the pool's organiser.";
    // PlanStartup runs as another user set up through the account lists; the call returns 0 only
    // when the plan holds the expected message and is not marked refused.
    const int result = kv::test::RunWithAccountLists(*accounts, kv::test::TestUser{61311, 61311, {61311}}, [&] {
        const StartupPlan plan = PlanStartup(Exe(), locked + "/office");
        return plan.unusable == expected && !plan.refused ? 0 : 1;
    });
    EXPECT_EQ(result, 0) << "as a player: not " << expected.toStdString();
}

TEST(KvremoteSmokeTest, TheProgramStartsOnADemoFolderAndEnds) {
    // Skipped when the build gives no executable path.
    if (QString(KV_KVREMOTE_PATH).isEmpty()) GTEST_SKIP() << "kvremote is not part of this build";
    TempFolder folder;
    {
        FakeUserInterface demoUi;
        AppContext demo(demoUi, kProgramNameRemote);
        ASSERT_TRUE(WriteDemoFolder(demo, folder.Path("net")));
    }
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the program open its windows with no display.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    // Settings go under the test folder, where the settings file is looked for at the end.
    env.insert("XDG_CONFIG_HOME", folder.Path("config"));
    // The test then waits for the process to end by itself, giving it kPatienceMs.
    env.insert("KV_EXIT_AFTER_START_MS", "100");
    process.setProcessEnvironment(env);
    process.start(KV_KVREMOTE_PATH, {folder.Path("net")});
    ASSERT_TRUE(process.waitForFinished(kv::test::kPatienceMs));
    EXPECT_EQ(process.exitCode(), 0);
    // The program prints the loaded pool's title to standard output; the demo pool is "Office
    // Pool".
    EXPECT_TRUE(process.readAllStandardOutput().contains("kvremote: Office Pool"));
    EXPECT_TRUE(QFileInfo::exists(folder.Path("config/Korvalt/kvremote.ini")));
}

}  // namespace
}  // namespace kv::remote
