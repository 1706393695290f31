// TextureLoader.h - the game's way to get a texture's handle by file name
// under "textures\": a failed load shows "failed" instead of throwing.

#pragma once

#include <set>
#include <string>

class Device3D;

class TextureLoader {
public:
    TextureLoader() : device(nullptr) {}

    virtual void SetDevice(Device3D* newDevice) { device = newDevice; }
    // Kind 0 loads "textures\" + fileName with mipmaps into handle (the same
    // name gives the same slot); other kinds do nothing. After a failure the
    // handle holds the slot the load chose, which stays empty. The name is
    // remembered: later loads of it set the handle to -1 (no texture, the
    // same picture) without going back to the disk or showing "failed" again,
    // since a lookup while drawing repeats every frame.
    virtual void Load(int kind, const char* fileName, int& handle);
    virtual ~TextureLoader() {}

private:
    Device3D* device;  // not owned
    std::set<std::string> failedNames;
};
