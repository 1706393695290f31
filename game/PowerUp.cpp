// PowerUp.cpp - the power-up pair, its rise, its collection and its making.

#include "game/PowerUp.h"

#include "AudioManager/source/AudioManager2.h"
#include "foundation/MathHelpers.h"
#include "game/GameGlobals.h"
#include "game/GameTypes.h"
#include "game/PlayField.h"
#include "game/PlayerShip.h"
#include "game/Resources.h"
#include "graphics/Material.h"
#include "graphics/Scene.h"
#include "graphics/mesh.h"

namespace {

// Makes, moves and redeems pairs of objects: a shell that holds the reward and a letter that shows
// it. SpawnPowerUp picks the reward at random and adds both to the scene. On each update the shell
// pulls the letter to its own position, and it kills both once out of bounds. On touching the
// ship, Collide applies the reward through ApplyPowerUp and then kills both. The letter has
// collectable set to false, which keeps it from doing any of this itself.
Mesh* meshOf(int32_t handle) { return meshManager ? meshManager->Get(handle) : nullptr; }

// An upgrade instead of ammunition, one time in four while the level is
// below 3; the draw is made either way.
bool upgradeDrawn(int32_t level) {
    // Drawn ahead of the level test, so the count of random numbers used does not depend on the
    // level. A draw of 0.2 upgrades at level 2 but not at level 3.
    float draw = RandomFloat(1.0f);
    return draw < 0.25f && level < 3;
}

}  // namespace

PowerUp::PowerUp() { InitDefaults(); }

PowerUp::~PowerUp() { Destroy(); }

void PowerUp::Init() {
    // Qualified because a bare kind would overwrite the reward number and leave the base field
    // unset.
    SceneObject::kind = kObject3D;
    gameType = kGameTypePowerUp;
    updatable = true;
    visible = true;
    collidable = true;
    active = true;
    collectable = true;
    attachment = nullptr;
    Reset();
}

void PowerUp::Draw(Device3D* device, Graphics2D* drawer) { Render(device, drawer); }

void PowerUp::Update(float dt) {
    Integrate(dt);
    // A rising power-up rises ever faster.
    velocity.y += velocity.y * dt;
    // The letter also integrates its own motion; copying the position keeps it centred in the
    // shell.
    if (collectable && attachment) attachment->StorePosition(position.x, position.y, position.z);
    if (collectable && IsOutOfBounds(this)) {
        Kill();
        if (attachment) attachment->Kill();
    }
}

void PowerUp::Collide(SceneObject* other) {
    if (other->GetGameType() != kGameTypePlayerShip || !collectable) return;
    PlayerShip* ship = dynamic_cast<PlayerShip*>(other);
    if (!ship) return;
    ApplyPowerUp(this, ship);
    Kill();
    if (attachment) attachment->Kill();
}

void SpawnPowerUp(Object3D* asteroid, PlayerShip* shooter) {
    if (!(RandomFloat(100.0f) < 10.0f)) return;

    D3DXVECTOR3 position, velocity, heading;
    asteroid->GetPosition(&position);
    asteroid->GetVelocity(&velocity);
    D3DXVec3Normalize(&heading, &velocity);
    // Set after normalising, so the upward speed starts the same whatever the asteroid's speed;
    // Update grows it to about 0.8 after one second.
    heading.y = 0.3f;

    PowerUp* letter = new PowerUp();
    letter->collectable = false;
    letter->SetPositionVector(position);
    letter->SetName("PowerUp Letter");
    letter->SetRenderMode(gradientMode);
    if (litMaterial) letter->SetMaterial(*litMaterial);
    letter->SetRadius(10.0f);
    letter->SetAngularVelocity(-1.0f, -1.0f, -1.0f);
    letter->SetScaleUniform(2.0f);
    letter->StoreVelocity(heading.x, heading.y, heading.z);

    PowerUp* shell = new PowerUp();
    shell->SetPositionVector(position);
    shell->StoreVelocity(heading.x, heading.y, heading.z);
    shell->SetAngularVelocity(1.0f, 1.0f, 1.0f);
    shell->SetName("PowerUp Shell");
    shell->SetMesh(meshOf(meshShield));
    shell->SetRenderMode(shieldMode);
    if (notLitMaterial) shell->SetMaterial(*notLitMaterial);
    shell->attachment = letter;
    shell->SetRadius(30.0f);
    shell->SetScaleUniform(0.3f);

    // Every band that holds k applies, so a later band overrides an earlier
    // one where they overlap (and keeps its shell's upgrade look).
    float k = RandomFloat(55.0f);
    // Neighbouring bands overlap slightly: k = 5.05 passes this test and the next, and ends as
    // kind 5 with the second letter.
    if (k > -0.1f && k < 5.1f) {
        letter->SetMesh(meshOf(meshLetterX));
        shell->kind = 7;
    }
    if (k > 5.0f && k < 10.1f) {
        letter->SetMesh(meshOf(meshLetterB));
        shell->kind = 5;
        if (upgradeDrawn(shooter->powerLevel[3])) shell->kind = 6, shell->SetRenderMode(shield3Mode);
    }
    if (k > 10.0f && k < 25.1f) {
        letter->SetMesh(meshOf(meshLetterS));
        shell->kind = 3;
        if (upgradeDrawn(shooter->powerLevel[2])) shell->kind = 4, shell->SetRenderMode(shield3Mode);
    }
    if (k > 25.0f && k < 50.1f) {
        letter->SetMesh(meshOf(meshLetterF));
        shell->kind = 0;
        // With k = 30 and level 1, a draw of 0.1 makes this kind 1, an upgrade; a draw of 0.5
        // leaves kind 0, ammunition.
        if (upgradeDrawn(shooter->powerLevel[1])) shell->kind = 1, shell->SetRenderMode(shield3Mode);
    }
    if (k > 50.0f && k < 55.1f) {
        // No draw and no level limit in this band: it gives a laser upgrade each time.
        letter->SetMesh(meshOf(meshLetterL));
        shell->kind = 2;
        shell->SetRenderMode(shield3Mode);
    }

    // A scene too full for the pair takes neither: a lone letter would
    // never be removed, a lone shell would carry nothing.
    Scene* owner = asteroid->GetScene() ? asteroid->GetScene() : scene;
    int letterId = -1, shellId = -1;
    if (owner) owner->Add(letterId, letter);
    // This also covers a null owner: letterId is then still -1, so the call through owner below is
    // not reached.
    if (letterId < 0) {
        delete letter;
        delete shell;
        return;
    }
    owner->Add(shellId, shell);
    if (shellId < 0) {
        delete shell;
        // The letter is already in the scene, so it is killed rather than deleted; the shell never
        // got in.
        letter->Kill();
    }
}

void ApplyPowerUp(PowerUp* shell, PlayerShip* ship) {
    int32_t clip;
    switch (shell->kind) {
        case 0: ship->ammo[1] += 100, clip = soundAmmoUp; break;
        case 1: ship->powerLevel[1] += 1, clip = soundPowerUp; break;
        case 2: ship->powerLevel[0] += 1, clip = soundPowerUp; break;
        case 3: ship->ammo[2] += 100, clip = soundAmmoUp; break;
        case 4: ship->powerLevel[2] += 1, clip = soundPowerUp; break;
        case 5: ship->ammo[3] += 1, clip = soundAmmoUp; break;
        case 6: ship->powerLevel[3] += 1, clip = soundPowerUp; break;
        case 7: ship->lives += 1, clip = soundExtraLife; break;
        // An unknown kind leaves clip unset, so it must return before the sound code.
        default: return;
    }
    if (engineSystems.audio) {
        engineSystems.audio->Play(clip);
        engineSystems.audio->Play(clip);
    }
}
