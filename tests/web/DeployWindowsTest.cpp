#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "FakeUserInterface.h"
#include "TestSupport.h"
#include "core/AppContext.h"
#include "core/PoolDefaults.h"
#include "core/PoolFile.h"
#include "core/ui/QtUserInterface.h"
#include "web/ui/Browser.h"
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

// Deploy via Web tells the organiser, as it writes the entry page, when the page background image
// is no plain web address or path; the components are written all the same.
TEST(DeployWindowsTest, DeployViaWebTellsOfABackgroundImageThatIsNoPlainAddress) {
    const struct {
        QString image;
        bool told;
    } cases[] = {{"images/court bg.jpg", true}, {"file:///C:/pool/bg.jpg", true}, {"bg.gif?v=2", false}, {"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.image.toStdString());
        test::TempFolder folder;
        test::FakeUserInterface ui;
        AppContext ctx(ui);
        NewPool(ctx);
        ctx.pool.Setup.ContactEmail.Set("boss@example.com");
        ctx.pool.Setup.WebFolder.Set(folder.Path());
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

// The wizard keeps one size from its first page to its last, whatever the method: no page makes it
// grow and move its buttons.
TEST(DeployWindowsTest, DeployViaWebKeepsItsSizeOnEveryPage) {
    for (const QString method : {"Simple", "Basic", "Advanced"}) {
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
        QRadioButton* choice =
            method == "Simple" ? web.RB_WebSimple : method == "Basic" ? web.RB_WebBasic : web.RB_WebAdvanced;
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
            EXPECT_EQ(web.size(), first) << "after Next " << step + 1 << ": " << web.Heading->text().toStdString();
        }
        EXPECT_EQ(web.BUT_Next->text(), "Finish") << ui.BoxTexts().join("|").toStdString();
    }
}

}  // namespace
}  // namespace kv
