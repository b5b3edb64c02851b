/*
 * Turns cutoffs into coefficients and runs the state-variable filter a sample at a time; new
 * settings leave the stored state alone, so a cutoff can move mid-note.
 */
#include "Filters.h"

#include <algorithm>
#include <cmath>

namespace musicsynth {

void OnePole::SetCutoff(float cutoffHz) {
  const float clamped = std::clamp(cutoffHz, 1.0f, 0.49f * static_cast<float>(kSampleRate));
  coefficient = 1.0f - std::exp(-2.0f * kPi * clamped / static_cast<float>(kSampleRate));
}

void Svf::Set(float cutoffHz, float q) {
  // The upper limit keeps the tangent's argument below pi/2, where it would blow up.
  const float clamped = std::clamp(cutoffHz, 10.0f, 0.45f * static_cast<float>(kSampleRate));
  const float g = std::tan(kPi * clamped / static_cast<float>(kSampleRate));
  k = 1.0f / std::max(q, 0.05f);
  a1 = 1.0f / (1.0f + g * (g + k));
  a2 = g * a1;
  a3 = g * a2;
}

Svf::Outputs Svf::Process(float x) {
  const float v3 = x - ic2;
  const float v1 = a1 * ic1 + a2 * v3;
  const float v2 = ic2 + a2 * ic1 + a3 * v3;
  ic1 = 2.0f * v1 - ic1;
  ic2 = 2.0f * v2 - ic2;
  return {v2, v1, x - k * v1 - v2};
}

}  // namespace musicsynth
