// Paths.cpp - the launcher's own folder (from /proc/self/exe, so the folder
// is found whatever the working folder is).

#include "launcher/Paths.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "launcher/LauncherError.h"

// Asks the kernel for the running binary's path, doubling the buffer until the path surely fits,
// then cuts off the file name.
std::string OwnFolder() {
    std::vector<char> buffer(4096);
    for (;;) {
        ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) {
            throw LauncherError(std::string("Couldn't find the launcher's own folder: ") +
                                std::strerror(errno));
        }
        // readlink reports no truncation, so a full buffer may hold a cut path: 4096 bytes in 4096
        // means another try with 8192.
        if (static_cast<size_t>(length) < buffer.size()) {
            std::string program(buffer.data(), static_cast<size_t>(length));
            size_t slash = program.rfind('/');
            if (slash == std::string::npos) {
                throw LauncherError("Couldn't find the launcher's own folder: " + program);
            }
            // For "/launcher" the slash is at 0, and substr would give an empty string.
            return slash == 0 ? std::string("/") : program.substr(0, slash);
        }
        if (buffer.size() >= (1u << 16)) {
            throw LauncherError("Couldn't find the launcher's own folder: the path is too long");
        }
        buffer.resize(buffer.size() * 2);
    }
}
