// d3d8types.h - Direct3D 8's plain records, enumerations and result codes,
// shared by d3d8 and d3dx8.
//
// Matrices keep Direct3D's layout: row vectors, left-handed, _41.._43 the
// translation. Values the system fixes are used as given (result codes,
// vertex formats 0x142 and 0x144, usage 0x208, lock flags 0x1800 and 0x2800);
// every other constant is this layer's own, distinct within its set.

#pragma once

#include <cstdint>

#include "platform/win32/win32.h"

// Example: 0x80FF4000 has alpha 0x80, red 0xFF, green 0x40 and blue 0. On a little-endian machine
// the bytes lie in memory as blue, green, red, alpha, so code that reads a colour byte by byte
// meets blue first.
typedef DWORD D3DCOLOR;  // 0xAARRGGBB

struct D3DVECTOR {
    float x, y, z;
};

// Both views name the same 16 floats. m[row][column] counts from 0 and the named fields from 1, so
// m[3][0] is _41, the x translation. The rows follow one another without gaps, which lets the
// address of m[0][0] stand for the whole matrix.
struct D3DMATRIX {
    union {
        struct {
            float _11, _12, _13, _14;
            float _21, _22, _23, _24;
            float _31, _32, _33, _34;
            float _41, _42, _43, _44;
        };
        float m[4][4];
    };
};
// The device copies texture matrices as blocks of 64 bytes, so another size would break those
// copies.
static_assert(sizeof(D3DMATRIX) == 64, "a matrix is 16 floats");

// Channels run r, g, b, a, unlike D3DCOLOR, which packs alpha highest. Nothing here limits them to
// 0..1.
struct D3DCOLORVALUE {
    float r, g, b, a;
};
static_assert(sizeof(D3DCOLORVALUE) == 16, "a colour value is 4 floats");

struct D3DRECT {
    LONG x1, y1, x2, y2;
};

struct RECT {
    LONG left, top, right, bottom;
};

// Declared without a body, so they can be passed by pointer but not read. Present takes a region
// this way and ignores it.
struct RGNDATA;
struct PALETTEENTRY;

//==============================================================================
// Result codes
//==============================================================================
constexpr HRESULT D3D_OK = 0;
// The cast is needed because the top bit is set and the number does not fit a positive 32-bit
// HRESULT. The result is negative, which is what FAILED tests for; the codes below work the same
// way.
constexpr HRESULT D3DERR_INVALIDCALL = static_cast<HRESULT>(0x8876086C);
constexpr HRESULT D3DERR_NOTAVAILABLE = static_cast<HRESULT>(0x8876086A);
// The device's answer when a texture, a buffer or the off-screen back buffer could not be made.
constexpr HRESULT D3DERR_OUTOFVIDEOMEMORY = static_cast<HRESULT>(0x8876017C);
// The answer of TestCooperativeLevel while a full-screen window is minimised, gone or without the
// focus it once had, or while the loss is forced.
constexpr HRESULT D3DERR_DEVICELOST = static_cast<HRESULT>(0x88760868);
constexpr HRESULT D3DERR_DEVICENOTRESET = static_cast<HRESULT>(0x88760869);
constexpr HRESULT D3DXERR_INVALIDDATA = static_cast<HRESULT>(0x88760B59);

//==============================================================================
// Formats, resources, pools, usages
//==============================================================================
enum D3DFORMAT : DWORD {
    D3DFMT_UNKNOWN = 0,
    D3DFMT_R8G8B8 = 20,
    // This and X8R8G8B8 are the two formats CreateTexture accepts.
    D3DFMT_A8R8G8B8 = 21,
    D3DFMT_X8R8G8B8 = 22,
    D3DFMT_R5G6B5 = 23,
    D3DFMT_D16 = 80,
    D3DFMT_D24S8 = 75,
    D3DFMT_D24X8 = 77,
    D3DFMT_VERTEXDATA = 100,
    // CreateIndexBuffer takes this or INDEX32 and refuses any other format.
    D3DFMT_INDEX16 = 101,
    D3DFMT_INDEX32 = 102,
};

enum D3DRESOURCETYPE : DWORD {
    D3DRTYPE_SURFACE = 1,
    D3DRTYPE_TEXTURE = 3,
    D3DRTYPE_VERTEXBUFFER = 6,
    D3DRTYPE_INDEXBUFFER = 7,
};

enum D3DPOOL : DWORD {
    D3DPOOL_DEFAULT = 0,
    D3DPOOL_MANAGED = 1,
    D3DPOOL_SYSTEMMEM = 2,
};

enum D3DDEVTYPE : DWORD {
    D3DDEVTYPE_HAL = 1,
    D3DDEVTYPE_REF = 2,
};

enum D3DMULTISAMPLE_TYPE : DWORD {
    D3DMULTISAMPLE_NONE = 0,
};

enum D3DSWAPEFFECT : DWORD {
    D3DSWAPEFFECT_DISCARD = 1,
    D3DSWAPEFFECT_FLIP = 2,
    D3DSWAPEFFECT_COPY = 3,
};

constexpr DWORD D3DUSAGE_DEPTHSTENCIL = 0x00000002;
constexpr DWORD D3DUSAGE_WRITEONLY = 0x00000008;
constexpr DWORD D3DUSAGE_DYNAMIC = 0x00000200;
static_assert((D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY) == 0x208, "the dynamic buffers' usage");

constexpr DWORD D3DLOCK_READONLY = 0x00000010;
constexpr DWORD D3DLOCK_NOSYSLOCK = 0x00000800;
constexpr DWORD D3DLOCK_NOOVERWRITE = 0x00001000;
constexpr DWORD D3DLOCK_DISCARD = 0x00002000;
static_assert((D3DLOCK_NOOVERWRITE | D3DLOCK_NOSYSLOCK) == 0x1800, "append lock");
static_assert((D3DLOCK_DISCARD | D3DLOCK_NOSYSLOCK) == 0x2800, "discard lock");

//==============================================================================
// Device creation
//==============================================================================
constexpr DWORD D3DCREATE_SOFTWARE_VERTEXPROCESSING = 0x00000020;
constexpr DWORD D3DCREATE_HARDWARE_VERTEXPROCESSING = 0x00000040;
constexpr DWORD D3DDEVCAPS_HWTRANSFORMANDLIGHT = 0x00010000;
constexpr UINT D3DADAPTER_DEFAULT = 0;
constexpr UINT D3D_SDK_VERSION = 120;

struct D3DDISPLAYMODE {
    UINT Width;
    UINT Height;
    UINT RefreshRate;  // Hz; 0 = the adapter's default
    D3DFORMAT Format;
};

// Only what the system reads or that describes this layer's limits.
struct D3DCAPS8 {
    D3DDEVTYPE DeviceType;
    UINT AdapterOrdinal;
    DWORD DevCaps;
    DWORD MaxTextureWidth;
    DWORD MaxTextureHeight;
    DWORD MaxAnisotropy;
    DWORD MaxTextureBlendStages;
    DWORD MaxSimultaneousTextures;
    DWORD MaxActiveLights;
};

struct D3DPRESENT_PARAMETERS {
    UINT BackBufferWidth;   // 0 in a window: the client area
    // Zero is tested for each side separately, so one side may be given and the other taken from
    // the window.
    UINT BackBufferHeight;
    D3DFORMAT BackBufferFormat;
    UINT BackBufferCount;
    D3DMULTISAMPLE_TYPE MultiSampleType;
    D3DSWAPEFFECT SwapEffect;
    HWND hDeviceWindow;
    BOOL Windowed;
    BOOL EnableAutoDepthStencil;
    D3DFORMAT AutoDepthStencilFormat;
    DWORD Flags;
    UINT FullScreen_RefreshRateInHz;
    UINT FullScreen_PresentationInterval;  // 0: the default, one frame per refresh
};

//==============================================================================
// Render states
//==============================================================================
enum D3DRENDERSTATETYPE : DWORD {
    // Numbered from 1 without gaps, so that a state serves directly as an index into the device's
    // table. A state inserted in the middle shifts the values of those after it.
    D3DRS_ZENABLE = 1,
    D3DRS_FILLMODE,
    D3DRS_SHADEMODE,
    D3DRS_ZWRITEENABLE,
    D3DRS_ALPHATESTENABLE,
    D3DRS_SRCBLEND,
    D3DRS_DESTBLEND,
    D3DRS_CULLMODE,
    D3DRS_ZFUNC,
    D3DRS_ALPHAREF,
    D3DRS_ALPHAFUNC,
    D3DRS_DITHERENABLE,
    D3DRS_ALPHABLENDENABLE,
    D3DRS_FOGENABLE,
    D3DRS_SPECULARENABLE,
    D3DRS_TEXTUREFACTOR,
    D3DRS_LIGHTING,
    D3DRS_AMBIENT,
    D3DRS_COLORVERTEX,
    D3DRS_LOCALVIEWER,
    D3DRS_NORMALIZENORMALS,
    D3DRS_DIFFUSEMATERIALSOURCE,
    D3DRS_SPECULARMATERIALSOURCE,
    D3DRS_AMBIENTMATERIALSOURCE,
    D3DRS_EMISSIVEMATERIALSOURCE,
    // Comes to 26, one more than the last state. Entry 0 of the table belongs to no state, and
    // SetRenderState refuses 0 and anything from this value up. New states go before this line.
    D3DRS_COUNT_  // this layer's table size, not a state
};

enum D3DZBUFFERTYPE : DWORD { D3DZB_FALSE = 0, D3DZB_TRUE = 1 };
enum D3DFILLMODE : DWORD { D3DFILL_POINT = 1, D3DFILL_WIREFRAME = 2, D3DFILL_SOLID = 3 };
enum D3DSHADEMODE : DWORD { D3DSHADE_FLAT = 1, D3DSHADE_GOURAUD = 2 };
// Faces are counted as wound on screen: D3DCULL_CCW culls the faces whose
// vertices run counter-clockwise as the viewer sees them.
enum D3DCULL : DWORD { D3DCULL_NONE = 1, D3DCULL_CW = 2, D3DCULL_CCW = 3 };
enum D3DCMPFUNC : DWORD {
    D3DCMP_NEVER = 1,
    D3DCMP_LESS,
    D3DCMP_EQUAL,
    D3DCMP_LESSEQUAL,
    D3DCMP_GREATER,
    D3DCMP_NOTEQUAL,
    D3DCMP_GREATEREQUAL,
    D3DCMP_ALWAYS,
};
// 0 names no factor.
enum D3DBLEND : DWORD {
    D3DBLEND_ZERO = 1,
    D3DBLEND_ONE,
    D3DBLEND_SRCCOLOR,
    D3DBLEND_INVSRCCOLOR,
    D3DBLEND_SRCALPHA,
    D3DBLEND_INVSRCALPHA,
    D3DBLEND_DESTALPHA,
    D3DBLEND_INVDESTALPHA,
    D3DBLEND_DESTCOLOR,
    D3DBLEND_INVDESTCOLOR,
};
enum D3DMATERIALCOLORSOURCE : DWORD {
    // Zero also serves when D3DRS_COLORVERTEX is off: the device then puts 0 for all four sources,
    // whatever the source states say.
    D3DMCS_MATERIAL = 0,
    D3DMCS_COLOR1 = 1,
    D3DMCS_COLOR2 = 2,
};

//==============================================================================
// Texture-stage states
//==============================================================================
enum D3DTEXTURESTAGESTATETYPE : DWORD {
    D3DTSS_COLOROP = 1,
    D3DTSS_COLORARG1,
    D3DTSS_COLORARG2,
    D3DTSS_ALPHAOP,
    D3DTSS_ALPHAARG1,
    D3DTSS_ALPHAARG2,
    D3DTSS_TEXCOORDINDEX,
    D3DTSS_ADDRESSU,
    D3DTSS_ADDRESSV,
    D3DTSS_MAGFILTER,
    D3DTSS_MINFILTER,
    D3DTSS_MIPFILTER,
    D3DTSS_MAXANISOTROPY,
    D3DTSS_TEXTURETRANSFORMFLAGS,
    // Comes to 15. The device sizes a row of its stage table by it and refuses indices from here
    // up.
    D3DTSS_COUNT_  // this layer's table size, not a state
};

enum D3DTEXTUREOP : DWORD {
    // As a stage's colour operation this ends the cascade: that stage and the ones after it take
    // no part, even when they are set up.
    D3DTOP_DISABLE = 1,
    D3DTOP_SELECTARG1,
    D3DTOP_SELECTARG2,
    D3DTOP_MODULATE,
    D3DTOP_MODULATE2X,
    D3DTOP_MODULATE4X,
    D3DTOP_ADD,
    D3DTOP_ADDSIGNED,
    D3DTOP_SUBTRACT,
    D3DTOP_BLENDDIFFUSEALPHA,
    D3DTOP_BLENDTEXTUREALPHA,
    D3DTOP_BLENDFACTORALPHA,
};

// Texture arguments: a selector in the low bits, modifiers above.
constexpr DWORD D3DTA_SELECTMASK = 0x0000000F;
// The selector is a number, not a set of bits: TFACTOR is 3, not CURRENT together with TEXTURE.
// With modifiers, 0x12 is the complement of the texture, and 0x32 asks for both modifiers on it.
constexpr DWORD D3DTA_DIFFUSE = 0x00000000;
constexpr DWORD D3DTA_CURRENT = 0x00000001;
constexpr DWORD D3DTA_TEXTURE = 0x00000002;
constexpr DWORD D3DTA_TFACTOR = 0x00000003;
constexpr DWORD D3DTA_COMPLEMENT = 0x00000010;
constexpr DWORD D3DTA_ALPHAREPLICATE = 0x00000020;

enum D3DTEXTUREADDRESS : DWORD {
    D3DTADDRESS_WRAP = 1,
    D3DTADDRESS_MIRROR = 2,
    D3DTADDRESS_CLAMP = 3,
};

enum D3DTEXTUREFILTERTYPE : DWORD {
    // The order carries meaning. For magnification and minification the device takes any value
    // from LINEAR up as linear, so ANISOTROPIC has to stay above LINEAR.
    D3DTEXF_NONE = 0,
    D3DTEXF_POINT = 1,
    D3DTEXF_LINEAR = 2,
    D3DTEXF_ANISOTROPIC = 3,
};

// D3DTSS_TEXCOORDINDEX: the coordinate set in the low 16 bits, or'ed with
// one generation mode.
constexpr DWORD D3DTSS_TCI_PASSTHRU = 0x00000000;
// The mode is compared after masking with 0xFFFF0000, so 0x00010002 is the camera-space normal
// with set 2 in the low half.
constexpr DWORD D3DTSS_TCI_CAMERASPACENORMAL = 0x00010000;
constexpr DWORD D3DTSS_TCI_CAMERASPACEPOSITION = 0x00020000;

enum D3DTEXTURETRANSFORMFLAGS : DWORD {
    D3DTTFF_DISABLE = 0,
    D3DTTFF_COUNT1 = 1,
    D3DTTFF_COUNT2 = 2,
    D3DTTFF_COUNT3 = 3,
    D3DTTFF_COUNT4 = 4,
    // A bit above the count's byte, so the two can be or'ed: 0x103 means three coordinates,
    // projected.
    D3DTTFF_PROJECTED = 256,
};

//==============================================================================
// Transforms, lights, materials
//==============================================================================
// 0 names no transform.
enum D3DTRANSFORMSTATETYPE : DWORD {
    D3DTS_VIEW = 2,
    D3DTS_PROJECTION = 3,
    // These eight must stay consecutive: the device subtracts TEXTURE0 to find the stage, so 18
    // gives stage 2.
    D3DTS_TEXTURE0 = 16,
    D3DTS_TEXTURE1 = 17,
    D3DTS_TEXTURE2 = 18,
    D3DTS_TEXTURE3 = 19,
    D3DTS_TEXTURE4 = 20,
    D3DTS_TEXTURE5 = 21,
    D3DTS_TEXTURE6 = 22,
    D3DTS_TEXTURE7 = 23,
    D3DTS_WORLD = 256,
};

enum D3DLIGHTTYPE : DWORD {
    D3DLIGHT_POINT = 1,
    D3DLIGHT_SPOT = 2,
    D3DLIGHT_DIRECTIONAL = 3,
};

// Positions and directions are in world space.
struct D3DLIGHT8 {
    D3DLIGHTTYPE Type;
    D3DCOLORVALUE Diffuse;
    D3DCOLORVALUE Specular;
    D3DCOLORVALUE Ambient;
    D3DVECTOR Position;
    D3DVECTOR Direction;
    float Range;  // no light reaches a vertex farther away than this
    float Falloff;
    float Attenuation0;
    float Attenuation1;
    float Attenuation2;
    // Theta and Phi are full cone angles in radians. The device sends the cosine of half the
    // angle, so a Phi of pi/2 gives cos(pi/4), about 0.707.
    float Theta;
    float Phi;
};

struct D3DMATERIAL8 {
    D3DCOLORVALUE Diffuse;
    D3DCOLORVALUE Ambient;
    D3DCOLORVALUE Specular;
    D3DCOLORVALUE Emissive;
    float Power;
};
static_assert(sizeof(D3DMATERIAL8) == 68, "four colours and the power");

//==============================================================================
// Drawing
//==============================================================================
constexpr DWORD D3DCLEAR_TARGET = 0x00000001;
// The flags are or'ed in a call to Clear; a buffer whose flag is absent keeps its contents.
constexpr DWORD D3DCLEAR_ZBUFFER = 0x00000002;
constexpr DWORD D3DCLEAR_STENCIL = 0x00000004;

// Draws count primitives, not vertices: 10 triangles take 30 vertices as a list but 12 as a strip
// or a fan.
enum D3DPRIMITIVETYPE : DWORD {
    D3DPT_POINTLIST = 1,
    D3DPT_LINELIST = 2,
    D3DPT_LINESTRIP = 3,
    D3DPT_TRIANGLELIST = 4,
    D3DPT_TRIANGLESTRIP = 5,
    D3DPT_TRIANGLEFAN = 6,
};

// Flexible vertex format bits; the system fixes 0x142 and 0x144.
constexpr DWORD D3DFVF_XYZ = 0x002;
constexpr DWORD D3DFVF_XYZRHW = 0x004;
// The position is a code within these bits and has to be compared whole. Testing single bits would
// mislead: 0x006 contains the bits of both XYZ and XYZRHW and equals neither.
constexpr DWORD D3DFVF_POSITION_MASK = 0x00E;
constexpr DWORD D3DFVF_NORMAL = 0x010;
constexpr DWORD D3DFVF_DIFFUSE = 0x040;
constexpr DWORD D3DFVF_SPECULAR = 0x080;
// Holds a count, not flags: (0x142 & 0xF00) >> 8 is 1. The field can say up to 15 sets; the device
// lays out at most 8.
constexpr DWORD D3DFVF_TEXCOUNT_MASK = 0xF00;
constexpr DWORD D3DFVF_TEXCOUNT_SHIFT = 8;
constexpr DWORD D3DFVF_TEX0 = 0x000;
constexpr DWORD D3DFVF_TEX1 = 0x100;
constexpr DWORD D3DFVF_TEX2 = 0x200;
static_assert((D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1) == 0x142, "the particle vertex");
static_assert((D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1) == 0x144, "the screen vertex");

struct D3DVERTEXBUFFER_DESC {
    D3DFORMAT Format;
    D3DRESOURCETYPE Type;
    DWORD Usage;
    D3DPOOL Pool;
    UINT Size;
    DWORD FVF;
};

struct D3DINDEXBUFFER_DESC {
    D3DFORMAT Format;
    D3DRESOURCETYPE Type;
    DWORD Usage;
    D3DPOOL Pool;
    UINT Size;
};

struct D3DSURFACE_DESC {
    D3DFORMAT Format;
    D3DRESOURCETYPE Type;
    DWORD Usage;
    D3DPOOL Pool;
    UINT Size;
    D3DMULTISAMPLE_TYPE MultiSampleType;
    UINT Width;
    UINT Height;
};

struct D3DLOCKED_RECT {
    // Row y begins at pBits + y * Pitch. Step by this and not by width times pixel size, since
    // rows may be padded.
    int Pitch;    // bytes from one row to the next
    void* pBits;  // the first row, the image's top
};
