/*
 * Tests the Load Pairings/Results command from start to finish. Each test writes a bracket file
 * into a temporary folder and runs LoadPairingsCommand with hooks that only count calls or record
 * matchup lists. The user's part is played through FakeUserInterface's queued paths and answers,
 * and the window hook lets a test call StartLoading with a chosen selection, as the window would.
 * Refusals are checked by comparing the pool's written image before and after and by reading the
 * boxes the fake interface collected. TearDown expects every queued path and answer to have been
 * used up, so a test must queue only what the command will actually ask for.
 */
#include <gtest/gtest.h>

#include "BracketFileFixture.h"
#include "FakeUserInterface.h"
#include "TestSupport.h"
#include "core/AppContext.h"
#include "core/FieldTable.h"
#include "core/PoolFile.h"
#include "core/PoolImage.h"
#include "setup/LoadPairings.h"

namespace kv {
namespace {

using test::FakeUserInterface;
using test::TempFolder;

// Load Pairings/Results over a bracket file written by our own writer, with the window's part
// played by the test (through the command's window hook).
class LoadPairingsTest : public ::testing::Test {
protected:
    TempFolder folder;
    FakeUserInterface ui;
    // Declared after ui because member order sets construction order, so the context is built on
    // an interface that already exists.
    AppContext ctx{ui};
    QString path;
    QByteArray fileBytes;
    // Each counter goes up once per call of its hook, so a test can say how often the command
    // redrew, cleared or warned.
    int boardRedrawn = 0;
    int pasteCleared = 0;
    int templateWarnings = 0;
    int windowsShown = 0;
    QList<QStringList> matchupLists;
    // Returned by the verifyMatchups hook: false plays Cancel in Verify Matchups, true plays
    // Continue.
    bool continueMatchups = false;
    // When left empty the window is shown and closed without loading, which the command treats as
    // a cancelled window.
    std::function<void(LoadPairingsCommand&)> window;  // what the test does in the window

    void SetUp() override {
        // The file holds a 65-team pool, and SetUp sizes the new pool to match so that the
        // tournament-size question stays out of tests that don't queue an answer for it.
        fileBytes = test::BracketFileBytes();
        path = folder.Path("ncaa2002.kvb");
        ASSERT_TRUE(test::WriteAll(path, fileBytes));
        NewPool(ctx);
        ctx.pool.Setup.TourneySize = 65;
    }
    void TearDown() override { ui.ExpectQueuesEmpty(); }

    // Each hook only records its call; showLoadPair also runs `window`, and verifyMatchups stores
    // the lines it was given before answering with continueMatchups.
    LoadPairingsHooks Hooks() {
        LoadPairingsHooks h;
        h.movePairingsToScreen = [this] { ++boardRedrawn; };
        h.clearPasteBuffer = [this] { ++pasteCleared; };
        h.warnPairingsNotFromTemplate = [this] { ++templateWarnings; };
        h.showLoadPair = [this](LoadPairingsCommand& c) {
            ++windowsShown;
            if (window) window(c);
        };
        h.verifyMatchups = [this](const QStringList& lines) {
            matchupLists << lines;
            return continueMatchups;
        };
        return h;
    }
    // Tools > Load Pairings/Results... on the file at p.
    bool RunLocal(const QString& p) {
        // The fake file chooser returns p; an empty path acts as Cancel in the chooser.
        ui.QueuePath(p);
        LoadPairingsCommand command(ctx, LoadPairingsMode::Local, Hooks());
        return command.Run();
    }
    // A byte image of the whole pool, so a single comparison proves that nothing in it changed.
    QByteArray PoolImage() { return WritePoolImage(ctx.pool); }
    static LoadPairSelection Pairings(LoadPairParts parts = {}) {
        LoadPairSelection s;
        s.parts = parts;
        // File region names padded to 15 characters, the width FileRegionNames reports (for
        // example "Midwest" plus eight spaces), so pool region k is paired with file region k.
        for (int k = 0; k < 4; ++k) s.regionTeams[k] = QString(test::kFileRegions[k]).leftJustified(15);
        return s;
    }
    // A results selection whose drop-downs map pool region k to file region k; the mixed-region
    // case passes {0, 2, 1, 3} to swap two of them.
    static LoadPairSelection Results(std::array<int, 4> dropDowns = {0, 1, 2, 3}) {
        LoadPairSelection s;
        s.results = true;
        s.dropDowns = dropDowns;
        return s;
    }
};

TEST_F(LoadPairingsTest, CancelInTheFileChooserEndsSilently) {
    const QByteArray before = PoolImage();
    // Cancel in the chooser returns false without a box, without opening the window and without
    // touching the pool.
    EXPECT_FALSE(RunLocal(""));
    EXPECT_TRUE(ui.Boxes().isEmpty());
    EXPECT_EQ(windowsShown, 0);
    EXPECT_EQ(PoolImage(), before);
    EXPECT_EQ(ui.lastChooserTitle, "Load Pairings/Results");
    // Three filters are offered, with the bracket file type first.
    ASSERT_EQ(ui.lastFilters.size(), 3);
    EXPECT_EQ(ui.lastFilters[0], (FileFilter{"Tourney Brackets (*.kvb)", "*.kvb"}));
    // The pointer must be back to the default even on this early exit.
    EXPECT_EQ(ui.MousePointer(), PointerDefault);
}

TEST_F(LoadPairingsTest, RefusedFilesLeaveThePoolAsItWas) {
    // Returns a changed copy with a 16-bit field encoded at the 1-based `position`, hence the `-
    // 1`.
    auto poke = [](QByteArray b, int position, int16_t v) {
        field::Encode(b.data() + position - 1, v);
        return b;
    };
    QByteArray older = fileBytes;
    // The file's version is stored as three characters of text at byte 75; "6  " is reported as
    // version 6.0.
    older.replace(75, 3, "6  ");
    QByteArray newer = fileBytes;
    newer.replace(75, 3, "10 ");  // as text "10" sorts before "7"
    // The path as chosen, letter case kept.
    const QString shown = folder.Path("bad.kvb");
    struct Case {
        QByteArray bytes;
        BoxIcon icon;
        QString text;
    };
    // Format and content refusals show an Information box, while a file that ends too early shows
    // a Critical read error; each text is compared whole.
    const Case cases[] = {
        {"<MESSAGE>  The 2002 brackets are posted on Sunday.  <END>", BoxIcon::Information,
         "The 2002 brackets are posted on Sunday."},
        {QByteArray(200, 'x'), BoxIcon::Information, "Pairings file is not in Korvalt Pro format."},
        {older, BoxIcon::Information,
         shown + " was created with a older version of Korvalt Pro.\n\nPairings File Version: 6.0\n"
                 "Program Version:  2002\n\nThis file cannot be loaded."},
        {newer, BoxIcon::Information,
         shown + " was created with a newer version of Korvalt Pro.\n\nPairings File Version: 10.0\n"
                 "Program Version:  2002\n\nThis file cannot be loaded."},
        {poke(fileBytes, 79, 32), BoxIcon::Information,
         shown + " is intended for a 32 team pool so it cannot be used for this pool."},
        {fileBytes.left(12000), BoxIcon::Critical,
         "Error trying to read pairings data from " + folder.Path("bad.kvb") + ".\n\nError: 62/Input past end of file"},
        {"<MESSAGE>no end", BoxIcon::Critical,
         "Error trying to read pairings data from " + folder.Path("bad.kvb") + ".\n\nError: 62/Input past end of file"},
        {poke(fileBytes, 11281 + 2 * 61, 7), BoxIcon::Information,
         shown + " cannot be loaded because the result of game 62 (7) is out of range.\n\n"
                 "It does not appear to be a valid pairings file."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // The same file name is overwritten for each case, so every message quotes the same path.
        ASSERT_TRUE(test::WriteAll(folder.Path("bad.kvb"), c.bytes));
        const QByteArray before = PoolImage();
        // Counting the boxes first lets each case require exactly one new box.
        const qsizetype boxes = ui.Boxes().size();
        EXPECT_FALSE(RunLocal(folder.Path("bad.kvb")));
        ASSERT_EQ(ui.Boxes().size(), boxes + 1);
        EXPECT_EQ(ui.LastBox().text, c.text);
        EXPECT_EQ(ui.LastBox().icon, c.icon);
        EXPECT_EQ(windowsShown, 0);
        EXPECT_EQ(PoolImage(), before);
        // A refused file must leave PoolChanged off and FileError on.
        EXPECT_FALSE(ctx.pool.PoolChanged);
        EXPECT_TRUE(ctx.pool.FileError);
    }
    // A file that doesn't exist fails at open time with error 53 instead of a read error.
    EXPECT_FALSE(RunLocal(folder.Path("missing.kvb")));
    EXPECT_TRUE(ui.LastBox().text.startsWith("Error trying to open " + folder.Path("missing.kvb") + ".\n\nError: 53/"));
}

TEST_F(LoadPairingsTest, OtherTeamCountAsksAndNoEndsTheCommand) {
    // The pool holds 64 teams and the file 65, so the size question comes up before the window.
    ctx.pool.Setup.TourneySize = 64;
    const QByteArray before = PoolImage();
    // Answering No ends the command after that one Yes/No box, without opening the window.
    ui.QueueAnswer(MsgNo);
    EXPECT_FALSE(RunLocal(path));
    ASSERT_EQ(ui.Boxes().size(), 1);
    EXPECT_EQ(ui.LastBox().title, "Load Pairings");
    EXPECT_EQ(ui.LastBox().buttons, BoxButtons::YesNo);
    EXPECT_EQ(ui.LastBox().text,
              "The tournament size in the pairings file does not match the tournament size of your pool.\n\n"
              "Pairings File Pool Size: 65\nYour Pool Size:  64\n\n"
              "If you continue, your pool size will be changed to reflect the size of pairings file.\n\n"
              "Continue anyway?");
    EXPECT_EQ(windowsShown, 0);
    EXPECT_EQ(PoolImage(), before);

    // Yes continues into the window even though the window loads nothing.
    ui.QueueAnswer(MsgYes);
    RunLocal(path);
    ui.Boxes();
    EXPECT_EQ(windowsShown, 1);
    EXPECT_EQ(boardRedrawn, 1);  // also after the window was cancelled
}

TEST_F(LoadPairingsTest, PairingsLoadedThroughTheDiagramWithFlop) {
    bool loaded = false;
    window = [&](LoadPairingsCommand& c) {
        EXPECT_EQ(c.FileRegionNames()[1], "Midwest        ");
        LoadPairSelection s = Pairings();
        // Flop: the right pair comes to the left.
        std::swap(s.regionTeams[0], s.regionTeams[2]);
        std::swap(s.regionTeams[1], s.regionTeams[3]);
        loaded = c.StartLoading(s);
        // "P" marks a pairings load as opposed to a results load.
        EXPECT_EQ(c.LoadedPart, "P");
    };
    EXPECT_TRUE(RunLocal(path));
    EXPECT_TRUE(loaded);
    EXPECT_TRUE(ui.Boxes().isEmpty());
    const Pool& p = ctx.pool;
    // After the flop the first slot holds the team the file had in slot 33, and slot 33 holds the
    // file's first team.
    EXPECT_EQ(p.Pairings.TeamNames[0].Trimmed(), "Team 33");
    EXPECT_EQ(p.Pairings.TeamNames[32].Trimmed(), "Team 1");
    EXPECT_EQ(p.Setup.RegionNames[0].Trimmed(), "South");
    EXPECT_EQ(p.Setup.PlayInRegion.Trimmed(), "1");
    // The map stores the 1-based file region for each pool region: after the swap, pool region 0
    // reads file region index 2, stored as 3, which gives {3, 4, 1, 2}.
    EXPECT_EQ(p.Setup.LoadPairRegionMap, (std::array<int16_t, 4>{3, 4, 1, 2}));
    EXPECT_TRUE(p.Setup.PairingsLoaded.IsY());
    EXPECT_TRUE(p.PoolChanged);
    // A successful load clears the paste buffer and redraws the board exactly once each.
    EXPECT_EQ(pasteCleared, 1);
    EXPECT_EQ(boardRedrawn, 1);
}

TEST_F(LoadPairingsTest, StartLoadingRefusalsKeepTheWindowAndThePool) {
    struct Case {
        const char* what;
        std::function<void(AppContext&)> prepare;
        LoadPairSelection selection;
        QList<int> answers;
        QString text;
    };
    LoadPairParts none;
    // All seven parts are turned off, while a default-constructed LoadPairParts loads every part.
    none = {false, false, false, false, false, false, false};
    LoadPairParts noRegions;
    noRegions.regions = false;
    LoadPairSelection clash = Pairings(noRegions);
    // With regions left out, the drop-downs pair regions, and two pool regions that both point to
    // file region 0 must be refused.
    clash.dropDowns = {0, 0, 2, 3};
    const QString mixed =
        "You have made invalid region assignments because you have mixed regions that do not meet in the finals.  "
        "You have matched the following regions: \n\nEast <===> East\nMidwest <===> South\nSouth <===> Midwest\n"
        "West <===> West\n\nIf the regions are not correctly matched up you will end up with invalid game results.  "
        "Each region should be matched with the same region from the bracket file (eg. West <===> West, South "
        "<===> South, etc.)";
    // Each case fails inside StartLoading; the "No" cases fail at the question, which is then the
    // case's only box.
    const Case cases[] = {
        {"no part", {}, Pairings(none), {}, "You have not selected any information to be loaded."},
        {"teams over results",
         [](AppContext& c) { c.pool.Pairings.GameResults[0] = 1; },
         Pairings(),
         {},
         "You have already recorded game results and/or player/default picks into the pool so you cannot load new "
         "pairings information."},
        {"names found, No",
         [](AppContext& c) { c.pool.Pairings.TeamNames[3].Set("Rivertown"); },
         Pairings(),
         {MsgNo},
         "Team names have been found in your pool's pairings information.  If you load the pairings file these team "
         "names will be replaced with the team names in the pairings file.\n\nContinue anyway?"},
        {"same file region twice",
         {},
         clash,
         {},
         "Regions must be paired up to a unique region from the pairings file."},
        {"results with the lock on",
         [](AppContext& c) { c.pool.Setup.LockResults.SetFlag(true); },
         Results(),
         {},
         "Lock Results is on, so the game results cannot be loaded.\n\nTurn Lock Results off on the Tournament menu "
         "first."},
        {"mixed regions", {}, Results({0, 2, 1, 3}), {}, mixed},
        {"overlay, No",
         {},
         Results(),
         {MsgNo},
         "This option will overlay any game results you currently have entered with the game results from the pool "
         "you have selected.\n\nContinue anyway?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh pool per case, with region names equal to the file's, so no region-assignment
        // question is asked unless the case calls for one.
        NewPool(ctx);
        ctx.pool.Setup.TourneySize = 65;
        for (int r = 0; r < 4; ++r) ctx.pool.Setup.RegionNames[r].Set(test::kFileRegions[r]);
        if (c.prepare) c.prepare(ctx);
        const QByteArray before = PoolImage();
        for (int a : c.answers) ui.QueueAnswer(a);
        // Starting at true means a false can only come from StartLoading.
        bool loaded = true;
        window = [&](LoadPairingsCommand& command) { loaded = command.StartLoading(c.selection); };
        // Cleared here so that the check below sees only what the refused load did.
        ctx.pool.PoolChanged = false;
        const qsizetype boxes = ui.Boxes().size();
        EXPECT_FALSE(RunLocal(path));
        EXPECT_FALSE(loaded);
        ASSERT_EQ(ui.Boxes().size(), boxes + 1);
        EXPECT_EQ(ui.LastBox().text, c.text);
        EXPECT_EQ(PoolImage(), before);
        EXPECT_FALSE(ctx.pool.PoolChanged);
    }
}

// A 64-slot pool counts its play-in game: 65 teams with a play-in region, 64 without, whichever
// parts were loaded and whatever the file says.
TEST_F(LoadPairingsTest, TheTeamCountFollowsThePlayInGameTheLoadLeaves) {
    LoadPairParts teamsOnly;
    teamsOnly.playIn = false;
    // Only the sixth part, the play-in game, is loaded.
    LoadPairParts playInOnly{false, false, false, false, false, true, false};
    const LoadPairParts both;
    const struct {
        const char* what;
        int fileTeams;
        const char* fileRegion;
        int poolTeams;
        const char* poolRegion;
        LoadPairParts parts;
        int teams;
        const char* region;
    } cases[] = {
        {"game in both, teams only", 65, "3", 65, "2", teamsOnly, 65, "2"},
        {"game in both, game only", 65, "3", 65, "2", playInOnly, 65, "3"},
        {"game in the file, teams only", 65, "3", 64, "0", teamsOnly, 64, "0"},
        {"game in the file, teams and game", 65, "3", 64, "0", both, 65, "3"},
        {"game in the file, game only", 65, "3", 64, "0", playInOnly, 65, "3"},
        {"game in the pool, teams only", 64, "0", 65, "2", teamsOnly, 65, "2"},
        {"game in the pool, teams and game", 64, "0", 65, "2", both, 64, "0"},
        {"game in the pool, game only", 64, "0", 65, "2", playInOnly, 64, "0"},
        {"no game anywhere", 64, "0", 64, "0", both, 64, "0"},
        {"a file out of step with itself", 65, "0", 64, "0", both, 64, "0"},
        {"BYEs keep their count", 60, "0", 65, "2", teamsOnly, 60, "2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case rewrites the bracket file from a pool whose size and play-in region it sets
        // first.
        ASSERT_TRUE(test::WriteAll(path, test::BracketFileBytes([&](Pool& p) {
            p.Setup.TourneySize = static_cast<int16_t>(c.fileTeams);
            p.Setup.PlayInRegion.Set(c.fileRegion);
        })));
        NewPool(ctx);
        ctx.pool.Setup.TourneySize = static_cast<int16_t>(c.poolTeams);
        ctx.pool.Setup.PlayInRegion.Set(c.poolRegion);
        if (c.fileTeams != c.poolTeams) ui.QueueAnswer(MsgYes);  // the tournament-size question
        bool loaded = false;
        window = [&](LoadPairingsCommand& command) { loaded = command.StartLoading(Pairings(c.parts)); };
        EXPECT_TRUE(RunLocal(path));
        EXPECT_TRUE(loaded);
        EXPECT_EQ(ctx.pool.Setup.TourneySize, c.teams);
        EXPECT_EQ(ctx.pool.Setup.PlayInRegion.Trimmed(), c.region);
        ui.Boxes();
    }
}

TEST_F(LoadPairingsTest, ByesOfNewTeamNamesMayNotReachALockedGrid) {
    // The file's second team slot is named BYE, which decides a game in the grid when loaded.
    ASSERT_TRUE(test::WriteAll(path, test::BracketFileBytes([](Pool& p) { p.Pairings.TeamNames[1].Set("BYE"); })));
    // With Lock Default Picks on, StartLoading refuses the load before changing the pool.
    ctx.pool.Setup.LockDefaultPicks.SetFlag(true);
    const QByteArray before = PoolImage();
    bool loaded = true;
    window = [&](LoadPairingsCommand& c) { loaded = c.StartLoading(Pairings()); };
    EXPECT_FALSE(RunLocal(path));
    EXPECT_FALSE(loaded);
    ASSERT_EQ(ui.Boxes().size(), 1);
    EXPECT_EQ(ui.LastBox().text,
              "The BYE games of these team names would change a grid that Lock Default Picks "
              "protects.\n\nTurn Lock Default Picks off on the Tournament menu first.");
    EXPECT_EQ(PoolImage(), before);

    // With the lock off, the same file loads and the BYE game is decided right away.
    ctx.pool.Setup.LockDefaultPicks.SetFlag(false);
    window = [&](LoadPairingsCommand& c) { loaded = c.StartLoading(Pairings()); };
    EXPECT_TRUE(RunLocal(path));
    EXPECT_EQ(ctx.pool.Setup.DefaultPicks[0], 0);  // team 1 is through against the BYE
    EXPECT_EQ(ctx.pool.Pairings.GameResults[0], 0);
}

TEST_F(LoadPairingsTest, ResultsWithAMismatchGoThroughVerifyMatchups) {
    test::FillBracket(ctx.pool);
    // Every game holds 16, a value the file's results must overwrite.
    ctx.pool.Pairings.GameResults.fill(16);
    // Slot 10 gets a name the file doesn't have, which produces a matchup line for Verify
    // Matchups.
    ctx.pool.Pairings.TeamNames[9].Set("Rivertown");
    ctx.pool.Setup.RegionNames[3].Set("Far West");  // differs from the file's name: a question
    LoadPairingsCommand* seen = nullptr;
    window = [&](LoadPairingsCommand& c) {
        seen = &c;
        // Each StartLoading attempt asks two questions, region assignment and overlay, so two
        // answers are queued for each of the two attempts.
        ui.QueueAnswer(MsgYes);                   // regions look wrong: proceed
        ui.QueueAnswer(MsgYes);                   // overlay
        EXPECT_FALSE(c.StartLoading(Results()));  // Cancel in Verify Matchups
        // Cancelling in Verify Matchups leaves the results as they were.
        EXPECT_EQ(ctx.pool.Pairings.GameResults[0], 16);
        ui.QueueAnswer(MsgYes);
        ui.QueueAnswer(MsgYes);
        continueMatchups = true;
        EXPECT_TRUE(c.StartLoading(Results()));
    };
    EXPECT_TRUE(RunLocal(path));
    // The template warning is given once per attempt, two in all.
    EXPECT_EQ(templateWarnings, 2);
    ASSERT_EQ(matchupLists.size(), 2);
    EXPECT_EQ(matchupLists[0].size(), 3);
    EXPECT_EQ(matchupLists[0][2], "(10) Rivertown           <--->(10) Team 10             ");
    const QStringList boxes = ui.BoxTexts();
    // Four boxes: the region and overlay questions of each attempt.
    ASSERT_EQ(boxes.size(), 4);
    EXPECT_TRUE(boxes[0].startsWith("It appears that you have not made the correct region assignments."));
    EXPECT_TRUE(boxes[0].contains("Far West <===> West\n"));
    EXPECT_TRUE(boxes[0].endsWith("Are you sure you want proceed to anyway?"));
    EXPECT_EQ(ctx.pool.Pairings.GameResults[0], 3);
    EXPECT_EQ(ctx.pool.Pairings.GameResults[62], 1);
    EXPECT_EQ(ctx.pool.Pairings.GameScores[0][62].Trimmed(), "113");
    EXPECT_EQ(ctx.pool.Pairings.TeamNames[9].Trimmed(), "Rivertown");  // results mode loads results only
    // A results load doesn't mark the pairings as loaded.
    EXPECT_FALSE(ctx.pool.Setup.PairingsLoaded.IsY());
    ASSERT_TRUE(seen);
}

TEST_F(LoadPairingsTest, DownloadedFileOffersWhatTheTemplateAllows) {
    // Download modes read this fixed file instead of asking for one.
    ASSERT_TRUE(test::WriteAll(folder.Path("tempftp.dat"), fileBytes));
    struct Case {
        LoadPairingsMode mode;
        const char* pairings;
        const char* results;
        bool pairingsAllowed;
        bool resultsAllowed;
    };
    // For the download modes, what is allowed follows the template's download flags; a local file
    // allows both even when both flags are "N".
    const Case cases[] = {
        {LoadPairingsMode::Results, "N", "Y", false, true},
        {LoadPairingsMode::Pairings, "Y", "N", true, false},
        {LoadPairingsMode::Local, "N", "N", true, true},
    };
    for (const Case& c : cases) {
        ctx.pool.Template.PairingsDownload = c.pairings;
        ctx.pool.Template.ResultsDownload = c.results;
        window = [&](LoadPairingsCommand& command) {
            EXPECT_EQ(command.PairingsAllowed(), c.pairingsAllowed);
            EXPECT_EQ(command.ResultsAllowed(), c.resultsAllowed);
            EXPECT_EQ(command.PairingsPath(), c.mode == LoadPairingsMode::Local ? path : folder.Path("tempftp.dat"));
        };
        // Only a local load opens the chooser, so only that case queues a path, which keeps
        // TearDown's check satisfied.
        if (c.mode == LoadPairingsMode::Local) ui.QueuePath(path);
        LoadPairingsCommand command(ctx, c.mode, Hooks(), folder.Path("tempftp.dat"));
        command.Run();
    }
    // One window per run, three in all.
    EXPECT_EQ(windowsShown, 3);
}

TEST_F(LoadPairingsTest, BracketStoredRegionMappingAndChoices) {
    // In this case the values 0 and 9 (outside 1 to 4) read back as 2 and 3, their own 1-based
    // positions, while 2 and 4 are kept.
    ctx.pool.Setup.LoadPairRegionMap = {2, 0, 9, 4};  // values a file may hold
    // Seven stored choices in part order; the sixth is 1 but is overruled below because the
    // template has no play-in game.
    ctx.pool.Setup.LoadPairChoices = {1, 0, 1, 0, 1, 1, 0};
    ctx.pool.Template.TemplatePlayIn = "N";
    LoadPairingsCommand command(ctx, LoadPairingsMode::Local, Hooks());
    EXPECT_EQ(command.StoredRegionMapping(), (FileRegionMap{2, 2, 3, 4}));
    const LoadPairParts parts = command.StoredParts();
    EXPECT_TRUE(parts.teams);
    EXPECT_FALSE(parts.shortTeams);
    EXPECT_TRUE(parts.regions);
    EXPECT_FALSE(parts.playIn);  // the template has no play-in game
    EXPECT_FALSE(parts.seeds);
}

TEST_F(LoadPairingsTest, RoundByRoundNotes) {
    struct Case {
        int poolSize;
        int roundsAtATime;
        int decidedThroughGame;  // games 1..n decided
        QString text;
    };
    const QString now =
        "You have selected Round-By-Round entry (1 rounds at a time) so it is now time to create the Repick Pool to "
        "move on to the next round.\r\n\r\nThis option (Create RePick Pool) can be found under the Tools menu.";
    const QString beyond =
        "You have selected Round-By-Round entry (1 rounds at a time) but you have made a selection beyond this number "
        "of rounds.\r\n\r\nYou should either remove this selection or change your entry settings to accomodate "
        "entering more than the number of rounds you currently have defined.\r\n\r\nIf you are trying to move on the "
        "next round, you should do so using the Repick Pool option found under the Tools menu.";
    // In a 64-team pool round 1 is games 1 to 32: 32 decided means it is time to repick, 40
    // reaches into round 2, and 20 is still round 1, which gets no box.
    const Case cases[] = {
        {64, 0, 32, now},     // round 1 complete
        {64, 0, 40, beyond},  // into round 2
        {64, 0, 20, ""},      // round 1 in progress
        {64, 1, 32, ""},      // two rounds at a time
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.decidedThroughGame);
        NewPool(ctx);
        ctx.pool.Setup.PoolSize = static_cast<int16_t>(c.poolSize);
        ctx.pool.Setup.TourneySize = static_cast<int16_t>(c.poolSize);
        ctx.pool.Setup.RoundsAtATime = static_cast<int16_t>(c.roundsAtATime);
        // A result of 0 marks a game as decided.
        for (int g = 1; g <= c.decidedThroughGame; ++g) ctx.pool.Pairings.GameResults[g - 1] = 0;
        const qsizetype boxes = ui.Boxes().size();
        WarnRoundByRound(ctx);
        // An empty expected text means WarnRoundByRound must show no box at all.
        if (c.text.isEmpty()) {
            EXPECT_EQ(ui.Boxes().size(), boxes);
        } else {
            ASSERT_EQ(ui.Boxes().size(), boxes + 1);
            EXPECT_EQ(ui.LastBox().text, c.text);
        }
    }
}

}  // namespace
}  // namespace kv
