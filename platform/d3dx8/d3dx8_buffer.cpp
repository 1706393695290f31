// d3dx8_buffer.cpp - ID3DXBuffer and the whole-file reader.

#include <cstdio>

#include "platform/d3dx8/d3dx8_local.h"
#include "platform/win32/platform.h"

namespace {

class Buffer : public ID3DXBuffer {
public:
    explicit Buffer(std::vector<unsigned char> data) : bytes(std::move(data)) {}
    ULONG AddRef() override { return ++refs; }
    ULONG Release() override {
        ULONG left = --refs;
        if (left == 0) delete this;
        return left;
    }
    void* GetBufferPointer() override { return bytes.empty() ? nullptr : bytes.data(); }
    DWORD GetBufferSize() override { return DWORD(bytes.size()); }

private:
    ULONG refs = 1;
    std::vector<unsigned char> bytes;
};

}  // namespace

namespace platform::d3dx8 {

ID3DXBuffer* CreateBuffer(std::vector<unsigned char> bytes) { return new Buffer(std::move(bytes)); }

ReadResult ReadWholeFile(const char* fileName, size_t maxBytes, std::vector<unsigned char>& bytes) {
    bytes.clear();
    if (!fileName) return ReadResult::CannotOpen;
    std::string path = platform::FileSystemPath(fileName);
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return ReadResult::CannotOpen;
    ReadResult result = ReadResult::Ok;
    long size = std::fseek(file, 0, SEEK_END) == 0 ? std::ftell(file) : -1;
    if (size < 0 || std::fseek(file, 0, SEEK_SET) != 0) {
        result = ReadResult::CannotOpen;  // a directory or a pipe
    } else if (static_cast<size_t>(size) > maxBytes) {
        result = ReadResult::TooLarge;
    } else {
        bytes.resize(static_cast<size_t>(size));
        if (size > 0 && std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size())
            result = ReadResult::CannotOpen;
    }
    std::fclose(file);
    if (result != ReadResult::Ok) bytes.clear();
    return result;
}

}  // namespace platform::d3dx8
