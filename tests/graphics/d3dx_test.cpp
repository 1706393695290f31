// d3dx_test.cpp - the D3DX math in Direct3D's layout, and the image reader's
// limits.

#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <cstdio>

#include <jpeglib.h>

#include "platform/d3dx8/d3dx8.h"
#include "tests/fakes/FakeDirect3DDevice8.h"
#include "tests/graphics/test_files.h"

namespace {

void expectVector(const D3DXVECTOR3& v, float x, float y, float z) {
    EXPECT_NEAR(v.x, x, 1e-4f);
    EXPECT_NEAR(v.y, y, 1e-4f);
    EXPECT_NEAR(v.z, z, 1e-4f);
}

}  // namespace

TEST(D3DXMath, TheGamesCameraPutsXRightAndZUp) {
    D3DXVECTOR3 eye(0, 500, 0), at(0, 0, 0), up(0, 0, 1);
    D3DXMATRIX view, projection, both;
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    D3DXMatrixPerspectiveFovLH(&projection, 0.7853982f, 800.0f / 620.0f, 1.0f, 1000000.0f);
    D3DXMatrixMultiply(&both, &view, &projection);
    D3DXVECTOR3 right(100, 0, 0), top(0, 0, 100), out;
    D3DXVec3TransformCoord(&out, &right, &both);
    EXPECT_GT(out.x, 0.0f);
    EXPECT_NEAR(out.y, 0.0f, 1e-5f);
    D3DXVec3TransformCoord(&out, &top, &both);
    EXPECT_GT(out.y, 0.0f);
    EXPECT_NEAR(out.x, 0.0f, 1e-5f);

    // Depth 0 at the near plane, 1 at the far plane.
    D3DXVECTOR3 nearPoint(0, 0, 1), farPoint(0, 0, 1000000);
    D3DXVec3TransformCoord(&out, &nearPoint, &projection);
    EXPECT_NEAR(out.z, 0.0f, 1e-5f);
    D3DXVec3TransformCoord(&out, &farPoint, &projection);
    EXPECT_NEAR(out.z, 1.0f, 1e-5f);
}

TEST(D3DXMath, YawPitchRollTurnsForwardAsDirect3DDoes) {
    float yaw = 0.4f, pitch = -0.3f, roll = 1.2f;
    D3DXMATRIX m;
    D3DXMatrixRotationYawPitchRoll(&m, yaw, pitch, roll);
    D3DXVECTOR3 forward(0, 0, 1), out;
    D3DXVec3TransformNormal(&out, &forward, &m);
    expectVector(out, std::cos(pitch) * std::sin(yaw), -std::sin(pitch), std::cos(pitch) * std::cos(yaw));
    D3DXMATRIX ry;
    D3DXMatrixRotationY(&ry, 0.22f);
    D3DXVec3TransformNormal(&out, &forward, &ry);
    EXPECT_GT(out.x, 0.0f) << "+angle turns +z towards +x";
}

TEST(D3DXMath, InverseAndAliasing) {
    D3DXMATRIX a, b, inverse, product;
    D3DXMatrixRotationYawPitchRoll(&a, 1, 2, 3);
    D3DXMatrixTranslation(&b, 1, 2, 3);
    D3DXMatrixMultiply(&a, &a, &b);  // out aliases an input
    ASSERT_NE(D3DXMatrixInverse(&inverse, nullptr, &a), nullptr);
    D3DXMatrixMultiply(&product, &a, &inverse);
    EXPECT_TRUE([&] {
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                if (std::fabs(product.m[r][c] - (r == c ? 1.0f : 0.0f)) > 1e-4f) return false;
        return true;
    }());
    D3DXMATRIX singular;
    D3DXMatrixScaling(&singular, 1, 0, 1);
    EXPECT_EQ(D3DXMatrixInverse(&inverse, nullptr, &singular), nullptr);
}

TEST(D3DXMath, VectorsAndPlanes) {
    D3DXVECTOR3 zero(0, 0, 0), out(9, 9, 9);
    D3DXVec3Normalize(&out, &zero);
    expectVector(out, 0, 0, 0);
    D3DXVECTOR3 v(3, 4, 0);
    EXPECT_FLOAT_EQ(D3DXVec3Length(&v), 5.0f);
    D3DXVECTOR3 p1(0, 0, 0), p2(1, 0, 0), p3(0, 0, 1);
    D3DXPLANE plane;
    D3DXPlaneFromPoints(&plane, &p1, &p2, &p3);
    D3DXVECTOR3 above(0, 2, 0);
    EXPECT_NEAR(std::fabs(D3DXPlaneDotCoord(&plane, &above)), 2.0f, 1e-5f);
    D3DXVECTOR3 s = (v + D3DXVECTOR3(1, 1, 1)) * 2.0f - v / 1.0f;
    expectVector(s, 5, 6, 2);
}

namespace {

// A valid PNG whose header then claims other dimensions, CRC mended.
std::vector<unsigned char> pngClaiming(uint32_t width, uint32_t height) {
    std::string path = testfiles::ScratchDir() + "/small.png";
    testfiles::WriteSolidPng(path, 1, 1, 0xFFFFFFFFu);
    std::vector<unsigned char> bytes = testfiles::ReadBytes(path);
    auto put = [&](size_t at, uint32_t v) {
        bytes[at] = v >> 24, bytes[at + 1] = v >> 16, bytes[at + 2] = v >> 8, bytes[at + 3] = v;
    };
    put(16, width);
    put(20, height);
    put(29, uint32_t(crc32(crc32(0, nullptr, 0), &bytes[12], 17)));
    return bytes;
}

HRESULT load(fakes::RecordingDirect3DDevice8& device, const std::string& path, IDirect3DTexture8** out) {
    return D3DXCreateTextureFromFileExA(&device, path.c_str(), D3DX_DEFAULT, D3DX_DEFAULT, 0, 0,
                                        D3DFMT_UNKNOWN, D3DPOOL_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT,
                                        0, nullptr, nullptr, out);
}

}  // namespace

TEST(D3DXTexture, HugeHeaderIsRefusedBeforeAnyMemory) {
    std::string path = testfiles::ScratchDir() + "/huge.png";
    testfiles::WriteBytes(path, pngClaiming(100000, 100000));
    fakes::RecordingDirect3DDevice8 device;
    IDirect3DTexture8* texture = reinterpret_cast<IDirect3DTexture8*>(1);
    EXPECT_EQ(load(device, path, &texture), D3DXERR_INVALIDDATA);
    EXPECT_EQ(texture, nullptr);
    EXPECT_TRUE(device.Named("CreateTexture").empty());

    testfiles::WriteBytes(path, pngClaiming(kD3DXMaxImageSide + 1, 4));
    EXPECT_EQ(load(device, path, &texture), D3DXERR_INVALIDDATA);
}

TEST(D3DXTexture, JpegLoadsOpaque) {
    std::string path = testfiles::ScratchDir() + "/photo.jpg";
    {
        FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        jpeg_compress_struct info;
        jpeg_error_mgr error;
        info.err = jpeg_std_error(&error);
        jpeg_create_compress(&info);
        jpeg_stdio_dest(&info, file);
        info.image_width = 16;
        info.image_height = 8;
        info.input_components = 3;
        info.in_color_space = JCS_RGB;
        jpeg_set_defaults(&info);
        jpeg_set_quality(&info, 100, TRUE);
        jpeg_start_compress(&info, TRUE);
        std::vector<unsigned char> row(16 * 3);
        for (int x = 0; x < 16; ++x) row[x * 3] = 200, row[x * 3 + 1] = 40, row[x * 3 + 2] = 10;
        while (info.next_scanline < info.image_height) {
            JSAMPROW r = row.data();
            jpeg_write_scanlines(&info, &r, 1);
        }
        jpeg_finish_compress(&info);
        jpeg_destroy_compress(&info);
        std::fclose(file);
    }
    fakes::RecordingDirect3DDevice8 device;
    IDirect3DTexture8* texture = nullptr;
    ASSERT_EQ(load(device, path, &texture), D3D_OK);
    auto* fake = static_cast<fakes::FakeTexture*>(texture);
    EXPECT_EQ(fake->width, 16u);
    EXPECT_EQ(fake->GetLevelCount(), 5u);
    uint32_t p = fake->Pixel(0, 5, 5);
    EXPECT_EQ(p >> 24, 0xFFu);
    EXPECT_NEAR(int((p >> 16) & 0xFF), 200, 6);
    EXPECT_NEAR(int((p >> 8) & 0xFF), 40, 6);
    texture->Release();

    // The same picture cut short.
    std::vector<unsigned char> bytes = testfiles::ReadBytes(path);
    testfiles::WriteBytes(path, std::vector<unsigned char>(bytes.begin(), bytes.begin() + 40));
    EXPECT_EQ(load(device, path, &texture), D3DXERR_INVALIDDATA);
}

TEST(D3DXTexture, NoDeviceIsAnInvalidCall) {
    IDirect3DTexture8* texture = nullptr;
    EXPECT_EQ(D3DXCreateTextureFromFileExA(nullptr, "x.png", D3DX_DEFAULT, D3DX_DEFAULT, 0, 0,
                                           D3DFMT_UNKNOWN, D3DPOOL_DEFAULT, D3DX_DEFAULT,
                                           D3DX_DEFAULT, 0, nullptr, nullptr, &texture),
              D3DERR_INVALIDCALL);
    ID3DXMesh* mesh = nullptr;
    DWORD count = 7;
    EXPECT_EQ(D3DXLoadMeshFromX("m.x", 0, nullptr, nullptr, nullptr, &count, &mesh), D3DERR_INVALIDCALL);
    EXPECT_EQ(count, 0u);
}
