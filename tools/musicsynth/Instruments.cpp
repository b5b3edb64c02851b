/*
 * Renders one note at a time into a mono buffer. RenderVoice picks a recipe by timbre, then fades
 * the tail of what it returns. Most recipes size their buffer first, from an envelope's end or a
 * fixed length, and fill it from oscillators, noise and filters that live only for that call; the
 * plucked ones shape the output of KarplusStrong instead. Random phases and noise come from a
 * generator seeded by the voice, so the order in which a recipe draws numbers is part of its
 * sound.
 */
#include "Instruments.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

#include "Envelope.h"
#include "Filters.h"
#include "Rng.h"

namespace musicsynth {
namespace {

constexpr float kRate = static_cast<float>(kSampleRate);
constexpr double kTwoPi = 6.283185307179586;

// Negative durations give zero samples and fractions are cut off: 0.005 s is 220.5 samples, so
// 220.
std::size_t Samples(float seconds) {
  return static_cast<std::size_t>(std::max(0.0f, seconds) * kRate);
}

float TimeOf(std::size_t n) { return static_cast<float>(n) / kRate; }

// Ratio of a frequency offset in cents.
float Cents(float cents) { return std::exp2(cents / 1200.0f); }

// Band-limited sawtooth (PolyBLEP), so high notes do not alias into a hiss.
class Saw {
 public:
  explicit Saw(float startPhase) : phase(startPhase) {}
  float Next(float frequency) {
    const float step = frequency / kRate;
    float value = 2.0f * phase - 1.0f - Blep(phase, step);
    phase += step;
    if (phase >= 1.0f) phase -= 1.0f;
    return value;
  }

 private:
  // Rounds off the ramp's jump within one step either side of the wrap. At t = 0 it returns -1, so
  // Next gives -1 + 1 = 0, the middle of the jump; one step away the correction has faded to
  // nothing.
  static float Blep(float t, float step) {
    if (t < step) {
      const float x = t / step;
      return x + x - x * x - 1.0f;
    }
    if (t > 1.0f - step) {
      const float x = (t - 1.0f) / step;
      return x * x + x + x + 1.0f;
    }
    return 0.0f;
  }
  // In cycles, from 0 up to 1, whereas Sine counts radians.
  float phase;
};

// A sine whose phase is accumulated in double so minutes-long drones keep their pitch.
class Sine {
 public:
  explicit Sine(double startPhase = 0.0) : phase(startPhase) {}
  float Next(float frequency) {
    const float value = static_cast<float>(std::sin(phase));
    phase += kTwoPi * static_cast<double>(frequency) / kSampleRate;
    if (phase > kTwoPi) phase -= kTwoPi;
    return value;
  }

 private:
  double phase;
};

// Falls to 0.37 after one time constant and to about 0.001, or 60 dB down, after 6.9 of them.
float Decay(float t, float timeConstant) { return std::exp(-t / timeConstant); }

// Fades the last few milliseconds so no voice ever stops on a non-zero sample.
void EndCleanly(std::vector<float>& samples) {
  // A buffer shorter than the fade is faded over its whole length. An empty one gives a fade of 0,
  // so the loop, with its division and its size - 1, never runs.
  const std::size_t fade = std::min<std::size_t>(samples.size(), Samples(0.005f));
  for (std::size_t i = 0; i < fade; ++i) {
    samples[samples.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
  }
}

// A held plucked note: the string rings while held, then the player's hand mutes it.
std::vector<float> Plucked(const Voice& voice, float t60, float brightnessHz, float position,
                           float mute, bool pairedCourse) {
  Rng rng(voice.seed);
  // After t60 the string is 60 dB down, so holding it longer adds nothing. A lute gated for 5 s
  // lasts 2.2 + 0.25 = 2.45 s.
  const float seconds = std::min(voice.gate, t60) + mute;
  // Softer plucks are darker as well as quieter: the cutoff drops to 45 % of its full value as
  // velocity nears 0.
  const float brightness = brightnessHz * (0.45f + 0.55f * voice.velocity);
  std::vector<float> out = KarplusStrong(voice.frequency, seconds, t60, brightness, position, rng);
  if (pairedCourse) {
    // Lutes string their courses in pairs; the second string sits a little sharp and is plucked
    // a little softer, so the pair shimmers without beating down to nothing.
    const std::vector<float> second =
        KarplusStrong(voice.frequency * Cents(2.0f), seconds, t60, brightness, position, rng);
    // Both strings have the same length in samples, since that depends on seconds and not on
    // pitch. They share one generator, so the second gets a different noise burst from the first.
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = 0.6f * out[i] + 0.4f * second[i];
  }
  const float muteStart = seconds - mute;
  for (std::size_t n = 0; n < out.size(); ++n) {
    const float t = TimeOf(n);
    float level = voice.velocity;
    // The squared fade starts at 1, so the mute begins without a step, and is down to a quarter
    // halfway through.
    if (t > muteStart) {
      const float rest = 1.0f - (t - muteStart) / mute;
      level *= rest * rest;
    }
    out[n] *= level;
  }
  return out;
}

std::vector<float> Pad(const Voice& voice) {
  Rng rng(voice.seed);
  const Adsr env{1.6f, 1.5f, 0.75f, 2.8f};
  std::vector<float> out(Samples(env.End(voice.gate)));
  // Braced initialisers are evaluated left to right, which fixes which saw gets which random
  // phase.
  std::array<Saw, 3> saws{Saw(rng.Uniform()), Saw(rng.Uniform()), Saw(rng.Uniform())};
  const std::array<float, 3> detune{Cents(-8.0f), 1.0f, Cents(7.0f)};
  Sine sub(rng.Uniform() * kTwoPi);
  const double lfoPhase = rng.Uniform() * kTwoPi;
  Svf filter;
  for (std::size_t n = 0; n < out.size(); ++n) {
    const float t = TimeOf(n);
    const float level = env.Level(t, voice.gate);
    // Setting the filter costs a tangent, so it is done every 32 samples, under a millisecond.
    // Sample 0 is included, so the filter is tuned before its first use.
    if (n % 32 == 0) {
      const float lfo = static_cast<float>(std::sin(lfoPhase + kTwoPi * 0.11 * t));
      // The cutoff follows the pitch and opens with the envelope: a 220 Hz note at full level with
      // the wobble at zero gets 484 + 400 = 884 Hz.
      const float cutoff = voice.frequency * 2.2f * (1.0f + 0.3f * lfo) + 400.0f * level;
      filter.Set(std::min(cutoff, 4500.0f), 0.9f);
    }
    float source = 0.0f;
    for (std::size_t i = 0; i < saws.size(); ++i)
      source += saws[i].Next(voice.frequency * detune[i]);
    source = source / 3.0f + 0.4f * sub.Next(voice.frequency * 0.5f);
    out[n] = filter.Process(source).low * level * voice.velocity * 0.5f;
  }
  return out;
}

std::vector<float> Drone(const Voice& voice) {
  Rng rng(voice.seed);
  // A sustain of 1 makes the decay stage flat, so the drone only swells for up to 5 s and then
  // fades for 5 s after the gate.
  const Adsr env{5.0f, 1.0f, 1.0f, 5.0f};
  std::vector<float> out(Samples(env.End(voice.gate)));
  Sine fundamental, beating(rng.Uniform() * kTwoPi), octave;
  Saw saw(rng.Uniform());
  Svf filter;
  for (std::size_t n = 0; n < out.size(); ++n) {
    const float t = TimeOf(n);
    if (n % 64 == 0) {
      const float lfo = static_cast<float>(std::sin(kTwoPi * 0.05 * t));
      filter.Set(voice.frequency * 3.0f * (1.0f + 0.5f * lfo), 1.2f);
    }
    // The second sine is 0.15 Hz higher and drifts against the first once every 6.7 s. Being
    // weaker, it makes their sum swell between 0.4 and 1.6 and never cancel.
    const float tone = fundamental.Next(voice.frequency) +
                       0.6f * beating.Next(voice.frequency + 0.15f) +
                       0.3f * octave.Next(voice.frequency * 2.0f);
    const float grit = filter.Process(saw.Next(voice.frequency)).low;
    out[n] = (0.45f * tone + 0.35f * grit) * env.Level(t, voice.gate) * voice.velocity;
  }
  return out;
}

// The gate is not used: a struck bell rings for its own t60, 4 s at 440 Hz and about 6.1 s at 110
// Hz.
std::vector<float> Bell(const Voice& voice) {
  // Lower bells ring longer, as real ones do.
  const float t60 = std::clamp(4.0f * std::pow(440.0f / voice.frequency, 0.3f), 2.2f, 7.0f);
  std::vector<float> out(Samples(t60));
  Sine modulator, hum, octave;
  const float tau = t60 / 6.9f;  // time constant of a 60 dB fall over t60
  for (std::size_t n = 0; n < out.size(); ++n) {
    const float t = TimeOf(n);
    // The modulation depth starts at 2.6 and settles towards 0.4 faster than the tone itself
    // fades, so a bright strike mellows into a near-pure ring.
    const float index = 2.2f * Decay(t, 0.3f * tau) + 0.4f;
    const float mod = index * modulator.Next(voice.frequency * 3.5f);
    // Phase modulation of the carrier by a partial at 3.5 times its pitch gives the clang.
    const float tone = static_cast<float>(
        std::sin(kTwoPi * voice.frequency * static_cast<double>(t) + static_cast<double>(mod)));
    // The hum an octave below outlasts the main tone, while the octave above dies in half its
    // time.
    const float partials = 0.3f * hum.Next(voice.frequency * 0.5f) * Decay(t, 1.3f * tau) +
                           0.2f * octave.Next(voice.frequency * 2.0f) * Decay(t, 0.5f * tau);
    const float strike = std::min(1.0f, t / 0.002f);
    out[n] = (tone * Decay(t, tau) + partials) * strike * voice.velocity * 0.35f;
  }
  return out;
}

std::vector<float> Choir(const Voice& voice) {
  Rng rng(voice.seed);
  const Adsr env{1.4f, 0.8f, 0.85f, 2.2f};
  std::vector<float> out(Samples(env.End(voice.gate)));
  std::array<Saw, 3> saws{Saw(rng.Uniform()), Saw(rng.Uniform()), Saw(rng.Uniform())};
  const std::array<float, 3> detune{Cents(-6.0f), Cents(1.0f), Cents(6.5f)};
  // A dark "oh": formant centres, widths and levels.
  std::array<Svf, 3> formants{Svf(500.0f, 5.0f), Svf(850.0f, 7.0f), Svf(2600.0f, 9.0f)};
  // These undo the filters' resonance: a band output peaks at Q, so 5 times 1/5 gives the first
  // formant a level of 1, and the others 0.5 and 0.15.
  const std::array<float, 3> formantGain{1.0f / 5.0f, 0.5f / 7.0f, 0.15f / 9.0f};
  Sine vibrato(rng.Uniform() * kTwoPi);
  OnePole body(voice.frequency * 3.0f);
  for (std::size_t n = 0; n < out.size(); ++n) {
    const float t = TimeOf(n);
    // Vibrato grows over the first second to 0.4 %, about 7 cents either way.
    const float depth = 0.004f * std::min(1.0f, t);
    const float pitch = voice.frequency * (1.0f + depth * vibrato.Next(4.8f));
    float source = 0.0f;
    for (std::size_t i = 0; i < saws.size(); ++i) source += saws[i].Next(pitch * detune[i]);
    source /= 3.0f;
    // A little of the source bypasses the formants, so a note is still carried when few of its
    // harmonics fall near a peak.
    float sung = 0.25f * body.Process(source);
    // Band outputs are scaled by 1/Q so each formant peaks at its stated level.
    for (std::size_t i = 0; i < formants.size(); ++i) {
      sung += formants[i].Process(source).band * formantGain[i] * 5.0f;
    }
    out[n] = sung * env.Level(t, voice.gate) * voice.velocity * 0.6f;
  }
  return out;
}

// Shared body of the two saw-driven, envelope-brightened voices (horn and bowed strings).
std::vector<float> Brassy(const Voice& voice, const Adsr& env, const Adsr& brightEnv,
                          float baseBright, float brightRange, float q, float detuneCents,
                          bool vibrato) {
  Rng rng(voice.seed);
  std::vector<float> out(Samples(env.End(voice.gate)));
  Saw low(rng.Uniform()), high(rng.Uniform());
  Sine lfo(rng.Uniform() * kTwoPi);
  Svf filter;
  const float down = Cents(-detuneCents), up = Cents(detuneCents);
  for (std::size_t n = 0; n < out.size(); ++n) {
    const float t = TimeOf(n);
    // Refreshed more often than in the pads because the spiccato's brightness rises in 3 ms, about
    // 132 samples, and coarser steps would miss its shape.
    if (n % 16 == 0) {
      const float bright = brightEnv.Level(t, voice.gate);
      // Velocity scales the brightness as well as the level. At the envelope's peak a horn's
      // cutoff is 7 times its pitch at full velocity but only 4 times at half.
      filter.Set(voice.frequency * (baseBright + brightRange * bright * voice.velocity), q);
    }
    float pitch = voice.frequency;
    if (vibrato) {
      // No vibrato for the first 0.35 s, then it deepens until 0.85 s, so short notes stay
      // straight.
      const float depth = 0.0035f * std::clamp((t - 0.35f) / 0.5f, 0.0f, 1.0f);
      pitch *= 1.0f + depth * lfo.Next(5.3f);
    }
    const float source = 0.5f * (low.Next(pitch * down) + high.Next(pitch * up));
    // Soft clipping adds harmonics to loud input; dividing by tanh(1.6) keeps an input of 1 at an
    // output of 1.
    const float shaped = std::tanh(1.6f * filter.Process(source).low) / std::tanh(1.6f);
    out[n] = shaped * env.Level(t, voice.gate) * voice.velocity * 0.5f;
  }
  return out;
}

std::vector<float> FrameDrum(const Voice& voice) {
  Rng rng(voice.seed);
  std::vector<float> out(Samples(0.6f));
  Sine body;
  Svf slap(900.0f, 0.7f);
  for (std::size_t n = 0; n < out.size(); ++n) {
    const float t = TimeOf(n);
    // The pitch starts 1.7 times too high and drops within a few hundredths of a second, which is
    // heard as the thump of the hit.
    const float pitch = voice.frequency * (1.0f + 0.7f * Decay(t, 0.025f));
    const float tone = body.Next(pitch) * Decay(t, 0.09f);
    const float noise = slap.Process(rng.Bipolar()).low * Decay(t, 0.012f) * 0.6f;
    out[n] = (tone + noise) * voice.velocity * 0.8f;
  }
  return out;
}

std::vector<float> Shaker(const Voice& voice) {
  Rng rng(voice.seed);
  std::vector<float> out(Samples(0.2f));
  Svf bright(6000.0f, 0.7f);
  for (std::size_t n = 0; n < out.size(); ++n) {
    const float t = TimeOf(n);
    // The rise and the fall overlap, so the shape peaks at about 0.84 when the 6 ms ramp ends, not
    // at 1.
    const float shape = std::min(1.0f, t / 0.006f) * Decay(t, 0.035f);
    out[n] = bright.Process(rng.Bipolar()).high * shape * voice.velocity * 0.35f;
  }
  return out;
}

std::vector<float> WarDrum(const Voice& voice) {
  Rng rng(voice.seed);
  std::vector<float> out(Samples(1.6f));
  Sine body, mode;
  Svf skin(1200.0f, 0.7f);
  const float drive = 1.5f;
  for (std::size_t n = 0; n < out.size(); ++n) {
    const float t = TimeOf(n);
    const float sweep = 1.0f + 1.2f * Decay(t, 0.035f);
    // Both tones follow the same sweep, so their ratio holds. At 1.59 the upper one is no harmonic
    // of the lower, which makes the sound a drum rather than a note.
    const float tone = body.Next(voice.frequency * sweep) * Decay(t, 0.32f) +
                       0.35f * mode.Next(voice.frequency * 1.59f * sweep) * Decay(t, 0.15f);
    const float noise = skin.Process(rng.Bipolar()).low * Decay(t, 0.02f) * 0.5f;
    // Velocity is applied after the clipping, so a soft hit is a quieter copy of a hard one with
    // the same distortion. Tones adding up to 1.35 come out near 1.07.
    out[n] = std::tanh(drive * (tone + noise)) / std::tanh(drive) * voice.velocity * 0.9f;
  }
  return out;
}

std::vector<float> Snare(const Voice& voice) {
  Rng rng(voice.seed);
  std::vector<float> out(Samples(0.45f));
  Sine shell, overtone;
  Svf snares(3500.0f, 0.8f);
  for (std::size_t n = 0; n < out.size(); ++n) {
    const float t = TimeOf(n);
    const float tone =
        0.6f * shell.Next(voice.frequency * (1.0f + 0.3f * Decay(t, 0.01f))) * Decay(t, 0.05f) +
        0.3f * overtone.Next(voice.frequency * 1.7f) * Decay(t, 0.04f);
    // The filter is run once per sample and both outputs are taken from that result; a second call
    // would advance its state twice.
    const Svf::Outputs rattle = snares.Process(rng.Bipolar());
    const float noise = (0.8f * rattle.band + 0.4f * rattle.high) * Decay(t, 0.09f);
    out[n] = (tone + noise) * std::min(1.0f, t / 0.001f) * voice.velocity * 0.7f;
  }
  return out;
}

std::vector<float> Crash(const Voice& voice) {
  Rng rng(voice.seed);
  std::vector<float> out(Samples(3.0f));
  Svf wash(3500.0f, 0.7f), ringLow(5200.0f, 6.0f), ringHigh(7900.0f, 6.0f);
  for (std::size_t n = 0; n < out.size(); ++n) {
    const float t = TimeOf(n);
    const float noise = rng.Bipolar();
    // All three filters hear the same noise sample, so the two narrow rings belong to the wash
    // instead of sounding like separate sources.
    const float metal = wash.Process(noise).high + 0.6f * ringLow.Process(noise).band +
                        0.5f * ringHigh.Process(noise).band;
    // At the end of the 3 s buffer this decay is still near 0.014, so the final fade in
    // RenderVoice is what brings it to zero.
    out[n] = metal * std::min(1.0f, t / 0.002f) * Decay(t, 0.7f) * voice.velocity * 0.3f;
  }
  return out;
}

std::vector<float> Wind(const Voice& voice) {
  Rng rng(voice.seed);
  const Adsr env{4.0f, 1.0f, 1.0f, 4.0f};
  std::vector<float> out(Samples(env.End(voice.gate)));
  Svf band;
  const float q = 3.0f;
  const double phase = rng.Uniform() * kTwoPi;
  for (std::size_t n = 0; n < out.size(); ++n) {
    const float t = TimeOf(n);
    const double time = static_cast<double>(t);
    if (n % 32 == 0) {
      // Two slow sines of unrelated rates keep the sweep from repeating obviously. It stays within
      // 0.85 either way, so the centre moves between 0.575 and 1.425 times the voice's frequency.
      const float sweep = static_cast<float>(0.6 * std::sin(kTwoPi * 0.07 * time + phase) +
                                             0.25 * std::sin(kTwoPi * 0.19 * time));
      band.Set(voice.frequency * (1.0f + 0.5f * sweep), q);
    }
    const float gust =
        0.6f + 0.4f * static_cast<float>(std::sin(kTwoPi * 0.05 * time + 2.0 * phase));
    // Dividing by q cancels the resonant peak of the band output, so changing q alters the width
    // of the whistle more than its level.
    out[n] = band.Process(rng.Bipolar()).band / q * 2.0f * gust * env.Level(t, voice.gate) *
             voice.velocity;
  }
  return out;
}

}  // namespace

Timbre TimbreFromName(std::string_view name) {
  // Matching is exact and case-sensitive. A new timbre needs an entry here to be found by name and
  // a case in RenderVoice to make a sound.
  static constexpr std::pair<std::string_view, Timbre> kNames[] = {
      {"lute", Timbre::Lute},
      {"harp", Timbre::Harp},
      {"pluck_bass", Timbre::PluckBass},
      {"pad", Timbre::Pad},
      {"drone", Timbre::Drone},
      {"bell", Timbre::Bell},
      {"choir", Timbre::Choir},
      {"horn", Timbre::Horn},
      {"spiccato", Timbre::Spiccato},
      {"frame_drum", Timbre::FrameDrum},
      {"shaker", Timbre::Shaker},
      {"war_drum", Timbre::WarDrum},
      {"snare", Timbre::Snare},
      {"crash", Timbre::Crash},
      {"wind", Timbre::Wind},
  };
  for (const auto& [known, timbre] : kNames) {
    if (known == name) return timbre;
  }
  throw std::invalid_argument("unknown timbre '" + std::string(name) + "'");
}

// Recirculates a noise burst through a delay line one period long, losing a little on each trip.
// The result peaks at about 1 whatever the brightness, so callers apply velocity themselves.
std::vector<float> KarplusStrong(float frequency, float seconds, float t60, float brightnessHz,
                                 float pluckPosition, Rng& rng) {
  // The upper limit also protects the delay line: a period above 4 samples leaves at least 3 after
  // the filter delay is taken off, so it is never empty.
  if (frequency <= 20.0f || frequency >= kRate / 4.0f) {
    throw std::invalid_argument("plucked string out of range: " + std::to_string(frequency));
  }
  // Each trip round the loop must lose just enough for the fundamental to fall 60 dB in t60.
  // The loop's damping filter y = (1 - s) x[n] + s x[n-1] loses most at s = 1/2, the classic
  // pluck; a high string that must ring longer than that allows gets a smaller s instead.
  const double omega = kTwoPi * frequency / kSampleRate;
  // The gain per period: a 220 Hz string with a t60 of 3 s makes 660 trips, and 0.001 to the power
  // 1/660 is about 0.9896.
  const double wanted = std::pow(0.001, 1.0 / (static_cast<double>(frequency) * t60));
  double stretch = 0.5;
  double loss = wanted / std::cos(0.5 * omega);
  // The even filter already loses more than wanted here, and making up for it would need a loop
  // gain of about 1 or more, which could grow without end.
  if (loss > 0.99999) {
    // |H(omega)|^2 = 1 - 2 s (1 - s) (1 - cos omega), solved for s at the wanted gain.
    const double product = (1.0 - wanted * wanted) / (2.0 * (1.0 - std::cos(omega)));
    // The smaller root is the gentler filter: 1760 Hz with a t60 of 3 s gives about 0.044. Just
    // under the threshold of 1 the product slightly exceeds 1/4, so the max keeps the square root
    // real.
    stretch = 0.5 * (1.0 - std::sqrt(std::max(0.0, 1.0 - 4.0 * product)));
    loss = 1.0;
  }
  // The loop delays the wave by its line, the damping filter's phase delay and a fraction in the
  // all-pass tuner; together they make exactly one period.
  const double dampingDelay =
      std::atan2(stretch * std::sin(omega), 1.0 - stretch + stretch * std::cos(omega)) / omega;
  const double period = static_cast<double>(kSampleRate) / frequency;
  // Taking off 0.1 keeps the fraction between 0.1 and 1.1, and so the tuner's coefficient well
  // below 1, where the all-pass would ring. At 440 Hz with an even filter, 100.227 - 0.5 leaves a
  // line of 99 and a fraction of 0.727.
  const auto length = static_cast<std::size_t>(std::floor(period - dampingDelay - 0.1));
  const double fraction = period - dampingDelay - static_cast<double>(length);
  const auto tuner = static_cast<float>((1.0 - fraction) / (1.0 + fraction));
  const auto keep = static_cast<float>(1.0 - stretch), carry = static_cast<float>(stretch);
  const auto trip = static_cast<float>(loss);

  // The noise burst is darkened twice (12 dB/octave), so the pick sounds like a finger or quill
  // on gut rather than a click; the line is filled twice over so the filter has settled.
  std::vector<float> excitation(length);
  Svf tone(brightnessHz, 0.6f);
  for (std::size_t i = 0; i < length; ++i) tone.Process(rng.Bipolar());
  for (float& value : excitation) value = tone.Process(rng.Bipolar()).low;
  // Plucking at a point along the string cancels the harmonics that have a node there.
  const std::size_t offset = std::max<std::size_t>(
      1, static_cast<std::size_t>(std::lround(pluckPosition * static_cast<float>(length))));
  // Works on a copy so that the subtraction reads the untouched burst; in place it would feed on
  // its own results. For a lute's line of 99 the offset is 18 samples.
  std::vector<float> line(excitation);
  for (std::size_t i = offset; i < length; ++i) line[i] -= excitation[i - offset];
  // A constant offset passes the damping filter undiminished, and with a loop gain of 1 it would
  // never fade, so it is removed before the string starts.
  float mean = 0.0f;
  for (float value : line) mean += value;
  mean /= static_cast<float>(length);
  // Starts just above zero so that a silent line does not cause a division by zero.
  float peak = 1e-9f;
  for (float& value : line) {
    value -= mean;
    peak = std::max(peak, std::abs(value));
  }
  for (float& value : line) value /= peak;

  std::vector<float> out(Samples(seconds));
  std::size_t index = 0;
  float previous = 0.0f, tunerIn = 0.0f, tunerOut = 0.0f;
  for (float& sample : out) {
    const float delayed = line[index];
    const float averaged = keep * delayed + carry * previous;
    previous = delayed;
    // The first-order all-pass delays by the remaining fraction of a sample without changing any
    // harmonic's level, which keeps the string in tune.
    const float tuned = tuner * averaged + tunerIn - tuner * tunerOut;
    tunerIn = averaged;
    tunerOut = tuned;
    line[index] = trip * tuned;
    index = index + 1 == length ? 0 : index + 1;
    // The output is taken before the loop's filters, so the first period is the burst itself.
    sample = delayed;
  }
  return out;
}

std::vector<float> RenderVoice(Timbre timbre, const Voice& voice) {
  std::vector<float> out;
  switch (timbre) {
    case Timbre::Lute:
      out = Plucked(voice, 2.2f, 3200.0f, 0.18f, 0.25f, true);
      break;
    case Timbre::Harp:
      out = Plucked(voice, 3.0f, 2400.0f, 0.3f, 0.4f, false);
      break;
    case Timbre::PluckBass:
      out = Plucked(voice, 3.0f, 700.0f, 0.22f, 0.2f, false);
      break;
    case Timbre::Pad:
      out = Pad(voice);
      break;
    case Timbre::Drone:
      out = Drone(voice);
      break;
    case Timbre::Bell:
      out = Bell(voice);
      break;
    case Timbre::Choir:
      out = Choir(voice);
      break;
    case Timbre::Horn:
      // The first envelope shapes loudness, the second the filter's brightness.
      out = Brassy(voice, Adsr{0.07f, 0.3f, 0.7f, 0.3f}, Adsr{0.05f, 0.4f, 0.45f, 0.3f}, 1.0f, 6.0f,
                   1.1f, 4.0f, true);
      break;
    case Timbre::Spiccato:
      out = Brassy(voice, Adsr{0.004f, 0.12f, 0.3f, 0.1f}, Adsr{0.003f, 0.09f, 0.2f, 0.1f}, 1.5f,
                   9.0f, 1.3f, 7.0f, false);
      break;
    case Timbre::FrameDrum:
      out = FrameDrum(voice);
      break;
    case Timbre::Shaker:
      out = Shaker(voice);
      break;
    case Timbre::WarDrum:
      out = WarDrum(voice);
      break;
    case Timbre::Snare:
      out = Snare(voice);
      break;
    case Timbre::Crash:
      out = Crash(voice);
      break;
    case Timbre::Wind:
      out = Wind(voice);
      break;
  }
  // Done here once for every timbre, so a new recipe need not end at zero itself.
  EndCleanly(out);
  return out;
}

}  // namespace musicsynth
