/*
 * Tests the report player list and the tournament status text. SortReportPlayers is checked on
 * fixed filters, against the reference bubble sort on random pools, and on cancellation.
 * TournamentStatusText is checked on pools of several sizes, for both its text and the round count
 * it writes back.
 */
#include <gtest/gtest.h>

#include <random>

#include "ReportPlayersReference.h"
#include "StandingsFixture.h"
#include "core/Cp1252.h"
#include "core/ReportRun.h"
#include "core/TournamentStatus.h"
#include "reports/ReportPlayers.h"
#include "scoring/ScenarioState.h"

namespace kv {
namespace {

// Player rows are 1-based, so the new row is at PlayerCount. RouteMail alternates "Y" on odd rows
// and "N" on even ones, so copied rows differ in every field.
void AddPlayer(Pool& pool, const QByteArray& id, const char* info4 = "", const char* info5 = "") {
    PlayerTable& t = pool.Players;
    ASSERT_TRUE(t.AddPlayerRow());
    t.PlayerID[t.PlayerCount].SetBytes(id);
    t.PlayerInfo1[t.PlayerCount].SetBytes("info " + id);
    t.PlayerInfo4[t.PlayerCount].SetBytes(info4);
    t.PlayerInfo5[t.PlayerCount].SetBytes(info5);
    t.RouteMail[t.PlayerCount].SetBytes(t.PlayerCount % 2 ? "Y" : "N");
}

void SetFilter(Pool& pool, const char* kind, int16_t info4, int16_t info5) {
    pool.Report.PlayerFilter.SetBytes(kind);
    pool.Report.PlayerFilterInfo4 = info4;
    pool.Report.PlayerFilterInfo5 = info5;
}

QStringList Ids(const ReportRun& run) {
    QStringList ids;
    // Trimmed, so the fixed-width field's padding does not show in the compared IDs.
    for (const ReportPlayerRow& row : run.ReportPlayerRows) ids << row.PlayerID.Trimmed();
    return ids;
}

TEST(SortReportPlayers, ListsByUpperCasedIdWithTheFilterOfThePlayerListing) {
    struct Case {
        const char* filter;
        int16_t info4, info5;
        QStringList expected;
    };
    // Players are bob (Y, Y), Adam (N, blank), carl (blank, N) and dee (Y, Y). The order is by
    // upper-cased ID, so Adam, added second, lists first.
    const Case cases[] = {
        {"A", 0, 0, {"Adam", "bob", "carl", "dee"}},
        // Field 5 = Yes: "Y" and blank are listed, "N" is not; = No the other way round.
        {"5", 0, 0, {"Adam", "bob", "dee"}},
        {"5", 0, 1, {"Adam", "carl"}},
        {"4", 0, 0, {"bob", "carl", "dee"}},
        {"4", 1, 0, {"Adam", "carl"}},
        // A kind that is none of "A", "4", "5" filters nothing.
        {"X", 1, 1, {"Adam", "bob", "carl", "dee"}},
    };
    for (const Case& c : cases) {
        Pool pool;
        AddPlayer(pool, "bob", "Y", "Y");
        AddPlayer(pool, "Adam", "N", "");
        AddPlayer(pool, "carl", "", "N");
        AddPlayer(pool, "dee", "Y", "Y");
        SetFilter(pool, c.filter, c.info4, c.info5);
        ReportRun run;
        EXPECT_TRUE(SortReportPlayers(pool, run, nullptr, {}));
        EXPECT_EQ(Ids(run), c.expected) << c.filter << c.info4 << c.info5;
        EXPECT_EQ(run.ReportPlayerCount, c.expected.size());
        // Each row's order entry is the 1-based pool row it was copied from.
        for (int r = 0; r < run.ReportPlayerCount; ++r)
            EXPECT_EQ(pool.Players.PlayerID[run.ReportPlayerOrder[static_cast<std::size_t>(r)]],
                      run.ReportPlayerRows[static_cast<std::size_t>(r)].PlayerID);
    }
}

// Random pools against the bubble sort the order was first written with: case, leading and
// inner blanks, accented letters, duplicates (which keep pool order), the filters and the
// best-finish results moving with their rows.
TEST(SortReportPlayers, EqualsTheBubbleSortOnRandomPools) {
    // A fixed seed makes the random pools the same on every run.
    std::mt19937 rng(20);
    const QByteArray pieces[] = {"ann", "Ann", "ANN", " ann", "bo b", "Bob", "\xe9mile", "\xc9MILE", "stra\xdf" "e",
                                 "STRA\xdf" "E", "\xff", "\x9f", "zed", "", "  ", "a", "A", "a ", "Z9", "z-1"};
    const char* flags[] = {"Y", "N", ""};
    const struct {
        const char* kind;
        int16_t info4, info5;
    } filters[] = {{"A", 0, 0}, {"4", 0, 0}, {"4", 2, 0}, {"5", 0, 0}, {"5", 0, -1}};
    // Sizes 0 and 1 cover the empty and single-row lists. The larger sizes give many duplicates
    // from the small set of pieces.
    for (int size : {0, 1, 2, 3, 17, 120, 301}) {
        for (const auto& f : filters) {
            Pool pool;
            for (int p = 0; p < size; ++p) {
                QByteArray id = pieces[rng() % std::size(pieces)];
                if (rng() % 3 == 0) id += pieces[rng() % std::size(pieces)];
                AddPlayer(pool, id, flags[rng() % 3], flags[rng() % 3]);
            }
            SetFilter(pool, f.kind, f.info4, f.info5);
            BestFinishResults fast, slow;
            fast.Reset(size);
            // Each player gets distinct points, so a best-finish entry moved to the wrong row
            // shows as a mismatch.
            for (int p = 1; p <= size; ++p) fast[p].CurrentPoints = 1000 + p;
            slow = fast;
            ReportRun a, b;
            int yields = 0;
            EXPECT_TRUE(SortReportPlayers(pool, a, &fast, {}));
            test::ReferenceSortReportPlayers(pool, b, &slow, [&] { ++yields; });
            EXPECT_EQ(a.ReportPlayerCount, b.ReportPlayerCount) << size << f.kind;
            EXPECT_EQ(a.ReportPlayerRows, b.ReportPlayerRows) << size << f.kind;
            EXPECT_EQ(a.ReportPlayerOrder, b.ReportPlayerOrder) << size << f.kind;
            EXPECT_EQ(fast, slow) << size << f.kind;
        }
    }
}

TEST(SortReportPlayers, StopsWhenTheRunIsCancelled) {
    Pool pool;
    for (const char* id : {"c", "b", "a"}) AddPlayer(pool, id);
    ReportRun run;
    int polls = 0;
    // The callback returns true on its first poll, so the sort stops after exactly one poll,
    // returns false and leaves no rows.
    EXPECT_FALSE(SortReportPlayers(pool, run, nullptr, [&] { return ++polls > 0; }));
    EXPECT_EQ(polls, 1);
    EXPECT_EQ(run.ReportPlayerCount, 0);
}

// A pool of `size` with the round names R1..R5 and the given games decided.
Pool StatusPool(int size, int tourneySize, const std::vector<int>& decided) {
    Pool pool = test::MakeFixturePool(size, tourneySize);
    for (int r = 0; r < 5; ++r) pool.Setup.RoundNames[static_cast<std::size_t>(r)].Set(QString("R%1").arg(r + 1));
    for (int g : decided) pool.Pairings.GameResults[static_cast<std::size_t>(g - 1)] = g <= 60 ? 0 : 1;
    return pool;
}

std::vector<int> Games(int first, int last) {
    std::vector<int> games;
    for (int g = first; g <= last; ++g) games.push_back(g);
    return games;
}

TEST(TournamentStatusText, CountsFromThePoolsOwnFirstRound) {
    struct Case {
        int size, tourney;
        std::vector<int> decided;
        const char* text;
        double rounds;
    };
    // Round 1 is games 1 to 32, round 2 is games 33 to 48, the semifinals are 61 and 62, and the
    // final is 63.
    std::vector<int> round1 = Games(1, 32), round2 = Games(33, 48), semis = {61, 62};
    std::vector<int> all = round1;
    all.insert(all.end(), round2.begin(), round2.end());
    // An unfinished round adds a half: 20 of 32 round-1 games give 0.5, not 20/32. A 32-team pool
    // starts at R2, so three of its games give 1.5.
    const Case cases[] = {
        {64, 64, {}, " (Tournament Not Started)", 0},
        {64, 64, Games(1, 20), " (R1 In-Progress)", 0.5},
        {64, 64, round1, " (R1 Complete)", 1},
        {64, 64, all, " (R2 Complete)", 2},
        // Four bye games decided without being played do not start the tournament.
        {64, 60, {1, 9, 17, 25}, " (Tournament Not Started)", 0},
        {32, 32, {}, " (Tournament Not Started)", 0},
        {32, 32, {33, 34, 35}, " (R2 In-Progress)", 1.5},
        {32, 32, round2, " (R2 Complete)", 2},
        {4, 4, {61}, " (R5 In-Progress)", 4.5},
        {4, 4, semis, " (R5 Complete)", 5},
        {2, 2, {}, " (Tournament Not Started)", 0},
        {2, 2, {63}, " (Final Results)", 6},
    };
    for (const Case& c : cases) {
        const Pool pool = StatusPool(c.size, c.tourney, c.decided);
        // Starting at -1 shows that the call wrote the value even when it is 0.
        double rounds = -1;
        EXPECT_EQ(TournamentStatusText(pool, rounds), c.text) << c.size << " " << c.decided.size();
        EXPECT_EQ(rounds, c.rounds) << c.size << " " << c.decided.size();
    }
    // Scoring's progress still counts the rounds a small pool lacks as complete.
    Pool small = StatusPool(32, 32, {});
    small.Setup.RoundNames[0].Set("");
    EXPECT_EQ(TournamentProgress(small), 1);
}

}  // namespace
}  // namespace kv
