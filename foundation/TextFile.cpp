// TextFile.cpp

#include "foundation/TextFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "platform/win32/platform.h"

namespace {

// fopen's "w+" and "r+", opened without blocking: a named pipe in the
// file's place would otherwise wait for the other end once its buffer is
// full or empty, and the game with it. Text mode's "t" is left out: on this
// platform the line end is "\n" already.
std::FILE* openText(const char* path, int flags, const char* mode) {
    int fd = open(platform::FileSystemPath(path).c_str(), flags | O_RDWR | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    std::FILE* file = fdopen(fd, mode);
    if (!file) close(fd);
    return file;
}

}  // namespace

void WriteTextFile(const char* path, const char* text) {
    std::FILE* file = openText(path, O_CREAT | O_TRUNC, "w+");
    if (!file) return;
    std::fwrite(text, 1, std::strlen(text), file);
    std::fclose(file);
}

void ReadTextFile(const char* path, char*& buffer, unsigned size) {
    std::FILE* file = openText(path, 0, "r+");
    if (!file) return;
    char* fresh = new char[size];
    std::fread(fresh, 1, size, file);
    std::fclose(file);
    buffer = fresh;
}
