/*
 * Counts how the players' picks spread over the 64 slots and traces one player's picks to short
 * names. CountPickDistribution names every slot, then runs each player's 63 game picks through the
 * round counters. Regional picks are team codes within a region. Semifinal and final entries hold
 * a side, 0 or 1, so CountLaterRoundPicks and TracePlayerPicks follow them back to the regional
 * final they point at.
 */
#include "reports/PickDistribution.h"

#include <algorithm>

#include "core/BracketCodes.h"
#include "core/BracketLookups.h"
#include "core/Interface.h"
#include "core/Pool.h"

namespace kv {

namespace {

using Picks = std::array<int16_t, 64>;

// Row (region - 1) x 16 + position + 1 gets that slot's name.
void LoadDistributionTeam(const Pool& pool, int region, int position, PickDistribution& d) {
    // Region 3, position 4 gives slot 2 x 16 + 4 + 1 = 37. It is stored at index 36, the same
    // index the pairings lookup takes.
    const int slot = (region - 1) * kSlotsPerRegion + position + 1;
    d.DistributionTeams[static_cast<std::size_t>(slot - 1)] = TeamNameOfSlot(pool.Pairings, slot - 1);
}

// A code is the team's position in the game's region; a negative code, or one from
// kRegionalUndecided up, counts nothing. Code 5 in a region-2 game adds one to slot 16 + 5 + 1 =
// 22.
void CountRegionalGame(const Picks& picks, int game, int round, PickDistribution& d) {
    const int code = picks[static_cast<std::size_t>(game - 1)];
    if (code < 0 || code >= kRegionalUndecided) return;
    const int slot = (RegionOfGame(game) - 1) * kSlotsPerRegion + code + 1;
    ++d.RoundPickCounts[static_cast<std::size_t>(round - 1)][static_cast<std::size_t>(slot - 1)];
}

void CountRound1Picks(const Picks& picks, PickDistribution& d) {
    for (int g = 1; g <= 32; ++g) CountRegionalGame(picks, g, 1, d);
}

void CountRound2Picks(const Picks& picks, PickDistribution& d) {
    for (int g = 33; g <= 48; ++g) CountRegionalGame(picks, g, 2, d);
}

void CountRound3Picks(const Picks& picks, PickDistribution& d) {
    for (int g = 49; g <= 56; ++g) CountRegionalGame(picks, g, 3, d);
}

// Games 57-60, then the semifinal sides and the final through them.
void CountLaterRoundPicks(const Picks& picks, PickDistribution& d) {
    for (int g = 57; g <= kLastRegionalGame; ++g) CountRegionalGame(picks, g, 4, d);
    const int final = picks[kFinalGame - 1];
    // The slot of a semifinal side: the regional champion the player picked there, or 0 when that
    // regional final is undecided (then the side names no team).
    const auto sideSlot = [&](int regionalFinal) {
        const int code = picks[static_cast<std::size_t>(regionalFinal - 1)];
        if (code < 0 || code >= kRegionalUndecided) return 0;
        return (RegionOfGame(regionalFinal) - 1) * kSlotsPerRegion + code + 1;
    };
    // Pick 0 or 1 selects regional final firstFinal + pick. Its champion reached the final (round
    // 5), and is champion (round 6) when the final's pick equals finalSide. Semifinal 1 with pick
    // 1 reads game 58, and a final pick of 0 then gives that slot both counts.
    const auto countSide = [&](int semifinal, int firstFinal, int finalSide) {
        const int pick = picks[static_cast<std::size_t>(semifinal - 1)];
        if (pick != 0 && pick != 1) return;
        const int slot = sideSlot(firstFinal + pick);
        if (slot == 0) return;
        ++d.RoundPickCounts[4][static_cast<std::size_t>(slot - 1)];
        if (final == finalSide) ++d.RoundPickCounts[5][static_cast<std::size_t>(slot - 1)];
    };
    countSide(kSemifinal1, 57, 0);
    countSide(kSemifinal2, 59, 1);
}

}  // namespace

PickDistribution CountPickDistribution(const Pool& pool) {
    PickDistribution d;
    for (int region = 1; region <= kRegionCount; ++region)
        for (int position = 0; position < kSlotsPerRegion; ++position) LoadDistributionTeam(pool, region, position, d);
    // The smaller of the stated count and the table's rows, read from row 1, so a count larger
    // than the table reads no row past its end.
    const int players = std::min(pool.Players.PlayerCount, pool.Players.Rows());
    for (int p = 1; p <= players; ++p) {
        const Picks& picks = pool.Players.Picks[p];
        CountRound1Picks(picks, d);
        CountRound2Picks(picks, d);
        CountRound3Picks(picks, d);
        CountLaterRoundPicks(picks, d);
    }
    return d;
}

RegionTeamList LoadRegionTeams(const PairingsRecord& pairings) {
    RegionTeamList teams;
    // Each name is padded or cut to exactly 20 characters; entry 16 of each region is never set
    // and stays an empty string.
    for (int r = 0; r < kRegionCount; ++r)
        for (int p = 0; p < kSlotsPerRegion; ++p)
            teams[static_cast<std::size_t>(r)][static_cast<std::size_t>(p)] =
                pairings.TeamAbbreviations[static_cast<std::size_t>(r * kSlotsPerRegion + p)].Text().leftJustified(
                    20, QLatin1Char(' '), true);
    return teams;
}

TracedPlayer TracePlayerPicks(const Pool& pool, const RegionTeamList& regionTeams, int player) {
    TracedPlayer t;
    t.TracedPicks.fill(QStringLiteral("   "));
    // A row outside the table leaves 63 blank entries, an empty ID and an empty tie breaker.
    if (player < 1 || player > std::min(pool.Players.PlayerCount, pool.Players.Rows())) return t;
    const Picks& picks = pool.Players.Picks[player];
    t.TracedPlayerID = RightTrimmed(pool.Players.PlayerID[player].Text());
    const auto entry = [&](int region, int code) {
        // The first three characters of the padded name make the cell; the undecided entry is
        // empty and so gives three blanks.
        if (code < 0 || code > kRegionalUndecided) return QStringLiteral("   ");
        return regionTeams[static_cast<std::size_t>(region - 1)][static_cast<std::size_t>(code)]
            .left(3)
            .leftJustified(3, QLatin1Char(' '));
    };
    for (int g = 1; g <= kLastRegionalGame; ++g)
        t.TracedPicks[static_cast<std::size_t>(g - 1)] = entry(RegionOfGame(g), picks[static_cast<std::size_t>(g - 1)]);
    // A pick of 0 or 1 copies the entry already traced for game first + pick, so the semifinals
    // must be traced before the final. The final's pick 1 reads the entry after kSemifinal1's, the
    // second semifinal's.
    const auto side = [&](int game, int first) {
        const int pick = picks[static_cast<std::size_t>(game - 1)];
        if (pick != 0 && pick != 1) return QStringLiteral("   ");
        return t.TracedPicks[static_cast<std::size_t>(first + pick - 1)];
    };
    t.TracedPicks[kSemifinal1 - 1] = side(kSemifinal1, 57);
    t.TracedPicks[kSemifinal2 - 1] = side(kSemifinal2, 59);
    t.TracedPicks[kFinalGame - 1] = side(kFinalGame, kSemifinal1);
    const auto& tb = pool.Setup.TieBreakers;
    t.TracedTieBreaker = (tb[0] == 1 || tb[1] == 1 || tb[2] == 1) ? QString::number(picks[kTieBreakerEntry - 1])
                                                                   : QStringLiteral("0");
    return t;
}

}  // namespace kv
