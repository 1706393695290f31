// mesh.cpp - Mesh, loaded from an X file through D3DX, and MeshManager, the
// fixed table of meshes.

#include "graphics/mesh.h"

#include <cstring>

#include "foundation/Exception.h"
#include "foundation/String.h"
#include "graphics/device3d.h"

//==============================================================================
// Mesh
//==============================================================================
namespace {

// Turns file names into drawable meshes that can be rebuilt on a new device. A Mesh keeps its own
// copy of the name, so Restore can load the same file again after Release has dropped the Direct3D
// objects. The constructor and later reloads both go through Restore, which either completes the
// load or throws. MeshManager shares one Mesh between requests for the same name and passes
// Release and Restore on to its filled slots, so a handle stays valid across a device reset.
const HresultName kLoadResults[] = {
    {D3DERR_INVALIDCALL, "D3DERR_INVALIDCALL"},
    {E_OUTOFMEMORY, "E_OUTOFMEMORY"},
};

}  // namespace

Mesh::Mesh(const char* fileName, Device3D* owner)
    : device(owner), materials(nullptr), name(nullptr), materialBuffer(nullptr), subsetCount(0),
      mesh(nullptr) {
    loaded = false;
    if (!fileName) fileName = "";
    size_t length = std::strlen(fileName);
    name = new char[length + 1];
    std::memcpy(name, fileName, length + 1);
    try {
        Restore(owner);
    } catch (...) {
        // The destructor will not run for an object whose constructor throws.
        delete[] name;
        name = nullptr;
        throw;
    }
}

Mesh::~Mesh() {
    Release();
    delete[] name;
    device = nullptr;
}

bool Mesh::Restore(Device3D* newDevice) {
    // A mesh restored while still loaded would otherwise lose its old one.
    if (mesh || materials) Release();
    device = newDevice;
    mesh = nullptr;
    materialBuffer = nullptr;
    subsetCount = 0;

    IDirect3DDevice8* d3dDevice = device ? device->GetD3DDevice() : nullptr;
    HRESULT hr = D3DXLoadMeshFromX(name, D3DXMESH_WRITEONLY, d3dDevice, nullptr, &materialBuffer,
                                   &subsetCount, &mesh);
    if (FAILED(hr)) {
        mesh = nullptr;
        if (materialBuffer) materialBuffer->Release();
        materialBuffer = nullptr;
        subsetCount = 0;
        // The Exception takes the message.
        String* message = new String("Failed to create mesh \"");
        *message += name;
        *message += "\"";
        AppendHresultSuffix(*message, hr, kLoadResults,
                            int(sizeof kLoadResults / sizeof kLoadResults[0]));
        throw Exception(0, "Mesh::Mesh()", message, "graphics/mesh");
    }

    if (subsetCount > 0) {
        materials = new D3DMATERIAL8[subsetCount];
        // The records lie inside materialBuffer, so they are copied out before the buffer is
        // released below. Without a buffer each material is filled with zeros.
        const D3DXMATERIAL* source =
            materialBuffer ? static_cast<const D3DXMATERIAL*>(materialBuffer->GetBufferPointer())
                           : nullptr;
        for (DWORD i = 0; i < subsetCount; ++i) {
            materials[i] = source ? source[i].MatD3D : D3DMATERIAL8{};
            // Materials in an X file carry no ambient colour, so the diffuse colour is used for
            // both.
            materials[i].Ambient = materials[i].Diffuse;
        }
    }
    if (materialBuffer) materialBuffer->Release();
    materialBuffer = nullptr;

    loaded = true;
    return true;
}

// A second call does nothing more, because both pointers are nulled here. The name stays, as
// Restore needs it to load the file again.
bool Mesh::Release() {
    if (mesh) mesh->Release();
    mesh = nullptr;
    delete[] materials;
    materials = nullptr;
    loaded = false;
    return true;
}

void Mesh::Render() {
    // A released mesh has nothing to draw.
    if (!mesh) return;
    for (DWORD i = 0; i < subsetCount; ++i) mesh->DrawSubset(i);
}

//==============================================================================
// MeshManager
//==============================================================================
MeshManager::MeshManager(int tableCapacity, Device3D* owner)
    : device(owner), meshes(nullptr), capacity(tableCapacity > 0 ? tableCapacity : 0) {
    // At least one pointer is allocated even when the capacity is 0. The slots must start null,
    // since Load and the destructor read them before anything is stored.
    meshes = new Mesh*[capacity > 0 ? capacity : 1];
    for (int i = 0; i < capacity; ++i) meshes[i] = nullptr;
}

MeshManager::~MeshManager() {
    for (int i = 0; i < capacity; ++i) {
        delete meshes[i];
        meshes[i] = nullptr;
    }
    delete[] meshes;
    meshes = nullptr;
    capacity = 0;
    device = nullptr;
}

// The whole table is searched for the name before an empty slot is looked for, so a name already
// present takes no second slot. The comparison is case-sensitive: "A.x" and "a.x" get a slot each.
// With slots 0 and 1 held by other names, a new name gets handle 2.
void MeshManager::Load(int& handle, const char* fileName) {
    if (!fileName) return;
    for (int i = 0; i < capacity; ++i) {
        if (meshes[i] && std::strcmp(meshes[i]->GetName(), fileName) == 0) {
            handle = i;
            return;
        }
    }
    for (int i = 0; i < capacity; ++i) {
        if (meshes[i]) continue;
        handle = i;
        // A throwing constructor leaves the slot empty; the Exception passes on.
        meshes[i] = new Mesh(fileName, device);
        return;
    }
}

Mesh* MeshManager::Get(int handle) {
    if (handle < 0 || handle >= capacity) return nullptr;
    return meshes[handle];
}

void MeshManager::Render(int handle) {
    if (Mesh* mesh = Get(handle)) mesh->Render();
}

bool MeshManager::Restore(Device3D* newDevice) {
    // Stored before the loop so that meshes loaded later are also created on the new device.
    device = newDevice;
    for (int i = 0; i < capacity; ++i)
        if (meshes[i]) meshes[i]->Restore(newDevice);
    return true;
}

bool MeshManager::Release() {
    // The Mesh objects stay in their slots with their names; only what they loaded is dropped.
    for (int i = 0; i < capacity; ++i)
        if (meshes[i]) meshes[i]->Release();
    return true;
}
