// mesh.h - Mesh, one mesh loaded from an X file with D3DX, and MeshManager,
// the game's fixed table of meshes addressed by small integer handles.

#pragma once

#include "graphics/Resource.h"
#include "platform/d3dx8/d3dx8.h"

class Device3D;

class Mesh : public Resource {
public:
    // Copies the name, then Restore; a failure of that first load throws.
    Mesh(const char* fileName, Device3D* device);
    ~Mesh();

    // Loads the file on the device; true on success, throws on failure.
    bool Restore(Device3D* device) override;
    bool Release() override;

    // Draws every subset in order; sets no material or texture.
    void Render();
    const char* GetName() const { return name; }

private:
    Device3D* device;           // of the last Restore; not owned
    D3DMATERIAL8* materials;    // one per subset, Ambient = Diffuse; not applied by Render
    char* name;                 // the file name as given
    ID3DXBuffer* materialBuffer;  // held only during Restore
    DWORD subsetCount;          // materials (and subsets) in the file
    ID3DXMesh* mesh;            // null when released or when loading failed
};

class MeshManager : public Resource {
public:
    MeshManager(int capacity, Device3D* device);
    ~MeshManager();

    // The slot of a mesh with exactly this name, else the first empty slot
    // with the new mesh; a full table leaves the handle alone.
    void Load(int& handle, const char* fileName);
    Mesh* Get(int handle);
    void Render(int handle);

    bool Restore(Device3D* device) override;
    bool Release() override;

private:
    Device3D* device;  // replaced by Restore; not owned
    Mesh** meshes;     // capacity entries, null = empty; the index is the handle
    int capacity;
};
