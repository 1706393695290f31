// Resolutions.cpp - the size table and the exact width match.

#include "launcher/Resolutions.h"

#include <cstring>

// A row's position is the index FindResolution returns, so reordering rows changes what an index
// means: "1024" gives 2, while "1024 " gives kNoResolution.
const Resolution kResolutions[kResolutionCount] = {
    {"640 x 480", "640", 640, 480},
    {"800 x 600", "800", 800, 600},
    {"1024 x 768", "1024", 1024, 768},
    {"1280 x 1024", "1280", 1280, 1024},
    {"1600 x 1200", "1600", 1600, 1200},
};

int FindResolution(const char* text) {
    for (int i = 0; i < kResolutionCount; ++i) {
        if (std::strcmp(text, kResolutions[i].widthText) == 0) return i;
    }
    return kNoResolution;
}
