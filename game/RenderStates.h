// RenderStates.h - the opaque baseline of render states that the sprite
// and shield passes start from.

#pragma once

class Device3D;

// Culling counter-clockwise, no blending, no lighting, depth test and
// writes on, blend one/zero, both stages on coordinate set 0, stage 0
// modulating, stage 1 off, no textures.
void ResetRenderStates(Device3D* device);
