/*
 * Converts play-in team texts between the window's strings and the stored fields, right-trimming
 * in both directions, and writes the play-in game into the pool. The slot that gets the winner
 * follows from the region text alone through PlayInSlot, which is shared by the store, the winner
 * and the team-count code. StorePlayInGame sets the region and the winner before ApplyPlayInWinner
 * reads them.
 */
#include "setup/PlayIn.h"

#include "core/BracketLookups.h"
#include "core/Interface.h"
#include "core/Pool.h"

namespace kv {

namespace {

PlayInTeamFields ToFields(const PlayInTeamTexts& t) {
    PlayInTeamFields f;
    f.Name.Set(RightTrimmed(t.Name));
    f.Abbreviation.Set(RightTrimmed(t.ShortName));
    f.Wins.Set(RightTrimmed(t.Wins));
    f.Losses.Set(RightTrimmed(t.Losses));
    f.Ties.Set(RightTrimmed(t.Ties));
    return f;
}

PlayInTeamTexts ToTexts(const PlayInTeamFields& f) {
    return {RightTrimmed(f.Name.Text()), RightTrimmed(f.Abbreviation.Text()), RightTrimmed(f.Wins.Text()),
            RightTrimmed(f.Losses.Text()), RightTrimmed(f.Ties.Text())};
}

}  // namespace

// Each region spans 16 slots and its winner lands in the region's second slot; for example, region
// 3 gives 32 + 2 = 34.
int PlayInSlot(const QString& playInRegion) {
    const QString r = playInRegion.trimmed();
    if (r == "1") return 2;
    if (r == "2") return 18;
    if (r == "3") return 34;
    if (r == "4") return 50;
    return 0;
}

QString PlayInRowCaption(const PlayInTeamTexts& team64, const PlayInTeamTexts& team65) {
    return PlayInCaption(ToFields(team64), ToFields(team65));
}

PlayInTeamTexts PlayInWinnerRow(int playInWinner, const PlayInTeamTexts& team64, const PlayInTeamTexts& team65) {
    // A round trip through the stored fields trims the texts the same way they are stored.
    if (playInWinner == 64) return ToTexts(ToFields(team64));
    if (playInWinner == 65) return ToTexts(ToFields(team65));
    // For an undecided game (or any other winner value), the caption of both teams takes the
    // name's place.
    return {PlayInRowCaption(team64, team65), QStringLiteral("16?"), QStringLiteral("??"), QStringLiteral("??"),
            QStringLiteral("??")};
}

void StorePlayInGame(Pool& pool, const QString& playInRegion, int playInWinner, const PlayInTeamTexts& team64,
                     const PlayInTeamTexts& team65) {
    pool.Setup.PlayInRegion.Set(playInRegion);
    // A winner other than 64 or 65 is stored as 0, undecided.
    pool.Pairings.PlayInWinner = static_cast<int16_t>(playInWinner == 64 || playInWinner == 65 ? playInWinner : 0);
    pool.Pairings.PlayInTeams[0] = ToFields(team64);
    pool.Pairings.PlayInTeams[1] = ToFields(team65);
    // With region "0", the slot keeps its own texts.
    if (!pool.Setup.PlayInRegion.Is("0")) ApplyPlayInWinner(pool);
}

void MatchTeamCountToPlayIn(SetupRecord& setup) {
    // For example, 65 teams with region "0" become 64, and 64 teams with region "2" become 65. A
    // pool of 63 teams keeps its number.
    if (setup.PoolSize == 64 && setup.TourneySize >= 64)
        setup.TourneySize = static_cast<int16_t>(PlayInSlot(setup.PlayInRegion.Trimmed()) == 0 ? 64 : 65);
}

void ApplyPlayInWinner(Pool& pool) {
    const int slot = PlayInSlot(pool.Setup.PlayInRegion.Trimmed());
    if (slot == 0) return;
    PairingsRecord& p = pool.Pairings;
    const PlayInTeamTexts source =
        PlayInWinnerRow(p.PlayInWinner, ToTexts(p.PlayInTeams[0]), ToTexts(p.PlayInTeams[1]));
    // Only the five texts are replaced; the seed of the slot stays.
    p.TeamNames[slot - 1].Set(source.Name);
    p.TeamWins[slot - 1].Set(source.Wins);
    p.TeamLosses[slot - 1].Set(source.Losses);
    p.TeamTies[slot - 1].Set(source.Ties);
    p.TeamAbbreviations[slot - 1].Set(source.ShortName);
}

}  // namespace kv
