/*
 * Clears a pool's hosted entry password after its template changed, telling the organiser first.
 */
#include "setup/ServicePassword.h"

#include "core/Interface.h"
#include "core/SetupRecord.h"

namespace kv {

void DropServicePasswordOfOldTemplate(SetupRecord& setup, int oldTemplateID, Interface& iface) {
    // Nothing happens when the template is unchanged or no password is stored; otherwise the
    // message is shown before the clear.
    if (setup.TemplateID == oldTemplateID || setup.ServicePassword.IsBlank()) return;
    iface.ShowMessage(
        "You will need to get a new password for your entries to be retrieved from the hosted entry service since "
        "you have switched your pool to a different template type.\r\n\r\nWhen you are ready to retrieve your "
        "entries just select Get Password to have the password for this template type sent to you.");
    setup.ServicePassword.Clear();
}

}  // namespace kv
