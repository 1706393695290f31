// Every generated file through the project's own loaders: textures through
// Device3D::LoadTexture and meshes through MeshManager::Load on a real
// device (under X), sounds through AudioManager2::Load, data files through
// the XML module, all without an alert.

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AudioManager/source/AudioManager2.h"
#include "foundation/Exception.h"
#include "foundation/Xml.h"
#include "graphics/device3d.h"
#include "graphics/mesh.h"
#include "graphics/texture.h"
#include "platform/d3dx8/d3dx8.h"
#include "platform/win32/platform.h"
#include "platform/win32/win32.h"
#include "tests/assets/GeneratedAssets.h"
#include "tests/support/test_window.h"

namespace {

// Collects the text of message boxes raised during a test, so a loader that only shows an alert
// still fails it.
class LoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetMessageBoxHook([this](const char* text, const char*) { alerts.push_back(text); });
    }
    // The hook captures this fixture, so it must be removed before the fixture is destroyed.
    void TearDown() override { platform::SetMessageBoxHook(nullptr); }
    std::vector<std::string> alerts;
};

}  // namespace

TEST_F(LoaderTest, EverySoundLoadsIntoItsSlot) {
    // Set before the audio manager is constructed, so that SDL picks its dummy driver and the test
    // needs no sound hardware.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The path ends in a Windows separator, as do the data, texture and model folders in the tests
    // below, so the loaders must accept backslashes. The string is a named variable so that its
    // buffer outlives the manager.
    const std::string folder = GeneratedDir() + "/audio\\";
    AudioManager2 audio(13, 8, folder.c_str());
    // The game's load order, which numbers the slots 0 to 12.
    const char* order[13] = {"music_intro.wav", "sfx_laser_01.wav", "sfx_spread.wav", "sfx_thrust.wav",
                             "sfx_explosion_01.wav", "sfx_collision_01.wav", "sfx_shield.wav",
                             "sfx_shield_start.wav", "sfx_flamethrower.wav", "sfx_shockwave.wav",
                             "sfx_powerup.wav", "sfx_ammoup.wav", "sfx_extra_life.wav"};
    for (int i = 0; i < 13; ++i) {
        // Starts at -1, which is no valid slot, so a Load that leaves the handle untouched fails
        // the comparison, even for slot 0.
        int handle = -1;
        // The last argument is true only for slot 4, the explosion sound.
        ASSERT_NO_THROW(audio.Load(&handle, order[i], i == 4)) << order[i];
        EXPECT_EQ(handle, i) << order[i];
    }
    EXPECT_TRUE(alerts.empty()) << (alerts.empty() ? "" : alerts.front());
}

TEST_F(LoaderTest, EveryDataFileParsesThroughTheXmlModule) {
    XmlInitialize();
    for (const std::string& file : ListFiles(GeneratedDir() + "/data")) {
        // Declared inside the loop so that each document is released before XmlTerminate.
        DOM_Document document;
        ParseXml(document, (GeneratedDir() + "/data\\" + file).c_str(), false);
        EXPECT_FALSE(document.isNull()) << file;
    }
    XmlTerminate();
    EXPECT_TRUE(alerts.empty()) << (alerts.empty() ? "" : alerts.front());
}

TEST_F(LoaderTest, EveryTextureAndMeshLoadsOnARealDevice) {
    if (!HaveDisplay()) GTEST_SKIP() << "needs an X display";
    HWND window = MakeTestWindow("assets", 320, 240);
    ASSERT_NE(window, nullptr);
    {
        // The inner block destroys the mesh manager first and then the device, both before
        // DestroyWindow takes away the window they depend on.
        Device3D device(window, false, 320, 240);
        ASSERT_TRUE(device.Create());
        std::vector<std::string> textures;
        for (const std::string& file : ListFiles(GeneratedDir() + "/textures")) textures.push_back(file);
        // The generator also writes level backgrounds and picture screens, so a count no higher
        // than the fixed list would mean those are missing.
        ASSERT_GT(textures.size(), FixedTextures().size());
        for (const std::string& file : textures) {
            // Releases what earlier passes loaded, so textures don't pile up on the device over
            // the whole folder.
            device.ReleaseAllTextures();
            int handle = -1;
            const std::string path = GeneratedDir() + "/textures\\" + file;
            ASSERT_NO_THROW(device.LoadTexture(handle, path.c_str(), true)) << file;
            ASSERT_GE(handle, 0) << file;
            ASSERT_NE(device.GetTexture(handle), nullptr) << file;
            EXPECT_NE(device.GetTexture(handle)->GetD3DTexture(), nullptr) << file;
        }

        MeshManager meshes(static_cast<int>(FixedMeshes().size()), &device);
        // Handles are expected to count up from 0 in list order, with none skipped or reused.
        int slot = 0;
        for (const std::string& name : FixedMeshes()) {
            const std::string path = GeneratedDir() + "/models\\" + name + ".x";
            int handle = -1;
            ASSERT_NO_THROW(meshes.Load(handle, path.c_str())) << name;
            EXPECT_EQ(handle, slot++) << name;
            // One subset, and every face of the file.
            ID3DXBuffer* materials = nullptr;
            DWORD subsets = 0;
            ID3DXMesh* mesh = nullptr;
            // Loads the file again directly through D3DX, because the subset and face counts are
            // needed here. A negative HRESULT means failure, hence the comparison with 0.
            ASSERT_GE(D3DXLoadMeshFromX(path.c_str(), D3DXMESH_WRITEONLY, device.GetD3DDevice(), nullptr, &materials,
                                        &subsets, &mesh),
                      0)
                << name;
            EXPECT_EQ(subsets, 1u) << name;
            XMesh parsed = ParseXFile(GeneratedDir() + "/models/" + name + ".x");
            // Compares two independent readings of one file, so a face dropped by the D3DX loader
            // or by ParseXFile shows up as a mismatch.
            EXPECT_EQ(mesh->GetNumFaces(), parsed.faces.size()) << name;
            // This second mesh and its material buffer belong to the test, not to the manager, and
            // are released on each pass before the device goes.
            mesh->Release();
            if (materials) materials->Release();
        }
    }
    DestroyWindow(window);
    EXPECT_TRUE(alerts.empty()) << (alerts.empty() ? "" : alerts.front());
}
