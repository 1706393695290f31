// fake_game_device.h - a Device3D on the scripted Direct3D object of
// tests/fakes, installed as the game's device for one test.

#pragma once

#include <memory>

#include "game/GameGlobals.h"
#include "graphics/device3d.h"
#include "platform/d3d8/d3d8_hooks.h"
#include "tests/fakes/FakeDirect3D8.h"

class FakeGameDevice {
public:
    FakeGameDevice() : d3d(std::make_unique<fakes::FakeDirect3D8>()) {
        d3d->modes = {{800, 600, 60, D3DFMT_X8R8G8B8}};
        platform::d3d8::SetDirect3DFactory([this] { return d3d.get(); });
        device = std::make_unique<Device3D>(nullptr, false, 800.0f, 600.0f);
        engineSystems.device = device.get();
    }
    ~FakeGameDevice() {
        engineSystems.device = nullptr;
        device.reset();
        platform::d3d8::SetDirect3DFactory({});
    }
    Device3D* Get() const { return device.get(); }

private:
    std::unique_ptr<fakes::FakeDirect3D8> d3d;
    std::unique_ptr<Device3D> device;
};
