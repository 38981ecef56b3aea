#pragma once

#include <QString>
#include <array>
#include <optional>

namespace kv {

// The preset schemes of the Scoring Scenarios form: standard points for the six round boxes of the
// calling window (box 1 = the pool's first round), by the pool's round offset.
enum class ScoringScheme { Current, Standard, MostGames, EarlyRound, LateRound, MostTeams };

using PointTexts = std::array<QString, 6>;

// The preview values after choosing a scheme: Current takes the caller's boxes (trimmed); the
// others their fixed values for the offset. The early-round and most-teams schemes are not offered
// for 2 teams (or an unknown size): the early-round scheme then leaves the shown values as they
// are, the most-teams scheme gives zeros.
PointTexts SchemePoints(ScoringScheme scheme, int roundOffset, const PointTexts& shown, const PointTexts& callerBoxes);

// A preview value read as a whole number (blanks around it, an optional sign, digits); empty when
// it is not one.
std::optional<int> WholeNumber(const QString& text);

// The caption of the most-teams scheme: "Most teams to make the " and the stored name of the final
// (15 characters, as stored).
QString MostTeamsCaption(const QString& storedFinalName);

}  // namespace kv
