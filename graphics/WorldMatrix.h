// WorldMatrix.h - the world matrix of a body made of the spatial parts:
// identity · scale · orientation · translation, each from its part's
// virtual operation, so a vertex is scaled, then turned, then moved.

#pragma once

#include "graphics/Positionable.h"
#include "graphics/Rotatable.h"
#include "graphics/Scalable.h"

D3DXMATRIX* BuildWorldMatrix(D3DXMATRIX* out, Scalable& scalable, Rotatable& rotatable,
                             Positionable& positionable);
