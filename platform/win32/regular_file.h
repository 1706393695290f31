// regular_file.h - the one way the layer reads a data file whole: bounded,
// and never waiting on something that is not a file. Opening a named pipe
// for reading blocks until a writer comes, so the file is opened without
// blocking and refused unless it is a regular file.

#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace platform {

// Reads the whole regular file at path (file-system spelling) into bytes; 0,
// or the errno of the failure, with bytes left empty: EISDIR for a folder,
// EINVAL for anything else that is no regular file (a pipe, a device),
// EFBIG for a file of more than maxBytes, found before anything is read.
int ReadRegularFile(const std::string& path, size_t maxBytes, std::vector<unsigned char>& bytes);

}  // namespace platform
