// The pictures of the documents, docs/images/*.png: the pool manager and the players' program
// started offscreen on the documents' pool, each window opened through its menu item as a user
// would and drawn into a file. scripts/screenshots builds and runs this program.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QIcon>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTest>

#include "DocsPrograms.h"
#include "board/ui/BoardPane.h"
#include "board/ui/BoardWidget.h"
#include "board/ui/PlayerView.h"
#include "remote/ui/KVNET.h"
#include "remote/ui/RemoteProgram.h"
#include "shell/ui/Program.h"
#include "shell/ui/frmMain.h"

namespace kv::test {
namespace {

QString ImagesFolder() {
    const QString folder = qEnvironmentVariable("KV_SCREENSHOTS_DIR");
    return folder.isEmpty() ? QDir::currentPath() : folder;
}

void Settle() {
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
        QTest::qWait(20);
    }
}

bool Save(QWidget* w, const QString& name) {
    Settle();
    const QString path = ImagesFolder() + "/" + name;
    const bool saved = w->grab().save(path, "PNG");
    EXPECT_TRUE(saved) << path.toStdString();
    return saved;
}

struct Shot {
    const char* menuPath;
    const char* window;  // object name of the window to draw
    const char* file;
    std::function<void(QDialog*)> prepare;
    // Drawn as a new user meets the window: on the untitled pool a first start makes.
    PoolManager::Start start = PoolManager::Start::DocsPool;
};

TEST(Screenshots, DocumentsPictures) {
    // The pool manager sets the process's icon theme; the players' program, a process of its own,
    // is drawn with the icons it finds itself.
    const QString iconTheme = QIcon::themeName();
    const QStringList iconFolders = QIcon::themeSearchPaths();
    {
        // The results of the first two rounds on the board.
        PoolManager manager;
        frmMain* main = manager.program->MainWindow();
        main->showNormal();
        main->resize(1180, 760);
        main->findChild<QSplitter*>("imgSplitter")->setSizes({190, 990});
        main->findChild<BoardPane*>()->Tree()->SelectResultsNode();
        EXPECT_TRUE(Save(main, "main-window.png"));
    }
    const Shot shots[] = {
        {"Tools > Setup Wizard...", "Wizard", "setup-wizard.png", {}, PoolManager::Start::NewUser},
        {"Tournament > Pairings...", "Pairings", "pairings.png",
         [](QDialog* d) {
             // The first teams typed, the team list's suggestions open under the next one.
             const char* teams[] = {"Houston", "Longwood"};
             for (int row = 0; row < 2; ++row) {
                 auto* team = d->findChild<QLineEdit*>(QString("Round1_Team(%1)").arg(row));
                 ASSERT_TRUE(team);
                 team->setFocus();
                 QTest::keyClicks(team, teams[row]);
             }
             auto* next = d->findChild<QLineEdit*>("Round1_Team(2)");
             ASSERT_TRUE(next);
             next->setFocus();
             QTest::keyClicks(next, "Neb");
         },
         PoolManager::Start::NewUser},
        {"Tournament > Options...", "Setup", "options.png",
         [](QDialog* d) {
             auto* tabs = d->findChild<QTabWidget*>("SetupTabs");
             ASSERT_TRUE(tabs);
             for (int i = 0; i < tabs->count(); ++i)
                 if (tabs->tabText(i).remove(QLatin1Char('&')).trimmed() == "Scoring") tabs->setCurrentIndex(i);
         }},
        {"Players > New Player ...", "PlayerA", "new-player.png", {}},
        {"Tournament > Current Standings...", "Standings", "standings.png", {}},
        {"Reports > Current Standings", "PrintIt", "report-selection.png", {}},
        {"Tools > Build Web Site...", "frmWebSite", "build-web-site.png", {}},
        {"Remote > Deploy via Web", "Web", "deploy-web.png", {}},
    };
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.menuPath);
        PoolManager manager(shot.start);
        bool saved = false;
        manager.onShown = [&](QDialog* d) {
            if (d->objectName() != shot.window) return;
            Settle();  // a window may finish its own loading first
            if (shot.prepare) shot.prepare(d);
            saved = Save(d, shot.file);
        };
        QAction* item = FindItem(manager.Menus(), QString(shot.menuPath).split(" > "));
        ASSERT_TRUE(item);
        item->trigger();
        EXPECT_TRUE(saved) << "the window did not open; it showed: " << manager.shown.size() << " windows";
    }
    QIcon::setThemeName(iconTheme);
    QIcon::setThemeSearchPaths(iconFolders);
    {
        PlayersProgram players;
        remote::KVNET* main = players.program->MainWindow();
        main->show();
        EXPECT_TRUE(Save(main, "kvremote.png"));
        bool saved = false;
        players.onShown = [&](QDialog* d) {
            if (d->objectName() != "PickWiz") return;
            // Past the welcome page and the player's ID to the first page of picks.
            auto* next = d->findChild<QPushButton*>("BUT_Next");
            QTest::mouseClick(next, Qt::LeftButton);
            QTest::keyClicks(d->findChild<QLineEdit*>("PlayerID"), "Ann Baker");
            QTest::mouseClick(next, Qt::LeftButton);
            saved = Save(d, "pick-wizard.png");
        };
        QAction* item = FindItem(players.Menus(), {"Tools", "Pick Sheet Wizard"});
        ASSERT_TRUE(item);
        item->trigger();
        EXPECT_TRUE(saved);
    }
}

}  // namespace
}  // namespace kv::test
