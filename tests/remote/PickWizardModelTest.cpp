/*
 * Tests the pick wizard's page model with no window: each test builds a demo pool, feeds the model
 * the inputs a page would hand in, and checks the pages it moves through and the codes it stores
 * in the entry. `Answer` stands in for the player's clicks on the current page, and
 * `RunToSavePage` presses Next until the save page. Every test first leaves page 1 with empty
 * inputs, then page 2 with a player ID, before it reaches any pick page. `Back` also stores the
 * inputs it is given, so the helpers pass real inputs in both directions.
 */
#include <gtest/gtest.h>

#include <QRandomGenerator>

#include "RemoteFixtures.h"
#include "core/BracketCodes.h"
#include "remote/PickWizardModel.h"

namespace kv::remote {
namespace {

using test::TestPool;

// The inputs of the page shown with every game answered by `choose` (1 upper, 2 lower).
WizardInputs Answer(const PickWizardModel& m, const std::function<int(int frame)>& choose) {
    // Fixed text inputs let any page's check pass. A `choose` result of 0 leaves that game without
    // a pick, which is how the tests reach the "make a selection" messages.
    WizardInputs in;
    in.playerId = "Ann";
    in.totalPoints = "141";
    in.saveFile = "/tmp/mypicks.kvp";
    for (int j = 1; j <= kFramesPerPage; ++j) {
        const GameFrame& f = m.Frames()[static_cast<std::size_t>(j - 1)];
        // Frames past the page's game count are hidden and keep pick 0.
        if (!f.visible) continue;
        // A frame whose bye already chose a team keeps that team.
        if (!f.enabled[0] || !f.enabled[1]) in.picks[static_cast<std::size_t>(j - 1)] = f.selected[0] ? 1 : 2;
        else in.picks[static_cast<std::size_t>(j - 1)] = choose(j);
    }
    return in;
}

// Presses Next from page 1 to page 16, answering every game; returns the pages seen.
QList<int> RunToSavePage(PickWizardModel& m, const std::function<int(int frame)>& choose = [](int) { return 1; }) {
    // The 40-page cap stops a model that never reaches the save page from looping forever. A
    // refused Next also ends the run, after reporting its message and page.
    QList<int> pages{m.Page()};
    while (m.Page() != kSavePage && pages.size() < 40) {
        const WizardStep step = m.Next(Answer(m, choose));
        EXPECT_TRUE(step.moved) << step.message.toStdString() << " on page " << m.Page();
        if (!step.moved) break;
        pages << m.Page();
    }
    return pages;
}

QList<int> Range(int first, int last) {
    QList<int> out;
    for (int p = first; p <= last; ++p) out << p;
    return out;
}

// The first pick page for each pool size, from the expected sequences below: 64 teams start on
// page 3, 16 on page 11, and 2 teams go straight to the championship on page 14.
int FirstPage(int size) { return size == 64 ? 3 : size == 32 ? 7 : size == 16 ? 11 : size == 8 ? 12 : size == 4 ? 13 : 14; }

TEST(PickWizardModelTest, PageSequencesForEverySizeEntryStyleAndTieBreaker) {
    for (int size : {64, 32, 16, 8, 4, 2}) {
        for (int rounds = -1; rounds <= 5; ++rounds) {  // -1: the whole bracket
            for (bool totalPoints : {false, true}) {
                TestPool p(size);
                auto& s = p.pool().Setup;
                s.EntryStyle.Set(rounds < 0 ? "N" : "Y");
                s.RoundsAtATime = static_cast<int16_t>(std::max(rounds, 0));
                s.TieBreakersOff = 0;
                // With TieBreakersOff at 0, the first set of tie breakers shows the total-points
                // page (15) and the second does not, as the expected sequence below requires.
                s.TieBreakers = {static_cast<int16_t>(totalPoints ? 2 : 3), static_cast<int16_t>(totalPoints ? 1 : 0), 0};
                PickWizardModel m(p.pool(), "W", "/f/mypicks.kvp");

                const int first = FirstPage(size);
                // k is the last round the entry picks. The whole bracket is round 6, and k may go
                // past 6 when RoundsAtATime reaches beyond the final, which is why the checks use
                // `>=`.
                const int k = rounds < 0 ? 6 : PoolFirstBoardRound(size) + rounds;
                // The last pick page of rounds 1 to 5 is 6, 10, 11, 12 and 13. With rounds 1 on a
                // 64-team pool, k is 2 (as the round-by-round test expects), so the pages are 1,
                // 2, 3 to 10, then 16.
                const int lastPage = k >= 6 ? 14 : QList<int>{6, 10, 11, 12, 13}[k - 1];
                QList<int> expected = QList<int>{1, 2} + Range(first, lastPage);
                // Page 15 appears only when the whole bracket is picked and the pool breaks ties
                // on total points.
                if (k >= 6 && totalPoints) expected << 15;
                expected << 16;
                const QString name = QString("size %1 rounds %2 tb %3").arg(size).arg(rounds).arg(totalPoints);
                EXPECT_EQ(m.LastPickRound(), k) << name.toStdString();
                EXPECT_EQ(RunToSavePage(m), expected) << name.toStdString();

                // Back retraces the pages the entry went through.
                QList<int> back{m.Page()};
                // Each Back answers the page with its upper teams; the entry was already complete,
                // so this only rewrites the same picks.
                while (m.Page() != 1 && back.size() < 40) {
                    m.Back(Answer(m, [](int) { return 1; }));
                    back << m.Page();
                }
                std::reverse(expected.begin(), expected.end());
                EXPECT_EQ(back, expected) << name.toStdString();
            }
        }
    }
}

// Whichever teams the player clicks, the codes name those teams (games 1 to 60: the position in
// the region; 61 to 63: the side), and the games before the pool's first round keep the results.
TEST(PickWizardModelTest, ScriptedEntriesStoreTheCodesOfTheTeamsClicked) {
    for (int size : {64, 32, 16, 8, 4, 2}) {
        for (quint32 seed : {1u, 2u, 3u}) {
            TestPool p(size);
            PickWizardModel m(p.pool(), "N", {});
            QRandomGenerator random(seed);
            std::map<int, QString> pickedCaption;  // game -> caption clicked
            std::map<int, int> pickedSide;
            m.Next({});
            // The second Next leaves page 2 with Answer's player ID; a choose of 0 matters only on
            // pick pages.
            m.Next(Answer(m, [](int) { return 0; }));  // page 2 with an ID
            while (m.Page() <= kChampionshipPage) {
                const int page = m.Page();
                std::array<int, kFramesPerPage> choice{};
                // `random.bounded(2)` yields 0 or 1, so every game gets side 1 or 2. Frames with a
                // bye keep their preset side through Answer, and the side read back from `in` is
                // the one actually handed in.
                const WizardInputs in = Answer(m, [&](int j) { return choice[static_cast<std::size_t>(j - 1)] = 1 + random.bounded(2); });
                for (int j = 1; j <= GamesOnPage(page); ++j) {
                    const int side = in.picks[static_cast<std::size_t>(j - 1)];
                    // Maps a frame on a page to its game number: pages 3–6 hold 8 games each
                    // (1–32), pages 7–10 hold 4 (33–48), then page 11 holds 49–56, page 12 holds
                    // 57–60, page 13 holds 61–62 and page 14 holds game 63. For example, page 8,
                    // frame 2 is game 32 + 4 + 2 = 38.
                    const int game = page <= 6 ? 8 * (page - 3) + j
                                     : page <= 10 ? 32 + 4 * (page - 7) + j
                                     : page == 11 ? 48 + j
                                     : page == 12 ? 56 + j
                                     : page == 13 ? 60 + j
                                                  : 63;
                    // The caption is recorded when clicked, because later pages change which teams
                    // the frames show.
                    pickedCaption[game] = m.Frames()[static_cast<std::size_t>(j - 1)].captions[static_cast<std::size_t>(side - 1)];
                    pickedSide[game] = side - 1;
                }
                ASSERT_TRUE(m.Next(in).moved);
            }
            ASSERT_EQ(m.Page(), kTieBreakerPage);  // the demo pool breaks ties on total points
            m.Next(Answer(m, [](int) { return 0; }));
            ASSERT_EQ(m.Page(), kSavePage);

            const auto& picks = m.Entry().Picks;
            const auto& pairings = p.pool().Pairings;
            for (int game = 1; game <= 63; ++game) {
                const int code = picks[static_cast<std::size_t>(game - 1)];
                // Games played before the pool's first round, such as the early rounds of a
                // 16-team pool, are not offered and copy the pairings' results.
                if (!IsPoolGame(size, game)) {
                    EXPECT_EQ(code, pairings.GameResults[static_cast<std::size_t>(game - 1)]) << size << " game " << game;
                } else if (game <= 60) {
                    // Region games store a team's position within its region, which is mapped back
                    // to its slot to compare captions. Games 61–63 store only the side: 0 for
                    // upper, 1 for lower.
                    const int slot = SlotOfPosition(RegionOfGame(game), code);
                    EXPECT_EQ(m.TeamCaption(slot), pickedCaption[game]) << size << " game " << game;
                    EXPECT_TRUE(PositionsOfGame(game).Contains(code)) << size << " game " << game;
                } else {
                    EXPECT_EQ(code, pickedSide[game]) << size << " game " << game;
                }
            }
            // Index 63 holds the tie-breaker guess that Answer typed.
            EXPECT_EQ(picks[63], 141);
        }
    }
}

TEST(PickWizardModelTest, RoundByRoundEntriesLeaveLaterRoundsUndecided) {
    TestPool p(64);
    p.pool().Setup.EntryStyle.Set("Y");
    p.pool().Setup.RoundsAtATime = 1;  // rounds 1 and 2
    PickWizardModel m(p.pool(), "P", "/f/mypicks.kvp");
    EXPECT_EQ(m.LastPickRound(), 2);
    RunToSavePage(m);
    const auto& picks = m.Entry().Picks;
    // Rounds 1 and 2 (games 1–48) hold real positions below 16. Later region games hold 16 and
    // games 61–63 hold 2, which are the undecided codes.
    for (int g = 1; g <= 48; ++g) EXPECT_LT(picks[static_cast<std::size_t>(g - 1)], 16) << g;
    for (int g = 49; g <= 60; ++g) EXPECT_EQ(picks[static_cast<std::size_t>(g - 1)], 16) << g;
    for (int g = 61; g <= 63; ++g) EXPECT_EQ(picks[static_cast<std::size_t>(g - 1)], 2) << g;
    EXPECT_EQ(picks[63], 0);  // no tie-breaker page
    EXPECT_EQ(m.NextCaption(), "&Save Entry");
    EXPECT_EQ(m.Panel(), WizardPanel::Save);
}

TEST(PickWizardModelTest, CaptionsShowNameAndSeedAndPresetsShowTheResultsTeams) {
    TestPool p(32);
    auto& pairings = p.pool().Pairings;
    pairings.TeamNames[0].Set("Texas A&M");
    pairings.TeamSeeds[0] = 1;
    pairings.TeamSeeds[2] = 0;
    // With game 2's result undecided (16), the team that would come from it has no caption on page
    // 7.
    pairings.GameResults[1] = 16;  // game 2 undecided: its team shows no caption
    PickWizardModel m(p.pool(), "N", {});
    // The run to the save page only gets past page 2; the Back loop then returns to page 7.
    RunToSavePage(m);  // to get past page 2
    while (m.Page() != 7) m.Back(Answer(m, [](int) { return 1; }));
    EXPECT_EQ(m.PicksTitle(), "Second Round/" + p.pool().Setup.RegionNames[0].Trimmed());
    const GameFrame& game33 = m.Frames()[0];
    // The ampersand is doubled so that it shows as a character and not as a mnemonic marker. The
    // seed follows in parentheses, and a seed of 0 still shows as "(0)".
    EXPECT_EQ(game33.captions[0], "Texas A&&M (1)");
    EXPECT_EQ(game33.captions[1], "");
    EXPECT_EQ(m.TeamCaption(3), pairings.TeamNames[2].Trimmed() + " (0)");
    // Page 7 holds four games, so its fifth frame is hidden.
    EXPECT_FALSE(m.Frames()[4].visible);
}

TEST(PickWizardModelTest, AByeIsATeamNamedExactlyBye) {
    TestPool p(64);
    auto& names = p.pool().Pairings.TeamNames;
    names[1].Set("BYE");    // game 1: the first team goes through
    names[2].Set("BYE");    // game 2: both byes
    // Trailing blanks are trimmed, so this name still counts as a bye. It is game 2's second team,
    // alongside names[2].
    names[3].Set("BYE  ");
    names[5].Set("Byes");   // game 3: mixed case is a team
    names[6].Set("BYEBYE");  // game 4: so is a longer name
    names[9].Set(" BYE");   // game 5: and a name with a leading blank
    PickWizardModel m(p.pool(), "N", {});
    m.Next({});
    m.Next(Answer(m, [](int) { return 0; }));
    ASSERT_EQ(m.Page(), 3);
    const auto& f = m.Frames();
    EXPECT_EQ(f[0].captions[1], "BYE");
    EXPECT_FALSE(f[0].enabled[1]);
    EXPECT_TRUE(f[0].enabled[0]);
    // A bye's opponent is preselected and the bye's own option is disabled. When both teams are
    // byes, both options are disabled and the upper one is selected.
    EXPECT_TRUE(f[0].selected[0]);
    EXPECT_FALSE(f[1].enabled[0] || f[1].enabled[1]);
    EXPECT_TRUE(f[1].selected[0]);
    EXPECT_FALSE(f[1].selected[1]);
    for (int j : {2, 3, 4}) {
        EXPECT_TRUE(f[static_cast<std::size_t>(j)].enabled[0] && f[static_cast<std::size_t>(j)].enabled[1]) << j;
        EXPECT_FALSE(f[static_cast<std::size_t>(j)].selected[0] || f[static_cast<std::size_t>(j)].selected[1]) << j;
    }
    // The byes need no click: the page's check passes once the other games are answered.
    WizardInputs in = Answer(m, [](int j) { return j <= 2 ? 0 : 2; });
    // Answer keeps the preset side even though `choose` returned 0, so the byes pass the page
    // check without a click.
    EXPECT_EQ(in.picks[0], 1);
    ASSERT_TRUE(m.Next(in).moved);
    // The codes are region positions: game 1's upper team is position 0, and game 2's upper team
    // is position 2.
    EXPECT_EQ(m.Entry().Picks[0], 0);
    EXPECT_EQ(m.Entry().Picks[1], 2);
}

TEST(PickWizardModelTest, BackLeavesUnansweredGamesUndecidedAndLaterPagesFollowEarlierPicks) {
    TestPool p(64);
    PickWizardModel m(p.pool(), "N", {});
    m.Next({});
    m.Next(Answer(m, [](int) { return 0; }));
    ASSERT_TRUE(m.Next(Answer(m, [](int) { return 1; })).moved);  // page 3: game 1 slot 1
    ASSERT_EQ(m.Page(), 4);
    // Leaving page 4 by Back with only its first game answered.
    WizardInputs partial = Answer(m, [](int j) { return j == 1 ? 2 : 0; });
    // Back stores the partial answers without checking them. The game answered is kept and the
    // others stay undecided (16).
    m.Back(partial);
    EXPECT_EQ(m.Page(), 3);
    EXPECT_EQ(m.Entry().Picks[8], 1);     // game 9, lower team: position 1 of region 2
    // Game 10 is left undecided, and it is shown unanswered again when page 4 returns, so the same
    // partial inputs then fail the check.
    EXPECT_EQ(m.Entry().Picks[9], 16);    // game 10 left undecided
    m.Next(Answer(m, [](int) { return 1; }));
    EXPECT_TRUE(m.Frames()[0].selected[1]);
    EXPECT_FALSE(m.Frames()[1].selected[0] || m.Frames()[1].selected[1]);  // shown unanswered again
    EXPECT_EQ(m.Next(partial).message, "You must make a selection for every game.");

    // Through to page 7, game 33 with its upper team; then game 1 changed to its lower team.
    while (m.Page() != 7) m.Next(Answer(m, [](int) { return 1; }));
    const QString slot1 = m.TeamCaption(1);
    EXPECT_EQ(m.Frames()[0].captions[0], slot1);
    m.Next(Answer(m, [](int) { return 1; }));
    // Game 33's upper team is game 1's winner: position 0.
    EXPECT_EQ(m.Entry().Picks[32], 0);
    while (m.Page() != 3) m.Back(Answer(m, [](int) { return 1; }));
    m.Next(Answer(m, [](int j) { return j == 1 ? 2 : 1; }));
    while (m.Page() != 8) m.Next(Answer(m, [](int) { return 1; }));
    // Changing game 1 to its lower team re-derives game 33's pick, which becomes position 1.
    EXPECT_EQ(m.Entry().Picks[32], 1);  // game 33 now carries the new winner of game 1
}

TEST(PickWizardModelTest, ChecksOfThePlayerTieBreakerAndSavePages) {
    TestPool p(4);
    p.pool().Setup.PlayerIDCaption.Set("  Nickname  ");
    p.pool().Setup.TieBreakers = {1, 0, 0};
    PickWizardModel m(p.pool(), "W", "/home/ann/mypicks.kvp");
    m.Next({});
    WizardInputs in;
    in.playerId = "   ";
    WizardStep step = m.Next(in);
    EXPECT_FALSE(step.moved);
    EXPECT_EQ(step.message, "You must enter Nickname.");
    EXPECT_EQ(step.focus, WizardFocus::PlayerID);
    in.playerId = "Ann";
    ASSERT_TRUE(m.Next(in).moved);
    ASSERT_EQ(m.Page(), 13);
    ASSERT_TRUE(m.Next(Answer(m, [](int) { return 2; })).moved);
    // Page 14 holds a single game, so the message says "this game".
    EXPECT_EQ(m.Next(Answer(m, [](int) { return 0; })).message, "You must make a selection for this game.");
    step = m.Next(Answer(m, [](int) { return 1; }));
    ASSERT_EQ(m.Page(), 15);
    EXPECT_EQ(step.focus, WizardFocus::TotalPoints);

    const struct {
        const char* typed;
        const char* message;
        int stored;
    } guesses[] = {
        {"", "You must enter a guess.", 0},
        {"  ", "You must enter a guess.", 0},
        {"abc", "Tie breaker points must be numeric.", 0},
        {"1,5", "Tie breaker points must be numeric.", 0},
        {"-1", "Tie breaker points must be a number from 0 to 32767.", 0},
        {"9e9", "Tie breaker points must be a number from 0 to 32767.", 0},
        {"1.5", nullptr, 2},
        {"2.5", nullptr, 2},
        {".5", nullptr, 0},
        {"1e2", nullptr, 100},
        {" +7", nullptr, 7},
        {"0", nullptr, 0},
    };
    for (const auto& g : guesses) {
        // Each guess runs on a copy of the model, so every case starts on page 15.
        PickWizardModel copy = m;
        WizardInputs t = Answer(copy, [](int) { return 1; });
        t.totalPoints = g.typed;
        step = copy.Next(t);
        if (g.message) {
            EXPECT_EQ(step.message, g.message) << g.typed;
            EXPECT_EQ(step.focus, WizardFocus::TotalPoints) << g.typed;
            EXPECT_EQ(copy.Page(), 15);
        } else {
            EXPECT_EQ(copy.Page(), 16) << g.typed;
            // The stored values show the rounding used: 1.5 and 2.5 both become 2, and .5 becomes
            // 0. Exponents are accepted, but results outside 0 to 32767 are refused.
            EXPECT_EQ(copy.Entry().Picks[63], g.stored) << g.typed;
        }
    }

    WizardInputs t = Answer(m, [](int) { return 1; });
    t.totalPoints = "99";
    m.Next(t);
    EXPECT_EQ(m.DefaultSaveFile(), "/home/ann/mypicks.kvp");
    t.saveFile = "  ";
    step = m.Next(t);
    EXPECT_EQ(step.message, "Please enter a file name where you would like to save your picks.");
    t.saveFile = "/home/ann/x.kvp";
    EXPECT_TRUE(m.Next(t).save);
    // Back to the tie breaker, then to the championship: a save page entered from a pick page
    // drops the guess.
    m.Back(t);
    EXPECT_EQ(m.Page(), 15);
    m.Back(t);
    EXPECT_EQ(m.Page(), 14);
    // The model reads the pool's tie breakers when it moves, so changing them now makes Next from
    // page 14 skip page 15 and reset the guess to 0.
    p.pool().Setup.TieBreakers = {2, 0, 0};
    m.Next(Answer(m, [](int) { return 1; }));
    EXPECT_EQ(m.Page(), 16);
    EXPECT_EQ(m.Entry().Picks[63], 0);
}

TEST(PickWizardModelTest, PlayerInformationGoesIntoTheEntryRecord) {
    TestPool p(64);
    auto& s = p.pool().Setup;
    s.PlayerInfoCaptions[0].Set("E-mail");
    s.PlayerInfoCaptions[1].Set("(Not used)");
    s.PlayerInfoCaptions[2].Set("Dept & Floor");
    s.PlayerInfoCaptions[3].Set("Paid & Ready");
    s.PlayerInfoCaptions[4].Set(" (Not used) ");
    s.RouteMailDefault = 1;
    PickWizardModel m(p.pool(), "N", {});
    // Captions get a colon, except the fourth, whose '&' is doubled and which gets no colon. A
    // caption of "(Not used)", with or without blanks, leaves its field unused.
    EXPECT_EQ(m.InfoCaption(1), "E-mail:");
    EXPECT_FALSE(m.InfoUsed(2));
    EXPECT_EQ(m.InfoCaption(3), "Dept & Floor:");
    EXPECT_EQ(m.InfoCaption(4), "Paid && Ready");
    EXPECT_FALSE(m.InfoUsed(5));
    m.Next({});
    WizardInputs in;
    in.playerId = QString(60, 'x');
    in.info1 = "ann@example.org";
    in.info2 = "typed into a hidden box";
    in.info3 = QString::fromUtf8("Caf\u00e9");
    in.info4 = true;
    in.info5 = true;
    m.Back(in);  // Back from page 2 stores them too
    const PlayerRecord& e = m.Entry();
    // The player ID is cut to 50 characters.
    EXPECT_EQ(e.PlayerID.Trimmed(), QString(50, 'x'));
    EXPECT_EQ(e.PlayerInfo1.Trimmed(), "ann@example.org");
    EXPECT_TRUE(e.PlayerInfo2.IsBlank());
    // Text is stored in Windows-1252, where é is the single byte E9.
    EXPECT_EQ(e.PlayerInfo3.Bytes().left(4), QByteArray("Caf\xe9"));
    EXPECT_TRUE(e.PlayerInfo4.IsY());
    // An unused field ignores what was typed or checked: info2 stays blank and info5 stores "N"
    // although it was true.
    EXPECT_TRUE(e.PlayerInfo5.Is("N"));
    EXPECT_TRUE(e.RouteMail.IsY());
    EXPECT_EQ(m.PlayerIdLabel(), s.PlayerIDCaption.Trimmed() + ":");
}

TEST(PickWizardModelTest, ATwoTeamPoolPicksItsChampionship) {
    TestPool p(2);
    PickWizardModel m(p.pool(), "N", {});
    // Games already decided in a two-team pool are copied from the results when the model is
    // built.
    EXPECT_EQ(m.Entry().Picks[60], p.pool().Pairings.GameResults[60]);
    EXPECT_EQ(m.Entry().Picks[61], p.pool().Pairings.GameResults[61]);
    m.Next({});
    m.Next(Answer(m, [](int) { return 0; }));
    ASSERT_EQ(m.Page(), 14);
    EXPECT_FALSE(m.Frames()[0].captions[0].isEmpty());
    EXPECT_FALSE(m.Frames()[0].captions[1].isEmpty());
    // With no earlier pick pages, Back from the championship page returns straight to page 2.
    m.Back(Answer(m, [](int) { return 0; }));
    EXPECT_EQ(m.Page(), 2);
}

}  // namespace
}  // namespace kv::remote
