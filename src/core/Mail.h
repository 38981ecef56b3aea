#pragma once

#include <QString>

#include "core/AppContext.h"

namespace kv {

// True for an address that can go into a mail link as it stands: one "@" with text on both
// sides and no blanks, control characters or characters that would start another part of a link.
bool IsPlainMailAddress(const QString& address);

// Mails one player at the given address the way the preference "Mail Type" says: "0" sends
// nothing and shows the "NOMAIL" warning when "Mail Warning" is "Y"; "1" opens a mail link with the
// user's mail program; "2" starts the user's mail program with a new message for editing. Ends
// with the status text "Ready". Failures are shown here.
void SendPlayerMail(AppContext& ctx, const QString& address);

}  // namespace kv
