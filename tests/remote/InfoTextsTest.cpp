/*
 * Tests the texts InfoTexts builds from a SetupRecord. ScoringLines fills three lines with the
 * scoring types in use, in the order standard, seed, underdog, and TieBreakerLines turns up to
 * three tie-breaker methods into their texts.
 */
#include <gtest/gtest.h>

#include "core/SetupRecord.h"
#include "remote/InfoTexts.h"

namespace kv::remote {
namespace {

using Lines = std::array<QString, 3>;

TEST(InfoTextsTest, ScoringLinesListTheTypesInUseWithThePoolsRounds) {
    SetupRecord s;
    s.PoolSize = 16;
    // Only the last four of the six round values appear: RoundPoints gives R1=4 to R4=32 and
    // UnderdogRoundPoints gives R1=1 to R4=4.
    s.RoundPoints = {1, 2, 4, 8, 16, 32};
    s.UnderdogRoundPoints = {0, 0, 1, 2, 3, 4};
    s.SeedScoringMethod = 3;
    const QString standard = "Standard by Round (R1=4, R2=8, R3=16, R4=32)";
    const QString underdog = "Underdog by Round (R1=1, R2=2, R3=3, R4=4)";
    const struct {
        const char* flags;  // standard, seed, underdog
        const char* method;
        Lines lines;
    } cases[] = {
        {"YNN", "R", {standard, "", ""}},
        {"YYN", "R", {standard, "Seed (Seed# x Pts/Round)", ""}},
        {"YNY", "R", {standard, underdog, ""}},  // every line lists only the pool's rounds
        {"YYY", "R", {standard, "Seed (Seed# x Pts/Round)", underdog}},
        {"YYY", "S", {standard, "Seed (Seed# x Pts/Round)", "Underdog using Seed Difference"}},
        {"NYN", "R", {"Seed (Seed# x Pts/Round)", "", ""}},
        {"NYY", "R", {"Seed (Seed# x Pts/Round)", underdog, ""}},
        {"NNY", "R", {underdog, "", ""}},
        {"NNY", "S", {"Underdog using Seed Difference", "", ""}},
        {"NNN", "R", {"No scoring options set", "", ""}},
    };
    for (const auto& c : cases) {
        // Each flag character is Y or N, taken in the order standard, seed, underdog.
        s.UseStandardScoring.Set(QString(c.flags[0]));
        s.UseSeedScoring.Set(QString(c.flags[1]));
        s.UseUnderdogScoring.Set(QString(c.flags[2]));
        // Method "S" replaces the per-round underdog text with "Underdog using Seed Difference".
        s.UnderdogMethod.Set(c.method);
        EXPECT_EQ(ScoringLines(s), c.lines) << c.flags << c.method;
    }
    // A seed method the list does not know leaves its line empty, and the lines after it keep their place.
    s.SeedScoringMethod = 9;
    s.UseStandardScoring.Set("N");
    s.UseSeedScoring.Set("Y");
    s.UseUnderdogScoring.Set("Y");
    s.UnderdogMethod.Set("R");
    EXPECT_EQ(ScoringLines(s), (Lines{"", underdog, ""}));
    // Every seed method from 0 to 4 has a text.
    for (int m = 0; m <= 4; ++m) EXPECT_FALSE(SeedScoringText(m).isEmpty());
    EXPECT_EQ(SeedScoringText(0), "Seed (Seed#)");
    EXPECT_EQ(SeedScoringText(4), "Seed (Seed# + Pts/Round)");
}

TEST(InfoTextsTest, TieBreakerLinesShowAThirdOnlyAfterASecond) {
    SetupRecord s;
    const struct {
        int16_t off;
        std::array<int16_t, 3> methods;
        Lines lines;
    } cases[] = {
        {0, {1, 0, 3}, {"Total pts in Final Game", "", ""}},
        {1, {1, 2, 3}, {"None selected.", "", ""}},
        {0, {0, 2, 3}, {"None selected.", "", ""}},
        {0, {2, 8, 0}, {"Picked Champion", "Pick Percentage", ""}},
        {0, {3, 4, 5}, {"Most Teams in Championship", "Most Teams in Finals", "Most Teams in Final 8"}},
        {0, {6, 7, 9}, {"Most Teams in Final 16", "Most Teams in Final 32", ""}},
        {0, {12, 7, 1}, {"", "Most Teams in Final 32", "Total pts in Final Game"}},
    };
    // In the case {12, 7, 1}, the first line is empty, and a second method of 0 hides any third.
    for (const auto& c : cases) {
        s.TieBreakersOff = c.off;
        s.TieBreakers = c.methods;
        EXPECT_EQ(TieBreakerLines(s), c.lines) << c.methods[0] << c.methods[1] << c.methods[2];
    }
}

}  // namespace
}  // namespace kv::remote
