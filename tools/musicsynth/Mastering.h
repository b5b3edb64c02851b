// The last stage of every clip: level measurement, loudness matching, peak limiting and fades.
#pragma once

#include "Stereo.h"

namespace musicsynth {

float ToDb(float amplitude);
float FromDb(float decibels);

// Largest absolute sample of either side.
float PeakOf(const Stereo& audio);
// Root mean square over every sample of both sides, as "sox stat" reports it.
float RmsOf(const Stereo& audio);

void Scale(Stereo& audio, float gain);
// Removes sub-audible rumble and any DC offset the voices left behind.
void RemoveRumble(Stereo& audio, float cutoffHz);
// Look-ahead peak limiter: no sample leaves above ceiling (linear), and the gain moves smoothly,
// dipping over about three milliseconds and recovering over releaseSeconds.
void Limit(Stereo& audio, float ceiling, float releaseSeconds);
void FadeIn(Stereo& audio, float seconds);
void FadeOut(Stereo& audio, float seconds);

struct MasterSettings {
  float targetRmsDb = -20.0f;
  float ceilingDb = -2.0f;
  float fadeInSeconds = 0.01f;
  float fadeOutSeconds = 1.0f;
};

// Matches the clip's RMS to the target (within a tenth of a dB unless the limiter cannot get
// there) while keeping every peak under the ceiling.
void Master(Stereo& audio, const MasterSettings& settings);

}  // namespace musicsynth
