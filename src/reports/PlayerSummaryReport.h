#pragma once

#include <QString>
#include <vector>

namespace kv {

class ReportEngine;
struct Pool;

// The Player Summary (PX): every player's bracket side by side, one row per game of the pool
// and one column per player, pages of a fixed number of players; an export run writes one
// record per player with the fields chosen in the export list.
void WritePlayerSummaryReport(ReportEngine& engine);

// The export fields of a game of the pool: the caption the export list names it by (the teams
// of a first-round game, the results of the two games feeding a later one) and its XML tag.
struct SummaryGameField {
    int game = 0;  // 1-63 on the 64-team numbering
    QString caption;
    QString tag;
};
std::vector<SummaryGameField> PlayerSummaryGameFields(const Pool& pool);

}  // namespace kv
