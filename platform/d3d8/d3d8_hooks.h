// d3d8_hooks.h - the layer's own switches beside Direct3D 8, for tests and
// benchmarks. Nothing here exists on Windows and the system's code calls
// none of it.

#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/d3d8/d3d8.h"

namespace platform::d3d8 {

// Makes Direct3DCreate8 return what the factory gives (a test's fake)
// instead of the OpenGL implementation; an empty function restores it.
using Direct3DFactory = std::function<IDirect3D8*()>;
void SetDirect3DFactory(Direct3DFactory factory);

// While set, every device's TestCooperativeLevel answers D3DERR_DEVICELOST.
void ForceDeviceLost(bool lost);

// Present's frame pacing (on by default); benchmarks switch it off.
void SetFramePacing(bool enabled);

// While set, the GL state shadow forwards every state to OpenGL even when
// it has not changed: a run with it must draw the same pictures.
void SetShadowBypass(bool bypass);

// While set, every draw uses the one general program, which reads each
// fixed-function choice as a uniform, instead of the program made for the
// draw's choices: a run with it must draw the same pictures.
void SetGeneralProgram(bool general);
// Programs the device has made for its draws' states so far (those GL
// refused not counted); 0 for a device that is not this layer's.
size_t MadeProgramCount(IDirect3DDevice8* device);
// While set, every device's program cache counts as full: states that have
// no program yet are drawn with the general one.
void ForceProgramCacheFull(bool full);
// The next count programs built (made for a state, or the general one) get
// a source GL does not compile, as on a driver that refuses them.
void ForceProgramRefusals(int count);

// Prints every OpenGL state call to standard error (off by default).
void SetGlCallLog(bool enabled);

// OpenGL calls that change state (enables, blend and depth functions,
// uniforms, texture bindings and parameters), counted since the last reset.
uint64_t GlStateCallCount();
void ResetGlStateCallCount();

// While set, devices created from then on draw into an off-screen back
// buffer that Present copies to the window (as they do when the window's
// buffers differ from the back buffer), so the frame Present showed stays
// readable. Otherwise a device draws straight into the window, and its
// back buffer can be read only until Present.
void SetOffScreenBackBuffer(bool offScreen);
// True when the device draws straight into the window.
bool DrawsIntoWindow(IDirect3DDevice8* device);

// The device's back buffer (what the next Present shows) as 0xAARRGGBB
// pixels, top row first. False for a device that is not this layer's.
bool ReadBackBuffer(IDirect3DDevice8* device, std::vector<uint32_t>& pixels, UINT& width,
                    UINT& height);

}  // namespace platform::d3d8
