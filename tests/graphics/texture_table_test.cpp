// texture_table_test.cpp - Device3D's texture table and Texture, with real
// image files loaded by D3DX onto the recording device's memory textures.

#include <gtest/gtest.h>

#include <cstdio>

#include "foundation/Exception.h"
#include "graphics/texture.h"
#include "tests/graphics/device_fixture.h"
#include "tests/graphics/test_files.h"
#include "tests/support/test_png.h"

namespace {

// Real image files go through Device3D's texture table, and the tests check the handle, the
// Texture in its slot and the textures made on the recording device. A load first looks for the
// exact name and only then takes the lowest free slot, which many of the expected handles rest on.
// Later tests release or reload textures and follow which slot each file ends up in. As recorded
// calls pile up, tests clear them before the step they want to count.
class TextureTableTest : public FakeDeviceTest {
protected:
    // The picture is 2 x 2 without alpha, as most tests care only about the name. Writing again to
    // the same name replaces the file, which one test uses to bring back a removed image.
    std::string File(const std::string& name, uint32_t argb = 0xFF808080u) {
        std::string path = testfiles::ScratchDir() + "/" + name;
        testfiles::WriteSolidPng(path, 2, 2, argb);
        return path;
    }
    int CreateTextureCalls() { return int(Recorded().Named("CreateTexture").size()); }
};

// The handle is passed by reference so that the caller can also check what a failed load left in
// it.
std::string loadMessage(Device3D& device, int& handle, const std::string& file) {
    try {
        device.LoadTexture(handle, file.c_str(), true);
    } catch (const Exception& e) {
        EXPECT_STREQ(e.GetWhere(), "Texture::Texture()");
        EXPECT_STREQ(e.GetSourcePath(), "graphics/texture");
        EXPECT_EQ(e.GetSeverity(), 0);
        return e.GetMessage();
    }
    return "(no exception)";
}

}  // namespace

TEST_F(TextureTableTest, SharesByExactName) {
    auto device = MakeDevice();
    std::string lower = File("shared.png"), upper = File("Shared.png");
    int a = -1, b = -1, c = -1;
    device->LoadTexture(a, lower.c_str(), true);
    // The name is already in the table, so the load ends there: no new texture, and the texture
    // keeps the mipmaps asked for by the first load.
    device->LoadTexture(b, lower.c_str(), false);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(CreateTextureCalls(), 1);
    device->LoadTexture(c, upper.c_str(), true);
    EXPECT_EQ(c, 1) << "a name differing only in case is another texture";
    EXPECT_EQ(CreateTextureCalls(), 2);
    EXPECT_TRUE(device->GetTexture(0)->GetMipmaps()) << "the second load's flag is ignored";
}

TEST_F(TextureTableTest, FullTableLeavesTheHandleAlone) {
    auto device = MakeDevice();
    for (int i = 0; i < Device3D::kTextureSlots; ++i) {
        int handle = -1;
        device->LoadTexture(handle, File("fill" + std::to_string(i) + ".png").c_str(), false);
        // Slots are filled from the lowest up, so each handle equals the number of loads before
        // it. This also proves the table is full when the loop ends.
        ASSERT_EQ(handle, i);
    }
    int handle = 77;
    device->LoadTexture(handle, File("extra.png").c_str(), false);
    EXPECT_EQ(handle, 77);
    int reused = 0;
    // The search by name comes before the search for a free slot, so a full table refuses only new
    // names.
    device->LoadTexture(reused, File("fill5.png").c_str(), false);
    EXPECT_EQ(reused, 5) << "a name already present is still found";
}

TEST_F(TextureTableTest, MissingFileTakesNoSlot) {
    auto device = MakeDevice();
    int first = -1;
    device->LoadTexture(first, File("present.png").c_str(), true);
    std::string missing = testfiles::ScratchDir() + "/missing.png";
    int handle = -1;
    // The slot is chosen before the file is read, so the handle has changed even though the load
    // threw. A handle alone does not show that a texture exists.
    EXPECT_EQ(loadMessage(*device, handle, missing),
              "Failed to create texture \"" + missing + "\" (D3DXERR_INVALIDDATA)");
    EXPECT_EQ(handle, 1) << "the handle holds the chosen slot";
    EXPECT_EQ(device->GetTexture(1), nullptr) << "which stays free";
    int next = -1;
    device->LoadTexture(next, File("later.png").c_str(), true);
    EXPECT_EQ(next, 1);
}

TEST_F(TextureTableTest, BadImagesFailWithTheirSuffix) {
    auto device = MakeDevice();
    std::string dir = testfiles::ScratchDir();

    // A valid PNG cut in half.
    std::string good = dir + "/good.png";
    WritePng(good, 64, 64, std::vector<uint32_t>(64 * 64, 0xFF123456u), false);
    std::vector<unsigned char> bytes = testfiles::ReadBytes(good);
    // This makes sure the file is long enough for the cuts below; an empty read would otherwise
    // put the 33-byte range past its end.
    ASSERT_GT(bytes.size(), 60u);
    testfiles::WriteBytes(dir + "/truncated.png", std::vector<unsigned char>(bytes.begin(), bytes.begin() + bytes.size() / 2));
    // A PNG opens with an 8-byte signature and a 25-byte header chunk, so 33 bytes give a valid
    // size and format but no pixels.
    testfiles::WriteBytes(dir + "/header-only.png", std::vector<unsigned char>(bytes.begin(), bytes.begin() + 33));
    testfiles::WriteText(dir + "/text.png", "this is not an image at all");
    testfiles::WriteBytes(dir + "/empty.png", {});

    for (const char* name : {"truncated.png", "header-only.png", "text.png", "empty.png"}) {
        int handle = -1;
        std::string path = dir + "/" + name;
        EXPECT_EQ(loadMessage(*device, handle, path),
                  "Failed to create texture \"" + path + "\" (D3DXERR_INVALIDDATA)")
            << name;
        // Each failure leaves its slot free, so the next name in the loop can take it again.
        EXPECT_EQ(device->GetTexture(handle), nullptr);
    }
    EXPECT_EQ(fakes::FakeTexture::liveCount(), 0) << "no texture is made for a bad file";
}

TEST_F(TextureTableTest, DeviceFailureSuffix) {
    auto device = MakeDevice();
    // The image itself is good, so the error comes from the device and its code is the one named
    // in the message.
    Recorded().failCreateTexture = D3DERR_OUTOFVIDEOMEMORY;
    int handle = -1;
    std::string path = File("vram.png");
    EXPECT_EQ(loadMessage(*device, handle, path),
              "Failed to create texture \"" + path + "\" (D3DERR_OUTOFVIDEOMEMORY)");
    // The value is too large for a signed 32-bit number, hence the cast.
    Recorded().failCreateTexture = static_cast<HRESULT>(0x80001234);
    std::string other = File("other.png");
    EXPECT_EQ(loadMessage(*device, handle, other), "Failed to create texture \"" + other + "\"")
        << "an unknown code has no suffix";
}

TEST_F(TextureTableTest, ReloadAllMovesTexturesDown) {
    auto device = MakeDevice();
    std::string first = File("r0.png"), second = File("r1.png"), third = File("r2.png");
    int h0, h1, h2;
    device->LoadTexture(h0, first.c_str(), true);
    device->LoadTexture(h1, second.c_str(), false);
    device->LoadTexture(h2, third.c_str(), true);
    device->ReleaseTexture(h1);
    // Slot 1 is empty by now, so r2 moves from 2 to 1 and keeps its mipmaps flag. Handles are not
    // updated: h2 still says 2, where there is nothing any more, so a handle kept across this call
    // may be stale.
    device->ReloadAllTextures();
    ASSERT_NE(device->GetTexture(0), nullptr);
    ASSERT_NE(device->GetTexture(1), nullptr);
    EXPECT_STREQ(device->GetTexture(0)->GetName(), first.c_str());
    EXPECT_STREQ(device->GetTexture(1)->GetName(), third.c_str());
    EXPECT_TRUE(device->GetTexture(1)->GetMipmaps());
    EXPECT_EQ(device->GetTexture(2), nullptr);

    // A reload that fails is dropped, and the slot stays free.
    std::remove(first.c_str());
    // Unlike LoadTexture, a reload whose file has gone does not throw; the empty slot is the only
    // sign.
    device->ReloadTexture(0);
    EXPECT_EQ(device->GetTexture(0), nullptr);
}

TEST_F(TextureTableTest, ReleaseDeviceThenCreateKeepsEveryHandlesFile) {
    auto device = MakeDevice();
    std::string a = File("keep-a.png"), b = File("keep-b.png");
    int ha, hb;
    device->LoadTexture(ha, a.c_str(), true);
    device->LoadTexture(hb, b.c_str(), false);
    // The Texture objects stay in their slots with name and flag, and only their Direct3D textures
    // are dropped. Create then loads each one from its file into the same slot, so handles held by
    // callers stay good.
    device->ReleaseDevice();
    EXPECT_EQ(device->GetTexture(ha)->GetD3DTexture(), nullptr);
    EXPECT_EQ(fakes::FakeTexture::liveCount(), 0) << "every Direct3D texture went with the device";
    Recorded().calls.clear();
    ASSERT_TRUE(device->Create());
    EXPECT_EQ(CreateTextureCalls(), 2);
    EXPECT_STREQ(device->GetTexture(ha)->GetName(), a.c_str());
    EXPECT_STREQ(device->GetTexture(hb)->GetName(), b.c_str());
    EXPECT_NE(device->GetTexture(ha)->GetD3DTexture(), nullptr);
    EXPECT_NE(device->GetTexture(hb)->GetD3DTexture(), nullptr);
}

TEST_F(TextureTableTest, CreateOnAHeldTextureGivesTheOldOneBack) {
    auto device = MakeDevice();
    std::string a = File("twice.png");
    int handle = -1;
    device->LoadTexture(handle, a.c_str(), true);
    Texture* texture = device->GetTexture(handle);
    ASSERT_EQ(fakes::FakeTexture::liveCount(), 1);
    // Called without a release before it, Create has to let go of the texture it holds; a leak
    // would show as a live count of 2.
    EXPECT_TRUE(texture->Create());
    EXPECT_EQ(fakes::FakeTexture::liveCount(), 1) << "the first Direct3D texture was released";
    EXPECT_NE(texture->GetD3DTexture(), nullptr);
}

TEST_F(TextureTableTest, FailedRecreationKeepsTheSlotWithAnEmptyName) {
    auto device = MakeDevice();
    std::string a = File("gone.png"), b = File("stays.png");
    int ha, hb;
    device->LoadTexture(ha, a.c_str(), true);
    device->LoadTexture(hb, b.c_str(), true);
    device->ReleaseDevice();
    std::remove(a.c_str());
    // The textures are recreated in slot order and the first failure ends the work. So the device
    // is there, gone.png has lost its name, and stays.png is not reached although its file is
    // fine.
    EXPECT_THROW(device->Create(), Exception);
    EXPECT_NE(device->GetD3DDevice(), nullptr) << "the device exists";
    ASSERT_NE(device->GetTexture(ha), nullptr);
    EXPECT_STREQ(device->GetTexture(ha)->GetName(), "");
    EXPECT_EQ(device->GetTexture(hb)->GetD3DTexture(), nullptr) << "textures after it have none";

    File("gone.png");
    int again = -1;
    device->LoadTexture(again, a.c_str(), true);
    // Slot 0 is still taken but its name is empty, so the search by name misses it; slot 1 holds
    // the other file, which leaves 2.
    EXPECT_EQ(again, 2) << "loading the file again takes a new slot";
}

TEST_F(TextureTableTest, StageBindingsThroughTheCache) {
    auto device = MakeDevice();
    int h;
    device->LoadTexture(h, File("bound.png").c_str(), true);
    Recorded().calls.clear();
    device->SetTexture(0, h);
    // The stage already has this handle, so the second call stops at the cache and the device sees
    // one.
    device->SetTexture(0, h);
    EXPECT_EQ(Recorded().Named("SetTexture").size(), 1u);
    EXPECT_EQ(Recorded().lastTexture, device->GetTexture(h)->GetD3DTexture());

    device->SetTexture(1, 50);  // an empty slot
    device->SetTexture(2, 500);  // outside the table
    auto binds = Recorded().Named("SetTexture");
    // The calls were not cleared in between, so the first bind is still at index 0 and the two new
    // ones follow it.
    ASSERT_EQ(binds.size(), 3u);
    EXPECT_EQ(binds[1], (fakes::DeviceCall{"SetTexture", 1, 0, 0})) << "binds no texture";
    EXPECT_EQ(binds[2], (fakes::DeviceCall{"SetTexture", 2, 0, 0}));

    // Releasing a texture also takes it off the stages that use it, so clearing stage 0 afterwards
    // has nothing left to do.
    device->ReleaseTexture(h);
    Recorded().calls.clear();
    for (int stage = 0; stage < Device3D::kStages; ++stage) device->ClearTexture(stage);
    EXPECT_TRUE(Recorded().calls.empty()) << "every stage entry is already -1";
    // Slot 3 is empty, but its number differs from the -1 in the cache, so the call still reaches
    // the device.
    device->SetTexture(5, 3);
    EXPECT_EQ(Recorded().Named("SetTexture").size(), 1u);
}

TEST_F(TextureTableTest, PixelsTopRowFirstWithMipChain) {
    auto device = MakeDevice();
    std::string path = testfiles::ScratchDir() + "/rows.png";
    // 4 x 2: top row red, bottom row blue, with alpha.
    std::vector<uint32_t> pixels = {0xFFFF0000u, 0xFFFF0000u, 0xFFFF0000u, 0xFFFF0000u,
                                    0x800000FFu, 0x800000FFu, 0x800000FFu, 0x800000FFu};
    WritePng(path, 4, 2, pixels, true);
    int h;
    device->LoadTexture(h, path.c_str(), true);
    auto* texture = static_cast<fakes::FakeTexture*>(device->GetTexture(h)->GetD3DTexture());
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width, 4u);
    EXPECT_EQ(texture->height, 2u);
    EXPECT_EQ(texture->format, D3DFMT_A8R8G8B8);
    // Each level halves both sides and stops at 1 x 1, so a height of 1 stays while the width goes
    // on shrinking.
    EXPECT_EQ(texture->GetLevelCount(), 3u) << "4x2, 2x1, 1x1";
    EXPECT_EQ(texture->Pixel(0, 0, 0), 0xFFFF0000u) << "v = 0 is the image's top row";
    // The arguments are level, x and y, so this is the right end of the bottom row.
    EXPECT_EQ(texture->Pixel(0, 3, 1), 0x800000FFu);
    // Two red and two blue pixels go into this one, each channel averaged by itself. Alpha is (2 x
    // 255 + 2 x 128) / 4 = 191.5, rounded up to 0xC0; red and blue are 510 / 4 = 127.5, rounded up
    // to 0x80.
    EXPECT_EQ(texture->Pixel(1, 0, 0), 0xC0800080u) << "box filter of red and half-clear blue";

    std::string rgb = File("opaque.png", 0xFF00FF00u);
    int h2;
    device->LoadTexture(h2, rgb.c_str(), false);
    auto* flat = static_cast<fakes::FakeTexture*>(device->GetTexture(h2)->GetD3DTexture());
    EXPECT_EQ(flat->GetLevelCount(), 1u);
    // The format follows the file: without an alpha channel the texture gets the one that ignores
    // alpha.
    EXPECT_EQ(flat->format, D3DFMT_X8R8G8B8);
    EXPECT_EQ(flat->Pixel(0, 1, 1), 0xFF00FF00u) << "RGB images get alpha 1";
}
