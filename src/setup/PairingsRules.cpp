/*
 * Works out which rows of a region page a bracket uses, where the focus goes after a row is
 * filled, and which short names clash. RowStep turns the pool size into a row spacing that RowUsed
 * and NextRowFocus share. The duplicate check reads the shown page's boxes and the working copy's
 * other regions, and warns through the interface once for each match.
 */
#include "setup/PairingsRules.h"

#include "core/Interface.h"
#include "setup/PairingsCopy.h"

namespace kv {

namespace {

// The spacing of used rows: 64 / poolSize, and 16 for the brackets with one slot a region.
int RowStep(int poolSize) {
    // Any size other than 64, 32, 16 or 8 gets 16, so only row 0 is used; for example, 32 gives 2,
    // which uses rows 0, 2, ... 14.
    switch (poolSize) {
        case 64:
            return 1;
        case 32:
            return 2;
        case 16:
            return 4;
        case 8:
            return 8;
        default:
            return 16;
    }
}

void WarnDuplicate(Interface& iface, const QString& name) {
    iface.ShowMessage("A team with the same short name as " + name + " was found.\n\n" +
                      "You should probably change this short name to avoid confusion.");
}

}  // namespace

bool RowUsed(int poolSize, int row) {
    return row >= 0 && row < 16 && row % RowStep(poolSize) == 0;
}

FocusTarget NextRowFocus(int poolSize, int row, bool pageHoldsPlayIn) {
    // Row 16 (team 64) always passes on to row 17, and rows from 17 up or below 0 keep the focus
    // where it is.
    if (row == 16) return {FocusTarget::Team, 17};
    if (row >= 17 || row < 0) return {};
    const int step = RowStep(poolSize);
    // With one slot a region, no other row on the page is open.
    if (step == 16) return {};
    // With a 16-team pool (step 4), row 8 goes to row 12's seed; row 12 gives 12 + 4 = 16 and
    // falls through.
    if (row + step < 16) return {FocusTarget::Seed, row + step};
    // After a 64-team pool's last row, the focus goes to team 64's name, but only on the page that
    // holds the play-in game.
    if (poolSize == 64 && pageHoldsPlayIn) return {FocusTarget::Team, 16};
    return {};
}

void CheckDuplicateShortNames(Interface& iface, const std::array<std::optional<QString>, 18>& pageBoxes,
                              const PairingsWorkingCopy& copy, int region) {
    const auto key = [](const QString& t) { return t.trimmed().toUpper(); };
    for (int i = 0; i < 18; ++i) {
        // Closed boxes and blank names are skipped. Each pair is met from both sides, so one clash
        // on the page warns twice.
        if (!pageBoxes[i] || key(*pageBoxes[i]).isEmpty()) continue;
        for (int j = 0; j < 18; ++j) {
            if (j != i && pageBoxes[j] && key(*pageBoxes[j]) == key(*pageBoxes[i])) {
                WarnDuplicate(iface, pageBoxes[i]->trimmed());
            }
        }
    }
    for (int i = 0; i < 18; ++i) {
        if (!pageBoxes[i] || key(*pageBoxes[i]).isEmpty()) continue;
        for (int other = 1; other <= 4; ++other) {
            if (other == region) continue;
            for (int r = 0; r < 16; ++r) {
                // Every one of the other regions' 16 slots is compared, used or not. Slots are
                // numbered from 1, so the array index is one less.
                if (key(copy.Slots[RegionFirstSlot(other) + r - 1].ShortName) == key(*pageBoxes[i])) {
                    WarnDuplicate(iface, pageBoxes[i]->trimmed());
                }
            }
        }
    }
}

}  // namespace kv
