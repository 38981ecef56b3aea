/*
 * Each of these opens its window as a modal dialog on the stack, after switching to the hourglass.
 * Only ShowPairings restores the default pointer afterwards.
 */
#include "setup/ui/SetupLaunchers.h"

#include "core/AppContext.h"
#include "setup/ui/Pairings.h"
#include "setup/ui/frmSetup.h"

namespace kv {

namespace {

int RunModal(const SetupWindowHooks& hooks, QDialog* dialog) {
    return hooks.showModal ? hooks.showModal(dialog) : dialog->exec();
}

}  // namespace

void ShowTournamentSetup(AppContext& ctx, const SetupWindowHooks& hooks) {
    ctx.iface.SetMousePointer(PointerHourglass);
    frmSetup window(ctx, hooks.setup, hooks.parent);
    RunModal(hooks, &window);
}

void ShowPairings(AppContext& ctx, const SetupWindowHooks& hooks) {
    ctx.iface.SetMousePointer(PointerHourglass);
    {
        // The inner block destroys the window before the pointer is reset.
        Pairings window(ctx, hooks.pairings, hooks.downloadPairings, hooks.parent);
        RunModal(hooks, &window);
    }
    ctx.iface.SetMousePointer(PointerDefault);
}

}  // namespace kv
