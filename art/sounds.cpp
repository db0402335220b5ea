/*
 * Composes the two looping music pieces and the short sound effects from the synth voices. Each
 * music function lays notes bar by bar onto a mix bus and a separate lead bus, echoes only the
 * lead, then merges the two and adds reverb. It then folds the ringing tail back onto the start
 * with wrapTail, fades the end and normalises. Each effect builds a mono buffer with the growing
 * add helper, may pass it through withRoom, and ends in finish, which fixes the length, trims
 * rumble, fades and normalises. Every random part takes a fixed seed.
 */
#include "sounds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "rng.h"

namespace art {

using namespace synth;

namespace {

// A chord as MIDI note numbers: a low bass note and three upper tones, which feed the pads,
// arpeggios and harp figures.
struct Chord {
  int bass;
  std::array<int, 3> tones;
};

// One melody note: its start in beats from the bar's start, its MIDI pitch and its length in
// beats, all turned into seconds with the piece's kBeat.
struct Note {
  double beat;  // from the start of the bar
  int midi;
  double beats;
};

using Bar = std::vector<Note>;

// Folds what rings past the loop's end back onto its start, so the loop restarts seamlessly.
void wrapTail(Stereo& s, double loopSeconds) {
  // Sample n + i is added onto sample i, so with the 32 s title loop a reverb tail still sounding
  // at 33 s lands at 1 s and rings on after the restart; the buffers end exactly one loop long.
  const size_t n = samplesFor(loopSeconds);
  for (size_t i = n; i < s.size(); ++i) {
    s.l[i - n] += s.l[i];
    s.r[i - n] += s.r[i];
  }
  s.l.resize(n);
  s.r.resize(n);
}

// A 25 Hz high-pass on each channel strips any offset and slow drift before the loop is folded and
// normalised.
void removeDc(Stereo& s) {
  highpass(s.l, 25);
  highpass(s.r, 25);
}

}  // namespace

Stereo titleMusic() {
  // At 0.5 s per beat the tempo is 120 bpm and a bar lasts 2 s, so the 16 bars fill exactly
  // kTitleMusicSeconds (32 s).
  constexpr double kBeat = 0.5, kBar = 4 * kBeat;
  // MIDI 45 is A2 (110 Hz through midiToHz); F keeps Am's upper tones over a different bass note.
  const Chord am{45, {57, 60, 64}}, f{41, {57, 60, 64}}, c{48, {55, 60, 64}}, g{43, {55, 59, 62}};
  // The four-chord cycle runs four times, except bars 9..12, which start on F and end on Am.
  const std::array<Chord, 16> chords{am, f, c, g, am, f, c, g, f, c, g, am, am, f, c, g};
  // The tune enters in bar 5; bars 9..12 climb higher, bars 13..16 bring it home.
  const std::array<Bar, 16> melody{
      Bar{},
      Bar{},
      Bar{{2, 76, 1}, {3, 74, 1}},
      Bar{{0, 71, 2}, {2, 74, 1.5}},
      Bar{{0, 76, 1.5}, {1.5, 72, 0.5}, {2, 74, 0.5}, {2.5, 76, 1}, {3.5, 69, 0.5}},
      Bar{{0, 77, 1}, {1, 76, 0.5}, {1.5, 74, 0.5}, {2, 72, 2}},
      Bar{{0, 76, 1}, {1, 79, 0.5}, {1.5, 76, 0.5}, {2, 74, 1.5}, {3.5, 72, 0.5}},
      Bar{{0, 74, 1.5}, {1.5, 71, 0.5}, {2, 67, 2}},
      Bar{{0, 81, 1.5}, {1.5, 79, 0.5}, {2, 77, 1}, {3, 76, 1}},
      Bar{{0, 76, 1.5}, {1.5, 74, 0.5}, {2, 72, 1}, {3, 79, 1}},
      Bar{{0, 79, 1}, {1, 81, 0.5}, {1.5, 83, 0.5}, {2, 86, 1.5}, {3.5, 83, 0.5}},
      Bar{{0, 84, 2}, {2, 83, 0.5}, {2.5, 81, 1.5}},
      Bar{{0, 76, 1.5}, {1.5, 74, 0.5}, {2, 72, 1}, {3, 76, 1}},
      Bar{{0, 77, 1}, {1, 81, 1}, {2, 79, 1}, {3, 77, 1}},
      Bar{{0, 76, 1.5}, {1.5, 72, 0.5}, {2, 74, 1}, {3, 76, 1}},
      Bar{{0, 74, 3}},
  };

  // Both buses run 5 s past the loop so pad releases, echoes and reverb have room to ring before
  // wrapTail folds them back.
  Stereo mixBus(kTitleMusicSeconds + 5);
  Stereo leadBus(kTitleMusicSeconds + 5);
  // Incremented after every seeded voice, so each pad, pluck, snare and shaker gets its own noise.
  uint64_t seed = 1;
  for (size_t bar = 0; bar < chords.size(); ++bar) {
    const double t0 = bar * kBar;
    const Chord& ch = chords[bar];
    // Bar index 4 is the fifth bar: from there on, bass and drums play and the arpeggio drops from
    // 1.25 to 0.75 of its level to make room for them.
    const bool full = bar >= 4;
    // Warm pad under everything.
    for (size_t k = 0; k < ch.tones.size(); ++k)
      mixBus.mix(pad(midiToHz(ch.tones[k]), kBar, 1500, seed++), t0, 0.16, -0.5 + 0.5 * k);
    // Plucked arpeggio in eighths.
    const std::array<int, 8> arp{ch.bass + 12,     ch.tones[0], ch.tones[1], ch.tones[2],
                                 ch.tones[0] + 12, ch.tones[2], ch.tones[1], ch.tones[0]};
    // Eight eighth notes 0.25 s apart, each ringing for 1.6 beats so they overlap; pans cycle
    // through -0.35, -0.25 and -0.15, keeping the plucks left of the lead.
    for (size_t i = 0; i < arp.size(); ++i) {
      // Notes 0 and 4, on beats 1 and 3, are accented at 1.0 against 0.7; the first note of a full
      // bar plays at 0.34 × 0.75 ≈ 0.26.
      const double vel = (i % 4 == 0 ? 1.0 : 0.7) * (full ? 0.75 : 1.25);
      mixBus.mix(pluck(midiToHz(arp[i]), kBeat * 1.6, 0.55, seed++), t0 + i * kBeat / 2, 0.34 * vel,
                 -0.35 + 0.1 * (i % 3));
    }
    // The tune, on a soft piano doubled by a quiet pluck an octave up.
    for (const Note& n : melody[bar]) {
      // The lead goes on its own bus so the later echo touches only the tune.
      const double at = t0 + n.beat * kBeat;
      leadBus.mix(piano(midiToHz(n.midi), n.beats * kBeat, 0.85), at, 0.62, 0.15);
      leadBus.mix(pluck(midiToHz(n.midi + 12), n.beats * kBeat, 0.4, seed++), at, 0.08, 0.3);
    }
    // The first four bars carry only the pads, the arpeggio and the tune's pickup notes.
    if (!full) continue;
    // Bass and soft drums from bar 5; the last bar thins out towards the loop point.
    const bool last = bar == chords.size() - 1;
    // Bass on beat 1, held for 2.5 beats, then a shorter push just after beat 3.
    mixBus.mix(bass(midiToHz(ch.bass), kBeat * 2.5), t0, 0.5);
    mixBus.mix(bass(midiToHz(ch.bass), kBeat * 1.2), t0 + 2.5 * kBeat, 0.42);
    // Kick on beats 1 and 3, with the second kick dropped in the last bar; snares on beats 2 and 4
    // join only from bar index 8.
    mixBus.mix(kick(1.0), t0, 0.55);
    if (!last) mixBus.mix(kick(0.8), t0 + 2 * kBeat, 0.5);
    if (bar >= 8 && !last) {
      mixBus.mix(snare(0.5, seed++), t0 + kBeat, 0.22, 0.1);
      mixBus.mix(snare(0.55, seed++), t0 + 3 * kBeat, 0.24, 0.1);
    }
    // Eighth-note shaker with softer off-beats; in the last bar only the first half plays.
    for (int i = 0; i < 8; ++i) {
      if (last && i >= 4) break;
      mixBus.mix(shaker(i % 2 ? 0.6 : 1.0, seed++), t0 + i * kBeat / 2, 0.18, 0.45);
    }
  }
  // A 0.75 s echo on the lead, which then joins the mix before the reverb, so the echoes are
  // reverberated too.
  delay(leadBus, kBeat * 1.5, 0.28, 0.22);
  mixBus.mix(leadBus, 0, 1.0);
  reverb(mixBus, 0.78, 0.5, 0.4);
  removeDc(mixBus);
  // Folding comes after the reverb so the room sound is carried over, and before the fade so the
  // 1.5 s dip to 0.3 gain sits on the last seconds of the 32 s loop.
  wrapTail(mixBus, kTitleMusicSeconds);
  fadeOut(mixBus.l, 1.5, 0.3);
  fadeOut(mixBus.r, 1.5, 0.3);
  normalize(mixBus, 0.85);
  return mixBus;
}

Stereo campMusic() {
  // Beats of 0.8 s give 75 bpm and 3.2 s bars, and 16 bars make exactly kCampMusicSeconds (51.2
  // s).
  constexpr double kBeat = 0.8, kBar = 4 * kBeat;
  const Chord d{38, {61, 64, 66}}, bm{35, {57, 62, 66}}, g{31, {59, 62, 66}}, a{33, {57, 62, 64}};
  const std::array<Chord, 16> chords{d, bm, g, a, d, bm, g, a, d, bm, g, a, d, bm, g, a};
  const std::array<Bar, 16> melody{
      Bar{},
      Bar{},
      Bar{{2, 81, 2}},
      Bar{{1, 78, 3}},
      Bar{{0, 78, 2}, {2, 81, 1}, {3, 76, 1}},
      Bar{{0, 74, 3}, {3, 71, 1}},
      Bar{{0, 74, 1}, {1, 76, 1}, {2, 78, 2}},
      Bar{{0, 76, 4}},
      Bar{{0, 81, 2}, {2, 78, 1}, {3, 86, 1}},
      Bar{{0, 85, 2}, {2, 83, 2}},
      Bar{{0, 79, 1.5}, {1.5, 78, 0.5}, {2, 76, 2}},
      Bar{{0, 69, 2}, {2, 73, 2}},
      Bar{{0, 78, 2}, {2, 81, 2}},
      Bar{{0, 74, 4}},
      Bar{{1, 71, 1}, {2, 74, 2}},
      Bar{{0, 76, 3}},
  };

  Stereo mixBus(kCampMusicSeconds + 6);
  Stereo leadBus(kCampMusicSeconds + 6);
  // A different seed base from the title piece, so the voices both pieces share get different
  // noise.
  uint64_t seed = 500;
  for (size_t bar = 0; bar < chords.size(); ++bar) {
    const double t0 = bar * kBar;
    const Chord& ch = chords[bar];
    // The three chord tones are spread left, centre and right at pans -0.6, 0 and 0.6, through a
    // dull 900 Hz pad filter.
    for (size_t k = 0; k < ch.tones.size(); ++k)
      mixBus.mix(pad(midiToHz(ch.tones[k]), kBar, 900, seed++), t0, 0.2, -0.6 + 0.6 * k);
    // An octave above the bass note, sounded by a darker pad and by a sine bass held for 95% of
    // the bar.
    mixBus.mix(pad(midiToHz(ch.bass + 12), kBar, 500, seed++), t0, 0.16);
    mixBus.mix(bass(midiToHz(ch.bass + 12), kBar * 0.95), t0, 0.3);
    // A few slow harp notes rising through the chord.
    if (bar >= 2) {
      // The first two tones drop an octave so the figure climbs: for D, the notes are 49, 52 and
      // 66, entering on beats 0, 1.25 and 2.5.
      const std::array<int, 3> up{ch.tones[0] - 12, ch.tones[1] - 12, ch.tones[2]};
      for (size_t i = 0; i < up.size(); ++i)
        mixBus.mix(pluck(midiToHz(up[i]), kBeat * 2.5, 0.35, seed++), t0 + (i * 1.25) * kBeat, 0.2,
                   -0.3 + 0.3 * i);
    }
    for (const Note& n : melody[bar]) {
      const double at = t0 + n.beat * kBeat;
      // Electric piano lead with a faint bell an octave up, the two panned slightly apart.
      leadBus.mix(epiano(midiToHz(n.midi), n.beats * kBeat, 0.7), at, 0.5, 0.1);
      leadBus.mix(bell(midiToHz(n.midi + 12), 1.6), at, 0.06, -0.2);
    }
  }
  // Echoes 1.2 s after each note, with more feedback than in the title piece.
  delay(leadBus, kBeat * 1.5, 0.35, 0.3);
  mixBus.mix(leadBus, 0, 1.0);
  reverb(mixBus, 0.9, 0.6, 0.55);

  // Night wind over the wasteland, and the camp fire crackling.
  Rng rng(77);
  // Two independent wind noises, seeded 900 and 901, go to the left and right channels so the wind
  // fills the width.
  for (int side = 0; side < 2; ++side) {
    Mono wind = noise(kCampMusicSeconds + 6, 900 + side);
    // Keeps roughly the 120..520 Hz band, a dull rush.
    lowpass(wind, 520);
    highpass(wind, 120);
    // Gusts: a slow envelope, computed every 256 samples and interpolated.
    double g0 = 0, g1 = 0;
    for (size_t i = 0; i < wind.size(); ++i) {
      // Every 256 samples the old target becomes the start, and a new target is read one block
      // ahead from the fbm field; time is divided by 3.5 to slow the gusts, and the side offset
      // keeps the two channels' gusts apart.
      if (i % 256 == 0) {
        g0 = g1;
        g1 = 0.35 + 0.65 * fbm((i + 256.0) / kRate / 3.5, side * 7.0, 3, 31);
        // On the first block both ends take the same value, so the wind does not swell up from
        // silence.
        if (i == 0) g0 = g1;
      }
      // A linear ramp between the block's two gust levels: halfway through a block going from 0.5
      // to 0.7, the gain is 0.6.
      wind[i] *= static_cast<float>(g0 + (g1 - g0) * static_cast<double>(i % 256) / 256.0);
    }
    // Wind is added after the reverb, so it stays dry, and it goes straight onto one channel at
    // half gain with no pan law.
    Mono& out = side ? mixBus.r : mixBus.l;
    for (size_t i = 0; i < out.size(); ++i) out[i] += wind[i] * 0.5f;
  }
  // Fire pops at random gaps of 0.05 to 0.5 s across the whole loop, with the gaps drawn from Rng
  // seeded 77.
  for (double t = 0.2; t < kCampMusicSeconds; t += rng.range(0.05, 0.5)) {
    // Each pop is a 3 to 12 ms noise burst, high-passed into a click, faded over its full length
    // and panned mostly left (-0.5 to 0.1).
    Mono pop = noise(rng.range(0.003, 0.012), rng.next());
    highpass(pop, 1500);
    fadeOut(pop, static_cast<double>(pop.size()) / kRate);
    mixBus.mix(pop, t, rng.range(0.02, 0.09), rng.range(-0.5, 0.1));
  }

  // The same finishing chain as the title piece, with a 2 s dip to 0.4 gain at the loop's end and
  // a peak of 0.8.
  removeDc(mixBus);
  wrapTail(mixBus, kCampMusicSeconds);
  fadeOut(mixBus.l, 2.0, 0.4);
  fadeOut(mixBus.r, 2.0, 0.4);
  normalize(mixBus, 0.8);
  return mixBus;
}

namespace {
// Band-pass noise whose centre glides from f0 to f1: a swish.
Mono swish(double seconds, double f0, double f1, uint64_t seed) {
  // Noise through a state-variable filter whose band-pass output is kept; the damping of 0.6 gives
  // a broad band.
  Mono n = noise(seconds, seed);
  Mono out(n.size());
  double low = 0, band = 0;
  for (size_t i = 0; i < n.size(); ++i) {
    const double u = static_cast<double>(i) / n.size();
    // Exponential glide: at u = 0.5, going from 700 to 5200 Hz, the centre is 700 × √(5200/700) ≈
    // 1908 Hz.
    const double f = f0 * std::pow(f1 / f0, u);
    const double k = 2 * std::sin(std::numbers::pi * f / kRate);
    // State-variable filter.
    const double high = n[i] - low - 0.6 * band;
    band += k * high;
    low += k * band;
    // A half-sine over the whole length rises from zero and returns to it, so the swish has no
    // hard edges.
    out[i] = static_cast<float>(band * std::sin(std::numbers::pi * u));
  }
  return out;
}

// Sums sine partials, given as ratios of hz with amplitudes, under a 2 ms linear attack and an
// exponential decay (decay is per second), then adds a 20 ms end fade; non-integer ratios such as
// 1.57 give a metallic ring.
Mono tone(double hz, double seconds, double decay,
          std::initializer_list<std::pair<double, double>> partials) {
  Mono out(samplesFor(seconds));
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    double v = 0;
    for (const auto& [ratio, amp] : partials)
      v += amp * std::sin(2 * std::numbers::pi * hz * ratio * t);
    out[i] = static_cast<float>(v * std::min(1.0, t / 0.002) * std::exp(-t * decay));
  }
  fadeOut(out, 0.02);
  return out;
}

void add(Mono& dst, const Mono& src, double at, double gain) {
  const size_t start = samplesFor(at);
  if (dst.size() < start + src.size()) dst.resize(start + src.size());
  for (size_t i = 0; i < src.size(); ++i) dst[start + i] += src[i] * static_cast<float>(gain);
}

// A touch of room for the short effects.
Mono withRoom(const Mono& dry, double seconds, double wet) {
  // The dry sound is cut to seconds here, so callers pass a length with room for the tail; centred
  // at pan 0, each channel gets gain 1, and the two channels are averaged back to mono.
  Stereo s(seconds);
  s.mix(dry, 0, 1.0);
  reverb(s, 0.5, 0.5, wet);
  Mono out(s.size());
  for (size_t i = 0; i < out.size(); ++i) out[i] = 0.5f * (s.l[i] + s.r[i]);
  return out;
}

// Pads or cuts to the exact length, removes rumble below 30 Hz, fades the end over a quarter of
// the length capped at 80 ms (0.05 s for a 0.2 s sound), then scales the peak to 0.89 unless
// another peak is given.
Mono finish(Mono s, double seconds, double peak = 0.89) {
  s.resize(samplesFor(seconds));
  highpass(s, 30);
  fadeOut(s, std::min(0.08, seconds / 4));
  normalize(s, peak);
  return s;
}

// A sine whose pitch falls from f0 to f1 at a rate of 40 per second; the phase is accumulated so
// the waveform never jumps as the pitch changes. From 190 to 60 Hz, the pitch after 25 ms is about
// 60 + 130 × e^-1 ≈ 108 Hz.
Mono thump(double seconds, double f0, double f1, double decay) {
  Mono out(samplesFor(seconds));
  double phase = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    phase += 2 * std::numbers::pi * (f1 + (f0 - f1) * std::exp(-t * 40)) / kRate;
    out[i] = static_cast<float>(std::sin(phase) * std::exp(-t * decay));
  }
  return out;
}
}  // namespace

// Kinds 1, 2 and 3 pick slash, punch and heavy blow; every other value, 4 included, gives claws.
Mono attackSound(int kind) {
  Mono s;
  switch (kind) {
    case 1: {  // blade slash: a rising swish and a ring of steel
      add(s, swish(0.2, 700, 5200, 11), 0, 1.0);
      // The steel ring enters 90 ms in, with inharmonic partials at 1, 1.57 and 2.19 × 2350 Hz.
      add(s, tone(2350, 0.2, 22, {{1, 0.5}, {1.57, 0.3}, {2.19, 0.2}}), 0.09, 0.35);
      return finish(withRoom(s, 0.34, 0.2), 0.32);
    }
    case 2: {  // punch: a short low thump with a slap
      add(s, thump(0.2, 190, 60, 24), 0, 1.0);
      Mono slap = noise(0.03, 12);
      lowpass(slap, 2600);
      fadeOut(slap, 0.03);
      add(s, slap, 0, 0.9);
      // tanh soft-clips the summed thump and slap into a harder punch; finish renormalises
      // afterwards.
      for (auto& v : s) v = static_cast<float>(std::tanh(v * 1.8));
      return finish(s, 0.2);
    }
    case 3: {  // heavy blow: a deep hit with crunching debris
      add(s, thump(0.38, 140, 42, 11), 0, 1.0);
      Mono crunch = noise(0.22, 13);
      Rng rng(14);
      // Cuts the noise into 200-sample blocks: about half play at random levels from 0.3 to 1 and
      // the rest are held at 0.1, so it crackles like debris.
      for (size_t i = 0; i < crunch.size(); i += 200) {
        const double g = rng.chance(0.5) ? rng.range(0.3, 1.0) : 0.1;
        for (size_t k = i; k < std::min(crunch.size(), i + 200); ++k)
          crunch[k] *= static_cast<float>(g);
      }
      lowpass(crunch, 2200);
      fadeOut(crunch, 0.2);
      add(s, crunch, 0.005, 0.8);
      for (auto& v : s) v = static_cast<float>(std::tanh(v * 2.2));
      return finish(withRoom(s, 0.4, 0.25), 0.38);
    }
    default: {  // claws: three fast rakes
      // Three rakes 55 ms apart, each gliding down to 1800 Hz from a start 900 Hz lower than the
      // last (6500, 5600, 4700) and 15% quieter than the one before.
      for (int i = 0; i < 3; ++i)
        add(s, swish(0.07, 6500 - i * 900, 1800, 20 + i), i * 0.055, 1.0 - i * 0.15);
      add(s, thump(0.12, 300, 120, 35), 0.0, 0.4);
      return finish(withRoom(s, 0.28, 0.15), 0.26);
    }
  }
}

Mono victorySound() {
  Mono s;
  // A C major arpeggio (MIDI 72 is C5) rising every 0.11 s, each note a square blip doubled by a
  // pluck; a brass chord and a bell two octaves above C5 land at 0.46 s, after the fourth note.
  const std::array<int, 4> up{72, 76, 79, 84};
  for (size_t i = 0; i < up.size(); ++i) {
    add(s, square(midiToHz(up[i]), 0.1, 0.9), i * 0.11, 0.8);
    add(s, pluck(midiToHz(up[i]), 0.3, 0.7, 40 + i), i * 0.11, 0.5);
  }
  for (int n : {72, 76, 79, 84}) add(s, brass(midiToHz(n), 0.55, 0.8), 0.46, 0.45);
  add(s, bell(midiToHz(96), 1.0), 0.46, 0.35);
  return finish(withRoom(s, 1.55, 0.35), 1.5);
}

Mono defeatSound() {
  Mono s;
  const std::array<int, 4> down{67, 66, 65, 64};
  // Falling half steps an octave down, from G3 to E3, 0.24 s apart; the last one is held for 0.75
  // s.
  for (size_t i = 0; i < down.size(); ++i)
    add(s, brass(midiToHz(down[i] - 12), i == 3 ? 0.75 : 0.2, 0.6), i * 0.24, 0.8);
  // A low minor chord shivering underneath.
  for (int n : {40, 47, 52, 55}) {
    Mono c = pad(midiToHz(n), 0.7, 700, 60 + n);
    for (size_t i = 0; i < c.size(); ++i)
      c[i] *= static_cast<float>(0.75 + 0.25 * std::sin(2 * std::numbers::pi * 7 * i / kRate));
    add(s, c, 0.72, 0.5);
  }
  add(s, thump(0.4, 90, 40, 8), 0.72, 0.6);
  return finish(withRoom(s, 1.55, 0.3), 1.5);
}

Mono levelUpSound() {
  Mono s;
  // Seven notes up a C major arpeggio, 65 ms apart, each a short square and a bell; a chord of 84,
  // 88 and 91 follows at 0.46 s, while a swish sweeps up from 2 to 9 kHz.
  const std::array<int, 7> notes{72, 76, 79, 84, 88, 91, 96};
  for (size_t i = 0; i < notes.size(); ++i) {
    add(s, square(midiToHz(notes[i]), 0.06, 0.7), i * 0.065, 0.5);
    add(s, bell(midiToHz(notes[i]), 0.5), i * 0.065, 0.5);
  }
  for (int n : {84, 88, 91}) add(s, epiano(midiToHz(n), 0.3, 0.8), 0.46, 0.5);
  add(s, swish(0.5, 2000, 9000, 70), 0.3, 0.25);
  return finish(withRoom(s, 1.05, 0.35), 1.0);
}

Mono coinSound() {
  Mono s;
  // A two-note chime, 987.8 Hz and then 1318.5 Hz (MIDI 83 and 88) 70 ms later, with no room added
  // so it stays short and dry.
  add(s, tone(987.8, 0.08, 10, {{1, 0.8}, {2, 0.15}, {3, 0.08}}), 0, 0.8);
  add(s, tone(1318.5, 0.38, 9, {{1, 0.8}, {2, 0.2}, {3, 0.1}, {4.2, 0.05}}), 0.07, 1.0);
  return finish(s, 0.42);
}

Mono taskDoneSound() {
  Mono s;
  // Three quick repeated G notes 90 ms apart, then the chord, bell, cymbal and kick together on
  // the fourth step at 0.27 s.
  const double tri = 0.09;
  for (int i = 0; i < 3; ++i) add(s, brass(midiToHz(67), tri * 0.8, 0.9), i * tri, 0.7);
  for (int n : {60, 64, 67, 72}) add(s, brass(midiToHz(n), 0.8, 0.95), 3 * tri, 0.45);
  add(s, bell(midiToHz(84), 1.1), 3 * tri, 0.25);
  Mono cymbal = noise(1.0, 80);
  highpass(cymbal, 6000);
  // The cymbal is high-passed noise decaying by e^-3.5 per second.
  for (size_t i = 0; i < cymbal.size(); ++i)
    cymbal[i] *= static_cast<float>(std::exp(-3.5 * i / kRate));
  add(s, cymbal, 3 * tri, 0.3);
  add(s, kick(0.8), 3 * tri, 0.6);
  return finish(withRoom(s, 1.55, 0.35), 1.5);
}

}  // namespace art
