#pragma once

#include <QString>
#include <QStringList>
#include <array>

namespace kv {

struct SetupRecord;

// The three tie-breaker lists of the Options dialog and the setup wizard, and the rules between
// them. Entries (names right-trimmed; absolute round 6 is the final, the seventh name the
// champion caption): 0 "None"; 1 "Total Pts in <final> Game"; 2 "Picked <champion>"; 3 onward
// "Most Teams in <round>" for absolute rounds 6, 5, ... down to the pool's second round; last
// "Pick Percentage". An index is its method code except "Pick Percentage" (MapRoundIndex).
QStringList TieBreakerEntries(const std::array<QString, 7>& absoluteRoundNames, int roundOffset);

// The index that a stored code selects in a list of `entries` entries (MapRoundIndex 'I'); a
// code that maps outside the list selects "None".
int TieBreakerIndexOfCode(int code, int roundOffset, int entries);
// The index that Defaults and checking "Use Tie Breakers" put into list 1: the template's
// DefaultTieBreaker taken as a code (MapRoundIndex 'I'), held inside the list.
int DefaultTieBreakerIndex(int defaultTieBreaker, int roundOffset, int entries);

// The lists' choices and the rules that run whenever a choice changes, by the user or by the
// program. index[n] is list n + 1's choice (-1 = no selection yet, which counts as a choice other
// than "None" that equals no other list's); last[n] its last accepted choice.
class TieBreakerLists {
public:
    std::array<int, 3> index{-1, -1, -1};
    std::array<int, 3> last{0, 0, 0};

    // List `list` (1-3) changes to `choice`: runs that list's rule; a refused choice is answered
    // with its message and the list goes back to its last accepted choice or to "None", which
    // runs the rule again, as a program's change of a list does. Returns the messages in the
    // order they are shown. A choice equal to the present one changes nothing.
    QStringList Choose(int list, int choice);

    // The lists were emptied to be filled again; the last accepted choices stay.
    void Clear() { index = {-1, -1, -1}; }

private:
    void Run(int list, int choice, QStringList& messages, int depth);
};

// Stores the tab's choices: TieBreakersOff, TieBreakTiming and the three codes (indexes through
// MapRoundIndex 'O'). Returns true when the timing or a code differs from the stored one.
bool SaveTieBreakerChoices(SetupRecord& setup, bool breakTies, int timing, const std::array<int, 3>& indexes,
                           int roundOffset);

// The main window's tie-breaker box is wanted while a tie breaker is "total points" (code 1).
bool TieBreakerBoxWanted(const SetupRecord& setup);

inline const QStringList kTieBreakTimings{QStringLiteral("At End Of Tournament Only"),
                                          QStringLiteral("During Tournament")};
inline const QString kSelectTieBreaker = QStringLiteral("You must select a tie breaker.");

}  // namespace kv
