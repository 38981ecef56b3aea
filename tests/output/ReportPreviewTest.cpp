/*
 * Tests the report preview inside a fully started Program, driven through a fake user interface
 * over a temporary folder. Each test writes report documents to disk with PaperDocument, opens
 * them through the menu or the preview's own buttons, and checks the page shown, the menus and
 * bars, the help context and any message boxes. The fixture makes every modal dialog open and
 * reject at once and fixes the random source at zero. It stops the splash timer before
 * initializing directly, so tests do not wait on timers. TearDown requires that every path and
 * answer the test queued was consumed.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>

#include "FakeUserInterface.h"
#include "TestSupport.h"
#include "ToolProgramFixture.h"
#include "core/AppContext.h"
#include "output/ui/ReportPreview.h"
#include "shell/Preferences.h"
#include "shell/ui/Program.h"
#include "shell/ui/SmallWindows.h"
#include "shell/ui/frmMain.h"

namespace kv {
namespace {

using test::FakeUserInterface;
using test::TempFolder;

// A report document made the way a report run makes one.
void WriteDocument(const QString& path, const QString& name, int pages = 2) {
    PaperDocument doc;
    doc.DocName = name;
    doc.StartDoc();
    // Page p, counted from 0, is labelled with kNumbers[p], so pages must stay at five or fewer;
    // the default of two gives "Name page one" and "Name page two".
    const char* const kNumbers[] = {"one", "two", "three", "four", "five"};
    for (int p = 0; p < pages; ++p) {
        // StartDoc already opened the first page, so n pages take n-1 NewPage calls.
        if (p > 0) doc.NewPage();
        doc.PrintText(name + " page " + kNumbers[p]);
    }
    doc.EndDoc();
    // A fatal assertion in a void helper returns only from this helper, not from the calling test.
    ASSERT_TRUE(doc.Save(path));
}

class ReportPreviewTest : public ::testing::Test {
protected:
    TempFolder folder;
    FakeUserInterface ui;
    std::unique_ptr<Program> program;

    void SetUp() override {
        Program::Options o = test::TestProgramOptions(folder);
        QSettings s(o.userSettingsPath, QSettings::IniFormat);
        // Written before the Program reads its settings; the close test relies on this "N" to
        // expect the toolbar to stay hidden after leaving the preview.
        s.setValue(SettingsKey() + "/Tool Bar", "N");
        s.sync();
        o.random = [] { return 0.0; };
        // Every modal dialog is opened and rejected immediately with result 0, so no dialog loop
        // blocks a test.
        o.showModal = [](QDialog* d) {
            d->open();
            d->reject();
            return 0;
        };
        program = std::make_unique<Program>(ui, o);
        ASSERT_TRUE(program->Main(""));
        program->SplashWindow()->STart_Timer.stop();
        program->InitializeProgram();
        ASSERT_TRUE(program->MainWindow());
        // Changed only after startup, so the stricter box setting covers the test bodies and not
        // the program's own start.
        ui.allowUnseenBoxes = false;
    }
    void TearDown() override { ui.ExpectQueuesEmpty(); }

    frmMain& Main() { return *program->MainWindow(); }
    // Looked up by the object name "vp" and dereferenced unchecked, so the preview must exist once
    // the main window does.
    ReportPreview& Preview() { return *Main().findChild<ReportPreview*>("vp"); }
    PaperDocument& Doc() { return program->Context().paper; }
    // The path is queued before the trigger so the fake file chooser returns it; the menu item
    // must be enabled or the test stops.
    void OpenFromMenu(const QString& path) {
        ui.QueuePath(path);
        QAction* item = Main().Item("MNU_Report_Open_File");
        ASSERT_TRUE(item->isEnabled());
        item->trigger();
    }
    // Press and release at (5,5), inside the button. Index 0 pages forward, 1 back, 2 opens, 3
    // saves and 4 shows help.
    void Click(int button, Qt::MouseButton mouse = Qt::LeftButton) {
        QWidget* b = Preview().Button(button);
        QTest::mousePress(b, mouse, {}, QPoint(5, 5));
        QTest::mouseRelease(b, mouse, {}, QPoint(5, 5));
    }
    // False as soon as any top-level menu's action is hidden, or when the whole menu bar is
    // hidden.
    bool MenusShown() {
        for (QMenu* m : Main().menuBar()->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly))
            if (!m->menuAction()->isVisible()) return false;
        return !Main().menuBar()->isHidden();
    }
};

TEST_F(ReportPreviewTest, OpenReportFileEntersThePreviewAndPagesStopAtTheEnds) {
    WriteDocument(folder.Path("standings.kvd"), "Standings");
    EXPECT_TRUE(Preview().isHidden());
    OpenFromMenu(folder.Path("standings.kvd"));
    EXPECT_EQ(ui.lastChooserTitle, "Open Report File");
    EXPECT_FALSE(Preview().isHidden());
    EXPECT_FALSE(MenusShown());
    EXPECT_TRUE(Main().statusBar()->isHidden());
    // While previewing, the window's help context is 216; leaving resets it to 0.
    EXPECT_EQ(Main().property("HelpContextID").toInt(), 216);
    EXPECT_EQ(Doc().PreviewPage(), 1);

    Click(0);
    EXPECT_EQ(Doc().PreviewPage(), 2);
    Click(0);
    EXPECT_EQ(Doc().PreviewPage(), 2) << "next on the last page stays there";
    Click(1);
    Click(1);
    EXPECT_EQ(Doc().PreviewPage(), 1) << "previous on the first page stays there";
    Click(0, Qt::RightButton);
    EXPECT_EQ(Doc().PreviewPage(), 1) << "only the left button counts";
}

TEST_F(ReportPreviewTest, ButtonsFireOnReleaseOnlyWhileThePointerIsOnThem) {
    WriteDocument(folder.Path("a.kvd"), "A");
    OpenFromMenu(folder.Path("a.kvd"));
    QWidget* next = Preview().Button(0);

    // Press, slide off, release: nothing.
    QTest::mousePress(next, Qt::LeftButton, {}, QPoint(5, 5));
    QMouseEvent off(QEvent::MouseMove, QPointF(200, 5), next->mapToGlobal(QPointF(200, 5)), Qt::NoButton,
                    Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(next, &off);
    // Moving off disarms the button even though the left button is still held.
    EXPECT_FALSE(Preview().Button(0)->Armed());
    QTest::mouseRelease(next, Qt::LeftButton, {}, QPoint(200, 5));
    EXPECT_EQ(Doc().PreviewPage(), 1);

    // Press, slide off and back, release: it fires.
    QTest::mousePress(next, Qt::LeftButton, {}, QPoint(5, 5));
    QApplication::sendEvent(next, &off);
    QMouseEvent back(QEvent::MouseMove, QPointF(6, 6), next->mapToGlobal(QPointF(6, 6)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(next, &back);
    QTest::mouseRelease(next, Qt::LeftButton, {}, QPoint(6, 6));
    EXPECT_EQ(Doc().PreviewPage(), 2);

    // A double click (press, release, double click, release) acts at each release; the second
    // press too is disarmed by sliding off.
    WriteDocument(folder.Path("five.kvd"), "Five", 5);
    ui.QueuePath(folder.Path("five.kvd"));
    // Button 2 opens the queued five-page file, replacing the two-page one and restarting at page
    // 1.
    Click(2);
    ASSERT_EQ(Doc().PreviewPage(), 1);
    const struct {
        int button;
        int secondReleaseX;
        int page;
    } doubles[] = {{0, 5, 3}, {0, 200, 4}, {1, 5, 2}, {1, 200, 1}};
    for (const auto& d : doubles) {
        QWidget* b = Preview().Button(d.button);
        QTest::mousePress(b, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(5, 5));
        QMouseEvent dclick(QEvent::MouseButtonDblClick, QPointF(5, 5), b->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                           Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(b, &dclick);
        // The double-click event arms the button again, as a press does.
        EXPECT_TRUE(Preview().Button(d.button)->Armed());
        const QPointF at(d.secondReleaseX, 5);
        QMouseEvent slide(QEvent::MouseMove, at, b->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(b, &slide);
        QTest::mouseRelease(b, Qt::LeftButton, {}, at.toPoint());
        EXPECT_EQ(Doc().PreviewPage(), d.page) << "button " << d.button << ", released at " << d.secondReleaseX;
    }
}

TEST_F(ReportPreviewTest, SaveWritesAReportDocumentAndOpenKeepsThePreview) {
    WriteDocument(folder.Path("first.kvd"), "First");
    WriteDocument(folder.Path("second.kvd"), "Second");
    OpenFromMenu(folder.Path("first.kvd"));

    ui.QueuePath(folder.Path("copy"));  // typed without the extension
    Click(3);
    EXPECT_EQ(ui.lastChooserTitle, "Save Report As");
    // The save chooser asked about overwriting.
    EXPECT_TRUE(ui.lastOverwritePrompt);
    PaperDocument copy;
    // The save appended ".kvd" to the typed name.
    ASSERT_TRUE(copy.Load(folder.Path("copy.kvd")));
    EXPECT_EQ(copy.PageTexts(0), QStringList{"First page one"});

    ui.QueuePath(folder.Path("second.kvd"));
    // Opening from the preview replaces the document and stays in the preview.
    Click(2);
    EXPECT_FALSE(Preview().isHidden());
    EXPECT_EQ(Doc().PageTexts(0), QStringList{"Second page one"});

    Click(4);
    ASSERT_FALSE(ui.helpPages.isEmpty());
    // The help button leaves the shared help context at the preview's 216.
    EXPECT_EQ(program->Context().iface.HelpContextID, 216);
}

TEST_F(ReportPreviewTest, CloseRestoresMenusAndBarsByPreferenceAndClosingTheWindowOnlyLeavesThePreview) {
    WriteDocument(folder.Path("a.kvd"), "A");
    OpenFromMenu(folder.Path("a.kvd"));
    Doc().SetOrientation(1);
    // The saved orientation "P" is expected to restore orientation 0 on leaving.
    program->Context().paperRun.SavedOrientation = "P";

    // Closing the main window while previewing leaves the preview; the window stays.
    EXPECT_FALSE(Main().close());
    EXPECT_TRUE(Preview().isHidden());
    EXPECT_TRUE(MenusShown());
    EXPECT_EQ(Doc().Orientation(), 0) << "leaving puts the saved orientation back";

    OpenFromMenu(folder.Path("a.kvd"));
    QTest::mouseClick(Preview().findChild<QPushButton*>("BUT_Close"), Qt::LeftButton);
    EXPECT_TRUE(Preview().isHidden());
    EXPECT_TRUE(MenusShown());
    EXPECT_TRUE(Main().findChild<QToolBar*>("Toolbar")->isHidden()) << "the toolbar preference is N";
    EXPECT_FALSE(Main().statusBar()->isHidden());
    EXPECT_EQ(Main().property("HelpContextID").toInt(), 0);
}

// Escape leaves the preview as Close does, from the preview itself or from its page.
TEST_F(ReportPreviewTest, EscapeLeavesThePreview) {
    WriteDocument(folder.Path("a.kvd"), "A");
    // Escape closes the preview each time, so every pass reopens it first.
    for (const char* focus : {"vp", "page"}) {
        SCOPED_TRACE(focus);
        OpenFromMenu(folder.Path("a.kvd"));
        ASSERT_FALSE(Preview().isHidden());
        QWidget* target = &Preview();
        // The scroll area's viewport is the page surface, a child that must pass Escape on to the
        // preview.
        if (QString(focus) == "page") target = Preview().findChild<QScrollArea*>()->viewport();
        QTest::keyClick(target, Qt::Key_Escape);
        EXPECT_TRUE(Preview().isHidden());
        EXPECT_TRUE(MenusShown());
        EXPECT_FALSE(Main().statusBar()->isHidden());
    }
}

TEST_F(ReportPreviewTest, ForeignAndTruncatedFilesGetTheMessageAndChangeNothing) {
    WriteDocument(folder.Path("good.kvd"), "Good");
    const QByteArray good = test::ReadAll(folder.Path("good.kvd"));
    ASSERT_TRUE(test::WriteAll(folder.Path("foreign.kvd"), "%PDF-1.4 not a report"));
    // The truncated copy is the good document with its last 9 bytes cut off.
    ASSERT_TRUE(test::WriteAll(folder.Path("short.kvd"), good.left(good.size() - 9)));

    OpenFromMenu(folder.Path("foreign.kvd"));
    EXPECT_EQ(ui.LastBox().text,
              "An error has occurred trying to open the report file.\n\nError: 6/The file is not a report document.");
    EXPECT_EQ(ui.LastBox().icon, BoxIcon::Critical);
    EXPECT_TRUE(Preview().isHidden());

    OpenFromMenu(folder.Path("good.kvd"));
    // A failed open after a good one keeps the previous document on screen and stays in the
    // preview.
    OpenFromMenu(folder.Path("short.kvd"));
    EXPECT_EQ(ui.LastBox().text,
              "An error has occurred trying to open the report file.\n\nError: 7/The report document is damaged.");
    EXPECT_FALSE(Preview().isHidden());
    EXPECT_EQ(Doc().PageTexts(0), QStringList{"Good page one"});
}

TEST_F(ReportPreviewTest, PageSetupChangesThePageTheNextReportUses) {
    QAction* item = Main().Item("MNU_Game_Page_Setup");
    ASSERT_TRUE(item->isEnabled());
    ui.pageSetupAnswer.paper = QPageSize::A4;
    ui.pageSetupAnswer.orientation = 1;
    ui.pageSetupAnswer.marginLeft = 720;
    // Ok applies the answered setup; the later Cancel must leave marginLeft at 720 despite the
    // answer now holding 100.
    ui.QueueAnswer(MsgOk);
    item->trigger();
    EXPECT_EQ(Doc().Setup(), ui.pageSetupAnswer);
    ui.pageSetupAnswer.marginLeft = 100;
    ui.QueueAnswer(MsgCancel);
    item->trigger();
    EXPECT_EQ(Doc().Setup().marginLeft, 720);
    Doc().StartDoc();
    // Orientation 1 swaps the dimensions, so the page width equals the A4 height in twips.
    EXPECT_EQ(Doc().PageWidth(), PaperSizeTwips(QPageSize::A4).height());
    EXPECT_EQ(Doc().MarginLeft(), 720);
}

TEST_F(ReportPreviewTest, AReportRunShowsItsDocumentThroughTheRunsHook) {
    PaperDocument& doc = Doc();
    doc.StartDoc();
    doc.PrintText("Written by a run");
    doc.EndDoc();
    // The program installs this hook at startup so a report run can open the preview itself.
    ASSERT_TRUE(program->Context().paperRun.ShowPreview);
    program->Context().paperRun.ShowPreview();
    EXPECT_FALSE(Preview().isHidden());
    EXPECT_EQ(Preview().findChild<QLabel*>("PreviewPageNumber")->text(), "Page 1 of 1");
}

TEST_F(ReportPreviewTest, DocumentErrorsAreReportedAsPrinterControlErrors) {
    // After KillDoc no document is open, so drawing raises the printer-control message box.
    Doc().KillDoc();
    Doc().PrintText("nothing is open");
    EXPECT_EQ(ui.LastBox().text, "An error occurred with the printer control.\n\nError: No document is being drawn.");
}

}  // namespace
}  // namespace kv
