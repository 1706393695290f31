// Resolutions.h - the five screen sizes of the Resolution list, in list order.
// The list index is what loading selects and saving acts on.

#pragma once

struct Resolution {
    const char* entryText;   // shown in the list
    const char* widthText;   // the width attribute that selects it, matched exactly
    int width;               // written on saving
    int height;
};

constexpr int kResolutionCount = 5;
constexpr int kNoResolution = -1;   // nothing selected

extern const Resolution kResolutions[kResolutionCount];

// The index whose width text equals text exactly (case and blanks count),
// or kNoResolution.
int FindResolution(const char* text);
