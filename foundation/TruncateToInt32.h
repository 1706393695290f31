// TruncateToInt32.h - a number to a 32-bit integer, defined for every value.

#pragma once

#include <cstdint>

// Truncation toward zero; NaN gives 0 and a value past the range the nearest
// end of it (a plain cast of those is undefined).
inline int32_t TruncateToInt32(double value) {
    if (value != value) return 0;
    if (value <= -2147483648.0) return INT32_MIN;
    if (value >= 2147483648.0) return INT32_MAX;
    return static_cast<int32_t>(value);
}
