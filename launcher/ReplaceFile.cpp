// ReplaceFile.cpp - temporary file, fsync, rename.

#include "launcher/ReplaceFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

namespace {

// write may take fewer bytes than asked, so each pass goes on after the last byte taken.
int WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t written = write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return 0;
}

// Permissions for the new file: the old file's, else what a plain create
// would give under the current umask.
mode_t ModeFor(const std::string& path) {
    struct stat old;
    if (stat(path.c_str(), &old) == 0) return old.st_mode & 07777;
    // The mask can only be read by setting it, so the second call puts it back; 022 gives 0644.
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace

int ReplaceFile(const std::string& path, const void* data, size_t size) {
    size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    // "data/config.xml" gives "data/.config.xml.XXXXXX"; staying in the same folder keeps the
    // rename within one file system, where it replaces the target in one step.
    std::string pattern = folder + (slash == std::string::npos ? "/." : ".") + base + ".XXXXXX";
    std::vector<char> temporary(pattern.begin(), pattern.end());
    temporary.push_back('\0');

    int fd = mkstemp(temporary.data());
    if (fd < 0) return errno;

    int error = 0;
    // mkstemp creates the file with 0600, which the rename would otherwise carry over to path.
    if (fchmod(fd, ModeFor(path)) != 0) error = errno;
    if (!error) error = WriteAll(fd, static_cast<const char*>(data), size);
    // Must come before the rename, or a crash could leave path naming data that never reached the
    // disk.
    if (!error && fsync(fd) != 0) error = errno;
    // Closes even after a failure, but keeps the first error.
    if (close(fd) != 0 && !error) error = errno;
    if (!error && rename(temporary.data(), path.c_str()) != 0) error = errno;
    if (error) unlink(temporary.data());
    return error;
}
