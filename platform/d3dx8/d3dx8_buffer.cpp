// d3dx8_buffer.cpp - ID3DXBuffer and the whole-file reader.

#include <cerrno>

#include "platform/d3dx8/d3dx8_local.h"
#include "platform/win32/platform.h"
#include "platform/win32/regular_file.h"

namespace {

// Keeps bytes in a reference-counted object for D3DX callers and reads whole files under a size
// limit. A Buffer takes over the vector it is given, starts with one reference that belongs to its
// creator, and deletes itself at the last Release.
class Buffer : public ID3DXBuffer {
public:
    explicit Buffer(std::vector<unsigned char> data) : bytes(std::move(data)) {}
    ULONG AddRef() override { return ++refs; }
    ULONG Release() override {
        ULONG left = --refs;
        if (left == 0) delete this;
        return left;
    }
    // An empty vector's data pointer need not be null, so null is returned explicitly.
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
    int error = platform::ReadRegularFile(platform::FileSystemPath(fileName), maxBytes, bytes);
    // The size limit has its own result so that a loader can return a different code for it than
    // for a file that will not open.
    if (error == EFBIG) return ReadResult::TooLarge;
    return error ? ReadResult::CannotOpen : ReadResult::Ok;
}

}  // namespace platform::d3dx8
