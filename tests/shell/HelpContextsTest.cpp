#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>

#include "RemotePicksFixture.h"
#include "ToolProgramFixture.h"
#include "core/HelpTopics.h"
#include "core/PoolFile.h"
#include "scoring/ui/Progress.h"

namespace kv {
namespace {

using test::FakeUserInterface;

// A 64-team pool with its pairings and two players, whose duplicates are asked about.
QString WritePool(const QString& path) {
    FakeUserInterface ui;
    AppContext ctx(ui);
    NewPool(ctx);
    test::SetUpRemotePool(ctx.pool, {"Ann", "Bob"});
    ctx.pool.Setup.DuplicatePlayerAction = 0;
    ctx.pool.PoolPath = path;
    EXPECT_TRUE(SavePoolFile(ctx));
    return path;
}

// The file name of the page the help window was last asked to show.
QString LastPage(const FakeUserInterface& ui) {
    return ui.helpPages.isEmpty() ? QString() : QFileInfo(ui.helpPages.last()).fileName();
}

QString PageOf(help::Topic topic) { return QString::number(topic) + ".html"; }

// The program on that pool; each window is made active as a shown window is, and its Help
// button (and F1 where asked) is pressed; what the help window showed is recorded by window.
class HelpContextsTest : public test::ToolProgramFixture {
protected:
    void SetUp() override {
        drive["Progress"] = [](QDialog* d) {
            static_cast<Progress*>(d)->holdMs = 0;
            return d->exec();
        };
        Start(WritePool(folder.Path("office.kv")));
        ASSERT_EQ(Ctx().pool.Players.PlayerCount, 2);
    }
    void TearDown() override { ui.allowUnseenBoxes = true; }

    // The window made active, as a window the program shows is.
    static void Activate(QWidget* window) {
        window->activateWindow();
        (void)QTest::qWaitForWindowActive(window);
    }
    // The visible Help button of a window (a window with tabs has one per tab).
    static QPushButton* HelpButton(QWidget* window) {
        for (QPushButton* b : window->findChildren<QPushButton*>()) {
            const QString text = QString(b->text()).remove('&');
            if (text == "Help" && b->isVisibleTo(window)) return b;
        }
        return nullptr;
    }
    // Makes the window active, then presses Help, then F1 when asked; the pages shown.
    void Press(const QString& window, bool alsoF1 = false) {
        drive[window] = [this, window, alsoF1](QDialog* d) {
            Activate(d);
            QPushButton* help = HelpButton(d);
            if (!help) {
                pages[window] << "(no Help button)";
                return 0;
            }
            help->click();
            pages[window] << LastPage(ui);
            if (alsoF1) {
                QWidget* focus = QApplication::focusWidget();
                QTest::keyClick(focus && d->isAncestorOf(focus) ? focus : d, Qt::Key_F1);
                pages[window] << LastPage(ui);
            }
            return 0;
        };
    }

    QHash<QString, QStringList> pages;
};

// Each window reached from a menu shows its own topic from its Help button and from F1.
TEST_F(HelpContextsTest, HelpButtonsAndF1ShowTheWindowsTopic) {
    struct Case {
        const char* item;    // menu item that opens the window
        const char* window;  // the window's object name
        help::Topic topic;
    };
    const Case cases[] = {
        {"MNU_Tournament_Setup", "frmSetup", help::TournamentSetup},
        {"MNU_Tournament_Entry", "frmEntry", help::EntryStyle},
        {"MNU_Tournament_Options", "Setup", help::SetupGeneral},
        {"MNU_Tools_Setup_Wizard", "Wizard", help::WizardGeneral},
        {"MNU_View_Preferences", "Prefs", help::PrefsDisplay},
        {"MNU_Report_Options", "frmReportOptions", help::ReportGeneral},
        {"MNU_Game_Page_Orientation", "frmPage", help::PageOrientation},
        {"MNU_Players_New", "PlayerA", help::PlayerDetails},
        {"MNU_Calculate_Standings", "Standings", help::CurrentStandings},
        {"MNU_Calculate_Projected_Standings", "Standings", help::ProjectedStandings},
        {"MNU_Tournament_Summary", "Summary", help::ChampionsSummary},
        {"MNU_DeployNetworker", "Network", help::DeployNetwork},
        {"MNU_DeployWeb", "Web", help::WebIntroduction},
        {"MNU_Tools_FTP_Manager", "frmFTP", help::FtpManager},
        {"MNU_Tools_WebSite", "frmWebSite", help::BuildWebSite},
        {"MNU_Tools_History", "History", help::TournamentHistory},
        {"MBU_Tip_Of_The_Day", "Tips", help::TipOfTheDay},
        {"MNU_Print_Player_Picks", "PrtPicks", help::SelectPlayersToPrint},
        {"MNU_Tools_Pool_Organizer", "PoolOrg", help::PoolOrganizer},
        {"MNU_Enter_Pairings", "Pairings", help::Pairings},
        {"MNU_DeployEmail", "frmDeployEmail", help::DeployEmail},
        {"MNU_Web_Site_New", "frmSite", help::CustomWebSite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        pages.clear();
        Press(c.window, true);
        Trigger(c.item);
        EXPECT_EQ(pages.value(c.window), QStringList({PageOf(c.topic), PageOf(c.topic)}));
        drive.remove(c.window);
    }
}

// Windows opened from other windows show their own topic, as does the window they came from.
TEST_F(HelpContextsTest, WindowsOpenedFromWindowsShowTheirOwnTopic) {
    struct Case {
        const char* item;
        const char* parent;
        std::function<void(QDialog*)> openChild;
        const char* child;
        help::Topic topic;
    };
    const auto click = [](const char* button) {
        return [button](QDialog* d) { d->findChild<QPushButton*>(button)->click(); };
    };
    const Case cases[] = {
        {"MNU_Calculate_Standings", "Standings",
         [](QDialog* d) {
             auto* list = d->findChild<QTreeView*>("Standings_List");
             const QPoint at = list->visualRect(list->model()->index(0, 1)).center();
             QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
             d->findChild<QPushButton*>("BUT_Summary")->click();
         },
         "PlyrSumm", help::PlayerSummary},
        {"MNU_Tools_Pool_Organizer", "PoolOrg", click("BUT_AddFolder"), "Folder", help::OrganizerFolder},
        {"MNU_Tournament_Options", "Setup",
         [](QDialog* d) {
             d->findChild<QTabWidget*>("SetupTabs")->setCurrentIndex(1);
             d->findChild<QPushButton*>("BUT_Scenarios")->click();
         },
         "Scenario", help::ScoringScenarios},
        {"MNU_Print_Current_Standings", "PrintIt", click("BUT_Export"), "Export", help::ExportProperties},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        pages.clear();
        Press(c.child, true);
        drive[c.parent] = [&c](QDialog* d) {
            c.openChild(d);
            return d->result();
        };
        Trigger(c.item);
        EXPECT_EQ(pages.value(c.child), QStringList({PageOf(c.topic), PageOf(c.topic)})) << shown.join(",").toStdString();
        drive.remove(c.parent);
        drive.remove(c.child);
    }
}

// The windows of loading players and pairings from a file, and the verification window that
// stays open beside the main window.
TEST_F(HelpContextsTest, LoadingAndVerificationWindowsShowTheirTopics) {
    const QString pool = Ctx().pool.PoolPath;
    // The pool's own file imported again: both players are duplicates, each updated.
    // Offscreen, the duplicate window opened during the import does not become the active
    // window (the import window stays active), so F1 goes to it directly, as a user's would.
    drive["frmDuplicate"] = [this](QDialog* d) {
        QTest::keyClick(d, Qt::Key_F1);
        pages["frmDuplicate"] << LastPage(ui);
        d->findChild<QPushButton*>("BUT_AddUpdate")->click();
        return d->result();
    };
    drive["Import"] = [this](QDialog* d) {
        Activate(d);
        HelpButton(d)->click();
        pages["Import"] << LastPage(ui);
        d->findChild<QPushButton*>("BUT_SelectAll")->click();
        d->findChild<QPushButton*>("BUT_Import")->click();
        return d->result();
    };
    ui.QueuePath(pool);
    Trigger("MNU_Tools_Import");
    EXPECT_EQ(pages.value("Import"), QStringList{PageOf(help::ImportPlayers)});
    EXPECT_EQ(pages.value("frmDuplicate"), QStringList({PageOf(help::DuplicatePlayer), PageOf(help::DuplicatePlayer)}));

    Press("LoadPair", true);
    ui.QueuePath(pool);
    Trigger("MNU_Tools_Pairings_Results");
    EXPECT_EQ(pages.value("LoadPair"), QStringList({PageOf(help::LoadPairings), PageOf(help::LoadPairings)}))
        << shown.join(",").toStdString();

    Trigger("MNU_Tools_Pick_Verify");
    QWidget* verify = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "Verify" && w->isVisible()) verify = w;
    ASSERT_TRUE(verify);
    verify->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(verify));
    HelpButton(verify)->click();
    EXPECT_EQ(LastPage(ui), PageOf(help::PickVerification));
    verify->close();
}

// The report selection window shows its topic before the report runs.
TEST_F(HelpContextsTest, ReportSelectionShowsItsTopic) {
    Press("PrintIt", true);
    Trigger("MNU_Print_Current_Standings");
    EXPECT_EQ(pages.value("PrintIt"), QStringList({PageOf(help::ReportSelection), PageOf(help::ReportSelection)}));
}

// A window with tabs or steps shows the topic of the tab or step it is on, from Help and F1;
// the Details button of the web wizard shows the method's topic and leaves the step's.
TEST_F(HelpContextsTest, TabsAndStepsChangeTheTopic) {
    const auto helpAndF1 = [this](QDialog* d) {
        HelpButton(d)->click();
        QStringList out{LastPage(ui)};
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus && d->isAncestorOf(focus) ? focus : d, Qt::Key_F1);
        return out << LastPage(ui);
    };
    QStringList options, preferences, web, wizard;
    drive["Wizard"] = [&](QDialog* d) {
        Activate(d);
        d->findChild<QPushButton*>("BUT_Next")->click();
        wizard = helpAndF1(d);
        return 0;
    };
    drive["Setup"] = [&](QDialog* d) {
        Activate(d);
        d->findChild<QTabWidget*>("SetupTabs")->setCurrentIndex(2);
        options = helpAndF1(d);
        return 0;
    };
    drive["Prefs"] = [&](QDialog* d) {
        Activate(d);
        d->findChild<QTabBar*>("PrefStrip")->setCurrentIndex(3);
        preferences = helpAndF1(d);
        return 0;
    };
    drive["Web"] = [&](QDialog* d) {
        Activate(d);
        d->findChild<QRadioButton*>("RB_WebBasic")->click();
        d->findChild<QPushButton*>("BUT_Next")->click();
        web = helpAndF1(d);
        d->findChild<QPushButton*>("BUT_Details")->click();
        web << LastPage(ui);
        web << helpAndF1(d);
        d->findChild<QPushButton*>("BUT_Back")->click();
        web << helpAndF1(d);
        return 0;
    };
    Trigger("MNU_Tools_Setup_Wizard");
    Trigger("MNU_Tournament_Options");
    Trigger("MNU_View_Preferences");
    Trigger("MNU_DeployWeb");
    EXPECT_EQ(wizard, QStringList({PageOf(help::WizardMatchups), PageOf(help::WizardMatchups)}));
    EXPECT_EQ(options, QStringList({PageOf(help::SetupTieBreakers), PageOf(help::SetupTieBreakers)}));
    EXPECT_EQ(preferences, QStringList({PageOf(help::PrefsConnection), PageOf(help::PrefsConnection)}));
    const QString overview = PageOf(help::WebOverview), intro = PageOf(help::WebIntroduction);
    EXPECT_EQ(web, QStringList({overview, overview, PageOf(help::WebBasicMethod), overview, overview, intro, intro}));
}

// The three tournament texts share one window; each kind has its own topic.
TEST_F(HelpContextsTest, TournamentTextsShowTheTopicOfTheirKind) {
    const std::pair<const char*, help::Topic> cases[] = {{"MNU_Tournament_Rules", help::TournamentRules},
                                                         {"MNU_Tournament_Prizes", help::TournamentPrizes},
                                                         {"MNU_Tournament_News", help::TournamentNews}};
    for (const auto& [item, topic] : cases) {
        SCOPED_TRACE(item);
        pages.clear();
        Press("frmText");
        Trigger(item);
        EXPECT_EQ(pages.value("frmText"), QStringList{PageOf(topic)});
    }
}

// The Help menu and the Remote menu's overview open their topics; Contents opens the contents.
TEST_F(HelpContextsTest, HelpMenuItemsOpenTheirTopics) {
    const std::pair<const char*, QString> cases[] = {{"MNU_Contents", "index.html"},
                                                     {"MNU_Help_Support", PageOf(help::TechnicalSupport)},
                                                     {"MNU_RemoteOverview", PageOf(help::RemoteOverview)}};
    for (const auto& [item, page] : cases) {
        SCOPED_TRACE(item);
        Trigger(item);
        EXPECT_EQ(LastPage(ui), page);
        EXPECT_TRUE(QFileInfo::exists(ui.helpPages.last()));
    }
}

}  // namespace
}  // namespace kv
