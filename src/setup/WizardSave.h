#pragma once

#include <QString>
#include <array>
#include <cstdint>

#include "setup/GeneralOptions.h"
#include "setup/PlayerFields.h"
#include "setup/ScoringOptions.h"

namespace kv {

struct AppContext;
class Interface;
struct Pool;

// What the setup wizard's pages hold when Finish is pressed, as the window read them.
struct WizardForm {
    GeneralForm general;
    std::array<QString, 4> regions;      // TXT_Region1 to TXT_Region4
    std::array<QString, 7> roundNames;   // TXT_Round1 to TXT_Round6, TXT_Champion
    std::array<QString, 6> multipliers;  // Round1_SeedPlier to Round6_SeedPlier
    std::array<QString, 5> locations;    // by region, [4] the finals
    std::array<QString, 5> dates;
    PlayerFieldsForm players;
    ScoringForm scoring;
    // The standard points boxes as numbers (the working round points).
    std::array<int16_t, kRoundBoxes> workingPoints{};
    bool breakTies = true;
    int tieBreakTiming = 0;
    std::array<int, 3> tieBreakers{};  // list indexes
    // The hidden seed-source choice: 'G', 'P', or 0 when none was made.
    char seedSource = 0;
    bool carryOverPlayers = false;
};

// How the wizard runs: "S" sets up the open pool, "M" makes a mini pool.
struct WizardRun {
    char mode = 'S';
    bool isRepickPool = false;
    // Rounds the shown pool lacks (mode "M": rounds complete, the mini pool's offset).
    int roundOffset = 0;
    int poolSizeAtOpen = 0;
    int currentYear = 0;
    QString regionWord;
    // Where new pools keep their report folders (the user's documents folder): a 2nd Chance
    // pool's goes under it.
    QString reportsParent;
    // Games played in the pool so far (a Repick pool starts from them).
    int playedGames = 0;
};

// Stores the pages into the pool. Mode "S": the open pool's settings, marked changed; the removal
// and addition messages of the player fields are shown. Mode "M": the pool (a copy of the open
// one) becomes the mini pool: its size, template, sizes, report folder, folded bracket reset for
// the new size and, with AutoReseed, re-paired by seed; the player fields change silently. Only
// the password notice of a changed template is shown. The window's own parts (captions, the
// tie-breaker box) are the caller's.
void SaveAllInfo(Pool& pool, const WizardForm& form, const WizardRun& run, Interface& iface);

// Makes the mini pool file at path from a copy of the open pool (ctx.pool is never changed): for a
// Repick pool the copy is scored first (the players' carried points and the games played), then
// SaveAllInfo turns it into the mini pool, which is written whole with or without its players.
// An existing file is refused when it cannot be written or is hidden, and otherwise replaced after
// the question, once the new file is complete. A blank path is refused. Every failure has shown
// its message; false then, and nothing was written.
bool CreateMiniPool(AppContext& ctx, const WizardForm& form, const WizardRun& run, const QString& path);

inline const QString kFileNameRequired = QStringLiteral("A file name is required.");

}  // namespace kv
