#include "scoring/StandingsSort.h"

#include <QString>
#include <cstring>
#include <memory>
#include <numeric>

#include "core/Cp1252.h"
#include "core/PlayerTable.h"
#include "core/ReportRecord.h"

namespace kv {

QByteArray PlaceText(int row, bool tied) {
    QByteArray text = " " + QByteArray::number(row);
    if (tied) text += 't';
    while (text.size() < 6) text += ' ';
    return text;
}

QByteArray SharedPlaceText(int row, bool tied) {
    // Every place text a pool can need, each in 8 bytes (the longest text is 7) ending in a
    // zero byte; built once and never changed, so that views of it stay valid.
    constexpr int kStride = 8;
    static const std::vector<char> table = [] {
        std::vector<char> t(static_cast<size_t>(2 * (kMaxPlayers + 1) * kStride), '\0');
        for (int number = 0; number <= kMaxPlayers; ++number) {
            for (int mark = 0; mark < 2; ++mark) {
                const QByteArray text = PlaceText(number, mark != 0);
                std::memcpy(&t[static_cast<size_t>((2 * number + mark) * kStride)], text.constData(),
                            static_cast<size_t>(text.size()));
            }
        }
        return t;
    }();
    if (row < 0 || row > kMaxPlayers) return PlaceText(row, tied);
    int digits = 1;
    for (int rest = row; rest >= 10; rest /= 10) ++digits;
    const int length = std::max(6, 1 + digits + (tied ? 1 : 0));  // the blank, the digits, the mark
    return QByteArray::fromRawData(&table[static_cast<size_t>((2 * row + (tied ? 1 : 0)) * kStride)], length);
}

int PlaceNumber(const QByteArray& place) {
    QByteArray t = place.trimmed();
    if (t.contains('t')) t.chop(1);
    return t.toInt();
}

namespace {

// A double-ended queue of run elements in one buffer that is kept between runs.
class RunQueue {
public:
    void Reset(size_t most) {
        size_t capacity = 1;
        while (capacity < most + 1) capacity *= 2;
        if (buffer_.size() < capacity) buffer_.resize(capacity);
        mask_ = buffer_.size() - 1;
        head_ = size_ = 0;
    }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    int front() const { return buffer_[head_]; }
    int back() const { return buffer_[(head_ + size_ - 1) & mask_]; }
    int at(size_t k) const { return buffer_[(head_ + k) & mask_]; }
    void push_back(int x) { buffer_[(head_ + size_++) & mask_] = x; }
    void push_front(int x) {
        head_ = (head_ - 1) & mask_;
        buffer_[head_] = x;
        ++size_;
    }
    void pop_front() {
        head_ = (head_ + 1) & mask_;
        --size_;
    }
    void pop_back() { --size_; }

private:
    std::vector<int> buffer_;
    size_t mask_ = 0, head_ = 0, size_ = 0;
};

// How the exchange sorts move the rows of one value among themselves depends only on where
// the strictly better rows stand: a row's "group" is the number of better rows before it.
// Each pass that settles a better row moves at most one row of the value, by one place in
// that value's cyclic order, so the whole sort reduces to rotations of one queue per value.
struct ClassLayout {
    std::vector<int> group;         // per element: better elements before it
    std::vector<long long> better;  // per rank: elements of a higher rank
    std::vector<int> start;         // per rank: where its elements begin in `members`
    std::vector<int> members;       // the elements, by rank, each rank in current order
    std::vector<int> tree, count, fill;
    RunQueue queue;

    void Build(const int* ranks, int n) {
        int rankCount = 0;
        for (int i = 0; i < n; ++i) rankCount = std::max(rankCount, ranks[i] + 1);
        group.assign(n, 0);
        tree.assign(rankCount + 1, 0);  // Fenwick tree of ranks seen so far
        count.assign(rankCount, 0);
        for (int i = 0; i < n; ++i) {
            const int r = ranks[i];
            int atMost = 0;
            for (int j = r + 1; j > 0; j -= j & -j) atMost += tree[j];
            group[i] = i - atMost;
            for (int j = r + 1; j <= rankCount; j += j & -j) ++tree[j];
            ++count[r];
        }
        start.assign(rankCount + 1, 0);
        for (int r = 0; r < rankCount; ++r) start[r + 1] = start[r] + count[r];
        members.assign(n, 0);
        fill.assign(start.begin(), start.end() - 1);
        for (int i = 0; i < n; ++i) members[fill[ranks[i]]++] = i;
        better.assign(rankCount, 0);
        long long above = 0;
        for (int r = rankCount - 1; r >= 0; --r) {
            better[r] = above;
            above += count[r];
        }
        queue.Reset(static_cast<size_t>(n));
    }
};

void RotateLeft(RunQueue& q, long long by) {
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

void RotateRight(RunQueue& q, long long by) {
    const long long size = static_cast<long long>(q.size());
    if (size <= 1) return;
    by %= size;
    RotateLeft(q, size - by);
}

bool AllEqual(const int* ranks, int n) {
    return std::all_of(ranks, ranks + n, [&](int r) { return r == ranks[0]; });
}

// SelectionExchangeOrder into `out` (n entries).
void SelectionExchangeOrderInto(const int* ranks, int n, ClassLayout& l, int* out) {
    std::iota(out, out + n, 0);
    if (n == 0 || AllEqual(ranks, n)) return;  // nothing is ever exchanged
    l.Build(ranks, n);
    RunQueue& queue = l.queue;
    int at = 0;
    for (int r = static_cast<int>(l.better.size()) - 1; r >= 0; --r) {
        // Each better row settled moves this value's first row behind the others, then the
        // rows of the next group join at the end.
        queue.Reset(static_cast<size_t>(n));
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
        for (size_t k = 0; k < queue.size(); ++k) out[at++] = queue.at(k);
    }
}

}  // namespace

std::vector<int> SelectionExchangeOrder(const std::vector<int>& ranks) {
    std::vector<int> out(ranks.size());
    ClassLayout layout;
    SelectionExchangeOrderInto(ranks.data(), static_cast<int>(ranks.size()), layout, out.data());
    return out;
}

std::vector<int> DescendingBubbleOrder(const std::vector<int>& ranks, long long extraPasses) {
    ClassLayout l;
    l.Build(ranks.data(), static_cast<int>(ranks.size()));
    std::vector<int> out;
    out.reserve(ranks.size());
    RunQueue& queue = l.queue;
    for (int r = static_cast<int>(l.better.size()) - 1; r >= 0; --r) {
        // Passes run from the bottom: the value's last row jumps over its equals, and the
        // groups merge from the last one upwards.
        queue.Reset(ranks.size());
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
        for (size_t k = queue.size(); k-- > 0;) out.push_back(queue.at(k));
    }
    return out;
}

namespace {

// OrderByTotals into `order`, with `start` as the counting sort's working memory.
void OrderByTotalsInto(const qint32* totals, size_t n, std::vector<int>& order, std::vector<int>& start) {
    order.resize(n);
    qint32 lowest = 0, highest = 0;
    for (size_t i = 0; i < n; ++i) {
        lowest = std::min(lowest, totals[i]);
        highest = std::max(highest, totals[i]);
    }
    const long long span = static_cast<long long>(highest) - lowest + 1;
    if (span <= 8 * static_cast<long long>(n) + 64) {
        // Totals close together: a counting sort, players of equal totals in index order.
        start.assign(static_cast<size_t>(span) + 1, 0);
        for (size_t i = 0; i < n; ++i) ++start[static_cast<size_t>(highest - totals[i]) + 1];
        for (size_t v = 1; v < start.size(); ++v) start[v] += start[v - 1];
        for (size_t i = 0; i < n; ++i) order[start[static_cast<size_t>(highest - totals[i])]++] = static_cast<int>(i);
        return;
    }
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return totals[a] > totals[b]; });
}

}  // namespace

std::vector<int> OrderByTotals(const std::vector<qint32>& totals) {
    std::vector<int> order, start;
    OrderByTotalsInto(totals.data(), totals.size(), order, start);
    return order;
}

namespace {

// A float's bits as an unsigned number in the float's order (equal floats, and only they, give
// equal numbers; a zero of either sign gives the same number).
uint32_t OrderedBits(float v) {
    v += 0.0f;  // -0 becomes +0
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return (bits & 0x80000000u) ? ~bits : bits | 0x80000000u;
}

// The three tie-break values of a row, and the row.
struct TieKey {
    uint32_t a, b, c;
    int index;
    bool operator<(const TieKey& o) const {
        if (a != o.a) return a < o.a;
        if (b != o.b) return b < o.b;
        return c < o.c;
    }
};

}  // namespace

struct StandingsOrderer::Scratch {
    std::vector<qint32> totals;
    std::vector<int> countStart;
    std::vector<qint32> rowTotals;
    std::vector<TieKey> rowKeys, keys;
    std::vector<int> ranks, order, run;
    ClassLayout layout;
};

StandingsOrderer::StandingsOrderer() : scratch_(std::make_unique<Scratch>()) {}
StandingsOrderer::~StandingsOrderer() = default;

void StandingsOrderer::Order(const std::vector<RankEntry>& entries) {
    Scratch& w = *scratch_;
    const int n = static_cast<int>(entries.size());
    w.totals.resize(n);
    for (int i = 0; i < n; ++i) w.totals[i] = entries[i].TotalPoints;
    OrderByTotalsInto(w.totals.data(), w.totals.size(), rows_, w.countStart);
    places_.resize(n);
    tied_.resize(n);
    auto& rows = rows_;
    // The totals and tie-break values in row order, read one after the other from here on.
    w.rowTotals.resize(n);
    w.rowKeys.resize(n);
    for (int r = 0; r < n; ++r) {
        const RankEntry& e = entries[rows[r]];
        w.rowTotals[r] = e.TotalPoints;
        w.rowKeys[r] = {OrderedBits(e.TieBreakValue[1]), OrderedBits(e.TieBreakValue[2]),
                        OrderedBits(e.TieBreakValue[3]), r};
    }
    const auto same = [](const TieKey& x, const TieKey& y) { return x.a == y.a && x.b == y.b && x.c == y.c; };

    int start = 0;
    while (start < n) {
        int end = start + 1;
        while (end < n && w.rowTotals[end] == w.rowTotals[start]) ++end;
        bool allEqual = true;
        for (int i = start + 1; i < end && allEqual; ++i) allEqual = same(w.rowKeys[i], w.rowKeys[start]);
        if (!allEqual) {
            // The run's dense ranks of the three values, then its exchange order.
            const int m = end - start;
            w.keys.assign(w.rowKeys.begin() + start, w.rowKeys.begin() + end);
            std::sort(w.keys.begin(), w.keys.end());
            w.ranks.resize(m);
            int rank = 0;
            for (int i = 0; i < m; ++i) {
                if (i > 0 && !same(w.keys[i], w.keys[i - 1])) ++rank;
                w.ranks[w.keys[i].index - start] = rank;
            }
            w.order.resize(m);
            SelectionExchangeOrderInto(w.ranks.data(), m, w.layout, w.order.data());
            w.run.assign(rows.begin() + start, rows.begin() + end);
            w.keys.assign(w.rowKeys.begin() + start, w.rowKeys.begin() + end);
            for (int i = 0; i < m; ++i) {
                rows[start + i] = w.run[w.order[i]];
                w.rowKeys[start + i] = w.keys[w.order[i]];
            }
        }
        // Places: rows equal in total and all three values share the first one's number.
        int groupStart = start;
        for (int i = start; i <= end; ++i) {
            if (i == end || !same(w.rowKeys[i], w.rowKeys[groupStart])) {
                const bool tied = i - groupStart > 1;
                for (int j = groupStart; j < i; ++j) {
                    places_[j] = tied ? groupStart + 1 : j + 1;
                    tied_[j] = tied;
                }
                groupStart = i;
            }
        }
        start = end;
    }
}

StandingsOrder OrderStandings(const std::vector<RankEntry>& entries) {
    StandingsOrderer orderer;
    orderer.Order(entries);
    StandingsOrder result;
    result.Rows = orderer.Rows();
    result.Places.resize(result.Rows.size());
    for (size_t r = 0; r < result.Rows.size(); ++r)
        result.Places[r] = SharedPlaceText(orderer.Place(static_cast<int>(r)), orderer.Tied(static_cast<int>(r)));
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
