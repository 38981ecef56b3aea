#include "reportoptions/OptionTab.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/NumericText.h"

namespace kv {

std::optional<int16_t> NumberBoxValue(const QString& text) {
    double value = 0;
    if (!ParseNumericText(text, &value)) return std::nullopt;
    // The default rounding mode sends halves to the even neighbour.
    const double rounded = std::nearbyint(value);
    return static_cast<int16_t>(std::clamp(rounded, static_cast<double>(std::numeric_limits<int16_t>::min()),
                                           static_cast<double>(std::numeric_limits<int16_t>::max())));
}

std::optional<Refusal> CheckNumberBox(const QString& text, const char* control, double min, double max,
                                      const QString& notNumeric, const QString& outOfRange) {
    double value = 0;
    if (!ParseNumericText(text, &value)) return Refusal{notNumeric, control};
    if (value < min || value > max) return Refusal{outOfRange, control};
    return std::nullopt;
}

int ListIndexOrDefault(int stored, int count, int fallback) { return stored >= 0 && stored < count ? stored : fallback; }

}  // namespace kv
