// ColorARGB.h - a colour of 2D drawing, each component meant to lie in 0..1.

#pragma once

#include <cstdint>

struct ColorARGB {
    float a;
    float r;
    float g;
    float b;
};

// One colour byte: value x 255 truncated toward zero, low 8 bits kept.
uint32_t ColorByte(float value);

// A8R8G8B8: each component x 255 truncated toward zero, then its low 8 bits,
// so a component outside 0..1 wraps (1.2 gives 306, stored as 50).
uint32_t PackColorARGB(const ColorARGB& color);
