/*
 * Computes the six preview point values for each preset scoring scheme, shifted by the pool's
 * round offset, and checks whether a typed value is a whole number.
 */
#include "setup/ScoringScenarios.h"

namespace kv {

PointTexts SchemePoints(ScoringScheme scheme, int roundOffset, const PointTexts& shown, const PointTexts& callerBoxes) {
    PointTexts out;
    const auto fill = [&out](auto value) {
        // The value callback receives box numbers 1 to 6.
        for (int i = 0; i < 6; ++i) out[static_cast<std::size_t>(i)] = QString::number(value(i + 1));
    };
    const int r = roundOffset;
    switch (scheme) {
        case ScoringScheme::Current:
            for (std::size_t i = 0; i < out.size(); ++i) out[i] = callerBoxes[i].trimmed();
            break;
        case ScoringScheme::Standard:
            // Doubles per box: 1, 2, 4, 8, 16, 32.
            fill([](int box) { return 1 << (box - 1); });
            break;
        case ScoringScheme::MostGames:
            fill([](int) { return 1; });
            break;
        case ScoringScheme::LateRound:
            fill([](int box) { return box; });
            break;
        case ScoringScheme::EarlyRound:
            if (r < 0 || r > 4) return shown;
            // The pool's R rounds count down from R to 1; the boxes after them 0.
            fill([rounds = 6 - r](int box) { return box <= rounds ? rounds - box + 1 : 0; });
            break;
        case ScoringScheme::MostTeams:
            // One point for a team reaching the final: the pool's round that is the semifinals.
            fill([r](int box) { return r >= 0 && r <= 4 && box == 5 - r ? 1 : 0; });
            break;
    }
    return out;
}

std::optional<int> WholeNumber(const QString& text) {
    const QString t = text.trimmed();
    int digits = 0;
    for (int i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        // A sign is accepted only as the first character, and a lone "+" or "-" has no digits and
        // fails.
        if (i == 0 && (c == '-' || c == '+')) continue;
        if (c < '0' || c > '9') return std::nullopt;
        ++digits;
    }
    // At most nine digits keeps toInt within int range, so " -12 " gives -12 and a ten-digit value
    // is refused.
    if (digits == 0 || digits > 9) return std::nullopt;
    return t.toInt();
}

QString MostTeamsCaption(const QString& storedFinalName) {
    return "Most teams to make the " + storedFinalName;
}

}  // namespace kv
