// ScreenHelpers.cpp - WorldToScreen and CellUV.

#include "graphics/ScreenHelpers.h"

#include "graphics/device3d.h"

void WorldToScreen(Device3D* device, D3DXVECTOR3 world, D3DXVECTOR3* out, float* depth) {
    if (!device || !out) return;
    const float w = device->GetWidth();
    const float h = device->GetHeight();

    D3DXMATRIX projection;
    D3DXMatrixIdentity(&projection);
    if (IDirect3DDevice8* d3d = device->GetD3DDevice()) d3d->GetTransform(D3DTS_PROJECTION, &projection);
    D3DXMATRIX view;
    device->GetView(&view);

    D3DXVECTOR3 p;
    D3DXVec3TransformCoord(&p, &world, &view);
    if (depth) *depth = p.z;
    D3DXVec3TransformCoord(&p, &p, &projection);
    // Divided by its own projected depth: x and y a second time, z becomes 1.
    const float z = p.z;
    p.x /= z;
    p.y /= z;
    p.z /= z;

    out->x = w / 2.0f * p.x + w / 2.0f;
    out->y = h / 2.0f - h / 2.0f * p.y;
    out->z = p.z;
}

void CellUV(int columns, int rows, int index, Rect2D* out) {
    if (!out) return;
    if (columns == 1 && rows == 1) {
        *out = Rect2D{0.0f, 1.0f, 0.0f, 1.0f};
        return;
    }
    // A grid without columns or rows has no cells: the whole texture, rather
    // than an endless walk or a division by zero.
    if (columns < 1 || rows < 1) {
        *out = Rect2D{0.0f, 1.0f, 0.0f, 1.0f};
        return;
    }
    int row = 0;
    if (index > columns - 1) {
        row = index / columns;
        index -= row * columns;
    }
    const int column = index > 0 ? index : 0;
    const float cellHeight = 1.0f / rows;
    const float cellWidth = 1.0f / columns;
    out->top = row * cellHeight;
    out->bottom = out->top + cellHeight;
    out->left = column * cellWidth;
    out->right = out->left + cellWidth;
}
