#pragma once

#include <QString>

namespace kv {

struct Pool;
struct PlayInTeamFields;
struct SetupRecord;

// The texts of one play-in team as the Pairings window's rows 16 and 17 hold them.
struct PlayInTeamTexts {
    QString Name;
    QString ShortName;
    QString Wins;
    QString Losses;
    QString Ties;
};

// The TeamSlot that receives the play-in winner of region "1" to "4" (2, 18, 34, 50); 0 for
// any other region text ("0" = no play-in game).
int PlayInSlot(const QString& playInRegion);

// The caption of the undecided play-in game from the texts of rows 16 and 17 (the same rule as
// the stored teams' caption).
QString PlayInRowCaption(const PlayInTeamTexts& team64, const PlayInTeamTexts& team65);

// What row 1 of the play-in region's page shows: the winner's texts (winner 64 or 65), else the
// caption with "16?" and "??" for the record.
PlayInTeamTexts PlayInWinnerRow(int playInWinner, const PlayInTeamTexts& team64, const PlayInTeamTexts& team65);

// The Pairings window's Ok: the region, the winner (0, 64, 65) and both teams (right-trimmed)
// into the records, then ApplyPlayInWinner when there is a play-in region.
void StorePlayInGame(Pool& pool, const QString& playInRegion, int playInWinner, const PlayInTeamTexts& team64,
                     const PlayInTeamTexts& team65);

// A 64-slot pool of 64 or more teams counts the play-in game exactly while it has one: 65 teams
// with a play-in region, 64 without. Smaller pools and pools with BYEs keep their number.
void MatchTeamCountToPlayIn(SetupRecord& setup);

// Writes the play-in winner, or the caption while the game is undecided, into the region's
// second slot: name, short name, wins, losses and ties; the seed stays.
void ApplyPlayInWinner(Pool& pool);

}  // namespace kv
