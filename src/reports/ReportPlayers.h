#pragma once

#include <QString>
#include <functional>

#include "core/FixedText.h"

namespace kv {

class BestFinishResults;
struct Pool;
struct ReportRun;

// Whether the Player Listing filter of the report settings lists a player with these
// information flags: kind "4" or "5" compares that field with its wanted value (0 Yes, any
// other No), a blank field passes both; any other kind lists everybody.
bool PlayerPassesFilter(const Pool& pool, const FixedText<1>& info4, const FixedText<1>& info5);

// Chooses the players of the report (the Player Listing filter) into the run's ReportPlayerRows
// in print order: ascending by the 50-character player ID with each character upper-cased (one
// character for one, so "ß" stays) and compared by character code; equal keys in pool order.
// bestFinish (the Player Scenarios run) is carried along: afterwards entry r (1-based) holds the
// results that stood at the position the row now at r started from. cancelled is polled about
// every 50 ms; when it answers true the rows are left as they are and the call returns false.
bool SortReportPlayers(const Pool& pool, ReportRun& run, BestFinishResults* bestFinish,
                       const std::function<bool()>& cancelled);

// Keeps the Player Listing filter, sets `forced` for the run, and puts the kept one back however
// the writer ends (Player Scenarios and Player Summary cover every player).
class ListingFilterKept {
public:
    ListingFilterKept(Pool& pool, const QString& forced);
    ~ListingFilterKept();
    ListingFilterKept(const ListingFilterKept&) = delete;
    ListingFilterKept& operator=(const ListingFilterKept&) = delete;

private:
    Pool& pool_;
    QString kept_;
};

}  // namespace kv
