#include "core/ScoringServices.h"

#include <array>

#include "core/ReportRecord.h"
#include "core/SetupRecord.h"

namespace kv {

namespace {

struct DefaultRoundValues {
    int poolSize;
    std::array<int16_t, 6> roundPoints;
    std::array<int16_t, 6> underdogRoundPoints;  // also the seed multipliers
};

constexpr std::array<DefaultRoundValues, 6> kDefaults = {{
    {64, {1, 2, 4, 8, 16, 32}, {1, 2, 3, 4, 5, 6}},
    {32, {0, 1, 2, 4, 8, 16}, {0, 1, 2, 3, 4, 5}},
    {16, {0, 0, 1, 2, 4, 8}, {0, 0, 1, 2, 3, 4}},
    {8, {0, 0, 0, 1, 2, 4}, {0, 0, 0, 1, 2, 3}},
    {4, {0, 0, 0, 0, 1, 2}, {0, 0, 0, 0, 1, 2}},
    {2, {0, 0, 0, 0, 0, 1}, {0, 0, 0, 0, 0, 1}},
}};

// The number at the start of a stored code, the way the sort codes have always been read:
// leading blanks skipped, digits up to the first other character, nothing = 0.
int CodeNumber(const FixedText<2>& code) {
    const QByteArrayView text = code.TrimmedBytes();
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') break;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

void SetDefaultScoring(SetupRecord& setup, int defaultTieBreaker) {
    setup.TieBreakersOff = 0;
    setup.TieBreakTiming = 0;
    setup.TieBreakers = {static_cast<int16_t>(defaultTieBreaker), 0, 0};
    for (const DefaultRoundValues& row : kDefaults) {
        if (row.poolSize != setup.PoolSize) continue;
        setup.RoundPoints = row.roundPoints;
        setup.UnderdogRoundPoints = row.underdogRoundPoints;
        setup.SeedPliers = row.underdogRoundPoints;
        return;
    }
}

void RemoveSortKey(ReportRecord& report, int column) {
    auto& keys = report.SortFields;
    const FixedText<2> none(QStringLiteral("0"));
    if (CodeNumber(keys[2]) == column) keys[2] = none;
    if (CodeNumber(keys[1]) == column) {
        keys[1] = keys[2];
        keys[2] = none;
    }
    if (CodeNumber(keys[0]) == column) {
        keys[0] = keys[1];
        keys[1] = keys[2];
        keys[2] = none;
    }
}

}  // namespace kv
