#pragma once

#include <functional>

namespace kv {

class BestFinishResults;
struct Pool;
struct ReportRun;

namespace test {

// The player order of a report as first written: the filter over every player, then a bubble
// sort on the upper-cased player IDs, yielding before every comparison. The fast sort must give
// the same rows, order and moved best-finish results.
void ReferenceSortReportPlayers(const Pool& pool, ReportRun& run, BestFinishResults* bestFinish,
                                const std::function<void()>& yield = {});

}  // namespace test
}  // namespace kv
