/*
 * Tests the main-menu commands of the remote program. Covered: menu-item mapping and form
 * placement, what works with no pool loaded, the reload before each pool command, the gates on the
 * pick wizard and on reports, opening a pool file, the administrator message button, and showing a
 * just-saved entry. The fixture swaps every window and report hook for a lambda that records a
 * tag, so tests compare those tags and the message boxes the fixture's ui collects. Tests change
 * the pool by rewriting its file with TestPool, because each command rereads that file before
 * acting.
 */
#include <gtest/gtest.h>

#include "RemoteFixtures.h"
#include "core/PoolImage.h"
#include "remote/RemoteCommands.h"
#include "remote/RemotePool.h"

namespace kv::remote {
namespace {

using test::RemoteFixture;
using test::TestPool;

// A program with a loaded pool copy and recording hooks.
struct CommandsFixture : RemoteFixture {
    // Built from the base fixture's ctx and state before the constructor body runs, so the hooks
    // assigned below replace whatever RemoteCommands set up.
    RemoteCommands commands{ctx, state};
    QStringList opened;
    QStringList reportsRun;
    int loads = 0;

    // Each window hook appends its own tag, so a test can check both which windows opened and in
    // what order; afterLoad only counts successful reloads.
    CommandsFixture() {
        commands.showInformation = [this] { opened << "INFO"; };
        commands.showPickWizard = [this] { opened << "PickWiz"; };
        commands.showAdminMessage = [this] { opened << "Message"; };
        commands.closeMainWindow = [this] { opened << "closed"; };
        commands.afterLoad = [this] { ++loads; };
    }
    void Load(TestPool& source, const QString& name = "program/pool.kvr") {
        state.PoolPath = source.Write(Path(name));
        state.PoolLoaded = LoadRemotePool(ctx, state);
        ASSERT_TRUE(state.PoolLoaded);
    }
    // Until this is called, the report commands stay disabled (see the report test). runReport
    // records code and type joined, so "STC" is one report call.
    void InstallReports() {
        commands.reports.runReport = [this](const QString& code, const QString& type) { reportsRun << code + type; };
        commands.reports.viewPickSheet = [this] { reportsRun << "view"; };
    }
};

TEST(RemoteCommandsTest, MenuItemsAndPlacement) {
    // Items 8, 10 and 12 map to -1 and run no command, so item 9 runs command 8 and item 11 runs
    // command 9.
    const int expected[] = {0, 1, 2, 3, 4, 5, 6, 7, -1, 8, -1, 9, -1};
    for (int i = 0; i <= 12; ++i) EXPECT_EQ(CommandOfMenuItem(i), expected[i]) << i;

    const QSizeF screen(1000, 800);
    const struct {
        QRectF main;
        QSizeF form;
        QPointF at;
    } cases[] = {
        {{100, 100, 424, 355}, {436, 246}, {94, 154.5}},    // centred, fractions kept
        {{700, 100, 424, 355}, {436, 246}, {564, 154.5}},   // flush with the right edge
        {{100, 600, 424, 355}, {300, 400}, {162, 400}},     // flush with the bottom edge
        {{0, 0, 200, 100}, {400, 300}, {-100, -100}},        // no lower bound
    };
    // Trace of case one: x = 100 + (424 - 436) / 2 = 94 and y = 100 + (355 - 246) / 2 = 154.5.
    // Case two centres at x = 694, which would end at 1130, past 1000, so x is pulled back to 1000
    // - 436 = 564. Case four centres to (-100, -100) and is not raised to 0.
    for (const auto& c : cases) EXPECT_EQ(CenterOnMainForm(c.main, c.form, screen), c.at);
}

TEST(RemoteCommandsTest, WithoutAPoolOnlyOpenAndExitWork) {
    CommandsFixture f;
    f.InstallReports();
    // Commands 0 to 7 each show the same no-pool box, which gives eight boxes, and they neither
    // open windows nor run reports.
    for (int n = 0; n <= 7; ++n) f.commands.RunMainCommand(n);
    EXPECT_EQ(f.ui.BoxTexts(), QStringList(8, "No pool is currently loaded."));
    EXPECT_TRUE(f.opened.isEmpty());
    EXPECT_TRUE(f.reportsRun.isEmpty());
    f.commands.RunMainCommand(9);
    EXPECT_EQ(f.opened, QStringList{"closed"});
    f.commands.RunMainCommand(10);  // nothing
    // An empty pointer history counts as 0 here, so this checks that no busy pointer is left
    // showing.
    EXPECT_EQ(f.ui.pointerHistory.isEmpty() ? 0 : f.ui.pointerHistory.last(), PointerDefault);
}

TEST(RemoteCommandsTest, EveryPoolCommandReloadsAndAFailedReloadOpensNothing) {
    CommandsFixture f;
    TestPool source;
    f.Load(source);
    // Each command reloads the pool before opening its window, so two commands give two loads.
    f.commands.RunMainCommand(kTournamentInformation);
    f.commands.RunMainCommand(kEnterYourPicks);
    EXPECT_EQ(f.opened, (QStringList{"INFO", "PickWiz"}));
    EXPECT_EQ(f.loads, 2);

    // With the file gone, the reload inside each command fails: a not-found box appears, nothing
    // opens, and PoolLoaded keeps its earlier value.
    QFile::remove(f.state.PoolPath);
    f.commands.RunMainCommand(kTournamentInformation);
    f.commands.RunMainCommand(kEnterYourPicks);
    EXPECT_EQ(f.opened.size(), 2);
    EXPECT_EQ(f.ui.BoxTexts(), QStringList(2, "The " + f.state.PoolPath + " file was not found."));
    EXPECT_TRUE(f.state.PoolLoaded);  // a failed reload inside a command changes nothing else
    EXPECT_EQ(f.ui.pointerHistory.last(), PointerDefault);
}

TEST(RemoteCommandsTest, TheOrganiserCanShutTheWizardOff) {
    CommandsFixture f;
    TestPool source;
    f.Load(source);
    // Only the file is rewritten and Load is not called again, so the refusal shows that the
    // command rereads the saved setup.
    source.pool().Setup.AllowSubmitEntries.Set("N");
    source.Write(f.state.PoolPath);  // the organiser saves: the next command sees it
    f.commands.RunMainCommand(kEnterYourPicks);
    EXPECT_EQ(f.ui.BoxTexts(), QStringList{"Sorry, but the administrator has shut off the Pick Sheet Wizard."});
    EXPECT_TRUE(f.opened.isEmpty());
}

TEST(RemoteCommandsTest, ReportCommandsWaitForAReportRunnerAndKeepTheirGates) {
    CommandsFixture f;
    TestPool source;
    f.Load(source);
    // With no report runner installed, commands 1 and 3 to 7 are disabled and running them shows
    // no box at all.
    for (int n : {1, 3, 4, 5, 6, 7}) EXPECT_FALSE(f.commands.CommandEnabled(n)) << n;
    for (int n : {0, 2, 8, 9}) EXPECT_TRUE(f.commands.CommandEnabled(n)) << n;
    for (int n : {1, 3, 4, 5, 6, 7}) f.commands.RunMainCommand(n);
    EXPECT_TRUE(f.ui.Boxes().isEmpty());

    f.InstallReports();
    const QString refused = "Sorry, but the administrator is not allowing participants to view reports at this time .";
    const struct {
        const char* name;
        int players;
        const char* allowReports;
        const char* entryStyle;
        int command;
        QStringList boxes;
        QStringList run;
    } cases[] = {
        {"blank pick sheet needs no players", 0, "Y", "N", 1, {}, {"PS"}},
        {"reports off", 0, "N", "N", 1, {refused}, {}},
        {"current standings", 2, "Y", "N", 4, {}, {"STC"}},
        {"no players", 0, "Y", "N", 4, {"There are no players."}, {}},
        {"reports off before players", 0, "N", "N", 5, {refused}, {}},
        {"projected", 2, "Y", "N", 5, {}, {"STP"}},
        {"summary", 2, "Y", "N", 6, {}, {"PX"}},
        {"summary without players", 0, "Y", "N", 6, {"There are no players."}, {}},
        {"scenarios on a round-by-round pool", 2, "N", "Y", 7,
         {"Player Scenarios are not available on Round by Round pools such as this one."}, {}},
        {"scenarios, reports off", 2, "N", "N", 7, {refused}, {}},
        {"scenarios without players", 0, "Y", "N", 7, {"There are no players."}, {}},
        {"view pick sheet even with reports off", 0, "N", "N", 3, {}, {"view"}},
    };
    // The cases also pin the order of the gates. The round-by-round refusal comes before
    // reports-off, and reports-off comes before the no-players check. Viewing the pick sheet
    // ignores reports-off, and a blank pick sheet needs no players. Only boxes added by this
    // command are compared.
    for (const auto& c : cases) {
        source.pool().Players.PlayerCount = c.players;
        source.pool().Players.ResetPlayerArrays();
        source.pool().Setup.AllowViewReports.Set(c.allowReports);
        source.pool().Setup.EntryStyle.Set(c.entryStyle);
        source.Write(f.state.PoolPath);
        f.reportsRun.clear();
        const qsizetype before = f.ui.Boxes().size();
        f.commands.RunMainCommand(c.command);
        EXPECT_EQ(f.ui.BoxTexts().mid(before), c.boxes) << c.name;
        EXPECT_EQ(f.reportsRun, c.run) << c.name;
    }

    // Scenarios before the second round is over: the scenario check refuses.
    source.pool().Players.PlayerCount = 2;
    source.pool().Players.ResetPlayerArrays();
    source.pool().Setup.AllowViewReports.Set("Y");
    source.pool().Setup.EntryStyle.Set("N");
    source.Write(f.state.PoolPath);
    f.reportsRun.clear();
    const qsizetype before = f.ui.Boxes().size();
    // With two players and the TestPool's default results, the scenario check itself refuses; only
    // the title of its box is asserted.
    f.commands.RunMainCommand(kPlayerScenarios);
    EXPECT_TRUE(f.reportsRun.isEmpty());
    ASSERT_EQ(f.ui.Boxes().size(), before + 1);
    EXPECT_EQ(f.ui.LastBox().title, "Korvalt Remote Message");
}

TEST(RemoteCommandsTest, OpenPoolFileCancelledOrFailedKeepsThePool) {
    CommandsFixture f;
    TestPool source;
    f.Load(source, "program/network.dat");
    int opens = 0;
    f.commands.afterOpen = [&] { ++opens; };
    // An empty queued path acts as a cancelled chooser: afterOpen is not called and the loaded
    // pool and mode stay as they were.
    f.ui.QueuePath("");
    f.commands.RunMainCommand(kOpenPoolFile);
    EXPECT_EQ(opens, 0);
    EXPECT_TRUE(f.state.PoolLoaded);
    EXPECT_EQ(f.state.RemoteMode, "N");
    EXPECT_EQ(f.ui.lastChooserTitle, "Open Pool File");
    EXPECT_EQ(f.ui.lastChooserFolder, f.state.ProgramFolder);
    ASSERT_EQ(f.ui.lastFilters.size(), 4);
    EXPECT_EQ(f.ui.lastFilters[0].description, "Remote Pool Files (*.kvr)");
    EXPECT_EQ(f.ui.lastFilters[1].description, "Network Pool Files (network.dat)");

    kv::test::WriteAll(f.Path("bad.kvr"), "not a pool");
    f.ui.QueuePath(f.Path("bad.kvr"));
    // Kept so the test can show that a failed open restores the earlier pool path.
    const QString loaded = f.state.PoolPath;
    f.commands.RunMainCommand(kOpenPoolFile);
    // afterOpen runs once even though this file is not a pool, yet the old pool stays loaded and
    // FileError is cleared.
    EXPECT_EQ(opens, 1);
    EXPECT_TRUE(f.state.PoolLoaded);
    EXPECT_EQ(f.state.RemoteMode, "N");
    EXPECT_EQ(f.state.PoolPath, loaded);
    EXPECT_FALSE(f.ctx.pool.FileError);
    EXPECT_EQ(f.ui.BoxTexts(), QStringList{"Data file is not in Korvalt Remote format."});
}

TEST(RemoteCommandsTest, AdminButtonShowsTheMessageAfterAReload) {
    CommandsFixture f;
    TestPool source;
    f.Load(source, "program/network.dat");
    // With no NETWORK.MSG in the program folder, only a box is shown and the pool is not reloaded.
    f.commands.AdminButton();
    EXPECT_EQ(f.ui.BoxTexts(), QStringList{"There are no messages from the administrator."});
    EXPECT_EQ(f.loads, 0);  // no reload without a message
    // The message file is padded with spaces to 5000 bytes; the next press reloads once and then
    // opens the message window.
    kv::test::WriteAll(f.state.ProgramFolder + "NETWORK.MSG", QByteArray("Hello").leftJustified(5000, ' '));
    f.commands.AdminButton();
    EXPECT_EQ(f.opened, QStringList{"Message"});
    EXPECT_EQ(f.loads, 1);
    EXPECT_EQ(f.ui.pointerHistory.last(), PointerDefault);
}

TEST(RemoteCommandsTest, AfterASavedEntryThePlayersAreThatEntryAlone) {
    CommandsFixture f;
    TestPool source;
    source.pool().Players.PlayerCount = 5;
    source.pool().Players.ResetPlayerArrays();
    f.Load(source);
    f.InstallReports();
    PlayerRecord entry;
    entry.PlayerID.Set("Ann");
    entry.Picks[62] = 1;
    // The pool starts with five players. Showing the entry replaces them with this one entry at
    // index 1, with its picks copied, and then runs the "PP" report.
    f.commands.ShowEnteredPickSheet(entry);
    EXPECT_EQ(f.ctx.pool.Players.PlayerCount, 1);
    EXPECT_EQ(f.ctx.pool.Players.PlayerID[1].Trimmed(), "Ann");
    EXPECT_EQ(f.ctx.pool.Players.Picks[1][62], 1);
    EXPECT_EQ(f.reportsRun, QStringList{"PP"});
}

}  // namespace
}  // namespace kv::remote
