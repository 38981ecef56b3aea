/*
 * Finds the single "@" first, then rejects the address at the first character that fails a test.
 */
#include "core/Mail.h"

namespace kv {

bool IsPlainMailAddress(const QString& address) {
    const qsizetype at = address.indexOf('@');
    // at <= 0 covers no "@" (-1) and a leading one; a different lastIndexOf means two or more.
    if (at <= 0 || at != address.lastIndexOf('@') || at == address.size() - 1) return false;
    if (address.startsWith('-')) return false;
    for (QChar c : address) {
        if (c.isSpace() || c.category() == QChar::Other_Control) return false;
        if (c == '?' || c == '&' || c == '#' || c == ',' || c == ';' || c == '<' || c == '>' || c == '"' ||
            c == '%')
            return false;
    }
    return true;
}

}  // namespace kv
