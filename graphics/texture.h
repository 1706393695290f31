// texture.h - one Direct3D texture loaded from an image file into the
// default pool. It keeps its file name so that Device3D can build it again
// after the device was lost.

#pragma once

#include "graphics/Resource.h"
#include "platform/d3d8/d3d8.h"

class Device3D;

class Texture : public Resource {
public:
    // Copies the name, then Create; an Exception from Create passes out.
    Texture(const char* fileName, Device3D* device, bool mipmaps);
    ~Texture();

    // Builds the Direct3D texture from the file; throws on failure, leaving
    // the name empty.
    bool Create();
    bool Release() override;

    const char* GetName() const { return fileName; }
    bool GetMipmaps() const { return mipmaps; }
    IDirect3DTexture8* GetD3DTexture() const { return d3dTexture; }

private:
    Device3D* device;               // the owner, for its IDirect3DDevice8
    char* fileName;                 // own copy; empty after a failed creation
    bool mipmaps;                   // a full mip chain or one level
    IDirect3DTexture8* d3dTexture;  // null while released
};
