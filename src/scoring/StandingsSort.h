#pragma once

#include <QByteArray>
#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "scoring/StandingsRows.h"

namespace kv {

struct ReportRecord;

// The ordering steps of the standings and of the configurable standings report, each in
// O(n log n). They give exactly the order of the straightforward algorithms they replace (a
// counting sort over every points value, a selection sort that exchanges rows as it goes and
// an exchange-on-equal bubble sort); the tests keep those algorithms and compare.
//
// Rank arrays describe elements in their current order; a higher rank is the better value and
// equal ranks are equal values. The results are permutations: result[i] is the index (into the
// input order) of the element that ends at position i.

// The order the selection sort of a tie run leaves: for each position, scanning the rest and
// exchanging with every strictly better row met.
std::vector<int> SelectionExchangeOrder(const std::vector<int>& ranks);

// The order a descending bubble sort that also exchanges equal neighbours leaves (passes from
// the bottom up, each bringing the best row to the top of the part still unsorted), after
// `extraPasses` whole passes made over the same range before the sort proper began.
std::vector<int> DescendingBubbleOrder(const std::vector<int>& ranks, long long extraPasses);

// Dense ranks of any values under a strict "less" (equal values share a rank).
template <typename T, typename Less>
std::vector<int> DenseRanks(const std::vector<T>& values, Less less);

// ---- Standings order ------------------------------------------------------------------------

// What the standings order needs of one player.
struct RankEntry {
    qint32 TotalPoints = 0;
    std::array<float, 4> TieBreakValue{};  // entries 1..3
};

// The ordered standings of a set of players: the player (0-based input index) of each row and
// each row's place text. Equal totals are ordered by the three tie-break values as the
// standings do; players equal in all of them share a place marked "t".
struct StandingsOrder {
    std::vector<int> Rows;           // Rows[r] = input index of the player in row r + 1
    std::vector<QByteArray> Places;  // Places[r] = place text of row r + 1
};

// Descending totals, players with equal totals in input order.
std::vector<int> OrderByTotals(const std::vector<qint32>& totals);

// The whole standings order: totals, then each run of equal totals by its tie-break values,
// then the place texts. Callers that rank hypothetical totals (scenarios) use this directly.
StandingsOrder OrderStandings(const std::vector<RankEntry>& entries);

// The same order worked out in memory that is kept from one call to the next, with each row's
// place as a number and a tie mark rather than a text.
class StandingsOrderer {
public:
    StandingsOrderer();
    ~StandingsOrderer();
    StandingsOrderer(const StandingsOrderer&) = delete;
    StandingsOrderer& operator=(const StandingsOrderer&) = delete;

    void Order(const std::vector<RankEntry>& entries);
    // Rows()[r] = input index of the player in row r + 1.
    const std::vector<int>& Rows() const { return rows_; }
    // Row r + 1's place number, and whether it is shared ("t").
    int Place(int r) const { return places_[static_cast<size_t>(r)]; }
    bool Tied(int r) const { return tied_[static_cast<size_t>(r)] != 0; }

private:
    struct Scratch;
    std::vector<int> rows_;
    std::vector<int> places_;
    std::vector<char> tied_;
    std::unique_ptr<Scratch> scratch_;
};

// ---- Configurable standings report ----------------------------------------------------------

struct StandingsSortKey {
    int Code = 0;            // SortColumnCode 0..23; 0 = no key
    bool Ascending = false;  // "Y"
};
using StandingsSortKeys = std::array<StandingsSortKey, 3>;

// The keys stored with the report settings (SortFields: codes as decimal text; SortAscending "Y").
StandingsSortKeys SortKeysFromReport(const ReportRecord& report);

// Orders the rows by up to three keys as the configurable standings report does. Place texts
// move with their rows.
void SortStandings(std::vector<StandingsRow>& rows, const StandingsSortKeys& keys);
void SortStandings(std::vector<StandingsRow>& rows, const ReportRecord& report);

// True when code is a column the report can sort on (1..23).
bool IsSortColumnCode(int code);

// ---- implementation of the template -------------------------------------------------------

template <typename T, typename Less>
std::vector<int> DenseRanks(const std::vector<T>& values, Less less) {
    std::vector<int> idx(values.size());
    for (size_t i = 0; i < idx.size(); ++i) idx[i] = static_cast<int>(i);
    std::stable_sort(idx.begin(), idx.end(), [&](int a, int b) { return less(values[a], values[b]); });
    std::vector<int> ranks(values.size());
    int rank = 0;
    for (size_t i = 0; i < idx.size(); ++i) {
        if (i > 0 && less(values[idx[i - 1]], values[idx[i]])) ++rank;
        ranks[idx[i]] = rank;
    }
    return ranks;
}

}  // namespace kv
