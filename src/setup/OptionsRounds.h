#pragma once

#include <QString>
#include <array>
#include <cstdint>

#include "core/FixedText.h"

namespace kv {

struct SetupRecord;

// The tournament settings windows (the Options dialog and the setup wizard) show per-round
// settings in six boxes numbered from the pool's own first round and store them by absolute
// round (1 = games 1-32 ... 6 = the final). With k = the pool's round offset (scoring's
// RoundOffset: 0 for 64 teams ... 5 for 2; -1 for any other size), box i (1 to 6 - k) is absolute
// round k + i; the boxes after the pool's last round hold 0 and are hidden, and the absolute
// rounds 1 to k are stored as 0 or blank. An offset outside 0 to 5 leaves boxes and records alone.

inline constexpr int kRoundBoxes = 6;

// True for an offset of a real pool size (0 to 5).
constexpr bool IsKnownRoundOffset(int roundOffset) {
    return roundOffset >= 0 && roundOffset <= 5;
}
// The pool's number of rounds, 6 - offset; 0 for an unknown offset.
int PoolRoundCount(int roundOffset);

// Converts between the index of a tie-breaker list and a tie-breaker method code: every entry's
// index is its code except "Pick Percentage", the list's last entry (index 8 - offset), whose
// code is always 8. direction 'O' turns an index into a code, 'I' a code into an index; any
// other direction gives 0. Offset 0 and offsets outside 0 to 5 return the value unchanged.
int MapRoundIndex(int value, char direction, int roundOffset);

// A box's text as the number it stores: a numeric text (NumericText) rounded half to even and
// held to the 16-bit range; anything else 0.
int16_t BoxNumber(const QString& text);
// The first of the texts that is not numeric (0-based), or -1 when all are.
int FirstNonNumeric(const std::array<QString, kRoundBoxes>& texts);

// The six boxes of a per-round setting: box i = absolute round k + i, boxes after the pool's
// rounds 0. An unknown offset gives six zeros; the windows then leave their boxes as they are.
std::array<int16_t, kRoundBoxes> BoxesFromRounds(const std::array<int16_t, 6>& rounds, int roundOffset);
// Stores the boxes of the pool's rounds by absolute round and 0 in the rounds the pool lacks.
// An unknown offset stores nothing and returns false.
bool StoreBoxesAsRounds(std::array<int16_t, 6>& rounds, const std::array<int16_t, kRoundBoxes>& boxes, int roundOffset);

// The Defaults tables: the first n values of a row, 0 after them.
std::array<int16_t, kRoundBoxes> DefaultStandardPointBoxes(int roundOffset);   // 1, 2, 4, 8, 16, 32
std::array<int16_t, kRoundBoxes> DefaultUnderdogPointBoxes(int roundOffset);   // 1, 2, 3, 4, 5, 6
std::array<int16_t, kRoundBoxes> DefaultSeedMultiplierBoxes(int roundOffset);  // 1, 2, 3, 4, 5, 6

// The seven rows of round names (TXT_Round1 to TXT_Round6, then TXT_Champion): rows 1 to n hold
// the pool's rounds ("Round 1:" onward), row n + 1 the champion caption ("Champion:"), the rows
// after it are blank and hidden.
struct RoundNameRows {
    std::array<QString, 7> text;
    std::array<QString, 7> label;
    std::array<bool, 7> shown{};
};
// From the stored names (absolute rounds 1-6 and the champion caption), right-trimmed.
RoundNameRows LoadRoundNameRows(const std::array<FixedText<15>, 7>& roundNames, int roundOffset);
// From the template's names: the Defaults of the round names.
RoundNameRows DefaultRoundNameRows(const std::array<QString, 7>& templateRoundNames, int roundOffset);
// The names by absolute round (and the champion caption last) that the rows stand for, as the
// tie-breaker entries and the scoring captions use them; rounds the pool lacks are blank.
std::array<QString, 7> AbsoluteRoundNames(const std::array<QString, 7>& rows, int roundOffset);
std::array<QString, 7> AbsoluteRoundNames(const std::array<FixedText<15>, 7>& roundNames);
// Stores the rows' names and multipliers by absolute round: RoundNames[k + i] and SeedPliers[k + i]
// from row i, the champion caption from row n + 1, the rounds the pool lacks blank and 0. An
// unknown offset stores nothing.
void StoreRoundNameRows(SetupRecord& setup, const std::array<QString, 7>& rows,
                        const std::array<int16_t, kRoundBoxes>& multipliers, int roundOffset);

// The region name stored for box j (1-4): the text, or the region word and the digit when blank.
QString RegionNameToStore(const QString& text, const QString& regionWord, int region);

// The Locations rows from top to bottom: regions 1, 3, 4 and 2, then the finals (index 4 of the
// record's region-indexed arrays, which the pool file keeps in the slot order 1, 3, 4, 2, finals).
inline constexpr std::array<int, 4> kLocationRegionRows{1, 3, 4, 2};

}  // namespace kv
