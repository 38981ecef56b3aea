/*
 * Upgrades pairings and player records read from an older pool file to the current layout.
 * Pairings conversion clears what each older version lacked and restores standard seeds. For a
 * pool of other than 64 teams it also folds the bracket and results through the mini-pool helpers.
 * Player conversion reads a pre-7 record through PlayerRecordV6 and fills the later fields. For a
 * small pool it copies game results into the picks, taking those results from the pairings it is
 * given.
 */
#include "upgrade/RecordConversion.h"

#include <utility>

#include "core/MiniPoolFolding.h"
#include "upgrade/PlayerRecordV6.h"

namespace kv::upgrade {

namespace {

void BlankPlayInTeam(PlayInTeamFields& team) {
    team.Name.Clear();
    team.Abbreviation.Clear();
    team.Wins.Clear();
    team.Losses.Clear();
}

}  // namespace

int StandardSeed(int position) {
    static constexpr int kSeeds[16] = {1, 16, 8, 9, 5, 12, 4, 13, 6, 11, 3, 14, 7, 10, 2, 15};
    // Positions outside 1 to 16 give 0; for example, position 2 gives 16 and position 15 gives 2.
    return position >= 1 && position <= 16 ? kSeeds[position - 1] : 0;
}

void ConvertPairingsRecord(PairingsRecord& pairings, SetupRecord& setup, int inputVersion) {
    const int v = inputVersion;
    // The version tests are cumulative: a version-4 file takes this clearing, the play-in clearing
    // and every step below.
    if (v < 5) {
        for (auto& side : pairings.GameScores)
            for (auto& score : side) score.Clear();
    }
    if (v < 6) {
        for (auto& team : pairings.PlayInTeams) BlankPlayInTeam(team);
        pairings.PlayInWinner = 0;
    }
    // Only inputs before version 7 go on to the swap, reseeding and folding.
    if (v >= 7) return;
    if (v == 6) {
        // Read through the current table, a version-6 team's wins sit where its losses are now.
        for (auto& team : pairings.PlayInTeams) std::swap(team.Wins, team.Losses);
    }
    // Example: slot 18 gives (17 % 16) + 1 = 2, which is seed 16. Every block of 16 slots repeats
    // the same seed order.
    for (int slot = 1; slot <= 64; ++slot)
        pairings.TeamSeeds[slot - 1] = static_cast<int16_t>(StandardSeed((slot - 1) % 16 + 1));
    for (auto& ties : pairings.TeamTies) ties.Clear();
    for (auto& team : pairings.PlayInTeams) team.Ties.Clear();

    const int size = setup.PoolSize;
    if (size != 64) {
        FoldBracketForMiniPool(pairings, size);
        PresetByeResults(pairings, setup, size);
        FoldResults(pairings, setup, size);
    }
}

PlayerRecord ConvertPlayerRecord(QByteArrayView record, int inputVersion, const SetupRecord& setup,
                                 const PairingsRecord& pairings, bool convertPicks) {
    const int v = inputVersion;
    const int size = setup.PoolSize;
    PlayerRecord out;
    if (v >= 7) {
        out.Read(record);
    } else {
        PlayerRecordV6 old;
        old.Read(record);
        // Files before version 4 had no such flags, so fixed values are put in: "N" for info 4 and
        // 5, "Y" for route mail.
        if (v < 4) {
            old.PlayerInfo4.Set("N");
            old.PlayerInfo5.Set("N");
            old.RouteMail.Set("Y");
        }
        // Before version 5, player information 3 sat in the 30-byte field. It moves to the 50-byte
        // field, and the old spot is blanked before being copied into Reserved280.
        if (v < 5) {
            CopyText(old.PlayerInfo3, old.OldPlayerInfo3);
            old.OldPlayerInfo3.Clear();
        }
        CopyText(out.PlayerID, old.PlayerID);
        CopyText(out.PlayerInfo1, old.PlayerInfo1);
        CopyText(out.PlayerInfo2, old.PlayerInfo2);
        out.Picks = old.Picks;
        out.Reserved279 = old.Reserved189;
        out.Reserved280 = old.OldPlayerInfo3;
        out.PlayerInfo4 = old.PlayerInfo4;
        out.PlayerInfo5 = old.PlayerInfo5;
        out.RouteMail = old.RouteMail;
        out.PlayerInfo3 = old.PlayerInfo3;
        if (size != 64) {
            CopyResultsToPicks(pairings.GameResults, out.Picks, size);
            FoldPlayerPicks(out.Picks, size);
        }
        out.PointAdjustments = {0, 0, 0};
        out.CarriedPoints = {0, 0, 0};
        out.CarriedCorrectPicks = {0, 0, 0, 0, 0};
    }
    // This runs for every input version, the current one included.
    if (!convertPicks) ResetPlayerPicks(pairings.GameResults, size, out.Picks);
    return out;
}

}  // namespace kv::upgrade
