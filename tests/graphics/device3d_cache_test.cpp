// device3d_cache_test.cpp - Device3D's render-state cache and transforms,
// checked call by call against the recording device.

#include <gtest/gtest.h>

#include "tests/graphics/device_fixture.h"

using fakes::DeviceCall;
using Calls_t = std::vector<DeviceCall>;

using Device3DCacheTest = FakeDeviceTest;

// The blend code is cached for one frame. The repeated SetBlendMode(4) must leave no trace, so the
// log holds BeginScene and one pair of factors; the next BeginScene forgets the code and the same
// request is sent again.
TEST_F(Device3DCacheTest, BlendModeSendsOncePerFrame) {
    auto device = MakeDevice();
    device->BeginScene();
    device->SetBlendMode(4);
    device->SetBlendMode(4);
    Calls_t expected = {{"BeginScene"}, RS(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA),
                        RS(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA)};
    EXPECT_EQ(Calls(), expected);

    Calls().clear();
    device->BeginScene();
    device->SetBlendMode(4);
    expected[0] = {"BeginScene"};
    EXPECT_EQ(Calls(), expected);
}

TEST_F(Device3DCacheTest, BlendCodesSendTheirFactors) {
    auto device = MakeDevice();
    // Factors each code must send, source first. Code 9 is unknown: it sends 0 for both factors,
    // unlike an unknown cull code, which sends nothing.
    struct Row { int code; DWORD source, dest; } rows[] = {
        {1, D3DBLEND_ONE, D3DBLEND_ONE}, {2, D3DBLEND_ONE, D3DBLEND_ZERO},
        {3, D3DBLEND_SRCALPHA, D3DBLEND_ONE}, {4, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA},
        {9, 0, 0}};
    for (const Row& row : rows) {
        // No BeginScene runs between rows, so the cache stays live. Neighbouring rows need
        // different codes, or the second would be swallowed and leave the log empty.
        Calls().clear();
        device->SetBlendMode(row.code);
        Calls_t expected = {RS(D3DRS_SRCBLEND, row.source), RS(D3DRS_DESTBLEND, row.dest)};
        EXPECT_EQ(Calls(), expected) << "blend code " << row.code;
    }
}

TEST_F(Device3DCacheTest, StageOperationsAfterBeginScene) {
    auto device = MakeDevice();
    // Gives BeginScene something to forget. If the 6 stayed in the cache, the later SetColorOp(0,
    // 0) would count as a change and send states.
    device->SetColorOp(0, 6);
    device->BeginScene();
    Calls().clear();
    device->SetColorOp(0, 0);
    device->SetAlphaOp(0, 0);
    EXPECT_TRUE(Calls().empty()) << "the reset value is 0";

    device->SetColorOp(0, 6);
    device->SetAlphaOp(0, 6);
    // One code expands to three stage states: operation, first argument, second argument. Colour
    // and alpha are cached apart, so the alpha call sends its own three although its code is the
    // same 6.
    Calls_t expected = {TSS(0, D3DTSS_COLOROP, D3DTOP_DISABLE), TSS(0, D3DTSS_COLORARG1, D3DTA_CURRENT),
                        TSS(0, D3DTSS_COLORARG2, D3DTA_CURRENT), TSS(0, D3DTSS_ALPHAOP, D3DTOP_DISABLE),
                        TSS(0, D3DTSS_ALPHAARG1, D3DTA_CURRENT), TSS(0, D3DTSS_ALPHAARG2, D3DTA_CURRENT)};
    EXPECT_EQ(Calls(), expected);
    Calls().clear();
    device->SetColorOp(0, 6);
    EXPECT_TRUE(Calls().empty());
    device->BeginScene();
    device->SetColorOp(0, 6);
    EXPECT_EQ(Calls().size(), 4u) << "BeginScene and the three stage states again";
}

TEST_F(Device3DCacheTest, StageOperationCodeTable) {
    auto device = MakeDevice();
    // colorOp, c1 and c2 are the colour triple, alphaOp, a1 and a2 the alpha triple. The halves
    // differ for codes 5 and 7: code 7 blends colour by the texture factor's alpha but passes the
    // current alpha through. The unknown code 42 must give the same states as 6, which disables
    // the stage.
    struct Row {
        int code;
        DWORD colorOp, c1, c2, alphaOp, a1, a2;
    } rows[] = {
        {1, D3DTOP_MODULATE2X, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_MODULATE2X, D3DTA_TEXTURE, D3DTA_CURRENT},
        {2, D3DTOP_MODULATE4X, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_MODULATE4X, D3DTA_TEXTURE, D3DTA_CURRENT},
        {3, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_CURRENT},
        {4, D3DTOP_ADD, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_ADD, D3DTA_TEXTURE, D3DTA_CURRENT},
        // code 5: signed colour, but the alpha operation is disabled
        {5, D3DTOP_ADDSIGNED, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_DISABLE, D3DTA_CURRENT, D3DTA_CURRENT},
        {6, D3DTOP_DISABLE, D3DTA_CURRENT, D3DTA_CURRENT, D3DTOP_DISABLE, D3DTA_CURRENT, D3DTA_CURRENT},
        {7, D3DTOP_BLENDFACTORALPHA, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_SELECTARG1, D3DTA_CURRENT, D3DTA_CURRENT},
        {42, D3DTOP_DISABLE, D3DTA_CURRENT, D3DTA_CURRENT, D3DTOP_DISABLE, D3DTA_CURRENT, D3DTA_CURRENT},
    };
    for (const Row& r : rows) {
        Calls().clear();
        device->SetColorOp(3, r.code);
        device->SetAlphaOp(3, r.code);
        Calls_t expected = {TSS(3, D3DTSS_COLOROP, r.colorOp), TSS(3, D3DTSS_COLORARG1, r.c1),
                            TSS(3, D3DTSS_COLORARG2, r.c2), TSS(3, D3DTSS_ALPHAOP, r.alphaOp),
                            TSS(3, D3DTSS_ALPHAARG1, r.a1), TSS(3, D3DTSS_ALPHAARG2, r.a2)};
        EXPECT_EQ(Calls(), expected) << "stage code " << r.code;
    }
}

TEST_F(Device3DCacheTest, CullCodes) {
    auto device = MakeDevice();
    device->SetCullMode(2);
    // SetCullCW asks for what SetCullMode(2) has just stored, so it meets the same cache and adds
    // no second call.
    device->SetCullCW();
    EXPECT_EQ(Calls(), (Calls_t{RS(D3DRS_CULLMODE, D3DCULL_CW)}));

    Calls().clear();
    device->SetCullMode(5);
    EXPECT_TRUE(Calls().empty()) << "an unknown code is stored and sends nothing";
    // Whether the cache now holds CW or the unknown 5, CCW is a change and goes out. The repeated
    // SetCullNone is dropped, which leaves two entries for three requests.
    device->SetCullCCW();
    device->SetCullNone();
    device->SetCullNone();
    Calls_t expected = {RS(D3DRS_CULLMODE, D3DCULL_CCW), RS(D3DRS_CULLMODE, D3DCULL_NONE)};
    EXPECT_EQ(Calls(), expected);
}

TEST_F(Device3DCacheTest, ShadeModes) {
    auto device = MakeDevice();
    device->SetGouraudShading();
    device->SetGouraudShading();
    device->SetFlatShading();
    Calls_t expected = {RS(D3DRS_SHADEMODE, D3DSHADE_GOURAUD), RS(D3DRS_SHADEMODE, D3DSHADE_FLAT)};
    EXPECT_EQ(Calls(), expected);
}

TEST_F(Device3DCacheTest, TexCoordModes) {
    auto device = MakeDevice();
    // In the plain modes the index is 0 although the stage is 1, so stage 1 reads the first
    // coordinate set. Mode 2 adds a two-component texture transform, mode 3 takes the camera-space
    // normal as coordinates, and the unknown mode 7 ends up like 0 and 1.
    struct Row { int mode; DWORD index, flags; } rows[] = {
        {0, 0, D3DTTFF_DISABLE}, {1, 0, D3DTTFF_DISABLE}, {2, 0, D3DTTFF_COUNT2},
        {3, D3DTSS_TCI_CAMERASPACENORMAL, D3DTTFF_DISABLE}, {7, 0, D3DTTFF_DISABLE}};
    for (const Row& r : rows) {
        Calls().clear();
        device->SetTexCoordMode(1, r.mode);
        Calls_t expected = {TSS(1, D3DTSS_TEXCOORDINDEX, r.index),
                            TSS(1, D3DTSS_TEXTURETRANSFORMFLAGS, r.flags)};
        EXPECT_EQ(Calls(), expected) << "mode " << r.mode;
    }
}

TEST_F(Device3DCacheTest, FiltersInOrder) {
    auto device = MakeDevice();
    // Each filter gets a stage of its own, so the stage number in the log tells which setter made
    // the entry. Bilinear and trilinear differ just in the mip filter: NONE samples one level,
    // LINEAR blends between levels.
    device->SetBilinearFilter(0);
    device->SetTrilinearFilter(1);
    device->SetAnisotropicFilter(2);
    device->SetPointFilter(3);
    Calls_t expected = {
        TSS(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR), TSS(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR), TSS(0, D3DTSS_MIPFILTER, D3DTEXF_NONE),
        TSS(1, D3DTSS_MAGFILTER, D3DTEXF_LINEAR), TSS(1, D3DTSS_MINFILTER, D3DTEXF_LINEAR), TSS(1, D3DTSS_MIPFILTER, D3DTEXF_LINEAR),
        TSS(2, D3DTSS_MAGFILTER, D3DTEXF_ANISOTROPIC), TSS(2, D3DTSS_MINFILTER, D3DTEXF_ANISOTROPIC), TSS(2, D3DTSS_MIPFILTER, D3DTEXF_ANISOTROPIC),
        TSS(3, D3DTSS_MAGFILTER, D3DTEXF_POINT), TSS(3, D3DTSS_MINFILTER, D3DTEXF_POINT), TSS(3, D3DTSS_MIPFILTER, D3DTEXF_POINT)};
    EXPECT_EQ(Calls(), expected);
}

TEST_F(Device3DCacheTest, AlwaysCallingSettersRepeat) {
    auto device = MakeDevice();
    // The doubled EnableLighting must appear twice, so putting a cache in front of it would fail
    // here.
    device->EnableLighting();
    device->EnableLighting();
    device->DisableZWrite();
    device->EnableZ();
    device->SetAmbient(0xFF000000u);
    device->EnableNormalizeNormals();
    device->EnableLight(3);
    device->DisableLight(3);
    device->SetWireframeFillMode();
    Calls_t expected = {RS(D3DRS_LIGHTING, TRUE), RS(D3DRS_LIGHTING, TRUE),
                        RS(D3DRS_ZWRITEENABLE, FALSE), RS(D3DRS_ZENABLE, D3DZB_TRUE),
                        RS(D3DRS_AMBIENT, 0xFF000000u), RS(D3DRS_NORMALIZENORMALS, TRUE),
                        {"LightEnable", 3, TRUE, 0}, {"LightEnable", 3, FALSE, 0},
                        RS(D3DRS_FILLMODE, D3DFILL_WIREFRAME)};
    EXPECT_EQ(Calls(), expected);
}

TEST_F(Device3DCacheTest, ViewIsKeptWithItsInverse) {
    auto device = MakeDevice();
    D3DXMATRIX rotation, translation, view;
    D3DXMatrixRotationYawPitchRoll(&rotation, 0.3f, -0.7f, 1.1f);
    D3DXMatrixTranslation(&translation, 5, -20, 300);
    D3DXMatrixMultiply(&view, &rotation, &translation);
    device->SetView(&view);

    EXPECT_EQ(Calls(), (Calls_t{DeviceCall{"SetTransform", D3DTS_VIEW, 0, 0}}));
    EXPECT_EQ(0, std::memcmp(&Recorded().lastTransform, &view, sizeof view)) << "the device gets M itself";
    D3DXMATRIX inverse, kept, product;
    device->GetInverseView(&inverse);
    device->GetView(&kept);
    EXPECT_EQ(kept, view);
    // The inverse is checked by its effect: view times inverse must be the identity. Float
    // rounding, with an offset as large as 300, rules out exact equality, hence the tolerance.
    D3DXMatrixMultiply(&product, &view, &inverse);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(product.m[r][c], r == c ? 1.0f : 0.0f, 1e-4f);
}

TEST_F(Device3DCacheTest, TransformsGoToTheirStates) {
    auto device = MakeDevice();
    D3DXMATRIX m;
    D3DXMatrixScaling(&m, 4, 4, 4);
    device->SetWorld(&m);
    device->SetProjection(&m);
    // Index 0 lands in D3DTS_TEXTURE1, so a caller who wants to transform stage 1's coordinates
    // passes 0.
    device->SetTextureTransform(0, &m);
    device->SetTextureTransform(1, &m);
    Calls_t expected = {{"SetTransform", D3DTS_WORLD}, {"SetTransform", D3DTS_PROJECTION},
                        {"SetTransform", D3DTS_TEXTURE1}, {"SetTransform", 0}};
    EXPECT_EQ(Calls(), expected);
}

TEST_F(Device3DCacheTest, ClearAndFrameCalls) {
    auto device = MakeDevice();
    device->Clear(0xFF102030u);
    device->EndScene();
    device->Present();
    Calls_t expected = {{"Clear", D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF102030u, 0},
                        {"EndScene"}, {"Present", 0, 0, 0}};
    EXPECT_EQ(Calls(), expected) << "no rectangles, stencil 0 and untouched";
    // The depth is a float and not among the logged values, so it is checked apart; 1.0 is the far
    // end of the depth range.
    EXPECT_EQ(Recorded().lastClearDepth, 1.0f);
}

TEST_F(Device3DCacheTest, MaterialRecordReachesTheDevice) {
    auto device = MakeDevice();
    // A Material begins with its D3DMATERIAL8 record.
    struct MaterialLike {
        D3DMATERIAL8 record;
        const char* name;
    } material{{{0.5f, 0.25f, 1, 1}, {0, 0, 0, 1}, {}, {0.1f, 0.2f, 0.3f, 1}, 0}, "m"};
    // The cast works only while the D3DMATERIAL8 is the first member. Diffuse opens the record and
    // Emissive is its last colour, so a shifted or shortened copy would show in one of the two
    // values below.
    device->SetMaterial(reinterpret_cast<Material*>(&material));
    EXPECT_EQ(Calls(), (Calls_t{DeviceCall{"SetMaterial"}}));
    EXPECT_EQ(Recorded().lastMaterial.Diffuse.g, 0.25f);
    EXPECT_EQ(Recorded().lastMaterial.Emissive.b, 0.3f);
}

TEST_F(Device3DCacheTest, CacheBypassSendsEveryRequest) {
    auto device = MakeDevice();
    device->SetCacheBypass(true);
    device->SetBlendMode(1);
    device->SetBlendMode(1);
    device->SetCullNone();
    device->SetCullNone();
    // Two blend requests send two factors each and two cull requests one state each: 2 * 2 + 2 * 1
    // = 6. With the cache at work it would be 3.
    EXPECT_EQ(Calls().size(), 6u);
}
