/*
 * Checks the text that names a pool's points by round: a pool of N teams plays the last rounds of
 * the six-entry points list, renumbered from R1, with "S" taking the standard list and any other
 * type the underdog list. A size that is no pool's gives empty text.
 */
#include <gtest/gtest.h>

#include "bracketreports/RoundPointsText.h"
#include "core/SetupRecord.h"

namespace kv {
namespace {

TEST(RoundPointsTextTest, ListsTheRoundsThePoolPlaysNumberedFromItsFirst) {
    SetupRecord setup;
    setup.RoundPoints = {1, 2, 4, 8, 16, 32};
    setup.UnderdogRoundPoints = {-1, 0, 3, 5, 7, 300};
    const struct {
        int poolSize;
        const char* type;
        const char* text;
    } cases[] = {
        {64, "S", "Standard by Round (R1=1, R2=2, R3=4, R4=8, R5=16, R6=32)"},
        {32, "S", "Standard by Round (R1=2, R2=4, R3=8, R4=16, R5=32)"},
        {16, "S", "Standard by Round (R1=4, R2=8, R3=16, R4=32)"},
        {8, "S", "Standard by Round (R1=8, R2=16, R3=32)"},
        {4, "S", "Standard by Round (R1=16, R2=32)"},
        {2, "S", "Standard by Round (R1=32)"},
        {64, "U", "Underdog by Round (R1=-1, R2=0, R3=3, R4=5, R5=7, R6=300)"},
        {16, "U", "Underdog by Round (R1=3, R2=5, R3=7, R4=300)"},
        {16, "", "Underdog by Round (R1=3, R2=5, R3=7, R4=300)"},  // any type but "S" is underdog
        {0, "S", ""},
        {12, "S", ""},
        {65, "U", ""},
    };
    for (const auto& c : cases) {
        // A 16-team pool plays board rounds 3 to 6, so its R1 shows the third entry: 4 standard, 3
        // underdog.
        setup.PoolSize = static_cast<int16_t>(c.poolSize);
        EXPECT_EQ(RoundPointsText(setup, c.type), c.text) << c.poolSize << c.type;
    }
}

}  // namespace
}  // namespace kv
