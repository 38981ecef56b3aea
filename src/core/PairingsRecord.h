#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <array>
#include <cstdint>
#include <vector>

#include "core/FieldTable.h"
#include "core/FixedText.h"

namespace kv {

// One of the two teams of the play-in game.
struct PlayInTeamFields {
    FixedText<20> Name;
    FixedText<3> Abbreviation;
    FixedText<2> Losses;
    FixedText<2> Wins;
    FixedText<2> Ties;
    bool operator==(const PlayInTeamFields&) const = default;
};

// Teams, results, scores and seeds as stored; compared field by field.
struct PairingsFields {
    // Per-slot arrays: [k - 1] is TeamSlot k (1 to 64).
    std::array<FixedText<20>, 64> TeamNames;
    // [g - 1] is the winner code of game g (1 to 63); [63] the actual tie-breaker value.
    std::array<int16_t, 64> GameResults{};
    std::array<FixedText<2>, 64> TeamWins;
    std::array<FixedText<2>, 64> TeamLosses;
    std::array<FixedText<3>, 64> TeamAbbreviations;
    // [0] the first side's, [1] the second side's score; [side][g - 1] for game g.
    std::array<std::array<FixedText<3>, 63>, 2> GameScores;
    std::array<PlayInTeamFields, 2> PlayInTeams;
    int16_t PlayInWinner = 0;  // 0 undecided, 64 first team won, 65 second team won
    std::array<int16_t, 64> TeamSeeds{};
    std::array<FixedText<2>, 64> TeamTies;

    bool operator==(const PairingsFields&) const = default;
};

// Second section of the pool file: 10,000 bytes from byte 10001.
struct PairingsRecord : PairingsFields {
    static constexpr int kSize = 10000;
    static constexpr int kFirstByte = 10001;

    PairingsRecord() { Raw.fill(' '); }

    // The bytes last read; writing starts from them so the filler goes back unchanged.
    std::array<char, kSize> Raw;

    bool Read(QByteArrayView bytes);
    void Write(char* out) const;
    QByteArray ToBytes() const;
    static std::vector<FieldInfo> Layout();

    bool operator==(const PairingsRecord& other) const {
        return static_cast<const PairingsFields&>(*this) == static_cast<const PairingsFields&>(other);
    }
};

}  // namespace kv
