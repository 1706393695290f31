// Hud.h - the flat overlay of the playing screen, in window pixels.

#pragma once

// Score and lives, the status panel with the energy and hull bars, the
// weapon panel with power pips and ammunition, and the on-screen message.
// Draws only while hudVisible is set; leaves stage 0 on point filtering.
void DrawHud();
// The frame rate and the free texture memory, in red.
void DrawStats();
