/*
 * Runs the two shared effects sample by sample, adding their wet signal to the output without
 * clearing it. The reverb folds its input to mono, removes the lows, delays the rest and feeds the
 * same sample to a left and a right network before cross-mixing the results. The echo passes sound
 * round two equally long lines. Buffers, indices and filter states carry over between calls, so
 * consecutive blocks join without a gap.
 */
#include "Effects.h"

#include <algorithm>

namespace musicsynth {
namespace {

// Freeverb's delay lengths, tuned at 44.1 kHz.
constexpr std::array<std::size_t, 8> kCombLengths{1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr std::array<std::size_t, 4> kAllPassLengths{556, 441, 341, 225};
constexpr std::size_t kStereoSpread = 23;
constexpr float kInputGain = 0.015f;

}  // namespace

// Feedback runs from 0.7 to 0.98 and stays below 1, so the combs die away. A width of 1 gives wet
// gains of 3 and 0; a width of 0 gives 1.5 and 1.5, the same sum on both sides.
Reverb::Reverb(float roomSize, float damping, float width, float preDelaySeconds)
    : preDelay(std::max<std::size_t>(
                   1, static_cast<std::size_t>(preDelaySeconds * static_cast<float>(kSampleRate))),
               0.0f),
      feedback(0.7f + 0.28f * std::clamp(roomSize, 0.0f, 1.0f)),
      damp(0.4f * std::clamp(damping, 0.0f, 1.0f)),
      wetMain(3.0f * (0.5f + 0.5f * width)),
      wetCross(3.0f * (0.5f - 0.5f * width)) {
  for (std::size_t i = 0; i < kCombLengths.size(); ++i) {
    combsLeft[i].buffer.assign(kCombLengths[i], 0.0f);
    combsRight[i].buffer.assign(kCombLengths[i] + kStereoSpread, 0.0f);
  }
  for (std::size_t i = 0; i < kAllPassLengths.size(); ++i) {
    passesLeft[i].buffer.assign(kAllPassLengths[i], 0.0f);
    passesRight[i].buffer.assign(kAllPassLengths[i] + kStereoSpread, 0.0f);
  }
}

float Reverb::RunSide(std::array<Comb, 8>& combs, std::array<AllPass, 4>& passes,
                      float input) const {
  float sum = 0.0f;
  for (Comb& comb : combs) {
    const float delayed = comb.buffer[comb.index];
    comb.store = delayed * (1.0f - damp) + comb.store * damp;
    comb.buffer[comb.index] = input + comb.store * feedback;
    if (++comb.index == comb.buffer.size()) comb.index = 0;
    sum += delayed;
  }
  for (AllPass& pass : passes) {
    const float delayed = pass.buffer[pass.index];
    // Stored before sum is overwritten below: the line needs this stage's input, not its output.
    pass.buffer[pass.index] = sum + delayed * 0.5f;
    if (++pass.index == pass.buffer.size()) pass.index = 0;
    sum = delayed - sum;
  }
  return sum;
}

void Reverb::Process(const Stereo& in, Stereo& out) {
  for (std::size_t n = 0; n < in.Frames(); ++n) {
    const float mono = 0.5f * (in.left[n] + in.right[n]);
    // Low end is kept out of the room so the bass and drums stay tight.
    const float input = (mono - mud.Process(mono));
    const float delayed = preDelay[preIndex];
    preDelay[preIndex] = input * kInputGain;
    if (++preIndex == preDelay.size()) preIndex = 0;
    const float l = RunSide(combsLeft, passesLeft, delayed);
    const float r = RunSide(combsRight, passesRight, delayed);
    out.left[n] += l * wetMain + r * wetCross;
    out.right[n] += r * wetMain + l * wetCross;
  }
}

PingPongDelay::PingPongDelay(float seconds, float feedbackGain, float toneHz)
    : left(std::max<std::size_t>(
               1, static_cast<std::size_t>(seconds * static_cast<float>(kSampleRate))),
           0.0f),
      right(left.size(), 0.0f),
      feedback(feedbackGain),
      tone(toneHz) {}

void PingPongDelay::Process(const Stereo& in, Stereo& out) {
  for (std::size_t n = 0; n < in.Frames(); ++n) {
    const float l = left[index];
    const float r = right[index];
    // Input enters on the left only, and the right line is fed by the left. With a half-second
    // delay a hit sounds left at 0.5 s, right at 1 s, then left at 1.5 s, filtered and scaled by
    // feedback once per round trip.
    left[index] = 0.5f * (in.left[n] + in.right[n]) + tone.Process(r) * feedback;
    right[index] = l;
    if (++index == left.size()) index = 0;
    out.left[n] += l;
    out.right[n] += r;
  }
}

}  // namespace musicsynth
