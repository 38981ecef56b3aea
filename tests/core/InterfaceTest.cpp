/*
 * Tests Interface, through which the program shows message boxes, status and progress text, file
 * choosers, documents, browser and product pages, help and sounds. Each test builds an AppContext
 * around a FakeUserInterface. The fake records every box, pointer change, status text, opened
 * target and started program, and hands back answers and paths queued beforehand. Settings on ctx,
 * such as the browser preference and site addresses, change what Interface does. The KV_DATA_DIR
 * environment variable points help and sound lookups at a temporary data folder, and tests unset
 * it when done.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "FakeUserInterface.h"
#include "TestSupport.h"
#include "core/AppContext.h"
#include "core/Interface.h"
#include "platform/DataFolders.h"

namespace kv {
namespace {

using test::FakeUserInterface;

class InterfaceTest : public ::testing::Test {
protected:
    FakeUserInterface ui;
    AppContext ctx{ui};
    // iface is the Interface inside ctx, so changes the tests make to ctx.settings are seen by the
    // calls they make on iface.
    Interface& iface = ctx.iface;
};

TEST_F(InterfaceTest, MessageBoxesHaveTheirTitlesIconsAndBeep) {
    struct Case {
        std::function<void(Interface&, const QString&)> show;
        BoxIcon icon;
        const char* title;
    };
    const Case cases[] = {
        {[](Interface& i, const QString& t) { i.ShowMessage(t); }, BoxIcon::Information, "Korvalt Pro Message"},
        {[](Interface& i, const QString& t) { i.ShowError(t); }, BoxIcon::Critical, "Korvalt Pro Error"},
        {[](Interface& i, const QString& t) { i.ShowStartupError(t); }, BoxIcon::Critical, "Korvalt Pro Message"},
    };
    for (const auto& c : cases) {
        // The beep count carries over between cases, so each case checks for exactly one more
        // beep.
        const int beepsBefore = ui.beeps;
        // Resetting MessageResult first shows that each call sets MsgOk itself rather than leaving
        // an old value.
        iface.MessageResult = 0;
        c.show(iface, "Something failed.");
        const auto& box = ui.LastBox();
        EXPECT_EQ(box.icon, c.icon);
        EXPECT_EQ(box.title, c.title);
        EXPECT_EQ(box.text, "Something failed.");
        EXPECT_EQ(box.buttons, BoxButtons::Ok);
        EXPECT_EQ(ui.beeps, beepsBefore + 1);
        EXPECT_EQ(iface.MessageResult, MsgOk);
    }
}

// The program name given to AppContext replaces the default in the titles of both message and
// error boxes.
TEST_F(InterfaceTest, RemoteProgramTitlesCarryItsName) {
    FakeUserInterface remoteUi;
    AppContext remote(remoteUi, kProgramNameRemote);
    remote.iface.ShowMessage("x");
    remote.iface.ShowError("y");
    ASSERT_EQ(remoteUi.Boxes().size(), 2);
    EXPECT_EQ(remoteUi.Boxes()[0].title, "Korvalt Remote Message");
    EXPECT_EQ(remoteUi.Boxes()[1].title, "Korvalt Remote Error");
}

// While a box is up the pointer is the default. Afterwards it returns to whatever was set before,
// hourglass or default.
TEST_F(InterfaceTest, BoxShowsDefaultPointerAndRestoresHourglass) {
    iface.SetMousePointer(PointerHourglass);
    iface.ShowMessage("busy");
    EXPECT_EQ(ui.LastBox().pointerWhileShown, PointerDefault);
    EXPECT_EQ(ui.MousePointer(), PointerHourglass);

    iface.SetMousePointer(PointerDefault);
    iface.ShowError("idle");
    EXPECT_EQ(ui.LastBox().pointerWhileShown, PointerDefault);
    EXPECT_EQ(ui.MousePointer(), PointerDefault);
}

TEST_F(InterfaceTest, AskReturnsAndStoresTheAnswer) {
    ui.QueueAnswer(MsgNo);
    // The queued MsgNo is the fake box's answer. Ask both returns it and stores it in
    // MessageResult.
    EXPECT_EQ(iface.Ask("Save changes?", BoxButtons::YesNoCancel), MsgNo);
    EXPECT_EQ(iface.MessageResult, MsgNo);
    // The title of a question box has no Message or Error suffix.
    EXPECT_EQ(ui.LastBox().title, "Korvalt Pro");
    EXPECT_EQ(ui.LastBox().buttons, BoxButtons::YesNoCancel);
}

// Each status text is trimmed and given one leading blank. SetStatusReady writes Ready to panel 1.
TEST_F(InterfaceTest, StatusTextIsOneBlankAndTheTrimmedText) {
    iface.SetStatusText(1, "  Saving");
    iface.SetStatusText(2, "12 Players  ");
    iface.SetStatusReady();
    ASSERT_EQ(ui.statusTexts.size(), 3);
    EXPECT_EQ(ui.statusTexts[0], qMakePair(1, QString(" Saving")));
    EXPECT_EQ(ui.statusTexts[1], qMakePair(2, QString(" 12 Players")));
    EXPECT_EQ(ui.statusTexts[2], qMakePair(1, QString(" Ready")));
}

// With no working window open, progress text goes to the status bar and no events are pumped.
TEST_F(InterfaceTest, ProgressTextGoesToStatusBarWithoutWorkingWindow) {
    iface.ShowProgressText("Writing page 1");
    ASSERT_EQ(ui.statusTexts.size(), 1);
    EXPECT_EQ(ui.statusTexts[0].second, " Writing page 1");
    EXPECT_EQ(ui.eventPumps, 0);
}

// The job runs inside ShowWorking with WorkingWindowOpen at -1. Pressing cancel at step 2 sets
// WorkingCancelled to -1, so the loop stops before step 3. Once the window closes,
// WorkingWindowOpen is 0, and the window has seen the start text and the two step texts.
TEST_F(InterfaceTest, WorkingWindowRunsJobAndSeesCancel) {
    QStringList seen;
    int stepsRun = 0;
    iface.ShowWorking("Building...", [&] {
        EXPECT_EQ(iface.WorkingWindowOpen, -1);
        for (int step = 1; step <= 5; ++step) {
            if (iface.WorkingCancelled == -1) break;
            ++stepsRun;
            iface.ShowProgressText("Step " + QString::number(step));
            if (step == 2) ui.PressWorkingCancel();
        }
    });
    EXPECT_EQ(ui.workingWindowsRun, 1);
    EXPECT_EQ(stepsRun, 2);
    EXPECT_EQ(iface.WorkingCancelled, -1);
    EXPECT_EQ(iface.WorkingWindowOpen, 0);
    EXPECT_EQ(iface.WorkingStartText, "Building...");
    EXPECT_EQ(ui.workingTexts, QStringList({"Building...", "Step 1", "Step 2"}));
}

// Only a changed progress text pumps events: the first "Page 1" pumps once and the repeat pumps
// nothing.
TEST_F(InterfaceTest, SameProgressTextTwiceDoesNotPumpEvents) {
    iface.ShowWorking("Working", [&] {
        iface.ShowProgressText("Page 1");
        const int pumps = ui.eventPumps;
        EXPECT_EQ(pumps, 1);
        iface.ShowProgressText("Page 1");
        EXPECT_EQ(ui.eventPumps, pumps);
    });
}

TEST_F(InterfaceTest, SecondWorkingWindowIsRefusedAndCancelIsClearedOnNextShow) {
    int inner = 0;
    // The inner ShowWorking is refused while the outer window is open, so its job never runs and
    // only one window is counted.
    iface.ShowWorking("outer", [&] { iface.ShowWorking("inner", [&] { ++inner; }); });
    EXPECT_EQ(inner, 0);
    EXPECT_EQ(ui.workingWindowsRun, 1);

    // A cancel left over from before is cleared to 0 when the next working window opens.
    iface.WorkingCancelled = -1;
    iface.ShowWorking("again", [&] { EXPECT_EQ(iface.WorkingCancelled, 0); });
}

TEST_F(InterfaceTest, ProgressTextAfterCancelChangesNothing) {
    // After cancel, a progress text no longer reaches the working window, so only the start text
    // is recorded.
    iface.ShowWorking("Working", [&] {
        ui.PressWorkingCancel();
        iface.ShowProgressText("late");
    });
    EXPECT_EQ(ui.workingTexts, QStringList({"Working"}));
}

// The warning key is kept in WarningKey. The pointer switches to default for the warning and back
// to hourglass afterwards.
TEST_F(InterfaceTest, WarningStoresKeyAndShowsDefaultPointerOverHourglass) {
    iface.SetMousePointer(PointerHourglass);
    ui.pointerHistory.clear();
    iface.ShowWarning("NOBROWSER");
    EXPECT_EQ(iface.WarningKey, "NOBROWSER");
    EXPECT_EQ(ui.warningsShown, QStringList({"NOBROWSER"}));
    EXPECT_EQ(ui.pointerHistory, QList<int>({PointerDefault, PointerHourglass}));
}

// The filter alternates description and pattern, separated by '|'. A trailing '|' adds no empty
// pair.
TEST(FileFilter, PairsAreSplitAndTheFinalSeparatorSupplied) {
    struct Case {
        const char* filter;
        QList<FileFilter> pairs;
    };
    const Case cases[] = {
        {"Pool Files (*.kv)|*.kv", {{"Pool Files (*.kv)", "*.kv"}}},
        {"Pool Files (*.kv)|*.kv|", {{"Pool Files (*.kv)", "*.kv"}}},
        {"Text|*.txt|All Files|*.*", {{"Text", "*.txt"}, {"All Files", "*.*"}}},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseFileFilter(c.filter), c.pairs) << c.filter;
}

// Each chooser returns its queued path trimmed, and an empty path means nothing was chosen.
// ExpectQueuesEmpty checks that every queued path was used.
TEST_F(InterfaceTest, ChoosersPassTheirArgumentsAndTrimTheAnswer) {
    ui.QueuePath(" /tmp/pool.kv ");
    EXPECT_EQ(iface.ShowOpenDialog(nullptr, "Pool Files|*.kv", "Open Pool", "/tmp"), "/tmp/pool.kv");
    EXPECT_EQ(ui.lastChooserTitle, "Open Pool");
    EXPECT_EQ(ui.lastChooserFolder, "/tmp");
    EXPECT_EQ(ui.lastFilters.size(), 1);

    ui.QueuePath("");
    // The save chooser's last argument turns the overwrite prompt on with 1 and off with 0.
    EXPECT_EQ(iface.ShowSaveDialog(nullptr, "Pool Files|*.kv", "Save As", "/tmp", 1), "");
    EXPECT_TRUE(ui.lastOverwritePrompt);
    ui.QueuePath("/tmp/b.kv");
    iface.ShowSaveDialog(nullptr, "Pool Files|*.kv", "Save As", "/tmp", 0);
    EXPECT_FALSE(ui.lastOverwritePrompt);

    ui.QueuePath("/srv/share");
    EXPECT_EQ(iface.BrowseForFolder(nullptr, "Select the destination"), "/srv/share");
    ui.ExpectQueuesEmpty();
}

// Choosers never start in the shipped data folder, and a save chooser never returns a path there.
TEST_F(InterfaceTest, ChoosersStayOutOfTheShippedDataFolder) {
    test::TempFolder dir;
    const QString data = ShippedDataDir();
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The expected start folder is the documents folder, or the home folder when there is none or
    // it is not a folder.
    if (documents.isEmpty() || !QFileInfo(documents).isDir()) documents = QDir::homePath();
    struct Case {
        QString initial;
        QString start;
    };
    // Nothing chosen yet: the documents folder stands in for the data folder.
    const Case before[] = {
        {dir.Path(), dir.Path()},
        {dir.Path("pool.kv"), dir.Path("pool.kv")},
        {"", documents},
        {data, documents},
        {data + "TEMPLATE.DAT", QDir(documents).filePath("TEMPLATE.DAT")},
    };
    // Each chooser gets an empty answer, so nothing is remembered between cases. A file named in
    // the data folder keeps its name but moves to the documents folder.
    for (const Case& c : before) {
        ui.QueuePath("");
        iface.ShowOpenDialog(nullptr, "Pool Files|*.kv", "File Open", c.initial);
        EXPECT_EQ(ui.lastChooserFolder, c.start) << c.initial.toStdString();
    }
    // Then the folder of the last file chosen.
    ASSERT_TRUE(QDir().mkpath(dir.Path("sub")));
    // Choosing sub/chosen.kv makes sub the start folder for later choosers given no start or the
    // data folder.
    ui.QueuePath(dir.Path("sub/chosen.kv"));
    iface.ShowOpenDialog(nullptr, "Pool Files|*.kv", "File Open", "");
    for (const QString& initial : {QString(), data}) {
        ui.QueuePath("");
        iface.ShowSaveDialog(nullptr, "Pool Files|*.kv", "Save File As", initial, 1);
        EXPECT_EQ(ui.lastChooserFolder, dir.Path("sub")) << initial.toStdString();
    }
    // A name typed into the data folder is refused and asked for again.
    ui.QueuePath(data + "mine.kv");
    ui.QueuePath(dir.Path("mine.kv"));
    EXPECT_EQ(iface.ShowSaveDialog(nullptr, "Pool Files|*.kv", "Save File As", "", 1), dir.Path("mine.kv"));
    ASSERT_EQ(ui.Boxes().size(), 1);
    EXPECT_EQ(ui.LastBox().text, QDir::toNativeSeparators(QDir::cleanPath(data)) +
                                     " holds the program's own data and cannot be saved to.\n\nPlease choose another "
                                     "folder.");
    // The repeat chooser starts in the remembered folder with the refused file name already filled
    // in.
    EXPECT_EQ(ui.lastChooserFolder, QDir(dir.Path("sub")).filePath("mine.kv"));
    // The several-files chooser starts by the same rules, and what it chose is remembered.
    ASSERT_TRUE(QDir().mkpath(dir.Path("picks")));
    // Several chosen paths are queued as one answer separated by a newline.
    ui.QueuePath(dir.Path("picks/PICK0001.KVP") + "\n" + dir.Path("picks/PICK0002.KVP"));
    EXPECT_EQ(iface.ShowOpenFilesDialog(nullptr, "Pick Files|*.kvp", "Load Remote Picks", data).size(), 2);
    // The last save chose dir/mine.kv, so this chooser starts in dir itself rather than the data
    // folder it was given.
    EXPECT_EQ(ui.lastChooserFolder, QDir::cleanPath(dir.Path()));
    ui.QueuePath("");
    iface.ShowOpenDialog(nullptr, "Pool Files|*.kv", "File Open", "");
    // The folder of the files just chosen becomes the start folder of the next chooser.
    EXPECT_EQ(ui.lastChooserFolder, dir.Path("picks"));
    ui.ExpectQueuesEmpty();
}

TEST(Folders, EndWithASeparator) {
    // Both folder getters end in '/', so a file name can be appended directly.
    EXPECT_TRUE(Interface::GetWindowsDir().endsWith('/'));
    EXPECT_TRUE(Interface::GetSystemDir().endsWith('/'));
}

TEST_F(InterfaceTest, OpenDocumentHandsExistingFileToDesktop) {
    test::TempFolder dir;
    const QString file = dir.Path("report.htm");
    ASSERT_TRUE(test::WriteAll(file, "<html></html>"));
    iface.OpenDocument(file, 1, "HTML");
    ASSERT_EQ(ui.openedTargets.size(), 1);
    EXPECT_TRUE(ui.openedTargets[0].startsWith("file://"));
    EXPECT_TRUE(ui.Boxes().isEmpty());
}

TEST_F(InterfaceTest, OpenDocumentFailureTexts) {
    test::TempFolder dir;
    const QString missing = dir.Path("gone.htm");
    const QString noFolder = dir.Path("nofolder/gone.htm");
    const QString existing = dir.Path("here.pdf");
    ASSERT_TRUE(test::WriteAll(existing, "%PDF"));
    const QString htmlNote =
        "\n\nNOTE: You may select a custom application to be used for HTML files from the Preferences/Tools tab.";
    const QString exportNote =
        "\n\nNOTE: You may select a custom application to be used for text files from the Preferences/Tools tab.";
    struct Case {
        QString target;
        QString kind;
        LaunchResult desktop;
        QString text;
    };
    // Each case sets the fake desktop's launch result and checks the exact error text. Blanks
    // around the target are trimmed. The Preferences/Tools note is added only for HTML and EXPORT.
    // EXPLORE reports a missing parent folder as an invalid path and a missing target as a folder
    // not found. A failed launch gives only "Unknown error."
    const QList<Case> cases = {
        {" " + missing + " ", "HTML", LaunchResult::Ok, missing + "\n\nFile Not Found." + htmlNote},
        {missing, "PDF", LaunchResult::Ok, missing + "\n\nFile Not Found."},
        {missing, "EXPORT", LaunchResult::Ok, missing + "\n\nFile Not Found." + exportNote},
        {noFolder, "EXPLORE", LaunchResult::Ok, "Invalid path was encountered as follows:\n\n" + noFolder},
        // A folder is called a folder.
        {missing, "EXPLORE", LaunchResult::Ok, missing + "\n\nFolder Not Found."},
        {dir.Path(), "EXPLORE", LaunchResult::NoAssociation,
         "No file manager was found to open this folder:\n\n" + dir.Path() +
             "\n\nA file manager must be installed before the folder can be displayed."},
        {existing, "EXPORT", LaunchResult::NoAssociation,
         "No application association was found for this file:\n\n" + existing +
             "\n\nAn application must be associated with this file type before it can be displayed." + exportNote},
        {existing, "HTML", LaunchResult::NoAssociation,
         "No application association was found for this HTML file:\n\n" + existing +
             "\n\nIt appears that you do not have a web browser installed on your computer which is necessary in "
             "order to display the report." +
             htmlNote},
        {existing, "SYSINFO", LaunchResult::Failed, "Unknown error."},
    };
    for (const auto& c : cases) {
        ui.openResult = c.desktop;
        iface.OpenDocument(c.target, 1, c.kind);
        EXPECT_EQ(ui.LastBox().title, "Korvalt Pro Error");
        EXPECT_EQ(ui.LastBox().text, c.text) << c.kind.toStdString();
    }
}

TEST_F(InterfaceTest, PdfReaderAddressComesFromSettings) {
    test::TempFolder dir;
    const QString existing = dir.Path("r.pdf");
    ASSERT_TRUE(test::WriteAll(existing, "%PDF"));
    // The PDF reader address from the settings appears in the no-association text. Once it is
    // cleared, the sentence drops that reference.
    ctx.settings.PdfReaderAddress = "https://reader.example/get";
    ui.openResult = LaunchResult::NoAssociation;
    iface.OpenDocument(existing, 1, "PDF");
    EXPECT_EQ(ui.LastBox().text, "No application association was found for this PDF file:\n\n" + existing +
                                     "\n\nYou must first install a PDF viewer (any PDF viewer will do, for one see "
                                     "https://reader.example/get) in order to view this type of file.");
    // Without an address the text names no program and no site.
    ctx.settings.PdfReaderAddress.clear();
    iface.OpenDocument(existing, 1, "PDF");
    EXPECT_EQ(ui.LastBox().text, "No application association was found for this PDF file:\n\n" + existing +
                                     "\n\nYou must first install a PDF viewer (any PDF viewer will do) in order to "
                                     "view this type of file.");
}

TEST_F(InterfaceTest, OpenDocumentRefusesSchemesOutsideTheAllowedOnes) {
    // Other schemes, and an http address with no host, are refused with a box naming the target,
    // and nothing is opened.
    for (const char* target : {"javascript:alert(1)", "ftp://host/file", "smb://server/share", "data:text/html,x",
                               "http:///nohost"}) {
        iface.OpenDocument(target, 1, "HTML");
        EXPECT_TRUE(ui.LastBox().text.contains(target)) << target;
        EXPECT_TRUE(ui.LastBox().text.contains("only file, http, https and mailto")) << target;
    }
    EXPECT_TRUE(ui.openedTargets.isEmpty());
    for (const char* target : {"http://example.com/a b", "https://example.com/", "mailto:a@b.example"}) {
        iface.OpenDocument(target, 1, "HTML");
    }
    EXPECT_EQ(ui.openedTargets.size(), 3);
    // Allowed targets are opened as encoded addresses, so the blank in the path becomes %20.
    EXPECT_EQ(ui.openedTargets[0], "http://example.com/a%20b");
}

TEST_F(InterfaceTest, OpenInBrowserFollowsTheBrowserPreference) {
    // System browser.
    iface.OpenInBrowser(" https://example.com/x ");
    EXPECT_EQ(ui.openedTargets, QStringList({"https://example.com/x"}));

    // Custom browser that exists: started with the target as its one argument.
    test::TempFolder dir;
    const QString browser = dir.Path("mybrowser");
    ASSERT_TRUE(test::WriteAll(browser, "#!/bin/sh\n"));
    // "C" selects the custom browser. Its path is trimmed before it is checked and started.
    ctx.settings.BrowserType = "C";
    ctx.settings.CustomBrowser = " " + browser + " ";
    // The trimmed target is passed as one argument, not split at ';' or at blanks.
    iface.OpenInBrowser("https://example.com/a;rm -rf ~ ");
    ASSERT_EQ(ui.startedPrograms.size(), 1);
    EXPECT_EQ(ui.startedPrograms[0].first, browser);
    EXPECT_EQ(ui.startedPrograms[0].second, QStringList({"https://example.com/a;rm -rf ~"}));

    // Custom browser missing.
    ctx.settings.CustomBrowser = dir.Path("nothere");
    iface.OpenInBrowser("https://example.com/");
    EXPECT_EQ(ui.LastBox().text,
              "The following file, specified in the preferences as your browser, could not be found.\n\n" +
                  dir.Path("nothere"));

    // No custom browser: the warning when it is on, nothing when off.
    ctx.settings.CustomBrowser = "  ";
    // A blank custom browser shows the NOBROWSER warning, and with NoBrowserWarning set to N
    // nothing is shown. Neither call starts a program or opens a target.
    iface.OpenInBrowser("https://example.com/");
    EXPECT_EQ(ui.warningsShown, QStringList({"NOBROWSER"}));
    ctx.settings.NoBrowserWarning = "N";
    iface.OpenInBrowser("https://example.com/");
    EXPECT_EQ(ui.warningsShown.size(), 1);
    EXPECT_EQ(ui.startedPrograms.size(), 1);
    EXPECT_EQ(ui.openedTargets.size(), 1);
}

TEST_F(InterfaceTest, ProductPagesNeedTheSiteAddress) {
    // Without ProductSiteAddress no page opens and a box says it has not been set.
    iface.OpenProductPage("HOME");
    EXPECT_TRUE(ui.LastBox().text.contains("has not been set"));
    EXPECT_TRUE(ui.openedTargets.isEmpty());

    ctx.settings.ProductSiteAddress = "https://maker.example/";
    const struct {
        const char* key;
        const char* url;
    } cases[] = {{"HOME", "https://maker.example"},
                 {" TEMPLATES ", "https://maker.example/templates.html"},
                 {"SUPPORT", "https://maker.example/support.html"},
                 {"UPDATES", "https://maker.example/updates.html"}};
    // The site's trailing slash is dropped. HOME opens the site itself, and each other key,
    // trimmed and in lower case, adds a .html page name.
    for (const auto& c : cases) {
        ui.openedTargets.clear();
        iface.OpenProductPage(c.key);
        EXPECT_EQ(ui.openedTargets, QStringList({c.url})) << c.key;
    }
}

TEST_F(InterfaceTest, HelpWithoutHelpFilesExplainsAndEndsWithDefaultPointer) {
    // Points the data folder at a folder holding no help files.
    qputenv("KV_DATA_DIR", test::TempFolder().Path().toUtf8());
    iface.SetMousePointer(PointerHourglass);
    // Quit only closes help, so it needs no files and shows no box.
    iface.ShowHelp("Quit");
    EXPECT_TRUE(ui.Boxes().isEmpty());
    iface.ShowHelp("Index");
    EXPECT_TRUE(ui.LastBox().text.startsWith(
        "It appears that you have installed the minimum version of Korvalt Pro because the the file:\n\n"));
    EXPECT_TRUE(ui.LastBox().text.endsWith(
        "\n\nwas not found.  The help functionality requires the full installation of Korvalt Pro."));
    // The box ends with the default pointer even though the hourglass was showing before.
    EXPECT_EQ(ui.MousePointer(), PointerDefault);
    // A window's own topic (F1) says the same.
    const QString missing = ui.LastBox().text;
    iface.SetMousePointer(PointerHourglass);
    iface.ShowHelpTopic(help::Pairings);
    EXPECT_EQ(ui.LastBox().text, missing);
    EXPECT_EQ(ui.MousePointer(), PointerDefault);
    EXPECT_TRUE(ui.helpPages.isEmpty());
    qunsetenv("KV_DATA_DIR");
}

TEST_F(InterfaceTest, HelpCommandsOpenTopics) {
    test::TempFolder data;
    ASSERT_TRUE(QDir().mkpath(data.Path("help")));
    ASSERT_TRUE(test::WriteAll(data.Path("help/index.html"), "<p>index</p>"));
    ASSERT_TRUE(test::WriteAll(data.Path("help/94.html"), "<p>94</p>"));
    qputenv("KV_DATA_DIR", data.Path().toUtf8());
    iface.HelpContextID = help::Pairings;
    // Sensative opens the page of HelpContextID. The page for help::Pairings was written above, so
    // it opens.
    iface.ShowHelp("Sensative");
    iface.HelpContextID = help::ReportGeneral;  // no page of its own here: the contents
    iface.ShowHelp("Sensative");
    iface.ShowHelp("Index");
    // Context sends a help key instead of opening a page, counted once in helpKeysSent. Quit
    // closes help once, and Unknown does nothing.
    iface.ShowHelp("Context");
    iface.ShowHelp("Quit");
    iface.ShowHelp("Unknown");
    qunsetenv("KV_DATA_DIR");
    const QString folder = QDir::cleanPath(data.Path()) + "/help/";
    EXPECT_EQ(ui.helpPages, QStringList({folder + "94.html", folder + "index.html", folder + "index.html"}));
    EXPECT_EQ(ui.helpKeysSent, 1);
    EXPECT_EQ(ui.helpClosed, 1);
    // None of the help commands changes HelpContextID.
    EXPECT_EQ(iface.HelpContextID, help::ReportGeneral);
}

TEST_F(InterfaceTest, SoundsPlayOrBeepAndRestorePointer) {
    test::TempFolder data;
    ASSERT_TRUE(QDir().mkpath(data.Path("sounds")));
    ASSERT_TRUE(test::WriteAll(data.Path("sounds/DING.wav"), "RIFF"));
    qputenv("KV_DATA_DIR", data.Path().toUtf8());
    // A sound file that exists is played with the hourglass showing, then the pointer returns to
    // default.
    iface.PlaySound("DING");
    EXPECT_EQ(ui.playedSounds.size(), 1);
    EXPECT_EQ(ui.beeps, 0);
    EXPECT_EQ(ui.pointerHistory, QList<int>({PointerHourglass, PointerDefault}));

    // When the player fails, or no file exists for the name, a beep is given instead.
    ui.soundResult = false;
    iface.PlaySound("DING");
    EXPECT_EQ(ui.beeps, 1);
    iface.PlaySound("TADA");  // no such file
    EXPECT_EQ(ui.beeps, 2);
    qunsetenv("KV_DATA_DIR");
}

TEST(TextConversions, Table) {
    struct Case {
        QString in, escaped;
    };
    // Text is trimmed at both ends and then every ampersand is doubled.
    const Case escapes[] = {{"Smith & Sons  ", "Smith && Sons"}, {"  A&B&&C", "A&&B&&&&C"}, {"", ""}, {"plain", "plain"}};
    for (const auto& c : escapes) EXPECT_EQ(EscapeAmpersands(c.in), c.escaped) << c.in.toStdString();

    const struct {
        const char* in;
        const char* out;
    } versions[] = {{" 7 ", "2002"}, {"7", "2002"}, {"2002", "2002"}, {"7.0", "2002"},
                    {"6", "6.0"},    {"5.5", "5.5"}, {"2002.0", "2002"}, {" 5.5 ", " 5.5 "}};
    for (const auto& v : versions) EXPECT_EQ(NormalizeVersion(v.in), v.out) << v.in;

    // Only -1 gives Y. YNToBool is false only for an upper-case N after trimming, so an empty
    // string and a lower-case n are both true.
    EXPECT_EQ(BoolToYN(-1), "Y");
    EXPECT_EQ(BoolToYN(0), "N");
    EXPECT_EQ(BoolToYN(1), "N");
    EXPECT_FALSE(YNToBool("N"));
    EXPECT_FALSE(YNToBool(" N "));
    EXPECT_TRUE(YNToBool(""));
    EXPECT_TRUE(YNToBool("Y"));
    EXPECT_TRUE(YNToBool("n"));

    // The code and text are joined by a slash, after two line ends and "Error: ".
    EXPECT_EQ(ErrorTail(53, "File not found"), "\n\nError: 53/File not found");
}

}  // namespace
}  // namespace kv
