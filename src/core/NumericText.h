#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace kv {

// A number as typed into a box: blanks around it, an optional sign, ASCII digits and at most one
// decimal point. No exponent, no hexadecimal, no thousands separators. `value` (when given)
// receives the number on success.
bool ParseNumericText(const QString& text, double* value = nullptr);
inline bool IsNumericText(const QString& text) { return ParseNumericText(text); }

// A number box's text as a saver stores it: rounded to the nearest whole number, halves to the
// even neighbour; empty when the text is not a number (the saver then keeps the stored value).
std::optional<int16_t> NumberBoxValue(const QString& text);

}  // namespace kv
