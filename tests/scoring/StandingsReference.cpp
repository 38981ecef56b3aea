/*
 * Keeps slow, step-by-step versions of the standings steps so tests can check the fast ones
 * against them. ReferenceRows scores every player with the shared scorers and orders them by total
 * with ReferenceBuildOrder. It then computes each row's tie-break values, and
 * ReferenceSortTiedPlayers reorders each run of equal totals and writes every place text.
 * ReferenceSortStandings reorders finished rows by up to three report sort keys in successive
 * bubble passes, and ReferenceFindPickUnderdogs marks picks of the larger seed number. Rows are
 * addressed 1-based through Row, so row r lives at index r - 1.
 */
#include "StandingsReference.h"

#include <QString>
#include <algorithm>
#include <utility>

#include "core/Pool.h"
#include "core/TournamentStatus.h"
#include "scoring/Standings.h"

namespace kv::test {

// Scans every value from the highest total down to 0 and, for each, the players in index order.
// Rows therefore come out by total descending, with equal totals in player order. Example: totals
// {5, 9, 5, 1} give {1, 0, 2, 3}. The cost grows with the highest total times the player count.
std::vector<int> ReferenceBuildOrder(const std::vector<int32_t>& totals) {
    int32_t maxPoints = 0;
    for (int32_t t : totals) maxPoints = std::max(maxPoints, t);
    std::vector<int> rows;
    for (int64_t v = maxPoints; v >= 0; --v)
        for (size_t p = 0; p < totals.size(); ++p)
            if (totals[p] == v) rows.push_back(static_cast<int>(p));
    return rows;
}

namespace {

// Row r in the 1-based numbering; r must lie in 1..rows.size().
StandingsRow& Row(std::vector<StandingsRow>& rows, int r) {
    return rows[static_cast<size_t>(r - 1)];
}

// Only tie-break slots 1-3 are compared; slot 0 plays no part in ordering or places.
bool Differs(const StandingsRow& a, const StandingsRow& b) {
    return a.TieBreakValue[1] != b.TieBreakValue[1] || a.TieBreakValue[2] != b.TieBreakValue[2] ||
           a.TieBreakValue[3] != b.TieBreakValue[3];
}

// Exchanges row `row` with the row `offset` below it and gives both the unshared place of their
// new positions. SortTieGroup overwrites these with shared texts where the values match.
void SwapStandingsRows(std::vector<StandingsRow>& rows, int row, int offset) {
    std::swap(Row(rows, row), Row(rows, row + offset));
    Row(rows, row).Place = PlaceText(row, false);
    Row(rows, row + offset).Place = PlaceText(row + offset, false);
}

// Sorts rows first..first + count, all of one total, descending on slots 1, 2, 3 by selection with
// exchanges. Every later row with higher values is swapped into p at once, so equal rows can
// change order. Example: slot-1 values 3, 3, 5 (A, B, C) swap C into row 1, giving C, B, A. B
// differs from C, so B gets place 2 and s = 2; A equals B, so both become 2t.
void SortTieGroup(std::vector<StandingsRow>& rows, int first, int count) {
    int p = first;
    int remaining = count;
    int s = first;
    while (true) {
        for (int i = 1; i <= remaining; ++i) {
            // a refers to the slot, not the row, so after an exchange it reads the row just moved
            // in.
            const StandingsRow& a = Row(rows, p);
            const StandingsRow& b = Row(rows, p + i);
            bool lower = false;
            if (a.TieBreakValue[1] != b.TieBreakValue[1])
                lower = a.TieBreakValue[1] < b.TieBreakValue[1];
            else if (a.TieBreakValue[2] != b.TieBreakValue[2])
                lower = a.TieBreakValue[2] < b.TieBreakValue[2];
            else
                lower = a.TieBreakValue[3] < b.TieBreakValue[3];
            if (lower) SwapStandingsRows(rows, p, i);
        }
        // Equal rows get the shared place of the run's first row s. Row p - 1 is rewritten too,
        // since it got an unshared place when it started the run.
        if (p == first || Differs(Row(rows, p), Row(rows, p - 1))) {
            Row(rows, p).Place = PlaceText(p, false);
            s = p;
        } else {
            Row(rows, p - 1).Place = PlaceText(s, true);
            Row(rows, p).Place = PlaceText(s, true);
        }
        ++p;
        --remaining;
        // The group's last row needs no comparisons and is placed here; p - 1 stays inside the
        // group because count is at least 1.
        if (remaining == 0) {
            if (Differs(Row(rows, p), Row(rows, p - 1))) {
                Row(rows, p).Place = PlaceText(p, false);
            } else {
                Row(rows, p - 1).Place = PlaceText(s, true);
                Row(rows, p).Place = PlaceText(s, true);
            }
            return;
        }
    }
}

}  // namespace

// Needs rows already ordered by total descending. k counts the rows after r that share r's total,
// so a run spans r..r + k, and a row alone gets its unshared place directly.
void ReferenceSortTiedPlayers(std::vector<StandingsRow>& rows) {
    const int count = static_cast<int>(rows.size());
    int r = 1;
    int k = 0;
    while (r < count) {
        while (r + k + 1 <= count && Row(rows, r + k + 1).TotalPoints == Row(rows, r).TotalPoints) ++k;
        if (k == 0)
            Row(rows, r).Place = PlaceText(r, false);
        else
            SortTieGroup(rows, r, k);
        // Clamped to count, so a run ending at the last row leaves r == count and the loop stops.
        r = std::min(r + k + 1, count);
        k = 0;
    }
    // r stays 1 only when the loop never ran, that is with a single row.
    if (r == 1) Row(rows, 1).Place = PlaceText(1, false);
    // A last row whose total differs from the row above was never reached, because the loop stops
    // once r == count.
    if (r == count && r > 1 && Row(rows, r).TotalPoints != Row(rows, r - 1).TotalPoints)
        Row(rows, r).Place = PlaceText(r, false);
}

namespace {

// Upper-cases one QChar at a time, so the text keeps its length and text keys compare without
// regard to case.
QString Upper(const QString& s) {
    QString u = s;
    for (QChar& c : u) c = c.toUpper();
    return u;
}

// A column's value: texts upper-cased, numbers as numbers; valid says whether the code names one.
struct Value {
    // False for codes outside 1-23; Equal then treats the value as matching anything.
    bool valid = false;
    bool text = false;
    QString s;
    double n = 0;
};

// Maps a report sort code to a column, from 1 (player ID) to 23 (PlayerInfo5); codes 7-12 read
// RoundPicks[1]..[6].
Value Column(const StandingsRow& row, int code) {
    Value v;
    v.valid = code >= 1 && code <= 23;
    auto text = [&](const QString& t) {
        v.text = true;
        v.s = Upper(t);
    };
    switch (code) {
        case 1:
            text(row.PlayerID.Text());
            break;
        case 2:
            v.n = row.TotalPoints;
            break;
        case 3:
            v.n = row.PossiblePoints;
            break;
        case 4:
            text(row.PickedChampion.Text());
            break;
        case 5:
            v.n = row.PickPercentage;
            break;
        case 6:
            v.n = row.Prediction;
            break;
        case 7:
        case 8:
        case 9:
        case 10:
        case 11:
            v.n = row.RoundPicks[code - 6];
            break;
        case 12:
            v.n = row.RoundPicks[6];
            break;
        case 13:
            v.n = row.StandardPoints;
            break;
        case 14:
            v.n = row.SeedPoints;
            break;
        case 15:
            v.n = row.UnderdogPoints;
            break;
        case 16:
            v.n = row.PossibleStandardPoints;
            break;
        case 17:
            v.n = row.PossibleSeedPoints;
            break;
        case 18:
            v.n = row.PossibleUnderdogPoints;
            break;
        case 19:
            text(row.PlayerInfo1.Text());
            break;
        case 20:
            text(row.PlayerInfo2.Text());
            break;
        case 21:
            text(row.PlayerInfo3.Text());
            break;
        case 22:
            text(row.PlayerInfo4.Text());
            break;
        case 23:
            text(row.PlayerInfo5.Text());
            break;
        default:
            break;
    }
    return v;
}

// An invalid left value counts as equal, so an earlier key with an unknown code never blocks later
// keys.
bool Equal(const Value& a, const Value& b) {
    if (!a.valid) return true;
    return a.text ? a.s == b.s : a.n == b.n;
}

bool Less(const Value& a, const Value& b) {
    return a.text ? a.s < b.s : a.n < b.n;
}

// lower and upper are 1-based rows, called with the later row as lower; true moves the later row
// above the earlier one. Earlier keys must match for key k to act, which keeps each later pass
// inside runs the earlier passes left.
bool CompareStandingsRows(const std::vector<StandingsRow>& rows, const StandingsSortKeys& keys, int k, int lower,
                          int upper) {
    const StandingsSortKey key = (k >= 1 && k <= 3) ? keys[k - 1] : StandingsSortKey{};
    const StandingsRow& lo = rows[lower - 1];
    const StandingsRow& up = rows[upper - 1];
    if (k >= 2 && !Equal(Column(lo, keys[0].Code), Column(up, keys[0].Code))) return false;
    if (k >= 3 && !Equal(Column(lo, keys[1].Code), Column(up, keys[1].Code))) return false;
    const Value a = Column(lo, key.Code);
    const Value b = Column(up, key.Code);
    if (!a.valid) return false;
    // Descending returns !Less, so equal rows are exchanged too. Example: b and c (both 5) above e
    // (1) end as c, b after one pass.
    return key.Ascending ? Less(a, b) : !Less(a, b);
}

// Bubble passes: pass i carries rows up from the bottom as far as row i - 1, comparing each row
// with the one above it.
void SortStandingsByKey(std::vector<StandingsRow>& rows, const StandingsSortKeys& keys, int k) {
    const int n = static_cast<int>(rows.size());
    for (int i = 2; i <= n; ++i)
        for (int j = n; j >= i; --j)
            if (CompareStandingsRows(rows, keys, k, j, j - 1)) std::swap(rows[j - 1], rows[j - 2]);
}

}  // namespace

void ReferenceSortStandings(std::vector<StandingsRow>& rows, const StandingsSortKeys& keys) {
    // Each key's pass runs only if every earlier key is set, so key 1 at 0 leaves the order even
    // when key 2 is set.
    if (rows.size() == 1) return;
    if (keys[0].Code == 0) return;
    SortStandingsByKey(rows, keys, 1);
    if (keys[1].Code == 0) return;
    SortStandingsByKey(rows, keys, 2);
    if (keys[2].Code != 0) SortStandingsByKey(rows, keys, 3);
}

}  // namespace kv::test

namespace kv::test {

void ReferenceFindPickUnderdogs(const ScoringSettings& settings, PickScoringTables& t) {
    for (int g = 1; g <= 32; ++g) {
        if (t.PickSeed[g] == kNoSeed) {
            t.PickUnderdog[g] = 'N';
            continue;
        }
        // First-round games take the two seeds from the settings, side 1 at 2g - 1 and side 2 at
        // 2g. A picked seed matching neither leaves the game's entries as they were.
        const int a = settings.Seeds[2 * g - 1];
        const int b = settings.Seeds[2 * g];
        if (a == t.PickSeed[g]) {
            // The larger seed number is the underdog, and equal seeds give 'N'. A margin is
            // written only for an underdog.
            if (a > b) {
                t.PickUnderdog[g] = '1';
                t.PickMargin[g] = a - b;
            } else {
                t.PickUnderdog[g] = 'N';
            }
        } else if (b == t.PickSeed[g]) {
            if (b > a) {
                t.PickUnderdog[g] = '2';
                t.PickMargin[g] = b - a;
            } else {
                t.PickUnderdog[g] = 'N';
            }
        }
    }
    for (int g = 33; g <= 63; ++g) {
        if (t.PickSeed[g] == kNoSeed) {
            t.PickUnderdog[g] = 'N';
            continue;
        }
        // Later games read their two feeder games' picked seeds: game 33 is fed by 1 and 2, game
        // 63 by 61 and 62.
        const int f = 2 * (g - 33) + 1;
        const int s1 = t.PickSeed[f];
        const int s2 = t.PickSeed[f + 1];
        char side = 'N';
        // side names the feeder with the larger seed number. Example: seeds 12 and 5 with 12
        // picked give '1' and margin 7.
        if (s2 < s1)
            side = '1';
        else if (s1 < s2)
            side = '2';
        if (side == '1' && t.PickSeed[g] == s1) {
            t.PickUnderdog[g] = '1';
            t.PickMargin[g] = s1 - s2;
        } else if (side == '2' && t.PickSeed[g] == s2) {
            t.PickUnderdog[g] = '2';
            t.PickMargin[g] = s2 - s1;
        } else {
            t.PickUnderdog[g] = 'N';
        }
    }
}

// The reference standings: the shared scorers, the counting sort and the tie-run selection sort.
std::vector<StandingsRow> ReferenceRows(const Pool& pool, char standingsType) {
    // Uses the same settings, normalized results and game tables as the fast path, so only the
    // ordering steps differ.
    const ScoringSettings settings = ScoringSettingsFromPool(pool);
    const WinnerGrid results = NormalizedGrid(pool.Pairings.GameResults);
    const GameScoringTables tables = BuildGameScoringTables(settings, results);
    const int played = CountPlayedGames(settings, results);
    const double progress = TournamentProgress(pool);
    const int n = pool.Players.PlayerCount;
    std::vector<PlayerScore> scores;
    std::vector<int32_t> totals;
    for (int p = 1; p <= n; ++p) {
        scores.push_back(
            ScorePlayer(settings, tables, results, played, PlayerInputFromTable(pool.Players, p), standingsType));
        totals.push_back(scores.back().TotalPoints);
    }
    std::vector<StandingsRow> rows;
    for (int i : ReferenceBuildOrder(totals)) {
        StandingsRow row;
        // PlayerIndex is 1-based, while i indexes totals and scores from 0.
        row.PlayerIndex = i + 1;
        row.TotalPoints = totals[i];
        // Slot 63 of the results and of the player's picks holds the actual and the guessed total
        // points, as the tests set them.
        row.TieBreakValue = TieBreakValues(pool.Setup, progress, results[63], pool.Players.Picks[i + 1][63], scores[i]);
        rows.push_back(row);
    }
    ReferenceSortTiedPlayers(rows);
    return rows;
}

}  // namespace kv::test
