/*
 * Builds the report player list the reference way. Each player that passes the filter is copied
 * into ReportPlayerRows, with its 1-based pool row in ReportPlayerOrder. Both arrays are then
 * bubble-sorted together on upper-cased IDs, and best-finish results are swapped to match.
 */
#include "ReportPlayersReference.h"

#include <utility>

#include "core/Cp1252.h"
#include "core/Pool.h"
#include "core/ReportRun.h"
#include "scoring/ScenarioState.h"

namespace kv::test {

namespace {

// The key is the 50-byte ID field decoded as CP1252 and upper-cased one character at a time. Keys
// are compared in QString's UTF-16 order.
QString Key(const ReportPlayerRow& row) {
    QString key = FromCp1252(QByteArrayView(row.PlayerID.Data(), 50));
    for (QChar& c : key) c = c.toUpper();
    return key;
}

// "N" excludes when the wanted value is 0, and "Y" when it is nonzero. Any other value, blank
// included, is kept. With wanted 0, "Y" and blank stay.
bool Excluded(const FixedText<1>& field, int16_t wanted) {
    return (field.Is("N") && wanted == 0) || (field.Is("Y") && wanted != 0);
}

}  // namespace

void ReferenceSortReportPlayers(const Pool& pool, ReportRun& run, BestFinishResults* bestFinish,
                                const std::function<void()>& yield) {
    const PlayerTable& t = pool.Players;
    const ReportRecord& r = pool.Report;
    run.ReportPlayerRows.assign(static_cast<std::size_t>(t.PlayerCount), ReportPlayerRow{});
    run.ReportPlayerOrder.assign(static_cast<std::size_t>(t.PlayerCount), 0);
    run.ReportPlayerCount = 0;
    for (int i = 1; i <= t.PlayerCount; ++i) {
        if (yield) yield();
        bool taken = true;
        if (r.PlayerFilter.Is("5")) taken = !Excluded(t.PlayerInfo5[i], r.PlayerFilterInfo5);
        else if (r.PlayerFilter.Is("4")) taken = !Excluded(t.PlayerInfo4[i], r.PlayerFilterInfo4);
        if (!taken) continue;
        // Kept rows are packed from the front. ReportPlayerCount is both the next free row and, at
        // the end, the count.
        const auto row = static_cast<std::size_t>(run.ReportPlayerCount++);
        run.ReportPlayerRows[row] = {t.PlayerID[i],    t.PlayerInfo1[i], t.PlayerInfo2[i], t.PlayerInfo3[i],
                                     t.PlayerInfo4[i], t.PlayerInfo5[i], t.RouteMail[i]};
        run.ReportPlayerOrder[row] = i;
    }
    run.ReportPlayerRows.resize(static_cast<std::size_t>(run.ReportPlayerCount));
    run.ReportPlayerOrder.resize(static_cast<std::size_t>(run.ReportPlayerCount));
    const int n = run.ReportPlayerCount;
    if (n <= 1) return;
    // Rows are 1-based here as in the description: row j is element j - 1.
    for (int k = 2; k <= n; ++k) {
        // Each pass bubbles the smallest remaining key up to row k. Strict < never swaps equal
        // keys, so duplicates keep pool order.
        for (int j = n; j >= k; --j) {
            if (yield) yield();
            auto& rows = run.ReportPlayerRows;
            if (Key(rows[static_cast<std::size_t>(j - 1)]) < Key(rows[static_cast<std::size_t>(j - 2)])) {
                std::swap(rows[static_cast<std::size_t>(j - 1)], rows[static_cast<std::size_t>(j - 2)]);
                std::swap(run.ReportPlayerOrder[static_cast<std::size_t>(j - 1)],
                          run.ReportPlayerOrder[static_cast<std::size_t>(j - 2)]);
                // BestFinishResults is swapped by 1-based rows j - 1 and j, matching the rows just
                // exchanged at elements j - 2 and j - 1.
                if (bestFinish) bestFinish->Swap(j - 1, j);
            }
        }
    }
}

}  // namespace kv::test
