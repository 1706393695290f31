// d3dx8_local.h - private to platform/d3dx8: the file reader and the
// buffer object shared by the mesh and texture loaders.

#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/d3dx8/d3dx8.h"

namespace platform::d3dx8 {

// Files larger than these are refused before they are read. A text X file
// costs about 12 times its size in tokens while it is read.
constexpr size_t kMaxXFileBytes = 8u << 20;
constexpr size_t kMaxImageFileBytes = 64u << 20;

enum class ReadResult { Ok, CannotOpen, TooLarge };

// Reads a whole file (its name spelled as the system spells it, with
// backslashes).
ReadResult ReadWholeFile(const char* fileName, size_t maxBytes, std::vector<unsigned char>& bytes);

// An ID3DXBuffer over a byte vector.
ID3DXBuffer* CreateBuffer(std::vector<unsigned char> bytes);

}  // namespace platform::d3dx8
