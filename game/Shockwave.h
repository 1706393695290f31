// Shockwave.h - the visible ring of a shockwave (game type 4). It never
// collides: Fire deals all of the weapon's damage when it fires.

#pragma once

#include <cstdint>

#include "graphics/Object3D.h"

class Timer;

class Shockwave : public Object3D {
public:
    Shockwave();
    ~Shockwave() override;

    void OnAdd() override;
    // Starts the ring's own timer; lifetime 500 ms.
    void Init() override;
    void Release() override;
    void Draw(Device3D* device, Graphics2D* drawer) override;
    void Update(float dt) override;

    int32_t shooterId = -1;    // read by nothing
    int32_t lightId = -1;
    uint32_t lifetime = 500;   // milliseconds
    Timer* timer = nullptr;    // owned
};
