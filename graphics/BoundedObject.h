// BoundedObject.h - a position and a bounding sphere: the base that bodies
// outside the scene (MovingObject, particle systems) share. Adds nothing;
// the derived class sets position and radius.

#pragma once

#include "graphics/Bounded.h"
#include "graphics/Positionable.h"

class BoundedObject : public Positionable, public Bounded {
public:
    BoundedObject() = default;

protected:
    ~BoundedObject() = default;
};
