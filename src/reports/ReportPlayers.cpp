/*
 * Builds the run's list of report players. The pool's player filter decides which players are
 * kept, and each kept row is copied with its pool number. The rows are then sorted stably by a
 * case-insensitive key of PlayerID, and any best-finish results are moved along with their rows.
 * Cancellation is polled between steps. ListingFilterKept swaps in a forced filter for its
 * lifetime and restores the pool's own filter when it is destroyed.
 */
#include "reports/ReportPlayers.h"

#include <QElapsedTimer>
#include <algorithm>
#include <array>
#include <cstring>
#include <numeric>

#include "core/Cp1252.h"
#include "core/Pool.h"
#include "core/ReportRun.h"
#include "scoring/ScenarioState.h"

namespace kv {

namespace {

// The key covers the first 50 characters of PlayerID, at two bytes each, so each row has a
// 100-byte key.
constexpr int kKeyWidth = 50;
constexpr qint64 kPollIntervalMs = 50;

// The upper-cased character code of every byte of the code page,
// stored big-endian so that keys compare byte by byte.
const std::array<std::array<unsigned char, 2>, 256>& KeyUnits() {
    // Built once, on the first call. Each byte is decoded from CP-1252 and upper-cased, and its
    // UTF-16 unit is stored high byte first, so memcmp orders keys by unit value; 'a' and 'A' both
    // become 0x00 0x41.
    static const auto table = [] {
        std::array<std::array<unsigned char, 2>, 256> t{};
        for (int b = 0; b < 256; ++b) {
            const char byte = static_cast<char>(b);
            const char16_t unit = FromCp1252(QByteArrayView(&byte, 1)).at(0).toUpper().unicode();
            t[static_cast<std::size_t>(b)] = {static_cast<unsigned char>(unit >> 8),
                                              static_cast<unsigned char>(unit & 0xFF)};
        }
        return t;
    }();
    return table;
}

// Wanted 0 leaves out "N" players, and any other wanted value leaves out "Y" players.
bool FieldExcludes(const FixedText<1>& field, int16_t wanted) {
    // Wanted 0 is Yes: an "N" player is left out; any other value is No: a "Y" player is.
    return wanted == 0 ? field.Is("N") : field.Is("Y");
}

}  // namespace

bool PlayerPassesFilter(const Pool& pool, const FixedText<1>& info4, const FixedText<1>& info5) {
    const ReportRecord& r = pool.Report;
    // Filter "5" is tested before "4", and any other filter value keeps every player.
    if (r.PlayerFilter.Is("5")) return !FieldExcludes(info5, r.PlayerFilterInfo5);
    if (r.PlayerFilter.Is("4")) return !FieldExcludes(info4, r.PlayerFilterInfo4);
    return true;
}

// Returns false when cancelled, which can leave the run's lists unsorted or only partly filled.
bool SortReportPlayers(const Pool& pool, ReportRun& run, BestFinishResults* bestFinish,
                       const std::function<bool()>& cancelled) {
    const PlayerTable& t = pool.Players;
    const int count = std::max(0, t.PlayerCount);
    run.ReportPlayerRows.clear();
    run.ReportPlayerOrder.clear();
    run.ReportPlayerRows.reserve(static_cast<std::size_t>(count));
    run.ReportPlayerOrder.reserve(static_cast<std::size_t>(count));
    run.ReportPlayerCount = 0;

    QElapsedTimer sincePoll;
    sincePoll.start();
    auto stop = [&] {
        // Without a cancel callback the run never stops; each poll restarts the timer.
        if (!cancelled) return false;
        sincePoll.restart();
        return cancelled();
    };
    if (stop()) return false;
    for (int i = 1; i <= count; ++i) {
        // The clock is read only every 256th player, and the callback is asked only when 50 ms
        // have passed.
        if ((i & 255) == 0 && sincePoll.elapsed() >= kPollIntervalMs && stop()) return false;
        if (!PlayerPassesFilter(pool, t.PlayerInfo4[i], t.PlayerInfo5[i])) continue;
        run.ReportPlayerRows.push_back(
            {t.PlayerID[i], t.PlayerInfo1[i], t.PlayerInfo2[i], t.PlayerInfo3[i], t.PlayerInfo4[i], t.PlayerInfo5[i],
             t.RouteMail[i]});
        run.ReportPlayerOrder.push_back(i);
        ++run.ReportPlayerCount;
    }
    const int rows = run.ReportPlayerCount;
    // With zero or one row the list is already in order.
    if (rows <= 1) return true;

    // One key per row, built once; a stable sort keeps equal keys in pool order.
    const auto& units = KeyUnits();
    std::vector<unsigned char> keys(static_cast<std::size_t>(rows) * kKeyWidth * 2);
    for (int r = 0; r < rows; ++r) {
        const char* id = run.ReportPlayerRows[static_cast<std::size_t>(r)].PlayerID.Data();
        unsigned char* key = &keys[static_cast<std::size_t>(r) * kKeyWidth * 2];
        for (int c = 0; c < kKeyWidth; ++c) {
            const auto& u = units[static_cast<unsigned char>(id[c])];
            key[2 * c] = u[0];
            key[2 * c + 1] = u[1];
        }
    }
    std::vector<int> from(static_cast<std::size_t>(rows));
    std::iota(from.begin(), from.end(), 0);
    std::stable_sort(from.begin(), from.end(), [&](int a, int b) {
        return std::memcmp(&keys[static_cast<std::size_t>(a) * kKeyWidth * 2],
                           &keys[static_cast<std::size_t>(b) * kKeyWidth * 2], kKeyWidth * 2) < 0;
    });
    // Polled once more after the sort, before the rows are reordered.
    if (stop()) return false;

    std::vector<ReportPlayerRow> sortedRows;
    std::vector<int> sortedOrder;
    sortedRows.reserve(static_cast<std::size_t>(rows));
    sortedOrder.reserve(static_cast<std::size_t>(rows));
    for (int r : from) {
        sortedRows.push_back(run.ReportPlayerRows[static_cast<std::size_t>(r)]);
        sortedOrder.push_back(run.ReportPlayerOrder[static_cast<std::size_t>(r)]);
    }
    run.ReportPlayerRows = std::move(sortedRows);
    run.ReportPlayerOrder = std::move(sortedOrder);

    if (bestFinish) {
        // The results move with the rows: position r + 1 takes what stood where its row began.
        BestFinishResults moved = *bestFinish;
        const int available = bestFinish->Count();
        // Position r + 1 takes the entry at from[r] + 1; for example, with from = {2, 0, 1},
        // position 1 takes old entry 3. Positions outside Count keep their old value.
        for (int r = 0; r < rows; ++r)
            if (r + 1 <= available && from[static_cast<std::size_t>(r)] + 1 <= available)
                moved[r + 1] = (*bestFinish)[from[static_cast<std::size_t>(r)] + 1];
        *bestFinish = std::move(moved);
    }
    return true;
}

// Saves the pool's filter text, then forces the new one until this object is destroyed.
ListingFilterKept::ListingFilterKept(Pool& pool, const QString& forced)
    : pool_(pool), kept_(pool.Report.PlayerFilter.Text()) {
    pool_.Report.PlayerFilter.Set(forced);
}

ListingFilterKept::~ListingFilterKept() {
    pool_.Report.PlayerFilter.Set(kept_);
}

}  // namespace kv
