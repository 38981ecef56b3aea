#pragma once

#include <QString>
#include <functional>

namespace kv {

struct AppContext;
struct Pool;
struct TemplateListEntry;

// The pool size of the custom template for a number of teams: more than 32 gives 64, more than
// 16 gives 32, 9 or more 16, 5 or more 8, below 3 gives 2, else 4.
int CustomPoolSize(int tourneySize);

// The number of teams the size box shows for a template chosen in the tree: for the custom
// template the pool's own number, but at most the 64 it allows (a play-in game makes a
// tournament of 65, which a custom bracket cannot have); for the pool's current template its
// number; for any other template the template's own.
int ShownTourneySize(const TemplateListEntry& entry, const Pool& pool);

// The lock check run right after the Tournament Setup window is shown: the message that locks
// the template tree and size box ("" when the setup may change). Results or picks recorded come
// first, then a round-by-round repick pool (games played before it).
QString SetupLockMessage(const Pool& pool);

// The board steps of a reset; the program wires them to the main window.
struct SetupBoardHooks {
    std::function<void()> showHistoryMenus;
    std::function<void(int poolSize)> setupGrid;
    std::function<void()> showPairingsView;
    std::function<void()> selectTournamentNode;
};

// What the window has when Ok is pressed.
struct SetupOkInput {
    const TemplateListEntry* entry = nullptr;  // the selected template; nullptr for a folder or nothing
    QString sizeText;                          // the size box
    QString teamEntryStatus;                   // taken when the window was shown
    bool locked = false;                       // the lock check disabled the tree and size box
};

enum class SetupOkResult {
    Close,     // the window closes (the pool may or may not have changed)
    Refused,   // a message was shown; the window stays
    SizeText,  // the size box was refused: the window selects its text and stays
    BadSize,   // the size box is not a number: the window trims its text and stays
};

// The Tournament Setup window's Ok. A new template, or a new size for the custom template,
// resets the pool to it after the questions (reset, round-by-round entry): the pairings emptied,
// the template read and applied, the default scoring, the bracket reset to the new pool size,
// the BYEs filled in and advanced, the board laid out again; a switched template also drops the
// hosted service's password. Nothing is written when the window is locked or neither the
// template nor the size changed.
SetupOkResult TournamentSetupOk(AppContext& ctx, const SetupOkInput& input, const SetupBoardHooks& hooks);

}  // namespace kv
