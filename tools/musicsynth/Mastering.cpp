#include "Mastering.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <utility>

#include "Filters.h"

namespace musicsynth {
namespace {

std::size_t Frames(float seconds) {
  return static_cast<std::size_t>(std::max(0.0f, seconds) * static_cast<float>(kSampleRate));
}

// out[i] is the minimum of x over [i - radius, i + radius], clipped to the buffer.
std::vector<float> WindowMin(const std::vector<float>& x, std::size_t radius) {
  std::vector<float> out(x.size());
  std::deque<std::size_t> candidates;
  std::size_t next = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    while (next < x.size() && next <= i + radius) {
      while (!candidates.empty() && x[candidates.back()] >= x[next]) candidates.pop_back();
      candidates.push_back(next++);
    }
    while (candidates.front() + radius < i) candidates.pop_front();
    out[i] = x[candidates.front()];
  }
  return out;
}

// out[i] is the mean of x over [i - radius, i + radius], clipped to the buffer.
std::vector<float> WindowMean(const std::vector<float>& x, std::size_t radius) {
  std::vector<double> prefix(x.size() + 1, 0.0);
  for (std::size_t i = 0; i < x.size(); ++i) prefix[i + 1] = prefix[i] + x[i];
  std::vector<float> out(x.size());
  for (std::size_t i = 0; i < x.size(); ++i) {
    const std::size_t from = i > radius ? i - radius : 0;
    const std::size_t to = std::min(x.size(), i + radius + 1);
    out[i] = static_cast<float>((prefix[to] - prefix[from]) / static_cast<double>(to - from));
  }
  return out;
}

}  // namespace

float ToDb(float amplitude) { return 20.0f * std::log10(std::max(amplitude, 1e-12f)); }
float FromDb(float decibels) { return std::pow(10.0f, decibels / 20.0f); }

float PeakOf(const Stereo& audio) {
  float peak = 0.0f;
  for (float v : audio.left) peak = std::max(peak, std::abs(v));
  for (float v : audio.right) peak = std::max(peak, std::abs(v));
  return peak;
}

float RmsOf(const Stereo& audio) {
  if (audio.Frames() == 0) return 0.0f;
  double sum = 0.0;
  for (float v : audio.left) sum += static_cast<double>(v) * v;
  for (float v : audio.right) sum += static_cast<double>(v) * v;
  return static_cast<float>(std::sqrt(sum / (2.0 * static_cast<double>(audio.Frames()))));
}

void Scale(Stereo& audio, float gain) {
  for (float& v : audio.left) v *= gain;
  for (float& v : audio.right) v *= gain;
}

void RemoveRumble(Stereo& audio, float cutoffHz) {
  for (std::vector<float>* side : {&audio.left, &audio.right}) {
    Svf filter(cutoffHz, 0.7071f);
    for (float& v : *side) v = filter.Process(v).high;
  }
}

void Limit(Stereo& audio, float ceiling, float releaseSeconds) {
  const std::size_t frames = audio.Frames();
  if (frames == 0) return;
  std::vector<float> needed(frames);
  for (std::size_t n = 0; n < frames; ++n) {
    const float peak = std::max(std::abs(audio.left[n]), std::abs(audio.right[n]));
    needed[n] = peak > ceiling ? ceiling / peak : 1.0f;
  }
  // Each value the mean at n takes in is a minimum over a window that contains n, so none exceeds
  // what n needs, and neither does their mean; yet the mean glides where the minimum would step.
  const std::size_t radius = std::max<std::size_t>(1, Frames(0.0015f));
  const std::vector<float> smooth = WindowMean(WindowMin(needed, radius), radius);
  const float recovery =
      1.0f - std::exp(-1.0f / (releaseSeconds * static_cast<float>(kSampleRate)));
  float gain = 1.0f;
  for (std::size_t n = 0; n < frames; ++n) {
    gain = std::min(smooth[n], gain + (1.0f - gain) * recovery);
    audio.left[n] *= gain;
    audio.right[n] *= gain;
  }
}

void FadeIn(Stereo& audio, float seconds) {
  const std::size_t length = std::min(audio.Frames(), Frames(seconds));
  for (std::size_t n = 0; n < length; ++n) {
    const float level = static_cast<float>(n) / static_cast<float>(length);
    audio.left[n] *= level;
    audio.right[n] *= level;
  }
}

void FadeOut(Stereo& audio, float seconds) {
  const std::size_t frames = audio.Frames();
  const std::size_t length = std::min(frames, Frames(seconds));
  for (std::size_t i = 0; i < length; ++i) {
    // Equal-power curve: the music sinks away rather than being switched off; the last sample is 0.
    const float x = static_cast<float>(i) / static_cast<float>(length);
    const float level = std::sin(0.5f * kPi * x);
    audio.left[frames - 1 - i] *= level;
    audio.right[frames - 1 - i] *= level;
  }
}

void Master(Stereo& audio, const MasterSettings& settings) {
  RemoveRumble(audio, 25.0f);
  FadeIn(audio, settings.fadeInSeconds);
  FadeOut(audio, settings.fadeOutSeconds);
  const float target = FromDb(settings.targetRmsDb);
  const float ceiling = FromDb(settings.ceilingDb);
  const float start = RmsOf(audio);
  if (start <= 0.0f) return;
  float gain = target / start;
  Stereo result;
  // The limiter takes a little level off the loudest passages, so the gain is corrected until the
  // limited clip lands on the target.
  for (int pass = 0; pass < 6; ++pass) {
    result = audio;
    Scale(result, gain);
    Limit(result, ceiling, 0.08f);
    const float reached = RmsOf(result);
    if (std::abs(ToDb(reached) - settings.targetRmsDb) < 0.05f) break;
    gain *= target / reached;
  }
  audio = std::move(result);
}

}  // namespace musicsynth
