#include "core/NumericText.h"

namespace kv {

bool ParseNumericText(const QString& text, double* value) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return false;
    qsizetype i = 0;
    if (t[0] == '+' || t[0] == '-') ++i;
    bool digits = false;
    bool point = false;
    for (; i < t.size(); ++i) {
        if (t[i].isDigit() && t[i].unicode() < 128) digits = true;
        else if (t[i] == '.' && !point) point = true;
        else return false;
    }
    if (!digits) return false;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (value) *value = v;
    return ok;
}

}  // namespace kv
