/*
 * Builds the example pool and starts the two programs offscreen for the documentation tests.
 * WriteDocsPool fills the demo pool from seeded shuffles, so every run writes the same pool.
 * PoolManager writes that pool before starting on it. It and PlayersProgram pass every modal
 * window through a showModal hook that records it, hands it to onShown and rejects it if it is
 * still up. CancellingUserInterface cancels questions and mirrors status texts into a window once
 * ShowStatusIn is given one, and FindItem walks menus by caption.
 */
#include "DocsPrograms.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <algorithm>
#include <random>

#include "../shell/ToolProgramFixture.h"
#include "StandingsFixture.h"
#include "TestSupport.h"
#include "apps/kvremote/DemoFolder.h"
#include "board/ui/BoardPane.h"
#include "board/ui/BoardWidget.h"
#include "board/ui/PlayerView.h"
#include "core/AppContext.h"
#include "core/BracketCodes.h"
#include "core/PoolFile.h"
#include "remote/ui/KVNET.h"
#include "remote/ui/RemoteProgram.h"
#include "shell/Preferences.h"
#include "shell/ui/Program.h"
#include "shell/ui/SmallWindows.h"
#include "shell/ui/frmMain.h"

namespace kv::test {

namespace {

// A whole bracket: each game goes to the last team of its half-brackets in `order`, which
// keeps every pick consistent with the picks that feed it.
WinnerGrid Bracket(unsigned seed) {
    // Every game gets a starting value, then WinThrough carries each of the 64 slots, in shuffled
    // order, up to game 63.
    WinnerGrid grid{};
    for (int g = 1; g <= kLastRegionalGame; ++g) grid[static_cast<std::size_t>(g - 1)] = 16;
    for (int g = kLastRegionalGame + 1; g <= 63; ++g) grid[static_cast<std::size_t>(g - 1)] = 2;
    std::vector<int> order(64);
    for (int s = 0; s < 64; ++s) order[static_cast<std::size_t>(s)] = s + 1;
    std::shuffle(order.begin(), order.end(), std::mt19937(seed));
    for (int slot : order) WinThrough(grid, slot, 63);
    return grid;
}

}  // namespace

// Returns Ok for an Ok-only box, otherwise the default button, or MsgCancel when defaultButton is
// 0. The fake itself is shown the box with an Ok button only.
int CancellingUserInterface::MessageBox(BoxIcon icon, const QString& title, const QString& text, BoxButtons buttons,
                                        int defaultButton) {
    boxTexts << text;
    FakeUserInterface::MessageBox(icon, title, text, BoxButtons::Ok, defaultButton);
    if (buttons == BoxButtons::Ok) return MsgOk;
    return defaultButton != 0 ? defaultButton : MsgCancel;
}

void CancellingUserInterface::ShowStatusIn(QWidget* window) {
    statusWindow_ = window;
    // A copy is walked, so the loop is unaffected if SetStatusPanel changes statusTexts.
    for (const auto& [panel, text] : QList(statusTexts)) SetStatusPanel(panel, text);
}

void CancellingUserInterface::SetStatusPanel(int panel, const QString& text) {
    FakeUserInterface::SetStatusPanel(panel, text);
    if (!statusWindow_) return;
    // Panel n goes to the child label named Panel plus n, such as Panel1.
    if (auto* label = statusWindow_->findChild<QLabel*>(QString("Panel%1").arg(panel))) label->setText(text);
}

bool WriteDocsPool(const QString& path) {
    FakeUserInterface ui;
    ui.allowUnseenBoxes = true;
    AppContext ctx(ui, "Korvalt Pro");
    remote::MakeDemoPool(ctx, 64);
    Pool& pool = ctx.pool;
    pool.Setup.TournamentYear.Set("2026");
    pool.Setup.ContactEmail.Set("pool@example.org");
    // The first two rounds played.
    WinnerGrid results = Bracket(7);
    // Games from 49 on get back the starting values Bracket gives, leaving only games 1 to 48 with
    // results.
    for (int g = 49; g <= kLastRegionalGame; ++g) results[static_cast<std::size_t>(g - 1)] = 16;
    for (int g = kLastRegionalGame + 1; g <= 63; ++g) results[static_cast<std::size_t>(g - 1)] = 2;
    results[kTieBreakerEntry - 1] = 0;
    pool.Pairings.GameResults = results;
    const char* players[] = {"Ann Baker", "Bo Chen",   "Cy Dalton", "Dee Evans",
                             "Eli Ford",  "Fay Gomez", "Gus Hale",  "Hal Irwin"};
    unsigned seed = 11;
    for (const char* id : players) {
        WinnerGrid picks = Bracket(seed++);
        // seed has already been stepped, so the first player gets 120 + 3 * (12 % 11) = 123.
        // Guesses range from 120 to 150.
        picks[kTieBreakerEntry - 1] = static_cast<int16_t>(120 + 3 * static_cast<int>(seed % 11));
        AddPlayer(pool, id, picks);
    }
    return WritePoolFile(ctx, pool, path, SaveMode::Normal, false);
}

PoolManager::PoolManager(Start start) {
    // For NewUser the path stays empty and no pool is written.
    const QString pool = start == Start::DocsPool ? folder.Path("office.kv") : QString();
    if (start == Start::DocsPool) {
        EXPECT_TRUE(WriteDocsPool(pool));
    }
    Program::Options o = test::TestProgramOptions(folder);
    o.showModal = [this](QDialog* d) {
        shown.append({d->objectName(), d->windowTitle()});
        d->open();
        // The standings' progress window runs until it hides itself, and the result of the wait is
        // ignored.
        if (d->objectName() == "Progress") (void)test::WaitUntil([d] { return !d->isVisible(); });
        if (onShown) onShown(d);
        if (d->isVisible()) d->reject();
        return d->result();
    };
    program = std::make_unique<Program>(ui, o);
    EXPECT_TRUE(program->Main(pool));
    program->SplashWindow()->STart_Timer.stop();
    program->InitializeProgram();
    // The main window must exist first, and status texts set before this call are replayed.
    ui.ShowStatusIn(program->MainWindow());
    if (start == Start::DocsPool) program->MainWindow()->findChild<BoardPane*>()->Tree()->SelectPlayerNode(1);
}

PoolManager::~PoolManager() = default;

QMenuBar* PoolManager::Menus() const {
    return program->MainWindow()->menuBar();
}

void PoolManager::RecordOpenWindows() {
    // Windows opened without showModal never reach shown, so they are collected here. Calling this
    // twice records them twice.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w != program->MainWindow()) shown.append({w->objectName(), w->windowTitle()});
}

PlayersProgram::PlayersProgram() {
    {
        // The demo's context and interface are destroyed at the end of this scope, before the
        // program starts on the folder.
        FakeUserInterface demoUi;
        AppContext demo(demoUi, kProgramNameRemote);
        EXPECT_TRUE(remote::WriteDemoFolder(demo, folder.Path("net")));
    }
    remote::RemoteProgram::Options o;
    o.executableFolder = folder.Path("net");
    o.iniPath = folder.Path("config/kvremote.ini");
    o.documentsFolder = folder.Path("documents");
    o.screen = QSize(1280, 1024);
    o.showModal = [this](QDialog* d) {
        shown.append({d->objectName(), d->windowTitle()});
        d->open();
        if (onShown) onShown(d);
        if (d->isVisible()) d->reject();
        return d->result();
    };
    program = std::make_unique<remote::RemoteProgram>(ui, o);
    program->Start("");
}

PlayersProgram::~PlayersProgram() = default;

QMenuBar* PlayersProgram::Menus() const {
    return program->MainWindow()->menuBar();
}

// Captions are compared without their & marks, and at each level the last matching item wins. A
// middle item without a submenu gives null, and so does an empty path.
QAction* FindItem(QMenuBar* bar, const QStringList& path) {
    const auto plain = [](QString text) { return text.remove('&'); };
    QList<QAction*> actions = bar->actions();
    for (int i = 0; i < path.size(); ++i) {
        QAction* found = nullptr;
        for (QAction* a : actions)
            if (!a->isSeparator() && plain(a->text()) == path[i]) found = a;
        if (!found) return nullptr;
        if (i == path.size() - 1) return found;
        if (!found->menu()) return nullptr;
        actions = found->menu()->actions();
    }
    return nullptr;
}

}  // namespace kv::test
