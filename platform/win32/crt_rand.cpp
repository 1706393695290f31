// crt_rand.cpp - the 15-bit generator of the platform the game was written
// for. RandomFloat divides by 32768.0 and relies on this range.

#include "platform/win32/win32.h"

namespace {
uint32_t state = 1;
}  // namespace

namespace crt {

int rand() {
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7FFF);
}

void srand(unsigned seed) { state = seed; }

}  // namespace crt
