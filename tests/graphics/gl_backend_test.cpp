// gl_backend_test.cpp - the OpenGL device drawing with Direct3D 8's meaning,
// pixels read back from the back buffer.

#include <gtest/gtest.h>

#include <cmath>

#include "graphics/mesh.h"
#include "tests/graphics/gl_fixture.h"
#include "tests/support/catch_exception.h"
#include "tests/support/test_window.h"

namespace {
constexpr uint32_t kBlack = 0xFF000000u;

std::vector<uint32_t> solid(uint32_t w, uint32_t h, uint32_t argb) {
    return std::vector<uint32_t>(size_t(w) * h, argb);
}

// Per channel: a op b, clamped, as bytes.
uint32_t perChannel(uint32_t a, uint32_t b, float (*op)(float, float)) {
    // Alpha stays 255 while the loop visits blue, green and red at shifts 0, 8 and 16. For 128 and
    // 200 with t * d: 0.502 * 0.784 = 0.394, times 255 is 100.4, rounded to 100. The clamp follows
    // op because sums and scaled products can pass 1 and a signed add can fall below 0.
    uint32_t out = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        float x = float((a >> shift) & 0xFF) / 255.0f, y = float((b >> shift) & 0xFF) / 255.0f;
        float r = std::fmin(1.0f, std::fmax(0.0f, op(x, y)));
        out |= uint32_t(std::lround(r * 255.0f)) << shift;
    }
    return out;
}
}  // namespace

TEST_F(GlDeviceTest, NewDeviceIsInDirect3DDefaultState) {
    DWORD value = 0;
    // Depth testing counts as on by default because the device is created with an automatic depth
    // buffer; Direct3D 8 ties this default to that choice.
    struct Row { D3DRENDERSTATETYPE state; DWORD value; } rows[] = {
        {D3DRS_ZENABLE, D3DZB_TRUE}, {D3DRS_LIGHTING, TRUE}, {D3DRS_CULLMODE, D3DCULL_CCW},
        {D3DRS_SRCBLEND, D3DBLEND_ONE}, {D3DRS_DESTBLEND, D3DBLEND_ZERO}, {D3DRS_ZFUNC, D3DCMP_LESSEQUAL},
        {D3DRS_ALPHABLENDENABLE, FALSE}, {D3DRS_SPECULARENABLE, FALSE}, {D3DRS_TEXTUREFACTOR, 0xFFFFFFFFu}};
    for (const Row& r : rows) {
        ASSERT_EQ(d3d->GetRenderState(r.state, &value), D3D_OK);
        EXPECT_EQ(value, r.value) << "state " << r.state;
    }
    d3d->GetTextureStageState(0, D3DTSS_COLOROP, &value);
    EXPECT_EQ(value, DWORD(D3DTOP_MODULATE));
    d3d->GetTextureStageState(0, D3DTSS_ALPHAOP, &value);
    EXPECT_EQ(value, DWORD(D3DTOP_SELECTARG1));
    d3d->GetTextureStageState(1, D3DTSS_COLOROP, &value);
    EXPECT_EQ(value, DWORD(D3DTOP_DISABLE));
    // A stage's coordinate index defaults to the stage's own number, not to 0.
    d3d->GetTextureStageState(2, D3DTSS_TEXCOORDINDEX, &value);
    EXPECT_EQ(value, 2u);
}

TEST_F(GlDeviceTest, PretransformedQuadLandsOnExactPixels) {
    device->BeginScene();
    device->Clear(kBlack);
    DrawScreenQuad(10, 20, 30, 44, 0xFFFFFFFFu);
    device->EndScene();
    ReadBack();
    EXPECT_PIXEL_NEAR(10, 20, 0xFFFFFFFFu, 0);
    EXPECT_PIXEL_NEAR(29, 43, 0xFFFFFFFFu, 0);
    EXPECT_PIXEL_NEAR(9, 20, kBlack, 0);
    EXPECT_PIXEL_NEAR(30, 20, kBlack, 0);
    EXPECT_PIXEL_NEAR(10, 19, kBlack, 0);
    EXPECT_PIXEL_NEAR(10, 44, kBlack, 0) << "y runs down from the top";
    // The count catches holes and stray pixels that the samples above can miss. Right and bottom
    // edges are exclusive, so 20 columns times 24 rows give 480.
    int white = 0;
    for (uint32_t p : pixels) white += (p & 0xFFFFFF) == 0xFFFFFF;
    EXPECT_EQ(white, 20 * 24);
}

TEST_F(GlDeviceTest, BlendCodes) {
    // The source is red 255 with alpha 128 (0.502), the background grey 64. Code 4 gives red 255 *
    // 0.502 + 64 * 0.498 = 159.9 and green 0 + 31.9. Code 3 keeps the whole background, about 128
    // + 64, and code 1 adds 255 + 64 and clamps. The tolerance of 2 absorbs the rounding.
    struct Row { int code; uint32_t expected; } rows[] = {
        {1, Argb(255, 255, 64, 64)},   // one / one
        {2, Argb(255, 255, 0, 0)},     // one / zero
        {3, Argb(255, 191, 64, 64)},   // source alpha / one
        {4, Argb(255, 159, 32, 32)}};  // source alpha / inverse source alpha
    for (const Row& r : rows) {
        device->BeginScene();
        device->Clear(Argb(255, 64, 64, 64));
        device->EnableAlphaBlending();
        device->SetBlendMode(r.code);
        device->SetColorOp(0, 3);  // without a texture: the diffuse colour and alpha
        device->SetAlphaOp(0, 3);
        DrawScreenQuad(0, 0, 64, 64, Argb(128, 255, 0, 0));
        device->EndScene();
        ReadBack();
        EXPECT_PIXEL_NEAR(32, 32, r.expected, 2) << "blend code " << r.code;
        EXPECT_PIXEL_NEAR(100, 100, Argb(255, 64, 64, 64), 0);
    }
}

TEST_F(GlDeviceTest, StageOperations) {
    const uint32_t texel = Argb(255, 128, 64, 192), diffuse = Argb(255, 200, 100, 50);
    int texture = LoadTexture("stage.png", 4, 4, solid(4, 4, texel));
    // Code 7 weighs the texel by the factor's alpha and the diffuse colour by the rest: red is 128
    // * 0.25 + 200 * 0.75 = 182. Code 2 clamps red (4 * 0.502 * 0.784 = 1.57) to 255 but leaves
    // green at 100, so scaling and clamping both show. The lambdas capture nothing, which lets
    // them convert to the function pointer perChannel takes.
    struct Row { int code; uint32_t expected; } rows[] = {
        {3, perChannel(texel, diffuse, [](float t, float d) { return t * d; })},
        {1, perChannel(texel, diffuse, [](float t, float d) { return 2 * t * d; })},
        {2, perChannel(texel, diffuse, [](float t, float d) { return 4 * t * d; })},
        {4, perChannel(texel, diffuse, [](float t, float d) { return t + d; })},
        {5, perChannel(texel, diffuse, [](float t, float d) { return t + d - 0.5f; })},
        {7, perChannel(texel, diffuse, [](float t, float d) { return t * 0.25f + d * 0.75f; })},
        {6, diffuse},  // a disabled stage 0 draws the diffuse colour
    };
    for (const Row& r : rows) {
        device->BeginScene();
        device->Clear(kBlack);
        // Goes straight to the Direct3D device, past Device3D. 0x40 is 64 / 255 = 0.251, close
        // enough to the 0.25 in code 7's formula for the tolerance of 3.
        d3d->SetRenderState(D3DRS_TEXTUREFACTOR, 0x40FFFFFFu);  // factor alpha 0.25
        device->SetTexture(0, texture);
        device->SetColorOp(0, r.code);
        device->SetAlphaOp(0, r.code);
        // Disabling stage 1 ends the chain, so the pixel is stage 0's result alone.
        device->SetColorOp(1, 6);
        DrawScreenQuad(0, 0, 64, 64, diffuse);
        device->EndScene();
        ReadBack();
        EXPECT_PIXEL_NEAR(20, 20, r.expected, 3) << "stage code " << r.code;
    }
}

TEST_F(GlDeviceTest, StageWithoutTextureReadsOpaqueWhite) {
    device->BeginScene();
    device->Clear(kBlack);
    device->ClearTexture(0);
    device->SetColorOp(0, 3);
    device->SetAlphaOp(0, 3);
    // Blending makes the alpha visible too: if the missing texture read as alpha 0, code 4 would
    // let the black background through. A colour other than white would darken the diffuse in the
    // modulate.
    device->EnableAlphaBlending();
    device->SetBlendMode(4);
    DrawScreenQuad(0, 0, 64, 64, Argb(255, 10, 200, 30));
    device->EndScene();
    ReadBack();
    EXPECT_PIXEL_NEAR(5, 5, Argb(255, 10, 200, 30), 1);
}

TEST_F(GlDeviceTest, TextureRowsAndSecondStageModulate2x) {
    // Top half red, bottom half green: v = 0 is the image's top row.
    std::vector<uint32_t> image(8 * 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) image[y * 8 + x] = y < 4 ? Argb(255, 255, 0, 0) : Argb(255, 0, 255, 0);
    int texture = LoadTexture("rows.png", 8, 8, image);
    int grey = LoadTexture("grey.png", 2, 2, solid(2, 2, Argb(255, 128, 128, 128)));
    device->BeginScene();
    device->Clear(kBlack);
    device->SetPointFilter(0);
    device->SetTexture(0, texture);
    device->SetColorOp(0, 3);
    device->SetAlphaOp(0, 3);
    device->SetTexture(1, grey);
    device->SetColorOp(1, 1);  // modulate 2x by mid-grey: about neutral
    device->SetAlphaOp(1, 1);
    // Stage 1 would read coordinate set 1 by default; mode 1 points it at set 0, the one stage 0
    // uses.
    device->SetTexCoordMode(1, 1);
    DrawScreenQuad(0, 0, 128, 128, 0xFFFFFFFFu);
    device->EndScene();
    ReadBack();
    // Eight texel rows over 128 pixels are 16 pixels each, so y = 10 falls in row 0 (red) and y =
    // 118 in row 7 (green).
    EXPECT_PIXEL_NEAR(64, 10, Argb(255, 255, 0, 0), 2);
    EXPECT_PIXEL_NEAR(64, 118, Argb(255, 0, 255, 0), 2);
}

TEST_F(GlDeviceTest, LitTexturedMeshAgainstUnlit) {
    int texture = LoadTexture("skin.png", 4, 4, solid(4, 4, Argb(255, 200, 160, 80)));
    std::string file = GridMesh("lit.x", 4, 40, 0, 1, 0);
    Mesh mesh(file.c_str(), device.get());

    D3DLIGHT8 light{};
    // From 1000 units above, the light falls almost straight down on the whole 40-unit mesh, and
    // constant attenuation 1 with a range of 10000 does not weaken it. The texel is just halved:
    // 200, 160, 80 become 100, 80, 40.
    light.Type = D3DLIGHT_POINT;
    light.Diffuse = {0.5f, 0.5f, 0.5f, 1};
    light.Position = {0, 1000, 0};
    light.Range = 10000;
    light.Attenuation0 = 1;
    d3d->SetLight(0, &light);
    // The D3DMATERIAL8 has to come first for the cast to Material below. There is no emissive
    // colour, so with the light off and a black ambient the lit mesh must come out black.
    struct MaterialRecord { D3DMATERIAL8 m; const char* name; } white{{{1, 1, 1, 1}, {1, 1, 1, 1}, {}, {}, 0}, "w"};

    // Sets its states anew on each call, so that the three pictures differ by the two flags and
    // not by what the one before left behind.
    auto draw = [&](bool lighting, bool lightOn) {
        device->BeginScene();
        device->Clear(kBlack);
        TopCamera();
        device->SetAmbient(0xFF000000u);
        device->SetMaterial(reinterpret_cast<Material*>(&white));
        if (lightOn) device->EnableLight(0); else device->DisableLight(0);
        if (lighting) device->EnableLighting(); else device->DisableLighting();
        device->SetCullCCW();
        device->SetTexture(0, texture);
        device->SetColorOp(0, 3);
        device->SetAlphaOp(0, 3);
        device->SetColorOp(1, 6);
        mesh.Render();
        device->EndScene();
        ReadBack();
    };
    draw(true, true);
    EXPECT_PIXEL_NEAR(64, 64, Argb(255, 100, 80, 40), 3) << "texture times half a light straight above";
    draw(true, false);
    EXPECT_PIXEL_NEAR(64, 64, kBlack, 1) << "lit, no light, no ambient";
    draw(false, false);
    EXPECT_PIXEL_NEAR(64, 64, Argb(255, 200, 160, 80), 2) << "unlit: no vertex colour draws white";
    EXPECT_PIXEL_NEAR(2, 2, kBlack, 0) << "outside the mesh";

    // The same mesh seen from below is culled (its front faces are clockwise).
    device->BeginScene();
    device->Clear(kBlack);
    // Lighting is still off from the last draw, so the mesh would show in full colour if it were
    // drawn; black therefore points to culling. The up vector is z because the camera looks along
    // y, and the two must not be parallel.
    D3DXVECTOR3 eye(0, -100, 0), at(0, 0, 0), up(0, 0, 1);
    D3DXMATRIX view;
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    device->SetView(&view);
    mesh.Render();
    device->EndScene();
    ReadBack();
    EXPECT_PIXEL_NEAR(64, 64, kBlack, 0);
}

TEST_F(GlDeviceTest, PointLightStopsAtItsRange) {
    std::string file = GridMesh("floor.x", 40, 80, 0, 1, 0);
    Mesh mesh(file.c_str(), device.get());
    D3DLIGHT8 light{};
    light.Type = D3DLIGHT_POINT;
    light.Diffuse = {1, 1, 1, 1};
    light.Position = {0, 5, 0};
    // The range is measured from the light, 5 units above the floor, and so reaches sqrt(20^2 -
    // 5^2) = 19.4 units along it. At 25 units the vertices on both sides of the pixel are dark, so
    // the interpolated colour is exactly black.
    light.Range = 20;
    light.Attenuation0 = 1;
    d3d->SetLight(2, &light);
    struct MaterialRecord { D3DMATERIAL8 m; const char* name; } white{{{1, 1, 1, 1}, {}, {}, {}, 0}, "w"};
    device->BeginScene();
    device->Clear(kBlack);
    TopCamera();
    device->EnableLighting();
    device->EnableLight(2);
    device->SetMaterial(reinterpret_cast<Material*>(&white));
    device->SetColorOp(0, 3);
    device->SetAlphaOp(0, 3);
    device->ClearTexture(0);
    mesh.Render();
    device->EndScene();
    ReadBack();
    // 80 units fill 80 / (2 * 100 * tan(pi / 8)) of the screen: ~0.966 px per unit.
    const float pxPerUnit = kWidth / (2 * 100 * std::tan(0.7853982f / 2));
    // Lighting is per vertex (2 units apart) and interpolated: the pixels
    // near the centre lie a little off the vertex right below the light.
    EXPECT_PIXEL_NEAR(64, 64, 0xFFFFFFFFu, 10) << "straight below the light";
    int atEight = 64 + int(8 * pxPerUnit);
    // Light and material are white, so one channel is enough. The expected value is 255 * 5 /
    // sqrt(89) = 135.
    uint32_t mid = Pixel(atEight, 64) & 0xFF;
    EXPECT_NEAR(int(mid), int(255 * 5 / std::sqrt(64.0f + 25.0f)), 12) << "N.L at 8 units";
    int beyond = 64 + int(25 * pxPerUnit);
    EXPECT_PIXEL_NEAR(beyond, 64, kBlack, 0) << "beyond the range no light arrives";
    EXPECT_PIXEL_NEAR(64, 64 - int(25 * pxPerUnit), kBlack, 0);

    // Attenuation 1 / (A0 + A1 d + A2 d^2) right below the light.
    light.Attenuation0 = 0;
    light.Attenuation1 = 0;
    light.Attenuation2 = 0.08f;  // d = 5: 1 / 2
    d3d->SetLight(2, &light);
    // Camera, material and the light's switch carry over from the first frame; only the changed
    // light had to be handed over again with SetLight.
    device->BeginScene();
    device->Clear(kBlack);
    mesh.Render();
    device->EndScene();
    ReadBack();
    EXPECT_PIXEL_NEAR(64, 64, Argb(255, 128, 128, 128), 12);
}

TEST_F(GlDeviceTest, CameraSpaceNormalCoordinates) {
    // Top-left red, top-right green, bottom half blue.
    std::vector<uint32_t> image(16 * 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            image[y * 16 + x] = y >= 8 ? Argb(255, 0, 0, 255) : x < 8 ? Argb(255, 255, 0, 0) : Argb(255, 0, 255, 0);
    int texture = LoadTexture("normals.png", 16, 16, image);
    // The camera looks down, so world x is camera x and world z is camera y. On the 16-texel image
    // 0.6 falls in texel 9, past the middle at 8: column 9 is green, row 9 blue. The normals have
    // length 1 (0.36 + 0.64).
    struct Row { float nx, ny, nz; uint32_t expected; } rows[] = {
        {0, 1, 0, Argb(255, 255, 0, 0)},       // facing the camera: (u, v) = (0, 0)
        {0.6f, 0.8f, 0, Argb(255, 0, 255, 0)},  // camera x 0.6: u = 0.6
        {0, 0.8f, 0.6f, Argb(255, 0, 0, 255)},  // camera y 0.6: v = 0.6
    };
    int index = 0;
    for (const Row& r : rows) {
        std::string file = GridMesh("normal" + std::to_string(index++) + ".x", 2, 40, r.nx, r.ny, r.nz);
        Mesh mesh(file.c_str(), device.get());
        device->BeginScene();
        device->Clear(kBlack);
        TopCamera();
        // Unlit and without a vertex colour the mesh draws white, so the modulate below leaves the
        // texel as it is.
        device->DisableLighting();
        device->SetPointFilter(0);
        device->SetTexture(0, texture);
        device->SetColorOp(0, 3);
        device->SetAlphaOp(0, 3);
        device->SetTexCoordMode(0, 3);
        mesh.Render();
        device->EndScene();
        ReadBack();
        EXPECT_PIXEL_NEAR(64, 64, r.expected, 2) << "normal " << r.nx << ", " << r.ny << ", " << r.nz;
    }
}

TEST_F(GlDeviceTest, TextureTransformScalesCoordinates) {
    // Left half white, right half black; four repeats across with scaling 4.
    std::vector<uint32_t> image(8 * 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) image[y * 8 + x] = x < 4 ? 0xFFFFFFFFu : kBlack;
    int texture = LoadTexture("stripes.png", 8, 8, image);
    std::string file = GridMesh("transform.x", 2, 100, 0, 1, 0);
    Mesh mesh(file.c_str(), device.get());
    device->BeginScene();
    device->Clear(Argb(255, 255, 0, 0));
    // At a view angle of pi / 4 this is 100 / 0.828 = 120.7 units. The stripe positions checked
    // below depend on the mesh spanning the screen exactly.
    TopCamera(100 / (2 * std::tan(0.7853982f / 2)));  // the mesh fills the screen
    device->DisableLighting();
    device->SetPointFilter(0);
    // Stage 0 has no texture and passes white on, so what reaches the screen is stage 1's texel.
    device->ClearTexture(0);
    device->SetColorOp(0, 3);
    device->SetAlphaOp(0, 3);
    device->SetPointFilter(1);
    device->SetTexture(1, texture);
    device->SetColorOp(1, 3);
    device->SetAlphaOp(1, 3);
    device->SetTexCoordMode(1, 2);
    D3DXMATRIX scale;
    D3DXMatrixScaling(&scale, 4, 4, 4);
    // Index 0 addresses D3DTS_TEXTURE1, the transform of stage 1, which mode 2 above has turned
    // on. The coordinates then run from 0 to 4 and wrap, as is the default addressing.
    device->SetTextureTransform(0, &scale);
    mesh.Render();
    device->EndScene();
    ReadBack();
    // Eight stripes of 16 pixels: white, black, white, ...
    for (int stripe = 0; stripe < 8; ++stripe)
        EXPECT_PIXEL_NEAR(stripe * 16 + 8, 64, stripe % 2 == 0 ? 0xFFFFFFFFu : kBlack, 2) << "stripe " << stripe;
}

TEST_F(GlDeviceTest, VertexBufferAppendAndDiscard) {
    IDirect3DDevice8* dev = device->GetD3DDevice();
    device->BeginScene();
    device->Clear(kBlack);
    // Writes a 16 x 16 quad in strip order: top left, top right, bottom left, bottom right. The
    // seven 4-byte fields of a vertex make the 28 bytes that the offsets and the stride below
    // count in.
    auto quadAt = [](float x0, D3DCOLOR c, ScreenVertex* v) {
        ScreenVertex q[4] = {{x0, 0, 0, 1, c, 0, 0}, {x0 + 16, 0, 0, 1, c, 0, 0},
                             {x0, 16, 0, 1, c, 0, 0}, {x0 + 16, 16, 0, 1, c, 0, 0}};
        std::copy(q, q + 4, v);
    };
    BYTE* data = nullptr;
    ASSERT_EQ(quad->Lock(0, 4 * 28, &data, 0x2800), D3D_OK);
    quadAt(0, Argb(255, 255, 0, 0), reinterpret_cast<ScreenVertex*>(data));
    quad->Unlock();
    dev->SetVertexShader(0x144);
    dev->SetStreamSource(0, quad, 28);
    dev->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
    // An offset of 4 * 28 = 112 bytes is vertex 4, which is why the draw below starts at 4. The
    // red quad's vertices in front of it stay untouched.
    ASSERT_EQ(quad->Lock(4 * 28, 4 * 28, &data, 0x1800), D3D_OK);  // append after it
    quadAt(32, Argb(255, 0, 255, 0), reinterpret_cast<ScreenVertex*>(data));
    quad->Unlock();
    dev->DrawPrimitive(D3DPT_TRIANGLESTRIP, 4, 2);
    // Writes over the place the red quad was drawn from. The red pixels checked at the end show
    // that the earlier draw kept its own vertices.
    ASSERT_EQ(quad->Lock(0, 4 * 28, &data, 0x2800), D3D_OK);  // fresh contents
    quadAt(64, Argb(255, 0, 0, 255), reinterpret_cast<ScreenVertex*>(data));
    quad->Unlock();
    dev->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
    // A strip of 2 triangles needs 4 vertices, here 62 to 65, which runs over the end of a
    // 64-vertex buffer.
    EXPECT_EQ(dev->DrawPrimitive(D3DPT_TRIANGLESTRIP, 62, 2), D3DERR_INVALIDCALL) << "past the end";
    EXPECT_EQ(dev->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 0), D3D_OK) << "nothing to draw";
    BYTE* whole = nullptr;
    EXPECT_EQ(quad->Lock(0, 0, &whole, 0x1800), D3D_OK) << "size 0 locks the rest";
    quad->Unlock();
    device->EndScene();
    ReadBack();
    EXPECT_PIXEL_NEAR(8, 8, Argb(255, 255, 0, 0), 0) << "drawn before the discard";
    EXPECT_PIXEL_NEAR(40, 8, Argb(255, 0, 255, 0), 0);
    EXPECT_PIXEL_NEAR(72, 8, Argb(255, 0, 0, 255), 0);
}

TEST_F(GlDeviceTest, ReleasedAndCreatedAgainDrawsTheSamePicture) {
    std::vector<uint32_t> image(8 * 8);
    // Gives each texel its own colour, so a texture that came back shifted, flipped or empty
    // changes the picture. Texel 63 gets 252, 3 and 27, the low byte of 63 * 37 = 2331.
    for (int i = 0; i < 64; ++i) image[i] = Argb(255, i * 4, 255 - i * 4, (i * 37) & 0xFF);
    int texture = LoadTexture("again.png", 8, 8, image, true);
    auto draw = [&] {
        device->BeginScene();
        device->Clear(Argb(255, 20, 30, 40));
        device->SetTexture(0, texture);
        device->SetColorOp(0, 3);
        device->SetAlphaOp(0, 3);
        device->SetColorOp(1, 6);
        device->SetBilinearFilter(0);
        device->EnableAlphaBlending();
        device->SetBlendMode(3);
        DrawScreenQuad(8, 8, 120, 100, Argb(200, 255, 255, 255));
        device->EndScene();
        ReadBack();
        device->Present();
        return pixels;
    };
    std::vector<uint32_t> first = draw();
    // The vertex buffer belongs to the old device, so the test has to drop it and make another
    // itself. The texture is Device3D's to restore: draw goes on using the same handle.
    quad->Release();
    quad = nullptr;
    device->ReleaseDevice();
    EXPECT_FALSE(device->IsDeviceOk());
    ASSERT_TRUE(device->Create());
    ASSERT_EQ(device->GetD3DDevice()->CreateVertexBuffer(64 * 28, 0x208, 0x144, D3DPOOL_DEFAULT, &quad), D3D_OK);
    std::vector<uint32_t> second = draw();
    EXPECT_TRUE(first == second) << "the picture changed across the device's loss";
}

TEST_F(GlDeviceTest, ShadowBypassDrawsTheSamePicture) {
    int texture = LoadTexture("bypass.png", 4, 4, solid(4, 4, Argb(255, 90, 180, 255)));
    auto draw = [&] {
        device->BeginScene();
        device->Clear(kBlack);
        device->SetTexture(0, texture);
        device->SetColorOp(0, 3);
        device->SetAlphaOp(0, 3);
        device->EnableAlphaBlending();
        for (int i = 0; i < 4; ++i) {
            // Takes codes 1 to 4 in turn. The quads are 50 pixels wide and 20 apart, so each
            // blends over the one before it and a wrong state carries on into later pixels.
            device->SetBlendMode(1 + i % 4);
            DrawScreenQuad(float(i * 20), float(i * 10), float(i * 20 + 50), float(i * 10 + 50), Argb(160, 255, 128, 64));
        }
        device->EndScene();
        ReadBack();
        return pixels;
    };
    std::vector<uint32_t> shadowed = draw();
    platform::d3d8::SetShadowBypass(true);
    std::vector<uint32_t> bypassed = draw();
    EXPECT_TRUE(shadowed == bypassed);
}

TEST_F(GlDeviceTest, DrawingIntoTheWindowGivesTheOffScreenPicture) {
    int texture = LoadTexture("window.png", 8, 8, solid(8, 8, Argb(128, 90, 180, 255)));
    std::string file = GridMesh("window.x", 8, 60, 0, 1, 0);
    D3DLIGHT8 light{};
    light.Type = D3DLIGHT_POINT;
    light.Diffuse = {1, 0.8f, 0.6f, 1};
    light.Position = {10, 20, 5};
    light.Range = 60;
    light.Attenuation0 = 1;
    struct MaterialRecord { D3DMATERIAL8 m; const char* name; } white{{{1, 1, 1, 1}, {0.2f, 0.2f, 0.2f, 1}, {}, {}, 0}, "w"};
    auto draw = [&] {
        Mesh mesh(file.c_str(), device.get());  // its buffers belong to one device
        d3d->SetLight(0, &light);
        device->BeginScene();
        device->Clear(Argb(255, 20, 30, 40));
        TopCamera();
        device->EnableLighting();
        device->EnableLight(0);
        device->SetMaterial(reinterpret_cast<Material*>(&white));
        device->SetTexture(0, texture);
        device->SetColorOp(0, 3);
        device->SetAlphaOp(0, 3);
        mesh.Render();
        device->DisableLighting();
        device->EnableAlphaBlending();
        for (int i = 0; i < 4; ++i) {
            device->SetBlendMode(1 + i);
            DrawScreenQuad(float(i * 25), float(i * 12), float(i * 25 + 60), float(i * 12 + 60), Argb(100 + i * 40, 255, 128, 64));
        }
        device->DisableAlphaBlending();
        device->EndScene();
        ReadBack();  // before Present: a window's back buffer is gone after it
        device->Present();
        return pixels;
    };
    ASSERT_TRUE(platform::d3d8::DrawsIntoWindow(d3d)) << "the test window has the back buffer's formats";
    std::vector<uint32_t> window = draw();
    quad->Release();
    quad = nullptr;
    device->ReleaseDevice();
    // Set while there is no device, so that the Create below is the one that acts on it.
    platform::d3d8::SetOffScreenBackBuffer(true);
    ASSERT_TRUE(device->Create());
    // draw reads d3d when it runs, and the old pointer went with the old device. It has to be
    // renewed before the buffer is made and draw is called again.
    d3d = device->GetD3DDevice();
    ASSERT_EQ(d3d->CreateVertexBuffer(64 * 28, 0x208, 0x144, D3DPOOL_DEFAULT, &quad), D3D_OK);
    EXPECT_FALSE(platform::d3d8::DrawsIntoWindow(d3d));
    std::vector<uint32_t> offScreen = draw();
    EXPECT_TRUE(window == offScreen) << "the window's buffers drew another picture";
}

// A GL that refuses the program of Direct3D's default state still gives a
// device, which has the general program instead; one that refuses the
// general program too gives none.
TEST_F(GlDeviceTest, CreationFallsBackToTheGeneralProgram) {
    quad->Release();
    quad = nullptr;
    device->ReleaseDevice();
    // The first refusal meets the default state's program and the second the general one, so
    // Create has nothing left to draw with and throws the message for D3DERR_NOTAVAILABLE.
    platform::d3d8::ForceProgramRefusals(2);
    EXPECT_STREQ(CatchException([&] { device->Create(); }).GetMessage(),
                 "Failed to create Direct3D Device (D3DERR_NOTAVAILABLE)-2005530518");
    EXPECT_EQ(device->GetD3DDevice(), nullptr);

    platform::d3d8::ForceProgramRefusals(1);
    ASSERT_TRUE(device->Create());
    d3d = device->GetD3DDevice();
    // The general program is not in this count, so 0 shows that the fallback is in use; the quad
    // below shows that it draws.
    EXPECT_EQ(platform::d3d8::MadeProgramCount(d3d), 0u) << "the default state's program was made";
    ASSERT_EQ(d3d->CreateVertexBuffer(64 * 28, 0x208, 0x144, D3DPOOL_DEFAULT, &quad), D3D_OK);
    device->BeginScene();
    device->Clear(kBlack);
    DrawScreenQuad(10, 20, 30, 44, Argb(255, 40, 160, 220));
    device->EndScene();
    ReadBack();
    EXPECT_PIXEL_NEAR(10, 20, Argb(255, 40, 160, 220), 0);
    EXPECT_PIXEL_NEAR(9, 20, kBlack, 0);
}

// A draw whose program GL refuses, when it refuses the general program
// too, has no program to set uniforms of: it sets none (GL would report
// each as an error).
TEST_F(GlDeviceTest, ADrawWithoutAnyProgramSetsNoUniform) {
    // The fixture's device is already made, so both refusals are left for the draw: one for its
    // own program, one for the general program. No pixel is checked, just the absence of GL
    // errors.
    platform::d3d8::ForceProgramRefusals(2);
    device->BeginScene();
    device->Clear(kBlack);
    DrawScreenQuad(10, 20, 30, 44, Argb(255, 40, 160, 220));
    device->EndScene();
    ReadBack();  // fails on any GL error since the device was made
}

TEST_F(GlDeviceTest, LostWhileForced) {
    EXPECT_TRUE(device->IsDeviceOk());
    platform::d3d8::ForceDeviceLost(true);
    EXPECT_EQ(device->GetD3DDevice()->TestCooperativeLevel(), D3DERR_DEVICELOST);
    EXPECT_FALSE(device->IsDeviceOk());
    // Once the switch is off the same device reports well again, without a new Create.
    platform::d3d8::ForceDeviceLost(false);
    EXPECT_TRUE(device->IsDeviceOk());
}

TEST_F(GlDeviceTest, FullScreenDeviceHasThePresentationSize) {
    // A second, full-screen device on its own window, at 800 x 600 on a
    // larger display: the back buffer has the asked size.
    HWND fullWindow = MakeTestWindow("full screen", 800, 600, true, 100, 100);
    ASSERT_NE(fullWindow, nullptr);
    {
        // The inner block ends the device's life before DestroyWindow takes away the window it
        // draws into.
        Device3D full(fullWindow, true, 800, 600);
        ASSERT_NE(full.GetD3DDevice(), nullptr);
        EXPECT_TRUE(full.IsDeviceOk()) << "a display without a window manager gives no focus; that loses nothing";
        full.BeginScene();
        full.Clear(Argb(255, 51, 102, 153));
        full.EndScene();
        std::vector<uint32_t> back;
        UINT w = 0, h = 0;
        ASSERT_TRUE(platform::d3d8::ReadBackBuffer(full.GetD3DDevice(), back, w, h));
        EXPECT_EQ(w, 800u);
        EXPECT_EQ(h, 600u);
        EXPECT_TRUE(ColorNear(back[0], Argb(255, 51, 102, 153), 0));
        full.Present();
        // Making the device again on the same window covers leaving full screen and entering it a
        // second time.
        full.ReleaseDevice();
        EXPECT_TRUE(full.Create());
    }
    DestroyWindow(fullWindow);
}
