/*
 * Builds the text of the three tie-breaker lists, converts between stored tie-breaker codes and
 * list indexes, and enforces the rules between the lists. TieBreakerIndexOfCode and
 * DefaultTieBreakerIndex turn codes into indexes through MapRoundIndex 'I', and
 * SaveTieBreakerChoices turns indexes back through 'O' into the SetupRecord. A changed selection
 * enters TieBreakerLists::Choose, whose Run checks the changed list against the other two and, on
 * refusal, re-selects a fallback that is checked in turn.
 */
#include "setup/TieBreakerLists.h"

#include <algorithm>

#include "core/SetupRecord.h"
#include "setup/OptionsRounds.h"

namespace kv {

// Example: with a known roundOffset of 2 the loop takes rounds 6, 5 and 4, giving None, Total Pts,
// Picked names[6], Most Teams in names[5], names[4] and names[3], then Pick Percentage, seven
// entries; an unknown offset gives only three.
QStringList TieBreakerEntries(const std::array<QString, 7>& names, int roundOffset) {
    QStringList entries{QStringLiteral("None"), "Total Pts in " + names[5] + " Game"};
    if (IsKnownRoundOffset(roundOffset)) {
        entries << "Picked " + names[6];
        for (int round = 6; round >= roundOffset + 2; --round)
            entries << "Most Teams in " + names[static_cast<std::size_t>(round - 1)];
    }
    entries << QStringLiteral("Pick Percentage");
    return entries;
}

// An index outside the list becomes 0, "None", rather than being pulled to the nearest end.
int TieBreakerIndexOfCode(int code, int roundOffset, int entries) {
    const int index = MapRoundIndex(code, 'I', roundOffset);
    return index >= 0 && index < entries ? index : 0;
}

int DefaultTieBreakerIndex(int defaultTieBreaker, int roundOffset, int entries) {
    // Unlike TieBreakerIndexOfCode this clamps, so a mapped 9 in a list of 7 gives 6; max keeps
    // the upper bound at 0 for an empty list so the bounds never cross.
    return std::clamp(MapRoundIndex(defaultTieBreaker, 'I', roundOffset), 0, std::max(0, entries - 1));
}

QStringList TieBreakerLists::Choose(int list, int choice) {
    QStringList messages;
    if (list >= 1 && list <= 3) Run(list, choice, messages, 0);
    return messages;
}

void TieBreakerLists::Run(int list, int choice, QStringList& messages, int depth) {
    // mine refers into index, so the new choice is written before l1 to l3 are read, and they
    // include it.
    int& mine = index[static_cast<std::size_t>(list - 1)];
    // This return also ends the retry once a fallback equals the current choice.
    if (mine == choice) return;
    mine = choice;
    const int l1 = index[0];
    const int l2 = index[1];
    const int l3 = index[2];
    const int lastChoice = last[static_cast<std::size_t>(list - 1)];
    const bool set = choice != 0;
    QString message;
    int back = lastChoice;
    // -1 means no selection yet, so it never equals another list's choice.
    const auto same = [](int a, int b) { return a == b && b != -1; };
    const auto tb = [](int n) { return QString("Tie Breaker #%1").arg(n); };
    if (list == 1) {
        if (set && same(choice, l2)) message = tb(1) + " cannot be the same as " + tb(2) + ".";
        else if (set && same(choice, l3)) message = tb(1) + " cannot be the same as " + tb(3) + ".";
        else if (!set && l2 != 0) message = tb(1) + " cannot be removed because a " + tb(2) + " is specified.";
    } else if (list == 2) {
        if (set && same(choice, l1)) message = tb(2) + " cannot be the same as " + tb(1) + ".";
        else if (set && same(choice, l3)) message = tb(2) + " cannot be the same as " + tb(3) + ".";
        else if (set && l1 == 0) {
            message = "You must specify a " + tb(1) + " before adding a " + tb(2) + ".";
            // Without tie breaker 1, list 2 falls back to None rather than to its last accepted
            // choice.
            back = 0;
        } else if (!set && l3 != 0) message = tb(2) + " cannot be removed because a " + tb(3) + " is specified.";
    } else {
        if (set && same(choice, l1)) message = tb(3) + " cannot be the same as " + tb(1) + ".";
        else if (set && same(choice, l2)) message = tb(3) + " cannot be the same as " + tb(2) + ".";
        else if (set && l1 == 0) {
            message = "You must specify a " + tb(1) + " before adding a " + tb(3) + ".";
            back = 0;
        } else if (set && l2 == 0) {
            message = "You must specify a " + tb(2) + " before adding a " + tb(3) + ".";
            back = 0;
        }
    }
    // Only an accepted choice becomes the list's last, so a refusal goes back to the choice before
    // it.
    if (message.isEmpty()) {
        last[static_cast<std::size_t>(list - 1)] = choice;
        return;
    }
    messages << message;
    // Choices stored against the rules can send two lists back and forth; a few rounds settle
    // every state the lists can be put into by hand.
    if (depth < 8) Run(list, back, messages, depth + 1);
}

bool SaveTieBreakerChoices(SetupRecord& setup, bool breakTies, int timing, const std::array<int, 3>& indexes,
                           int roundOffset) {
    bool changed = false;
    setup.TieBreakersOff = breakTies ? 0 : 1;
    // TieBreakersOff is written but never counts as a change.
    if (timing != setup.TieBreakTiming) changed = true;
    setup.TieBreakTiming = static_cast<int16_t>(timing);
    std::array<int16_t, 3> codes{};
    for (std::size_t n = 0; n < 3; ++n) {
        codes[n] = static_cast<int16_t>(MapRoundIndex(indexes[n], 'O', roundOffset));
        if (codes[n] != setup.TieBreakers[n]) changed = true;
    }
    setup.TieBreakers = codes;
    return changed;
}

bool TieBreakerBoxWanted(const SetupRecord& setup) {
    // True when any of the three stored codes is 1.
    return std::find(setup.TieBreakers.begin(), setup.TieBreakers.end(), int16_t{1}) != setup.TieBreakers.end();
}

}  // namespace kv
