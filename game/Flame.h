// Flame.h - a flamethrower shot (game type 3): a growing, spinning flip-book
// sprite that burns for its lifetime or until it meets an asteroid.

#pragma once

#include <cstdint>

#include "graphics/Object3D.h"

class Timer;

class Flame : public Object3D {
public:
    Flame();
    ~Flame() override;

    void OnAdd() override;
    // Starts the flame's own timer; lifetime 1000 ms.
    void Init() override;
    void Release() override;
    void Collide(SceneObject* other) override;
    void Draw(Device3D* device, Graphics2D* drawer) override;
    void Update(float dt) override;

    float damage = 0.0f;
    int32_t shooterId = -1;
    int32_t lightId = -1;
    uint32_t lifetime = 1000;  // milliseconds
    Timer* timer = nullptr;    // owned: time since the flame was made
};
