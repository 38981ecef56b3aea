#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>
#include <functional>

#include "FakeUserInterface.h"
#include "RemotePicksFixture.h"
#include "TestSupport.h"
#include "core/AppContext.h"
#include "core/Cp1252.h"
#include "core/PoolDefaults.h"
#include "core/PoolFile.h"
#include "core/PoolImage.h"
#include "core/ui/PathBox.h"
#include "core/ui/QtUserInterface.h"
#include "core/ui/TextBoxes.h"
#include "web/EntryScripts.h"
#include "web/ui/Browser.h"
#include "web/ui/Network.h"
#include "web/ui/Web.h"

namespace kv {
namespace {

// The network folder chooser opens as large as the file choosers: a long folder name shows whole
// in the list of folders and in the proposed path.
TEST(DeployWindowsTest, TheNetworkFolderChooserShowsLongNamesWhole) {
    test::FakeUserInterface ui;
    AppContext ctx(ui);
    test::TempFolder folder;
    const QString longName = "Office pool of the accounts and payroll departments, second floor";
    ASSERT_TRUE(QDir().mkpath(folder.Path(longName)));
    Browser browser(ctx, folder.Path());
    browser.show();
    QApplication::processEvents();
    EXPECT_EQ(browser.size(), ChooserSize(nullptr));

    const QList<QListWidgetItem*> items = browser.Paths->findItems(longName, Qt::MatchEndsWith);
    ASSERT_EQ(items.size(), 1);
    const int room = browser.Paths->viewport()->width();
    EXPECT_LT(browser.Paths->fontMetrics().horizontalAdvance(items[0]->text()), room);

    browser.ShowFolder(folder.Path(longName));
    EXPECT_TRUE(browser.PathName->text().endsWith(longName + "/kvremote"));
    EXPECT_LT(browser.PathName->fontMetrics().horizontalAdvance(browser.PathName->text()),
              browser.PathName->contentsRect().width());
}

// Deploy via Web generates its components into a visible folder beside the pool's reports while
// the pool keeps none of its own (or still the program's hidden data folder), makes that folder,
// and says on the status bar where the components went; a folder the pool keeps is used as it is.
TEST(DeployWindowsTest, DeployViaWebWritesBesideTheReportsAndSaysWhere) {
    test::TempFolder folder;
    ASSERT_TRUE(QDir().mkpath(folder.Path("reports")));
    ASSERT_TRUE(QDir().mkpath(folder.Path("kept")));
    const QString beside = folder.Path("reports/Office Pool/entrypage");
    const struct {
        const char* name;
        QString kept;    // the pool's WebFolder
        QString folder;  // where the components go
    } cases[] = {
        {"none kept", "", beside},
        {"the program's data folder kept", DefaultProgramFolder(), beside},
        {"a folder of the organiser's", folder.Path("kept"), folder.Path("kept")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(folder.Path("reports/Office Pool")).removeRecursively();
        test::FakeUserInterface ui;
        AppContext ctx(ui);
        NewPool(ctx);
        ctx.pool.Setup.ContactEmail.Set("boss@example.com");
        ctx.pool.Setup.ReportFolder.Set(folder.Path("reports/Office Pool"));
        ctx.pool.Setup.WebFolder.Set(c.kept);
        WebHooks hooks;
        QString writtenInto;
        hooks.writeEntryPage = [&](const WebChoices& choices) {
            writtenInto = choices.webFolder;
            EXPECT_TRUE(test::WriteAll(choices.webFolder + "/tournamententry.html", "<html></html>"));
            return QStringLiteral("tournamententry.html");
        };
        Web web(ctx, std::move(hooks));
        web.open();
        web.RB_WebBasic->click();
        EXPECT_EQ(web.TXT_WebFolderDir->text(), c.folder);
        for (int step = 0; step < 6; ++step) web.BUT_Next->click();
        ASSERT_EQ(web.BUT_Next->text(), "Finish") << ui.BoxTexts().join("|").toStdString();
        web.BUT_Next->click();
        EXPECT_TRUE(ui.Boxes().isEmpty()) << ui.BoxTexts().join("|").toStdString();
        EXPECT_EQ(writtenInto, c.folder);
        EXPECT_TRUE(QFileInfo(c.folder + "/tournamententry.html").isFile());
        ASSERT_FALSE(ui.statusTexts.isEmpty());
        EXPECT_EQ(ui.statusTexts.constLast(), qMakePair(1, " Web components written to " + c.folder));
        EXPECT_EQ(ctx.pool.Setup.WebFolder.Trimmed(), c.folder);
    }
}

// A new pool whose Deploy via Web components go into a folder of its own.
struct WebWizardPool {
    test::TempFolder folder;
    test::FakeUserInterface ui;
    AppContext ctx{ui};
    WebWizardPool() {
        NewPool(ctx);
        ctx.pool.Setup.ContactEmail.Set("boss@example.com");
        ctx.pool.Setup.WebFolder.Set(folder.Path());
    }
};

// Deploy via Web tells the organiser, as it writes the entry page, when the page background image
// is no plain web address or path; the components are written all the same.
TEST(DeployWindowsTest, DeployViaWebTellsOfABackgroundImageThatIsNoPlainAddress) {
    const struct {
        QString image;
        bool told;
    } cases[] = {{"images/court bg.jpg", true}, {"file:///C:/pool/bg.jpg", true}, {"bg.gif?v=2", false}, {"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.image.toStdString());
        WebWizardPool pool;
        test::FakeUserInterface& ui = pool.ui;
        AppContext& ctx = pool.ctx;
        ctx.pool.Report.ReportBackgroundImage.Set(c.image);
        WebHooks hooks;
        int pages = 0;
        hooks.writeEntryPage = [&](const WebChoices&) {
            ++pages;
            return QStringLiteral("tournamententry.html");
        };
        Web web(ctx, std::move(hooks));
        web.open();
        web.RB_WebBasic->click();
        for (int step = 0; step < 6; ++step) web.BUT_Next->click();
        ASSERT_EQ(web.BUT_Next->text(), "Finish") << ui.BoxTexts().join("|").toStdString();
        web.BUT_Next->click();
        EXPECT_EQ(pages, 1);
        if (!c.told) {
            EXPECT_TRUE(ui.Boxes().isEmpty()) << ui.BoxTexts().join("|").toStdString();
            continue;
        }
        ASSERT_EQ(ui.Boxes().size(), 1);
        EXPECT_TRUE(ui.LastBox().text.startsWith("The background image \"" + c.image +
                                                 "\" is not a plain web address or path: "))
            << ui.LastBox().text.toStdString();
        EXPECT_TRUE(ui.LastBox().text.endsWith("\n\nIt can be changed on the Web tab of Report Options."));
    }
}

// Opens the Deploy via Web wizard on a new pool, chooses `method` ("Simple", "Basic" or "Advanced"),
// fills in the script and data names and presses Next up to the last page, running `afterNext`
// after every press; then runs `atLastPage`.
void WalkTheWebWizard(const QString& method, const std::function<void(Web&, QSize first)>& afterNext,
                      const std::function<void(Web&)>& atLastPage) {
    SCOPED_TRACE(method.toStdString());
    test::FakeUserInterface ui;
    AppContext ctx(ui);
    NewPool(ctx);
    ctx.pool.Setup.ContactEmail.Set("boss@example.com");
    WebHooks hooks;
    hooks.simpleEntryAddress = [] { return QStringLiteral("http://127.0.0.1/entry"); };
    Web web(ctx, std::move(hooks));
    web.show();
    QApplication::processEvents();
    QRadioButton* choice = method == "Simple"  ? web.RB_WebSimple
                           : method == "Basic" ? web.RB_WebBasic
                                               : web.RB_WebAdvanced;
    choice->click();
    ASSERT_TRUE(choice->isChecked());
    web.TXT_PerlBase->setText("#!/usr/bin/perl");
    web.TXT_ScriptFile->setText("entry.pl");
    web.TXT_DataFile->setText("entries.kvw");
    web.TXT_DataPath->setText("/srv/pool-data/");
    const QSize first = web.size();
    for (int step = 0; step < 12 && web.BUT_Next->text() != "Finish"; ++step) {
        web.BUT_Next->click();
        QApplication::processEvents();
        if (afterNext) afterNext(web, first);
    }
    ASSERT_EQ(web.BUT_Next->text(), "Finish") << ui.BoxTexts().join("|").toStdString();
    if (atLastPage) atLastPage(web);
}

// The wizard keeps one size from its first page to its last, whatever the method: no page makes it
// grow and move its buttons.
TEST(DeployWindowsTest, DeployViaWebKeepsItsSizeOnEveryPage) {
    for (const QString method : {"Simple", "Basic", "Advanced"}) {
        WalkTheWebWizard(method,
                         [](Web& web, QSize first) {
                             EXPECT_EQ(web.size(), first) << "after Next: " << web.Heading->text().toStdString();
                         },
                         {});
    }
}

// The Confirm Settings list has a horizontal bar only when a line is wider than its box (a long
// comment line), and that bar ends where the longest line does, never in blank space beyond it.
TEST(DeployWindowsTest, TheConfirmSettingsListScrollsToItsLongestLineAndNoFurther) {
    bool seen = false;
    WalkTheWebWizard("Advanced",
                     [&](Web& web, QSize) {
                         if (web.Heading->text() != "Confirm Settings") return;
                         seen = true;
                         for (const QString& comment : {QString("Good luck."), QString(190, 'w') + "."}) {
                             SCOPED_TRACE(comment.toStdString());
                             web.TXT_CommentsBefore->setPlainText(comment);
                             web.BUT_Back->click();
                             web.BUT_Next->click();
                             QApplication::processEvents();
                             ASSERT_EQ(web.Heading->text(), "Confirm Settings");
                             QTreeWidget* list = web.LB_Summary;
                             QScrollBar* bar = list->horizontalScrollBar();
                             if (comment.size() < 20) {
                                 EXPECT_EQ(bar->maximum(), 0);
                                 continue;
                             }
                             ASSERT_GT(bar->maximum(), 0);
                             bar->setValue(bar->maximum());
                             QApplication::processEvents();
                             // The rightmost ink of the lines, scrolled to the end: at the view's right edge.
                             const QImage shown = list->viewport()->grab().toImage();
                             const QRgb blank = shown.pixel(shown.width() - 1, shown.height() - 1);
                             int right = -1;
                             for (int x = 0; x < shown.width(); ++x)
                                 for (int y = 0; y < shown.height(); ++y)
                                     if (shown.pixel(x, y) != blank) right = std::max(right, x);
                             EXPECT_GE(right, shown.width() - 12);
                         }
                     },
                     {});
    EXPECT_TRUE(seen);
}

// At the wizard's own size the last page shows its reminder whole, from its first line to the
// IMPORTANT sentence.
TEST(DeployWindowsTest, DeployViaWebShowsTheWholeReminderOnTheLastPage) {
    for (const QString method : {"Basic", "Advanced"}) {
        WalkTheWebWizard(method, {}, [](Web& web) {
            const QLabel* reminder = web.LAB_Reminder;
            ASSERT_TRUE(reminder->text().endsWith("after the games have begun."));
            const QRect room = reminder->contentsRect();
            const QRect needed = reminder->fontMetrics().boundingRect(
                QRect(0, 0, room.width(), 100000), Qt::AlignLeft | Qt::TextWordWrap, reminder->text());
            EXPECT_LE(needed.height(), room.height());
            EXPECT_TRUE(reminder->alignment() & Qt::AlignTop);
            EXPECT_TRUE(web.F_Pub[9]->rect().contains(reminder->geometry()));
        });
    }
}

// Tab in either comment box goes on to another control and Shift+Tab back; neither types a tab
// character into the comment. Entering either box selects its text, as every box of the wizard.
TEST(DeployWindowsTest, TabInTheCommentsMovesTheFocus) {
    bool seen = false;
    WalkTheWebWizard("Basic",
                     [&seen](Web& web, QSize) {
                         if (!web.F_Pub[3]->isVisible() || seen) return;
                         seen = true;
                         web.activateWindow();
                         ASSERT_TRUE(QTest::qWaitForWindowActive(&web));
                         for (QPlainTextEdit* box : {web.TXT_CommentsBefore, web.TXT_CommentsAfter}) {
                             box->setPlainText("Good luck");
                             const test::TabKeys keys = test::PressTabKeys(box);
                             EXPECT_EQ(keys.text, "Good luck") << box->objectName().toStdString();
                             for (QWidget* to : {keys.next, keys.previous}) {
                                 EXPECT_NE(to, box) << box->objectName().toStdString();
                                 EXPECT_TRUE(web.isAncestorOf(to)) << box->objectName().toStdString();
                             }
                             box->setFocus(Qt::TabFocusReason);
                             test::LetEventsRun();
                             EXPECT_EQ(test::StateOf(box), (test::BoxState{"Good luck", 9, true}))
                                 << box->objectName().toStdString();
                         }
                     },
                     {});
    EXPECT_TRUE(seen);
}

// The last page shows the whole destination folder, however long: its start and its end, the middle
// elided, the whole path on hover; the wizard keeps its size.
TEST(DeployWindowsTest, DeployViaWebShowsTheWholeDestinationFolder) {
    const QString longFolder =
        "/home/organiser/Documents/Office pools/Accounts and payroll departments, second "
        "floor, spring 2002/entrypage";
    for (const QString method : {"Basic", "Advanced"}) {
        WalkTheWebWizard(
            method,
            [&](Web& web, QSize first) {
                if (web.TXT_WebFolderDir->text() != longFolder) web.TXT_WebFolderDir->setText(longFolder);
                QApplication::processEvents();
                EXPECT_EQ(web.size(), first) << "after Next: " << web.Heading->text().toStdString();
            },
            [&](Web& web) {
                const auto* box = qobject_cast<PathBox*>(web.TXT_WebFolderDir);
                ASSERT_TRUE(box);
                ASSERT_TRUE(box->isVisible());
                EXPECT_FALSE(box->hasFocus());
                EXPECT_EQ(box->text(), longFolder);
                EXPECT_EQ(box->toolTip(), longFolder);
                const QString shown = box->ShownText();
                EXPECT_TRUE(shown.startsWith("/home/")) << shown.toStdString();
                EXPECT_TRUE(shown.endsWith("/entrypage")) << shown.toStdString();
                EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
                EXPECT_LT(box->fontMetrics().horizontalAdvance(shown), box->contentsRect().width());
            });
    }
}

// Deploy via Web writes the Advanced entry page and script with one check number. When the page
// already published in the web folder (else the script there) carries another than this user's,
// the wizard says so and keeps the published number unless the organiser asks for both files anew;
// the preferences keep their number either way.
TEST(DeployWindowsTest, ARegeneratedScriptKeepsThePublishedCheckNumberUnlessAskedNotTo) {
    const struct {
        const char* name;
        QString method;
        QByteArray page, script;  // in the web folder before Finish ("": none)
        int answer;               // 0: no question
        bool fromPage;
        QString written;  // the number of the new page and script
    } cases[] = {
        {"page of another number, kept", "A", "<input type=hidden name=VALID value=\"11111\">", "", MsgYes, true,
         "11111"},
        {"page of another number, both anew", "A", "<input type=hidden name=VALID value=\"11111\">",
         "my $VALID = '22222';", MsgNo, true, "40417"},
        {"script of another number, kept", "A", "<html>no number</html>", "Const VALIDNUMBER = \"22222\"", MsgYes,
         false, "22222"},
        {"page of this number", "A", "<input type=hidden name=VALID value=\"40417\">", "my $VALID = '22222';", 0, true,
         "40417"},
        {"nothing published", "A", "", "", 0, true, "40417"},
        {"Basic writes no script", "B", "<input type=hidden name=VALID value=\"11111\">", "", 0, true, "40417"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WebWizardPool pool;
        test::TempFolder& folder = pool.folder;
        test::FakeUserInterface& ui = pool.ui;
        AppContext& ctx = pool.ctx;
        const QString pageName = "tournamententry" + ctx.pool.Report.HtmlExtension.Trimmed();
        if (!c.page.isEmpty()) {
            ASSERT_TRUE(test::WriteAll(folder.Path(pageName), c.page));
        }
        if (!c.script.isEmpty()) {
            ASSERT_TRUE(test::WriteAll(folder.Path("entry.pl"), c.script));
        }
        WebHooks hooks;
        hooks.validNumber = [] { return QStringLiteral("40417"); };
        QString pageNumber;
        hooks.writeEntryPage = [&](const WebChoices& choices) {
            pageNumber = choices.checkNumber;
            EXPECT_TRUE(test::WriteAll(choices.webFolder + "/" + pageName, "<input type=hidden name=VALID value=\"" +
                                                                               choices.checkNumber.toLatin1() + "\">"));
            return pageName;
        };
        Web web(ctx, std::move(hooks));
        web.open();
        (c.method == "A" ? web.RB_WebAdvanced : web.RB_WebBasic)->click();
        web.TXT_PerlBase->setText("#!/usr/bin/perl");
        web.TXT_ScriptFile->setText("entry.pl");
        web.TXT_DataFile->setText("entries.kvw");
        web.TXT_DataPath->setText("/srv/pool-data/");
        for (int step = 0; step < 12 && web.BUT_Next->text() != "Finish"; ++step) web.BUT_Next->click();
        ASSERT_EQ(web.BUT_Next->text(), "Finish") << ui.BoxTexts().join("|").toStdString();
        if (c.answer != 0) ui.QueueAnswer(c.answer);
        web.BUT_Next->click();
        if (c.answer == 0) {
            EXPECT_TRUE(ui.Boxes().isEmpty()) << ui.BoxTexts().join("|").toStdString();
        } else {
            ASSERT_EQ(ui.Boxes().size(), 1);
            const test::ShownBox& box = ui.LastBox();
            const QString published = c.fromPage ? "11111" : "22222";
            EXPECT_TRUE(box.text.startsWith(QString(c.fromPage ? "The entry page" : "The entry script") +
                                            " in the web folder carries the check number " + published +
                                            ", but the entry page and script made now would carry 40417."))
                << box.text.toStdString();
            EXPECT_TRUE(box.text.contains("Keep the published number " + published + "?"));
            EXPECT_EQ(box.buttons, BoxButtons::YesNo);
            EXPECT_EQ(box.defaultButton, MsgYes);
        }
        EXPECT_EQ(pageNumber, c.written);
        if (c.method == "A") {
            const QByteArray script = test::ReadAll(folder.Path("entry.pl"));
            EXPECT_EQ(CarriedCheckNumber(script), c.written) << script.left(400).toStdString();
        }
        EXPECT_EQ(CarriedCheckNumber(test::ReadAll(folder.Path(pageName))), c.written);
    }
}

// The wizard's texts go into the pool and into the page and script it writes: a letter the pool
// cannot store is refused as it is typed, pasted or chosen, each with its message, and what is
// stored is what the boxes show.
TEST(DeployWindowsTest, DeployViaWebRefusesLettersThePoolCannotStore) {
    test::TempFolder folder;
    test::FakeUserInterface ui;
    AppContext ctx(ui);
    NewPool(ctx);
    ctx.pool.Setup.ReportFolder.Set(folder.Path("reports"));
    WebHooks hooks;
    hooks.writeEntryPage = [](const WebChoices& choices) {
        EXPECT_TRUE(test::WriteAll(choices.webFolder + "/tournamententry.html", "<html></html>"));
        return QStringLiteral("tournamententry.html");
    };
    Web web(ctx, std::move(hooks));
    web.open();
    web.RB_WebBasic->click();
    const QString cyrillic = QString::fromUtf8("\u041d\u043e\u0432\u043e\u0441\u0442\u0438");
    web.TXT_SendTo->clear();
    test::TypeKeys(web.TXT_SendTo, cyrillic + "zoe@example.com");
    test::PasteInto(web.TXT_SendTo, cyrillic);
    test::TypeKeys(web.TXT_CommentsBefore, QString::fromUtf8("Zo\u00eb ") + cyrillic + QString::fromUtf8("\u20ac5"));
    test::PasteInto(web.TXT_CommentsBefore, QString::fromUtf8("Zo\u00eb ") + cyrillic);
    ui.QueuePath(folder.Path(QString::fromUtf8("\u043f\u0451\u0442\u0440")));
    web.CB_WebFolderDir->click();
    EXPECT_EQ(web.TXT_SendTo->text(), "zoe@example.com");
    EXPECT_EQ(web.TXT_CommentsBefore->toPlainText(), QString::fromUtf8("Zo\u00eb \u20ac5"));
    EXPECT_EQ(web.TXT_WebFolderDir->text(), folder.Path("reports/entrypage"));
    // Seven letters typed into each box, one paste into each, one folder chosen.
    const QStringList boxes = ui.BoxTexts();
    ASSERT_EQ(boxes.size(), 17) << boxes.join("|").toStdString();
    EXPECT_TRUE(
        boxes[7].startsWith("The characters '\u041d', '\u043e', '\u0432', '\u0441', '\u0442', '\u0438' cannot "
                            "be stored in this pool and were not entered."))
        << boxes[7].toStdString();
    EXPECT_TRUE(boxes[15].startsWith(QString::fromUtf8("The text \"Zo\u00eb ") + cyrillic + "\" was not entered"))
        << boxes[15].toStdString();
    EXPECT_TRUE(boxes[16].startsWith("The text \"" + folder.Path(QString::fromUtf8("\u043f\u0451\u0442\u0440")) +
                                     "\" was not entered"))
        << boxes[16].toStdString();
    for (int step = 0; step < 6; ++step) web.BUT_Next->click();
    ASSERT_EQ(web.BUT_Next->text(), "Finish") << ui.BoxTexts().join("|").toStdString();
    web.BUT_Next->click();
    EXPECT_EQ(ctx.pool.Setup.SendToEmail.Trimmed(), "zoe@example.com");
    EXPECT_EQ(ctx.pool.Setup.EntryCommentsBefore.Trimmed(), QString::fromUtf8("Zo\u00eb \u20ac5"));
}

// A shared folder whose path the pool cannot store (a Cyrillic name; an accent written apart from
// its letter, as names made on other systems often are) is refused where it is chosen: proposed
// when the window opens (it opens on the folder above), picked in the list, pasted or typed. The
// message names the folder and the way round, a link whose name the pool can store, and nothing is
// stored. The link that the message's own command makes, pasted into a shell, is then chosen in
// the list, deployed to, and kept by the pool and by its copy as it was chosen.
TEST(DeployWindowsTest, AFolderThePoolCannotStoreIsReachedThroughTheLinkItsMessageNames) {
    const QString note =
        "\n\nA pool keeps its names and texts in the Western European character set (Windows-1252) only.";
    const struct {
        const char* name;
        QString folder;     // in the test's folder
        QString why;        // the message's account of its name
        QString command;    // the link's command, with %1 for the test's folder
        QString link;       // the link's name
        QString typed;      // typed after the test's folder and "/"
        QString typedTold;  // what the box says of the last key
    } cases[] = {
        {"Cyrillic", QString::fromUtf8("\u041f\u0443\u043b d'Ann"),
         QString::fromUtf8("The characters '\u041f', '\u0443', '\u043b' cannot be stored in the Western European "
                           "character set (Windows-1252)."),
         QString::fromUtf8("ln -sT '%1/\u041f\u0443\u043b d'\\''Ann' %1/network-folder"), "network-folder",
         QString::fromUtf8("\u041f"),
         QString::fromUtf8("The character '\u041f' cannot be stored in this pool and was not entered.") + note +
             "\n\nTo deploy in a folder whose name holds characters the pool cannot store, choose it in the list: "
             "the window then says how to reach it through a link whose name the pool can store."},
        {"decomposed", QString::fromUtf8("Cafe\u0301"),
         QString::fromUtf8("Its name writes an accent apart from its letter, as names made on other systems often "
                           "do.  An accent on its own (U+0301) cannot be stored in the Western European character "
                           "set (Windows-1252)."),
         QString::fromUtf8("ln -sT '%1/Cafe'\"$(printf '\\314\\201')\" '%1/Caf\u00e9'"), QString::fromUtf8("Caf\u00e9"),
         QString::fromUtf8("Cafe\u0301"),
         "An accent on its own (U+0301) cannot be stored in this pool and was not entered." + note +
             "\n\nTo deploy in %1/" + QString::fromUtf8("Cafe\u0301") +
             ", reach it through a link whose name the pool can store: run %2, then choose %1/" +
             QString::fromUtf8("Caf\u00e9") + "."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder folder;
        const QString base = QDir::cleanPath(folder.Path());
        // The players reach a folder deployed to: every user may pass the test's folder.
        ASSERT_EQ(::chmod(QFile::encodeName(base).constData(), 0755), 0);
        const QString unstorable = folder.Path(c.folder);
        ASSERT_TRUE(QDir().mkpath(unstorable));
        ASSERT_TRUE(QDir().mkpath(folder.Path("tools")));
        ASSERT_TRUE(test::WriteAll(folder.Path("tools/kvremote"), "#!/bin/sh\n"));
        qputenv("KV_REMOTE_DIR", folder.Path("tools").toLocal8Bit());
        const auto unsetTools = qScopeGuard([] { qunsetenv("KV_REMOTE_DIR"); });
        test::FakeUserInterface ui;
        AppContext ctx(ui);
        NewPool(ctx);
        test::SetUpRemotePool(ctx.pool, {"Ann"});
        // A pool that takes no entries: the test's folders are of the test's own group.
        ctx.pool.Setup.AllowSubmitEntries.Set("N");
        ctx.pool.Setup.NetworkFolder.Set(folder.Path("old/"));
        ctx.pool.PoolPath = folder.Path("office.kv");
        ASSERT_TRUE(SavePoolFile(ctx));

        const QString link = folder.Path(c.link);
        const QString command = c.command.arg(base);
        const QString picked = "The folder " + unstorable +
                               " cannot be the network folder: its path cannot be stored in this pool.  " + c.why +
                               "\n\nTo deploy there, reach it through a link whose name the pool can store: run " +
                               command + ", then choose " + link + ".";
        // Proposed when the window opens: it opens on the folder above, saying nothing.
        {
            Browser opened(ctx, unstorable);
            EXPECT_EQ(opened.PathsFolder(), base);
            EXPECT_EQ(opened.PathName->text(), folder.Path("kvremote"));
            EXPECT_TRUE(ui.Boxes().isEmpty()) << ui.BoxTexts().join("|").toStdString();
        }
        const auto activate = [](QListWidget* list, const QString& name) {
            const QList<QListWidgetItem*> items = list->findItems(name, Qt::MatchEndsWith);
            ASSERT_FALSE(items.isEmpty()) << name.toStdString();
            list->setCurrentItem(items.last());
            QTest::keyClick(list, Qt::Key_Return);
        };
        bool driven = false;
        NetworkHooks hooks;
        hooks.showModal = [&](QDialog* d) -> int {
            auto* browser = qobject_cast<Browser*>(d);
            if (!browser) return d->result();  // the Install window copies once it returns
            driven = true;
            browser->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(browser));
            EXPECT_EQ(browser->PathsFolder(), base);
            const QString proposal = browser->PathName->text();
            // Picked in the list.
            activate(browser->Paths, c.folder);
            EXPECT_EQ(ui.BoxTexts(), QStringList{picked});
            EXPECT_EQ(browser->PathsFolder(), base);
            EXPECT_EQ(browser->PathName->text(), proposal);
            // Pasted: what was not entered, then the way round.
            const QString pasted = unstorable + "/kvremote";
            browser->PathName->selectAll();
            test::PasteInto(browser->PathName, pasted);
            EXPECT_EQ(ui.Boxes().size(), 2);
            EXPECT_TRUE(ui.LastBox().text.startsWith("The text \"")) << ui.LastBox().text.toStdString();
            EXPECT_TRUE(ui.LastBox().text.endsWith(" cannot be stored in this pool." + note + "\n\nTo deploy in " +
                                                   unstorable +
                                                   ", reach it through a link whose name the pool can store: run " +
                                                   command + ", then choose " + link + "/kvremote."))
                << ui.LastBox().text.toStdString();
            EXPECT_EQ(browser->PathName->text(), proposal);
            // Typed, key by key: the key that cannot be stored is the one refused.
            browser->PathName->setText(base + "/");
            test::TypeKeys(browser->PathName, c.typed);
            EXPECT_EQ(ui.Boxes().size(), 3);
            EXPECT_EQ(ui.LastBox().text, c.typedTold.contains("%2") ? c.typedTold.arg(base, command) : c.typedTold);
            EXPECT_TRUE(FitsCp1252(browser->PathName->text())) << browser->PathName->text().toStdString();
            EXPECT_EQ(ctx.pool.Setup.NetworkFolder.Trimmed(), folder.Path("old/"));

            // The message's command, pasted into a shell (dash, which reads only the POSIX forms),
            // makes the link; the list shows it once the folder shown is opened again, and it is
            // chosen.
            QProcess shell;
            shell.start("/bin/dash", {"-c", command});
            EXPECT_TRUE(shell.waitForFinished(test::kPatienceMs));
            EXPECT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();
            EXPECT_EQ(QFileInfo(link).symLinkTarget(), unstorable);
            activate(browser->Paths, QFileInfo(base).fileName());
            activate(browser->Paths, c.link);
            EXPECT_EQ(browser->PathName->text(), link + "/kvremote");
            browser->BUT_Ok->click();
            return browser->result();
        };
        Network network(ctx, hooks);
        ui.QueueAnswer(MsgYes);  // make the folder
        network.UseNetworker->click();
        EXPECT_TRUE(driven);
        EXPECT_TRUE(network.UseNetworker->isChecked()) << ui.BoxTexts().join("|").toStdString();
        ASSERT_EQ(ui.Boxes().size(), 4);
        EXPECT_EQ(ui.LastBox().text, "The directory does not exist.  Would you like to create it?");
        EXPECT_EQ(ctx.pool.Setup.NetworkFolder.Trimmed(), link + "/kvremote/");
        network.BUT_Close->click();
        ASSERT_TRUE(SavePoolFile(ctx));
        ui.ExpectQueuesEmpty();
        // Kept as chosen, by the pool and by its copy, which lies in the folder itself.
        for (const QString& file : {ctx.pool.PoolPath, unstorable + "/kvremote/network.dat"}) {
            auto kept = std::make_unique<Pool>();
            ASSERT_TRUE(ReadPoolImage(test::ReadAll(file), *kept).Ok()) << file.toStdString();
            EXPECT_EQ(kept->Setup.NetworkFolder.Trimmed(), link + "/kvremote/") << file.toStdString();
            EXPECT_TRUE(kept->Setup.NetworkEnabled.IsY()) << file.toStdString();
        }
        EXPECT_TRUE(QFileInfo(unstorable + "/kvremote/kvremote").isFile());
    }
}

// A folder chosen for the web components whose path is longer than the pool keeps is refused
// aloud, naming it, the limit and what to do, and the box keeps its folder; cut to fit, it would
// name another folder. One that fits is taken whole.
TEST(DeployWindowsTest, AWebFolderChosenIsTakenWholeOrRefusedAloud) {
    test::FakeUserInterface ui;
    AppContext ctx(ui);
    test::TempFolder folder;
    NewPool(ctx);
    ctx.pool.Setup.WebFolder.Set(folder.Path("kept"));
    Web web(ctx, WebHooks{});
    web.open();
    const QString kept = web.TXT_WebFolderDir->text();
    const QString tooLong = folder.Path(QString(300, QLatin1Char('w')));
    ui.QueuePath(tooLong);
    web.CB_WebFolderDir->click();
    EXPECT_EQ(web.TXT_WebFolderDir->text(), kept);
    EXPECT_EQ(ui.BoxTexts(), QStringList{PathTooLongMessage(tooLong, 255, true)});
    ui.QueuePath(folder.Path("entries"));
    web.CB_WebFolderDir->click();
    EXPECT_EQ(web.TXT_WebFolderDir->text(), folder.Path("entries"));
    EXPECT_EQ(ui.Boxes().size(), 1);
    ui.ExpectQueuesEmpty();
}

}  // namespace
}  // namespace kv
