// device3d_create_test.cpp - Device3D::Create's choices of formats, modes and
// parameters, its failures, and the device test, against the scripted
// Direct3D object.

#include <gtest/gtest.h>

#include "foundation/Exception.h"
#include "tests/graphics/device_fixture.h"
#include "tests/graphics/test_files.h"

using Device3DCreateTest = FakeDeviceTest;

TEST_F(Device3DCreateTest, WindowedParameters) {
    // The desktop differs from the asked 800 x 600 and has a 16-bit format, which shows where each
    // value comes from: the format follows the desktop, and the asked size is not passed on. A
    // width and height of 0 make Direct3D take the window's client area.
    d3d->desktop = {1280, 1024, 75, D3DFMT_R5G6B5};
    auto device = MakeDevice(false, 800, 600);
    ASSERT_NE(device->GetD3DDevice(), nullptr);
    const D3DPRESENT_PARAMETERS& p = d3d->lastParameters;
    EXPECT_TRUE(p.Windowed);
    EXPECT_EQ(p.BackBufferFormat, D3DFMT_R5G6B5) << "the desktop's format";
    EXPECT_EQ(p.BackBufferWidth, 0u);
    EXPECT_EQ(p.BackBufferHeight, 0u);
    EXPECT_EQ(p.BackBufferCount, 2u);
    EXPECT_EQ(p.SwapEffect, D3DSWAPEFFECT_DISCARD);
    EXPECT_TRUE(p.EnableAutoDepthStencil);
    EXPECT_EQ(p.AutoDepthStencilFormat, D3DFMT_D24S8);
    EXPECT_EQ(p.FullScreen_RefreshRateInHz, 0u);
    EXPECT_EQ(p.FullScreen_PresentationInterval, 0u);
    EXPECT_EQ(p.Flags, 0u);
    EXPECT_EQ(d3d->lastBehavior, D3DCREATE_HARDWARE_VERTEXPROCESSING);
}

TEST_F(Device3DCreateTest, TheWindowIsAlwaysTheFocusWindowAndInFullScreenTheDeviceWindow) {
    for (bool fullScreen : {false, true}) {
        SCOPED_TRACE(fullScreen ? "full screen" : "windowed");
        auto device = MakeDevice(fullScreen);
        ASSERT_NE(device->GetD3DDevice(), nullptr);
        EXPECT_EQ(d3d->lastFocus, kWindow);
        // With a null device window Direct3D uses the focus window, so windowed mode needs no
        // second handle.
        EXPECT_EQ(d3d->lastParameters.hDeviceWindow, fullScreen ? kWindow : nullptr);
    }
}

TEST_F(Device3DCreateTest, FullScreenPicksTheHighestRateOfTruncatedSize) {
    // 1024.9 x 768.2 is cut to 1024 x 768. Of the three X8R8G8B8 modes of that size the 85 Hz one
    // stands in the middle, so taking the first or last match would fail; the 100 Hz mode has
    // another format and the 120 Hz mode another size.
    d3d->modes = {{1024, 768, 60, D3DFMT_X8R8G8B8}, {1024, 768, 85, D3DFMT_X8R8G8B8},
                  {1024, 768, 75, D3DFMT_X8R8G8B8}, {1024, 768, 100, D3DFMT_R5G6B5},
                  {1280, 1024, 120, D3DFMT_X8R8G8B8}};
    d3d->depthOnA8 = false;
    auto device = MakeDevice(true, 1024.9f, 768.2f);
    const D3DPRESENT_PARAMETERS& p = d3d->lastParameters;
    EXPECT_FALSE(p.Windowed);
    EXPECT_EQ(p.BackBufferWidth, 1024u);
    EXPECT_EQ(p.BackBufferHeight, 768u);
    EXPECT_EQ(p.FullScreen_RefreshRateInHz, 85u);
    EXPECT_EQ(p.BackBufferFormat, D3DFMT_X8R8G8B8) << "only the X8R8G8B8 check passed";
}

TEST_F(Device3DCreateTest, FullScreenWithoutAMatchingModeAsksForTheDefaultRate) {
    d3d->modes = {{640, 480, 60, D3DFMT_X8R8G8B8}};
    auto device = MakeDevice(true, 1600, 1200);
    EXPECT_EQ(d3d->createCount, 1) << "the device is still requested";
    EXPECT_EQ(d3d->lastParameters.FullScreen_RefreshRateInHz, 0u);
    EXPECT_EQ(d3d->lastParameters.BackBufferFormat, D3DFMT_A8R8G8B8) << "the later check wins";
}

TEST_F(Device3DCreateTest, SoftwareVertexProcessingWithoutHardwareLighting) {
    // No capability bits at all, so hardware transform and lighting is missing too.
    d3d->devCaps = 0;
    auto device = MakeDevice();
    EXPECT_EQ(d3d->lastBehavior, D3DCREATE_SOFTWARE_VERTEXPROCESSING);
}

namespace {
// Builds a device whose creation should fail and returns the exception's text; the throw comes out
// of the constructor. Severity, place and source path are checked here because they are the same
// for each failure. The fallback text equals no expected message, so a missing throw shows as a
// mismatch in the calling test.
std::string createMessage(fakes::FakeDirect3D8& d3d, bool fullScreen) {
    try {
        Device3D device(nullptr, fullScreen, 800, 600);
    } catch (const Exception& e) {
        EXPECT_EQ(e.GetSeverity(), 0);
        EXPECT_STREQ(e.GetWhere(), "Device3D::Create");
        EXPECT_STREQ(e.GetSourcePath(), "graphics/device3d");
        return e.GetMessage();
    }
    return "(no exception)";
}
}  // namespace

TEST_F(Device3DCreateTest, NoDepthFormatThrowsInBothModes) {
    d3d->depthOnX8 = d3d->depthOnA8 = false;
    // Even on a 16-bit desktop the windowed attempt must end in the 32-bit message, before
    // CreateDevice is reached.
    d3d->desktop.Format = D3DFMT_R5G6B5;
    for (bool fullScreen : {false, true}) {
        EXPECT_EQ(createMessage(*d3d, fullScreen), "Hardware Device doesn't support 32bit frame and Z-buffer");
    }
    EXPECT_EQ(d3d->createCount, 0) << "nothing is created";
}

TEST_F(Device3DCreateTest, CreateDeviceFailureMessages) {
    // Each message ends in the HRESULT as a signed decimal, with no space before it: E_FAIL is
    // 0x80004005, which as a signed 32-bit number is -2147467259. The last row's code has no name,
    // so its brackets are missing.
    struct Row { HRESULT hr; const char* message; } rows[] = {
        {D3DERR_NOTAVAILABLE, "Failed to create Direct3D Device (D3DERR_NOTAVAILABLE)-2005530518"},
        {D3DERR_INVALIDCALL, "Failed to create Direct3D Device (D3DERR_INVALIDCALL)-2005530516"},
        {D3DERR_OUTOFVIDEOMEMORY, "Failed to create Direct3D Device (D3DERR_OUTOFVIDEOMEMORY)-2005532292"},
        {E_FAIL, "Failed to create Direct3D Device (E_FAIL)-2147467259"},
        {E_INVALIDARG, "Failed to create Direct3D Device (E_INVALIDARG)-2147024809"},
        {E_OUTOFMEMORY, "Failed to create Direct3D Device (E_OUTOFMEMORY)-2147024882"},
        {static_cast<HRESULT>(0x80001234), "Failed to create Direct3D Device-2147478988"},
    };
    for (const Row& row : rows) {
        d3d->createResult = row.hr;
        EXPECT_EQ(createMessage(*d3d, false), row.message);
    }
}

TEST_F(Device3DCreateTest, WindowedWithoutDesktopModeGivesFalse) {
    // Windowed mode needs the desktop's format. When that can't be read, Create returns false
    // instead of throwing, so the constructor succeeds and leaves an object without a device;
    // callers have to test for null.
    d3d->displayModeResult = D3DERR_NOTAVAILABLE;
    auto device = MakeDevice();
    EXPECT_EQ(device->GetD3DDevice(), nullptr);
    EXPECT_EQ(d3d->createCount, 0);
    EXPECT_FALSE(device->Create());
    EXPECT_FALSE(device->IsDeviceOk());
}

TEST_F(Device3DCreateTest, DeviceTestAndRelease) {
    auto device = MakeDevice();
    EXPECT_TRUE(device->IsDeviceOk());
    Recorded().cooperativeLevel = D3DERR_DEVICELOST;
    EXPECT_FALSE(device->IsDeviceOk());
    // The level is judged as a success code and not by equality with D3D_OK: S_FALSE is 1 and
    // passes, D3DERR_DEVICELOST is negative and fails.
    Recorded().cooperativeLevel = S_FALSE;  // zero or more is fine
    EXPECT_TRUE(device->IsDeviceOk());

    EXPECT_TRUE(device->ReleaseDevice());
    EXPECT_EQ(device->GetD3DDevice(), nullptr);
    EXPECT_FALSE(device->IsDeviceOk());
    EXPECT_TRUE(device->ReleaseDevice()) << "a second release does no harm";
    EXPECT_TRUE(device->Create());
    EXPECT_TRUE(device->IsDeviceOk());
    EXPECT_EQ(d3d->createCount, 2);
}

TEST_F(Device3DCreateTest, SizeIsKeptAndTakesEffectAtTheNextCreate) {
    d3d->modes = {{640, 480, 60, D3DFMT_X8R8G8B8}};
    auto device = MakeDevice(true, 800, 600);
    EXPECT_EQ(device->GetWidth(), 800.0f);
    device->SetSize(640, 480);
    // SetSize leaves the live device's parameters alone. As 640 x 480 is the one listed mode, the
    // 60 Hz below also shows that the mode search ran again with the new size.
    EXPECT_EQ(d3d->lastParameters.BackBufferWidth, 800u);
    device->ReleaseDevice();
    device->Create();
    EXPECT_EQ(d3d->lastParameters.BackBufferWidth, 640u);
    EXPECT_EQ(d3d->lastParameters.FullScreen_RefreshRateInHz, 60u);
}

TEST_F(Device3DCreateTest, CreateWithALiveDeviceGivesTheOldDeviceAndTexturesBackFirst) {
    auto device = MakeDevice();
    std::string file = testfiles::ScratchDir() + "/again.png";
    testfiles::WriteSolidPng(file, 2, 2, 0xFF808080u);
    int handle = -1;
    device->LoadTexture(handle, file.c_str(), false);
    // Both counts are taken with the device and its texture alive. If Create kept the old device
    // or texture, they would be higher afterwards; if it did not bring the texture back, the
    // texture count would be lower.
    const ULONG held = Recorded().refs;
    const int textures = fakes::FakeTexture::liveCount();

    EXPECT_TRUE(device->Create());
    EXPECT_EQ(d3d->createCount, 2);
    EXPECT_EQ(Recorded().refs, held) << "the first device was released before the second";
    EXPECT_EQ(fakes::FakeTexture::liveCount(), textures) << "the old Direct3D texture went with the old device";
    device.reset();
    EXPECT_EQ(Recorded().refs, 1u) << "only the fake's own reference is left";
    EXPECT_EQ(fakes::FakeTexture::liveCount(), textures - 1);
}

TEST_F(Device3DCreateTest, AConstructorThatThrowsGivesTheDirect3DObjectBackOnce) {
    struct Row {
        const char* failure;
        bool depth;
        HRESULT create;
    } rows[] = {{"no depth format", false, S_OK}, {"CreateDevice fails", true, E_FAIL}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.failure);
        // C++ runs no destructor for an object whose constructor threw, so the failing path has to
        // release the Direct3D object itself. Any AddRef made on the way needs its own Release,
        // and exactly one more returns the first reference. The counters restart so that rows
        // don't add up.
        d3d->addRefs = d3d->releases = 0;
        d3d->depthOnX8 = d3d->depthOnA8 = row.depth;
        d3d->createResult = row.create;
        EXPECT_THROW({ Device3D made(kWindow, false, 800, 600); }, Exception);
        EXPECT_EQ(d3d->releases - d3d->addRefs, 1) << "the reference Direct3DCreate8 handed out";
    }
    d3d->addRefs = d3d->releases = 0;
    d3d->depthOnX8 = d3d->depthOnA8 = true;
    d3d->createResult = S_OK;
    { Device3D made(kWindow, false, 800, 600); }
    EXPECT_EQ(d3d->releases - d3d->addRefs, 1) << "the destructor gives it back once too";
}
