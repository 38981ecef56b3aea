#pragma once

#include <QDate>
#include <QString>
#include <array>
#include <cstdint>

// What the organiser enters when the season's pool is set up; later stages read the pool back
// and may compare against these.
namespace kv::test {

inline const char* const kSeasonPoolName = "Season Pool";
inline QString SeasonYear() { return QString::number(QDate::currentDate().year()); }

// The players' ID is their nickname; their full name is the first information field.
inline const char* const kPlayerIdCaption = "Nickname";
inline const char* const kPlayerNameCaption = "Full Name";

// Team slot 1-64: "Team 01" to "Team 64", short names "T01" to "T64" (two digits, so that no
// name is the start of another).
inline QString SeasonTeam(int slot) { return QString("Team %1").arg(slot, 2, 10, QChar('0')); }
inline QString SeasonShortName(int slot) { return QString("T%1").arg(slot, 2, 10, QChar('0')); }

// The play-in game lies in region 3; its winner takes slot 34, the region's second slot.
inline constexpr int kPlayInSlot = 34;
inline const char* const kPlayInTeams[2] = {"Alpha State", "Bravo Tech"};

inline constexpr std::array<int16_t, 6> kRoundPoints{1, 2, 3, 5, 8, 13};
inline constexpr std::array<int16_t, 6> kSeedPliers{1, 1, 2, 2, 3, 3};
inline const char* const kSeedScoringType = "Seed# x Round#";
inline constexpr int16_t kSeedScoringMethod = 1;
// Tie breaker 1 and 2 as the Options lists name them, and the codes the pool stores.
inline const char* const kTieBreakers[2] = {"Most Teams in Final Four", "Total Pts in Championship Game"};
inline constexpr std::array<int16_t, 3> kTieBreakerCodes{4, 1, 0};

}  // namespace kv::test
