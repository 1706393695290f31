// device_fixture.h - a Device3D on the scripted Direct3D object and its
// recording device (tests/fakes), installed through Direct3DCreate8's
// factory hook.

#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "graphics/device3d.h"
#include "platform/d3d8/d3d8_hooks.h"
#include "tests/fakes/FakeDirect3D8.h"

class FakeDeviceTest : public ::testing::Test {
protected:
    // A handle that only the scripted Direct3D object sees: it is compared,
    // never used as a window.
    inline static const HWND kWindow = reinterpret_cast<HWND>(uintptr_t{0x51a7});

    void SetUp() override {
        d3d = std::make_unique<fakes::FakeDirect3D8>();
        d3d->modes = {{800, 600, 60, D3DFMT_X8R8G8B8}};
        platform::d3d8::SetDirect3DFactory([this] { return d3d.get(); });
    }
    void TearDown() override { platform::d3d8::SetDirect3DFactory({}); }

    // A windowed 800 x 600 Device3D on kWindow with its recording device,
    // calls cleared.
    std::unique_ptr<Device3D> MakeDevice(bool fullScreen = false, float w = 800, float h = 600) {
        auto device = std::make_unique<Device3D>(kWindow, fullScreen, w, h);
        d3d->device.calls.clear();
        return device;
    }

    fakes::RecordingDirect3DDevice8& Recorded() { return d3d->device; }
    std::vector<fakes::DeviceCall>& Calls() { return d3d->device.calls; }

    std::unique_ptr<fakes::FakeDirect3D8> d3d;
};

inline fakes::DeviceCall RS(D3DRENDERSTATETYPE state, DWORD value) {
    return {"SetRenderState", DWORD(state), value, 0};
}
inline fakes::DeviceCall TSS(DWORD stage, D3DTEXTURESTAGESTATETYPE state, DWORD value) {
    return {"SetTextureStageState", stage, DWORD(state), value};
}

inline void PrintTo(const fakes::DeviceCall& c, std::ostream* os) {
    *os << c.name << "(" << c.a << ", " << c.b << ", " << c.c << ")";
}
