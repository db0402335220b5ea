/*
 * Provides the instrument voices, filters, effects and WAV writer that the music and effect code
 * combine. Each voice renders one note into a fresh Mono buffer at kRate, usually running a little
 * past the requested length so its release can ring, and several end with a short fade.
 * Stereo::mix places such buffers on a bus with a gain and a constant-power pan, dropping whatever
 * falls past the bus end. Reverb and delay work in place on a whole Stereo, and normalize and
 * writeWav finish the chain, the latter writing 16-bit little-endian PCM.
 */
#include "synth.h"

#include <QFile>
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "rng.h"

namespace art::synth {

namespace {
constexpr double kTau = 2 * std::numbers::pi;

// Sine oscillator by rotating a unit vector: one multiply-add per sample instead of sin().
class Phasor {
 public:
  // c_ and s_ are the cosine and sine of one sample's step angle; the vector starts at (1, 0), so
  // the first value returned is 0, as a sine's would be.
  explicit Phasor(double hz) : c_(std::cos(kTau * hz / kRate)), s_(std::sin(kTau * hz / kRate)) {}
  double next() {
    const double v = y_;
    const double nx = x_ * c_ - y_ * s_;
    y_ = x_ * s_ + y_ * c_;
    x_ = nx;
    // Rounding makes the vector's length drift slowly, and rescaling it to 1 every 4096 samples
    // keeps the amplitude steady; at 0 Hz the vector never turns and the output stays 0.
    if (++n_ % 4096 == 0) {
      const double r = std::sqrt(x_ * x_ + y_ * y_);
      x_ /= r;
      y_ /= r;
    }
    return v;
  }

 private:
  double c_, s_, x_ = 1, y_ = 0;
  unsigned n_ = 0;
};

// A polynomial correction within one step of a jump: after the wrap it runs from -1 up to 0, and
// before the wrap from 0 up to 1, rounding off the step to reduce aliasing; elsewhere it is 0.
double polyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1;
  }
  if (t > 1 - dt) {
    t = (t - 1) / dt;
    return t * t + t + t + 1;
  }
  return 0;
}

// Band-limited sawtooth, phase in [0, 1).
struct Saw {
  double phase, dt;
  Saw(double hz, double startPhase) : phase(startPhase), dt(hz / kRate) {}
  double next() {
    // The plain ramp 2·phase - 1 jumps from +1 to -1 at the wrap, and subtracting polyBlep smooths
    // that jump.
    const double v = 2 * phase - 1 - polyBlep(phase, dt);
    phase += dt;
    if (phase >= 1) phase -= 1;
    return v;
  }
};

// The coefficient for a one-pole smoother y += a(x - y); the cutoff is capped at 0.45 × kRate, so
// a never exceeds about 0.94.
double onePoleCoeff(double cutoffHz) {
  return 1.0 - std::exp(-kTau * std::min(cutoffHz, kRate * 0.45) / kRate);
}

// A release fade at the end so no note ends in a click.
void endFade(Mono& s, double seconds) {
  // A linear ramp over the last seconds: the final sample is multiplied by 0, and a buffer shorter
  // than the fade is ramped over its whole length.
  const size_t n = std::min(s.size(), samplesFor(seconds));
  for (size_t i = 0; i < n; ++i)
    s[s.size() - 1 - i] *= static_cast<float>(static_cast<double>(i) / n);
}
}  // namespace

// Equal temperament around A4: note 69 gives 440 Hz, 57 gives 220 Hz, and fractional notes give
// detuned pitches.
double midiToHz(double note) {
  return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

void Stereo::mix(const Mono& sound, double at, double gain, double pan) {
  const size_t start = samplesFor(std::max(0.0, at));
  // Constant-power pan: pan -1..1 maps to an angle of 0..π/2, and the √2 factor makes the centre
  // unity on each side, while hard left gives √2 × gain on the left and 0 on the right; negative
  // start times become 0.
  const double angle = (std::clamp(pan, -1.0, 1.0) + 1) * std::numbers::pi / 4;
  const auto gl = static_cast<float>(gain * std::cos(angle) * std::numbers::sqrt2);
  const auto gr = static_cast<float>(gain * std::sin(angle) * std::numbers::sqrt2);
  for (size_t i = 0; i < sound.size() && start + i < size(); ++i) {
    l[start + i] += sound[i] * gl;
    r[start + i] += sound[i] * gr;
  }
}

// Adds another bus sample by sample from at, without panning, cut off at this bus's end.
void Stereo::mix(const Stereo& other, double at, double gain) {
  const size_t start = samplesFor(std::max(0.0, at));
  for (size_t i = 0; i < other.size() && start + i < size(); ++i) {
    l[start + i] += other.l[i] * static_cast<float>(gain);
    r[start + i] += other.r[i] * static_cast<float>(gain);
  }
}

// The level at time t of a note held for hold seconds: it rises over attack, falls linearly to
// sustain over decay, then after hold falls linearly to 0 over release from the level it had
// reached. With attack 0.012 s, the level at 6 ms is 0.5.
double adsr(double t, double attack, double decay, double sustain, double release, double hold) {
  auto level = [&](double u) {
    if (u < attack) return u / attack;
    if (u < attack + decay) return 1.0 - (1.0 - sustain) * (u - attack) / decay;
    return sustain;
  };
  if (t < hold) return level(t);
  if (t < hold + release) return level(hold) * (1.0 - (t - hold) / release);
  return 0;
}

// Karplus-Strong string: a delay line about one period long is filled with softened noise and fed
// back through a two-point average and an allpass, so each pass dulls and tunes the tone.
Mono pluck(double hz, double seconds, double brightness, uint64_t seed) {
  Rng rng(seed);
  // Loop delay = n samples + 0.5 (averaging filter) + frac (allpass tuning).
  const double period = kRate / hz;
  // A period of 100.3 samples gives n = 99 and frac 0.8; at 100.55, frac would be 0.05, so n drops
  // to 99 and frac becomes 1.05, keeping the allpass coefficient between about -0.05 and 0.82.
  auto n = static_cast<size_t>(period - 0.5);
  double frac = period - 0.5 - static_cast<double>(n);
  if (frac < 0.1 && n > 2) {
    --n;
    frac += 1;
  }
  const double c = (1 - frac) / (1 + frac);
  std::vector<double> line(n);
  // The excitation: noise softened by brightness.
  double lp = 0;
  // Brightness 0 smooths the noise with a = 0.15 for a dull attack, while brightness 1 leaves it
  // unfiltered.
  const double a = 0.15 + 0.85 * brightness;
  for (auto& v : line) {
    lp += a * (rng.range(-1, 1) - lp);
    v = lp;
  }
  Mono out(samplesFor(seconds + 0.05));
  // Longer sustain for low notes, as on a real string.
  const double decay = std::pow(0.5, 1.0 / (hz * std::clamp(1.6 - hz / 900.0, 0.35, 1.4)));
  size_t idx = 0;
  double last = 0, apx = 0, apy = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    const double v = line[idx];
    const double avg = 0.5 * (v + last);
    last = v;
    // A first-order allpass adds frac samples of delay for fine tuning.
    const double ap = c * avg + apx - c * apy;
    apx = avg;
    apy = ap;
    line[idx] = ap * decay;
    out[i] = static_cast<float>(v);
    if (++idx >= n) idx = 0;
  }
  endFade(out, 0.05);
  return out;
}

// Additive piano: eight partials, each decaying on its own, are summed under a 4 ms attack; after
// seconds, an e^-9 per second release follows, with 0.6 s of extra buffer to ring out.
Mono piano(double hz, double seconds, double velocity) {
  const double len = seconds + 0.6;
  Mono out(samplesFor(len));
  constexpr int kHarmonics = 8;
  std::vector<Phasor> osc;
  std::array<double, kHarmonics> amp{}, damp{};
  for (int k = 1; k <= kHarmonics; ++k) {
    // Stiff-string stretch puts each partial a little sharp: the 8th sits at 8 × 1.0127 × hz.
    const double f = hz * k * std::sqrt(1 + 0.0004 * k * k);
    // Partials at or above 0.45 × kRate get a silent 0 Hz phasor and zero amplitude instead of
    // aliasing.
    osc.emplace_back(f < kRate * 0.45 ? f : 0);
    // Amplitude falls as k^-1.4, and the upper partials scale with velocity, so softer notes are
    // darker; velocity scales the whole output again later.
    amp[k - 1] = (f < kRate * 0.45 ? 1.0 : 0.0) * std::pow(k, -1.4) * (k == 1 ? 1.0 : velocity);
    // A per-sample decay factor under which higher partials and higher notes die faster: the
    // fundamental of A4 decays at 0.9 + 0.7 + 0.88 = 2.48 per second.
    damp[k - 1] = std::exp(-(0.9 + 0.7 * k + hz / 500.0) / kRate);
  }
  std::array<double, kHarmonics> env{};
  env.fill(1.0);
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    double v = 0;
    for (int k = 0; k < kHarmonics; ++k) {
      v += amp[k] * env[k] * osc[k].next();
      env[k] *= damp[k];
    }
    const double attack = std::min(1.0, t / 0.004);
    const double release = t < seconds ? 1.0 : std::exp(-(t - seconds) * 9);
    out[i] = static_cast<float>(v * attack * release * 0.5 * velocity);
  }
  endFade(out, 0.02);
  return out;
}

// Two-operator FM electric piano: a body whose phase is modulated by its own sine, plus a tine at
// 4 × hz.
Mono epiano(double hz, double seconds, double velocity) {
  const double len = seconds + 0.8;
  Mono out(samplesFor(len));
  // Decays are kept as running products rather than exp() per sample.
  const double k35 = std::exp(-3.5 / kRate), k14 = std::exp(-14.0 / kRate),
               k11 = std::exp(-1.1 / kRate);
  const double kRel = std::exp(-6.0 / kRate);
  double d35 = 1, d14 = 1, d11 = 1, rel = 1;
  double pc = 0, pb = 0;
  const double dc = kTau * hz / kRate, db = kTau * hz * 4.0 / kRate;
  const size_t holdEnd = samplesFor(seconds), attack = samplesFor(0.003);
  for (size_t i = 0; i < out.size(); ++i) {
    // The modulation index starts at 1.65 × velocity and decays towards 0.25 × velocity at 3.5 per
    // second, so the attack is bright and the tail nearly pure.
    const double index = velocity * (1.4 * d35 + 0.25);
    const double body = std::sin(pc + index * std::sin(pc));
    // The tine dies at 14 per second, giving only a short metallic strike.
    const double tine = std::sin(pb) * d14 * 0.25 * velocity;
    const double env = std::min(1.0, static_cast<double>(i) / attack) * d11 * rel;
    out[i] = static_cast<float>((body + tine) * env * 0.45 * velocity);
    pc += dc;
    pb += db;
    // Wrapping the phases at 2π keeps them small, so sin stays precise over long notes.
    if (pc > kTau) pc -= kTau;
    if (pb > kTau) pb -= kTau;
    d35 *= k35;
    d14 *= k14;
    d11 *= k11;
    // After the held length, an extra e^-6 per second release joins the slow 1.1 per second decay.
    if (i >= holdEnd) rel *= kRel;
  }
  endFade(out, 0.02);
  return out;
}

// FM bell: a modulator at 3.5 × hz gives inharmonic partials, and the index falls from 2.3 towards
// 0.1 at 2.5 per second, so the bell opens bright and mellows.
Mono bell(double hz, double seconds) {
  Mono out(samplesFor(seconds));
  double pc = 0, pm = 0;
  const double dc = kTau * hz / kRate, dm = kTau * hz * 3.5 / kRate;
  const double kIndex = std::exp(-2.5 / kRate),
               kEnv = std::exp(-2.2 / std::max(0.3, seconds / 2) / kRate);
  double dIndex = 1, dEnv = 1;
  const size_t attack = samplesFor(0.002);
  for (size_t i = 0; i < out.size(); ++i) {
    const double index = 2.2 * dIndex + 0.1;
    const double env = std::min(1.0, static_cast<double>(i) / attack) * dEnv;
    out[i] = static_cast<float>(std::sin(pc + index * std::sin(pm)) * env * 0.4);
    pc += dc;
    pm += dm;
    if (pc > kTau) pc -= kTau;
    if (pm > kTau) pm -= kTau;
    dIndex *= kIndex;
    dEnv *= kEnv;
  }
  endFade(out, 0.03);
  return out;
}

// Three sawtooths detuned by -8, +1 and +9 cents, starting at seeded random phases, plus a sine an
// octave down, run through two one-pole lowpasses in series; the buffer runs 1.6 s past seconds
// for the release.
Mono pad(double hz, double seconds, double cutoffHz, uint64_t seed) {
  Rng rng(seed);
  const double release = 1.6, len = seconds + release;
  Mono out(samplesFor(len));
  std::vector<Saw> voices;
  for (double cents : {-8.0, 1.0, 9.0})
    voices.emplace_back(hz * std::pow(2.0, cents / 1200), rng.uniform());
  Phasor sub(hz / 2);
  double s1 = 0, s2 = 0, env = 0;
  const double a = onePoleCoeff(cutoffHz);
  for (size_t i = 0; i < out.size(); ++i) {
    // The envelope moves slowly: refresh it every 32 samples.
    if (i % 32 == 0) env = adsr(static_cast<double>(i) / kRate, 1.1, 0.8, 0.8, release, seconds);
    double v = 0;
    for (auto& s : voices) v += s.next();
    v = v * 0.33 + sub.next() * 0.3;
    s1 += a * (v - s1);
    s2 += a * (s1 - s2);
    out[i] = static_cast<float>(s2 * env * 0.5);
  }
  return out;
}

// A sine bass with 2nd and 3rd harmonics at 0.28 and 0.08, under a fast 12 ms attack and a 0.22 s
// release past seconds.
Mono bass(double hz, double seconds) {
  const double len = seconds + 0.25;
  Mono out(samplesFor(len));
  Phasor f1(hz), f2(hz * 2), f3(hz * 3);
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double env = adsr(t, 0.012, 0.3, 0.7, 0.22, seconds);
    out[i] = static_cast<float>((f1.next() + 0.28 * f2.next() + 0.08 * f3.next()) * env * 0.55);
  }
  return out;
}

// Three saws detuned by ±0.4% at fixed, different phases, through a two-stage lowpass whose cutoff
// follows the envelope and velocity, so notes brighten as they swell; at full level and velocity 1
// the cutoff wobbles between about 2910 and 3550 Hz, at 30 rad/s.
Mono brass(double hz, double seconds, double velocity) {
  const double len = seconds + 0.25;
  Mono out(samplesFor(len));
  Saw a(hz, 0.0), b(hz * 1.004, 0.37), c(hz * 0.996, 0.71);
  double s1 = 0, s2 = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double env = adsr(t, 0.035, 0.2, 0.75, 0.2, seconds);
    const double k = onePoleCoeff(350 + 3200 * velocity * env * (0.8 + 0.2 * std::sin(t * 30)));
    const double v = (a.next() + b.next() + c.next()) / 3;
    s1 += k * (v - s1);
    s2 += k * (s1 - s2);
    out[i] = static_cast<float>(s2 * env * 0.6 * velocity);
  }
  return out;
}

// Band-limited square: polyBlep corrects the rising edge at phase 0, and the same correction
// shifted by half a cycle and subtracted handles the falling edge at 0.5; a 3500 Hz one-pole then
// softens it.
Mono square(double hz, double seconds, double velocity) {
  const double len = seconds + 0.15;
  Mono out(samplesFor(len));
  double phase = 0;
  const double dt = hz / kRate;
  double s1 = 0;
  const double k = onePoleCoeff(3500);
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    double v = phase < 0.5 ? 1.0 : -1.0;
    v += polyBlep(phase, dt);
    v -= polyBlep(std::fmod(phase + 0.5, 1.0), dt);
    phase += dt;
    if (phase >= 1) phase -= 1;
    s1 += k * (v - s1);
    const double env = adsr(t, 0.005, 0.1, 0.6, 0.12, seconds);
    out[i] = static_cast<float>(s1 * env * 0.35 * velocity);
  }
  return out;
}

// A sine whose pitch drops from 166 Hz towards 46 Hz at 32 per second, with its level decaying at
// 8.5 per second, over 0.45 s.
Mono kick(double velocity) {
  Mono out(samplesFor(0.45));
  double phase = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double f = 46 + 120 * std::exp(-t * 32);
    phase += kTau * f / kRate;
    out[i] = static_cast<float>(std::sin(phase) * std::exp(-t * 8.5) * velocity);
  }
  endFade(out, 0.02);
  return out;
}

// Uniform white noise in -1..1; callers pass distinct seeds for distinct noise.
Mono noise(double seconds, uint64_t seed) {
  Rng rng(seed);
  Mono out(samplesFor(seconds));
  for (auto& v : out) v = static_cast<float>(rng.range(-1, 1));
  return out;
}

// 0.3 s of noise band-limited to 900..7000 Hz, decaying at 20 per second, plus a 186 Hz body tone
// that dies faster, at 32 per second.
Mono snare(double velocity, uint64_t seed) {
  Mono out = noise(0.3, seed);
  highpass(out, 900);
  lowpass(out, 7000);
  Phasor tone(186);
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    out[i] = static_cast<float>(
        (out[i] * std::exp(-t * 20) + 0.5 * tone.next() * std::exp(-t * 32)) * velocity);
  }
  endFade(out, 0.02);
  return out;
}

// 90 ms of noise above 5.2 kHz with a 6 ms fade-in and a fast decay of 55 per second.
Mono shaker(double velocity, uint64_t seed) {
  Mono out = noise(0.09, seed);
  highpass(out, 5200);
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    out[i] = static_cast<float>(out[i] * std::min(1.0, t / 0.006) * std::exp(-t * 55) * velocity);
  }
  return out;
}

// Two one-pole stages in series give a steeper slope than one; their state starts at 0, so the
// first samples ease in from silence.
void lowpass(Mono& s, double cutoffHz) {
  const double a = onePoleCoeff(cutoffHz);
  double s1 = 0, s2 = 0;
  for (auto& v : s) {
    s1 += a * (v - s1);
    s2 += a * (s1 - s2);
    v = static_cast<float>(s2);
  }
}

// Each stage keeps what its smoother removes (the input minus its lowpass), and the second stage
// does the same to the first stage's result.
void highpass(Mono& s, double cutoffHz) {
  const double a = onePoleCoeff(cutoffHz);
  double s1 = 0, s2 = 0;
  for (auto& v : s) {
    s1 += a * (v - s1);
    const double h1 = v - s1;
    s2 += a * (h1 - s2);
    v = static_cast<float>(h1 - s2);
  }
}

namespace {
// Freeverb-style building blocks.
class Comb {
 public:
  explicit Comb(size_t n) : buf_(n) {}
  // A feedback comb with a one-pole lowpass in its loop: damp near 0 keeps the highs ringing,
  // while a larger damp darkens each repeat.
  float process(float in, float feedback, float damp) {
    const float out = buf_[i_];
    store_ = out * (1 - damp) + store_ * damp;
    buf_[i_] = in + store_ * feedback;
    if (++i_ >= buf_.size()) i_ = 0;
    return out;
  }

 private:
  std::vector<float> buf_;
  size_t i_ = 0;
  float store_ = 0;
};

class Allpass {
 public:
  explicit Allpass(size_t n) : buf_(n) {}
  // A diffuser with a fixed 0.5 feedback that smears the comb echoes in time.
  float process(float in) {
    const float b = buf_[i_];
    buf_[i_] = in + b * 0.5f;
    if (++i_ >= buf_.size()) i_ = 0;
    return b - in;
  }

 private:
  std::vector<float> buf_;
  size_t i_ = 0;
};
}  // namespace

void reverb(Stereo& s, double room, double damp, double wet) {
  // Delay lengths in samples; the right channel's combs and allpasses are 23 samples longer, so
  // the two sides differ and the image widens.
  constexpr std::array<size_t, 8> kCombs{1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
  constexpr std::array<size_t, 4> kAllpasses{556, 441, 341, 225};
  constexpr size_t kSpread = 23;
  std::vector<Comb> cl, cr;
  std::vector<Allpass> al, ar;
  for (size_t n : kCombs) {
    cl.emplace_back(n);
    cr.emplace_back(n + kSpread);
  }
  for (size_t n : kAllpasses) {
    al.emplace_back(n);
    ar.emplace_back(n + kSpread);
  }
  // room 0..1 maps to feedback 0.7..0.98, giving longer tails for bigger rooms; damp is scaled by
  // 0.4.
  const auto fb = static_cast<float>(0.7 + 0.28 * room);
  const auto dp = static_cast<float>(damp * 0.4);
  const auto w = static_cast<float>(wet);
  for (size_t i = 0; i < s.size(); ++i) {
    // Both channels are summed into one quiet input (× 0.015) because the eight combs add up, and
    // the wet signal is added on top of the dry signal, which stays.
    const float in = (s.l[i] + s.r[i]) * 0.015f;
    float ol = 0, orr = 0;
    for (size_t k = 0; k < cl.size(); ++k) {
      ol += cl[k].process(in, fb, dp);
      orr += cr[k].process(in, fb, dp);
    }
    for (size_t k = 0; k < al.size(); ++k) {
      ol = al[k].process(ol);
      orr = ar[k].process(orr);
    }
    s.l[i] += ol * w;
    s.r[i] += orr * w;
  }
}

// Ping-pong echo with a circular buffer one delay long on each side: each side's echo is fed into
// the other side's line, so a note on the left echoes first on the left, then on the right, and so
// on, each repeat scaled by feedback.
void delay(Stereo& s, double seconds, double feedback, double wet) {
  const size_t n = samplesFor(seconds);
  std::vector<float> bl(n), br(n);
  size_t idx = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const float dl = bl[idx], dr = br[idx];
    // Cross-fed: echoes bounce between the speakers.
    bl[idx] = s.l[i] + dr * static_cast<float>(feedback);
    br[idx] = s.r[i] + dl * static_cast<float>(feedback);
    s.l[i] += dl * static_cast<float>(wet);
    s.r[i] += dr * static_cast<float>(wet);
    if (++idx >= n) idx = 0;
  }
}

// A linear ramp up from 0 over the first seconds, limited to the buffer's length.
void fadeIn(Mono& s, double seconds) {
  const size_t n = std::min(s.size(), samplesFor(seconds));
  for (size_t i = 0; i < n; ++i) s[i] *= static_cast<float>(static_cast<double>(i) / n);
}

// A raised-cosine curve from 1 down towards floorGain over the last seconds: with floorGain 0.3,
// the gain halfway through is 1 - 0.7 × 0.5 = 0.65.
void fadeOut(Mono& s, double seconds, double floorGain) {
  const size_t n = std::min(s.size(), samplesFor(seconds));
  const size_t start = s.size() - n;
  for (size_t i = 0; i < n; ++i) {
    const double u = static_cast<double>(i) / n;
    const double g = 1.0 - (1.0 - floorGain) * (0.5 - 0.5 * std::cos(u * std::numbers::pi));
    s[start + i] *= static_cast<float>(g);
  }
}

// Scales the loudest sample to peak; the 1e-9 floor avoids dividing by zero, so a silent buffer
// stays silent.
void normalize(Mono& s, double peak) {
  float m = 1e-9f;
  for (float v : s) m = std::max(m, std::abs(v));
  const auto k = static_cast<float>(peak / m);
  for (auto& v : s) v *= k;
}

// Both channels share one factor, so the stereo balance is kept.
void normalize(Stereo& s, double peak) {
  float m = 1e-9f;
  for (size_t i = 0; i < s.size(); ++i) m = std::max({m, std::abs(s.l[i]), std::abs(s.r[i])});
  const auto k = static_cast<float>(peak / m);
  for (size_t i = 0; i < s.size(); ++i) {
    s.l[i] *= k;
    s.r[i] *= k;
  }
}

namespace {
// Little-endian byte order, as WAV requires.
void put16(QByteArray& b, uint16_t v) {
  b.append(static_cast<char>(v & 0xff));
  b.append(static_cast<char>(v >> 8));
}
void put32(QByteArray& b, uint32_t v) {
  put16(b, static_cast<uint16_t>(v & 0xffff));
  put16(b, static_cast<uint16_t>(v >> 16));
}
int16_t toPcm(float v) {
  // Clamps, scales to 16 bits and rounds half away from zero: 0.5 becomes 16384 and -1 becomes
  // -32767.
  const float c = std::clamp(v, -1.0f, 1.0f) * 32767.0f;
  return static_cast<int16_t>(c < 0 ? c - 0.5f : c + 0.5f);
}

// Builds the whole file in memory: a 44-byte RIFF/WAVE header with one fmt chunk for 16-bit PCM,
// followed by frames with the channels interleaved. The frame count comes from the first channel,
// so the list must not be empty; both callers pass one or two channels.
bool writePcm(const QString& path, const std::vector<const Mono*>& channels) {
  const auto ch = static_cast<uint16_t>(channels.size());
  const size_t frames = channels.front()->size();
  const auto dataBytes = static_cast<uint32_t>(frames * ch * 2);
  QByteArray b;
  b.reserve(static_cast<qsizetype>(44 + dataBytes));
  b.append("RIFF");
  // The RIFF size counts everything after this field: the remaining 36 header bytes plus the data.
  put32(b, 36 + dataBytes);
  b.append("WAVEfmt ");
  put32(b, 16);
  put16(b, 1);  // PCM
  put16(b, ch);
  put32(b, kRate);
  // Byte rate and block align use 2 bytes per sample per channel, so a stereo frame takes 4 bytes.
  put32(b, kRate * ch * 2);
  put16(b, static_cast<uint16_t>(ch * 2));
  put16(b, 16);
  b.append("data");
  put32(b, dataBytes);
  const qsizetype header = b.size();
  b.resize(header + static_cast<qsizetype>(dataBytes));
  auto* out = reinterpret_cast<uint8_t*>(b.data() + header);
  for (size_t i = 0; i < frames; ++i) {
    for (const Mono* c : channels) {
      const auto v = static_cast<uint16_t>(toPcm((*c)[i]));
      *out++ = static_cast<uint8_t>(v & 0xff);
      *out++ = static_cast<uint8_t>(v >> 8);
    }
  }
  QFile f(path);
  // Returns false if the file cannot be opened or if not every byte is written.
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  return f.write(b) == b.size();
}
}  // namespace

bool writeWav(const QString& path, const Mono& mono) {
  return writePcm(path, {&mono});
}

// Left then right in each frame, the WAV stereo order.
bool writeWav(const QString& path, const Stereo& stereo) {
  return writePcm(path, {&stereo.l, &stereo.r});
}

}  // namespace art::synth
