/*
 * Shared checks for the option tabs: the range check of a number box and the bounds of a stored
 * list index.
 */
#include "reportoptions/OptionTab.h"

#include "core/NumericText.h"

namespace kv {

std::optional<Refusal> CheckNumberBox(const QString& text, const char* control, double min, double max,
                                      const QString& notNumeric, const QString& outOfRange) {
    double value = 0;
    if (!ParseNumericText(text, &value)) return Refusal{notNumeric, control};
    // Both bounds are inclusive: with min 0 and max 100, both 0 and 100 pass.
    if (value < min || value > max) return Refusal{outOfRange, control};
    return std::nullopt;
}

int ListIndexOrDefault(int stored, int count, int fallback) { return stored >= 0 && stored < count ? stored : fallback; }

}  // namespace kv
