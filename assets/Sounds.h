// Sounds.h - the game's thirteen clips under audio/, synthesized.
// Looped clips (shield, thrust, flamethrower, the music) end exactly where
// they begin, so they loop without a click.

#pragma once

#include "assets/Output.h"
#include "assets/Synth.h"

void MakeSoundEffects(Output& out);
// music_intro.wav: a loopable stereo piece of 24 seconds.
void MakeMusic(Output& out);
// The interleaved stereo music, for its writer and its tests.
Samples ComposeMusic();
