#pragma once

#include <QString>
#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace kv {

struct AppContext;
class Interface;
struct Pool;

// A team name that marks a BYE: "BYE" in any case once its trailing blanks are gone.
bool IsByeText(const QString& text);

// The pairs of TeamSlots (first, second) that meet in the pool's first round, in slot order;
// none for pools of 4 and 2.
std::vector<std::pair<int, int>> FirstRoundSlotPairs(int poolSize);

// The same pairs as rows 0-15 of a region page.
std::vector<std::pair<int, int>> FirstRoundRowPairs(int poolSize);

// How many BYE slots a bracket of poolSize slots needs for tourneySize teams; a tournament as
// large as its bracket or larger (65 teams with the play-in game) needs none.
int ExpectedByes(int poolSize, int tourneySize);

// The slots that receive "BYE" when a bracket has fewer teams than slots, in the order they are
// filled: the second team of game 1 of regions 1 to 4, then of game 2, and so on.
std::vector<int> ByeOrder(int poolSize);

// Writes "BYE" into the first ExpectedByes slots of the BYE order; nothing else changes.
void PreFillByes(Pool& pool);

// When a region page is left: one message for every first-round pair of its rows, and for the
// two play-in rows 16 and 17, whose team texts are both BYE. rowTeams holds rows 0-17.
void CheckByePairs(Interface& iface, const std::array<QString, 18>& rowTeams, int poolSize);

// The Ok check of the pairings' BYE slots.
enum class ByeCheck {
    Accepted,          // "N"
    StayOpen,          // "Y": a message was shown
    LeaveWithoutStore  // "C": the organiser cancelled in the "Pairings Error" box
};
struct ByeValidation {
    ByeCheck result = ByeCheck::Accepted;
    // Set when the organiser let the custom template's box adjust the number of teams.
    std::optional<int> newTourneySize;
};

// Checks the 64 team names of the working copy against the pool's sizes. byesMayChange is false
// once results or picks were recorded when the window opened; the stored names then decide which
// slots may be BYEs.
ByeValidation ValidateByeGames(AppContext& ctx, const std::array<QString, 64>& teamNames, bool byesMayChange);

}  // namespace kv
