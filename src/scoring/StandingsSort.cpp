#include "scoring/StandingsSort.h"

#include <QString>
#include <deque>
#include <numeric>

#include "core/Cp1252.h"
#include "core/ReportRecord.h"

namespace kv {

QByteArray PlaceText(int row, bool tied) {
    QByteArray text = " " + QByteArray::number(row);
    if (tied) text += 't';
    while (text.size() < 6) text += ' ';
    return text;
}

int PlaceNumber(const QByteArray& place) {
    QByteArray t = place.trimmed();
    if (t.contains('t')) t.chop(1);
    return t.toInt();
}

namespace {

// How the exchange sorts move the rows of one value among themselves depends only on where
// the strictly better rows stand: a row's "group" is the number of better rows before it.
// Each pass that settles a better row moves at most one row of the value, by one place in
// that value's cyclic order, so the whole sort reduces to rotations of one queue per value.
struct ClassLayout {
    std::vector<int> group;         // per element: better elements before it
    std::vector<long long> better;  // per rank: elements of a higher rank
    std::vector<int> start;         // per rank: where its elements begin in `members`
    std::vector<int> members;       // the elements, by rank, each rank in current order
};

ClassLayout Layout(const std::vector<int>& ranks) {
    ClassLayout l;
    const int n = static_cast<int>(ranks.size());
    int rankCount = 0;
    for (int r : ranks) rankCount = std::max(rankCount, r + 1);
    l.group.assign(n, 0);
    std::vector<int> tree(rankCount + 1, 0);  // Fenwick tree of ranks seen so far
    std::vector<int> count(rankCount, 0);
    for (int i = 0; i < n; ++i) {
        const int r = ranks[i];
        int atMost = 0;
        for (int j = r + 1; j > 0; j -= j & -j) atMost += tree[j];
        l.group[i] = i - atMost;
        for (int j = r + 1; j <= rankCount; j += j & -j) ++tree[j];
        ++count[r];
    }
    l.start.assign(rankCount + 1, 0);
    for (int r = 0; r < rankCount; ++r) l.start[r + 1] = l.start[r] + count[r];
    l.members.assign(n, 0);
    std::vector<int> fill(l.start.begin(), l.start.end() - 1);
    for (int i = 0; i < n; ++i) l.members[fill[ranks[i]]++] = i;
    l.better.assign(rankCount, 0);
    long long above = 0;
    for (int r = rankCount - 1; r >= 0; --r) {
        l.better[r] = above;
        above += count[r];
    }
    return l;
}

void RotateLeft(std::deque<int>& q, long long by) {
    const long long size = static_cast<long long>(q.size());
    if (size <= 1) return;
    by %= size;
    if (by * 2 > size) {
        for (long long i = 0; i < size - by; ++i) {
            q.push_front(q.back());
            q.pop_back();
        }
    } else {
        for (long long i = 0; i < by; ++i) {
            q.push_back(q.front());
            q.pop_front();
        }
    }
}

void RotateRight(std::deque<int>& q, long long by) {
    const long long size = static_cast<long long>(q.size());
    if (size <= 1) return;
    by %= size;
    RotateLeft(q, size - by);
}

bool AllEqual(const std::vector<int>& ranks) {
    return std::all_of(ranks.begin(), ranks.end(), [&](int r) { return r == ranks.front(); });
}

}  // namespace

std::vector<int> SelectionExchangeOrder(const std::vector<int>& ranks) {
    std::vector<int> out(ranks.size());
    std::iota(out.begin(), out.end(), 0);
    if (ranks.empty() || AllEqual(ranks)) return out;  // nothing is ever exchanged
    const ClassLayout l = Layout(ranks);
    out.clear();
    std::deque<int> queue;
    for (int r = static_cast<int>(l.better.size()) - 1; r >= 0; --r) {
        // Each better row settled moves this value's first row behind the others, then the
        // rows of the next group join at the end.
        queue.clear();
        long long current = 0;
        for (int k = l.start[r]; k < l.start[r + 1]; ++k) {
            const int x = l.members[k];
            if (l.group[x] > current) {
                RotateLeft(queue, l.group[x] - current);
                current = l.group[x];
            }
            queue.push_back(x);
        }
        RotateLeft(queue, l.better[r] - current);
        out.insert(out.end(), queue.begin(), queue.end());
    }
    return out;
}

std::vector<int> DescendingBubbleOrder(const std::vector<int>& ranks, long long extraPasses) {
    const ClassLayout l = Layout(ranks);
    std::vector<int> out;
    out.reserve(ranks.size());
    std::deque<int> queue;
    for (int r = static_cast<int>(l.better.size()) - 1; r >= 0; --r) {
        // Passes run from the bottom: the value's last row jumps over its equals, and the
        // groups merge from the last one upwards.
        queue.clear();
        long long current = l.better[r];
        for (int k = l.start[r + 1] - 1; k >= l.start[r]; --k) {
            const int x = l.members[k];
            if (l.group[x] < current) {
                RotateRight(queue, current - l.group[x]);
                current = l.group[x];
            }
            queue.push_front(x);
        }
        if (!queue.empty()) RotateRight(queue, (current + extraPasses) % static_cast<long long>(queue.size()));
        out.insert(out.end(), queue.rbegin(), queue.rend());
    }
    return out;
}

std::vector<int> OrderByTotals(const std::vector<qint32>& totals) {
    const size_t n = totals.size();
    std::vector<int> order(n);
    qint32 lowest = 0, highest = 0;
    for (qint32 t : totals) {
        lowest = std::min(lowest, t);
        highest = std::max(highest, t);
    }
    const long long span = static_cast<long long>(highest) - lowest + 1;
    if (span <= 8 * static_cast<long long>(n) + 64) {
        // Totals close together: a counting sort, players of equal totals in index order.
        std::vector<int> start(static_cast<size_t>(span) + 1, 0);
        for (qint32 t : totals) ++start[static_cast<size_t>(highest - t) + 1];
        for (size_t v = 1; v < start.size(); ++v) start[v] += start[v - 1];
        for (size_t i = 0; i < n; ++i) order[start[static_cast<size_t>(highest - totals[i])]++] = static_cast<int>(i);
        return order;
    }
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return totals[a] > totals[b]; });
    return order;
}

namespace {

bool TieLess(const std::array<float, 4>& a, const std::array<float, 4>& b) {
    if (a[1] != b[1]) return a[1] < b[1];
    if (a[2] != b[2]) return a[2] < b[2];
    return a[3] < b[3];
}

bool TieEqual(const std::array<float, 4>& a, const std::array<float, 4>& b) {
    return a[1] == b[1] && a[2] == b[2] && a[3] == b[3];
}

}  // namespace

StandingsOrder OrderStandings(const std::vector<RankEntry>& entries) {
    const int n = static_cast<int>(entries.size());
    std::vector<qint32> totals(n);
    for (int i = 0; i < n; ++i) totals[i] = entries[i].TotalPoints;
    StandingsOrder result;
    result.Rows = OrderByTotals(totals);
    result.Places.assign(n, {});
    auto& rows = result.Rows;

    int start = 0;
    while (start < n) {
        int end = start + 1;
        while (end < n && entries[rows[end]].TotalPoints == entries[rows[start]].TotalPoints) ++end;
        bool allEqual = true;
        for (int i = start + 1; i < end && allEqual; ++i)
            allEqual = TieEqual(entries[rows[i]].TieBreakValue, entries[rows[start]].TieBreakValue);
        if (end - start > 1 && !allEqual) {
            std::vector<std::array<float, 4>> keys(end - start);
            for (int i = start; i < end; ++i) keys[i - start] = entries[rows[i]].TieBreakValue;
            const std::vector<int> ranks = DenseRanks(keys, TieLess);
            const std::vector<int> order = SelectionExchangeOrder(ranks);
            std::vector<int> run(rows.begin() + start, rows.begin() + end);
            for (int i = 0; i < end - start; ++i) rows[start + i] = run[order[i]];
        }
        // Places: rows equal in total and all three values share the first one's number.
        int groupStart = start;
        for (int i = start; i <= end; ++i) {
            if (i == end || !TieEqual(entries[rows[i]].TieBreakValue, entries[rows[groupStart]].TieBreakValue)) {
                const bool tied = i - groupStart > 1;
                for (int j = groupStart; j < i; ++j) result.Places[j] = PlaceText(tied ? groupStart + 1 : j + 1, tied);
                groupStart = i;
            }
        }
        start = end;
    }
    return result;
}

// ---- Configurable standings report ---------------------------------------------------------

bool IsSortColumnCode(int code) {
    return code >= 1 && code <= 23;
}

namespace {

bool IsTextColumn(int code) {
    return code == 1 || code == 4 || (code >= 19 && code <= 23);
}

QString UpperText(const StandingsRow& row, int code) {
    QString s;
    switch (code) {
        case 1:
            s = row.PlayerID.Text();
            break;
        case 4:
            s = row.PickedChampion.Text();
            break;
        case 19:
            s = row.PlayerInfo1.Text();
            break;
        case 20:
            s = row.PlayerInfo2.Text();
            break;
        case 21:
            s = row.PlayerInfo3.Text();
            break;
        case 22:
            s = row.PlayerInfo4.Text();
            break;
        case 23:
            s = row.PlayerInfo5.Text();
            break;
        default:
            break;
    }
    for (QChar& c : s) c = c.toUpper();
    return s;
}

double NumberValue(const StandingsRow& row, int code) {
    switch (code) {
        case 2:
            return row.TotalPoints;
        case 3:
            return row.PossiblePoints;
        case 5:
            return row.PickPercentage;
        case 6:
            return row.Prediction;
        case 7:
        case 8:
        case 9:
        case 10:
        case 11:
            return row.RoundPicks[code - 6];
        case 12:
            return row.RoundPicks[6];
        case 13:
            return row.StandardPoints;
        case 14:
            return row.SeedPoints;
        case 15:
            return row.UnderdogPoints;
        case 16:
            return row.PossibleStandardPoints;
        case 17:
            return row.PossibleSeedPoints;
        case 18:
            return row.PossibleUnderdogPoints;
        default:
            return 0.0;
    }
}

// Dense ranks of a column over all rows, ascending values; a code outside the table ranks
// every row equal.
std::vector<int> ColumnRanks(const std::vector<StandingsRow>& rows, int code) {
    if (!IsSortColumnCode(code)) return std::vector<int>(rows.size(), 0);
    if (IsTextColumn(code)) {
        std::vector<QString> values;
        values.reserve(rows.size());
        for (const auto& r : rows) values.push_back(UpperText(r, code));
        return DenseRanks(values, [](const QString& a, const QString& b) { return a < b; });
    }
    std::vector<double> values;
    values.reserve(rows.size());
    for (const auto& r : rows) values.push_back(NumberValue(r, code));
    return DenseRanks(values, [](double a, double b) { return a < b; });
}

void SortStandingsByKey(std::vector<StandingsRow>& rows, const StandingsSortKeys& keys, int k) {
    const StandingsSortKey key = keys[k - 1];
    if (!IsSortColumnCode(key.Code)) return;
    const int n = static_cast<int>(rows.size());
    // Earlier keys fence the rows: only rows equal on them are ever exchanged.
    std::vector<int> fence1 = k >= 2 ? ColumnRanks(rows, keys[0].Code) : std::vector<int>(n, 0);
    std::vector<int> fence2 = k >= 3 ? ColumnRanks(rows, keys[1].Code) : std::vector<int>(n, 0);
    const std::vector<int> ranks = ColumnRanks(rows, key.Code);

    std::vector<StandingsRow> sorted;
    sorted.reserve(n);
    int start = 0;
    while (start < n) {
        int end = start + 1;
        while (end < n && fence1[end] == fence1[start] && fence2[end] == fence2[start]) ++end;
        std::vector<int> segmentRanks(ranks.begin() + start, ranks.begin() + end);
        std::vector<int> order;
        if (key.Ascending) {
            order.resize(end - start);
            std::iota(order.begin(), order.end(), 0);
            std::stable_sort(order.begin(), order.end(),
                             [&](int a, int b) { return segmentRanks[a] < segmentRanks[b]; });
        } else {
            // Every pass of the exchange sort starts at the top of the list, so a segment that
            // starts at row s gets s - 1 whole passes before its own sort begins.
            order = DescendingBubbleOrder(segmentRanks, start);
        }
        for (int i : order) sorted.push_back(std::move(rows[start + i]));
        start = end;
    }
    rows = std::move(sorted);
}

}  // namespace

StandingsSortKeys SortKeysFromReport(const ReportRecord& report) {
    StandingsSortKeys keys;
    for (int k = 0; k < 3; ++k) {
        // The code is read as a number the way the stored text gives it: leading digits, else 0.
        const QByteArrayView text = report.SortFields[k].TrimmedBytes();
        int code = 0;
        for (qsizetype i = 0; i < text.size() && text[i] >= '0' && text[i] <= '9' && code < 1000; ++i)
            code = code * 10 + (text[i] - '0');
        keys[k].Code = code;
        keys[k].Ascending = report.SortAscending[k].Is("Y");
    }
    return keys;
}

void SortStandings(std::vector<StandingsRow>& rows, const ReportRecord& report) {
    SortStandings(rows, SortKeysFromReport(report));
}

void SortStandings(std::vector<StandingsRow>& rows, const StandingsSortKeys& keys) {
    if (rows.size() <= 1) return;
    if (keys[0].Code == 0) return;
    SortStandingsByKey(rows, keys, 1);
    if (keys[1].Code == 0) return;
    SortStandingsByKey(rows, keys, 2);
    if (keys[2].Code != 0) SortStandingsByKey(rows, keys, 3);
}

}  // namespace kv
