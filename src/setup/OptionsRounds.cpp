/*
 * Converts per-round settings between the windows' six boxes, which are numbered from the pool's
 * first round, and the setup record's arrays, which are indexed by absolute round. Every
 * conversion asks PoolRoundCount how many boxes count, and an offset outside 0 to 5 yields zero
 * rounds, so nothing is filled or stored. Number parsing, the Defaults tables, round-name rows in
 * both directions and the tie-breaker index mapping all follow the same box-to-round rule.
 */
#include "setup/OptionsRounds.h"

#include <cmath>
#include <limits>

#include "core/Interface.h"
#include "core/NumericText.h"
#include "core/SetupRecord.h"

namespace kv {

namespace {

// Copies the first PoolRoundCount values of the row and leaves the rest 0. With offset 2, the
// standard points become 1, 2, 4, 8, 0, 0, so the pool's own first round always starts at the
// row's first value.
std::array<int16_t, kRoundBoxes> FirstValues(const std::array<int16_t, kRoundBoxes>& row, int roundOffset) {
    std::array<int16_t, kRoundBoxes> boxes{};
    const int n = PoolRoundCount(roundOffset);
    for (int i = 0; i < n; ++i) boxes[static_cast<std::size_t>(i)] = row[static_cast<std::size_t>(i)];
    return boxes;
}

}  // namespace

int PoolRoundCount(int roundOffset) {
    // Offset 0 gives 6 rounds and offset 5 gives 1.
    return IsKnownRoundOffset(roundOffset) ? 6 - roundOffset : 0;
}

int MapRoundIndex(int value, char direction, int roundOffset) {
    // The direction is checked first, so an unknown direction gives 0 even when the offset would
    // leave the value unchanged.
    if (direction != 'O' && direction != 'I') return 0;
    if (roundOffset <= 0 || roundOffset > 5) return value;
    // With offset 2, "Pick Percentage" is index 6. 'O' turns 6 into code 8 and leaves 0 to 5
    // alone, and 'I' turns code 8 back into 6. With offset 0, the index and the code are both 8,
    // so nothing moves.
    const int pickPercentage = 8 - roundOffset;
    if (direction == 'O') return value >= pickPercentage ? value + roundOffset : value;
    return value > pickPercentage ? value - roundOffset : value;
}

int16_t BoxNumber(const QString& text) {
    double value = 0;
    if (!ParseNumericText(text, &value)) return 0;
    // std::nearbyint follows the current rounding mode, which is round-to-nearest-even by default,
    // so 2.5 becomes 2. Clamping before the cast keeps the double-to-int16 conversion within
    // range, which the language requires.
    const double rounded = std::nearbyint(value);
    if (rounded < std::numeric_limits<int16_t>::min()) return std::numeric_limits<int16_t>::min();
    if (rounded > std::numeric_limits<int16_t>::max()) return std::numeric_limits<int16_t>::max();
    return static_cast<int16_t>(rounded);
}

int FirstNonNumeric(const std::array<QString, kRoundBoxes>& texts) {
    // Returns at the first failing box, so later boxes are not examined.
    for (int i = 0; i < kRoundBoxes; ++i) {
        if (!IsNumericText(texts[static_cast<std::size_t>(i)])) return i;
    }
    return -1;
}

std::array<int16_t, kRoundBoxes> BoxesFromRounds(const std::array<int16_t, 6>& rounds, int roundOffset) {
    std::array<int16_t, kRoundBoxes> boxes{};
    const int n = PoolRoundCount(roundOffset);
    // With offset 2 there are four boxes, taken from rounds[2] to rounds[5], and boxes 4 and 5
    // stay 0.
    for (int i = 1; i <= n; ++i)
        boxes[static_cast<std::size_t>(i - 1)] = rounds[static_cast<std::size_t>(roundOffset + i - 1)];
    return boxes;
}

bool StoreBoxesAsRounds(std::array<int16_t, 6>& rounds, const std::array<int16_t, kRoundBoxes>& boxes, int roundOffset) {
    // The offset is checked before anything is written, so a false return leaves rounds untouched.
    if (!IsKnownRoundOffset(roundOffset)) return false;
    for (int r = 1; r <= roundOffset; ++r) rounds[static_cast<std::size_t>(r - 1)] = 0;
    for (int i = 1; i <= PoolRoundCount(roundOffset); ++i)
        rounds[static_cast<std::size_t>(roundOffset + i - 1)] = boxes[static_cast<std::size_t>(i - 1)];
    return true;
}

std::array<int16_t, kRoundBoxes> DefaultStandardPointBoxes(int roundOffset) {
    return FirstValues({1, 2, 4, 8, 16, 32}, roundOffset);
}

std::array<int16_t, kRoundBoxes> DefaultUnderdogPointBoxes(int roundOffset) {
    return FirstValues({1, 2, 3, 4, 5, 6}, roundOffset);
}

std::array<int16_t, kRoundBoxes> DefaultSeedMultiplierBoxes(int roundOffset) {
    return FirstValues({1, 2, 3, 4, 5, 6}, roundOffset);
}

namespace {

// Rows 1 to n from round(k + i), row n + 1 the champion, later rows blank and hidden.
template <class NameOf>
RoundNameRows BuildRows(int roundOffset, NameOf nameOfAbsolute) {
    RoundNameRows rows;
    const int n = PoolRoundCount(roundOffset);
    // With an unknown offset, every row stays blank and hidden, because shown is value-initialised
    // to false.
    if (n == 0) return rows;
    for (int i = 1; i <= n; ++i) {
        rows.text[static_cast<std::size_t>(i - 1)] = nameOfAbsolute(roundOffset + i);
        rows.label[static_cast<std::size_t>(i - 1)] = QString("Round %1:").arg(i);
        rows.shown[static_cast<std::size_t>(i - 1)] = true;
    }
    // Absolute round 7 is the champion caption, placed in the row straight after the pool's
    // rounds. For example, with offset 5 row 0 holds the final (round 6), row 1 the champion, and
    // rows 2 to 6 stay hidden.
    rows.text[static_cast<std::size_t>(n)] = nameOfAbsolute(7);
    rows.label[static_cast<std::size_t>(n)] = QStringLiteral("Champion:");
    rows.shown[static_cast<std::size_t>(n)] = true;
    return rows;
}

}  // namespace

RoundNameRows LoadRoundNameRows(const std::array<FixedText<15>, 7>& roundNames, int roundOffset) {
    // Round r reads roundNames[r - 1], so the champion (7) reads the seventh stored name.
    return BuildRows(roundOffset,
                     [&](int round) { return RightTrimmed(roundNames[static_cast<std::size_t>(round - 1)].Text()); });
}

RoundNameRows DefaultRoundNameRows(const std::array<QString, 7>& templateRoundNames, int roundOffset) {
    return BuildRows(roundOffset, [&](int round) { return templateRoundNames[static_cast<std::size_t>(round - 1)]; });
}

std::array<QString, 7> AbsoluteRoundNames(const std::array<QString, 7>& rows, int roundOffset) {
    std::array<QString, 7> names;
    const int n = PoolRoundCount(roundOffset);
    // Absolute rounds before the pool's first keep empty strings. Row n, the champion row, always
    // lands in names[6].
    if (n == 0) return names;
    for (int i = 1; i <= n; ++i)
        names[static_cast<std::size_t>(roundOffset + i - 1)] = RightTrimmed(rows[static_cast<std::size_t>(i - 1)]);
    names[6] = RightTrimmed(rows[static_cast<std::size_t>(n)]);
    return names;
}

std::array<QString, 7> AbsoluteRoundNames(const std::array<FixedText<15>, 7>& roundNames) {
    std::array<QString, 7> names;
    // The stored names unchanged apart from trimming, with no offset involved.
    for (std::size_t r = 0; r < 7; ++r) names[r] = RightTrimmed(roundNames[r].Text());
    return names;
}

void StoreRoundNameRows(SetupRecord& setup, const std::array<QString, 7>& rows,
                        const std::array<int16_t, kRoundBoxes>& multipliers, int roundOffset) {
    const int n = PoolRoundCount(roundOffset);
    // An unknown offset returns before clearing anything, so the record is left as it was.
    if (n == 0) return;
    // The rounds the pool does not play lose both their names and their seed multipliers.
    for (int r = 1; r <= roundOffset; ++r) {
        setup.RoundNames[static_cast<std::size_t>(r - 1)].Clear();
        setup.SeedPliers[static_cast<std::size_t>(r - 1)] = 0;
    }
    for (int i = 1; i <= n; ++i) {
        const auto at = static_cast<std::size_t>(roundOffset + i - 1);
        setup.RoundNames[at].Set(rows[static_cast<std::size_t>(i - 1)]);
        setup.SeedPliers[at] = multipliers[static_cast<std::size_t>(i - 1)];
    }
    // The champion caption comes from the row after the pool's last round, not from a fixed row.
    setup.RoundNames[6].Set(rows[static_cast<std::size_t>(n)]);
}

QString RegionNameToStore(const QString& text, const QString& regionWord, int region) {
    // A blank text, or one made only of trailing spaces, stores for example regionWord + "3". Any
    // other text is returned untrimmed.
    if (RightTrimmed(text).isEmpty()) return regionWord + QString::number(region);
    return text;
}

}  // namespace kv
