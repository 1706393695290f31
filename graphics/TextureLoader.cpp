// TextureLoader.cpp - loading a texture by name, a failure as an Alert once.

#include "graphics/TextureLoader.h"

#include "foundation/Exception.h"
#include "foundation/String.h"
#include "graphics/device3d.h"

void TextureLoader::Load(int kind, const char* fileName, int& handle) {
    if (kind != 0 || !device) return;
    String path("textures\\");
    path.Append(fileName);
    if (failedNames.count(path.CStr())) {
        handle = -1;
        return;
    }
    try {
        device->LoadTexture(handle, path.CStr(), true);
    } catch (const Exception&) {
        failedNames.insert(path.CStr());
        Alert("failed");
    }
}
