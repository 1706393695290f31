// ColorARGB.cpp - packing a float colour into A8R8G8B8.

#include "graphics/ColorARGB.h"

// Truncates toward zero, then keeps the low byte; the conversion goes
// through 64 bits so that a wild component wraps instead of overflowing.
uint32_t ColorByte(float value) {
    double scaled = static_cast<double>(value) * 255.0;
    if (!(scaled > -9.2e18 && scaled < 9.2e18)) return 0;  // NaN or far out of range
    return static_cast<uint32_t>(static_cast<int64_t>(scaled)) & 0xFFu;
}

uint32_t PackColorARGB(const ColorARGB& color) {
    return ColorByte(color.a) << 24 | ColorByte(color.r) << 16 |
           ColorByte(color.g) << 8 | ColorByte(color.b);
}
