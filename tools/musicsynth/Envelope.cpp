#include "Envelope.h"

namespace musicsynth {

float Adsr::Held(float t) const {
  if (t < 0.0f) return 0.0f;
  if (t < attack) return t / attack;
  const float intoDecay = t - attack;
  if (intoDecay < decay) {
    // Cubic ease: falls quickly at first like a natural decay, and meets the sustain smoothly.
    const float rest = 1.0f - intoDecay / decay;
    return sustain + (1.0f - sustain) * rest * rest * rest;
  }
  return sustain;
}

float Adsr::Level(float t, float gate) const {
  if (t < gate) return Held(t);
  const float intoRelease = t - gate;
  if (intoRelease >= release) return 0.0f;
  const float rest = 1.0f - intoRelease / release;
  return Held(gate) * rest * rest;
}

}  // namespace musicsynth
