// Render.h - the drawing steps of a playing frame (Game::OnRender). The
// camera hangs above the middle of the field looking straight down; only
// the shake moves it.

#pragma once

class Device3D;
class Graphics2D;
class PlayerShip;

// Aims the scene's camera at the field, shows or hides the ship by the
// dying state and writes this frame's shake offset.
void SetupCamera();
// The level's background picture, a screen-wide square shifted by the shake.
void DrawBackground(Device3D* device, Graphics2D* drawer);
// The ship's own light (blue while the shield is on, out of range while it
// is off) and, with the shield on, its two shells.
void DrawShield(Device3D* device, PlayerShip* ship);
// The flames behind the ship in frames in which it thrusts.
void DrawThrusterFlames(Device3D* device, PlayerShip* ship);
// Every laser and spread bullet in the scene; the scene itself never draws
// them. Uses the blend mode the caller set.
void DrawBullets();
