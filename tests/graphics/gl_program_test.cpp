// gl_program_test.cpp - the programs made for each fixed-function state
// against the general program: every frame drawn both ways gives the same
// pixels. Needs a display (Xvfb in CI).

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/d3dx8/d3dx8math.h"
#include "tests/graphics/gl_fixture.h"

namespace {

// D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX2.
struct LitVertex {
    // The members follow the order Direct3D fixes for a vertex format: position, normal, diffuse,
    // specular, then the coordinate sets. 12 + 12 + 8 + 16 bytes make the 48 asserted below.
    float x, y, z, nx, ny, nz;
    D3DCOLOR diffuse, specular;
    float u0, v0, u1, v1;
};
constexpr DWORD kLitFvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX2;
static_assert(sizeof(LitVertex) == 48, "the lit vertex");
constexpr int kGrid = 24;  // quads a side
// Two triangles a quad without an index buffer: 24 * 24 * 6 = 3456 vertices.
constexpr UINT kGridVertices = kGrid * kGrid * 6;

// Draws one scene twice through Frame, each time with another choice of program, and compares the
// two pictures. Frame resets the device states with StartFrame and runs the scene, which builds on
// them with Lit, Light, Stage and DrawGrid. The pixels come back through the base fixture's
// ReadBack.
class GlProgramTest : public GlDeviceTest {
protected:
    void SetUp() override {
        GlDeviceTest::SetUp();
        // Without a device d3d is null, and MakeGrid would call through it.
        if (HasFatalFailure()) return;
        MakeGrid();
        // Squares of 4 texels in two colours with different alphas, 255 and 96, so that alpha
        // operations show in the picture too. Texel (0, 0) is the one with 96, texel (4, 0) is
        // opaque.
        checker = MakeTexture(16, [](int x, int y) {
            return ((x / 4 + y / 4) % 2) ? Argb(255, 250, 200, 40) : Argb(96, 30, 90, 220);
        });
        // Alpha rises along x from 16 to 240 in steps of 32, which the alpha test scene relies on.
        // For x and y up to 7 every channel stays within a byte.
        ramp = MakeTexture(8, [](int x, int y) { return Argb(x * 32 + 16, y * 32, 255 - x * 30, 128); });
    }
    void TearDown() override {
        // The stages let go of the textures before these are released, and all of it comes before
        // the base TearDown, which destroys the device.
        for (int s = 0; s < 8; ++s) d3d->SetTexture(DWORD(s), nullptr);
        for (IDirect3DTexture8* t : {checker, ramp})
            if (t) t->Release();
        if (grid) grid->Release();
        // The base TearDown does not put this switch back, and a comparison ends with it either on
        // or off.
        platform::d3d8::SetGeneralProgram(false);
        GlDeviceTest::TearDown();
    }

    // A bumpy floor in the x-z plane, 100 units across: normals, colours
    // and both coordinate sets change from vertex to vertex.
    void MakeGrid() {
        ASSERT_EQ(d3d->CreateVertexBuffer(kGridVertices * sizeof(LitVertex), D3DUSAGE_WRITEONLY, kLitFvf,
                                          D3DPOOL_MANAGED, &grid), D3D_OK);
        BYTE* data = nullptr;
        // Offset 0 with size 0 locks the whole buffer.
        ASSERT_EQ(grid->Lock(0, 0, &data, 0), D3D_OK);
        // Takes a grid point, 0 to kGrid both ways, and not a quad. Quads that share a corner thus
        // compute the very same vertex, and the floor has no cracks.
        auto vertex = [](int i, int j) {
            float x = float(i) * 100.0f / kGrid - 50.0f, z = float(j) * 100.0f / kGrid - 50.0f;
            // The floor itself is flat, y is 0 throughout; only the normals sway, which makes the
            // lighting vary across it.
            D3DXVECTOR3 n(0.6f * std::sin(x * 0.15f), 1.0f, 0.6f * std::cos(z * 0.11f));
            D3DXVec3Normalize(&n, &n);
            // The factors keep each channel in a byte up to i, j = 24: 40 + 24 * 8 = 232 and 255 -
            // 24 * 9 = 39. A kGrid above 26 would break that, as 40 + 27 * 8 is 256. The first
            // coordinate set repeats the texture twice each way, the second is turned by a
            // quarter.
            LitVertex v{x, 0, z, n.x, n.y, n.z,
                        Argb(255 - i * 8, 40 + i * 8, 255 - j * 9, 60 + j * 7), Argb(0, j * 9, 30, i * 9),
                        float(i) / kGrid * 2, float(j) / kGrid * 2, float(j) / kGrid, 1 - float(i) / kGrid};
            return v;
        };
        LitVertex* v = reinterpret_cast<LitVertex*>(data);
        // Writes six vertices a quad in drawing order and so fills the buffer exactly.
        for (int j = 0; j < kGrid; ++j)
            for (int i = 0; i < kGrid; ++i) {
                // Clockwise seen from above, the front for the default culling.
                for (auto [a, b] : {std::pair{0, 0}, {0, 1}, {1, 1}, {0, 0}, {1, 1}, {1, 0}}) *v++ = vertex(i + a, j + b);
            }
        grid->Unlock();
    }

    // One level only, with row 0 first. The caller owns the returned reference; the result is null
    // if the creation failed.
    IDirect3DTexture8* MakeTexture(int side, const std::function<uint32_t(int, int)>& pixel) {
        IDirect3DTexture8* t = nullptr;
        EXPECT_EQ(d3d->CreateTexture(UINT(side), UINT(side), 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t), D3D_OK);
        if (!t) return nullptr;
        D3DLOCKED_RECT locked{};
        EXPECT_EQ(t->LockRect(0, &locked, nullptr, 0), D3D_OK);
        // Rows are Pitch bytes apart, which may be more than side * 4, so each row's start is
        // computed in bytes before the cast.
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                reinterpret_cast<uint32_t*>(static_cast<BYTE*>(locked.pBits) + y * locked.Pitch)[x] = pixel(x, y);
        t->UnlockRect(0);
        return t;
    }

    // Every state the frames change, back to one starting point.
    void StartFrame() {
        // The colour is 0xFF0A141E; ExpectTheGeneralProgramsPixels counts the pixels that differ
        // from it, so the two have to change together.
        d3d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, Argb(255, 10, 20, 30), 1.0f, 0);
        D3DXVECTOR3 eye(0, 100, 0), at(0, 0, 0), up(0, 0, 1);
        D3DXMATRIX view, projection, world, identity;
        D3DXMatrixLookAtLH(&view, &eye, &at, &up);
        D3DXMatrixPerspectiveFovLH(&projection, 0.7853982f, 1.0f, 1.0f, 1000.0f);
        // About 17 degrees around the vertical axis, so the world matrix matters to positions and
        // normals alike.
        D3DXMatrixRotationY(&world, 0.3f);
        D3DXMatrixIdentity(&identity);
        d3d->SetTransform(D3DTS_VIEW, &view);
        d3d->SetTransform(D3DTS_PROJECTION, &projection);
        d3d->SetTransform(D3DTS_WORLD, &world);
        // The device keeps its states from frame to frame, so a state that a new scene changes
        // belongs in here. Blend factors and the alpha function and reference are left out: a
        // scene that turns on blending or the alpha test sets them itself.
        const DWORD states[][2] = {
            {D3DRS_LIGHTING, FALSE}, {D3DRS_SPECULARENABLE, FALSE}, {D3DRS_ALPHATESTENABLE, FALSE},
            {D3DRS_ALPHABLENDENABLE, FALSE}, {D3DRS_COLORVERTEX, TRUE}, {D3DRS_NORMALIZENORMALS, FALSE},
            {D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1}, {D3DRS_SPECULARMATERIALSOURCE, D3DMCS_COLOR2},
            {D3DRS_AMBIENTMATERIALSOURCE, D3DMCS_MATERIAL}, {D3DRS_EMISSIVEMATERIALSOURCE, D3DMCS_MATERIAL},
            {D3DRS_AMBIENT, 0}, {D3DRS_TEXTUREFACTOR, 0xFFFFFFFFu}, {D3DRS_CULLMODE, D3DCULL_CCW}};
        for (const auto& s : states) d3d->SetRenderState(D3DRENDERSTATETYPE(s[0]), s[1]);
        // Stage 0 multiplies the texture by the current colour, which at the first stage is the
        // diffuse colour. Stage 1 is disabled and so ends the chain.
        for (DWORD s = 0; s < 8; ++s) {
            d3d->SetTexture(s, nullptr);
            d3d->SetTextureStageState(s, D3DTSS_COLOROP, s == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE);
            d3d->SetTextureStageState(s, D3DTSS_ALPHAOP, s == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE);
            d3d->SetTextureStageState(s, D3DTSS_COLORARG1, D3DTA_TEXTURE);
            d3d->SetTextureStageState(s, D3DTSS_COLORARG2, D3DTA_CURRENT);
            d3d->SetTextureStageState(s, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
            d3d->SetTextureStageState(s, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
            // Stage s reads coordinate set s, but LitVertex has only sets 0 and 1. A scene that
            // samples a texture in stage 2 or 3 has to choose another source.
            d3d->SetTextureStageState(s, D3DTSS_TEXCOORDINDEX, s);
            d3d->SetTextureStageState(s, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
            d3d->SetTextureStageState(s, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
            d3d->SetTextureStageState(s, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
            d3d->SetTransform(D3DTRANSFORMSTATETYPE(D3DTS_TEXTURE0 + s), &identity);
        }
        // Covers the indices 0 to 3 that the scenes use. Only the enabling is undone; Light fills
        // in a light's values before it turns it on.
        for (DWORD l = 0; l < 4; ++l) d3d->LightEnable(l, FALSE);
    }

    void DrawGrid() {
        d3d->SetVertexShader(kLitFvf);
        d3d->SetStreamSource(0, grid, sizeof(LitVertex));
        // 3456 / 3 = 1152 triangles.
        ASSERT_EQ(d3d->DrawPrimitive(D3DPT_TRIANGLELIST, 0, kGridVertices / 3), D3D_OK);
    }

    // Sets the texture and both operations with their arguments. Coordinate source, transform
    // flags and filters stay as they were, so a scene sets those separately. A null texture goes
    // with operations that do not read one.
    void Stage(DWORD s, IDirect3DTexture8* t, DWORD colorOp, DWORD c1, DWORD c2, DWORD alphaOp, DWORD a1, DWORD a2) {
        d3d->SetTexture(s, t);
        d3d->SetTextureStageState(s, D3DTSS_COLOROP, colorOp);
        d3d->SetTextureStageState(s, D3DTSS_COLORARG1, c1);
        d3d->SetTextureStageState(s, D3DTSS_COLORARG2, c2);
        d3d->SetTextureStageState(s, D3DTSS_ALPHAOP, alphaOp);
        d3d->SetTextureStageState(s, D3DTSS_ALPHAARG1, a1);
        d3d->SetTextureStageState(s, D3DTSS_ALPHAARG2, a2);
    }

    // Turns lighting on, which StartFrame leaves off. With StartFrame's sources, diffuse and
    // specular come from the vertex colours; the material's own values count once a scene changes
    // the source or turns D3DRS_COLORVERTEX off.
    void Lit(const D3DCOLORVALUE& specular, float power) {
        D3DMATERIAL8 m{};
        m.Diffuse = {0.9f, 0.8f, 0.7f, 0.75f};
        m.Ambient = {0.3f, 0.4f, 0.5f, 1};
        m.Specular = specular;
        m.Emissive = {0.05f, 0.02f, 0.1f, 0};
        m.Power = power;
        d3d->SetMaterial(&m);
        d3d->SetRenderState(D3DRS_LIGHTING, TRUE);
        d3d->SetRenderState(D3DRS_AMBIENT, 0xFF202830u);
    }

    // All lights share colours, attenuation and cone. A directional light uses no position or
    // range, a point light no direction, so the scenes pass fillers there.
    void Light(DWORD index, D3DLIGHTTYPE type, D3DVECTOR position, D3DVECTOR direction, float range) {
        D3DLIGHT8 l{};
        l.Type = type;
        l.Diffuse = {0.8f, 0.7f, 0.6f, 1};
        l.Specular = {1, 1, 1, 1};
        l.Ambient = {0.1f, 0.05f, 0.0f, 1};
        l.Position = position;
        l.Direction = direction;
        l.Range = range;
        // The light is divided by a0 + a1 * d + a2 * d * d. At distance 20 that is 0.4 + 0.4 + 0.2
        // = 1, at 40 it is 0.4 + 0.8 + 0.8 = 2, half the light.
        l.Attenuation0 = 0.4f;
        l.Attenuation1 = 0.02f;
        l.Attenuation2 = 0.0005f;
        l.Falloff = 1.5f;
        // Full cone angles in radians: full light within Theta, none outside Phi, and Falloff
        // shapes the part between. Theta must not exceed Phi.
        l.Theta = 0.4f;
        l.Phi = 1.1f;
        d3d->SetLight(index, &l);
        d3d->LightEnable(index, TRUE);
    }

    // The program choice is made before the first draw and holds for the whole frame. The result
    // is a copy, since the next Frame overwrites pixels.
    std::vector<uint32_t> Frame(const std::function<void()>& draw, bool general) {
        platform::d3d8::SetGeneralProgram(general);
        d3d->BeginScene();
        StartFrame();
        draw();
        d3d->EndScene();
        ReadBack();
        return pixels;
    }

    // Another frame against the general program's: the same pixels but
    // for rounding, on a frame that drew.
    void ExpectTheGeneralProgramsPixels(const std::vector<uint32_t>& general, const std::vector<uint32_t>& other) {
        // The loop indexes both pictures by the size of the first.
        ASSERT_EQ(general.size(), other.size());
        int differing = 0, worst = 0, first = -1;
        for (size_t i = 0; i < general.size(); ++i) {
            if (general[i] == other[i]) continue;
            if (first < 0) first = int(i);
            ++differing;
            // Goes up to shift 24, so alpha is compared here, unlike in ColorNear.
            for (int shift = 0; shift < 32; shift += 8)
                worst = std::max(worst, std::abs(int((general[i] >> shift) & 0xFF) - int((other[i] >> shift) & 0xFF)));
        }
        // The programs are compiled apart: with a choice folded into a
        // constant the compiler may order a sum differently, which can
        // round a channel of a rare pixel the other way. Anything more is
        // a fault.
        EXPECT_LE(worst, 1) << "first difference at (" << first % kWidth << ", " << first / kWidth << ")";
        // 16384 / 1000 in integers: at most 16 pixels may differ, and by the check above each by
        // no more than 1 a channel.
        EXPECT_LE(differing, kWidth * kHeight / 1000) << "largest channel difference " << worst;
        // A frame that is all clear colour would compare nothing.
        int drawn = 0;
        // StartFrame's clear colour without its alpha. More than 2048 pixels, an eighth of the
        // picture, have to differ from it.
        for (uint32_t p : general) drawn += (p & 0xFFFFFF) != 0x0A141E;
        EXPECT_GT(drawn, kWidth * kHeight / 8) << "the frame drew almost nothing";
    }

    // Null until SetUp creates them, so TearDown can tell what there is to release.
    IDirect3DVertexBuffer8* grid = nullptr;
    IDirect3DTexture8* checker = nullptr;
    IDirect3DTexture8* ramp = nullptr;
};

// One frame to compare. The name becomes the end of a test name, so it has to be unique and keep
// to letters and digits.
struct Scene {
    const char* name;
    std::function<void(GlProgramTest&)> draw;
};

}  // namespace

// The test parameter is an index into Scenes().
class GlProgramScene : public GlProgramTest, public ::testing::WithParamInterface<int> {
public:
    // The table's functions are the fixture's own, with its access.
    static std::vector<Scene> Scenes();
};

// Called while the tests are being registered, before a device exists. Building the table
// therefore must not touch one; the functions use the fixture only when they are run.
std::vector<Scene> GlProgramScene::Scenes() {
    using T = GlProgramTest;
    return {
        {"PointDirectionalSpotLightsRangeAttenuationSpecular", [](T& t) {
             // The members are protected in the base classes, and C++ grants this class access to
             // them only through an object of its own type. The cast holds because the tests pass
             // *this, a GlProgramScene.
             auto& s = static_cast<GlProgramScene&>(t);
             IDirect3DDevice8* d = s.d3d;
             s.Lit({0.8f, 0.8f, 0.9f, 1}, 12);
             d->SetRenderState(D3DRS_SPECULARENABLE, TRUE);
             d->SetRenderState(D3DRS_NORMALIZENORMALS, TRUE);
             // At height 8 with range 30 it reaches sqrt(900 - 64), about 29 units, along the
             // floor.
             s.Light(0, D3DLIGHT_POINT, {12, 8, -5}, {0, -1, 0}, 30);  // its Range ends inside the floor
             s.Light(1, D3DLIGHT_DIRECTIONAL, {0, 0, 0}, {0.3f, -1, 0.2f}, 0);
             // Index 3 with light 2 left off: the enabled lights are not consecutive.
             s.Light(3, D3DLIGHT_SPOT, {-20, 30, 10}, {0.2f, -1, -0.1f}, 200);
             s.Stage(0, s.checker, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE);
             s.DrawGrid();
         }},
        {"MaterialFromVertexColoursOnePointLight", [](T& t) {
             auto& s = static_cast<GlProgramScene&>(t);
             IDirect3DDevice8* d = s.d3d;
             s.Lit({0.5f, 0.5f, 0.5f, 1}, 4);
             // Moves the sources around from StartFrame's: ambient and emissive now come from the
             // vertex, diffuse from the material.
             d->SetRenderState(D3DRS_AMBIENTMATERIALSOURCE, D3DMCS_COLOR1);
             d->SetRenderState(D3DRS_EMISSIVEMATERIALSOURCE, D3DMCS_COLOR2);
             d->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_MATERIAL);
             s.Light(2, D3DLIGHT_POINT, {-10, 15, 10}, {0, -1, 0}, 45);
             // SELECTARG2 passes the lit diffuse colour through, so no texture is needed.
             s.Stage(0, nullptr, D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE);
             s.DrawGrid();
         }},
        {"LitWithoutColourVertex", [](T& t) {
             auto& s = static_cast<GlProgramScene&>(t);
             s.Lit({0, 0, 0, 0}, 0);
             // StartFrame's sources still name the vertex colours, but with this off the material
             // supplies them all.
             s.d3d->SetRenderState(D3DRS_COLORVERTEX, FALSE);
             s.Light(0, D3DLIGHT_DIRECTIONAL, {0, 0, 0}, {-0.5f, -1, 0.3f}, 0);
             // Four times the product, cut off at 1: 0.5 * 0.6 * 4 = 1.2 becomes 1.
             s.Stage(0, s.ramp, D3DTOP_MODULATE4X, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_DIFFUSE);
             s.DrawGrid();
         }},
        {"FourStagesOfOperationsAndArguments", [](T& t) {
             auto& s = static_cast<GlProgramScene&>(t);
             // Alpha 128, red 64, green 96, blue 144. Stage 2 reads the complement, so its red is
             // 255 - 64 = 191.
             s.d3d->SetRenderState(D3DRS_TEXTUREFACTOR, 0x80406090u);
             s.Stage(0, s.checker, D3DTOP_MODULATE2X, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_DIFFUSE);
             s.Stage(1, s.ramp, D3DTOP_BLENDTEXTUREALPHA, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_ADD, D3DTA_TEXTURE, D3DTA_CURRENT);
             s.Stage(2, nullptr, D3DTOP_ADDSIGNED, D3DTA_TFACTOR | D3DTA_COMPLEMENT, D3DTA_CURRENT, D3DTOP_SUBTRACT, D3DTA_CURRENT, D3DTA_TFACTOR);
             // The alpha operation is disabled while the colour operation runs, so the alpha of
             // stage 2 is carried on.
             s.Stage(3, s.checker, D3DTOP_BLENDDIFFUSEALPHA, D3DTA_CURRENT | D3DTA_ALPHAREPLICATE, D3DTA_TEXTURE, D3DTOP_DISABLE, D3DTA_TEXTURE, D3DTA_CURRENT);
             s.d3d->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 1);
             // The vertex has no set 3, which StartFrame chose for this stage.
             s.d3d->SetTextureStageState(3, D3DTSS_TEXCOORDINDEX, 0);
             s.DrawGrid();
             // Stage 4 stays disabled: stages after it do nothing.
             s.Stage(5, s.ramp, D3DTOP_ADD, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_ADD, D3DTA_TEXTURE, D3DTA_CURRENT);
             // Blending starts with the second draw, which mixes over the first by the alpha its
             // stages produce.
             s.d3d->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
             s.d3d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
             s.d3d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
             // Replaces stage 1 only; stages 0, 2 and 3 keep their setup from the first draw. The
             // factor's alpha of 128 weighs the inverted texture at about one half.
             s.Stage(1, s.ramp, D3DTOP_BLENDFACTORALPHA, D3DTA_TEXTURE | D3DTA_COMPLEMENT, D3DTA_CURRENT, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE);
             s.DrawGrid();
         }},
        {"TextureTransformsAndCameraSpaceCoordinates", [](T& t) {
             auto& s = static_cast<GlProgramScene&>(t);
             IDirect3DDevice8* d = s.d3d;
             D3DXMATRIX scale, turn, both;
             D3DXMatrixScaling(&scale, 3, 2, 1);
             D3DXMatrixRotationZ(&turn, 0.5f);
             // Direct3D multiplies row vectors from the left, so the coordinates are scaled first
             // and then turned.
             D3DXMatrixMultiply(&both, &scale, &turn);
             both._31 = 0.25f, both._32 = -0.4f;  // a 2-D coordinate moves by the third row
             s.Stage(0, s.checker, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_DIFFUSE);
             d->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
             d->SetTransform(D3DTS_TEXTURE0, &both);
             s.Stage(1, s.ramp, D3DTOP_ADD, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_CURRENT);
             // The camera looks down with +z up, so the normal's world x and z become u and v, and
             // the sway of the normals moves the texture.
             d->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, D3DTSS_TCI_CAMERASPACENORMAL);
             s.Stage(2, s.checker, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_CURRENT);
             d->SetTextureStageState(2, D3DTSS_TEXCOORDINDEX, D3DTSS_TCI_CAMERASPACEPOSITION);
             D3DXMATRIX projected;
             D3DXMatrixScaling(&projected, 0.02f, 0.02f, 0.01f);
             projected._34 = 0.01f;
             // The first two results are divided by the third. The floor is 100 units in front of
             // the camera, which makes the divisor 0.01 * 100 = 1, so a camera x of 25 gives u =
             // 0.5.
             d->SetTextureStageState(2, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT3 | D3DTTFF_PROJECTED);
             d->SetTransform(D3DTRANSFORMSTATETYPE(D3DTS_TEXTURE0 + 2), &projected);
             s.DrawGrid();
         }},
        {"AlphaTestAgainstTextureAlpha", [](T& t) {
             auto& s = static_cast<GlProgramScene&>(t);
             IDirect3DDevice8* d = s.d3d;
             d->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
             d->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
             // 0x60 is 96: of the ramp's alphas 16, 48 and 80 fail, 112 and up pass. Linear
             // filtering puts the edge between those texels.
             d->SetRenderState(D3DRS_ALPHAREF, 0x60);
             s.Stage(0, s.ramp, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_DIFFUSE);
             s.DrawGrid();
             d->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_LESSEQUAL);
             // 0x90 is 144, and equal passes, so the second draw keeps the low end of the ramp.
             d->SetRenderState(D3DRS_ALPHAREF, 0x90);
             D3DXMATRIX shifted;
             // One unit up brings this floor nearer to the camera than the first. The matrix
             // replaces StartFrame's, so the turn is gone as well.
             D3DXMatrixTranslation(&shifted, 10, 1, 0);
             d->SetTransform(D3DTS_WORLD, &shifted);
             s.DrawGrid();
         }},
        {"PretransformedQuadsBlendedAndAlphaTested", [](T& t) {
             auto& s = static_cast<GlProgramScene&>(t);
             IDirect3DDevice8* d = s.d3d;
             d->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
             d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
             // Adds the source, weighted by its alpha, to what is there, so overlapping quads
             // brighten each other.
             d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
             s.Stage(0, s.checker, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE);
             s.DrawScreenQuad(4, 6, 90, 70, Argb(200, 255, 180, 90), 0, 0, 2, 2);
             d->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
             d->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
             // 0x50 is 80, and equal passes: the ramp's texels with alpha 80 are the lowest that
             // do.
             d->SetRenderState(D3DRS_ALPHAREF, 0x50);
             s.Stage(0, s.ramp, D3DTOP_ADD, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_DIFFUSE);
             s.DrawScreenQuad(40, 30, 124, 120, Argb(255, 40, 60, 200), 0.1f, 0, 1, 1.3f);
             s.Stage(0, nullptr, D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE);
             // The alpha test is still on. The quad's alpha of 128 passes it everywhere, and the
             // blend adds about half of full green.
             s.DrawScreenQuad(20, 90, 60, 126, Argb(128, 0, 255, 0));
         }},
    };
}

TEST_P(GlProgramScene, SpecialisedDrawsTheGeneralProgramsPixels) {
    const Scene scene = Scenes()[size_t(GetParam())];
    // Captures scene and the fixture by reference; both outlive the two frames below.
    auto draw = [&] { scene.draw(*this); };
    std::vector<uint32_t> general = Frame(draw, true);
    std::vector<uint32_t> specialised = Frame(draw, false);
    // Without a made program the second frame would have gone through the general one too, and the
    // comparison would pass for nothing.
    EXPECT_GE(platform::d3d8::MadeProgramCount(d3d), 1u) << "no program was made for the frame's states";
    ExpectTheGeneralProgramsPixels(general, specialised);
}

// The program of the frame's first draw is refused (as a driver may refuse
// one): that draw goes through the general program, built then, since no
// draw before asked for it.
TEST_P(GlProgramScene, ARefusedProgramDrawsTheGeneralProgramsPixels) {
    const Scene scene = Scenes()[size_t(GetParam())];
    auto draw = [&] { scene.draw(*this); };
    // Has to come before the first frame, and that frame before the general one: the other way
    // round the general program would already exist when the refusal falls back on it. The base
    // TearDown sets the count back to 0.
    platform::d3d8::ForceProgramRefusals(1);
    std::vector<uint32_t> refused = Frame(draw, false);
    std::vector<uint32_t> general = Frame(draw, true);
    ExpectTheGeneralProgramsPixels(general, refused);
}

// The end of Range is exclusive: seven scenes give the indices 0 to 6, and a scene added to the
// table is run by both tests without a change here.
INSTANTIATE_TEST_SUITE_P(Frames, GlProgramScene, ::testing::Range(0, int(GlProgramScene::Scenes().size())),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // Names each test after its scene instead of its index.
                             return std::string(GlProgramScene::Scenes()[size_t(info.param)].name);
                         });
