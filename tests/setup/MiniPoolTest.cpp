/*
 * Tests the creation of Repick and 2nd Chance pools, smaller pools continued from a running
 * tournament. Free-standing tests cover the progress check, the mapping of template IDs by size
 * and family, family captions, default file names and the scoring presets. MiniPoolSaveTest builds
 * a 64-team pool with three rounds decided and three players whose picks are all correct. FormOf
 * supplies the wizard's pages as if the user accepted them unchanged, and SaveAllInfo or
 * CreateMiniPool then fold the pool. CreateMiniPool is also checked against the open pool's byte
 * image, to show that it writes only to the target file.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include "FakeUserInterface.h"
#include "SetupTestPools.h"
#include "TestSupport.h"
#include "core/AppContext.h"
#include "core/MiniPoolFolding.h"
#include "core/PoolImage.h"
#include "setup/MiniPool.h"
#include "setup/ScoringScenarios.h"
#include "setup/WizardSave.h"

namespace kv {
namespace {

using test::FakeUserInterface;
using test::TempFolder;

using test::At;
using test::DecideRounds;
using test::MakePool;

TEST(MiniPoolStartTest, RefusalsFollowTheTournamentsProgress) {
    const QString notFull = "A Repick Pool is only available after the completion of a full round.\n\nCurrently, ";
    struct Case {
        const char* what;
        int size;
        int roundsDone;   // board rounds decided whole
        bool partOfNext;  // one more game of the next round decided
        QString refusal;  // empty: allowed
        int roundOffset;
    };
    // roundOffset is the number of board rounds a permitted pool would skip; refused cases expect
    // 0.
    const Case cases[] = {
        {"64 before any game", 64, 0, false, notFull + "First Round is in-progress.", 0},
        {"64 during round 1", 64, 0, true, notFull + "First Round is in-progress.", 0},
        {"64 after round 1", 64, 1, false, {}, 1},
        {"64 during round 2", 64, 1, true, notFull + "Second Round is in-progress.", 0},
        {"64 after four rounds", 64, 4, false, {}, 4},
        {"64 after the semifinals", 64, 5, false, {}, 5},
        {"64 with a champion", 64, 6, false,
         "A Repick Pool is no longer available because a tournament champion has already been selected.", 0},
        {"32 before its own first round", 32, 1, false,
         "You can create another Repick Pool after the completion of the next round.", 0},
        {"32 after its own first round", 32, 2, false, {}, 2},
        {"8 after its own first round", 8, 4, false, {}, 4},
        {"2 before its final", 2, 5, false,
         "You can create another Repick Pool after the completion of the next round.", 0},
    };
    for (const Case& c : cases) {
        FakeUserInterface ui;
        AppContext ctx(ui);
        MakePool(ctx, c.size);
        DecideRounds(ctx.pool, 1, c.roundsDone);
        // Deciding the first game of the next round puts that round in progress.
        if (c.partOfNext) ctx.pool.Pairings.GameResults[At(FirstGameOfBoardRound(c.roundsDone + 1))] = 0;
        // The flag picks the Repick wording; false gives the 2nd Chance wording checked below.
        const MiniPoolStart start = CheckMiniPoolStart(ctx.pool, true);
        EXPECT_EQ(start.refusal, c.refusal) << c.what;
        EXPECT_EQ(start.roundOffset, c.roundOffset) << c.what;
    }
    FakeUserInterface ui;
    AppContext ctx(ui);
    MakePool(ctx, 64);
    EXPECT_EQ(CheckMiniPoolStart(ctx.pool, false).refusal,
              "A 2nd Chance Pool is only available after the completion of a full round.\n\nCurrently, First Round is "
              "in-progress.");
}

TEST(MiniPoolTemplateTest, TheMiniPoolsTemplateBySizeAndFamily) {
    struct Case {
        int id, size, mini;
    };
    // Each family maps to one mini template per pool size, for example ids 1 to 49 give 2 to 6
    // from 32 teams down to 2 and ids 50 to 99 give 52 to 56. Ids these rows place in no family
    // give 1000, and ids of 1000 and up come back unchanged.
    const Case cases[] = {
        {1, 32, 2},     {7, 16, 3},     {49, 8, 4},     {1, 4, 5},       {7, 2, 6},        {51, 32, 52},
        {50, 16, 53},   {51, 8, 54},    {99, 4, 55},    {51, 2, 56},     {500, 32, 500},   {500, 16, 500},
        {510, 8, 501},  {550, 4, 502},  {500, 2, 503},  {600, 16, 600},  {600, 8, 601},    {700, 2, 703},
        {800, 8, 800},  {800, 4, 801},  {850, 2, 802},  {900, 32, 901},  {950, 2, 905},    {300, 32, 1000},
        {300, 2, 1000}, {551, 8, 1000}, {999, 4, 1000}, {1000, 8, 1000}, {1500, 16, 1500},
    };
    for (const Case& c : cases) EXPECT_EQ(MiniPoolTemplateID(c.id, c.size), c.mini) << c.id << " at " << c.size;
}

TEST(MiniPoolTemplateTest, FamilyCaptionsAndTheCustomNotice) {
    struct Case {
        int id;
        const char* family;
        bool notice;
    };
    // Ids of 100 to 499, 551 and 999 need the custom notice, while 1000 has the same caption but
    // no notice.
    const Case cases[] = {
        {49, "NCAA Men's Basketball Championship", false},
        {50, "NCAA Women's Basketball Championship", false},
        {99, "NCAA Women's Basketball Championship", false},
        {100, "Custom Tournament", true},
        {499, "Custom Tournament", true},
        {550, "NFL Playoffs", false},
        {551, "Custom Tournament", true},
        {650, "NHL Playoffs", false},
        {700, "NBA Playoffs", false},
        {850, "Major League Baseball Playoffs", false},
        {901, "World Match Play Championship", false},
        {999, "Custom Tournament", true},
        {1000, "Custom Tournament", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TournamentFamilyText(c.id), c.family) << c.id;
        EXPECT_EQ(NeedsCustomTournamentNotice(c.id), c.notice) << c.id;
    }
    EXPECT_TRUE(CustomTournamentNotice("Repick").startsWith("The Repick Pool you are about to create"));
    EXPECT_TRUE(CustomTournamentNotice("Repick").contains("\r\n\r\nThis is because"));
}

TEST(MiniPoolFileTest, DefaultNamesChangeTheFileNameOnly) {
    struct Case {
        QString poolPath;
        QString kind;
        int offset;
        QString file;
    };
    // The offset picks the size in the name, 64 >> offset teams (offset 3 gives "_8"). The
    // extension becomes a lower-case ".kv", and a dot in a folder name is not taken as an
    // extension. Offset 0 leaves the path alone, and an untitled pool goes to the documents folder
    // as kind + "pool.kv".
    const Case cases[] = {
        {"/pools/Office.kv", "Repick", 2, "/pools/Office_16.kv"},
        {"/pools/Office.kv", "Repick", 1, "/pools/Office_32.kv"},
        {"/pools/Office.kv", "Repick", 4, "/pools/Office_4.kv"},
        {"/pools/Office.kv", "Repick", 5, "/pools/Office_2.kv"},
        {"/pools/a.b.KV", "Repick", 3, "/pools/a.b_8.kv"},
        {"/pools/dir.x/pool", "2nd Chance", 1, "/pools/dir.x/pool_32.kv"},
        {"dir.x/pool", "2nd Chance", 1, "dir.x/pool_32.kv"},
        {"/pools/Office.kv", "Repick", 0, "/pools/Office.kv"},
        {"Untitled.kv", "Repick", 1, "/home/me/Documents/Repickpool.kv"},
        {"UNTITLED.KV", "2nd Chance", 1, "/home/me/Documents/2nd Chancepool.kv"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DefaultMiniPoolFile(c.poolPath, c.kind, c.offset, "/home/me/Documents"), c.file)
            << c.poolPath.toStdString();
    EXPECT_EQ(MiniPoolTeamsText(1), "32 Team Pool");
    EXPECT_EQ(MiniPoolTeamsText(5), "2 Team Pool");
    // Only offsets 1 to 5 have a size text.
    EXPECT_EQ(MiniPoolTeamsText(0), "##");
    EXPECT_EQ(MiniPoolTeamsText(6), "##");
}

TEST(ScoringScenariosTest, PresetsBySize) {
    using S = ScoringScheme;
    // `shown` stands for what the page already holds; a preset with nothing to offer at a size
    // returns it unchanged, as EarlyRound does at 2 teams.
    const PointTexts shown{"9", "9", "9", "9", "9", "9"};
    // Current keeps the caller's texts trimmed of spaces, but doesn't check that they are numbers.
    const PointTexts caller{" 3", "05 ", "x", "", "1", "2"};
    struct Case {
        S scheme;
        int size;
        PointTexts points;
    };
    const Case cases[] = {
        {S::Standard, 64, {"1", "2", "4", "8", "16", "32"}},
        {S::Standard, 2, {"1", "2", "4", "8", "16", "32"}},
        {S::MostGames, 16, {"1", "1", "1", "1", "1", "1"}},
        {S::EarlyRound, 64, {"6", "5", "4", "3", "2", "1"}},
        {S::EarlyRound, 32, {"5", "4", "3", "2", "1", "0"}},
        {S::EarlyRound, 16, {"4", "3", "2", "1", "0", "0"}},
        {S::EarlyRound, 2, shown},
        {S::LateRound, 32, {"1", "2", "3", "4", "5", "6"}},
        {S::MostTeams, 64, {"0", "0", "0", "0", "1", "0"}},
        {S::MostTeams, 32, {"0", "0", "0", "1", "0", "0"}},
        {S::MostTeams, 16, {"0", "0", "1", "0", "0", "0"}},
        {S::MostTeams, 4, {"1", "0", "0", "0", "0", "0"}},
        {S::MostTeams, 2, {"0", "0", "0", "0", "0", "0"}},
        {S::Current, 16, {"3", "05", "x", "", "1", "2"}},
    };
    for (const Case& c : cases) {
        // Converts the team count into the round offset the function takes: 64 gives 0, and each
        // halving adds 1.
        const int offset = c.size == 64   ? 0
                           : c.size == 32 ? 1
                           : c.size == 16 ? 2
                           : c.size == 8  ? 3
                           : c.size == 4  ? 4
                                          : 5;
        EXPECT_EQ(SchemePoints(c.scheme, offset, shown, caller), c.points)
            << static_cast<int>(c.scheme) << " at " << c.size;
    }
    // Leading spaces and zeros and a minus sign are accepted; empty text, fractions, a lone sign
    // and letters give no value.
    EXPECT_EQ(WholeNumber(" 05"), 5);
    EXPECT_EQ(WholeNumber("-3"), -3);
    EXPECT_FALSE(WholeNumber(""));
    EXPECT_FALSE(WholeNumber("1.5"));
    EXPECT_FALSE(WholeNumber("-"));
    EXPECT_FALSE(WholeNumber("x"));
}

// The wizard's pages as they open on `pool`: the stored settings, unchanged.
WizardForm FormOf(const Pool& pool, int roundOffset) {
    const SetupRecord& s = pool.Setup;
    WizardForm f;
    f.general = {s.TournamentYear.Trimmed(), s.ContactName.Trimmed(), s.ContactEmail.Trimmed(), "Second Chance"};
    for (std::size_t j = 0; j < 4; ++j) f.regions[j] = s.RegionNames[j].Trimmed();
    // Form round i holds stored round roundOffset + i, so with offset 3, stored rounds 3 to 5 fill
    // form rounds 0 to 2.
    for (int i = 0; i < 6 - roundOffset; ++i) {
        f.roundNames[static_cast<std::size_t>(i)] = s.RoundNames[static_cast<std::size_t>(roundOffset + i)].Trimmed();
        f.multipliers[static_cast<std::size_t>(i)] =
            QString::number(s.SeedPliers[static_cast<std::size_t>(roundOffset + i)]);
        f.workingPoints[static_cast<std::size_t>(i)] = s.RoundPoints[static_cast<std::size_t>(roundOffset + i)];
        f.scoring.underdogBoxes[static_cast<std::size_t>(i)] = "1";
    }
    // The last round name moves to the first slot after the rounds that remain.
    f.roundNames[static_cast<std::size_t>(6 - roundOffset)] = s.RoundNames[6].Trimmed();
    // Rounds the mini pool lacks get multiplier 0 and underdog box 0.
    for (std::size_t i = static_cast<std::size_t>(6 - roundOffset); i < 6; ++i) {
        f.multipliers[i] = "0";
        f.scoring.underdogBoxes[i] = "0";
    }
    f.players.playerId = s.PlayerIDCaption.Trimmed();
    for (std::size_t j = 0; j < 5; ++j) f.players.info[j] = s.PlayerInfoCaptions[j].Trimmed();
    f.scoring.checks.standard = true;
    f.breakTies = true;
    f.tieBreakers = {1, 0, 0};
    return f;
}

// Shares one folded-pool setup between the SaveAllInfo and CreateMiniPool tests.
class MiniPoolSaveTest : public ::testing::Test {
protected:
    FakeUserInterface ui;
    // Constructed after ui, as declaration order requires.
    AppContext ctx{ui};
    TempFolder folder;

    // A 64-team pool of template 51 with round 1 decided and three players.
    void SetUp() override {
        MakePool(ctx, 64);
        ctx.pool.Setup.TemplateID = 51;
        // Rounds 1 to 3 are decided, which is 32 + 16 + 8 = 56 games.
        DecideRounds(ctx.pool, 1, 3);
        // Slot 2 beat slot 1 in game 1, and game 49 was won by position 4, all before the fold.
        ctx.pool.Pairings.GameResults[0] = 1;
        ctx.pool.Pairings.GameResults[At(33)] = 2;
        ctx.pool.Pairings.GameResults[At(49)] = 2;
        Players& p = players();
        p.PlayerCount = 3;
        // The player arrays are resized only after PlayerCount is set, and rows 1 to 3 are filled
        // after that.
        p.ResizePlayerArrays();
        for (int row = 1; row <= 3; ++row) {
            p.PlayerID[row].Set(QString("Player %1").arg(row));
            // Each player's picks copy the results, so every decided pick is correct.
            p.Picks[row] = ctx.pool.Pairings.GameResults;
            // Each row's own number goes into the first adjustment slot, so a test can see that
            // the value survives the fold.
            p.PointAdjustments[row] = {row, 0, 0};
        }
        ctx.pool.PoolPath = folder.Path("office.kv");
    }
    using Players = PlayerTable;
    Players& players() { return ctx.pool.Players; }

    WizardRun Run(bool repick, int offset) const {
        WizardRun run;
        run.mode = 'M';
        run.isRepickPool = repick;
        run.roundOffset = offset;
        run.poolSizeAtOpen = 64;
        run.currentYear = 2031;
        run.regionWord = "Region";
        run.reportsParent = "/reports";
        // 56 matches the games of the three decided rounds.
        run.playedGames = 56;
        return run;
    }

    Pool ReadBack(const QString& path) {
        Pool read;
        const QByteArray image = test::ReadAll(path);
        // The written file must read back whole, or the returned pool means nothing.
        EXPECT_TRUE(ReadPoolImage(image, read).Ok());
        return read;
    }
};

TEST_F(MiniPoolSaveTest, SecondChancePoolOfEightTeams) {
    Pool mini = ctx.pool;
    SaveAllInfo(mini, FormOf(ctx.pool, 3), Run(false, 3), ctx.iface);
    const SetupRecord& s = mini.Setup;
    // Template 51 folded to 8 teams gives 54, as in the template table.
    EXPECT_EQ(s.TemplateID, 54);
    EXPECT_EQ(s.PoolSize, 8);
    EXPECT_EQ(s.TourneySize, 8);
    EXPECT_EQ(s.SetupPoolSize, 8);
    EXPECT_EQ(s.GamesPlayedBefore, 0);
    EXPECT_EQ(s.TourneyName.Trimmed(), "Second Chance");
    // The report folder is the run's reports parent joined with the new tournament name.
    EXPECT_EQ(s.ReportFolder.Trimmed(), "/reports/Second Chance");
    // The winners of the deciding games stand in the compact slots: game 49 (region 1, first
    // block) was won by position 2, the team of slot 3.
    EXPECT_EQ(mini.Pairings.TeamNames[0].Trimmed(), "Team 3");
    EXPECT_TRUE(mini.Pairings.TeamNames[1].IsBlank());
    EXPECT_EQ(mini.Pairings.TeamNames[At(9)].Trimmed(), "Team 9");
    // Each of the 56 decided games holds its folded winner code.
    for (int g = 1; g <= 56; ++g) EXPECT_EQ(mini.Pairings.GameResults[At(g)], FoldedWinnerCode(g)) << g;
    // Games 57 to 60, the next round, hold 16 instead of a folded code.
    for (int g = 57; g <= 60; ++g) EXPECT_EQ(mini.Pairings.GameResults[At(g)], 16) << g;
    EXPECT_EQ(s.RegionNames[0].Trimmed(), "Region1");
    // Points of the mini pool's rounds; the rounds it lacks hold 0.
    EXPECT_EQ(s.RoundPoints, (std::array<int16_t, 6>{0, 0, 0, 8, 16, 32}));
    EXPECT_TRUE(ui.BoxTexts().isEmpty());
}

TEST_F(MiniPoolSaveTest, RepickPoolKeepsTheParentsSizesAndCountsItsGames) {
    Pool mini = ctx.pool;
    // A Repick pool keeps the parent's setup size and records the 56 games already played.
    mini.Setup.SetupPoolSize = 64;
    // A non-blank password shows that it is cleared when the template changes.
    mini.Setup.ServicePassword.Set("secret");
    SaveAllInfo(mini, FormOf(ctx.pool, 1), Run(true, 1), ctx.iface);
    EXPECT_EQ(mini.Setup.TemplateID, 52);
    EXPECT_EQ(mini.Setup.SetupPoolSize, 64);
    EXPECT_EQ(mini.Setup.GamesPlayedBefore, 56);
    EXPECT_EQ(mini.Setup.PoolSize, 32);
    EXPECT_TRUE(mini.Setup.ReportFolder == ctx.pool.Setup.ReportFolder);
    // The template changed, so the hosted service's password goes with a notice.
    EXPECT_TRUE(mini.Setup.ServicePassword.IsBlank());
    ASSERT_EQ(ui.BoxTexts().size(), 1);
    // The same notice as Tournament Setup's.
    EXPECT_EQ(ui.BoxTexts()[0],
              "You will need to get a new password for your entries to be retrieved from the hosted entry service "
              "since you have switched your pool to a different template type.\r\n\r\nWhen you are ready to "
              "retrieve your entries just select Get Password to have the password for this template type sent to "
              "you.");
    // Slot 2 won game 1.
    EXPECT_EQ(mini.Pairings.TeamNames[0].Trimmed(), "Team 2");
}

TEST_F(MiniPoolSaveTest, AutoReseedPairsTheFoldedTeamsBySeed) {
    // Reseeding the folded teams by seed changes which compact slot each one ends up in.
    Pool mini = ctx.pool;
    mini.Setup.AutoReseed.Set("Y");
    SaveAllInfo(mini, FormOf(ctx.pool, 3), Run(false, 3), ctx.iface);
    // Compact slots 1, 9, 17, 25 hold seeds 3, 9, 1, 9 after the fold (teams 3, 9, 17, 25);
    // seeded, the best meets the worst and the second best the third.
    EXPECT_EQ(mini.Pairings.TeamNames[At(1)].Trimmed(), "Team 17");
    EXPECT_EQ(mini.Pairings.TeamNames[At(9)].Trimmed(), "Team 25");
    EXPECT_EQ(mini.Pairings.TeamNames[At(17)].Trimmed(), "Team 3");
    EXPECT_EQ(mini.Pairings.TeamNames[At(25)].Trimmed(), "Team 9");
}

TEST_F(MiniPoolSaveTest, CreateMiniPoolWritesTheFileAndNeverTouchesTheOpenPool) {
    const QByteArray openImage = WritePoolImage(ctx.pool);
    struct Case {
        bool repick;
        bool carry;
        int players;
    };
    // Each case is a different combination of kind and carry-over; without carry-over no players
    // reach the new file.
    for (const Case c : {Case{true, true, 3}, Case{false, true, 3}, Case{false, false, 0}}) {
        const QString path = folder.Path(QString("mini_%1_%2.kv").arg(c.repick).arg(c.carry));
        WizardForm form = FormOf(ctx.pool, 1);
        form.carryOverPlayers = c.carry;
        WizardRun run = Run(c.repick, 1);
        run.playedGames = 0;  // a Repick pool counts them itself
        ASSERT_TRUE(CreateMiniPool(ctx, form, run, path));
        // The open pool must come out byte-for-byte unchanged after every save.
        EXPECT_EQ(WritePoolImage(ctx.pool), openImage);
        const Pool mini = ReadBack(path);
        EXPECT_EQ(mini.Setup.PoolSize, 32);
        ASSERT_EQ(mini.Players.PlayerCount, c.players);
        for (int row = 1; row <= c.players; ++row) {
            EXPECT_EQ(mini.Players.Picks[row], mini.Pairings.GameResults);
            // Every player picked the three rounds played, 32 points each; the adjustment stays one.
            EXPECT_EQ(mini.Players.CarriedPoints[row][0], c.repick ? 96 : 0) << row;
            EXPECT_EQ(mini.Players.CarriedCorrectPicks[row][0], c.repick ? 32 : 0) << row;
            EXPECT_EQ(mini.Players.PointAdjustments[row][0], row);
        }
        // Since playedGames is 0 here, the 56 must be counted by the Repick save itself.
        EXPECT_EQ(mini.Setup.GamesPlayedBefore, c.repick ? 56 : 0);
    }
    EXPECT_EQ(ctx.pool.Players.StandardPoints[1], 0);  // the open pool was not scored
}

TEST_F(MiniPoolSaveTest, RefusedTargetsWriteNothing) {
    const QString taken = folder.Path("taken.kv");
    ASSERT_TRUE(test::WriteAll(taken, "old"));
    const QString locked = folder.Path("locked.kv");
    ASSERT_TRUE(test::WriteAll(locked, "old"));
    // Read-only, so that replacing the file is refused.
    QFile::setPermissions(locked, QFile::ReadOwner);
    // The leading dot makes the file hidden.
    const QString hidden = folder.Path(".hidden.kv");
    ASSERT_TRUE(test::WriteAll(hidden, "old"));
    struct Case {
        QString path;
        int answer;  // 0: no question
        QString message;
    };
    // These targets are refused for being blank, read-only, hidden, declined at the replace
    // question, a folder, or in a folder that doesn't exist; apart from the declined case, each is
    // checked by the start of its message.
    const Case cases[] = {
        {"   ", 0, kFileNameRequired},
        {locked, 0, locked + " is marked as read-only, hidden, or system and cannot be saved."},
        {hidden, 0, hidden + " is marked as read-only, hidden, or system and cannot be saved."},
        {taken, MsgNo, {}},
        {folder.Path(), 0, "Error trying to save " + folder.Path() + ".\n\nError: 75/Path/File access error"},
        {folder.Path("missing/mini.kv"), 0, "Error trying to open " + folder.Path("missing/mini.kv") + "."},
    };
    for (const Case& c : cases) {
        if (c.answer) ui.QueueAnswer(c.answer);
        EXPECT_FALSE(CreateMiniPool(ctx, FormOf(ctx.pool, 1), Run(false, 1), c.path)) << c.path.toStdString();
        if (c.answer) {
            EXPECT_EQ(ui.LastBox().text, c.path + " already exists.  Do you want to replace it?");
            EXPECT_EQ(ui.LastBox().title, "Save 2nd Chance Pool");
        } else {
            EXPECT_TRUE(ui.LastBox().text.startsWith(c.message)) << ui.LastBox().text.toStdString();
        }
    }
    // The refused targets keep their old contents, and the missing folder is not created.
    EXPECT_EQ(test::ReadAll(taken), "old");
    EXPECT_EQ(test::ReadAll(locked), "old");
    EXPECT_FALSE(QFileInfo::exists(folder.Path("missing")));

    // Yes replaces the old file, and only with a whole new one.
    ui.QueueAnswer(MsgYes);
    EXPECT_TRUE(CreateMiniPool(ctx, FormOf(ctx.pool, 1), Run(false, 1), taken));
    EXPECT_EQ(ReadBack(taken).Setup.PoolSize, 32);
    // Six boxes come from the refused cases, including the declined replace question, and the
    // seventh is the question answered Yes.
    EXPECT_EQ(ui.BoxTexts().size(), 7);
}

}  // namespace
}  // namespace kv
