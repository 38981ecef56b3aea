#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "scoring/PlayerScoring.h"

namespace kv {

class PlayerTable;

// Scores the players of a table a block at a time: each game is worked out for every player of
// the block in one loop without branches, so that the compiler runs it on vectors. Each player
// gets exactly the PlayerScore that ScorePlayer gives. The scorer keeps its working columns from
// block to block and from calculation to calculation.
class BlockScorer {
public:
    static constexpr int kBlock = 64;

    BlockScorer();
    ~BlockScorer();
    BlockScorer(const BlockScorer&) = delete;
    BlockScorer& operator=(const BlockScorer&) = delete;

    // Takes one calculation's settings, its normalized results and the game tables built from
    // them. False when a player's sums could leave 32 bits under these settings: ScorePlayer
    // must then score each player.
    bool Prepare(const ScoringSettings& settings, const GameScoringTables& games, const WinnerGrid& results,
                 int playedGames, char standingsType);

    // Scores rows first to last (1-based, at most kBlock of them) of the table into out[0] onwards.
    void ScoreBlock(const PlayerTable& players, int first, int last, PlayerScore* out);

    struct Tables;
    struct Columns;

private:
    std::unique_ptr<Tables> tables_;
    std::unique_ptr<Columns> columns_;
};

}  // namespace kv
