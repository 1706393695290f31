// FakeDeviceTest.h - a Device3D over a recording fake device that also keeps
// its transforms and records every vertex-buffer lock, for the tests that
// check exact device traffic.

#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "graphics/ParticleManager.h"
#include "graphics/device3d.h"
#include "platform/d3d8/d3d8_hooks.h"
#include "tests/fakes/FakeDirect3D8.h"

namespace g2dtest {

// One Lock of a recording vertex buffer.
struct LockCall {
    UINT offset, size;
    DWORD flags;
};

class RecordingVertexBuffer : public fakes::FakeVertexBuffer {
public:
    explicit RecordingVertexBuffer(UINT length) : fakes::FakeVertexBuffer(length) {}
    HRESULT Lock(UINT offset, UINT size, BYTE** data, DWORD flags) override {
        locks.push_back(LockCall{offset, size, flags});
        if (failLocks) return D3DERR_INVALIDCALL;
        return fakes::FakeVertexBuffer::Lock(offset, size, data, flags);
    }
    HRESULT Unlock() override {
        ++unlocks;
        return D3D_OK;
    }
    std::vector<LockCall> locks;
    int unlocks = 0;
    bool failLocks = false;
};

// Keeps every transform (GetTransform gives back what was set) and hands out
// recording vertex buffers it remembers.
class TestDevice : public fakes::RecordingDirect3DDevice8 {
public:
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override {
        if (matrix) transforms[state] = *matrix;
        return fakes::RecordingDirect3DDevice8::SetTransform(state, matrix);
    }
    HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) override {
        auto found = transforms.find(state);
        if (!matrix) return D3DERR_INVALIDCALL;
        if (found == transforms.end()) {
            D3DXMatrixIdentity(static_cast<D3DXMATRIX*>(matrix));
        } else {
            *matrix = found->second;
        }
        return D3D_OK;
    }
    HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                               IDirect3DVertexBuffer8** buffer) override {
        calls.push_back(fakes::DeviceCall{"CreateVertexBuffer", length, usage, fvf});
        lastPool = pool;
        if (!buffer) return D3DERR_INVALIDCALL;
        if (failCreateBuffer < 0) return failCreateBuffer;
        auto* created = new RecordingVertexBuffer(length);
        buffers.push_back(created);
        *buffer = created;
        return S_OK;
    }
    // The last buffer made (still alive while its owner holds it).
    RecordingVertexBuffer* LastBuffer() { return buffers.empty() ? nullptr : buffers.back(); }

    std::map<DWORD, D3DMATRIX> transforms;
    std::vector<RecordingVertexBuffer*> buffers;
    D3DPOOL lastPool = D3DPOOL_MANAGED;
};

class TestDirect3D : public fakes::FakeDirect3D8 {
public:
    HRESULT CreateDevice(UINT, D3DDEVTYPE, HWND, DWORD, D3DPRESENT_PARAMETERS*,
                         IDirect3DDevice8** out) override {
        ++createCount;
        if (out) {
            testDevice.AddRef();
            *out = &testDevice;
        }
        return S_OK;
    }
    TestDevice testDevice;
};

// A fresh 800 x 600 windowed Device3D on the fake per test; the calls made
// while it was created are dropped.
class FakeDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        d3d = std::make_unique<TestDirect3D>();
        TestDirect3D* raw = d3d.get();
        platform::d3d8::SetDirect3DFactory([raw]() {
            raw->AddRef();
            return static_cast<IDirect3D8*>(raw);
        });
        device = std::make_unique<Device3D>(nullptr, false, 800.0f, 600.0f);
        platform::d3d8::SetDirect3DFactory(nullptr);
        fake().calls.clear();
    }
    void TearDown() override {
        device.reset();
        platform::d3d8::SetDirect3DFactory(nullptr);
    }
    TestDevice& fake() { return d3d->testDevice; }

    std::unique_ptr<TestDirect3D> d3d;
    std::unique_ptr<Device3D> device;
};

// A game-sized particle manager (512 slots) on the fake device.
class ManagerFixture : public FakeDeviceTest {
protected:
    void SetUp() override {
        FakeDeviceTest::SetUp();
        manager = std::make_unique<ParticleManager>(512);
        manager->SetDevice(device.get());
    }
    void TearDown() override {
        manager.reset();
        FakeDeviceTest::TearDown();
    }
    std::unique_ptr<ParticleManager> manager;
};

}  // namespace g2dtest
