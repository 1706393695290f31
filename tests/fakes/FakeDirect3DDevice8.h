// FakeDirect3DDevice8.h - fakes of IDirect3DDevice8.
//
// Direct3DDevice8Base: every method returns S_OK (or a harmless value) and
// does nothing. RecordingDirect3DDevice8: records every state, transform,
// light, texture and frame call in order, and makes memory-backed resources
// so that D3DX can load meshes and textures onto it.

#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/d3d8/d3d8.h"
#include "tests/fakes/FakeD3DResources.h"

namespace fakes {

// Provides two devices for code that draws through IDirect3DDevice8: a silent base that accepts
// calls, and a subclass that logs them. In the subclass an override passes its name and up to
// three integers to record, which appends to calls and returns S_OK; what doesn't fit in integers
// is kept in the last... fields and the light maps. Create methods hand out memory-backed fakes,
// or fail when a test sets a failure code. Methods that the subclass doesn't override leave no
// trace in the log.
class Direct3DDevice8Base : public IDirect3DDevice8 {
public:
    virtual ~Direct3DDevice8Base() = default;
    ULONG AddRef() override { return ++refs; }
    // Stops at zero and never deletes the device, so it can live on the stack or as a member of
    // another fake.
    ULONG Release() override { return refs > 0 ? --refs : 0; }
    HRESULT TestCooperativeLevel() override { return S_OK; }
    // 64 shifted left by 20 is 67108864 bytes, or 64 MB.
    UINT GetAvailableTextureMem() override { return 64u << 20; }
    HRESULT GetDeviceCaps(D3DCAPS8*) override { return S_OK; }
    BOOL ShowCursor(BOOL) override { return FALSE; }
    HRESULT Present(const RECT*, const RECT*, HWND, const RGNDATA*) override { return S_OK; }
    HRESULT CreateTexture(UINT, UINT, UINT, DWORD, D3DFORMAT, D3DPOOL, IDirect3DTexture8**) override { return S_OK; }
    HRESULT CreateVertexBuffer(UINT, DWORD, DWORD, D3DPOOL, IDirect3DVertexBuffer8**) override { return S_OK; }
    HRESULT CreateIndexBuffer(UINT, DWORD, D3DFORMAT, D3DPOOL, IDirect3DIndexBuffer8**) override { return S_OK; }
    HRESULT BeginScene() override { return S_OK; }
    HRESULT EndScene() override { return S_OK; }
    HRESULT Clear(DWORD, const D3DRECT*, DWORD, D3DCOLOR, float, DWORD) override { return S_OK; }
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE, const D3DMATRIX*) override { return S_OK; }
    // Like the other getters here, it reports success without writing to its output, so a caller
    // sees whatever the variable held before.
    HRESULT GetTransform(D3DTRANSFORMSTATETYPE, D3DMATRIX*) override { return S_OK; }
    HRESULT SetMaterial(const D3DMATERIAL8*) override { return S_OK; }
    HRESULT GetMaterial(D3DMATERIAL8*) override { return S_OK; }
    HRESULT SetLight(DWORD, const D3DLIGHT8*) override { return S_OK; }
    HRESULT GetLight(DWORD, D3DLIGHT8*) override { return S_OK; }
    HRESULT LightEnable(DWORD, BOOL) override { return S_OK; }
    HRESULT GetLightEnable(DWORD, BOOL*) override { return S_OK; }
    HRESULT SetRenderState(D3DRENDERSTATETYPE, DWORD) override { return S_OK; }
    HRESULT GetRenderState(D3DRENDERSTATETYPE, DWORD*) override { return S_OK; }
    HRESULT SetTexture(DWORD, IDirect3DTexture8*) override { return S_OK; }
    HRESULT GetTexture(DWORD, IDirect3DTexture8**) override { return S_OK; }
    HRESULT SetTextureStageState(DWORD, D3DTEXTURESTAGESTATETYPE, DWORD) override { return S_OK; }
    HRESULT GetTextureStageState(DWORD, D3DTEXTURESTAGESTATETYPE, DWORD*) override { return S_OK; }
    HRESULT SetVertexShader(DWORD) override { return S_OK; }
    HRESULT GetVertexShader(DWORD*) override { return S_OK; }
    HRESULT SetStreamSource(UINT, IDirect3DVertexBuffer8*, UINT) override { return S_OK; }
    HRESULT SetIndices(IDirect3DIndexBuffer8*, UINT) override { return S_OK; }
    HRESULT DrawPrimitive(D3DPRIMITIVETYPE, UINT, UINT) override { return S_OK; }
    HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE, UINT, UINT, UINT, UINT) override { return S_OK; }

    ULONG refs = 1;
};

// One recorded call: its name and up to three integer arguments (states,
// values, stages, indices, counts; pointers as their non-null flag).
struct DeviceCall {
    std::string name;
    // Arguments that a call doesn't have stay 0, so an expected DeviceCall may leave them out and
    // still compare equal.
    DWORD a = 0, b = 0, c = 0;
    bool operator==(const DeviceCall& o) const {
        return name == o.name && a == o.a && b == o.b && c == o.c;
    }
};

class RecordingDirect3DDevice8 : public Direct3DDevice8Base {
public:
    // Deliberately absent from the log: asking for the device's state leaves calls unchanged.
    HRESULT TestCooperativeLevel() override { return cooperativeLevel; }
    BOOL ShowCursor(BOOL show) override { return record("ShowCursor", show), FALSE; }
    HRESULT Present(const RECT* s, const RECT* d, HWND w, const RGNDATA* r) override {
        // The last argument packs two flags, window in bit 0 and region in bit 1, so 3 means that
        // both were given.
        return record("Present", s != nullptr, d != nullptr, (w != nullptr) | ((r != nullptr) << 1));
    }
    // The new texture starts with one reference, which belongs to the caller; the device keeps no
    // pointer to it. Usage and pool are neither recorded nor used.
    HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                          D3DPOOL pool, IDirect3DTexture8** texture) override {
        // Logged before the checks, so failed calls appear too, and with the level count as
        // requested: a 0 stays 0 in the log.
        record("CreateTexture", width, height, levels);
        if (!texture) return D3DERR_INVALIDCALL;
        if (failCreateTexture < 0) return failCreateTexture;
        // Zero asks for the full mip chain. The loop halves both sides, holding each at 1, until
        // both are 1: an 8 by 2 texture goes through 4 by 1 and 2 by 1 to 1 by 1, which makes 4
        // levels.
        if (levels == 0) {
            levels = 1;
            for (UINT w = width, h = height; w > 1 || h > 1; w = w > 1 ? w / 2 : 1, h = h > 1 ? h / 2 : 1) ++levels;
        }
        *texture = new FakeTexture(width, height, levels, format);
        return S_OK;
    }
    HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                               IDirect3DVertexBuffer8** buffer) override {
        record("CreateVertexBuffer", length, usage, fvf);
        if (!buffer) return D3DERR_INVALIDCALL;
        // Vertex and index buffers share this one failure code, so a test can't fail just one kind
        // with it.
        if (failCreateBuffer < 0) return failCreateBuffer;
        *buffer = new FakeVertexBuffer(length);
        return S_OK;
    }
    HRESULT CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                              IDirect3DIndexBuffer8** buffer) override {
        record("CreateIndexBuffer", length, usage, format);
        if (!buffer) return D3DERR_INVALIDCALL;
        if (failCreateBuffer < 0) return failCreateBuffer;
        *buffer = new FakeIndexBuffer(length);
        return S_OK;
    }
    HRESULT BeginScene() override { return record("BeginScene"); }
    HRESULT EndScene() override { return record("EndScene"); }
    HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                  DWORD stencil) override {
        // The depth is a float and has no place among the integer arguments, so only the latest
        // one is kept.
        lastClearDepth = z;
        // The third value packs the stencil from bit 0, the rectangle count from bit 8 and the
        // rectangle flag at bit 16. Stencil 1 with two rectangles gives 1 + 512 + 65536 = 66049.
        // The parts stay separate while stencil and count are below 256.
        return record("Clear", flags, color, stencil + (count << 8) + ((rects != nullptr) << 16));
    }
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override {
        // The log holds only the state number; the matrix itself is overwritten by the next
        // SetTransform, whatever state that one sets.
        if (matrix) lastTransform = *matrix;
        return record("SetTransform", state);
    }
    HRESULT SetMaterial(const D3DMATERIAL8* material) override {
        if (material) lastMaterial = *material;
        return record("SetMaterial");
    }
    HRESULT SetLight(DWORD index, const D3DLIGHT8* light) override {
        // Copied, so the caller's structure may go away. A null light is logged but leaves the
        // stored one as it was.
        if (light) lights[index] = *light;
        return record("SetLight", index);
    }
    HRESULT LightEnable(DWORD index, BOOL enable) override {
        lightEnabled[index] = enable;
        return record("LightEnable", index, enable);
    }
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override {
        return record("SetRenderState", state, value);
    }
    HRESULT SetTexture(DWORD stage, IDirect3DTexture8* texture) override {
        // Kept without AddRef, so it doesn't extend the texture's life. Comparing it is fine, but
        // it must not be dereferenced once the owner has released the texture.
        lastTexture = texture;
        return record("SetTexture", stage, texture != nullptr);
    }
    HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state, DWORD value) override {
        return record("SetTextureStageState", stage, state, value);
    }
    HRESULT SetVertexShader(DWORD fvf) override { return record("SetVertexShader", fvf); }
    HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer8* buffer, UINT stride) override {
        return record("SetStreamSource", stream, buffer != nullptr, stride);
    }
    HRESULT SetIndices(IDirect3DIndexBuffer8* buffer, UINT base) override {
        return record("SetIndices", buffer != nullptr, base);
    }
    HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, UINT start, UINT count) override {
        return record("DrawPrimitive", type, start, count);
    }
    HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, UINT minIndex, UINT vertexCount,
                                 UINT startIndex, UINT count) override {
        // Only three arguments fit, so minIndex and vertexCount are not recorded; b is the start
        // index and c the primitive count.
        return record("DrawIndexedPrimitive", type, startIndex, count);
    }

    // The calls of one name, in order.
    std::vector<DeviceCall> Named(const std::string& name) const {
        // Returns copies, so the result doesn't follow calls made later.
        std::vector<DeviceCall> out;
        for (const DeviceCall& c : calls)
            if (c.name == name) out.push_back(c);
        return out;
    }

    // Grows for the device's whole life; a test that cares about one phase can clear it first.
    std::vector<DeviceCall> calls;
    HRESULT cooperativeLevel = S_OK;
    HRESULT failCreateTexture = S_OK;  // < 0: CreateTexture fails with it
    HRESULT failCreateBuffer = S_OK;   // < 0: buffer creation fails with it
    D3DMATRIX lastTransform{};
    D3DMATERIAL8 lastMaterial{};
    IDirect3DTexture8* lastTexture = nullptr;
    float lastClearDepth = 0;
    // Indexing either map with an index that was never set inserts a zeroed entry; count or find
    // tells an unset light from a zero one.
    std::map<DWORD, D3DLIGHT8> lights;   // the last light set at each index
    std::map<DWORD, BOOL> lightEnabled;  // the last LightEnable at each index

private:
    // Returns S_OK so that an override can log and answer in one statement.
    HRESULT record(const char* name, DWORD a = 0, DWORD b = 0, DWORD c = 0) {
        calls.push_back(DeviceCall{name, a, b, c});
        return S_OK;
    }
};

}  // namespace fakes
