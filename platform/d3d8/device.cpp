// device.cpp - IDirect3DDevice8 over one OpenGL 2.1 compatibility context.
//
// Direct3D's states are kept as given and turned into GL state when a draw
// needs them: fixed GL state, and the program made for the draw's
// fixed-function choices, through the GlShadow; the rest as uniforms.
// Drawing goes straight into the window when its buffers are those of the
// back buffer (A8R8G8B8, D24S8, the presentation size); otherwise, or
// when the hook asks for it, into an off-screen back buffer that Present
// copies to the window, scaled when full screen could not switch the
// display mode.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <thread>

#include "platform/d3d8/d3d8_local.h"
#include "platform/d3d8/gl_program.h"
#include "platform/d3d8/program_cache.h"
#include "platform/d3dx8/d3dx8math.h"
#include "platform/win32/win32_sdl.h"

namespace platform::d3d8 {

//==============================================================================
// Constants and tables
//==============================================================================
namespace {

// Direct3D 8's defaults, the state of every new device.
struct RenderStateDefault {
    D3DRENDERSTATETYPE state;
    DWORD value;
};
// Holds one entry for each render state, so ResetToD3D8Defaults leaves none unset. That method
// also sends GL a matching set of values; the two lists have to agree, or GL would differ from the
// tables until the next draw sends the tables' values.
const RenderStateDefault kRenderStateDefaults[] = {
    {D3DRS_ZENABLE, D3DZB_TRUE},  // on with an automatic depth buffer
    {D3DRS_FILLMODE, D3DFILL_SOLID},
    {D3DRS_SHADEMODE, D3DSHADE_GOURAUD},
    {D3DRS_ZWRITEENABLE, TRUE},
    {D3DRS_ALPHATESTENABLE, FALSE},
    {D3DRS_SRCBLEND, D3DBLEND_ONE},
    {D3DRS_DESTBLEND, D3DBLEND_ZERO},
    {D3DRS_CULLMODE, D3DCULL_CCW},
    {D3DRS_ZFUNC, D3DCMP_LESSEQUAL},
    {D3DRS_ALPHAREF, 0},
    {D3DRS_ALPHAFUNC, D3DCMP_ALWAYS},
    {D3DRS_DITHERENABLE, FALSE},
    {D3DRS_ALPHABLENDENABLE, FALSE},
    {D3DRS_FOGENABLE, FALSE},
    {D3DRS_SPECULARENABLE, FALSE},
    {D3DRS_TEXTUREFACTOR, 0xFFFFFFFFu},
    {D3DRS_LIGHTING, TRUE},
    {D3DRS_AMBIENT, 0},
    {D3DRS_COLORVERTEX, TRUE},
    {D3DRS_LOCALVIEWER, TRUE},
    {D3DRS_NORMALIZENORMALS, FALSE},
    {D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1},
    {D3DRS_SPECULARMATERIALSOURCE, D3DMCS_COLOR2},
    {D3DRS_AMBIENTMATERIALSOURCE, D3DMCS_MATERIAL},
    {D3DRS_EMISSIVEMATERIALSOURCE, D3DMCS_MATERIAL},
};

// Stage defaults; stage 0 modulates texture and diffuse and selects the
// texture's alpha, the others are disabled.
DWORD stageDefault(int stage, D3DTEXTURESTAGESTATETYPE state) {
    // Stage 1's DISABLE ends the cascade right after stage 0, so a new device draws with a single
    // texture layer. The coordinate index equals the stage number, which leaves the generation
    // mode in the high half at pass-through.
    switch (state) {
    case D3DTSS_COLOROP: return stage == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
    case D3DTSS_ALPHAOP: return stage == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
    case D3DTSS_COLORARG1:
    case D3DTSS_ALPHAARG1: return D3DTA_TEXTURE;
    case D3DTSS_COLORARG2:
    case D3DTSS_ALPHAARG2: return D3DTA_CURRENT;
    case D3DTSS_TEXCOORDINDEX: return DWORD(stage);
    case D3DTSS_ADDRESSU:
    case D3DTSS_ADDRESSV: return D3DTADDRESS_WRAP;
    case D3DTSS_MAGFILTER:
    case D3DTSS_MINFILTER: return D3DTEXF_POINT;
    case D3DTSS_MIPFILTER: return D3DTEXF_NONE;
    case D3DTSS_MAXANISOTROPY: return 1;
    // Reached by D3DTSS_TEXTURETRANSFORMFLAGS, for which 0 is D3DTTFF_DISABLE.
    default: return 0;
    }
}

// A light enabled without SetLight: white, directional, along +z.
D3DLIGHT8 defaultLight() {
    // The zero fill leaves specular, ambient, position, range and attenuation at 0; the three
    // lines below set what a directional light needs.
    D3DLIGHT8 light{};
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Diffuse = {1, 1, 1, 0};
    light.Direction = {0, 0, 1};
    return light;
}

// D3DCMP_ALWAYS and any number outside the enumeration share the default, so an unknown comparison
// lets everything pass instead of hiding geometry.
GLenum glCompare(DWORD f) {
    switch (f) {
    case D3DCMP_NEVER: return GL_NEVER;
    case D3DCMP_LESS: return GL_LESS;
    case D3DCMP_EQUAL: return GL_EQUAL;
    case D3DCMP_LESSEQUAL: return GL_LEQUAL;
    case D3DCMP_GREATER: return GL_GREATER;
    case D3DCMP_NOTEQUAL: return GL_NOTEQUAL;
    case D3DCMP_GREATEREQUAL: return GL_GEQUAL;
    default: return GL_ALWAYS;
    }
}

// False if the value names no factor.
bool glBlendFactor(DWORD b, GLenum* out) {
    // The output is written only on success. ApplyFixedState depends on that: it passes a field
    // that already holds the factor in force and ignores the result.
    GLenum f;
    switch (b) {
    case D3DBLEND_ZERO: f = GL_ZERO; break;
    case D3DBLEND_ONE: f = GL_ONE; break;
    case D3DBLEND_SRCCOLOR: f = GL_SRC_COLOR; break;
    case D3DBLEND_INVSRCCOLOR: f = GL_ONE_MINUS_SRC_COLOR; break;
    case D3DBLEND_SRCALPHA: f = GL_SRC_ALPHA; break;
    case D3DBLEND_INVSRCALPHA: f = GL_ONE_MINUS_SRC_ALPHA; break;
    case D3DBLEND_DESTALPHA: f = GL_DST_ALPHA; break;
    case D3DBLEND_INVDESTALPHA: f = GL_ONE_MINUS_DST_ALPHA; break;
    case D3DBLEND_DESTCOLOR: f = GL_DST_COLOR; break;
    case D3DBLEND_INVDESTCOLOR: f = GL_ONE_MINUS_DST_COLOR; break;
    default: return false;
    }
    *out = f;
    return true;
}

// Clamping uses GL_CLAMP_TO_EDGE because plain GL_CLAMP would mix the border colour in at the
// edges under linear filtering. WRAP and unknown values repeat.
GLint glWrap(DWORD a) {
    switch (a) {
    case D3DTADDRESS_MIRROR: return GL_MIRRORED_REPEAT;
    case D3DTADDRESS_CLAMP: return GL_CLAMP_TO_EDGE;
    default: return GL_REPEAT;
    }
}

// Unpacks 0xAARRGGBB into r, g, b, a order. Example: 0x80FF4000 gives 1.0, 0.251, 0.0 and 0.502,
// since 0x40 is 64 / 255 and 0x80 is 128 / 255.
void colorToFloats(D3DCOLOR c, float out[4]) {
    out[0] = float((c >> 16) & 0xFF) / 255.0f;
    out[1] = float((c >> 8) & 0xFF) / 255.0f;
    out[2] = float(c & 0xFF) / 255.0f;
    out[3] = float((c >> 24) & 0xFF) / 255.0f;
}

void valueToFloats(const D3DCOLORVALUE& c, float out[4]) {
    out[0] = c.r, out[1] = c.g, out[2] = c.b, out[3] = c.a;
}

// Not a member, so it holds for all devices at once. ForceDeviceLost sets it, and
// TestCooperativeLevel tests it before looking at the window.
bool forcedLost = false;
bool framePacing = true;

}  // namespace

//==============================================================================
// The device
//==============================================================================
class Device : public IDirect3DDevice8 {
public:
    // Called once, right after construction. On failure the half-made device still has to be
    // released; the destructor copes with a device that stopped at any step.
    HRESULT Init(HWND window, const D3DPRESENT_PARAMETERS& parameters);

    ULONG AddRef() override { return ++refs; }
    ULONG Release() override;
    HRESULT TestCooperativeLevel() override;
    UINT GetAvailableTextureMem() override;
    HRESULT GetDeviceCaps(D3DCAPS8* caps) override;
    BOOL ShowCursor(BOOL show) override;
    HRESULT Present(const RECT*, const RECT*, HWND, const RGNDATA*) override;
    HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                          D3DPOOL pool, IDirect3DTexture8** texture) override;
    HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                               IDirect3DVertexBuffer8** buffer) override;
    HRESULT CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                              IDirect3DIndexBuffer8** buffer) override;
    HRESULT BeginScene() override;
    HRESULT EndScene() override;
    HRESULT Clear(DWORD rectCount, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                  DWORD stencil) override;
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override;
    HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) override;
    HRESULT SetMaterial(const D3DMATERIAL8* m) override;
    HRESULT GetMaterial(D3DMATERIAL8* m) override;
    HRESULT SetLight(DWORD index, const D3DLIGHT8* light) override;
    HRESULT GetLight(DWORD index, D3DLIGHT8* light) override;
    HRESULT LightEnable(DWORD index, BOOL enable) override;
    HRESULT GetLightEnable(DWORD index, BOOL* enable) override;
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override;
    HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) override;
    HRESULT SetTexture(DWORD stage, IDirect3DTexture8* texture) override;
    HRESULT GetTexture(DWORD stage, IDirect3DTexture8** texture) override;
    HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state, DWORD value) override;
    HRESULT GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state, DWORD* value) override;
    HRESULT SetVertexShader(DWORD fvf) override;
    HRESULT GetVertexShader(DWORD* fvf) override;
    HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer8* buffer, UINT stride) override;
    HRESULT SetIndices(IDirect3DIndexBuffer8* buffer, UINT baseVertexIndex) override;
    HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT count) override;
    HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, UINT minIndex, UINT vertexCount,
                                 UINT startIndex, UINT count) override;

    void MakeCurrent();
    // A deleted buffer's name may come back: the attribute set-up is redone.
    void ForgetStream(GLuint name) {
        if (streamKey.buffer == name) streamKey = StreamKey{};
    }
    bool ReadBack(std::vector<uint32_t>& pixels, UINT& width, UINT& height);
    size_t MadeProgramCount() const { return programs.Count(); }
    bool DrawsIntoWindow() const { return direct; }

    // The resources that belong to this device, entered and removed through RegisterChild and
    // UnregisterChild. The setters look a pointer up here before they bind it, and the destructor
    // orphans what is left.
    std::set<DeviceChild*> children;
    int64_t textureBytes = 0;
    // What GL is believed to hold. State that it covers must be changed through it, or corrected
    // in it, because a value it already shows is not sent again unless the shadow is bypassed.
    GlShadow shadow{};

    // What a draw must send again: a setter marks the groups its state feeds.
    enum Dirty : uint32_t {
        kDirtyFixed = 1,     // the GlShadow's fixed state
        kDirtyUniforms = 2,  // the program's uniforms
        kDirtyTextures = 4,  // texture bindings and sampler parameters
        kDirtyAll = 7,
    };
    void MarkDirty(uint32_t groups) { dirty |= groups; }
    // While the shadow is bypassed every state call reaches GL at once, so
    // GL sees each call the device receives (the draw sends the rest).
    void SendNowWhenBypassed(uint32_t groups);

private:
    // Private, so that a device ends through Release and not by an outside delete or as a local
    // variable.
    ~Device() override;
    void ResetToD3D8Defaults();
    bool WindowIsBackBuffer();
    bool MakeOffScreenBackBuffer();
    void ApplyFixedState();
    ProgramKey KeyOfState(bool pretransformed) const;
    void SelectProgram(bool pretransformed);
    void ApplyUniforms(bool pretransformed);
    void ApplyTextures();
    bool ApplyStream(UINT baseVertex, UINT vertexCount);
    bool PrepareDraw(UINT baseVertex, UINT vertexCount);
    void Pace();

    // Starts at 1, the reference handed to the creator.
    ULONG refs = 1;
    uint32_t dirty = kDirtyAll;
    HWND window = nullptr;
    SDL_Window* sdl = nullptr;
    SDL_GLContext context = nullptr;
    bool fullScreen = false;
    bool hadFocus = false;  // the full-screen window has had the focus since creation
    UINT backWidth = 0, backHeight = 0;   // the back buffer (presentation size)
    bool direct = false;  // drawing into the window's own buffers
    // All three are 0 while drawing into the window. As 0 is also GL's name for the window's
    // framebuffer, binding this name picks the right target in both modes.
    GLuint framebuffer = 0, colorBuffer = 0, depthBuffer = 0;  // the off-screen back buffer
    ProgramCache programs;
    // Points into the cache and is kept from one draw to the next, so the cache must leave a
    // program at its address for as long as the device may use it.
    Program* program = nullptr;  // the draws' program; none until the first draw picks it
    ProgramKey programKey{};     // what it was picked for
    bool programGeneral = false; // picked while the general program was asked for
    bool vsync = false;
    // Seconds per refresh; the value for 60 Hz stays when the display reports no rate.
    double refreshPeriod = 1.0 / 60.0;
    std::chrono::steady_clock::time_point lastPresent{};

    // Indexed by the enumeration's own values, so entry 0 belongs to no state and stays 0.
    DWORD renderStates[D3DRS_COUNT_] = {};
    DWORD stageStates[kStages][D3DTSS_COUNT_] = {};
    D3DMATRIX world{}, view{}, projection{}, textureMatrices[kStages]{};
    D3DMATERIAL8 material{};
    struct LightSlot {
        D3DLIGHT8 light;
        bool enabled;
    };
    // Ordered by index, so when more than eight lights are enabled the lowest indices win.
    // KeyOfState and ApplyUniforms walk it in the same order, which is what pairs the n-th light
    // type in the key with the n-th set of light values.
    std::map<DWORD, LightSlot> lights;
    // A non-null entry holds a reference, so a texture that its creator has released stays alive
    // while it is bound. The stream and index buffers below are held the same way.
    Texture* stageTextures[kStages] = {};
    // Stays 0 until SetVertexShader succeeds; both draw calls refuse to draw before that.
    DWORD fvf = 0;
    VertexBuffer* stream = nullptr;
    // Zero means tightly packed: the draw then uses the size worked out from the vertex format.
    UINT streamStride = 0;
    IndexBuffer* indices = nullptr;
    UINT baseVertexIndex = 0;
    // The attribute pointers last set up: skipped when a draw needs the same.
    struct StreamKey {
        // GL gives no buffer the name 0, so an empty key matches no stream and makes the next draw
        // set its pointers.
        GLuint buffer;
        DWORD fvf;
        UINT stride;
        UINT base;
        bool operator==(const StreamKey& o) const {
            return buffer == o.buffer && fvf == o.fvf && stride == o.stride && base == o.base;
        }
    } streamKey{};
};

//------------------------------------------------------------------------------
// Creation and release
//------------------------------------------------------------------------------
HRESULT Device::Init(HWND focus, const D3DPRESENT_PARAMETERS& parameters) {
    window = focus;
    fullScreen = !parameters.Windowed;
    sdl = platform::win32::SdlWindowOf(window);
    if (!sdl) return D3DERR_INVALIDCALL;

    // These are requests for the context created further down, so they have to come before it. The
    // compatibility profile is needed: the code sets vertex attributes without a vertex array
    // object and uses fixed states such as GL_ALPHA_TEST, which a core profile rejects.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    if (fullScreen) {
        // The closest display mode; a window manager that refuses it leaves
        // the window as it is, and Present scales the back buffer.
        SDL_DisplayMode want{};
        want.w = int(parameters.BackBufferWidth);
        want.h = int(parameters.BackBufferHeight);
        want.refresh_rate = int(parameters.FullScreen_RefreshRateInHz);
        SDL_DisplayMode closest{};
        // A negative index is SDL's error answer, in which case display 0 is asked instead. If no
        // mode is found, the window's display mode is left as it was.
        int display = SDL_GetWindowDisplayIndex(sdl);
        if (SDL_GetClosestDisplayMode(display < 0 ? 0 : display, &want, &closest))
            SDL_SetWindowDisplayMode(sdl, &closest);
        if (SDL_SetWindowFullscreen(sdl, SDL_WINDOW_FULLSCREEN) != 0)
            gl::LogOnce("CreateDevice: the window cannot go full screen; drawing into it as it is");
    }

    context = SDL_GL_CreateContext(sdl);
    if (!context) {
        // Undone here because the destructor leaves full screen only when there is a context.
        if (fullScreen) SDL_SetWindowFullscreen(sdl, 0);
        return D3DERR_NOTAVAILABLE;
    }
    // Paired with ReleaseWindow in the destructor, which runs on the same condition, an existing
    // context. From here on a failure may simply return: CreateGlDevice releases the device, and
    // the destructor undoes the rest.
    platform::win32::RetainWindow(window);
    SDL_GL_MakeCurrent(sdl, context);

    int drawW = 0, drawH = 0;
    SDL_GL_GetDrawableSize(sdl, &drawW, &drawH);
    // A side given as 0 takes the drawable's size in pixels. The lower limit of 1 keeps an empty
    // window from giving a back buffer without area.
    backWidth = parameters.BackBufferWidth ? parameters.BackBufferWidth : UINT(std::max(1, drawW));
    backHeight = parameters.BackBufferHeight ? parameters.BackBufferHeight : UINT(std::max(1, drawH));
    if (backWidth > kMaxTextureSide || backHeight > kMaxTextureSide) return D3DERR_INVALIDCALL;

    // Throws away errors that are already queued. The two checks that follow judge success by
    // glGetError and would otherwise fail on somebody else's error.
    while (glGetError() != GL_NO_ERROR) {
    }
    direct = !gl::offScreenBackBuffer && WindowIsBackBuffer();
    if (!direct && !MakeOffScreenBackBuffer()) return D3DERR_OUTOFVIDEOMEMORY;
    // Set once for the presentation size. It fits the window when drawing goes there and equally
    // the off-screen buffer that Present may switch to later.
    glViewport(0, 0, GLsizei(backWidth), GLsizei(backHeight));

    // Pacing: the display's refresh rate; vertical sync where the driver has it.
    vsync = SDL_GL_SetSwapInterval(1) == 0;
    SDL_DisplayMode mode{};
    int display = SDL_GetWindowDisplayIndex(sdl);
    // A rate of 0 means that SDL does not know it, and the 60 Hz period stays. At 75 Hz the period
    // becomes 13.3 ms.
    if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 && mode.refresh_rate > 0)
        refreshPeriod = 1.0 / mode.refresh_rate;
    lastPresent = std::chrono::steady_clock::now();

    // Has to precede SelectProgram, which builds its key from the state tables filled here.
    ResetToD3D8Defaults();
    // The program of Direct3D's default state, made now: a GL that refuses
    // it gives the general program, and one that takes neither fails the
    // creation, not the first draw.
    SelectProgram(false);
    if (!program->Id()) return D3DERR_NOTAVAILABLE;
    gl::CheckErrors("CreateDevice");
    return D3D_OK;
}

// The window's own buffers stand for the back buffer when they are its
// size and formats, so that pictures and depth tests come out the same.
bool Device::WindowIsBackBuffer() {
    int drawW = 0, drawH = 0;
    SDL_GL_GetDrawableSize(sdl, &drawW, &drawH);
    if (drawW != int(backWidth) || drawH != int(backHeight)) return false;
    // The bit counts queried below are those of the bound framebuffer, so the window's own is
    // bound first. It stays bound, which is what direct drawing needs.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    GLint bits[6] = {}, doubled = 0;
    const GLenum names[6] = {GL_RED_BITS, GL_GREEN_BITS, GL_BLUE_BITS, GL_ALPHA_BITS, GL_DEPTH_BITS, GL_STENCIL_BITS};
    for (int i = 0; i < 6; ++i) glGetIntegerv(names[i], &bits[i]);
    glGetIntegerv(GL_DOUBLEBUFFER, &doubled);
    // In the order of names: four colour channels, depth, stencil. A window with 24 depth bits but
    // no stencil fails here and gets the off-screen buffer.
    bool same = bits[0] == 8 && bits[1] == 8 && bits[2] == 8 && bits[3] == 8 && bits[4] == 24 && bits[5] == 8;
    // A context may refuse one of these queries and raise an error; that counts as no match too.
    return same && doubled && glGetError() == GL_NO_ERROR;
}

// Colour and D24S8 depth of the presentation size, bound for drawing.
bool Device::MakeOffScreenBackBuffer() {
    // Runs at creation and again from Present after the window has changed size. On success the
    // new framebuffer stays bound, so the next draws land in it. On failure the three names are 0
    // again and the caller may try another time.
    glGenFramebuffers(1, &framebuffer);
    glGenRenderbuffers(1, &colorBuffer);
    glGenRenderbuffers(1, &depthBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, GLsizei(backWidth), GLsizei(backHeight));
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
    // Depth and stencil share one renderbuffer, attached below at the combined attachment point.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, GLsizei(backWidth), GLsizei(backHeight));
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE || glGetError() != GL_NO_ERROR) {
        fprintf(stderr, "d3d8: no off-screen back buffer of %ux%u\n", backWidth, backHeight);
        // Drawing stays in the window's buffers.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteRenderbuffers(1, &colorBuffer);
        glDeleteRenderbuffers(1, &depthBuffer);
        framebuffer = colorBuffer = depthBuffer = 0;
        return false;
    }
    return true;
}

// The order matters. The context is made current first because releasing resources can delete GL
// objects; then the device gives up its own references, the remaining children are orphaned, and
// the programs and buffers go before the context that holds them.
Device::~Device() {
    MakeCurrent();
    for (Texture*& t : stageTextures) {
        if (t) t->Release();
        t = nullptr;
    }
    if (stream) stream->Release();
    if (indices) indices->Release();
    stream = nullptr;
    indices = nullptr;
    // Whatever is still alive loses its GL objects with the context.
    for (DeviceChild* child : std::set<DeviceChild*>(children)) child->Orphan();
    // The loop above ran over a copy, so that an Orphan call may take its child out of the set
    // without upsetting the iteration.
    children.clear();
    // Without a context Init stopped before it took its hold on the window, so there is no GL
    // object to delete and no window reference to give back.
    if (context) {
        programs.Destroy();
        if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
        if (colorBuffer) glDeleteRenderbuffers(1, &colorBuffer);
        if (depthBuffer) glDeleteRenderbuffers(1, &depthBuffer);
        SDL_GL_MakeCurrent(sdl, nullptr);
        SDL_GL_DeleteContext(context);
        // The window is looked up again because it may be gone by now, and the stored SDL pointer
        // would then be stale.
        if (fullScreen && platform::win32::SdlWindowOf(window)) SDL_SetWindowFullscreen(sdl, 0);
        platform::win32::ReleaseWindow(window);
    }
}

ULONG Device::Release() {
    // The count is copied first, since no member may be read after delete this.
    ULONG left = --refs;
    if (left == 0) delete this;
    return left;
}

// Asks before switching, so the usual case of an already current context costs one query. Does
// nothing while there is no context, which lets the destructor call it after a failed Init.
void Device::MakeCurrent() {
    if (context && SDL_GL_GetCurrentContext() != context) SDL_GL_MakeCurrent(sdl, context);
}

// Direct3D's defaults into the state tables, and GL with its shadow set to
// match by sending every value once.
void Device::ResetToD3D8Defaults() {
    for (const RenderStateDefault& d : kRenderStateDefaults) renderStates[d.state] = d.value;
    for (int s = 0; s < kStages; ++s)
        for (DWORD t = 1; t < D3DTSS_COUNT_; ++t)
            stageStates[s][t] = stageDefault(s, D3DTEXTURESTAGESTATETYPE(t));
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    world = view = projection = identity;
    for (D3DMATRIX& m : textureMatrices) m = identity;
    material = D3DMATERIAL8{};
    lights.clear();

    // The switch is global and may already be on, so its value is kept and put back below.
    bool bypass = gl::shadowBypass;
    gl::shadowBypass = true;  // every field reaches GL once
    shadow = GlShadow{};
    GlShadow defaults{};
    defaults.depthTest = true;
    defaults.depthFunc = GL_LEQUAL;
    defaults.depthWrite = true;
    defaults.blend = false;
    defaults.blendSource = GL_ONE;
    defaults.blendDest = GL_ZERO;
    defaults.cull = true;
    // Clockwise faces count as front and GL culls the back, so counter-clockwise faces disappear:
    // the table's default D3DCULL_CCW.
    defaults.frontFace = GL_CW;
    defaults.polygonMode = GL_FILL;
    defaults.shadeModel = GL_SMOOTH;
    defaults.colorWrite = true;
    defaults.program = 0;  // the first draw picks its program
    // The null pointer goes with the 0 in the shadow. If the old pointer stayed, SelectProgram
    // could find an unchanged key and return early while GL has no program in use.
    program = nullptr;
    ApplyShadow(shadow, defaults);
    for (int i = 0; i < kStages; ++i) BindTexture(shadow, i, 0);
    BindArrayBuffer(shadow, 0);
    BindElementBuffer(shadow, 0);
    for (GLuint a = 0; a < kAttribCount; ++a) glDisableVertexAttribArray(a);
    // The mask has to say what GL holds, because ApplyStream switches only the arrays whose bits
    // differ from it.
    shadow.attribArrays = 0;
    gl::shadowBypass = bypass;
    // These calls go straight to GL, and the draws leave them alone. Culling stays on the back
    // side, and the cull mode works by swapping the front face instead. Alpha testing is a choice
    // in the program key, so GL's own test stays off.
    glCullFace(GL_BACK);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_FOG);
    glDisable(GL_DITHER);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
#ifdef GL_FIRST_VERTEX_CONVENTION
    // Flat shading takes the first vertex's colour, as Direct3D does.
    glProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
#endif
    glGetError();  // a driver without provoking-vertex control keeps GL's last vertex
    streamKey = StreamKey{};
    dirty = kDirtyAll;
}

//------------------------------------------------------------------------------
// Queries
//------------------------------------------------------------------------------
HRESULT Device::TestCooperativeLevel() {
    if (forcedLost) return D3DERR_DEVICELOST;
    if (fullScreen) {
        // Asked afresh by handle, because the window may have been destroyed while the device
        // lives on.
        SDL_Window* live = platform::win32::SdlWindowOf(window);
        if (!live) return D3DERR_DEVICELOST;
        // hadFocus goes from false to true and never back. A window that has not yet had the focus
        // therefore counts as usable, while one that had it and lost it reports the loss until the
        // focus returns.
        Uint32 flags = SDL_GetWindowFlags(live);
        if (flags & SDL_WINDOW_MINIMIZED) return D3DERR_DEVICELOST;
        // Losing the focus loses the device; a display without a window
        // manager may never give it, and that alone does not.
        if (flags & SDL_WINDOW_INPUT_FOCUS) hadFocus = true;
        else if (hadFocus) return D3DERR_DEVICELOST;
    }
    return D3D_OK;
}

UINT Device::GetAvailableTextureMem() {
    // OpenGL has no portable answer: a 256 MB card less what is in use.
    const int64_t card = int64_t(256) << 20;
    // Worked out in signed 64 bits: with 300 MB in textures the rest is -44 MB, which is raised to
    // 0 below. Unsigned arithmetic would wrap it to almost 4 GB.
    int64_t left = card - textureBytes;
    return UINT(std::max<int64_t>(left, 0));
}

HRESULT Device::GetDeviceCaps(D3DCAPS8* caps) {
    if (!caps) return D3DERR_INVALIDCALL;
    FillCaps(caps, D3DDEVTYPE_HAL);
    return D3D_OK;
}

BOOL Device::ShowCursor(BOOL show) {
    int was = SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
    return was == SDL_ENABLE ? TRUE : FALSE;
}

//------------------------------------------------------------------------------
// Resources
//------------------------------------------------------------------------------
HRESULT Device::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                              D3DPOOL pool, IDirect3DTexture8** out) {
    // Without a place for the result nothing is made. Otherwise the result is set to null before
    // the other checks, so a failed call does not leave a stale pointer with the caller. The two
    // buffer calls below do the same.
    if (!out) return D3DERR_INVALIDCALL;
    *out = nullptr;
    if (width == 0 || height == 0 || width > kMaxTextureSide || height > kMaxTextureSide)
        return D3DERR_INVALIDCALL;
    if (format != D3DFMT_A8R8G8B8 && format != D3DFMT_X8R8G8B8) return D3DERR_INVALIDCALL;
    // Counts the levels of a full mipmap chain. 256 x 64 is halved eight times until both sides
    // are 1, the shorter one waiting at 1 from the sixth halving on, which makes 9 levels with the
    // first.
    UINT chain = 1;
    for (UINT w = width, h = height; w > 1 || h > 1; w = std::max(1u, w / 2), h = std::max(1u, h / 2)) ++chain;
    // Zero asks for the full chain, and a request for more levels than exist is cut to it.
    if (levels == 0 || levels > chain) levels = chain;
    Texture* texture = new Texture(this, width, height, levels, format, usage, pool);
    // A constructor cannot return a failure, so Ok tells whether the texture can be used. Release
    // then gives up the only reference, the creator's.
    if (!texture->Ok()) {
        texture->Release();
        return D3DERR_OUTOFVIDEOMEMORY;
    }
    *out = texture;
    return D3D_OK;
}

HRESULT Device::CreateVertexBuffer(UINT length, DWORD usage, DWORD vertexFormat, D3DPOOL pool,
                                   IDirect3DVertexBuffer8** out) {
    if (!out) return D3DERR_INVALIDCALL;
    *out = nullptr;
    if (length == 0 || length > kMaxBufferBytes) return D3DERR_INVALIDCALL;
    VertexBuffer* buffer = new VertexBuffer(this, length, usage, vertexFormat, pool);
    // As with textures, a buffer that could not be made is released and reported instead of being
    // handed out.
    if (!buffer->Ok()) {
        buffer->Release();
        return D3DERR_OUTOFVIDEOMEMORY;
    }
    *out = buffer;
    return D3D_OK;
}

HRESULT Device::CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                  IDirect3DIndexBuffer8** out) {
    if (!out) return D3DERR_INVALIDCALL;
    *out = nullptr;
    if (length == 0 || length > kMaxBufferBytes) return D3DERR_INVALIDCALL;
    if (format != D3DFMT_INDEX16 && format != D3DFMT_INDEX32) return D3DERR_INVALIDCALL;
    IndexBuffer* buffer = new IndexBuffer(this, length, usage, format, pool);
    if (!buffer->Ok()) {
        buffer->Release();
        return D3DERR_OUTOFVIDEOMEMORY;
    }
    *out = buffer;
    return D3D_OK;
}

//------------------------------------------------------------------------------
// Frame
//------------------------------------------------------------------------------
HRESULT Device::BeginScene() { return D3D_OK; }
// Nothing is queued between the two scene calls: a draw goes to GL when it is made, so neither
// call has work to do and draws outside a scene are not refused.
HRESULT Device::EndScene() { return D3D_OK; }

HRESULT Device::Clear(DWORD rectCount, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                      DWORD stencil) {
    MakeCurrent();
    if (rectCount && rects) gl::LogOnce("Clear: rectangles clear the whole target");
    GLbitfield mask = 0;
    // The write masks are forced on for the clear, whatever the states say;
    // the next draw sets them back through the shadow.
    GlShadow want = shadow;
    if (flags & D3DCLEAR_TARGET) {
        float c[4];
        colorToFloats(color, c);
        glClearColor(c[0], c[1], c[2], c[3]);
        want.colorWrite = true;
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (flags & D3DCLEAR_ZBUFFER) {
        glClearDepth(std::min(1.0f, std::max(0.0f, z)));
        want.depthWrite = true;
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (flags & D3DCLEAR_STENCIL) {
        glClearStencil(GLint(stencil));
        // glClear obeys the stencil write mask; 0xFF opens all eight bits.
        glStencilMask(0xFF);
        mask |= GL_STENCIL_BUFFER_BIT;
    }
    // Has to precede glClear, which obeys the write masks. After a draw with D3DRS_ZWRITEENABLE
    // off, a depth clear would otherwise change nothing.
    ApplyShadow(shadow, want);
    dirty |= kDirtyFixed;  // the masks go back to the states' values at the next draw
    // Without one of the three flags there is nothing to clear, and the call still succeeds.
    if (mask) glClear(mask);
    return D3D_OK;
}

HRESULT Device::Present(const RECT*, const RECT*, HWND, const RGNDATA*) {
    MakeCurrent();
    // Measured at each Present, so a resize is noticed at the end of the frame in which it
    // happens.
    int drawW = 0, drawH = 0;
    SDL_GL_GetDrawableSize(sdl, &drawW, &drawH);
    bool scaled = drawW != int(backWidth) || drawH != int(backHeight);
    if (direct) {
        SDL_GL_SwapWindow(sdl);
        // The window changed size under the device: from the next frame on
        // it draws off screen and Present scales.
        if (scaled && MakeOffScreenBackBuffer()) direct = false;
    } else {
        // Both framebuffers count rows from the bottom, so the copy needs no flip. Equal sizes are
        // copied pixel for pixel with the nearest filter; a scaled picture is smoothed.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, GLint(backWidth), GLint(backHeight), 0, 0, drawW, drawH,
                          GL_COLOR_BUFFER_BIT, scaled ? GL_LINEAR : GL_NEAREST);
        SDL_GL_SwapWindow(sdl);
        // Binds the off-screen buffer for reading and drawing again. Without this the next frame
        // would go into the window and be overwritten by the next copy.
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    }
    gl::CheckErrors("Present");
    Pace();
    return D3D_OK;
}

// Waits out the rest of the display's frame when the swap did not. With
// vertical sync a frame already lasts about a refresh, so only a much
// shorter one (a driver that ignores the swap interval) is held back.
void Device::Pace() {
    using clock = std::chrono::steady_clock;
    clock::time_point now = clock::now();
    if (framePacing) {
        auto period = std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(refreshPeriod));
        clock::time_point due = lastPresent + period;
        // Example at 60 Hz: the period is 16.7 ms and the limit 12.5 ms. With vertical sync a
        // frame of 14 ms counts as having waited and is not held; one of 5 ms sleeps until 16.7 ms
        // after the last Present. Without vertical sync the 14 ms frame sleeps too.
        bool swapWaited = vsync && (now - lastPresent) > period * 3 / 4;
        if (!swapWaited && now < due) {
            std::this_thread::sleep_until(due);
            // Read again after the sleep, so the next frame is measured from the moment this one
            // really ended.
            now = clock::now();
        }
    }
    // Kept up to date with pacing off as well, so that switching it on later starts from the last
    // frame and not from an old time.
    lastPresent = now;
}

bool Device::ReadBack(std::vector<uint32_t>& pixels, UINT& width, UINT& height) {
    MakeCurrent();
    width = backWidth;
    height = backHeight;
    std::vector<uint32_t> rows(size_t(width) * height);
    // When drawing goes into the window, the picture has to be read before Present, because a swap
    // leaves the back buffer's contents undefined.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);  // the window's when drawing into it
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // This pair of format and type packs a pixel as 0xAARRGGBB in a uint32_t, the layout of
    // D3DCOLOR. A pixel is 4 bytes, so with an alignment of 4 the rows follow without padding.
    glReadPixels(0, 0, GLsizei(width), GLsizei(height), GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, rows.data());
    // GL's first row is the bottom one.
    pixels.resize(rows.size());
    // Turns the rows over so that the result starts at the top: with a height of 480, row 0 is
    // taken from row 479.
    for (UINT y = 0; y < height; ++y)
        std::memcpy(&pixels[size_t(y) * width], &rows[size_t(height - 1 - y) * width], width * 4);
    return gl::CheckErrors("ReadBackBuffer");
}

//------------------------------------------------------------------------------
// States
//------------------------------------------------------------------------------
HRESULT Device::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) {
    if (!matrix) return D3DERR_INVALIDCALL;
    if (state == D3DTS_WORLD) world = *matrix;
    else if (state == D3DTS_VIEW) view = *matrix;
    else if (state == D3DTS_PROJECTION) projection = *matrix;
    else if (state >= D3DTS_TEXTURE0 && state <= D3DTS_TEXTURE7) textureMatrices[state - D3DTS_TEXTURE0] = *matrix;
    else return D3DERR_INVALIDCALL;  // 0 names no transform
    // World and view are not multiplied here. ApplyUniforms does it at the draw, so several
    // changes between two draws cost one multiplication.
    dirty |= kDirtyUniforms;
    return D3D_OK;
}

HRESULT Device::GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) {
    if (!matrix) return D3DERR_INVALIDCALL;
    if (state == D3DTS_WORLD) *matrix = world;
    else if (state == D3DTS_VIEW) *matrix = view;
    else if (state == D3DTS_PROJECTION) *matrix = projection;
    else if (state >= D3DTS_TEXTURE0 && state <= D3DTS_TEXTURE7) *matrix = textureMatrices[state - D3DTS_TEXTURE0];
    else return D3DERR_INVALIDCALL;
    return D3D_OK;
}

HRESULT Device::SetMaterial(const D3DMATERIAL8* m) {
    if (!m) return D3DERR_INVALIDCALL;
    material = *m;
    dirty |= kDirtyUniforms;
    return D3D_OK;
}

HRESULT Device::GetMaterial(D3DMATERIAL8* m) {
    if (!m) return D3DERR_INVALIDCALL;
    *m = material;
    return D3D_OK;
}

HRESULT Device::SetLight(DWORD index, const D3DLIGHT8* light) {
    if (!light || index > kMaxLightIndex) return D3DERR_INVALIDCALL;
    // The type becomes part of the program key, so a value outside the three kinds is turned away
    // before it is stored.
    if (light->Type != D3DLIGHT_POINT && light->Type != D3DLIGHT_SPOT && light->Type != D3DLIGHT_DIRECTIONAL)
        return D3DERR_INVALIDCALL;
    // A new light starts disabled; replacing an existing one leaves it on or off as it was.
    auto it = lights.find(index);
    if (it == lights.end()) lights[index] = LightSlot{*light, false};
    else it->second.light = *light;
    dirty |= kDirtyUniforms;
    return D3D_OK;
}

HRESULT Device::GetLight(DWORD index, D3DLIGHT8* light) {
    auto it = lights.find(index);
    // A light exists once SetLight or LightEnable has named its index. Asking for one before that
    // is an error, not a default light.
    if (!light || it == lights.end()) return D3DERR_INVALIDCALL;
    *light = it->second.light;
    return D3D_OK;
}

HRESULT Device::LightEnable(DWORD index, BOOL enable) {
    if (index > kMaxLightIndex) return D3DERR_INVALIDCALL;
    auto it = lights.find(index);
    // The slot is made even when the call disables the light, so a later GetLight on this index
    // succeeds and returns the default light.
    if (it == lights.end()) it = lights.emplace(index, LightSlot{defaultLight(), false}).first;
    it->second.enabled = enable != FALSE;
    dirty |= kDirtyUniforms;
    return D3D_OK;
}

HRESULT Device::GetLightEnable(DWORD index, BOOL* enable) {
    auto it = lights.find(index);
    if (!enable || it == lights.end()) return D3DERR_INVALIDCALL;
    *enable = it->second.enabled ? TRUE : FALSE;
    return D3D_OK;
}

HRESULT Device::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
    // Keeps the index inside the table. The value is stored as given and gets its meaning when a
    // draw uses it, so GetRenderState returns exactly what was set.
    if (state == 0 || state >= D3DRS_COUNT_) return D3DERR_INVALIDCALL;
    renderStates[state] = value;
    // Both groups are marked because a state may feed either: D3DRS_ZFUNC is fixed GL state,
    // D3DRS_AMBIENT a uniform, and D3DRS_LIGHTING part of the program key, which is worked out
    // together with the uniforms.
    dirty |= kDirtyFixed | kDirtyUniforms;
    SendNowWhenBypassed(kDirtyFixed);
    return D3D_OK;
}

HRESULT Device::GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) {
    if (!value || state == 0 || state >= D3DRS_COUNT_) return D3DERR_INVALIDCALL;
    *value = renderStates[state];
    return D3D_OK;
}

HRESULT Device::SetTexture(DWORD stage, IDirect3DTexture8* texture) {
    if (stage >= DWORD(kStages)) return D3DERR_INVALIDCALL;
    Texture* ours = static_cast<Texture*>(texture);
    // Only this device's own textures can be bound.
    if (ours && children.find(static_cast<DeviceChild*>(ours)) == children.end()) return D3DERR_INVALIDCALL;
    // The new reference is taken before the old one is given up. When the same texture is set
    // again and the stage is its last owner, the other order would destroy it in between.
    if (ours) ours->AddRef();
    if (stageTextures[stage]) stageTextures[stage]->Release();
    stageTextures[stage] = ours;
    // The uniform group is marked as well because whether a stage has a texture is part of the
    // program key.
    dirty |= kDirtyUniforms | kDirtyTextures;
    SendNowWhenBypassed(kDirtyTextures);
    return D3D_OK;
}

HRESULT Device::GetTexture(DWORD stage, IDirect3DTexture8** texture) {
    if (stage >= DWORD(kStages) || !texture) return D3DERR_INVALIDCALL;
    *texture = stageTextures[stage];
    // The caller receives a reference of its own and has to release it.
    if (*texture) (*texture)->AddRef();
    return D3D_OK;
}

HRESULT Device::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state, DWORD value) {
    if (stage >= DWORD(kStages) || state == 0 || state >= D3DTSS_COUNT_) return D3DERR_INVALIDCALL;
    stageStates[stage][state] = value;
    // Operations and arguments feed the program key, filters and address modes the sampler
    // parameters, so both groups are marked.
    dirty |= kDirtyUniforms | kDirtyTextures;
    SendNowWhenBypassed(kDirtyTextures);
    return D3D_OK;
}

HRESULT Device::GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state, DWORD* value) {
    if (!value || stage >= DWORD(kStages) || state == 0 || state >= D3DTSS_COUNT_) return D3DERR_INVALIDCALL;
    *value = stageStates[stage][state];
    return D3D_OK;
}

HRESULT Device::SetVertexShader(DWORD vertexFormat) {
    DWORD position = vertexFormat & D3DFVF_POSITION_MASK;
    // The position code must equal one of the two. Zero is refused too, so the stored format is 0
    // only before the first success.
    if (position != D3DFVF_XYZ && position != D3DFVF_XYZRHW) return D3DERR_INVALIDCALL;
    fvf = vertexFormat;
    // The program key depends on the vertex format. The attribute pointers need no mark, since
    // ApplyStream compares the format at each draw.
    dirty |= kDirtyUniforms;
    return D3D_OK;
}

HRESULT Device::GetVertexShader(DWORD* out) {
    if (!out) return D3DERR_INVALIDCALL;
    *out = fvf;
    return D3D_OK;
}

HRESULT Device::SetStreamSource(UINT streamNumber, IDirect3DVertexBuffer8* buffer, UINT stride) {
    if (streamNumber != 0) return D3DERR_INVALIDCALL;
    VertexBuffer* ours = static_cast<VertexBuffer*>(buffer);
    if (ours && children.find(static_cast<DeviceChild*>(ours)) == children.end()) return D3DERR_INVALIDCALL;
    // Same order as in SetTexture, so that setting the current buffer again cannot destroy it.
    if (ours) ours->AddRef();
    if (stream) stream->Release();
    stream = ours;
    // Nothing is marked dirty: PrepareDraw runs ApplyStream for each draw, and that compares the
    // buffer and stride with what was last set up.
    streamStride = stride;
    return D3D_OK;
}

HRESULT Device::SetIndices(IDirect3DIndexBuffer8* buffer, UINT base) {
    IndexBuffer* ours = static_cast<IndexBuffer*>(buffer);
    if (ours && children.find(static_cast<DeviceChild*>(ours)) == children.end()) return D3DERR_INVALIDCALL;
    if (ours) ours->AddRef();
    if (indices) indices->Release();
    indices = ours;
    // Kept for the draw. OpenGL 2.1 has no indexed draw with a base vertex, so the base is built
    // into the attribute pointers instead.
    baseVertexIndex = base;
    return D3D_OK;
}

//------------------------------------------------------------------------------
// Drawing
//------------------------------------------------------------------------------
namespace {

// Byte offsets of the elements within a vertex. An offset of -1 marks an absent element, and
// ApplyStream then leaves its array switched off.
struct FvfLayout {
    UINT size = 0;
    int position = -1, normal = -1, diffuse = -1, specular = -1;
    int texCount = 0;
    int tex[8] = {};
    bool pretransformed = false;
};

// Adds up the elements in the order the format fixes: position, normal, diffuse, specular, texture
// sets. Example: 0x142 puts the position at 0, diffuse at 12 and the texture set at 16, 24 bytes
// in all; 0x144 has a 16-byte position, so diffuse is at 16, the set at 20 and the size 28.
FvfLayout layoutOf(DWORD fvf) {
    FvfLayout l;
    l.position = 0;
    l.pretransformed = (fvf & D3DFVF_POSITION_MASK) == D3DFVF_XYZRHW;
    l.size = l.pretransformed ? 16 : 12;
    if (fvf & D3DFVF_NORMAL) l.normal = int(l.size), l.size += 12;
    if (fvf & D3DFVF_DIFFUSE) l.diffuse = int(l.size), l.size += 4;
    if (fvf & D3DFVF_SPECULAR) l.specular = int(l.size), l.size += 4;
    l.texCount = int((fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT);
    // The format's field can say up to 15, but tex has room for 8.
    if (l.texCount > 8) l.texCount = 8;
    // A set is taken as two floats, 8 bytes.
    for (int i = 0; i < l.texCount; ++i) l.tex[i] = int(l.size), l.size += 8;
    return l;
}

// Also used for the number of indices in an indexed draw. Four triangles need 12 as a list and 6
// as a strip or fan. An unknown type gives 0, which the draw calls refuse.
UINT verticesOf(D3DPRIMITIVETYPE type, UINT count) {
    switch (type) {
    case D3DPT_POINTLIST: return count;
    case D3DPT_LINELIST: return count * 2;
    case D3DPT_LINESTRIP: return count + 1;
    case D3DPT_TRIANGLELIST: return count * 3;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN: return count + 2;
    default: return 0;
    }
}

GLenum glPrimitive(D3DPRIMITIVETYPE type) {
    switch (type) {
    case D3DPT_POINTLIST: return GL_POINTS;
    case D3DPT_LINELIST: return GL_LINES;
    case D3DPT_LINESTRIP: return GL_LINE_STRIP;
    case D3DPT_TRIANGLESTRIP: return GL_TRIANGLE_STRIP;
    case D3DPT_TRIANGLEFAN: return GL_TRIANGLE_FAN;
    // Triangle lists end up here. Unknown types do not, because verticesOf gives 0 for them and
    // the draw has stopped by then.
    default: return GL_TRIANGLES;
    }
}

// 3 x 3 inverse transpose of the upper-left of m, as a row-major 3 x 3.
void normalMatrixOf(const D3DXMATRIX& m, float out[9]) {
    // Normals need the inverse transpose to stay perpendicular to their surface under uneven
    // scaling. For a scale of (2, 1, 1) the result is the diagonal 0.5, 1, 1, which tips normals
    // away from the stretched axis.
    float a = m._11, b = m._12, c = m._13, d = m._21, e = m._22, f = m._23, g = m._31, h = m._32, i = m._33;
    // The first row's cofactors give the determinant and are used again in the table below.
    float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    float det = a * A + b * B + c * C;
    // A matrix that flattens an axis has determinant 0 and no inverse. Its plain 3 x 3 part is
    // handed out then, which avoids a division by zero.
    if (det == 0.0f || !std::isfinite(det)) {
        float copy[9] = {a, b, c, d, e, f, g, h, i};
        std::memcpy(out, copy, sizeof copy);
        return;
    }
    float s = 1.0f / det;
    // The inverse's transpose is the cofactor matrix over the determinant.
    float cof[9] = {A, B, C, -(b * i - c * h), a * i - c * g, -(a * h - b * g),
                    b * f - c * e, -(a * f - c * d), a * e - b * d};
    for (int k = 0; k < 9; ++k) out[k] = cof[k] * s;
}

}  // namespace

void Device::ApplyFixedState() {
    // Starts from what GL holds, so a field that is not assigned below stays as it is and causes
    // no change.
    GlShadow want = shadow;
    want.depthTest = renderStates[D3DRS_ZENABLE] != D3DZB_FALSE;
    want.depthFunc = glCompare(renderStates[D3DRS_ZFUNC]);
    want.depthWrite = renderStates[D3DRS_ZWRITEENABLE] != FALSE;
    want.blend = renderStates[D3DRS_ALPHABLENDENABLE] != FALSE;
    // A value that names no factor leaves the last one in place.
    glBlendFactor(renderStates[D3DRS_SRCBLEND], &want.blendSource);
    glBlendFactor(renderStates[D3DRS_DESTBLEND], &want.blendDest);
    DWORD cull = renderStates[D3DRS_CULLMODE];
    // D3DCULL_NONE and unknown values draw both sides and leave the front face alone.
    want.cull = cull == D3DCULL_CW || cull == D3DCULL_CCW;
    // GL culls back faces; the kept front faces are the other winding. GL's
    // window y runs up the screen, so windings are as the viewer sees them.
    if (cull == D3DCULL_CCW) want.frontFace = GL_CW;
    if (cull == D3DCULL_CW) want.frontFace = GL_CCW;
    DWORD fill = renderStates[D3DRS_FILLMODE];
    want.polygonMode = fill == D3DFILL_POINT ? GL_POINT : fill == D3DFILL_WIREFRAME ? GL_LINE : GL_FILL;
    want.shadeModel = renderStates[D3DRS_SHADEMODE] == D3DSHADE_FLAT ? GL_FLAT : GL_SMOOTH;
    want.colorWrite = true;
    // The program travels with the fixed state, which is why SelectProgram marks that group when
    // it picks another one.
    want.program = program ? program->Id() : 0;
    ApplyShadow(shadow, want);
}

ProgramKey Device::KeyOfState(bool pretransformed) const {
    FvfLayout layout = layoutOf(fvf);
    // Starts out zero, and fields without effect stay so, for instance the material sources while
    // lighting is off. States that differ only there give equal keys and share a program.
    ProgramKey k{};
    k.pretransformed = pretransformed;
    // Pretransformed vertices take no part in transform and lighting, so a normal in their format
    // is ignored, as the lighting and normalising states are.
    k.hasNormal = !pretransformed && layout.normal >= 0;
    k.hasDiffuse = layout.diffuse >= 0;
    k.hasSpecular = layout.specular >= 0;
    k.lighting = !pretransformed && renderStates[D3DRS_LIGHTING] != FALSE;
    k.normalize = !pretransformed && renderStates[D3DRS_NORMALIZENORMALS] != FALSE;
    k.specularEnable = renderStates[D3DRS_SPECULARENABLE] != FALSE;
    if (k.lighting) {
        bool colorVertex = renderStates[D3DRS_COLORVERTEX] != FALSE;
        // With D3DRS_COLORVERTEX off each source becomes 0, D3DMCS_MATERIAL, whatever the four
        // states hold.
        auto source = [&](D3DRENDERSTATETYPE s) { return colorVertex ? int(renderStates[s]) : 0; };
        k.diffuseSource = source(D3DRS_DIFFUSEMATERIALSOURCE);
        k.specularSource = source(D3DRS_SPECULARMATERIALSOURCE);
        k.ambientSource = source(D3DRS_AMBIENTMATERIALSOURCE);
        k.emissiveSource = source(D3DRS_EMISSIVEMATERIALSOURCE);
        // The first eight enabled lights.
        for (const auto& [index, slot] : lights) {
            // This test and the order of the walk must match the loop in ApplyUniforms; otherwise
            // a light's type would be paired with another light's values.
            if (!slot.enabled || k.lightCount == kActiveLights) continue;
            k.lightType[k.lightCount++] = int(slot.light.Type);
        }
    }

    // Texture stages, up to the first disabled colour operation.
    while (k.stages < kStages && stageStates[k.stages][D3DTSS_COLOROP] != D3DTOP_DISABLE) ++k.stages;
    // An argument takes three ints: selector, complement, alpha replicate. 0x12 becomes 2, 1, 0.
    // Two arguments make six ints for a stage, so stage 1 begins at 6 and its second argument at
    // 9.
    auto packArg = [](DWORD a, int* out) {
        out[0] = int(a & D3DTA_SELECTMASK);
        out[1] = (a & D3DTA_COMPLEMENT) ? 1 : 0;
        out[2] = (a & D3DTA_ALPHAREPLICATE) ? 1 : 0;
    };
    for (int s = 0; s < kStages; ++s) {
        // Stages beyond the end of the cascade get DISABLE and keep zeros in the rest, so settings
        // left over in them do not lead to another program.
        k.colorOp[s] = k.alphaOp[s] = int(D3DTOP_DISABLE);
        if (s >= k.stages) continue;
        const DWORD* st = stageStates[s];
        k.colorOp[s] = int(st[D3DTSS_COLOROP]);
        k.alphaOp[s] = int(st[D3DTSS_ALPHAOP]);
        k.hasTexture[s] = stageTextures[s] && stageTextures[s]->Ok();
        packArg(st[D3DTSS_COLORARG1], &k.colorArg[s * 6]);
        packArg(st[D3DTSS_COLORARG2], &k.colorArg[s * 6 + 3]);
        packArg(st[D3DTSS_ALPHAARG1], &k.alphaArg[s * 6]);
        packArg(st[D3DTSS_ALPHAARG2], &k.alphaArg[s * 6 + 3]);
        DWORD index = st[D3DTSS_TEXCOORDINDEX];
        DWORD mode = index & 0xFFFF0000u;
        int set = int(index & 0xFFFF);
        // A set that the vertex format does not have falls back to set 0: index 1 with a single
        // set reads set 0.
        if (set >= layout.texCount) set = 0;
        // Generated coordinates are told apart from real sets by negative numbers: 0x00010000
        // gives -1, 0x00020000 gives -2, and 0x00000001 gives set 1 if the vertex has it.
        k.texSource[s] = mode == D3DTSS_TCI_CAMERASPACENORMAL ? -1 : mode == D3DTSS_TCI_CAMERASPACEPOSITION ? -2 : set;
        DWORD flags = st[D3DTSS_TEXTURETRANSFORMFLAGS];
        // Packs the count and the projected bit into a small number: COUNT3 with PROJECTED, 0x103,
        // gives 3 + 8 = 11. The named counts end at 4 and so do not reach the 8. Pretransformed
        // vertices get no texture transform.
        k.texTransform[s] = pretransformed ? 0 : int(flags & 0xFF) + ((flags & D3DTTFF_PROJECTED) ? 8 : 0);
    }
    k.alphaTest = renderStates[D3DRS_ALPHATESTENABLE] != FALSE;
    // Left at 0 while the test is off, so changing the function then does not ask for another
    // program. The reference value is not in the key; it is sent as a uniform.
    if (k.alphaTest) k.alphaFunc = int(renderStates[D3DRS_ALPHAFUNC]);
    return k;
}

// The draw's program: the one made for its choices (the general one while
// the hook asks for it). A new program goes to GL through the shadow.
void Device::SelectProgram(bool pretransformed) {
    ProgramKey key = KeyOfState(pretransformed);
    bool general = gl::generalProgram;
    // The mode is compared apart from the key, because the same key leads to a different program
    // when the hook asks for the general one.
    if (program && key == programKey && general == programGeneral) return;
    // Stored even if the program turns out to be the same, as happens with the general one:
    // ApplyUniforms sends the choices from this key.
    programKey = key;
    programGeneral = general;
    Program* chosen = general ? &programs.General() : &programs.For(key);
    if (chosen != program) {
        program = chosen;
        dirty |= kDirtyFixed;
    }
}

void Device::ApplyUniforms(bool pretransformed) {
    // Needs the key of this draw, so PrepareDraw runs SelectProgram before this method.
    program->SendKey(programKey);
    float backBuffer[2] = {float(backWidth), float(backHeight)};
    program->SetFloats(uBackBuffer, 2, backBuffer, 1);
    D3DXMATRIX worldView;
    if (!pretransformed) {
        D3DXMATRIX w(world), v(view);
        // With row vectors the transform applied first stands on the left, hence world times view.
        D3DXMatrixMultiply(&worldView, &w, &v);
        program->SetMatrix4(uWorldView, &worldView.m[0][0]);
        program->SetMatrix4(uProjection, &projection.m[0][0]);
        float normal[9];
        // Built from world and view without the projection, since the lights below are brought
        // into camera space and normals have to be in the same space.
        normalMatrixOf(worldView, normal);
        program->SetMatrix3(uNormalMatrix, normal);
    }
    if (programKey.lighting) {
        float c[4];
        valueToFloats(material.Diffuse, c), program->SetFloats(uMatDiffuse, 4, c, 1);
        valueToFloats(material.Ambient, c), program->SetFloats(uMatAmbient, 4, c, 1);
        valueToFloats(material.Specular, c), program->SetFloats(uMatSpecular, 4, c, 1);
        valueToFloats(material.Emissive, c), program->SetFloats(uMatEmissive, 4, c, 1);
        program->Set1f(uMatPower, material.Power);
        // The ambient state is a packed D3DCOLOR, while the material's colours are already floats,
        // hence the other helper.
        colorToFloats(renderStates[D3DRS_AMBIENT], c);
        program->SetFloats(uGlobalAmbient, 4, c, 1);

        // The key's lights (the first eight enabled), in camera space.
        int count = 0;
        // Flat arrays with room for eight lights, so that a whole property goes out in one call.
        // Light n's values start at n times the number of components.
        float diffuse[kActiveLights * 4] = {}, specular[kActiveLights * 4] = {}, ambient[kActiveLights * 4] = {};
        float position[kActiveLights * 3] = {}, direction[kActiveLights * 3] = {}, range[kActiveLights] = {};
        float attenuation[kActiveLights * 4] = {}, spot[kActiveLights * 2] = {};
        D3DXMATRIX v(view);
        for (const auto& [index, slot] : lights) {
            if (!slot.enabled || count == kActiveLights) continue;
            const D3DLIGHT8& l = slot.light;
            valueToFloats(l.Diffuse, &diffuse[count * 4]);
            valueToFloats(l.Specular, &specular[count * 4]);
            valueToFloats(l.Ambient, &ambient[count * 4]);
            D3DXVECTOR3 p(l.Position.x, l.Position.y, l.Position.z), d(l.Direction.x, l.Direction.y, l.Direction.z);
            // Lights are given in world space, so the view matrix alone brings them into camera
            // space. A position takes the translation along; a direction must not, and it is
            // normalised afterwards because the view may scale.
            D3DXVec3TransformCoord(&p, &p, &v);
            D3DXVec3TransformNormal(&d, &d, &v);
            D3DXVec3Normalize(&d, &d);
            position[count * 3] = p.x, position[count * 3 + 1] = p.y, position[count * 3 + 2] = p.z;
            direction[count * 3] = d.x, direction[count * 3 + 1] = d.y, direction[count * 3 + 2] = d.z;
            range[count] = l.Range;
            attenuation[count * 4] = l.Attenuation0, attenuation[count * 4 + 1] = l.Attenuation1;
            // The fall-off rides in the fourth component, which the three attenuation factors
            // leave free.
            attenuation[count * 4 + 2] = l.Attenuation2, attenuation[count * 4 + 3] = l.Falloff;
            // Half the cone angle is measured from the axis. A Theta of 60 degrees and a Phi of 90
            // give 0.866 and 0.707: the narrower cone has the larger cosine.
            spot[count * 2] = std::cos(l.Theta / 2), spot[count * 2 + 1] = std::cos(l.Phi / 2);
            ++count;
        }
        // With no light enabled there is nothing to send.
        if (count > 0) {
            program->SetFloats(uLightDiffuse, 4, diffuse, count);
            program->SetFloats(uLightSpecular, 4, specular, count);
            program->SetFloats(uLightAmbient, 4, ambient, count);
            program->SetFloats(uLightPosition, 3, position, count);
            program->SetFloats(uLightDirection, 3, direction, count);
            program->SetFloats(uLightRange, 1, range, count);
            program->SetFloats(uLightAttenuation, 4, attenuation, count);
            program->SetFloats(uLightSpot, 2, spot, count);
        }
    }

    float texMatrix[kStages * 16];
    // Gathers the stages' matrices, 64 bytes each, into one block for a single call. Stages
    // outside the cascade are included.
    for (int s = 0; s < kStages; ++s) std::memcpy(&texMatrix[s * 16], &textureMatrices[s].m[0][0], 64);
    program->SetMatrices4(uTexMatrix, texMatrix, kStages);
    float factor[4];
    colorToFloats(renderStates[D3DRS_TEXTUREFACTOR], factor);
    program->SetFloats(uTextureFactor, 4, factor, 1);
    // The low 8 bits count and are scaled to 0..1: 0x80 becomes 0.502.
    program->Set1f(uAlphaRef, float(renderStates[D3DRS_ALPHAREF] & 0xFF) / 255.0f);
}

void Device::ApplyTextures() {
    // Units of stages the cascade does not reach keep what they have: the
    // shader does not read them.
    for (int s = 0; s < kStages; ++s) {
        if (stageStates[s][D3DTSS_COLOROP] == D3DTOP_DISABLE) break;
        Texture* t = stageTextures[s];
        // The unit keeps what it had. KeyOfState makes the same test and records that the stage
        // has no texture.
        if (!t || !t->Ok()) continue;
        // glTexParameter acts on the bound texture, so the bind comes before the sampler
        // parameters.
        BindTexture(shadow, s, t->Name());
        // Direct3D's samplers belong to the stage, GL's to the texture.
        const DWORD* st = stageStates[s];
        // A texture with a single level gets a filter without mipmaps, whatever the stage asks
        // for.
        bool mipmapped = t->GetLevelCount() > 1;
        DWORD mip = st[D3DTSS_MIPFILTER];
        // Anisotropic lies above linear in the enumeration and counts as linear here.
        bool linearMin = st[D3DTSS_MINFILTER] >= D3DTEXF_LINEAR;
        GlSamplerState want;
        // GL's names put the filter within a level first and the choice between levels second:
        // linear minification with a point mip filter is GL_LINEAR_MIPMAP_NEAREST.
        if (!mipmapped || mip == D3DTEXF_NONE) want.minFilter = linearMin ? GL_LINEAR : GL_NEAREST;
        else if (mip == D3DTEXF_POINT) want.minFilter = linearMin ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
        else want.minFilter = linearMin ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
        want.magFilter = st[D3DTSS_MAGFILTER] >= D3DTEXF_LINEAR ? GL_LINEAR : GL_NEAREST;
        want.wrapS = glWrap(st[D3DTSS_ADDRESSU]);
        want.wrapT = glWrap(st[D3DTSS_ADDRESSV]);
        bool anisotropic = st[D3DTSS_MINFILTER] == D3DTEXF_ANISOTROPIC || st[D3DTSS_MAGFILTER] == D3DTEXF_ANISOTROPIC;
        // Limited to 1..16, so a setting of 0 becomes 1 and 32 becomes 16. Without an anisotropic
        // filter it is 1, which switches the effect off.
        want.anisotropy = anisotropic ? float(std::max<DWORD>(1, std::min<DWORD>(16, st[D3DTSS_MAXANISOTROPY]))) : 1.0f;
        // A reference into the texture, so the assignment at the end of the loop records what GL
        // was given. GL keeps these parameters with the texture object, and they survive binding
        // it elsewhere.
        GlSamplerState& have = t->sampler;
        bool bypass = gl::shadowBypass;
        if (bypass || have.minFilter != want.minFilter) {
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, want.minFilter);
            gl::Note("glTexParameteri(GL_TEXTURE_MIN_FILTER)");
        }
        if (bypass || have.magFilter != want.magFilter) {
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, want.magFilter);
            gl::Note("glTexParameteri(GL_TEXTURE_MAG_FILTER)");
        }
        if (bypass || have.wrapS != want.wrapS) {
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, want.wrapS);
            gl::Note("glTexParameteri(GL_TEXTURE_WRAP_S)");
        }
        if (bypass || have.wrapT != want.wrapT) {
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, want.wrapT);
            gl::Note("glTexParameteri(GL_TEXTURE_WRAP_T)");
        }
        // The parameter exists only with the extension, and setting it without would raise a GL
        // error.
        if ((bypass || have.anisotropy != want.anisotropy) && SDL_GL_ExtensionSupported("GL_EXT_texture_filter_anisotropic")) {
            glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, want.anisotropy);
            gl::Note("glTexParameterf(GL_TEXTURE_MAX_ANISOTROPY)");
        }
        have = want;
    }
}

bool Device::ApplyStream(UINT baseVertex, UINT vertexCount) {
    if (!stream || !stream->Ok()) return false;
    FvfLayout layout = layoutOf(fvf);
    UINT stride = streamStride ? streamStride : layout.size;
    // A stride shorter than the format's vertex would make neighbouring vertices overlap, so the
    // draw is refused.
    if (stride < layout.size) return false;
    // Every vertex the draw reads must lie inside the buffer.
    uint64_t end = (uint64_t(baseVertex) + vertexCount) * stride;
    // The last vertex needs only its own elements, not a whole stride. With base 10, 4 vertices,
    // stride 32 and a 24-byte format the end is 448 and the bytes needed are 448 - 32 + 24 = 440.
    // A count of 0 is caught first, since the subtraction could then wrap.
    if (vertexCount == 0 || end - stride + layout.size > stream->Buffer().Size()) return false;

    // glVertexAttribPointer remembers the buffer bound at the time of the call, so the bind has to
    // come first.
    BindArrayBuffer(shadow, stream->Buffer().Name());
    StreamKey key{stream->Buffer().Name(), fvf, stride, baseVertex};
    // With the same buffer, format, stride and base the pointers in GL are still right. This holds
    // because ForgetGlName clears the key when the buffer is deleted.
    if (key == streamKey && !gl::shadowBypass) return true;
    streamKey = key;
    // With a buffer bound, GL reads the pointer as a byte offset into it: base vertex 10 with a
    // stride of 24 starts at 240.
    const char* base = reinterpret_cast<const char*>(uintptr_t(baseVertex) * stride);
    uint32_t want = 0;
    auto attribute = [&](GLuint at, int offset, GLint size, GLenum type, GLboolean normalized) {
        if (offset < 0) return;
        glVertexAttribPointer(at, size, type, normalized, GLsizei(stride), base + offset);
        gl::Note("glVertexAttribPointer");
        // Collects the arrays this format uses; they are switched on and off together further
        // down.
        want |= 1u << at;
    };
    // A pretransformed position has a fourth float, the reciprocal w.
    attribute(kAttribPosition, layout.position, layout.pretransformed ? 4 : 3, GL_FLOAT, GL_FALSE);
    attribute(kAttribNormal, layout.normal, 3, GL_FLOAT, GL_FALSE);
    // Normalised, so a byte of 255 arrives as 1.0. The bytes come in memory order, which for a
    // D3DCOLOR on a little-endian machine is blue, green, red, alpha.
    attribute(kAttribDiffuse, layout.diffuse, 4, GL_UNSIGNED_BYTE, GL_TRUE);
    attribute(kAttribSpecular, layout.specular, 4, GL_UNSIGNED_BYTE, GL_TRUE);
    for (int i = 0; i < layout.texCount; ++i) attribute(kAttribTex0 + GLuint(i), layout.tex[i], 2, GL_FLOAT, GL_FALSE);
    // Compared as masks: GCC 12 at -O2 folded the per-bit bool compare
    // (on == was) into a test of the old bit alone, so the first draw of a
    // device never enabled its arrays.
    const uint32_t changed = want ^ shadow.attribArrays;
    for (GLuint a = 0; a < kAttribCount; ++a) {
        // Example: with 1011 wanted and 1001 held the difference is 0010, and a single array is
        // switched on.
        const uint32_t bit = 1u << a;
        if (!(changed & bit) && !gl::shadowBypass) continue;
        if (want & bit)
            glEnableVertexAttribArray(a);
        else
            glDisableVertexAttribArray(a);
        gl::Note("glEnable/DisableVertexAttribArray");
    }
    shadow.attribArrays = want;
    return true;
}

void Device::SendNowWhenBypassed(uint32_t groups) {
    if (!gl::shadowBypass || !context) return;
    // State setters do not make the context current themselves, so it is done here before GL is
    // called.
    MakeCurrent();
    if (groups & kDirtyFixed) ApplyFixedState();
    if (groups & kDirtyTextures) ApplyTextures();
    // Clears just the groups that were sent. Uniforms stay marked: they depend on the program,
    // which is picked at the draw.
    dirty &= ~(groups & (kDirtyFixed | kDirtyTextures));
}

bool Device::PrepareDraw(UINT baseVertex, UINT vertexCount) {
    MakeCurrent();
    bool pretransformed = (fvf & D3DFVF_POSITION_MASK) == D3DFVF_XYZRHW;
    // Comes first because it can refuse the draw. The marks are then still set, and the next good
    // draw sends what is due.
    if (!ApplyStream(baseVertex, vertexCount)) return false;
    // The hook's switch can change without a setter being called, so it is compared here;
    // otherwise the old program would stay in use.
    if (program && gl::generalProgram != programGeneral) dirty |= kDirtyUniforms;
    // The order of the next steps is fixed. SelectProgram may mark the fixed group,
    // ApplyFixedState then puts the program in use, and only after that can uniforms be set,
    // because OpenGL 2.1 writes them to the program in use.
    if (dirty & kDirtyUniforms) SelectProgram(pretransformed);
    if (dirty & kDirtyFixed) ApplyFixedState();
    if (dirty & kDirtyUniforms) ApplyUniforms(pretransformed);
    if (dirty & kDirtyTextures) ApplyTextures();
    dirty = 0;
    return true;
}

HRESULT Device::DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT count) {
    // Drawing nothing succeeds, even before a format or a stream has been set.
    if (count == 0) return D3D_OK;
    UINT vertices = verticesOf(type, count);
    // Stops on an unknown primitive type, for which verticesOf gives 0, and on a vertex format
    // that was never set.
    if (vertices == 0 || !fvf) return D3DERR_INVALIDCALL;
    // The stream's pointers start at startVertex, so the draw starts at 0.
    if (!PrepareDraw(startVertex, vertices)) return D3DERR_INVALIDCALL;
    glDrawArrays(glPrimitive(type), 0, GLsizei(vertices));
    return D3D_OK;
}

HRESULT Device::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, UINT minIndex, UINT vertexCount,
                                     UINT startIndex, UINT count) {
    if (count == 0) return D3D_OK;
    UINT indexCount = verticesOf(type, count);
    if (indexCount == 0 || !fvf || !indices || !indices->Ok()) return D3DERR_INVALIDCALL;
    UINT indexSize = indices->IndexSize();
    // Sum and product are taken in 64 bits, so a large start index cannot wrap past the check.
    // Start 6 with 12 indices of 2 bytes needs 36 bytes.
    if ((uint64_t(startIndex) + indexCount) * indexSize > indices->Buffer().Size()) return D3DERR_INVALIDCALL;
    // Every index the buffer holds must name a vertex of the stream.
    if (!PrepareDraw(baseVertexIndex, indices->MaxIndex() + 1)) return D3DERR_INVALIDCALL;
    // Has to follow PrepareDraw, which makes this device's context current.
    BindElementBuffer(shadow, indices->Buffer().Name());
    // GL takes the start as a byte offset into the bound index buffer: index 6 at 2 bytes is
    // offset 12.
    glDrawElements(glPrimitive(type), GLsizei(indexCount), indexSize == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                   reinterpret_cast<const void*>(uintptr_t(startIndex) * indexSize));
    return D3D_OK;
}

//==============================================================================
// Helpers for the resources and the hooks
//==============================================================================
void MakeCurrent(Device* device) {
    // A null device is ignored, as it is in AddTextureBytes and ForgetGlName.
    if (device) device->MakeCurrent();
}

void AddTextureBytes(Device* device, int64_t bytes) {
    // The count is signed, so a negative one takes bytes back out of the total that
    // GetAvailableTextureMem reports against.
    if (device) device->textureBytes += bytes;
}

// Unlike the helpers above, this and its counterpart need a live device. The set holds plain
// pointers, so a child has to leave it before its memory goes.
void RegisterChild(Device* device, DeviceChild* child) { device->children.insert(child); }
void UnregisterChild(Device* device, DeviceChild* child) { device->children.erase(child); }

void ForgetGlName(Device* device, GLenum target, GLuint name) {
    if (!device) return;
    GlShadow& s = device->shadow;
    // All groups are marked, so the next draw binds its textures again instead of relying on a
    // name that is gone.
    device->MarkDirty(Device::kDirtyAll);
    // GL resets the current context's bindings of a deleted object to 0, and the shadow has to
    // follow. If it kept the old name and GL gave that name to a new object, the new object's bind
    // would be skipped as already done.
    if (target == GL_TEXTURE_2D) {
        for (GLuint& t : s.textures)
            if (t == name) t = 0;
    } else if (target == GL_ARRAY_BUFFER) {
        if (s.arrayBuffer == name) s.arrayBuffer = 0;
        device->ForgetStream(name);
    } else if (s.elementBuffer == name) {
        s.elementBuffer = 0;
    }
}

HRESULT CreateGlDevice(HWND window, const D3DPRESENT_PARAMETERS& parameters, IDirect3DDevice8** out) {
    // Starts with one reference. On success it passes to the caller; on failure the Release below
    // drops it, and the destructor clears up what Init had made.
    Device* device = new Device();
    HRESULT hr = device->Init(window, parameters);
    if (FAILED(hr)) {
        device->Release();
        return hr;
    }
    *out = device;
    return D3D_OK;
}

void ForceDeviceLost(bool lost) { forcedLost = lost; }
// Takes effect at the next Present of any device, since the flag is shared.
void SetFramePacing(bool enabled) { framePacing = enabled; }

bool DrawsIntoWindow(IDirect3DDevice8* device) {
    // The cast gives null for a null pointer and for a device of another class, so both answer
    // false here.
    Device* ours = dynamic_cast<Device*>(device);
    return ours && ours->DrawsIntoWindow();
}

size_t MadeProgramCount(IDirect3DDevice8* device) {
    Device* ours = dynamic_cast<Device*>(device);
    return ours ? ours->MadeProgramCount() : 0;
}

bool ReadBackBuffer(IDirect3DDevice8* device, std::vector<uint32_t>& pixels, UINT& width, UINT& height) {
    Device* ours = dynamic_cast<Device*>(device);
    // The outputs are left untouched when the device is not one of ours.
    if (!ours) return false;
    return ours->ReadBack(pixels, width, height);
}

}  // namespace platform::d3d8
