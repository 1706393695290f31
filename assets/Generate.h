// Generate.h - runs every maker into the game folder.

#pragma once

#include <string>

// Returns the number of files written; throws std::runtime_error naming the
// file or font that failed.
int GenerateAll(const std::string& gameDir, const std::string& fontDir);
