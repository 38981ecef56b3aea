/*
 * Builds the texts of the tournament information window from a setup record. Method numbers index
 * fixed text tables, and the scoring and tie-breaker texts are gathered into fixed arrays of three
 * lines, with unused lines left empty.
 */
#include "remote/InfoTexts.h"

#include <QStringList>

#include "bracketreports/RoundPointsText.h"
#include "core/SetupRecord.h"

namespace kv::remote {

QString TieBreakerText(int method) {
    static const char* const texts[] = {"Total pts in Final Game",    "Picked Champion",       "Most Teams in Championship",
                                        "Most Teams in Finals",       "Most Teams in Final 8", "Most Teams in Final 16",
                                        "Most Teams in Final 32",     "Pick Percentage"};
    // Tie-break methods count from 1, hence texts[method - 1]; 0 and any number outside 1 to 8
    // give an empty string.
    return method >= 1 && method <= 8 ? QString::fromLatin1(texts[method - 1]) : QString();
}

QString SeedScoringText(int method) {
    static const char* const texts[] = {"Seed (Seed#)", "Seed (Seed# x Round#)", "Seed (Seed# + Round#)",
                                        "Seed (Seed# x Pts/Round)", "Seed (Seed# + Pts/Round)"};
    // Seed scoring methods count from 0, so the index is the method itself.
    return method >= 0 && method <= 4 ? QString::fromLatin1(texts[method]) : QString();
}

std::array<QString, 3> ScoringLines(const SetupRecord& setup) {
    QStringList lines;
    if (setup.UseStandardScoring.IsY()) lines << RoundPointsText(setup, "S");
    if (setup.UseSeedScoring.IsY()) lines << SeedScoringText(setup.SeedScoringMethod);
    if (setup.UseUnderdogScoring.IsY()) {
        lines << (setup.UnderdogMethod.Is("S") ? QStringLiteral("Underdog using Seed Difference")
                                               : RoundPointsText(setup, "U"));
    }
    if (lines.isEmpty()) lines << QStringLiteral("No scoring options set");
    std::array<QString, 3> out;
    // At most three lines can arise, one per scoring type. Example: seed scoring alone gives {seed
    // text, "", ""}.
    for (qsizetype i = 0; i < lines.size(); ++i) out[static_cast<std::size_t>(i)] = lines[i];
    return out;
}

std::array<QString, 3> TieBreakerLines(const SetupRecord& setup) {
    std::array<QString, 3> out;
    const auto& t = setup.TieBreakers;
    // A first tie breaker of 0 means none is chosen, whatever the later ones hold.
    if (setup.TieBreakersOff == 1 || t[0] == 0) {
        out[0] = QStringLiteral("None selected.");
        return out;
    }
    out[0] = TieBreakerText(t[0]);
    if (t[1] == 0) return out;
    out[1] = TieBreakerText(t[1]);
    // A third of 0 or out of range yields "" through TieBreakerText.
    out[2] = TieBreakerText(t[2]);
    return out;
}

}  // namespace kv::remote
