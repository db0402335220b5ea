// A small synthesiser for the game's music and effects: oscillators, instruments, effects and a
// WAV writer. Everything is deterministic.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

namespace art::synth {

constexpr int kRate = 44100;

using Mono = std::vector<float>;

inline size_t samplesFor(double seconds) {
  return static_cast<size_t>(seconds * kRate + 0.5);
}
double midiToHz(double note);

// A stereo buffer that sounds are mixed into.
struct Stereo {
  Mono l, r;
  explicit Stereo(double seconds = 0) : l(samplesFor(seconds)), r(samplesFor(seconds)) {}
  size_t size() const { return l.size(); }
  // Adds a mono sound at a time in seconds, with a gain and a pan from -1 (left) to 1 (right).
  void mix(const Mono& sound, double at, double gain, double pan = 0);
  void mix(const Stereo& other, double at, double gain);
};

// ADSR envelope value at time t for a note held for `hold` seconds.
double adsr(double t, double attack, double decay, double sustain, double release, double hold);

// Instruments. Each returns the note including its release tail.
Mono pluck(double hz, double seconds, double brightness, uint64_t seed);  // plucked string
Mono piano(double hz, double seconds, double velocity);                   // soft felt piano
Mono epiano(double hz, double seconds, double velocity);                  // bell-like FM keys
Mono bell(double hz, double seconds);                                     // inharmonic FM bell
Mono pad(double hz, double seconds, double cutoffHz, uint64_t seed);      // detuned saw pad
Mono bass(double hz, double seconds);                                     // round sine bass
Mono brass(double hz, double seconds, double velocity);                   // filtered saw swell
Mono square(double hz, double seconds, double velocity);                  // soft square lead

// Percussion.
Mono kick(double velocity);
Mono snare(double velocity, uint64_t seed);
Mono shaker(double velocity, uint64_t seed);
Mono noise(double seconds, uint64_t seed);

// Filters and effects, in place.
void lowpass(Mono& s, double cutoffHz);   // two-pole
void highpass(Mono& s, double cutoffHz);  // one-pole pair
void reverb(Stereo& s, double room, double damp, double wet);
void delay(Stereo& s, double seconds, double feedback, double wet);
void fadeIn(Mono& s, double seconds);
void fadeOut(Mono& s, double seconds, double floorGain = 0);
// Scales so that the loudest sample sits at the given level (0..1).
void normalize(Mono& s, double peak);
void normalize(Stereo& s, double peak);

// 16-bit PCM WAV writers.
bool writeWav(const QString& path, const Mono& mono);
bool writeWav(const QString& path, const Stereo& stereo);

}  // namespace art::synth
