#include "core/BracketState.h"

#include "core/BracketCodes.h"
#include "core/Pool.h"
#include "core/PoolDefaults.h"
#include "core/ScoringServices.h"

namespace kv {

bool NameIsExactlyBye(const FixedText<20>& name) {
    // Trailing blanks aside, the name must be "BYE" as typed: leading blanks or lower case do not count.
    QByteArrayView b(name.Data(), 20);
    qsizetype n = b.size();
    while (n > 0 && b[n - 1] == ' ') --n;
    return b.first(n) == QByteArrayView("BYE");
}

namespace {

// Whether one grid (64 winner codes) holds anything entered in the pool's first two rounds.
bool GridRecorded(const Pool& pool, const std::array<int16_t, 64>& grid) {
    const int size = pool.Setup.PoolSize;
    if (size == 4) return grid[60] != 2 || grid[61] != 2;
    if (size == 2) return grid[62] != 2;
    if (size != 64 && size != 32 && size != 16 && size != 8) return false;
    const int first = PoolFirstGame(size);
    const int games = size / 2;
    const int perRegion = games / 4;
    for (int j = 0; j < games; ++j) {
        int region = j / perRegion + 1;
        if (GetPickKind(pool, grid[first - 1 + j], region) == PickKind::Pick) return true;
    }
    const int second = first + games;
    const int undecided = size == 8 ? 2 : 16;
    for (int g = second; g < second + games / 2; ++g) {
        if (grid[g - 1] != undecided) return true;
    }
    return false;
}

// Takes the "Pick Breakdown" column (field 8) out of a positional column layout.
void RemovePickBreakdown(ColumnLayoutFields& g) {
    constexpr int kField = 8;
    const int position = g.Position[kField - 1];
    if (position <= 0) return;
    const int width = g.Width[kField - 1];
    if (g.Position[1] > 0) {
        g.Width[1] = static_cast<int16_t>(g.Width[1] + width);
    } else {
        // Without the player identifier column the width goes to the first shown column, so that
        // the shown widths still add up to the same total.
        int best = -1;
        for (int r = 0; r < 40; ++r) {
            if (r == kField - 1 || g.Position[r] <= 0) continue;
            if (best < 0 || g.Position[r] < g.Position[best]) best = r;
        }
        if (best >= 0) g.Width[best] = static_cast<int16_t>(g.Width[best] + width);
    }
    for (int r = 0; r < 40; ++r) {
        if (g.Position[r] > position) --g.Position[r];
    }
    g.Position[kField - 1] = 0;
    g.Width[kField - 1] = 0;
}

}  // namespace

QString PickKindText(PickKind kind) {
    switch (kind) {
        case PickKind::NoPick:
            return QStringLiteral("NOPICK");
        case PickKind::Bye:
            return QStringLiteral("BYE");
        case PickKind::Pick:
            return QStringLiteral("PICK");
    }
    return {};
}

PickKind GetPickKind(const Pool& pool, int code, int& region) {
    if (code == kRegionalUndecided) return PickKind::NoPick;
    const int base = FirstSlotOfRegion(region);
    if (!base || code < 0 || code >= kRegionalUndecided) return PickKind::NoPick;
    region = base;
    return IsByeGame(pool, code + base) ? PickKind::Bye : PickKind::Pick;
}

bool IsByeGame(const Pool& pool, int slot) {
    const int size = pool.Setup.PoolSize;
    if (size != 64 && size != 32 && size != 16 && size != 8) return false;
    if (slot < 1 || slot > 64) return false;
    const int s = 64 / size;
    const int offset = (slot - 1) % (2 * s);
    int first = 0;
    if (offset == 0)
        first = slot;
    else if (offset == s)
        first = slot - s;
    else
        return false;
    const auto& names = pool.Pairings.TeamNames;
    return NameIsExactlyBye(names[first - 1]) || NameIsExactlyBye(names[first - 1 + s]);
}

bool PicksOrResultsRecorded(const Pool& pool) {
    if (GridRecorded(pool, pool.Pairings.GameResults)) return true;
    if (GridRecorded(pool, pool.Setup.DefaultPicks)) return true;
    const PlayerTable& players = pool.Players;
    for (int p = 1; p <= players.PlayerCount && p <= players.Rows(); ++p) {
        if (GridRecorded(pool, players.Picks[p])) return true;
    }
    return false;
}

QString GetTeamEntryStatus(const Pool& pool) {
    const int size = pool.Setup.PoolSize;
    bool allEntered = true, teamFound = false, byeFound = false;
    const auto visit = [&](int slot) {
        const QString name = pool.Pairings.TeamNames[slot - 1].Trimmed();
        if (name.isEmpty())
            allEntered = false;
        else if (name.toUpper() == "BYE")
            byeFound = true;
        else
            teamFound = true;
    };
    // The compact slots of the pool: every 64/size-th slot.
    int step = 32;
    if (size >= 4) step = 16;
    if (size >= 8) step = 8;
    if (size >= 16) step = 4;
    if (size >= 32) step = 2;
    if (size >= 64) step = 1;
    for (int slot = 1; slot <= 64; slot += step) visit(slot);
    if (allEntered) return "ALL";
    if (teamFound) return "SOME";
    if (byeFound) return "NONE-BYES";
    return "NONE";
}

void ResetBracketForSize(Pool& pool, int newSize, int oldSize, int keepPlayersPicks, int setupSize) {
    const int b = PoolFirstBoardRound(newSize);
    if (b == 0) return;
    SetupRecord& setup = pool.Setup;
    ReportRecord& report = pool.Report;
    auto& results = pool.Pairings.GameResults;

    // 1. Games before the pool's first round are won by the compact slot of their block.
    for (int g = 1; g <= 62; ++g) {
        const int round = BoardRoundOfGame(g);
        const int index = GameIndexInRound(g);
        int value = UndecidedCode(g);
        if (round < b) {
            // Position of the block's first slot within its region.
            const int perRegion = round <= 4 ? GamesInBoardRound(round) / 4 : 1;
            const int blockWidth = 16 / perRegion;  // region positions a game of this round spans
            value = round <= 4 ? (index % perRegion) * blockWidth : 0;
        }
        results[g - 1] = static_cast<int16_t>(value);
    }

    // 2. Region names; a pool of 2 plays region 1 against region 3.
    if (newSize == 2) {
        setup.RegionNames[0].Set("Region1");
        setup.RegionNames[1].Set("N/A");
        setup.RegionNames[2].Set("Region2");
        setup.RegionNames[3].Set("N/A");
    } else {
        for (int r = 0; r < 4; ++r) setup.RegionNames[r].Set("Region" + QString::number(r + 1));
    }

    // 3, 4. Default picks and (unless kept) every player's picks follow the results.
    for (int g = 0; g < 62; ++g) setup.DefaultPicks[g] = results[g];
    if (keepPlayersPicks == 0) {
        PlayerTable& players = pool.Players;
        for (int p = 1; p <= players.PlayerCount && p <= players.Rows(); ++p) {
            for (int g = 0; g < 62; ++g) players.Picks[p][g] = results[g];
        }
    }

    // 5. Standings sort keys of rounds the pool no longer has.
    for (int column = 7; column <= 5 + b; ++column) RemoveSortKey(report, column);

    // 6. A 2-team setup has no pick breakdown in the standings and scenario reports.
    if (setupSize == 2) {
        for (int k : {1, 2, 3, 8}) RemovePickBreakdown(report.ColumnLayout[k]);
    }

    // 7. Summary sort codes of rounds the pool lacks fall back to team name ascending.
    if (report.SummarySortCode >= 3 && report.SummarySortCode <= 2 * b) report.SummarySortCode = 1;

    // 8, 9. Tournament summary and player summary layouts for the pool's rounds.
    SetSummaryLayoutsForSize(report, newSize);

    // 10. Round widths of both printed bracket layouts.
    auto& paper = report.PaperLayout;
    // A smaller pool keeps the old first round's width for its own first round.
    const auto shrink = [&](auto& widths) {
        const int16_t firstWidth = widths[PoolFirstBoardRound(oldSize) > 0 ? PoolFirstBoardRound(oldSize) - 1 : 0];
        for (int r = 1; r < b; ++r) widths[r - 1] = 0;
        widths[b - 1] = firstWidth;
    };
    if (newSize < oldSize) {
        shrink(paper.SingleSidedWidths);
        shrink(paper.DualSidedWidths);
    } else {
        SetPaperRoundWidthsForSize(paper, newSize);
    }

    // 11. Rounds picked at a time cannot exceed the rounds left.
    if (setup.RoundsAtATime > 6 - b) setup.RoundsAtATime = static_cast<int16_t>(6 - b);
}

}  // namespace kv
