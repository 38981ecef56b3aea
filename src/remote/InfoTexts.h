#pragma once

#include <QString>
#include <array>

namespace kv {
struct SetupRecord;
}

namespace kv::remote {

// Texts of the Tournament Information window.

// "Total pts in Final Game" ... "Pick Percentage" for tie-break methods 1 to 8; "" otherwise.
QString TieBreakerText(int method);
// "Seed (Seed#)" ... "Seed (Seed# + Pts/Round)" for seed scoring methods 0 to 4; "" otherwise.
QString SeedScoringText(int method);

// The three lines of "Point Scoring": the scoring types in use, standard, seed and underdog in
// that order from the first line down; "No scoring options set" when none is. Points by round
// list the rounds the pool plays on every line.
std::array<QString, 3> ScoringLines(const SetupRecord& setup);

// The three lines of "Tie Breakers": "None selected." when tie breakers are off or the first is
// none; a third is shown only after a second.
std::array<QString, 3> TieBreakerLines(const SetupRecord& setup);

}  // namespace kv::remote
