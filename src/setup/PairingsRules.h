#pragma once

#include <QString>
#include <array>
#include <optional>

namespace kv {

class Interface;
struct PairingsWorkingCopy;

// Rows 0-15 of a region page that a bracket of poolSize slots uses: all for 64, the even rows
// for 32, rows 0, 4, 8, 12 for 16, rows 0 and 8 for 8, row 0 for 4 and 2.
bool RowUsed(int poolSize, int row);

// Where the focus goes once a row's last box is full ("the next row's seed").
struct FocusTarget {
    enum Kind { Stay, Seed, Team } kind = Stay;
    int row = -1;
    bool operator==(const FocusTarget&) const = default;
};
// row 0-17; pageHoldsPlayIn: the shown page holds the play-in game (its rows 16 and 17 are open).
FocusTarget NextRowFocus(int poolSize, int row, bool pageHoldsPlayIn);

// The short-name warnings of a page: pageBoxes holds rows 0-17 of the shown page, nullopt for a
// box that is disabled or hidden; region is the shown page (1-4). Warns for every ordered pair of
// equal names on the page and for every equal name in the other regions of the working copy.
void CheckDuplicateShortNames(Interface& iface, const std::array<std::optional<QString>, 18>& pageBoxes,
                              const PairingsWorkingCopy& copy, int region);

}  // namespace kv
