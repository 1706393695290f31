// ScreenHelpers.h - from the world to window pixels, and the texture
// rectangle of one cell of a grid of pictures.

#pragma once

#include "graphics/Rect2D.h"
#include "platform/d3dx8/d3dx8math.h"

class Device3D;

// The point through the device's view and projection, then divided by its
// projected depth once more (so its z comes out 1), mapped to pixels of the
// device's size. depth, when given, receives the view-space depth.
void WorldToScreen(Device3D* device, D3DXVECTOR3 world, D3DXVECTOR3* out, float* depth = nullptr);

// Cells are numbered row by row from the top-left; a 1 x 1 grid is the whole
// texture, a negative index the first cell, an index past the grid a row
// below the texture (top >= 1).
void CellUV(int columns, int rows, int index, Rect2D* out);
