// device3d.cpp - Device3D: creation and loss of the device, the render-state
// cache and transforms, and the texture table.

#include "graphics/device3d.h"

#include <cstring>

#include "foundation/Exception.h"
#include "foundation/String.h"
#include "graphics/texture.h"

//==============================================================================
// Constants and tables
//==============================================================================
namespace {

// Runs a Direct3D 8 device through its life and passes drawing state to it. The constructor
// obtains the Direct3D object and calls Create; ReleaseDevice and Create can then be repeated,
// while the Texture objects keep their slots and rebuild their Direct3D side. Setters send state
// straight on, or first compare it with a stored code. Textures are loaded into a table, and their
// slot number is turned into a Direct3D texture only when it is bound to a stage. A null device is
// the shared sign that there is nothing to send to.
constexpr const char* kSourcePath = "graphics/device3d";
constexpr const char* kCreateWhere = "Device3D::Create";

// Create passes this table with a count computed by sizeof, so a new row needs no other change.
const HresultName kCreateDeviceResults[] = {
    {E_FAIL, "E_FAIL"},
    {E_INVALIDARG, "E_INVALIDARG"},
    {E_OUTOFMEMORY, "E_OUTOFMEMORY"},
    {D3DERR_INVALIDCALL, "D3DERR_INVALIDCALL"},
    {D3DERR_NOTAVAILABLE, "D3DERR_NOTAVAILABLE"},
    {D3DERR_OUTOFVIDEOMEMORY, "D3DERR_OUTOFVIDEOMEMORY"},
};

// One row per stage-operation code: the colour operation and its two
// arguments, then the alpha operation and its two arguments.
struct StageOp {
    D3DTEXTUREOP colorOp;
    DWORD colorArg1, colorArg2;
    D3DTEXTUREOP alphaOp;
    DWORD alphaArg1, alphaArg2;
};

const StageOp kDisabledStage = {D3DTOP_DISABLE, D3DTA_CURRENT, D3DTA_CURRENT,
                                D3DTOP_DISABLE, D3DTA_CURRENT, D3DTA_CURRENT};

// The code is the index, so the order of rows matters and the last index must agree with the bound
// in stageOpOf. SetColorOp and SetAlphaOp each read only their half of a row, so one stage may
// combine the colour half of one code with the alpha half of another.
const StageOp kStageOps[] = {
    kDisabledStage,  // 0 and any unknown code
    {D3DTOP_MODULATE2X, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_MODULATE2X, D3DTA_TEXTURE, D3DTA_CURRENT},
    {D3DTOP_MODULATE4X, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_MODULATE4X, D3DTA_TEXTURE, D3DTA_CURRENT},
    {D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_CURRENT},
    {D3DTOP_ADD, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_ADD, D3DTA_TEXTURE, D3DTA_CURRENT},
    {D3DTOP_ADDSIGNED, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_DISABLE, D3DTA_CURRENT, D3DTA_CURRENT},
    kDisabledStage,
    {D3DTOP_BLENDFACTORALPHA, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_SELECTARG1, D3DTA_CURRENT, D3DTA_CURRENT},
};

const StageOp& stageOpOf(int code) {
    // Codes such as -1 or 8 would read outside the table, so they disable the stage instead.
    if (code < 1 || code > 7) return kDisabledStage;
    return kStageOps[code];
}

// Blend codes 1 to 4 as source / destination factor; others send 0 / 0.
void blendFactorsOf(int code, DWORD* source, DWORD* dest) {
    // With source alpha 0.25, a source channel of 200 and a background of 100, code 4 gives 0.25 *
    // 200 + 0.75 * 100 = 125, while code 3 adds to the full background and gives 150.
    switch (code) {
    case 1: *source = D3DBLEND_ONE, *dest = D3DBLEND_ONE; break;
    case 2: *source = D3DBLEND_ONE, *dest = D3DBLEND_ZERO; break;
    case 3: *source = D3DBLEND_SRCALPHA, *dest = D3DBLEND_ONE; break;
    case 4: *source = D3DBLEND_SRCALPHA, *dest = D3DBLEND_INVSRCALPHA; break;
    default: *source = 0, *dest = 0; break;
    }
}

// Must pass before a stage is used as an index into the cache arrays.
bool validStage(int stage) { return stage >= 0 && stage < Device3D::kStages; }

[[noreturn]] void throwCreate(const char* message) {
    throw Exception(0, kCreateWhere, message, kSourcePath);
}

}  // namespace

//==============================================================================
// Construction
//==============================================================================
Device3D::Device3D(HWND window, bool fullScreen, float width, float height)
    : d3d(nullptr), device(nullptr), caps{}, window(window), fullScreen(fullScreen),
      width(width), height(height) {
    // The slots must be null before Create runs, because its last step calls every non-null entry.
    for (Texture*& slot : textures) slot = nullptr;
    // Identity matrices give GetView and GetInverseView a defined result before the first SetView.
    D3DXMatrixIdentity(&view);
    D3DXMatrixIdentity(&inverseView);
    // The cache fields are missing from the initializer list and get their first values here.
    ResetStateCache();
    // A null result is not tested here; Create turns it into an Exception.
    d3d = Direct3DCreate8(D3D_SDK_VERSION);
    try {
        // The texture table is still empty, so nothing in Create can throw once CreateDevice has
        // succeeded. An Exception from here therefore leaves no device behind, only the Direct3D
        // object.
        Create();
    } catch (...) {
        // The destructor will not run: give the Direct3D object back.
        if (d3d) d3d->Release();
        d3d = nullptr;
        throw;
    }
}

Device3D::~Device3D() {
    // The device goes first, while the Texture objects still exist to give up their Direct3D
    // textures. The objects follow, and the Direct3D object that made the device goes last.
    ReleaseDevice();
    for (Texture*& slot : textures) {
        delete slot;
        slot = nullptr;
    }
    if (d3d) d3d->Release();
    d3d = nullptr;
}

//==============================================================================
// Creation and device loss
//==============================================================================
bool Device3D::Create() {
    // A second Create with a live device would lose the first one (and its
    // GL context) for good: give it back first.
    if (device) ReleaseDevice();
    if (!d3d) throwCreate("Failed to create Direct3D Device (D3DERR_NOTAVAILABLE)");

    // 1. The highest refresh rate of the 32-bit modes of the configured size.
    UINT refreshRate = 0;
    // The fraction is cut off, so 1023.9 becomes 1023. Going through int avoids converting a
    // negative float directly to an unsigned type, which is undefined.
    const UINT wantWidth = static_cast<UINT>(static_cast<int>(width));
    const UINT wantHeight = static_cast<UINT>(static_cast<int>(height));
    if (fullScreen) {
        UINT count = d3d->GetAdapterModeCount(D3DADAPTER_DEFAULT);
        // Matching modes at 60, 85 and 75 Hz leave 85. With no match the rate stays 0, which asks
        // Direct3D for its default.
        for (UINT i = 0; i < count; ++i) {
            D3DDISPLAYMODE mode{};
            d3d->EnumAdapterModes(D3DADAPTER_DEFAULT, i, &mode);
            if (mode.Width == wantWidth && mode.Height == wantHeight &&
                mode.Format == D3DFMT_X8R8G8B8 && mode.RefreshRate > refreshRate)
                refreshRate = mode.RefreshRate;
        }
    }

    // 2. Vertex processing from the capabilities.
    d3d->GetDeviceCaps(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, &caps);
    // Without hardware transform and lighting the vertices are processed on the CPU, so a card
    // lacking it can still get a device.
    DWORD vertexProcessing = (caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT)
                                 ? D3DCREATE_HARDWARE_VERTEXPROCESSING
                                 : D3DCREATE_SOFTWARE_VERTEXPROCESSING;

    // 3. A 24-bit depth buffer with stencil on a 32-bit display; the later
    // check wins.
    bool depthFound = false;
    D3DFORMAT adapterFormat = D3DFMT_UNKNOWN;
    D3DFORMAT depthFormat = D3DFMT_UNKNOWN;
    if (SUCCEEDED(d3d->CheckDeviceFormat(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8,
                                         D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DFMT_D24S8))) {
        adapterFormat = D3DFMT_X8R8G8B8;
        depthFormat = D3DFMT_D24S8;
        depthFound = true;
    }
    if (SUCCEEDED(d3d->CheckDeviceFormat(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, D3DFMT_A8R8G8B8,
                                         D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DFMT_D24S8))) {
        adapterFormat = D3DFMT_A8R8G8B8;
        depthFormat = D3DFMT_D24S8;
        depthFound = true;
    }
    // One successful check is enough. It is required in a window too, although only full screen
    // takes its back buffer format from adapterFormat; depthFormat serves both.
    if (!depthFound) throwCreate("Hardware Device doesn't support 32bit frame and Z-buffer");

    // 4. Presentation parameters.
    D3DPRESENT_PARAMETERS parameters;
    // Fields not set below stay 0. In a window that includes the back buffer size, which Direct3D
    // then takes from the window's client area, and the refresh rate, which must be 0 there.
    std::memset(&parameters, 0, sizeof parameters);
    if (!fullScreen) {
        D3DDISPLAYMODE desktop{};
        // Returning here leaves device null and the textures without a new Create.
        if (FAILED(d3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &desktop))) return false;
        parameters.Windowed = TRUE;
        // A windowed back buffer follows the desktop's format, as Direct3D 8 does not convert
        // colours when presenting to a window.
        parameters.BackBufferFormat = desktop.Format;
    } else {
        parameters.Windowed = FALSE;
        parameters.hDeviceWindow = window;
        parameters.BackBufferWidth = wantWidth;
        parameters.BackBufferHeight = wantHeight;
        parameters.BackBufferFormat = adapterFormat;
        parameters.FullScreen_RefreshRateInHz = refreshRate;
    }
    parameters.BackBufferCount = 2;
    // Discard leaves the back buffer's contents undefined after Present, so a frame cannot build
    // on the picture of the previous one.
    parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
    // Direct3D makes the depth surface and binds it together with the back buffer, so no code here
    // has to create or release it.
    parameters.EnableAutoDepthStencil = TRUE;
    parameters.AutoDepthStencilFormat = depthFormat;
    parameters.MultiSampleType = D3DMULTISAMPLE_NONE;
    parameters.Flags = 0;
    parameters.FullScreen_PresentationInterval = 0;

    // 5. The device.
    HRESULT hr = d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window, vertexProcessing,
                                   &parameters, &device);
    if (FAILED(hr)) {
        // The setters and ReleaseDevice decide by this pointer alone, so it must be null after a
        // failure.
        device = nullptr;
        // The Exception takes the message.
        String* message = new String("Failed to create Direct3D Device");
        AppendHresultSuffix(*message, hr, kCreateDeviceResults,
                            int(sizeof kCreateDeviceResults / sizeof kCreateDeviceResults[0]));
        *message += static_cast<int>(hr);
        throw Exception(0, kCreateWhere, message, kSourcePath);
    }

    // 6. Every texture of the table again, in slot order.
    for (Texture* texture : textures)
        if (texture) texture->Create();
    return true;
}

bool Device3D::ReleaseDevice() {
    // The Direct3D textures belong to the device, so they are given up while it still exists.
    for (Texture* texture : textures)
        if (texture) texture->Release();
    if (device) {
        device->Release();
        // Cleared so that a second call skips the release and the setters stop sending.
        device = nullptr;
    }
    return true;
}

bool Device3D::IsDeviceOk() {
    if (!device) return false;
    // Both a lost device and one ready to be reset count as failures, so false does not tell which
    // of the two it is.
    return SUCCEEDED(device->TestCooperativeLevel());
}

void Device3D::SetSize(float newWidth, float newHeight) {
    // GetWidth and GetHeight report the new size at once, so WorldToScreen maps to it even before
    // the back buffer is made again.
    width = newWidth;
    height = newHeight;
}

//==============================================================================
// Frame
//==============================================================================
void Device3D::BeginScene() {
    ResetStateCache();
    if (device) device->BeginScene();
}

void Device3D::EndScene() {
    if (device) device->EndScene();
}

void Device3D::Clear(D3DCOLOR color) {
    // No rectangles means the whole viewport. Depth 1.0 is the far end of the range, so anything
    // nearer passes the usual depth test.
    if (device) device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, color, 1.0f, 0);
}

void Device3D::Present() {
    if (device) device->Present(nullptr, nullptr, nullptr, nullptr);
}

void Device3D::ResetStateCache() {
    // None of the shade, cull or blend codes with a meaning is 0, so the first real mode after a
    // reset is sent even if it equals the one before.
    shadeMode = 0;
    blendMode = 0;
    cullMode = 0;
    for (int i = 0; i < kStages; ++i) {
        // No slot has the number -1, so the first SetTexture with a real handle reaches the device
        // again.
        stageTextures[i] = -1;
        stageColorOps[i] = 0;
        stageAlphaOps[i] = 0;
    }
}

//==============================================================================
// Always-calling setters
//==============================================================================
// Every setter below sends one call; without a device there is nothing to
// send to.
#define DEVICE_CALL(call) \
    do {                  \
        if (device) device->call; \
    } while (0)

// A world matrix with scale also stretches the normals; this state has them brought back to unit
// length before lighting.
void Device3D::EnableNormalizeNormals() { DEVICE_CALL(SetRenderState(D3DRS_NORMALIZENORMALS, TRUE)); }
void Device3D::DisableNormalizeNormals() { DEVICE_CALL(SetRenderState(D3DRS_NORMALIZENORMALS, FALSE)); }
void Device3D::EnableAlphaBlending() { DEVICE_CALL(SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE)); }
void Device3D::DisableAlphaBlending() { DEVICE_CALL(SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE)); }
void Device3D::EnableLighting() { DEVICE_CALL(SetRenderState(D3DRS_LIGHTING, TRUE)); }
void Device3D::DisableLighting() { DEVICE_CALL(SetRenderState(D3DRS_LIGHTING, FALSE)); }
void Device3D::EnableSpecular() { DEVICE_CALL(SetRenderState(D3DRS_SPECULARENABLE, TRUE)); }
void Device3D::DisableSpecular() { DEVICE_CALL(SetRenderState(D3DRS_SPECULARENABLE, FALSE)); }
void Device3D::EnableZ() { DEVICE_CALL(SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE)); }
void Device3D::DisableZ() { DEVICE_CALL(SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE)); }
void Device3D::EnableZWrite() { DEVICE_CALL(SetRenderState(D3DRS_ZWRITEENABLE, TRUE)); }
void Device3D::DisableZWrite() { DEVICE_CALL(SetRenderState(D3DRS_ZWRITEENABLE, FALSE)); }
void Device3D::SetAmbient(D3DCOLOR color) { DEVICE_CALL(SetRenderState(D3DRS_AMBIENT, color)); }
void Device3D::SetPointFillMode() { DEVICE_CALL(SetRenderState(D3DRS_FILLMODE, D3DFILL_POINT)); }
void Device3D::SetWireframeFillMode() { DEVICE_CALL(SetRenderState(D3DRS_FILLMODE, D3DFILL_WIREFRAME)); }
void Device3D::SetSolidFillMode() { DEVICE_CALL(SetRenderState(D3DRS_FILLMODE, D3DFILL_SOLID)); }
void Device3D::EnableLight(int index) { DEVICE_CALL(LightEnable(DWORD(index), TRUE)); }
void Device3D::DisableLight(int index) { DEVICE_CALL(LightEnable(DWORD(index), FALSE)); }
void Device3D::ShowCursor() { DEVICE_CALL(ShowCursor(TRUE)); }
void Device3D::HideCursor() { DEVICE_CALL(ShowCursor(FALSE)); }

void Device3D::SetMaterial(Material* material) {
    // A Material begins with its D3DMATERIAL8 record (standard layout, no
    // base, no virtual operations), so its address is the record's.
    if (material) DEVICE_CALL(SetMaterial(reinterpret_cast<const D3DMATERIAL8*>(material)));
}

namespace {
// The three filters are separate device states, so each preset sends all of them; otherwise the
// mip filter of an earlier preset would stay in force.
void setFilters(IDirect3DDevice8* device, int stage, DWORD mag, DWORD min, DWORD mip) {
    if (!device) return;
    device->SetTextureStageState(DWORD(stage), D3DTSS_MAGFILTER, mag);
    device->SetTextureStageState(DWORD(stage), D3DTSS_MINFILTER, min);
    device->SetTextureStageState(DWORD(stage), D3DTSS_MIPFILTER, mip);
}
}  // namespace

void Device3D::SetBilinearFilter(int stage) {
    // Without a mip filter only the largest level is sampled, even when the texture has smaller
    // ones.
    setFilters(device, stage, D3DTEXF_LINEAR, D3DTEXF_LINEAR, D3DTEXF_NONE);
}
void Device3D::SetTrilinearFilter(int stage) {
    // The linear mip filter blends between the two nearest levels, which hides the step from one
    // to the next.
    setFilters(device, stage, D3DTEXF_LINEAR, D3DTEXF_LINEAR, D3DTEXF_LINEAR);
}
void Device3D::SetAnisotropicFilter(int stage) {
    setFilters(device, stage, D3DTEXF_ANISOTROPIC, D3DTEXF_ANISOTROPIC, D3DTEXF_ANISOTROPIC);
}
void Device3D::SetPointFilter(int stage) {
    setFilters(device, stage, D3DTEXF_POINT, D3DTEXF_POINT, D3DTEXF_POINT);
}

void Device3D::SetTexCoordMode(int stage, int mode) {
    if (!device) return;
    DWORD index = 0;
    // Modes other than 2 and 3 keep these defaults. Both states are sent every time, so a change
    // of mode also removes the transform or generated coordinates of the previous one.
    DWORD flags = D3DTTFF_DISABLE;
    if (mode == 2) flags = D3DTTFF_COUNT2;
    if (mode == 3) index = D3DTSS_TCI_CAMERASPACENORMAL | 0;
    device->SetTextureStageState(DWORD(stage), D3DTSS_TEXCOORDINDEX, index);
    device->SetTextureStageState(DWORD(stage), D3DTSS_TEXTURETRANSFORMFLAGS, flags);
}

void Device3D::SetTextureTransform(int index, D3DXMATRIX* matrix) {
    D3DTRANSFORMSTATETYPE state = index == 0 ? D3DTS_TEXTURE1 : D3DTRANSFORMSTATETYPE(0);
    DEVICE_CALL(SetTransform(state, matrix));
}

void Device3D::SetWorld(D3DXMATRIX* matrix) { DEVICE_CALL(SetTransform(D3DTS_WORLD, matrix)); }
void Device3D::SetProjection(D3DXMATRIX* matrix) { DEVICE_CALL(SetTransform(D3DTS_PROJECTION, matrix)); }

void Device3D::SetView(D3DXMATRIX* matrix) {
    if (!matrix) return;
    // Stored whether or not there is a device, so the getters need no query. The inverse is
    // computed here once per change rather than at every GetInverseView.
    view = *matrix;
    D3DXMatrixInverse(&inverseView, nullptr, &view);
    DEVICE_CALL(SetTransform(D3DTS_VIEW, matrix));
}

D3DXMATRIX* Device3D::GetView(D3DXMATRIX* out) {
    *out = view;
    // Returning the caller's own pointer lets the call stand as an argument, in the way of the
    // D3DX functions.
    return out;
}

D3DXMATRIX* Device3D::GetInverseView(D3DXMATRIX* out) {
    *out = inverseView;
    return out;
}

//==============================================================================
// Cached setters
//==============================================================================
namespace {
// True when the request must reach the device; stores it first.
bool cacheMiss(int& field, int value, bool bypass) {
    // Two requests for cull code 1 in a row give true, then false. With bypass both give true, and
    // the value is still stored, so the field holds the last request when bypass is switched off.
    if (field == value && !bypass) return false;
    field = value;
    return true;
}
}  // namespace

void Device3D::SetCullMode(int code) {
    if (!cacheMiss(cullMode, code, cacheBypass)) return;
    // An unknown code still replaces the stored one: after 1, 9, 1 the last request misses and
    // sends counter-clockwise again.
    switch (code) {
    case 1: DEVICE_CALL(SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW)); break;
    case 2: DEVICE_CALL(SetRenderState(D3DRS_CULLMODE, D3DCULL_CW)); break;
    case 3: DEVICE_CALL(SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE)); break;
    default: break;  // stored, nothing sent
    }
}

// The three named forms go through SetCullMode and so share its cache field.
void Device3D::SetCullCCW() { SetCullMode(1); }
void Device3D::SetCullCW() { SetCullMode(2); }
void Device3D::SetCullNone() { SetCullMode(3); }

void Device3D::SetGouraudShading() {
    // DEVICE_CALL expands to one do-while statement, so it can be the body of an if without
    // braces.
    if (cacheMiss(shadeMode, 2, cacheBypass)) DEVICE_CALL(SetRenderState(D3DRS_SHADEMODE, D3DSHADE_GOURAUD));
}

void Device3D::SetFlatShading() {
    if (cacheMiss(shadeMode, 1, cacheBypass)) DEVICE_CALL(SetRenderState(D3DRS_SHADEMODE, D3DSHADE_FLAT));
}

void Device3D::SetBlendMode(int code) {
    if (!cacheMiss(blendMode, code, cacheBypass)) return;
    DWORD source, dest;
    blendFactorsOf(code, &source, &dest);
    // The two factors only matter while alpha blending is enabled, which is a separate, uncached
    // state.
    DEVICE_CALL(SetRenderState(D3DRS_SRCBLEND, source));
    DEVICE_CALL(SetRenderState(D3DRS_DESTBLEND, dest));
}

void Device3D::SetColorOp(int stage, int code) { SetTextureStageOp(stage, code, true); }
void Device3D::SetAlphaOp(int stage, int code) { SetTextureStageOp(stage, code, false); }

void Device3D::SetTextureStageOp(int stage, int code, bool colour) {
    // Tested before the reference below is formed, which would otherwise point outside the array.
    if (!validStage(stage)) return;
    int& field = colour ? stageColorOps[stage] : stageAlphaOps[stage];
    // The cache test comes first, so the code is stored even when there is no device to receive
    // it.
    if (!cacheMiss(field, code, cacheBypass) || !device) return;
    // Code 3 on stage 0 multiplies the texture by the current colour, which at the first stage is
    // the diffuse colour: a texel of 200 under a diffuse of 128 gives about 100.
    const StageOp& op = stageOpOf(code);
    DWORD s = DWORD(stage);
    if (colour) {
        device->SetTextureStageState(s, D3DTSS_COLOROP, op.colorOp);
        device->SetTextureStageState(s, D3DTSS_COLORARG1, op.colorArg1);
        device->SetTextureStageState(s, D3DTSS_COLORARG2, op.colorArg2);
    } else {
        device->SetTextureStageState(s, D3DTSS_ALPHAOP, op.alphaOp);
        device->SetTextureStageState(s, D3DTSS_ALPHAARG1, op.alphaArg1);
        device->SetTextureStageState(s, D3DTSS_ALPHAARG2, op.alphaArg2);
    }
}

//==============================================================================
// Texture table
//==============================================================================
void Device3D::LoadTexture(int& handle, const char* fileName, bool mipmaps) {
    if (!fileName) return;
    // The whole table is searched by name before a free slot is taken, since a match may lie
    // behind a gap. With slots 0 and 2 in use, a name held in 2 returns 2, and a new one goes to
    // 1. The comparison is case-sensitive, and a texture already there keeps its own mipmap
    // setting whatever this call asks for.
    for (int i = 0; i < kTextureSlots; ++i) {
        if (textures[i] && std::strcmp(textures[i]->GetName(), fileName) == 0) {
            handle = i;
            return;
        }
    }
    for (int i = 0; i < kTextureSlots; ++i) {
        if (textures[i]) continue;
        handle = i;
        // A throwing constructor leaves the slot free; the Exception passes on.
        textures[i] = new Texture(fileName, this, mipmaps);
        return;
    }
}

void Device3D::ReleaseTexture(int handle) {
    // A later texture can get the same slot number. If a stage still remembered that number,
    // SetTexture would take the new texture for the old one and skip the call.
    for (int& entry : stageTextures) entry = -1;
    if (handle < 0 || handle >= kTextureSlots || !textures[handle]) return;
    delete textures[handle];
    textures[handle] = nullptr;
}

void Device3D::ReleaseAllTextures() {
    for (int i = 0; i < kTextureSlots; ++i) ReleaseTexture(i);
}

void Device3D::ReloadTexture(int handle) {
    if (handle < 0 || handle >= kTextureSlots || !textures[handle]) return;
    // The name and the mipmap setting are read first, because the delete below destroys the
    // Texture they come from.
    String name(textures[handle]->GetName());
    bool mipmaps = textures[handle]->GetMipmaps();
    // The old entry has to go before the load, for otherwise LoadTexture would find the name in
    // the table and return without creating anything.
    delete textures[handle];
    textures[handle] = nullptr;
    int newHandle = -1;
    try {
        LoadTexture(newHandle, name.CStr(), mipmaps);
    } catch (const Exception&) {
        // Dropped: the texture stays unloaded.
    }
}

void Device3D::ReloadAllTextures() {
    for (int i = 0; i < kTextureSlots; ++i) ReloadTexture(i);
}

void Device3D::SetTexture(int stage, int handle) {
    if (!validStage(stage)) return;
    if (!cacheMiss(stageTextures[stage], handle, cacheBypass)) return;
    Texture* texture = GetTexture(handle);
    // A handle outside the table or to a free slot unbinds the stage by sending a null texture.
    DEVICE_CALL(SetTexture(DWORD(stage), texture ? texture->GetD3DTexture() : nullptr));
}

void Device3D::ClearTexture(int stage) {
    if (!validStage(stage)) return;
    // Shares its field with SetTexture, so clearing a stage twice in a row sends one call, and a
    // later SetTexture with a real handle is sent.
    if (!cacheMiss(stageTextures[stage], -1, cacheBypass)) return;
    DEVICE_CALL(SetTexture(DWORD(stage), nullptr));
}

Texture* Device3D::GetTexture(int handle) {
    // The -1 that TextureLoader gives for a name that failed before ends here as a null texture.
    if (handle < 0 || handle >= kTextureSlots) return nullptr;
    return textures[handle];
}
