/*
 * Tests the bye and play-in logic of the pairings setup and the store that runs when Ok is
 * pressed. ByeOrder and PreFillByes choose and fill the bye slots, and ValidateByeGames and
 * CheckByePairs judge what was typed, reporting through the fixture's message boxes. The play-in
 * functions turn the region, winner and team texts into captions, row states and stored slots.
 * StorePairings ties these together: validation, lock checks, advancing byes through the grids,
 * then marking the pool. Every case builds a fresh fixture, so boxes, answers and pool state never
 * carry over between cases.
 */
#include <gtest/gtest.h>

#include "SetupFixture.h"
#include "setup/ByeSlots.h"
#include "setup/PairingsCopy.h"
#include "setup/PairingsStore.h"
#include "setup/PlayIn.h"
#include "setup/PlayInControls.h"

namespace kv {
namespace {

using test::SetupFixture;

// Names are "Team 1" to "Team 64" by slot, and each given 1-based slot becomes "bye " in lower
// case with a trailing blank. The accepted cases therefore show that byes are matched regardless
// of case and trailing blanks.
std::array<QString, 64> NamesWithByes(std::initializer_list<int> byeSlots) {
    std::array<QString, 64> names;
    for (int k = 0; k < 64; ++k) names[k] = QString("Team %1").arg(k + 1);
    for (int s : byeSlots) names[s - 1] = "bye ";
    return names;
}

// The setup fields are int16_t; every size used here fits.
void SetSizes(Pool& pool, int poolSize, int tourneySize, int templateID) {
    pool.Setup.PoolSize = static_cast<int16_t>(poolSize);
    pool.Setup.TourneySize = static_cast<int16_t>(tourneySize);
    pool.Setup.TemplateID = static_cast<int16_t>(templateID);
}

// The exact text shown for a first-round game whose two slots are both byes. It is compared whole,
// so every word and line break counts.
const QString kOneByePerGame =
    "A game with both teams labeled as a bye was found but only bye one per game is allowed.\n\nPlease go back and "
    "correct this game accordingly.";

// The expected bye count is pool size minus team count: 32/20 gives 12 and 16/9 gives 7. Slots are
// numbered on the 64-slot grid even for smaller pools, and each case lists them in the order they
// are handed out.
TEST(ByeSlotsTest, ByeOrderAndPreFill) {
    struct Case {
        int poolSize, tourneySize;
        std::vector<int> byes;
    };
    const Case cases[] = {
        {32, 20, {3, 19, 35, 51, 7, 23, 39, 55, 11, 27, 43, 59}},
        {64, 63, {2}},
        {64, 60, {2, 18, 34, 50}},
        {16, 9, {5, 21, 37, 53, 13, 29, 45}},
        {8, 5, {9, 25, 41}},
        {64, 64, {}},
        {64, 65, {}},
        {4, 3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.poolSize << "/" << c.tourneySize);
        SetupFixture f;
        SetSizes(f.pool(), c.poolSize, c.tourneySize, 1000);
        // Only the byes PreFillByes writes may be non-blank afterwards, so every name is cleared
        // first.
        for (auto& n : f.pool().Pairings.TeamNames) n.Clear();
        PreFillByes(f.pool());
        std::vector<int> found;
        for (int k = 1; k <= 64; ++k) {
            if (!f.pool().Pairings.TeamNames[k - 1].IsBlank()) {
                // A filled bye is "BYE" padded to the 20-character field width.
                EXPECT_EQ(f.pool().Pairings.TeamNames[k - 1].Text(), QString("BYE").leftJustified(20));
                found.push_back(k);
            }
        }
        // Found slots come out in slot order and the cases list them in bye order, so the expected
        // list is sorted before comparing.
        std::vector<int> expected = c.byes;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(found, expected);
    }
    // A 64-slot pool offers 31 byes. They start 2, 18, 34, 50, the second slot of each 16-slot
    // region, then 4 and 20. This is why 64/60 pre-fills exactly 2, 18, 34, 50. A 4-slot pool has
    // none.
    EXPECT_EQ(ByeOrder(64).size(), 31u);
    EXPECT_EQ(ByeOrder(64).front(), 2);
    EXPECT_EQ(ByeOrder(32).size(), 15u);
    const std::vector<int> order64 = ByeOrder(64);
    EXPECT_EQ((std::vector<int>(order64.begin(), order64.begin() + 6)), (std::vector<int>{2, 18, 34, 50, 4, 20}));
    EXPECT_TRUE(ByeOrder(4).empty());
}

// Row pairs step by 2 rows in a 32 pool and span 8 rows in an 8 pool. Slot pairs of a 16 pool step
// by 4 slots, so each first-round game there covers slots such as 1 and 5.
TEST(ByeSlotsTest, FirstRoundPairs) {
    EXPECT_EQ(FirstRoundRowPairs(32), (std::vector<std::pair<int, int>>{{0, 2}, {4, 6}, {8, 10}, {12, 14}}));
    EXPECT_EQ(FirstRoundRowPairs(8), (std::vector<std::pair<int, int>>{{0, 8}}));
    EXPECT_TRUE(FirstRoundRowPairs(4).empty());
    const auto pairs = FirstRoundSlotPairs(16);
    ASSERT_EQ(pairs.size(), 8u);
    EXPECT_EQ(pairs[0], std::make_pair(1, 5));
    EXPECT_EQ(pairs[1], std::make_pair(9, 13));
    EXPECT_EQ(pairs[2], std::make_pair(17, 21));
}

// For 64/60, four byes are needed. A fifth, or a bye beside another in one game, keeps the window
// open with a message. Slots 1 and 3 meet in a 32 bracket but slots 2 and 3 do not. Filling the
// second slot of all 32 games gives the longer invalid-bracket message.
TEST(ByeSlotsTest, ValidateByeGames) {
    const QString c60 = "Based on your pool setup of 60 teams, you need to specify exactly 4 'BYE' games. Instead, 5 "
                        "'BYE' games were found.\n\nPlease go back and correct your settings.";
    struct Case {
        const char* what;
        int poolSize, tourneySize, templateID;
        std::array<QString, 64> names;
        ByeCheck result;
        QString message;  // "" none
    };
    std::array<QString, 64> everyGame = NamesWithByes({});
    // The second slot of every first-round pair becomes a bye, giving 32 byes with none sharing a
    // game.
    for (const auto& [a, b] : FirstRoundSlotPairs(64)) everyGame[b - 1] = "BYE";
    const Case cases[] = {
        {"four BYEs in 60 teams", 64, 60, 51, NamesWithByes({2, 18, 34, 50}), ByeCheck::Accepted, ""},
        {"five BYEs in 60 teams", 64, 60, 51, NamesWithByes({2, 18, 34, 50, 4}), ByeCheck::StayOpen, c60},
        {"adjacent BYEs", 64, 62, 51, NamesWithByes({3, 4}), ByeCheck::StayOpen, kOneByePerGame},
        {"32 slots 1 and 3", 32, 28, 1000, NamesWithByes({1, 3}), ByeCheck::StayOpen, kOneByePerGame},
        {"a BYE in every game", 64, 60, 51, everyGame, ByeCheck::StayOpen,
         "Based on your current pool setup of 60 teams, you need to specify exactly 4 'BYE' games. Instead, 32 'BYE' "
         "games were found resulting in an invalid bracket.\n\nPlease go back and correct the pairings information."},
        {"4-slot custom", 4, 4, 1000, NamesWithByes({1}), ByeCheck::StayOpen,
         "Based on your pool setup of 4 teams, you need to specify exactly 0 'BYE' games. Instead, 1 'BYE' games were "
         "found.\n\nPlease go back and correct your settings."},
        {"65 teams with no BYE", 64, 65, 1, NamesWithByes({}), ByeCheck::Accepted, ""},
        {"slots 2 and 3 meet in no game of a 32 bracket", 32, 30, 1000, NamesWithByes({2, 3}), ByeCheck::Accepted, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetupFixture f;
        SetSizes(f.pool(), c.poolSize, c.tourneySize, c.templateID);
        // true lets byes be placed anywhere; FrozenByesMayNotMove passes false and compares
        // against the stored byes.
        const ByeValidation v = ValidateByeGames(f.ctx, c.names, true);
        EXPECT_EQ(v.result, c.result);
        // No case here answers a box, so no new team count is proposed.
        EXPECT_FALSE(v.newTourneySize);
        EXPECT_EQ(f.ui.BoxTexts(), c.message.isEmpty() ? QStringList{} : QStringList{c.message});
    }
}

// With template 1000, 64 slots, 60 teams and five byes, the box offers 64 - 5 = 59 teams. YES
// accepts with that size, NO keeps editing, and CANCEL leaves without storing.
TEST(ByeSlotsTest, CustomTemplateOffersToAdjustTheTeams) {
    struct Case {
        int answer;
        ByeCheck result;
        std::optional<int> newSize;
    };
    for (const Case& c : {Case{MsgYes, ByeCheck::Accepted, 59}, Case{MsgNo, ByeCheck::StayOpen, std::nullopt},
                          Case{MsgCancel, ByeCheck::LeaveWithoutStore, std::nullopt}}) {
        SetupFixture f;
        SetSizes(f.pool(), 64, 60, 1000);
        f.ui.QueueAnswer(c.answer);
        const ByeValidation v = ValidateByeGames(f.ctx, NamesWithByes({2, 18, 34, 50, 4}), true);
        EXPECT_EQ(v.result, c.result);
        EXPECT_EQ(v.newTourneySize, c.newSize);
        const test::ShownBox& box = f.ui.LastBox();
        EXPECT_EQ(box.title, "Pairings Error");
        EXPECT_EQ(box.buttons, BoxButtons::YesNoCancel);
        EXPECT_EQ(box.icon, BoxIcon::None);
        EXPECT_EQ(box.text,
                  "Based on your current pool setup of 60 teams, you need to specify exactly 4 'BYE' games. Instead, 5 "
                  "'BYE' games were found.\n\nSelect YES to automatically adjust your pool size to 59 teams.\nSelect NO "
                  "to continue modifying your Pairings information.\nSelect CANCEL to exit the Pairings window without "
                  "making any changes.");
        // Only the caller acts on newTourneySize; the pool keeps 60.
        EXPECT_EQ(f.pool().Setup.TourneySize, 60) << "the validation itself stores nothing";
    }
}

// The pool already holds byes at 2, 18, 34 and 50. Moving slot 2's bye to slot 4 changes two
// slots, so the count is 2. Dropping slot 2 changes one. Renaming teams while the bye slots stay
// the same is accepted.
TEST(ByeSlotsTest, FrozenByesMayNotMove) {
    const auto moved = [](int count) {
        return "You have modified the settings of " + QString::number(count) +
               " BYE games which is not allowed at this point in the tournament.\n\nPlease go back and correct these "
               "games or cancel out of the Pairings window without saving your changes.";
    };
    struct Case {
        const char* what;
        std::array<QString, 64> names;
        QString message;
    };
    const Case cases[] = {
        {"a BYE turned into a team and a team into a BYE", NamesWithByes({4, 18, 34, 50}), moved(2)},
        {"one BYE turned into a team", NamesWithByes({18, 34, 50}), moved(1)},
        {"renamed teams only", NamesWithByes({2, 18, 34, 50}), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetupFixture f;
        SetSizes(f.pool(), 64, 60, 51);
        for (int s : {2, 18, 34, 50}) f.pool().Pairings.TeamNames[s - 1].Set("BYE");
        const ByeValidation v = ValidateByeGames(f.ctx, c.names, false);
        EXPECT_EQ(v.result, c.message.isEmpty() ? ByeCheck::Accepted : ByeCheck::StayOpen);
        EXPECT_EQ(f.ui.BoxTexts(), c.message.isEmpty() ? QStringList{} : QStringList{c.message});
    }
}

// Rows 2/3 and 16/17 each pair two byes in a 64 pool, giving two warnings. Rows 3/4 also both hold
// byes but belong to different pairs, so they add none. The second run uses a 32 pool, where rows
// 4 and 6 form a pair.
TEST(ByeSlotsTest, CheckByePairsWarnsOncePerPairOfRows) {
    SetupFixture f;
    std::array<QString, 18> rows;
    rows[2] = " bye";
    rows[3] = "BYE";
    rows[4] = "BYE";
    rows[16] = "Bye";
    rows[17] = "bye ";
    CheckByePairs(f.ctx.iface, rows, 64);
    const QString m = "A game with both teams labeled as a bye was found but only one bye per game is allowed.\n\n"
                      "Please go back and correct this game accordingly.";
    EXPECT_EQ(f.ui.BoxTexts(), (QStringList{m, m}));
    SetupFixture g;
    rows[16].clear();
    rows[6] = "BYE";
    CheckByePairs(g.ctx.iface, rows, 32);  // rows 4 and 6 meet in a 32 bracket; 2 and 3 do not
    EXPECT_EQ(g.ui.BoxTexts(), (QStringList{m}));
}

// Default record is 20 wins, 11 losses and no ties, so only the winner-65 cases set their own.
PlayInTeamTexts Team(const QString& name, const QString& shortName, const QString& w = "20", const QString& l = "11",
                     const QString& t = "") {
    return {name, shortName, w, l, t};
}

TEST(PlayInTest, CaptionsAndWinnerRows) {
    struct Case {
        int winner;
        PlayInTeamTexts a, b;
        PlayInTeamTexts row;
    };
    const Case cases[] = {
        {0, Team("Alpha", ""), Team("Bravo State", ""), {"Alph/Brav", "16?", "??", "??", "??"}},
        {0, Team("Alpha", "ALP"), Team("Bravo State", "BRA"), {"ALP/BRA", "16?", "??", "??", "??"}},
        {0, Team("Alpha", "ALP"), Team("Bravo State", ""), {"Alph/Brav", "16?", "??", "??", "??"}},
        {0, Team("", "ALP"), Team("Bravo State", ""), {"64/65 Winner", "16?", "??", "??", "??"}},
        {0, Team("", ""), Team("", ""), {"64/65 Winner", "16?", "??", "??", "??"}},
        {65, Team("Alpha", "ALP"), Team("Bravo State  ", "BRA", "19", "12", "1"), {"Bravo State", "BRA", "19", "12", "1"}},
        {64, Team("Alpha", "ALP"), Team("Bravo State", "BRA"), {"Alpha", "ALP", "20", "11", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row.Name.toStdString());
        const PlayInTeamTexts row = PlayInWinnerRow(c.winner, c.a, c.b);
        EXPECT_EQ(row.Name, c.row.Name);
        EXPECT_EQ(row.ShortName, c.row.ShortName);
        EXPECT_EQ(row.Wins, c.row.Wins);
        EXPECT_EQ(row.Losses, c.row.Losses);
        EXPECT_EQ(row.Ties, c.row.Ties);
    }
}

// The region picks the slot the winner fills: region 1 fills slot 2, region 3 slot 34, region 4
// slot 50, the second slot of each region. Region "0" writes no slot. Slot 34's seed is set to 16
// to show that storing leaves the seed alone.
TEST(PlayInTest, StoreAndApplyTheWinner) {
    struct Case {
        QString region;
        int winner;
        int slot;
        QString name, shortName, wins, losses, ties;
    };
    const Case cases[] = {
        {"3", 0, 34, "Alph/Brav", "16?", "??", "??", "??"},
        {"1", 65, 2, "Bravo State", "BRS", "19", "12", "1"},
        {"4", 64, 50, "Alpha", "", "20", "11", ""},
        {"0", 64, 0, "", "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.region.toStdString());
        SetupFixture f;
        Pool& pool = f.pool();
        pool.Pairings.TeamSeeds[33] = 16;
        const auto before = pool.Pairings;
        // Team 65 gets the short name "BRS" only in the winner-65 case, so that case checks the
        // short name is carried into the slot.
        StorePlayInGame(pool, c.region, c.winner, Team("Alpha ", ""), Team("Bravo State", c.winner == 65 ? "BRS" : "", "19", "12", "1"));
        EXPECT_TRUE(pool.Setup.PlayInRegion.Is(c.region.toLatin1().constData()));
        EXPECT_EQ(pool.Pairings.PlayInWinner, c.winner);
        EXPECT_EQ(pool.Pairings.PlayInTeams[0].Name.Trimmed(), "Alpha");
        EXPECT_EQ(pool.Pairings.PlayInTeams[1].Wins.Trimmed(), "19");
        EXPECT_EQ(pool.Pairings.PlayInTeams[1].Losses.Trimmed(), "12");
        // With no play-in region every team name must be untouched.
        if (c.slot == 0) {
            EXPECT_EQ(pool.Pairings.TeamNames, before.TeamNames);
            continue;
        }
        const int k = c.slot - 1;
        EXPECT_EQ(pool.Pairings.TeamNames[k].Trimmed(), c.name);
        EXPECT_EQ(pool.Pairings.TeamAbbreviations[k].Trimmed(), c.shortName);
        EXPECT_EQ(pool.Pairings.TeamWins[k].Trimmed(), c.wins);
        EXPECT_EQ(pool.Pairings.TeamLosses[k].Trimmed(), c.losses);
        EXPECT_EQ(pool.Pairings.TeamTies[k].Trimmed(), c.ties);
        EXPECT_EQ(pool.Pairings.TeamSeeds[k], before.TeamSeeds[k]);
    }
}

// A row's five boxes (team, short name, wins, losses, ties) as "1" enabled, "0" disabled, "." left.
std::string Boxes(const RowBoxesEnabled& row) {
    // An empty optional means the control is left as it is and prints '.'.
    std::string out;
    for (const std::optional<bool>& b : row.boxes) out += !b ? '.' : *b ? '1' : '0';
    return out;
}

// The rows state as "<rows 16 and 17> <result list> <row 1>", "-" when the rows stay as they are.
std::string Rows(const std::optional<PlayInRowState>& state) {
    // No state at all means neither the play-in rows nor the slot row are changed.
    if (!state) return "-";
    return Boxes(state->playInRows) + (state->results ? " 1 " : " 0 ") + Boxes(state->slotRow);
}

// Enabling opens rows 16 and 17 and the result list and closes row 1. Disabling does the reverse.
// Without ties the ties boxes are left alone, and over a BYE row 1's team box stays closed.
TEST(PlayInControlsTest, EnableAndDisableThePlayInRows) {
    const struct {
        const char* what;
        PlayInRowState state;
        std::string rows;
    } cases[] = {
        {"enable with ties", EnablePlayInRow(true), "11111 1 00000"},
        {"enable without ties leaves the ties boxes", EnablePlayInRow(false), "1111. 1 0000."},
        {"disable", DisablePlayInRow(false), "00000 0 11111"},
        {"disable over a BYE keeps its team box closed", DisablePlayInRow(true), "00000 0 01111"},
    };
    for (const auto& c : cases) EXPECT_EQ(Rows(c.state), c.rows) << c.what;
}

// List index 0 is unplayed, 1 is team 64 and 2 is team 65. Anything else maps back to unplayed.
TEST(PlayInControlsTest, ResultListAndWinner) {
    for (const auto& [index, winner] : {std::pair{0, 0}, {1, 64}, {2, 65}}) {
        EXPECT_EQ(PlayInResultIndex(winner), index);
        EXPECT_EQ(PlayInWinnerOfResult(index), winner);
    }
    EXPECT_EQ(PlayInResultIndex(7), 0) << "a winner that is no play-in team shows the game unplayed";
    EXPECT_EQ(PlayInWinnerOfResult(-1), 0) << "no choice stores the game unplayed";
    const PlayInTeamTexts a = Team("Alpha", "ALP"), b = Team("Bravo State", "BRA", "19", "12", "1");
    EXPECT_EQ(ShowPlayInWinner(0, a, b).Name, "ALP/BRA");
    EXPECT_EQ(ShowPlayInWinner(1, a, b).Name, "Alpha");
    EXPECT_EQ(ShowPlayInWinner(2, a, b).Ties, "1");
}

// A blank region counts as "0", and the box is ticked for any other region. Only region 1's rows
// are set at once, because its page shows first; region 3 waits. A template without the game hides
// the section and leaves rows closed even with a region stored.
TEST(PlayInControlsTest, SetupFromTheRecords) {
    const struct {
        const char* what;
        const char* region;
        const char* templatePlayIn;
        int winner;
        bool ties;
        bool slotBye;
        QString playInRegion;
        bool ticked;
        std::string rows;
        int result;
        bool section;
        QString heading;
    } cases[] = {
        {"none", "0", "Y", 0, true, false, "0", false, "00000 0 11111", 0, true, "64/65"},
        {"blank region is none", " ", "Y", 64, true, true, "0", false, "00000 0 01111", 1, true, "64/65"},
        {"region 1 is the first page shown", "1", "Y", 65, true, false, "1", true, "11111 1 00000", 2, true, "64/65"},
        {"region 1 without ties", "1", "Y", 0, false, false, "1", true, "1111. 1 0000.", 0, true, "64/65"},
        {"region 3 waits for its page", "3", "Y", 0, true, false, "3", true, "-", 0, true, "64/65"},
        {"template without the game", "0", "N", 0, true, false, "0", false, "00000 0 11111", 0, false, ""},
        {"template without the game, region set", "1", "N", 64, true, false, "1", true, "00000 0 11111", 1, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetupFixture f;
        Pool& pool = f.pool();
        pool.Setup.PlayInRegion.Set(c.region);
        pool.Template.TemplatePlayIn = c.templatePlayIn;
        pool.Pairings.PlayInWinner = static_cast<int16_t>(c.winner);
        pool.Pairings.PlayInTeams[0].Name.Set("Alpha");
        pool.Pairings.PlayInTeams[1].Name.Set("Bravo State");
        pool.Pairings.PlayInTeams[1].Abbreviation.Set("BS");
        pool.Pairings.PlayInTeams[1].Wins.Set("9");
        // The first flag is whether ties are used; the second is whether the play-in slot holds a
        // BYE.
        const PlayInSetup s = SetupPlayInControls(pool, c.ties, c.slotBye);
        EXPECT_EQ(s.playInRegion, c.playInRegion);
        EXPECT_EQ(s.use65Ticked, c.ticked);
        EXPECT_EQ(Rows(s.rows), c.rows);
        EXPECT_EQ(s.resultIndex, c.result);
        EXPECT_EQ(s.sectionShown, c.section);
        EXPECT_EQ(s.heading, c.heading);
        EXPECT_EQ(s.team64.Name, "Alpha") << "right-trimmed";
        EXPECT_EQ(s.team65.ShortName, "BS");
        EXPECT_EQ(s.team65.Wins, "9");
    }
}

// On the game's own page the box is enabled, the rows opened and row 1 shows the winner. On
// another region's page everything closes. With no region the box is enabled and unticked and the
// rows are left as they are.
TEST(PlayInControlsTest, StateOfARegionPage) {
    const struct {
        const char* region;
        int page;
        bool slotBye;
        bool enabled;
        std::optional<bool> ticked;
        std::string rows;
        bool winnerShown;
    } cases[] = {
        {"3", 3, false, true, std::nullopt, "11111 1 00000", true},
        {"3", 2, false, false, std::nullopt, "00000 0 11111", false},
        {"3", 1, true, false, std::nullopt, "00000 0 01111", false},
        {"0", 4, false, true, false, "-", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "region " << c.region << ", page " << c.page);
        const PlayInPageState s = PlayInPageStateOf(c.region, c.page, true, c.slotBye);
        EXPECT_EQ(s.use65Enabled, c.enabled);
        EXPECT_EQ(s.use65Ticked, c.ticked);
        EXPECT_EQ(Rows(s.rows), c.rows);
        EXPECT_EQ(s.slotRowShowsWinner, c.winnerShown);
    }
}

// Slots[17] is slot 18, the second slot of region 2, whose texts return when the game leaves page
// 2.
TEST(PlayInControlsTest, ClickingUse65Teams) {
    PairingsWorkingCopy copy;
    copy.Slots[17] = {"Slot Eighteen", "EIG", "4", "5", "6", "7"};
    const PlayInTeamTexts a = Team("Alpha", ""), b = Team("Bravo State", "");
    const struct {
        const char* what;
        const char* region;
        int page;
        QString after;
        std::string rows;
        QString row1;  // "" when row 1 is not written
        QString row1Short;
    } cases[] = {
        {"ticked with no game: the page's region takes it", "0", 2, "2", "11111 1 00000", "Alph/Brav", "16?"},
        {"unticked on the game's page: the slot's texts come back", "2", 2, "0", "00000 0 11111", "Slot Eighteen",
         "EIG"},
        {"another region's game: nothing", "4", 2, "4", "-", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The zero is the winner, so a new game shows the unplayed caption "Alph/Brav" with "16?".
        const Use65Click click = ClickUse65Teams(c.region, c.page, true, false, copy, 0, a, b);
        EXPECT_EQ(click.playInRegion, c.after);
        EXPECT_EQ(Rows(click.rows), c.rows);
        EXPECT_EQ(click.slotRow.has_value(), !c.row1.isEmpty());
        if (!click.slotRow) continue;
        EXPECT_EQ(click.slotRow->Name, c.row1);
        EXPECT_EQ(click.slotRow->ShortName, c.row1Short);
    }
    // The seed of the slot is not part of what comes back.
    EXPECT_EQ(ClickUse65Teams("2", 2, true, false, copy, 0, a, b).slotRow->Wins, "5");
}

// Seeds travel as text: slot 2 reads "16" from the template. A round trip changes nothing, "bYe  "
// is stored as padded "BYE", an empty seed becomes 0 and "07" becomes 7.
TEST(PairingsCopyTest, RoundTripsAndStoresByesAndSeeds) {
    SetupFixture f;
    PairingsRecord& p = f.pool().Pairings;
    p.TeamNames[0].Set("Rivertown");
    p.TeamSeeds[0] = 1;
    p.TeamAbbreviations[0].Set("RIV");
    p.TeamWins[0].Set("25");
    p.TeamLosses[0].Set("3");
    p.TeamTies[0].Set("1");
    PairingsWorkingCopy copy = PairingsWorkingCopy::FromPairings(p);
    EXPECT_EQ(copy.Slots[0], (PairingsRow{"Rivertown", "RIV", "1", "25", "3", "1"}));
    EXPECT_EQ(copy.Slots[1].Seed, "16");  // the template's seed of slot 2
    const PairingsRecord before = p;
    copy.ToPairings(p);
    EXPECT_EQ(p, before);

    copy.Slots[1].Team = "bYe  ";
    copy.Slots[1].Seed = "";
    copy.Slots[2].Seed = "07";
    copy.ToPairings(p);
    EXPECT_EQ(p.TeamNames[1].Text(), QString("BYE").leftJustified(20));
    EXPECT_EQ(p.TeamSeeds[1], 0);
    EXPECT_EQ(p.TeamSeeds[2], 7);
}

// Ok's storing, without the window: a fresh 64-slot pool of 60 teams.
struct StoreFixture : SetupFixture {
    // Working state Ok stores from; the counters record calls of the two callbacks passed to
    // StorePairings.
    PairingsOkState state;
    int redraws = 0;
    int pasteCleared = 0;
    StoreFixture() {
        SetSizes(pool(), 64, 60, 51);
        pool().Setup.PlayInRegion.Set("0");
        state.copy = PairingsWorkingCopy::FromPairings(pool().Pairings);
        for (int k = 0; k < 64; ++k) state.copy.Slots[k].Team = QString("Team %1").arg(k + 1);
        // Four byes at the second slot of each region are exactly what 64 slots and 60 teams need,
        // so validation passes.
        for (int s : {2, 18, 34, 50}) state.copy.Slots[s - 1].Team = "Bye";
    }
    PairingsOkResult Store() {
        // The first callback clears the paste buffer and the second redraws.
        return StorePairings(ctx, state, {[this] { ++pasteCleared; }, [this] { ++redraws; }});
    }
};

// Slot 2 is a bye, so game 1 (slots 1 and 2) goes to slot 1. Its result is 0 in the results, the
// default picks and player row 2. Storing marks the pool changed and clears the edited flag.
TEST(PairingsStoreTest, StoresAdvancesByesAndMarksThePool) {
    StoreFixture f;
    f.AddPlayers(2);
    f.ctx.PairingsEdited = true;
    f.pool().PoolChanged = false;
    ASSERT_EQ(f.Store(), PairingsOkResult::Stored);
    EXPECT_EQ(f.pool().Pairings.TeamNames[1].Trimmed(), "BYE");
    // Game 1 (slots 1, 2): slot 1 through, in every grid.
    EXPECT_EQ(f.pool().Pairings.GameResults[0], 0);
    EXPECT_EQ(f.pool().Setup.DefaultPicks[0], 0);
    EXPECT_EQ(f.pool().Players.Picks[2][0], 0);
    EXPECT_EQ(f.pool().Pairings.GameResults[1], 16);
    EXPECT_TRUE(f.pool().PoolChanged);
    EXPECT_FALSE(f.ctx.PairingsEdited);
    EXPECT_EQ(f.redraws, 1);
    EXPECT_EQ(f.pasteCleared, 1);
}

// A copy taken straight from the pool with 64 teams changes nothing. PoolChanged stays false and
// the paste buffer is not cleared, but the grid is still redrawn once.
TEST(PairingsStoreTest, UneditedOkLeavesPoolChangedAlone) {
    StoreFixture f;
    f.state.copy = PairingsWorkingCopy::FromPairings(f.pool().Pairings);
    SetSizes(f.pool(), 64, 64, 51);
    f.pool().PoolChanged = false;
    ASSERT_EQ(f.Store(), PairingsOkResult::Stored);
    EXPECT_FALSE(f.pool().PoolChanged);
    EXPECT_EQ(f.redraws, 1);
    EXPECT_EQ(f.pasteCleared, 0);
}

// Each lock, with a player present, blocks the store when advancing the byes would rewrite that
// grid. The window stays open, the pool image is unchanged and nothing is redrawn.
TEST(PairingsStoreTest, LockedGridsAreNotRewritten) {
    struct Case {
        const char* lock;
        QString message;
    };
    const Case cases[] = {
        {"results", "The BYE games as entered would change the game results, but Lock Results is on.\n\nTurn Lock "
                    "Results off on the Tournament menu first, or cancel out of the Pairings window without saving "
                    "your changes."},
        {"default", "The BYE games as entered would change the default picks, but Lock Default Picks is on.\n\nTurn "
                    "Lock Default Picks off on the Tournament menu first, or cancel out of the Pairings window "
                    "without saving your changes."},
        {"players", "The BYE games as entered would change the players' picks, but Lock Players is on.\n\nTurn Lock "
                    "Players off on the Tournament menu first, or cancel out of the Pairings window without saving "
                    "your changes."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lock);
        StoreFixture f;
        f.AddPlayers(1);
        SetupRecord& s = f.pool().Setup;
        (QString(c.lock) == "results" ? s.LockResults : QString(c.lock) == "default" ? s.LockDefaultPicks : s.LockPlayers)
            .Set("Y");
        const QByteArray before = f.Image();
        EXPECT_EQ(f.Store(), PairingsOkResult::StayOpen);
        EXPECT_EQ(f.ui.BoxTexts(), QStringList{c.message});
        EXPECT_EQ(f.Image(), before);
        EXPECT_EQ(f.redraws, 0);
    }
    // A locked grid that advancing leaves as it is does not stop Ok.
    StoreFixture f;
    f.pool().Setup.LockResults.Set("Y");
    // Slot 2g-1 and 2g meet in game g, so byes at 2, 18, 34 and 50 decide games 1, 9, 17 and 25.
    // Those results are already 0 and the defaults copy them, so advancing writes nothing and the
    // lock does not block.
    for (int g : {1, 9, 17, 25}) f.pool().Pairings.GameResults[g - 1] = 0;
    for (int g = 1; g <= 63; ++g) f.pool().Setup.DefaultPicks[g - 1] = f.pool().Pairings.GameResults[g - 1];
    EXPECT_EQ(f.Store(), PairingsOkResult::Stored);
}

TEST(PairingsStoreTest, ValidationOutcomes) {
    {
        StoreFixture f;
        // A game of two byes is reported with the pair message before any count check stops the
        // store.
        f.state.copy.Slots[2].Team = "BYE";  // slots 3 and 4: a game of two BYEs
        f.state.copy.Slots[3].Team = "BYE";
        const QByteArray before = f.Image();
        EXPECT_EQ(f.Store(), PairingsOkResult::StayOpen);
        EXPECT_EQ(f.ui.BoxTexts(), QStringList{kOneByePerGame});
        EXPECT_EQ(f.Image(), before);
    }
    {
        // Template 1000 with a fifth bye brings the adjust offer. CANCEL leaves the pool untouched
        // and the edited flag set.
        StoreFixture f;
        f.pool().Setup.TemplateID = 1000;
        f.state.copy.Slots[3].Team = "BYE";
        f.ctx.PairingsEdited = true;
        f.ui.QueueAnswer(MsgCancel);
        const QByteArray before = f.Image();
        EXPECT_EQ(f.Store(), PairingsOkResult::LeaveWithoutStore);
        f.ui.LastBox();
        EXPECT_EQ(f.Image(), before);
        EXPECT_TRUE(f.ctx.PairingsEdited);
    }
    {
        // YES stores 59 teams and marks the pool, because the team count changed.
        StoreFixture f;
        f.pool().Setup.TemplateID = 1000;
        f.state.copy.Slots[3].Team = "BYE";
        f.pool().PoolChanged = false;
        f.ui.QueueAnswer(MsgYes);
        EXPECT_EQ(f.Store(), PairingsOkResult::Stored);
        f.ui.LastBox();
        EXPECT_EQ(f.pool().Setup.TourneySize, 59);
        EXPECT_TRUE(f.pool().PoolChanged) << "a new number of teams must be saved";
    }
}

// With all 64 slots named as teams, a play-in region stores 65 teams and region "0" stores 64,
// whatever the size was before.
TEST(PairingsStoreTest, TeamCountFollowsThePlayInGame) {
    struct Case {
        int tourneySize;
        QString region;
        int stored;
    };
    for (const Case& c : {Case{64, "3", 65}, Case{65, "0", 64}, Case{65, "2", 65}, Case{64, "0", 64}}) {
        StoreFixture f;
        SetSizes(f.pool(), 64, c.tourneySize, 1);
        for (int s : {2, 18, 34, 50}) f.state.copy.Slots[s - 1].Team = "Team";
        f.state.playInRegion = c.region;
        ASSERT_EQ(f.Store(), PairingsOkResult::Stored);
        EXPECT_EQ(f.pool().Setup.TourneySize, c.stored);
    }
}

}  // namespace
}  // namespace kv
