// FakeDevice.h - a Device3D whose Direct3D device is the recording fake, for
// checking the exact device traffic of the scene engine.

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "graphics/device3d.h"
#include "platform/d3d8/d3d8_hooks.h"
#include "tests/fakes/FakeDirect3D8.h"

struct FakeDevice {
    FakeDevice() {
        platform::d3d8::SetDirect3DFactory([this] { return &d3d; });
        device = std::make_unique<Device3D>(nullptr, false, 800.0f, 600.0f);
        platform::d3d8::SetDirect3DFactory(nullptr);
        d3d.device.calls.clear();
    }
    ~FakeDevice() { device.reset(); }

    std::vector<fakes::DeviceCall>& calls() { return d3d.device.calls; }
    // The calls of one name, in order.
    std::vector<fakes::DeviceCall> named(const std::string& name) { return d3d.device.Named(name); }

    fakes::FakeDirect3D8 d3d;
    std::unique_ptr<Device3D> device;
};
