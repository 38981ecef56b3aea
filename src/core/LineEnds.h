#pragma once

#include <QString>

namespace kv {

// Line ends: LF inside messages and texts, CRLF in the files and mail the suite writes.
inline const QString LF = QStringLiteral("\n");
inline const QString CRLF = QStringLiteral("\r\n");

}  // namespace kv
