/*
 * Resolves the bracket's winner codes to team slots and names, and writes regional winners into
 * the results, default-picks and players' grids. It also builds the captions and game codes that
 * reports print. SlotOfPick is the core. Regional areas map a code straight to a slot, while the
 * semifinal and final areas read the chosen grid's regional-final codes. So captions and champion
 * lookups depend on that grid already holding decided regional finals. The team-name loaders write
 * into caller-owned TeamLookupBuffers instead of returning values.
 */
#include "core/BracketLookups.h"

#include "core/PairingsRecord.h"
#include "core/Pool.h"
#include "core/SetupRecord.h"

namespace kv {

namespace {

// Only trailing blanks are removed; leading blanks of the fixed-width text stay.
template <std::size_t N>
QString RightTrimmed(const FixedText<N>& text) {
    QString s = text.Text();
    qsizetype end = s.size();
    while (end > 0 && s.at(end - 1) == QLatin1Char(' ')) --end;
    s.truncate(end);
    return s;
}

// Blanks only, the way record text has always been trimmed.
QString TrimBlanks(const QString& text) {
    // Only the blank character is stripped, not tabs or other white space.
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == QLatin1Char(' ')) ++first;
    while (last > first && text.at(last - 1) == QLatin1Char(' ')) --last;
    return text.mid(first, last - first);
}

using Grid = std::array<int16_t, 64>;

// The grid whose sides areas 5-13 resolve; null when the selected player is not in the table.
const Grid* GridOfArea(const Pool& pool, int area, int selectedPlayer) {
    // Picks is indexed by the player number itself, so the player must lie within both PlayerCount
    // and the table's rows.
    if (area >= kAreaPicksSemifinal1 && area <= kAreaPicksFinal) {
        if (selectedPlayer < 1 || selectedPlayer > pool.Players.PlayerCount || selectedPlayer > pool.Players.Rows())
            return nullptr;
        return &pool.Players.Picks[selectedPlayer];
    }
    if (area >= kAreaResultsSemifinal1 && area <= kAreaResultsFinal) return &pool.Pairings.GameResults;
    if (area >= kAreaDefaultSemifinal1 && area <= kAreaDefaultFinal) return &pool.Setup.DefaultPicks;
    return nullptr;
}

// Slot index of the champion of the region whose final is `game` (57-60) in the grid.
int RegionalChampion(const Grid& grid, int game) {
    // The regional final holds a position 0-15: game 59 (region 3) with code 5 gives slot index 32
    // + 5 = 37.
    const int position = grid[game - 1];
    if (position < 0 || position >= kRegionalUndecided) return kNoTeamIndex;
    return kSlotsPerRegion * (RegionOfGame(game) - 1) + position;
}

}  // namespace

void LoadGameCodes(int poolSize, GameCodes& codes) {
    const int firstRound = PoolFirstBoardRound(poolSize);
    // An unknown size returns before anything is written.
    if (!firstRound) return;
    const int firstGame = PoolFirstGame(poolSize);
    for (int game = 1; game <= kGameCount; ++game) {
        if (game < firstGame) {
            codes[game - 1].Clear();
            continue;
        }
        const int round = BoardRoundOfGame(game);
        // Rounds and games count from the pool's first round: in a 16-team pool (first round 3),
        // game 50 becomes R1G2 and game 61 becomes R3G1.
        codes[game - 1].Set(QStringLiteral("R%1G%2").arg(round - firstRound + 1).arg(GameIndexInRound(game) + 1));
    }
    codes[kTieBreakerEntry - 1].Set(QStringLiteral("Tie"));
}

void SetGameWinner(Pool& pool, int target, int player, int game, int code) {
    // Games 61-63 are never written here.
    if (!IsRegionalGame(game)) return;
    const auto value = static_cast<int16_t>(code);
    if (target == kWinnerAllGrids || target == kWinnerResults) pool.Pairings.GameResults[game - 1] = value;
    if (target == kWinnerAllGrids || target == kWinnerDefaultPicks) pool.Setup.DefaultPicks[game - 1] = value;
    // Targets 2 and 3, and any unknown target, end here.
    if (target != kWinnerAllGrids && target != kWinnerPlayers) return;
    if (player == 0) {
        // Player 0 writes every player's row, stopping at whichever of PlayerCount and Rows is
        // smaller.
        for (int p = 1; p <= pool.Players.PlayerCount && p <= pool.Players.Rows(); ++p)
            pool.Players.Picks[p][game - 1] = value;
    } else if (player >= 1 && player <= pool.Players.PlayerCount && player <= pool.Players.Rows()) {
        pool.Players.Picks[player][game - 1] = value;
    }
}

int SlotOfPick(const Pool& pool, int code, int area, int selectedPlayer) {
    if (code == kRegionalUndecided) return kNoTeamIndex;
    if (area >= kAreaRegion1 && area <= kAreaRegion4) {
        if (code < 0 || code >= kRegionalUndecided) return kNoTeamIndex;
        return kSlotsPerRegion * (area - 1) + code;
    }
    const Grid* grid = GridOfArea(pool, area, selectedPlayer);
    if (!grid || (code != 0 && code != 1)) return kNoTeamIndex;
    // Areas come in threes per grid: game 61, game 62, the final.
    const int which = (area - kAreaPicksSemifinal1) % 3;
    // Area 5, 8 or 11 gives which 0 (game 61); 6, 9 or 12 gives 1 (game 62); and 7, 10 or 13 gives
    // 2 (the final).
    if (which == 0) return RegionalChampion(*grid, code == 0 ? 57 : 58);
    if (which == 1) return RegionalChampion(*grid, code == 0 ? 59 : 60);
    // The final's side 0 is game 61's winner: game 61's code 0 picks region 1's champion (game 57)
    // and code 1 picks region 2's (game 58). Side 1 does the same through game 62.
    if (code == 0) return RegionalChampion(*grid, (*grid)[kSemifinal1 - 1] != 0 ? 58 : 57);
    return RegionalChampion(*grid, (*grid)[kSemifinal2 - 1] != 0 ? 60 : 59);
}

QString TeamNameOfSlot(const PairingsRecord& pairings, int n) {
    if (n < 0 || n >= kSlotCount) return {};
    return pairings.TeamNames[n].Text();
}

void LoadTeamName(const PairingsRecord& pairings, int slot, TeamLookupBuffers& buffers) {
    if (slot < 1 || slot > kSlotCount) return;
    // The slot here is 1-based, unlike the 0-based slot index that TeamNameOfSlot takes.
    buffers.SlotNameBuffer = pairings.TeamNames[slot - 1];
}

void LoadRegionTeam(const PairingsRecord& pairings, int region, int position, TeamLookupBuffers& buffers) {
    // Cleared first so that an invalid region or position leaves the buffer blank.
    buffers.TeamNameBuffer.Clear();
    const int slot = SlotOfPosition(region, position);
    if (!slot) return;
    buffers.TeamNameBuffer = pairings.TeamNames[slot - 1];
    ++buffers.SlotPickCounts[slot - 1];
}

QString PickedGameCaption(const Pool& pool, int game, int area, int code1, int code2) {
    int area1 = area;
    int area2 = area;
    if (area == kAreaPicksSemifinal1) {
        // For a semifinal, each feeding regional final's code is resolved in its own region: area
        // 5 reads code1 in region 1 and code2 in region 2.
        area1 = 1;
        area2 = 2;
    } else if (area == kAreaPicksSemifinal2) {
        area1 = 3;
        area2 = 4;
    } else if (area == kAreaPicksFinal) {
        // The final's two codes are resolved as the semifinal sides of GameResults, not of any
        // player's picks.
        area1 = kAreaResultsSemifinal1;
        area2 = kAreaResultsSemifinal2;
    } else if (area < kAreaRegion1 || area > kAreaRegion4) {
        // Areas 8-13 and any unknown area map to 0, which names no team, so the caption falls back
        // to Result<game>.
        area1 = area2 = 0;  // names no team
    }
    const int slot1 = SlotOfPick(pool, code1, area1);
    const int slot2 = SlotOfPick(pool, code2, area2);
    if (slot1 == kNoTeamIndex || slot2 == kNoTeamIndex) return QStringLiteral("Result%1").arg(game);
    return TrimBlanks(TeamNameOfSlot(pool.Pairings, slot1)) + QLatin1Char('/') +
           TrimBlanks(TeamNameOfSlot(pool.Pairings, slot2));
}

QString ResultCaption(int game, const QString& team1, const QString& team2) {
    const QString a = TrimBlanks(team1);
    const QString b = TrimBlanks(team2);
    if (a.isEmpty() || b.isEmpty()) return QStringLiteral("Result%1").arg(game);
    return a + QLatin1Char('/') + b;
}

QString GameCaption(int game, const QString& team1, const QString& team2) {
    const QString a = TrimBlanks(team1);
    const QString b = TrimBlanks(team2);
    if (a.isEmpty() || b.isEmpty()) return QStringLiteral("Game%1").arg(game);
    return a + QStringLiteral(" vs ") + b;
}

QString PlayInCaption(const PairingsRecord& pairings) {
    return PlayInCaption(pairings.PlayInTeams[0], pairings.PlayInTeams[1]);
}

QString PlayInCaption(const PlayInTeamFields& first, const PlayInTeamFields& second) {
    const QString short1 = RightTrimmed(first.Abbreviation);
    const QString short2 = RightTrimmed(second.Abbreviation);
    // Short names are used only when both exist; otherwise the full names are used, cut to four
    // characters each.
    if (!short1.isEmpty() && !short2.isEmpty()) return short1 + QLatin1Char('/') + short2;
    const QString name1 = RightTrimmed(first.Name);
    const QString name2 = RightTrimmed(second.Name);
    if (!name1.isEmpty() && !name2.isEmpty()) return name1.left(4) + QLatin1Char('/') + name2.left(4);
    return QStringLiteral("64/65 Winner");
}

QVariant SeedText(const PairingsRecord& pairings, int slot, bool parenthesised, bool trailingBlank, bool display) {
    if (slot == kPlayInSlot) return QVariant(999);
    const int seed = slot >= 1 && slot <= kSlotCount ? pairings.TeamSeeds[slot - 1] : 0;
    const QString text = seed == 0 ? QString() : QString::number(seed);
    // For sorting, a seeded slot gives its seed as text and an unseeded one gives the number 999.
    if (!display) return text.isEmpty() ? QVariant(999) : QVariant(text);
    if (parenthesised && !text.isEmpty())
        return QVariant(QLatin1Char('(') + text + QLatin1Char(')') + (trailingBlank ? QStringLiteral(" ") : QString()));
    return QVariant(text);
}

int LastPickRound(const SetupRecord& setup) {
    if (!setup.EntryStyle.Is("Y")) return kBoardRounds;
    const int first = PoolFirstBoardRound(setup.PoolSize);
    // A 16-team pool picking two rounds at a time may pick through board round 3 + 2 = 5.
    return first ? first + setup.RoundsAtATime : 0;
}

QString RegionWord(int templateID) {
    return templateID >= 100 ? QStringLiteral("Quadrant") : QStringLiteral("Region");
}

bool HasTeamShortNames(const PairingsRecord& pairings) {
    for (const auto& name : pairings.TeamAbbreviations)
        if (!name.IsBlank()) return true;
    return false;
}

}  // namespace kv
