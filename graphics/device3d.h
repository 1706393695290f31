// device3d.h - the engine's single Direct3D 8 device, bound to the game
// window: its creation and loss, its render-state cache and transforms, and
// its table of textures addressed by small integer handles.
//
// A few setters keep the last value they sent (cull, shade and blend mode,
// stage textures, stage colour and alpha operations) and skip the device
// call when asked for it again; the cache is forgotten at every BeginScene.
// Every other setter always reaches the device.

#pragma once

#include "platform/d3d8/d3d8.h"
#include "platform/d3dx8/d3dx8math.h"

class Material;
class Texture;

class Device3D {
public:
    static constexpr int kTextureSlots = 128;
    static constexpr int kStages = 8;

    Device3D(HWND window, bool fullScreen, float width, float height);
    ~Device3D();

    //--------------------------------------------------------------------------
    // Creation and device loss
    //--------------------------------------------------------------------------
    // Makes the device, then re-creates every texture of the table in slot
    // order. False only when windowed and the desktop mode cannot be read;
    // every other failure throws.
    bool Create();
    // Releases every texture's Direct3D texture (the Texture objects and
    // their slots stay), then the device. Harmless when there is none.
    bool ReleaseDevice();
    bool IsDeviceOk();
    IDirect3DDevice8* GetD3DDevice() { return device; }
    float GetWidth() { return width; }
    float GetHeight() { return height; }
    // Takes effect at the next Create.
    void SetSize(float width, float height);

    //--------------------------------------------------------------------------
    // Frame
    //--------------------------------------------------------------------------
    void BeginScene();  // resets the state cache first
    void EndScene();
    void Clear(D3DCOLOR color);  // colour and depth (1.0); the stencil stays
    void Present();
    void ResetStateCache();

    //--------------------------------------------------------------------------
    // Always-calling setters
    //--------------------------------------------------------------------------
    void EnableNormalizeNormals();
    void DisableNormalizeNormals();
    void EnableAlphaBlending();
    void DisableAlphaBlending();
    void EnableLighting();
    void DisableLighting();
    void EnableSpecular();
    void DisableSpecular();
    void EnableZ();
    void DisableZ();
    void EnableZWrite();
    void DisableZWrite();
    void SetAmbient(D3DCOLOR color);
    void SetPointFillMode();
    void SetWireframeFillMode();
    void SetSolidFillMode();
    void EnableLight(int index);
    void DisableLight(int index);
    void ShowCursor();
    void HideCursor();
    // The Material begins with its D3DMATERIAL8 record.
    void SetMaterial(Material* material);
    void SetBilinearFilter(int stage);
    void SetTrilinearFilter(int stage);
    void SetAnisotropicFilter(int stage);
    void SetPointFilter(int stage);
    // 0, 1: coordinate set 0; 2: set 0 through a 2-component transform;
    // 3: camera-space normals.
    void SetTexCoordMode(int stage, int mode);
    // Index 0 is the transform of stage 1.
    void SetTextureTransform(int index, D3DXMATRIX* matrix);
    void SetWorld(D3DXMATRIX* matrix);
    void SetProjection(D3DXMATRIX* matrix);
    // Keeps the matrix and its inverse, then sends it.
    void SetView(D3DXMATRIX* matrix);
    D3DXMATRIX* GetView(D3DXMATRIX* out);
    D3DXMATRIX* GetInverseView(D3DXMATRIX* out);

    //--------------------------------------------------------------------------
    // Cached setters
    //--------------------------------------------------------------------------
    // Cull codes: 1 counter-clockwise, 2 clockwise, 3 none.
    void SetCullMode(int code);
    void SetCullCCW();
    void SetCullCW();
    void SetCullNone();
    void SetGouraudShading();
    void SetFlatShading();
    // Blend codes: 1 one/one, 2 one/zero, 3 source alpha/one,
    // 4 source alpha/inverse source alpha.
    void SetBlendMode(int code);
    // Stage operations 1 to 7 (6 disables the stage).
    void SetColorOp(int stage, int code);
    void SetAlphaOp(int stage, int code);

    //--------------------------------------------------------------------------
    // Texture table
    //--------------------------------------------------------------------------
    // The slot of a texture with exactly this name, else the lowest free
    // slot with a new texture; a full table leaves the handle alone. When the
    // new texture fails the handle holds the chosen slot, which stays free,
    // and the Exception passes out.
    void LoadTexture(int& handle, const char* fileName, bool mipmaps);
    void ReleaseTexture(int handle);
    void ReleaseAllTextures();
    void ReloadTexture(int handle);
    void ReloadAllTextures();
    void SetTexture(int stage, int handle);
    void ClearTexture(int stage);
    // The texture in a slot, null when free or outside the table.
    Texture* GetTexture(int handle);

    // Benchmarks only: every cached setter sends as if its cache missed.
    void SetCacheBypass(bool bypass) { cacheBypass = bypass; }

private:
    void SetTextureStageOp(int stage, int code, bool colour);

    IDirect3D8* d3d;               // made by the constructor
    IDirect3DDevice8* device;      // null before the first Create and after ReleaseDevice
    D3DCAPS8 caps;                 // of adapter 0, fetched by every Create
    HWND window;                   // focus window; device window in full screen
    bool fullScreen;               // chosen at construction
    int shadeMode;                 // cache: 0 reset, 1 flat, 2 Gouraud
    int blendMode;                 // cache: the caller's blend code
    int stageTextures[kStages];    // cache: texture handle per stage, -1 none
    int stageColorOps[kStages];    // cache: colour operation code per stage
    int stageAlphaOps[kStages];    // cache: alpha operation code per stage
    int cullMode;                  // cache: the caller's cull code
    D3DXMATRIX view;               // last SetView
    D3DXMATRIX inverseView;        // its inverse
    float width, height;           // the screen size given at construction
    Texture* textures[kTextureSlots];  // null marks a free slot
    bool cacheBypass = false;      // not part of the record: a benchmark switch
};
