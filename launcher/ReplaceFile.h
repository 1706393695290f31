// ReplaceFile.h - write a file whole or not at all.

#pragma once

#include <cstddef>
#include <string>

// Writes size bytes to a temporary file in path's folder, flushes it to disk
// and renames it over path. The new file keeps the old one's permissions.
// Returns 0, or the errno of the step that failed; on failure the old file is
// as it was and no temporary file is left behind.
int ReplaceFile(const std::string& path, const void* data, size_t size);
