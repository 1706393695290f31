// texture.cpp - Texture: a Direct3D texture from an image file, made again
// from its stored name after the device was lost.

#include "graphics/texture.h"

#include <cstring>

#include "foundation/Exception.h"
#include "foundation/String.h"
#include "graphics/device3d.h"
#include "platform/d3dx8/d3dx8.h"

namespace {

const HresultName kCreateResults[] = {
    {D3DERR_NOTAVAILABLE, "D3DERR_NOTAVAILABLE"},
    {D3DERR_OUTOFVIDEOMEMORY, "D3DERR_OUTOFVIDEOMEMORY"},
    {D3DERR_INVALIDCALL, "D3DERR_INVALIDCALL"},
    {D3DXERR_INVALIDDATA, "D3DXERR_INVALIDDATA"},
    {E_OUTOFMEMORY, "E_OUTOFMEMORY"},
};

char* copyOf(const char* text) {
    size_t length = std::strlen(text);
    char* copy = new char[length + 1];
    std::memcpy(copy, text, length + 1);
    return copy;
}

}  // namespace

Texture::Texture(const char* name, Device3D* owner, bool withMipmaps)
    : device(owner), fileName(nullptr), mipmaps(withMipmaps), d3dTexture(nullptr) {
    loaded = false;
    fileName = copyOf(name ? name : "");
    try {
        Create();
    } catch (...) {
        // The destructor will not run for an object whose constructor throws.
        delete[] fileName;
        fileName = nullptr;
        throw;
    }
}

Texture::~Texture() {
    Release();
    delete[] fileName;
    device = nullptr;
}

bool Texture::Create() {
    // A texture still held would be lost to the new one.
    if (d3dTexture) Release();
    IDirect3DDevice8* d3dDevice = device ? device->GetD3DDevice() : nullptr;
    HRESULT hr = D3DXCreateTextureFromFileExA(
        d3dDevice, fileName, D3DX_DEFAULT, D3DX_DEFAULT, mipmaps ? 0 : 1, 0, D3DFMT_UNKNOWN,
        D3DPOOL_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr, &d3dTexture);
    if (SUCCEEDED(hr) && d3dTexture) {
        loaded = true;
        return true;
    }

    // The Exception takes the message.
    String* message = new String("Failed to create texture \"");
    *message += fileName;
    *message += "\"";
    AppendHresultSuffix(*message, hr, kCreateResults,
                        int(sizeof kCreateResults / sizeof kCreateResults[0]));
    delete[] fileName;
    fileName = copyOf("");
    d3dTexture = nullptr;
    loaded = false;
    throw Exception(0, "Texture::Texture()", message, "graphics/texture");
}

bool Texture::Release() {
    if (d3dTexture) d3dTexture->Release();
    d3dTexture = nullptr;
    loaded = false;
    return true;
}
