#pragma once

#include <QString>

namespace kv {

// A number as typed into a box: blanks around it, an optional sign, ASCII digits and at most one
// decimal point. No exponent, no hexadecimal, no thousands separators. `value` (when given)
// receives the number on success.
bool ParseNumericText(const QString& text, double* value = nullptr);
inline bool IsNumericText(const QString& text) { return ParseNumericText(text); }

}  // namespace kv
