#pragma once

#include <QString>

namespace kv {

// True for an address that can go into a mail link or a mail program's argument list as it
// stands: one "@" with text on both sides, no blanks, control characters or characters that
// would start another part of a link, and no leading "-" (it would read as an option).
bool IsPlainMailAddress(const QString& address);

}  // namespace kv
