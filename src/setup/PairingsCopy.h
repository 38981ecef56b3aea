#pragma once

#include <QString>
#include <array>

#include "setup/PlayIn.h"

namespace kv {

struct PairingsRecord;

// One TeamSlot as the Pairings window edits it.
struct PairingsRow {
    QString Team;       // 20 characters
    QString ShortName;  // 3
    QString Seed;       // digits, "" for no seed
    QString Wins;       // 2 each
    QString Losses;
    QString Ties;
    bool operator==(const PairingsRow&) const = default;
};

// The Pairings window's working copy of the 64 slots ([slot - 1]); the records change only when
// it is written back on Ok.
struct PairingsWorkingCopy {
    std::array<PairingsRow, 64> Slots;

    // MovePairingsToForm: every slot from the records, texts right-trimmed.
    static PairingsWorkingCopy FromPairings(const PairingsRecord& pairings);
    // MoveFormToPairings: teams ("BYE" in any case stored as "BYE"), short names, wins, losses,
    // ties and seeds (a seed that is not a whole number is stored as 0).
    void ToPairings(PairingsRecord& pairings) const;

    std::array<QString, 64> TeamNames() const;
    // TeamSlot `slot` (1-64) as a page row shows it: name, short name, wins, losses and ties,
    // right-trimmed.
    PlayInTeamTexts SlotTexts(int slot) const;

    bool operator==(const PairingsWorkingCopy&) const = default;
};

// The first TeamSlot of region page 1-4: 1, 17, 33, 49.
inline int RegionFirstSlot(int region) { return 16 * (region - 1) + 1; }

}  // namespace kv
