#include "core/NumericText.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kv {

bool ParseNumericText(const QString& text, double* value) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return false;
    qsizetype i = 0;
    if (t[0] == '+' || t[0] == '-') ++i;
    bool digits = false;
    bool point = false;
    for (; i < t.size(); ++i) {
        // Only ASCII digits count, since QChar::isDigit also accepts other scripts' decimal
        // digits.
        if (t[i].isDigit() && t[i].unicode() < 128) digits = true;
        else if (t[i] == '.' && !point) point = true;
        else return false;
    }
    // A lone sign or point, such as "-.", has no digits and fails here.
    if (!digits) return false;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (value) *value = v;
    return ok;
}

std::optional<int16_t> NumberBoxValue(const QString& text) {
    double value = 0;
    if (!ParseNumericText(text, &value)) return std::nullopt;
    // The default rounding mode sends halves to the even neighbour.
    const double rounded = std::nearbyint(value);
    // Example: 40000 becomes 32767, and -2.5 rounds to -2.
    return static_cast<int16_t>(std::clamp(rounded, static_cast<double>(std::numeric_limits<int16_t>::min()),
                                           static_cast<double>(std::numeric_limits<int16_t>::max())));
}

}  // namespace kv
