// Bounded.h - the bounding-sphere radius of a placed thing, before scaling.
// Classes that scale override GetRadius to apply their largest scale factor.

#pragma once

class Bounded {
public:
    Bounded() : radius(0.0f) {}

    virtual float GetRadius() { return radius; }
    virtual void SetRadius(float r) { radius = r; }

protected:
    ~Bounded() = default;

    float radius;
};
