/*
 * Tests the fast standings ordering against fixed cases and against the reference versions in
 * StandingsReference on random rows. FastStandings and ReferenceStandings each take rows in player
 * order and return them ranked with place texts, so player indexes and places can be compared
 * directly. The exchange-order helpers are checked against direct simulations of the selection and
 * bubble exchanges that the reference sorts perform. The configurable report sort is checked the
 * same way, key by key. The random tests use fixed seeds and small value ranges so that ties are
 * common and any failure repeats.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <random>

#include "StandingsReference.h"
#include "core/ReportRecord.h"
#include "scoring/StandingsSort.h"

namespace kv {
namespace {

using test::ReferenceBuildOrder;
using test::ReferenceSortStandings;
using test::ReferenceSortTiedPlayers;

// Slot 0 of TieBreakValue stays 0; the three given values fill slots 1-3, the only ones the
// ordering reads.
StandingsRow MakeRow(int playerIndex, int32_t total, float tb1 = 0, float tb2 = 0, float tb3 = 0) {
    StandingsRow row;
    row.PlayerIndex = playerIndex;
    row.TotalPoints = total;
    row.TieBreakValue = {0, tb1, tb2, tb3};
    return row;
}

// The fast order of a set of rows given in player order.
std::vector<StandingsRow> FastStandings(const std::vector<StandingsRow>& players) {
    // Entries keep player order, so order.Rows holds 0-based positions in players, as
    // ReferenceBuildOrder returns.
    std::vector<RankEntry> entries;
    for (const auto& p : players) entries.push_back({p.TotalPoints, p.TieBreakValue});
    const StandingsOrder order = OrderStandings(entries);
    std::vector<StandingsRow> rows;
    for (size_t r = 0; r < order.Rows.size(); ++r) {
        rows.push_back(players[order.Rows[r]]);
        rows.back().Place = order.Places[r];
    }
    return rows;
}

// The reference path without scoring: counting sort by total, then each tie run sorted and placed.
std::vector<StandingsRow> ReferenceStandings(const std::vector<StandingsRow>& players) {
    std::vector<int32_t> totals;
    for (const auto& p : players) totals.push_back(p.TotalPoints);
    std::vector<StandingsRow> rows;
    for (int i : ReferenceBuildOrder(totals)) rows.push_back(players[i]);
    ReferenceSortTiedPlayers(rows);
    return rows;
}

std::vector<int> Indexes(const std::vector<StandingsRow>& rows) {
    std::vector<int> out;
    for (const auto& r : rows) out.push_back(r.PlayerIndex);
    return out;
}

std::vector<QByteArray> Places(const std::vector<StandingsRow>& rows) {
    std::vector<QByteArray> out;
    for (const auto& r : rows) out.push_back(r.Place);
    return out;
}

TEST(StandingsOrder, PlaceTexts) {
    // Place texts are a space, the number, then "t" for a shared place, padded with spaces to six
    // characters up to four digits. PlaceNumber reads the number back whether or not the mark is
    // there.
    EXPECT_EQ(PlaceText(1, false), QByteArray(" 1    "));
    EXPECT_EQ(PlaceText(3, true), QByteArray(" 3t   "));
    EXPECT_EQ(PlaceText(9999, true), QByteArray(" 9999t"));
    // A shared place above 9999 keeps its mark rather than reading as an unshared one.
    EXPECT_EQ(PlaceText(10000, true), QByteArray(" 10000t"));
    EXPECT_EQ(PlaceNumber(" 12t  "), 12);
    EXPECT_EQ(PlaceNumber(" 12   "), 12);
    EXPECT_EQ(PlaceNumber(" 10000t"), 10000);
}

TEST(StandingsOrder, SharedPlaceTextsEqualTheirOwnTexts) {
    // Rows share views of texts built once; past the largest pool they get texts of their own.
    const struct {
        int row;
        bool tied;
    } cases[] = {{0, false},     {1, false},    {3, true},      {9, false},    {10, true},   {9999, true},
                 {10000, false}, {10000, true}, {32767, false}, {32767, true}, {40000, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        // Each shared text must equal PlaceText byte for byte, for both prebuilt and freshly built
        // texts.
        const QByteArray shared = SharedPlaceText(c.row, c.tied);
        EXPECT_EQ(shared, PlaceText(c.row, c.tied));
        // The text ends in a zero byte, as every QByteArray's does.
        EXPECT_EQ(shared.constData()[shared.size()], '\0');
    }
}

TEST(StandingsOrder, ExampleFromTheRules) {
    // Rows A, B, C tied on points, first values 3, 3, 5: C first alone, then B and A sharing 2nd.
    const std::vector<StandingsRow> players = {MakeRow(1, 10, 3), MakeRow(2, 10, 3), MakeRow(3, 10, 5)};
    const auto rows = FastStandings(players);
    // Player 2 ends above player 1 because moving C into row 1 sent A, not B, to the bottom.
    EXPECT_EQ(Indexes(rows), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(Places(rows), (std::vector<QByteArray>{" 1    ", " 2t   ", " 2t   "}));
}

TEST(StandingsOrder, TableOfSmallCases) {
    struct Case {
        const char* what;
        std::vector<StandingsRow> players;
        std::vector<int> order;
        std::vector<QByteArray> places;
    };
    // In the guesses case the first values are scores for guesses against 150: 140 is 10 away
    // (990) and 165 is 15 away (985), so the nearer guess ranks first. In "last row alone after a
    // tie" row 3 is placed by the reference's final check, after its loop has stopped.
    const Case cases[] = {
        {"single player", {MakeRow(1, 0)}, {1}, {" 1    "}},
        {"everyone on 0 without tie breakers",
         {MakeRow(1, 0), MakeRow(2, 0), MakeRow(3, 0)},
         {1, 2, 3},
         {" 1t   ", " 1t   ", " 1t   "}},
        {"totals order, equal totals keep player order when values are equal",
         {MakeRow(1, 5), MakeRow(2, 9), MakeRow(3, 5), MakeRow(4, 1)},
         {2, 1, 3, 4},
         {" 1    ", " 2t   ", " 2t   ", " 4    "}},
        {"third value separates", {MakeRow(1, 7, 1, 1, 2), MakeRow(2, 7, 1, 1, 9)}, {2, 1}, {" 1    ", " 2    "}},
        {"last row alone after a tie",
         {MakeRow(1, 4), MakeRow(2, 4), MakeRow(3, 2)},
         {1, 2, 3},
         {" 1t   ", " 1t   ", " 3    "}},
        {"total-points guesses 140 and 165 against 150",
         {MakeRow(1, 3, 985), MakeRow(2, 3, 990)},
         {2, 1},
         {" 1    ", " 2    "}},
    };
    // Each case pins both the fast order and the reference, so the table also guards the reference
    // itself.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto fast = FastStandings(c.players);
        EXPECT_EQ(Indexes(fast), c.order);
        EXPECT_EQ(Places(fast), c.places);
        const auto ref = ReferenceStandings(c.players);
        EXPECT_EQ(Indexes(ref), c.order);
        EXPECT_EQ(Places(ref), c.places);
    }
}

// The fast standings order against the literal algorithm on random rows: few distinct totals
// and tie-break values so that long runs of ties and many equal rows occur.
TEST(StandingsOrder, MatchesTheReferenceOnRandomRows) {
    // A fixed seed makes every run draw the same rows, so a failing iteration number can be
    // replayed.
    std::mt19937 rng(12345);
    for (int iteration = 0; iteration < 3000; ++iteration) {
        const int n = 1 + static_cast<int>(rng() % 40);
        const int totalRange = 1 + static_cast<int>(rng() % 6);
        const int valueRange = 1 + static_cast<int>(rng() % 5);
        std::vector<StandingsRow> players;
        for (int p = 1; p <= n; ++p) {
            // Every seventh iteration spaces totals 10000 apart, so the reference's counting sort
            // runs over a wide, sparse range of values.
            const int32_t total = static_cast<int32_t>(rng() % totalRange) * (iteration % 7 == 0 ? 10000 : 1);
            players.push_back(
                MakeRow(p, total, float(rng() % valueRange), float(rng() % valueRange), float(rng() % 2) * 0.25f));
        }
        const auto fast = FastStandings(players);
        const auto ref = ReferenceStandings(players);
        // ASSERT stops at the first mismatch and names its iteration.
        ASSERT_EQ(Indexes(fast), Indexes(ref)) << "iteration " << iteration;
        ASSERT_EQ(Places(fast), Places(ref)) << "iteration " << iteration;
    }
}

// The rank-level orders against a direct simulation, with long runs and whole extra passes.
TEST(StandingsOrder, ExchangeOrdersMatchDirectSimulation) {
    std::mt19937 rng(99);
    for (int iteration = 0; iteration < 3000; ++iteration) {
        const int n = 1 + static_cast<int>(rng() % 30);
        const int range = 1 + static_cast<int>(rng() % 6);
        std::vector<int> ranks(n);
        for (int& r : ranks) r = static_cast<int>(rng() % range);
        // Dense ranks as the callers give them.
        std::vector<int> sorted = ranks;
        std::sort(sorted.begin(), sorted.end());
        sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
        // Replaces each rank by its position among the distinct ranks. Example: {4, 1, 4} becomes
        // {1, 0, 1}.
        for (int& r : ranks) r = static_cast<int>(std::lower_bound(sorted.begin(), sorted.end(), r) - sorted.begin());

        // Selection with exchanges.
        std::vector<int> a(n);
        std::iota(a.begin(), a.end(), 0);
        // The same exchange pattern SortTieGroup uses: any later entry with a higher rank is
        // swapped into p at once, which can reorder equal ranks.
        for (int p = 0; p < n; ++p)
            for (int j = p + 1; j < n; ++j)
                if (ranks[a[p]] < ranks[a[j]]) std::swap(a[p], a[j]);
        ASSERT_EQ(SelectionExchangeOrder(ranks), a) << "iteration " << iteration;

        // Descending bubble sort that exchanges equal neighbours, after whole extra passes.
        const long long extra = static_cast<long long>(rng() % 50);
        std::vector<int> b(n);
        std::iota(b.begin(), b.end(), 0);
        // A pass moves upward from the bottom and exchanges neighbours of equal rank too, like a
        // descending key in CompareStandingsRows.
        auto pass = [&](int top) {
            for (int j = n - 1; j > top; --j)
                if (ranks[b[j]] >= ranks[b[j - 1]]) std::swap(b[j], b[j - 1]);
        };
        for (long long e = 0; e < extra; ++e) pass(0);
        // top advances as i does in SortStandingsByKey (top = i - 2), so with no extra passes this
        // is that sort's exchange order.
        for (int top = 0; top < n - 1; ++top) pass(top);
        ASSERT_EQ(DescendingBubbleOrder(ranks, extra), b) << "iteration " << iteration << " extra " << extra;
    }
}

// ---- Configurable standings -----------------------------------------------------------------

StandingsRow ReportRow(int index, const char* id, int32_t total, float pct = 0, const char* info1 = "") {
    StandingsRow row = MakeRow(index, total);
    row.PlayerID.SetBytes(id);
    row.PickPercentage = pct;
    row.PlayerInfo1.SetBytes(info1);
    // Each place is set from the row's own index so the table can check that the sort moves places
    // along with their rows.
    row.Place = PlaceText(index, false);
    return row;
}

TEST(StandingsReportSort, TableOfCases) {
    struct Case {
        const char* what;
        std::vector<StandingsRow> rows;
        StandingsSortKeys keys;
        std::vector<int> order;
    };
    const std::vector<StandingsRow> byTotal = {ReportRow(1, "a", 9), ReportRow(2, "b", 5), ReportRow(3, "c", 5),
                                               ReportRow(4, "d", 5), ReportRow(5, "e", 1)};
    // Three equal totals: pass 1 carries d up to row 2, pass 2 lifts c above it, pass 3 exchanges
    // b and d, leaving c, b, d. In the case-insensitive case, "bob" and "BOB" tie on key 1, and
    // key 2 (descending totals) puts BOB (3) before bob (1). In the pick-percentage case, key 1
    // splits 0.5 from 0.25, and key 2 orders each pair by upper-cased PlayerInfo1.
    const Case cases[] = {
        {"one player", {ReportRow(1, "x", 3)}, {{{2, true}, {1, true}, {0, false}}}, {1}},
        {"key 1 empty leaves the order even with key 2 set",
         byTotal,
         {{{0, false}, {1, false}, {0, false}}},
         {1, 2, 3, 4, 5}},
        {"total points descending exchanges two equal totals at the top",
         {ReportRow(1, "b", 5), ReportRow(2, "c", 5), ReportRow(3, "e", 1)},
         {{{2, false}, {0, false}, {0, false}}},
         {2, 1, 3}},
        // Below the top, the later passes exchange equal rows back again: the order is the one
        // the exchanges leave, not simply reversed.
        {"total points descending on two equal totals below the top",
         {ReportRow(1, "a", 9), ReportRow(2, "b", 5), ReportRow(3, "c", 5), ReportRow(4, "e", 1)},
         {{{2, false}, {0, false}, {0, false}}},
         {1, 2, 3, 4}},
        {"total points descending on three equal totals",
         byTotal,
         {{{2, false}, {0, false}, {0, false}}},
         {1, 3, 2, 4, 5}},
        {"total points ascending keeps equal totals", byTotal, {{{2, true}, {0, false}, {0, false}}}, {5, 2, 3, 4, 1}},
        {"player IDs differing in case count as equal; key 2 orders them",
         {ReportRow(1, "bob", 1), ReportRow(2, "Adam", 2), ReportRow(3, "BOB", 3)},
         {{{1, true}, {2, false}, {0, false}}},
         {2, 3, 1}},
        {"pick percentage then PlayerInfo1",
         {ReportRow(1, "p", 0, 0.5f, "zed"), ReportRow(2, "q", 0, 0.25f, "amy"), ReportRow(3, "r", 0, 0.5f, "bea"),
          ReportRow(4, "s", 0, 0.25f, "cat")},
         {{{5, false}, {19, true}, {0, false}}},
         {3, 1, 2, 4}},
        {"a code outside the table exchanges nothing",
         byTotal,
         {{{40, false}, {0, false}, {0, false}}},
         {1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto fast = c.rows;
        // The fast and the reference sort run on separate copies of the same rows.
        SortStandings(fast, c.keys);
        EXPECT_EQ(Indexes(fast), c.order);
        auto ref = c.rows;
        ReferenceSortStandings(ref, c.keys);
        EXPECT_EQ(Indexes(ref), c.order);
        // Place texts travel with their rows.
        for (const auto& row : fast) EXPECT_EQ(row.Place, PlaceText(row.PlayerIndex, false));
    }
}

TEST(StandingsReportSort, KeysFromTheReportSettings) {
    ReportRecord report;
    report.SortFields[0].SetBytes("5");
    report.SortFields[1].SetBytes("19");
    report.SortFields[2].SetBytes("0");
    report.SortAscending[0].SetBytes("N");
    report.SortAscending[1].SetBytes("Y");
    report.SortAscending[2].SetBytes("Y");
    // Codes are read from the text fields, and "Y" marks an ascending key.
    const StandingsSortKeys keys = SortKeysFromReport(report);
    EXPECT_EQ(keys[0].Code, 5);
    EXPECT_FALSE(keys[0].Ascending);
    EXPECT_EQ(keys[1].Code, 19);
    EXPECT_TRUE(keys[1].Ascending);
    EXPECT_EQ(keys[2].Code, 0);
    // Text that is not a number reads as no key.
    report.SortFields[0].SetBytes("x");
    EXPECT_EQ(SortKeysFromReport(report)[0].Code, 0);
}

TEST(StandingsReportSort, MatchesTheReferenceOnRandomRows) {
    std::mt19937 rng(777);
    // The IDs include pairs differing only in case and one with a trailing space, so texts equal
    // after upper-casing and texts that only look alike both occur.
    const char* ids[] = {"ann", "Ann", "bob", "BOB", "cy", "Dee", "dee ", "\xe9mile", "\xc9MILE"};
    for (int iteration = 0; iteration < 2500; ++iteration) {
        const int n = 1 + static_cast<int>(rng() % 35);
        std::vector<StandingsRow> rows;
        for (int p = 1; p <= n; ++p) {
            StandingsRow row = MakeRow(p, static_cast<int32_t>(rng() % 4));
            // PlayerID, PlayerInfo1, PlayerInfo4 and PickedChampion are filled, so text keys get
            // exercised as well as numeric ones.
            row.PlayerID.SetBytes(ids[rng() % 9]);
            row.PlayerInfo1.SetBytes(ids[rng() % 9]);
            row.PlayerInfo4.SetBytes(rng() % 2 ? "Y" : "N");
            row.PickedChampion.SetBytes(ids[rng() % 4]);
            row.PossiblePoints = static_cast<int32_t>(rng() % 3);
            row.PickPercentage = float(rng() % 3) / 4.0f;
            row.Prediction = static_cast<int16_t>(rng() % 3);
            for (int r = 1; r <= 6; ++r) row.RoundPicks[r] = static_cast<int16_t>(rng() % 3);
            row.StandardPoints = static_cast<int32_t>(rng() % 3);
            row.SeedPoints = static_cast<int32_t>(rng() % 2);
            // Random tied and untied places let the final check confirm that places travel with
            // their rows in both sorts.
            row.Place = PlaceText(p, rng() % 2);
            rows.push_back(row);
        }
        StandingsSortKeys keys;
        for (auto& key : keys) {
            // Codes 0-25 cover no key (0), every column (1-23) and two codes outside the table.
            key.Code = static_cast<int>(rng() % 26);
            key.Ascending = rng() % 2;
        }
        // Every third iteration leaves key 3 unset, so the two-key path is tested too.
        if (iteration % 3 == 0) keys[2].Code = 0;
        auto fast = rows;
        SortStandings(fast, keys);
        auto ref = rows;
        ReferenceSortStandings(ref, keys);
        ASSERT_EQ(Indexes(fast), Indexes(ref))
            << "iteration " << iteration << " keys " << keys[0].Code << "," << keys[1].Code << "," << keys[2].Code;
        // Places are compared as well as indexes, so neither sort may rewrite them.
        ASSERT_EQ(Places(fast), Places(ref));
    }
}

}  // namespace
}  // namespace kv
