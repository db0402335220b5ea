// The game's music and sound effects, composed and synthesised in code.
#pragma once

#include "synth.h"

namespace art {

constexpr double kTitleMusicSeconds = 32.0;  // the title screen restarts its music every 32 s
constexpr double kCampMusicSeconds = 51.2;

synth::Stereo titleMusic();  // melancholic but hopeful loop, A minor, 120 bpm
synth::Stereo campMusic();   // calm ambient loop by the fire, D major, 75 bpm

synth::Mono attackSound(int kind);  // 1..4: slash, punch, heavy blow, claws
synth::Mono victorySound();
synth::Mono defeatSound();
synth::Mono levelUpSound();
synth::Mono coinSound();
synth::Mono taskDoneSound();

}  // namespace art
