/*
 * Moves the 64 team slots between the pairings record and the Pairings window's editable strings:
 * FromPairings fills the window and ToPairings writes it back. Seeds travel as text, with 0 shown
 * as blank, and bye names are written back in one spelling.
 */
#include "setup/PairingsCopy.h"

#include "core/Interface.h"
#include "core/PairingsRecord.h"
#include "setup/ByeSlots.h"

namespace kv {

PairingsWorkingCopy PairingsWorkingCopy::FromPairings(const PairingsRecord& p) {
    PairingsWorkingCopy copy;
    for (int k = 0; k < 64; ++k) {
        PairingsRow& row = copy.Slots[k];
        row.Team = RightTrimmed(p.TeamNames[k].Text());
        row.ShortName = RightTrimmed(p.TeamAbbreviations[k].Text());
        // A seed of 0 shows as blank, and ToPairings turns blank back into 0 because toInt fails
        // on an empty string.
        row.Seed = p.TeamSeeds[k] == 0 ? QString() : QString::number(p.TeamSeeds[k]);
        row.Wins = RightTrimmed(p.TeamWins[k].Text());
        row.Losses = RightTrimmed(p.TeamLosses[k].Text());
        row.Ties = RightTrimmed(p.TeamTies[k].Text());
    }
    return copy;
}

void PairingsWorkingCopy::ToPairings(PairingsRecord& p) const {
    for (int k = 0; k < 64; ++k) {
        const PairingsRow& row = Slots[k];
        // Any text IsByeText accepts is stored as exactly "BYE".
        p.TeamNames[k].Set(IsByeText(row.Team) ? QStringLiteral("BYE") : row.Team);
        p.TeamAbbreviations[k].Set(row.ShortName);
        p.TeamWins[k].Set(row.Wins);
        p.TeamLosses[k].Set(row.Losses);
        p.TeamTies[k].Set(row.Ties);
        bool ok = false;
        const int seed = row.Seed.trimmed().toInt(&ok);
        // A text that is not a whole number, such as "12a", or one outside the 16-bit range, such
        // as "40000", stores 0.
        p.TeamSeeds[k] = static_cast<int16_t>(ok && seed >= -32768 && seed <= 32767 ? seed : 0);
    }
}

std::array<QString, 64> PairingsWorkingCopy::TeamNames() const {
    std::array<QString, 64> names;
    for (int k = 0; k < 64; ++k) names[k] = Slots[k].Team;
    return names;
}

PlayInTeamTexts PairingsWorkingCopy::SlotTexts(int slot) const {
    // Slot is 1-based, so slot 1 reads Slots[0].
    const PairingsRow& row = Slots[static_cast<std::size_t>(slot - 1)];
    return {RightTrimmed(row.Team), RightTrimmed(row.ShortName), RightTrimmed(row.Wins), RightTrimmed(row.Losses),
            RightTrimmed(row.Ties)};
}

}  // namespace kv
