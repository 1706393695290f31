// WorldMatrix.cpp - scale · orientation · translation.

#include "graphics/WorldMatrix.h"

// Accumulates the product in a local, with part as scratch for each factor, and writes out only
// after the last multiplication.
D3DXMATRIX* BuildWorldMatrix(D3DXMATRIX* out, Scalable& scalable, Rotatable& rotatable,
                             Positionable& positionable) {
    D3DXMATRIX w, part;
    D3DXMatrixIdentity(&w);
    D3DXMatrixMultiply(&w, &w, scalable.GetScaleMatrix(&part));
    D3DXMatrixMultiply(&w, &w, rotatable.GetOrientation(&part));
    D3DXMatrixMultiply(&w, &w, positionable.GetTranslationMatrix(&part));
    *out = w;
    return out;
}
