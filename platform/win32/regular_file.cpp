// regular_file.cpp - the bounded whole-file read.

#include "platform/win32/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

int ReadRegularFile(const std::string& path, size_t maxBytes, std::vector<unsigned char>& bytes) {
    bytes.clear();
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno;
    struct stat info;
    int error = 0;
    // Asking the open descriptor, not the path, ties the type and size checks to the very file
    // that is read below.
    if (fstat(fd, &info) != 0) {
        error = errno;
    } else if (S_ISDIR(info.st_mode)) {
        error = EISDIR;
    } else if (!S_ISREG(info.st_mode)) {
        error = EINVAL;
    } else if (info.st_size < 0 || static_cast<unsigned long long>(info.st_size) > maxBytes) {
        error = EFBIG;
    } else {
        // The size taken here also bounds the read: a file that grows meanwhile is cut at this
        // length, so maxBytes still holds.
        bytes.resize(static_cast<size_t>(info.st_size));
        size_t done = 0;
        while (done < bytes.size()) {
            ssize_t got = read(fd, bytes.data() + done, bytes.size() - done);
            // A signal interrupted the call before it read anything; done is unchanged, so the
            // same range is asked for again.
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) {
                error = errno;
                break;
            }
            if (got == 0) {   // shrank while we read: keep what is there
                bytes.resize(done);
                break;
            }
            done += static_cast<size_t>(got);
        }
    }
    close(fd);
    // A read that fails halfway leaves part of the file behind; callers are promised an empty
    // vector with an error.
    if (error) bytes.clear();
    return error;
}

}  // namespace platform
