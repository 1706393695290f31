// d3dx_test.cpp - the D3DX math in Direct3D's layout, and the image reader's
// limits, with pictures made to stress it.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>

#include <cmath>
#include <cstdio>

#include "platform/d3dx8/d3dx8.h"
#include "tests/fakes/FakeDirect3DDevice8.h"
#include "tests/graphics/test_files.h"
#include "tests/support/child_usage.h"

namespace {

// Checks the matrix, vector and plane functions against results worked out by hand, then loads
// image files onto a recording fake device. The bad pictures start as small valid PNG or JPEG
// files whose bytes are patched, cut or repeated, so that a chosen defect is what the reader
// meets. They are written to the scratch folder and passed to load, which must return
// D3DXERR_INVALIDDATA, or for good pictures a texture whose pixels can be read back. The costly
// ones are loaded in a child process, where memory and processor time can be measured.
void expectVector(const D3DXVECTOR3& v, float x, float y, float z) {
    EXPECT_NEAR(v.x, x, 1e-4f);
    EXPECT_NEAR(v.y, y, 1e-4f);
    EXPECT_NEAR(v.z, z, 1e-4f);
}

}  // namespace

TEST(D3DXMath, TheGamesCameraPutsXRightAndZUp) {
    // The eye is 500 above the field looking straight down, so the usual up vector +y would be
    // parallel to the view direction; +z serves as up instead. In a left-handed system that leaves
    // +x pointing right.
    D3DXVECTOR3 eye(0, 500, 0), at(0, 0, 0), up(0, 0, 1);
    D3DXMATRIX view, projection, both;
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    D3DXMatrixPerspectiveFovLH(&projection, 0.7853982f, 800.0f / 620.0f, 1.0f, 1000000.0f);
    // Direct3D multiplies row vectors from the left, so the view comes first and the projection
    // second.
    D3DXMatrixMultiply(&both, &view, &projection);
    D3DXVECTOR3 right(100, 0, 0), top(0, 0, 100), out;
    // TransformCoord also divides by w, so out is in screen terms: x and y from -1 to 1 within the
    // picture.
    D3DXVec3TransformCoord(&out, &right, &both);
    EXPECT_GT(out.x, 0.0f);
    EXPECT_NEAR(out.y, 0.0f, 1e-5f);
    D3DXVec3TransformCoord(&out, &top, &both);
    EXPECT_GT(out.y, 0.0f);
    EXPECT_NEAR(out.x, 0.0f, 1e-5f);

    // Depth 0 at the near plane, 1 at the far plane.
    D3DXVECTOR3 nearPoint(0, 0, 1), farPoint(0, 0, 1000000);
    // These points are already in camera space, hence the projection alone.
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
    // Roll is applied first and turns about z, so it leaves the forward vector alone and is absent
    // here. Pitch then yaw follow: a pitch of -0.3 gives y = -sin(-0.3), about +0.296, so a
    // negative pitch lifts the nose.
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
    // The product must be complete before it is stored: written straight into a, early elements
    // would spoil the rows still to be read.
    D3DXMatrixMultiply(&a, &a, &b);  // out aliases an input
    ASSERT_NE(D3DXMatrixInverse(&inverse, nullptr, &a), nullptr);
    D3DXMatrixMultiply(&product, &a, &inverse);
    // A matrix times its inverse must be the identity, within rounding of the floats.
    EXPECT_TRUE([&] {
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                if (std::fabs(product.m[r][c] - (r == c ? 1.0f : 0.0f)) > 1e-4f) return false;
        return true;
    }());
    D3DXMATRIX singular;
    // Scaling y by 0 flattens space, the determinant is 0 and no inverse exists; the function
    // reports that by returning null.
    D3DXMatrixScaling(&singular, 1, 0, 1);
    EXPECT_EQ(D3DXMatrixInverse(&inverse, nullptr, &singular), nullptr);
}

TEST(D3DXMath, VectorsAndPlanes) {
    // out starts at 9 so that the zeros checked below must have been written by the call. A vector
    // of length 0 has no direction and has to come out as 0, not as a division by zero.
    D3DXVECTOR3 zero(0, 0, 0), out(9, 9, 9);
    D3DXVec3Normalize(&out, &zero);
    expectVector(out, 0, 0, 0);
    D3DXVECTOR3 v(3, 4, 0);
    EXPECT_FLOAT_EQ(D3DXVec3Length(&v), 5.0f);
    D3DXVECTOR3 p1(0, 0, 0), p2(1, 0, 0), p3(0, 0, 1);
    D3DXPLANE plane;
    D3DXPlaneFromPoints(&plane, &p1, &p2, &p3);
    D3DXVECTOR3 above(0, 2, 0);
    // The three points span the plane y = 0, so the distance is 2. The sign depends on the order
    // of the points, and the test accepts either side.
    EXPECT_NEAR(std::fabs(D3DXPlaneDotCoord(&plane, &above)), 2.0f, 1e-5f);
    // By component: (3 + 1) * 2 - 3 = 5, (4 + 1) * 2 - 4 = 6 and (0 + 1) * 2 - 0 = 2.
    D3DXVECTOR3 s = (v + D3DXVECTOR3(1, 1, 1)) * 2.0f - v / 1.0f;
    expectVector(s, 5, 6, 2);
}

namespace {

// A valid PNG whose header then claims other dimensions, CRC mended.
std::vector<unsigned char> pngClaiming(uint32_t width, uint32_t height) {
    std::string path = testfiles::ScratchDir() + "/small.png";
    testfiles::WriteSolidPng(path, 1, 1, 0xFFFFFFFFu);
    std::vector<unsigned char> bytes = testfiles::ReadBytes(path);
    // PNG stores its numbers with the high byte first; the assignment to unsigned char keeps the
    // low 8 bits of each shift.
    auto put = [&](size_t at, uint32_t v) {
        bytes[at] = v >> 24, bytes[at + 1] = v >> 16, bytes[at + 2] = v >> 8, bytes[at + 3] = v;
    };
    // Signature 8, chunk length 4 and type 4 put the width at offset 16 and the height at 20.
    put(16, width);
    put(20, height);
    // The checksum covers the type and the 13 bytes of header data, 17 bytes from offset 12, and
    // is stored right after them at 29. Left stale, it could get the file refused for its checksum
    // instead of its size.
    put(29, uint32_t(crc32(crc32(0, nullptr, 0), &bytes[12], 17)));
    return bytes;
}

// Loads with the picture's own size and, through the mip level count of 0, a full mip chain.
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
    // A made-up non-null pointer, never followed: it shows that a failed load sets the output to
    // null.
    IDirect3DTexture8* texture = reinterpret_cast<IDirect3DTexture8*>(1);
    EXPECT_EQ(load(device, path, &texture), D3DXERR_INVALIDDATA);
    EXPECT_EQ(texture, nullptr);
    EXPECT_TRUE(device.Named("CreateTexture").empty());

    // One side just past the limit is enough for refusal, however small the other is.
    testfiles::WriteBytes(path, pngClaiming(kD3DXMaxImageSide + 1, 4));
    EXPECT_EQ(load(device, path, &texture), D3DXERR_INVALIDDATA);
}

TEST(D3DXTexture, WhatIsNoRegularFileIsInvalidData) {
    // Opened as a file is, a named pipe would wait for a writer.
    std::string pipe = testfiles::ScratchDir() + "/pipe.png";
    // mkfifo fails if the name exists, so a pipe left by an earlier run is removed first.
    std::remove(pipe.c_str());
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    fakes::RecordingDirect3DDevice8 device;
    for (const std::string& path : {testfiles::ScratchDir(), pipe}) {
        IDirect3DTexture8* texture = reinterpret_cast<IDirect3DTexture8*>(1);
        EXPECT_EQ(load(device, path, &texture), D3DXERR_INVALIDDATA) << path;
        EXPECT_EQ(texture, nullptr);
    }
}

TEST(D3DXTexture, JpegLoadsOpaque) {
    std::string path = testfiles::ScratchDir() + "/photo.jpg";
    testfiles::WriteBytes(path, testfiles::SolidJpeg(16, 8, 0xC8280A));
    fakes::RecordingDirect3DDevice8 device;
    IDirect3DTexture8* texture = nullptr;
    ASSERT_EQ(load(device, path, &texture), D3D_OK);
    auto* fake = static_cast<fakes::FakeTexture*>(texture);
    EXPECT_EQ(fake->width, 16u);
    // The chain runs down to 1 x 1, following the longer side: 16, 8, 4, 2, 1.
    EXPECT_EQ(fake->GetLevelCount(), 5u);
    uint32_t p = fake->Pixel(0, 5, 5);
    EXPECT_EQ(p >> 24, 0xFFu);
    // The colour 0xC8280A has red 200 and green 40. JPEG is lossy, so a few steps of difference
    // are allowed, while the alpha it does not store must be exactly 0xFF.
    EXPECT_NEAR(int((p >> 16) & 0xFF), 200, 6);
    EXPECT_NEAR(int((p >> 8) & 0xFF), 40, 6);
    texture->Release();

    // The same picture cut short.
    std::vector<unsigned char> bytes = testfiles::ReadBytes(path);
    testfiles::WriteBytes(path, std::vector<unsigned char>(bytes.begin(), bytes.begin() + 40));
    EXPECT_EQ(load(device, path, &texture), D3DXERR_INVALIDDATA);
}

namespace {

// Builds a chunk as length, type, data and checksum. type must have at least four characters, of
// which four are copied.
std::vector<unsigned char> pngChunk(const char* type, const std::vector<unsigned char>& data) {
    std::vector<unsigned char> chunk;
    auto put = [&](uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) chunk.push_back((v >> shift) & 0xFF);
    };
    put(uint32_t(data.size()));
    chunk.insert(chunk.end(), type, type + 4);
    chunk.insert(chunk.end(), data.begin(), data.end());
    // The length field counts the data alone and is itself left out of the checksum, which
    // therefore starts at the type, four bytes in.
    put(uint32_t(crc32(crc32(0, nullptr, 0), &chunk[4], uInt(chunk.size() - 4))));
    return chunk;
}

// The PNG with a chunk put in after its header (8 bytes of signature, 25 of
// IHDR).
std::vector<unsigned char> withChunkAfterHeader(std::vector<unsigned char> png,
                                                const std::vector<unsigned char>& chunk) {
    png.insert(png.begin() + 33, chunk.begin(), chunk.end());
    return png;
}

// A JPEG's marker segments; a scan's segment runs on over its coded data.
struct JpegSegment {
    unsigned char marker;
    // Offsets into the file: begin is the 0xFF of the marker, and headerEnd and end are one past
    // the last byte. Apart from scans, headerEnd and end are equal.
    size_t begin, headerEnd, end;
};

std::vector<JpegSegment> jpegSegments(const std::vector<unsigned char>& bytes) {
    std::vector<JpegSegment> segments;
    size_t at = 2;  // past SOI
    // Marker and length take four bytes, so all four must be present before they are read.
    while (at + 3 < bytes.size() && bytes[at] == 0xFF) {
        unsigned char marker = bytes[at + 1];
        // The end marker has no length field, so it must stop the walk before the two bytes after
        // it are taken for one.
        if (marker == 0xD9) break;
        // The stored length includes its own two bytes but not the marker: 0x00 0x11 is 17, so the
        // header ends 19 bytes after at.
        size_t headerEnd = at + 2 + (size_t(bytes[at + 2]) << 8 | bytes[at + 3]);
        size_t end = headerEnd;
        if (marker == 0xDA) {
            // Coded data has no length, so its end is searched for: a 0xFF followed by a real
            // marker. A 0xFF followed by 0 is a data byte, and 0xD0 to 0xD7, which the mask 0xF8
            // folds into 0xD0, are restart markers inside the scan.
            while (end + 1 < bytes.size() &&
                   !(bytes[end] == 0xFF && bytes[end + 1] != 0 && (bytes[end + 1] & 0xF8) != 0xD0))
                ++end;
        }
        segments.push_back({marker, at, headerEnd, end});
        at = end;
    }
    return segments;
}

// A progressive JPEG of this many scans in all: its last scan is given
// again and again.
std::vector<unsigned char> jpegOfManyScans(int scans) {
    std::vector<unsigned char> bytes = testfiles::SolidJpeg(512, 512, 0x3080C0, true);
    JpegSegment last{};
    int made = 0;
    for (const JpegSegment& segment : jpegSegments(bytes))
        if (segment.marker == 0xDA) last = segment, ++made;
    std::vector<unsigned char> scan(bytes.begin() + last.begin, bytes.begin() + last.end);
    std::vector<unsigned char> out(bytes.begin(), bytes.begin() + last.end);
    // Counts on from the scans already there: with 10 in the file and 1,000 wanted, 990 copies go
    // in. If the file already has enough, nothing is added.
    for (; made < scans; ++made) out.insert(out.end(), scan.begin(), scan.end());
    // The end of the file goes back after the copies, so the picture is still properly closed.
    out.insert(out.end(), bytes.begin() + last.end, bytes.end());
    return out;
}

// The JPEG cut right after its first scan's header, then the given bytes.
std::vector<unsigned char> jpegCutAfterScanHeader(const std::vector<unsigned char>& then = {}) {
    std::vector<unsigned char> bytes = testfiles::SolidJpeg(64, 64, 0x3080C0);
    for (const JpegSegment& segment : jpegSegments(bytes))
        if (segment.marker == 0xDA) {
            std::vector<unsigned char> out(bytes.begin(), bytes.begin() + segment.headerEnd);
            out.insert(out.end(), then.begin(), then.end());
            return out;
        }
    // Reached when the file holds no scan; it is then returned uncut.
    return bytes;
}

}  // namespace

TEST(D3DXTexture, PicturesMadeToStressTheReaderAreRefusedQuicklyInLittleMemory) {
    std::string small = testfiles::ScratchDir() + "/one.png";
    testfiles::WriteSolidPng(small, 1, 1, 0xFF102030u);
    std::vector<unsigned char> png = testfiles::ReadBytes(small);
    // 41 bytes: the header, then a text chunk that claims 2 GB and ends.
    std::vector<unsigned char> hugeText(png.begin(), png.begin() + 33);
    // The length 0x7FFFFFF0 is 2,147,483,632, but the file stops right after the type, with no
    // data at all.
    for (unsigned char b : {0x7F, 0xFF, 0xFF, 0xF0, int('t'), int('E'), int('X'), int('t')}) hugeText.push_back(b);
    std::vector<unsigned char> hugeProfile = hugeText;
    // The type follows the 33 bytes of signature and header and 4 of length, so it starts at 37;
    // the length claim stays the same.
    std::copy_n("iCCP", 4, hugeProfile.begin() + 37);
    const struct {
        const char* what;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {"a PNG whose text chunk claims 2 GB", hugeText},
        {"a PNG whose colour profile claims 2 GB", hugeProfile},
        {"a progressive JPEG of 1,000 scans", jpegOfManyScans(1000)},
        {"a JPEG cut short after its scan header", jpegCutAfterScanHeader()},
        {"a JPEG whose scan header is followed by its end marker", jpegCutAfterScanHeader({0xFF, 0xD9})},
    };
    ASSERT_EQ(hugeText.size(), 41u);
    std::string path = testfiles::ScratchDir() + "/stress.img";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testfiles::WriteBytes(path, c.bytes);
        // A process of its own keeps the memory peak of one case out of the next one's
        // measurement. The verdict travels back as the return value, 0 for the expected refusal.
        ChildUsage usage = RunInChild([&] {
            fakes::RecordingDirect3DDevice8 device;
            IDirect3DTexture8* texture = nullptr;
            HRESULT hr = load(device, path, &texture);
            if (texture) texture->Release();
            return hr == D3DXERR_INVALIDDATA ? 0 : 1;
        });
        ASSERT_TRUE(usage.finished);
        EXPECT_EQ(usage.result, 0);
        // The base bound is 32 MB, far below the claimed 2 GB, so setting aside memory on the
        // strength of the length field would break it.
        EXPECT_LT(usage.peakGrowthKb, PeakGrowthBoundKb(32 * 1024));
        EXPECT_LT(usage.cpuSeconds, CpuBoundSeconds(3.0));
    }
}

TEST(D3DXTexture, PicturesWithChunksAndScansTheyDoNotNeedStillLoad) {
    std::string small = testfiles::ScratchDir() + "/one.png";
    testfiles::WriteSolidPng(small, 2, 2, 0xFF102030u);
    std::vector<unsigned char> png = testfiles::ReadBytes(small);
    std::string text = "Comment";
    // The keyword and the text of a tEXt chunk are parted by a zero byte. It is pushed separately
    // because appending a string literal stops at its first zero.
    text.push_back('\0');
    text += "made by a test";
    const struct {
        const char* what;
        std::vector<unsigned char> bytes;
        uint32_t pixel;  // expected 0xAARRGGBB, near for JPEG
    } cases[] = {
        {"a PNG with a text chunk",
         withChunkAfterHeader(png, pngChunk("tEXt", std::vector<unsigned char>(text.begin(), text.end()))),
         0xFF102030u},
        {"a PNG with a 2 MB chunk of its own", withChunkAfterHeader(png, pngChunk("quOr", std::vector<unsigned char>(2u << 20, 7))),
         0xFF102030u},
        {"a progressive JPEG", testfiles::SolidJpeg(32, 32, 0x3080C0, true), 0xFF3080C0u},
        {"a progressive JPEG of as many scans as are allowed", jpegOfManyScans(kD3DXMaxJpegScans), 0xFF3080C0u},
    };
    std::string path = testfiles::ScratchDir() + "/good.img";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testfiles::WriteBytes(path, c.bytes);
        fakes::RecordingDirect3DDevice8 device;
        IDirect3DTexture8* texture = nullptr;
        ASSERT_EQ(load(device, path, &texture), D3D_OK);
        uint32_t p = static_cast<fakes::FakeTexture*>(texture)->Pixel(0, 1, 1);
        // The channels are compared one by one, since a difference of 1 in red would be 65,536 in
        // the packed value.
        for (int shift : {24, 16, 8, 0}) EXPECT_NEAR(int((p >> shift) & 0xFF), int((c.pixel >> shift) & 0xFF), 6);
        texture->Release();
    }
}

TEST(D3DXTexture, NoDeviceIsAnInvalidCall) {
    IDirect3DTexture8* texture = nullptr;
    EXPECT_EQ(D3DXCreateTextureFromFileExA(nullptr, "x.png", D3DX_DEFAULT, D3DX_DEFAULT, 0, 0,
                                           D3DFMT_UNKNOWN, D3DPOOL_DEFAULT, D3DX_DEFAULT,
                                           D3DX_DEFAULT, 0, nullptr, nullptr, &texture),
              D3DERR_INVALIDCALL);
    ID3DXMesh* mesh = nullptr;
    // Starts at a value the call has to overwrite: even when refused, it must report 0 materials
    // and not leave the caller a stale count.
    DWORD count = 7;
    EXPECT_EQ(D3DXLoadMeshFromX("m.x", 0, nullptr, nullptr, nullptr, &count, &mesh), D3DERR_INVALIDCALL);
    EXPECT_EQ(count, 0u);
}
