#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

#include "FakeUserInterface.h"
#include "core/AppContext.h"
#include "core/PoolFile.h"
#include "core/PoolImage.h"

namespace kv::test {

inline const char* const kFileRegions[4] = {"East", "Midwest", "South", "West"};

// Fills a pool as a bracket file would hold it, every part telling slot and region apart: team
// s is "Team s" with short name "Tss", seed (s - 1) % 16 + 1 and record s-1-2; region r is
// named as kFileRegions, with location "Site r" and date "Day r"; the play-in game lies in
// region 3 and was won by its second team; game g's result is (3g) % 16 in the regions, the
// semifinals were won by sides 0 and 1 and the final by side 1; game g's scores are g + 50 and
// g + 10.
inline void FillBracket(Pool& p) {
    SetupRecord& s = p.Setup;
    PairingsRecord& q = p.Pairings;
    s.TourneySize = 65;
    for (int k = 0; k < 64; ++k) {
        const int slot = k + 1;
        q.TeamNames[k].Set(QString("Team %1").arg(slot));
        q.TeamAbbreviations[k].Set(QString("T%1").arg(slot, 2, 10, QChar('0')));
        q.TeamSeeds[k] = static_cast<int16_t>(k % 16 + 1);
        q.TeamWins[k].Set(QString::number(slot % 100));
        q.TeamLosses[k].Set("1");
        q.TeamTies[k].Set("2");
    }
    for (int r = 0; r < 4; ++r) {
        s.RegionNames[r].Set(kFileRegions[r]);
        s.RegionLocations[r].Set(QString("Site %1").arg(r + 1));
        s.RegionDates[r].Set(QString("Day %1").arg(r + 1));
    }
    s.RegionLocations[4].Set("Final Site");
    s.RegionDates[4].Set("Final Day");
    s.PlayInRegion.Set("3");
    q.PlayInTeams[0].Name.Set("Play In A");
    q.PlayInTeams[0].Abbreviation.Set("PIA");
    q.PlayInTeams[1].Name.Set("Play In B");
    q.PlayInTeams[1].Abbreviation.Set("PIB");
    q.PlayInTeams[0].Ties.Set("3");
    q.PlayInTeams[1].Ties.Set("4");
    q.PlayInWinner = 65;
    for (int g = 1; g <= 60; ++g) q.GameResults[g - 1] = static_cast<int16_t>((3 * g) % 16);
    q.GameResults[60] = 0;
    q.GameResults[61] = 1;
    q.GameResults[62] = 1;
    q.GameResults[63] = 145;
    for (int g = 1; g <= 63; ++g) {
        q.GameScores[0][g - 1].Set(QString::number(g + 50));
        q.GameScores[1][g - 1].Set(QString::number(g + 10));
    }
}

// The bytes of a bracket file made by our own writer: a new pool filled as FillBracket, then
// changed as the test needs.
inline QByteArray BracketFileBytes(const std::function<void(Pool&)>& change = {}) {
    FakeUserInterface ui;
    AppContext ctx(ui);
    NewPool(ctx);
    FillBracket(ctx.pool);
    if (change) change(ctx.pool);
    return WritePoolImage(ctx.pool);
}

}  // namespace kv::test
