// TextureLoaderTest.cpp - loading by name under "textures\" and the "failed"
// alert in place of an exception.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "graphics/TextureLoader.h"
#include "graphics/texture.h"
#include "platform/win32/platform.h"
#include "tests/graphics2d/FakeDeviceTest.h"
#include "tests/support/test_png.h"

namespace {

class TextureLoaderTest : public g2dtest::FakeDeviceTest {
protected:
    // Gives each test its own folder with a textures directory in it and makes that the working
    // directory, because the loader looks names up relative to it.
    void SetUp() override {
        FakeDeviceTest::SetUp();
        char dir[] = "/tmp/g2d-loaderXXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        folder = dir;
        ASSERT_EQ(mkdir((folder + "/textures").c_str(), 0755), 0);
        ASSERT_TRUE(WritePng(folder + "/textures/glyphs.png", 8, 8, std::vector<uint32_t>(64, 0xFFFFFFFFu)));
        char here[4096];
        ASSERT_NE(getcwd(here, sizeof here), nullptr);
        // Kept before the change of directory so that TearDown can find its way back.
        previous = here;
        ASSERT_EQ(chdir(folder.c_str()), 0);
        // Alerts are collected as "caption: text" instead of opening a box. The hook holds this
        // fixture's address, so TearDown has to take it out before the fixture goes away.
        platform::SetMessageBoxHook([this](const char* text, const char* caption) {
            alerts.push_back(std::string(caption) + ": " + text);
        });
    }
    void TearDown() override {
        platform::SetMessageBoxHook(nullptr);
        // The working directory is left before it is deleted. After that the file goes first and
        // the folders from the inside out, as rmdir needs them empty. The (void)! discards a
        // result the compiler may insist on.
        if (!previous.empty()) (void)!chdir(previous.c_str());
        std::remove((folder + "/textures/glyphs.png").c_str());
        rmdir((folder + "/textures").c_str());
        rmdir(folder.c_str());
        FakeDeviceTest::TearDown();
    }
    std::string folder, previous;
    std::vector<std::string> alerts;
};

TEST_F(TextureLoaderTest, LoadsUnderTexturesAndTheSameNameGivesTheSameSlot) {
    TextureLoader loader;
    loader.SetDevice(device.get());
    int first = -1, second = -1;
    loader.Load(0, "glyphs.png", first);
    loader.Load(0, "glyphs.png", second);
    ASSERT_GE(first, 0);
    EXPECT_EQ(first, second);
    ASSERT_NE(device->GetTexture(first), nullptr);
    // The stored name keeps the backslash of the Windows path, although the file was written under
    // a forward slash.
    EXPECT_STREQ(device->GetTexture(first)->GetName(), "textures\\glyphs.png");
    EXPECT_TRUE(alerts.empty());
}

TEST_F(TextureLoaderTest, FailedLoadAlertsAndLeavesTheChosenSlotEmpty) {
    TextureLoader loader;
    loader.SetDevice(device.get());
    int handle = -1;
    loader.Load(0, "missing.png", handle);
    ASSERT_EQ(alerts, std::vector<std::string>{"Alert!: failed"});
    // Even a failed load hands back a slot number; the slot just holds no texture.
    ASSERT_GE(handle, 0);
    EXPECT_EQ(device->GetTexture(handle), nullptr);

    // A file that is no picture fails the same way.
    FILE* junk = std::fopen("textures/junk.png", "wb");
    ASSERT_NE(junk, nullptr);
    std::fputs("not a png", junk);
    std::fclose(junk);
    // A different name from the first one is needed here, since a name that has failed once raises
    // no second alert.
    loader.Load(0, "junk.png", handle);
    // Removed here because TearDown deletes only glyphs.png and its rmdir needs an empty folder.
    std::remove("textures/junk.png");
    EXPECT_EQ(alerts.size(), 2u);
}

// Drawing asks for the same name every frame: one alert, then no texture
// without another look at the disk, even once the file is there.
TEST_F(TextureLoaderTest, AFailedNameIsRememberedAndAlertsOnce) {
    TextureLoader loader;
    loader.SetDevice(device.get());
    // 5 is neither the slot the load should choose nor -1, so a changed value proves that Load
    // wrote it.
    int handle = 5;
    loader.Load(0, "late.png", handle);
    EXPECT_EQ(handle, 0) << "the slot the failed load chose";
    // The file now exists and is valid, so a loader that looked at the disk again would succeed
    // and the loop below would notice.
    ASSERT_TRUE(WritePng("textures/late.png", 8, 8, std::vector<uint32_t>(64, 0xFFFFFFFFu)));
    for (int frame = 0; frame < 3; ++frame) {
        handle = 5;
        loader.Load(0, "late.png", handle);
        EXPECT_EQ(handle, -1) << "frame " << frame;
    }
    std::remove("textures/late.png");
    EXPECT_EQ(alerts, std::vector<std::string>{"Alert!: failed"});
    EXPECT_EQ(device->GetTexture(0), nullptr) << "nothing was loaded";

    // Other names are looked up as before.
    int glyphs = -1;
    loader.Load(0, "glyphs.png", glyphs);
    // The failed load left slot 0 empty, so the next good name gets it.
    EXPECT_EQ(glyphs, 0);
    EXPECT_EQ(alerts.size(), 1u);
}

TEST_F(TextureLoaderTest, OtherKindsDoNothing) {
    TextureLoader loader;
    loader.SetDevice(device.get());
    // An arbitrary value that must survive both calls: for kinds other than 0, Load leaves the
    // handle alone, fills no slot and raises no alert.
    int handle = 77;
    loader.Load(1, "glyphs.png", handle);
    loader.Load(-1, "glyphs.png", handle);
    EXPECT_EQ(handle, 77);
    EXPECT_EQ(device->GetTexture(0), nullptr);
    EXPECT_TRUE(alerts.empty());
}

}  // namespace
