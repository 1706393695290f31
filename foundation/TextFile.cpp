// TextFile.cpp

#include "foundation/TextFile.h"

#include <cstdio>
#include <cstring>

#include "platform/win32/platform.h"

// Text mode's "t" is left out: on this platform the line end is "\n" already.
void WriteTextFile(const char* path, const char* text) {
    std::FILE* file = std::fopen(platform::FileSystemPath(path).c_str(), "w+");
    if (!file) return;
    std::fwrite(text, 1, std::strlen(text), file);
    std::fclose(file);
}

void ReadTextFile(const char* path, char*& buffer, unsigned size) {
    std::FILE* file = std::fopen(platform::FileSystemPath(path).c_str(), "r+");
    if (!file) return;
    char* fresh = new char[size];
    std::fread(fresh, 1, size, file);
    std::fclose(file);
    buffer = fresh;
}
