// Checks of the music synthesiser's core: notation, envelopes, string tuning and decay, the
// limiter and mastering, WAV output, and the shape of the pieces. The rendered clips themselves
// are measured by the synthesiser as it writes them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "musicsynth/Envelope.h"
#include "musicsynth/Filters.h"
#include "musicsynth/Instruments.h"
#include "musicsynth/Mastering.h"
#include "musicsynth/Pieces.h"
#include "musicsynth/Rng.h"
#include "musicsynth/Score.h"
#include "musicsynth/WavFile.h"

namespace musicsynth {
namespace {

constexpr double kRate = kSampleRate;

// Turns a time into a sample index, cutting off any fraction.
std::size_t At(double seconds) { return static_cast<std::size_t>(seconds * kRate); }

// Fundamental of a periodic signal from its strongest autocorrelation peak near the expected
// period, refined by a parabola through the peak and its neighbours.
double EstimateFrequency(const std::vector<float>& signal, std::size_t from, std::size_t count,
                         double expected) {
  // The lags cover 20% either side of the expected pitch. Twice the true period lies outside that
  // range, so the peak an octave down cannot be picked by mistake.
  const auto minLag = static_cast<std::size_t>(kRate / (expected * 1.2));
  const auto maxLag = static_cast<std::size_t>(kRate / (expected * 0.8)) + 1;
  std::vector<double> correlation(maxLag + 2, 0.0);
  // One lag more is computed at each end, because the parabola needs both neighbours even when the
  // best lag is the first or last. The signal must therefore reach past from + count by maxLag + 1
  // samples.
  for (std::size_t lag = minLag - 1; lag <= maxLag + 1; ++lag) {
    double sum = 0.0;
    for (std::size_t i = from; i < from + count; ++i) {
      sum += static_cast<double>(signal[i]) * signal[i + lag];
    }
    correlation[lag] = sum;
  }
  std::size_t best = minLag;
  for (std::size_t lag = minLag; lag <= maxLag; ++lag) {
    if (correlation[lag] > correlation[best]) best = lag;
  }
  const double left = correlation[best - 1], mid = correlation[best], right = correlation[best + 1];
  // This is the top of the parabola through the three points, as an offset from the best lag. With
  // 0.8, 1.0 and 0.9 it is 0.5 × (-0.1) / (-0.3), about +0.17, towards the higher neighbour.
  // Without it the period would be a whole number of samples, too coarse for high notes.
  const double shift = 0.5 * (left - right) / (left - 2.0 * mid + right);
  return kRate / (static_cast<double>(best) + shift);
}

// The count must not be zero, since the sum is divided by it.
double RmsOfRange(const std::vector<float>& signal, std::size_t from, std::size_t count) {
  double sum = 0.0;
  for (std::size_t i = from; i < from + count; ++i)
    sum += static_cast<double>(signal[i]) * signal[i];
  return std::sqrt(sum / static_cast<double>(count));
}

// An octave is 1200 cents and a semitone 100; a positive result means the measured tone is sharp.
double Cents(double measured, double expected) { return 1200.0 * std::log2(measured / expected); }

TEST(MusicSynthTest, ParsePitchNamesMidiNumbers) {
  // The octave number belongs to the letter, and the accidental is applied afterwards: B#3 is 59 +
  // 1 = 60, the same as C4, and Cb4 is 60 - 1 = 59.
  const struct {
    const char* name;
    int pitch;
  } cases[] = {{"A4", 69}, {"C4", 60},  {"C#4", 61}, {"Db4", 61}, {"Bb2", 46},
               {"D2", 38}, {"G#5", 80}, {"B#3", 60}, {"Cb4", 59}, {"C0", 12}};
  for (const auto& c : cases) EXPECT_EQ(ParsePitch(c.name), c.pitch) << c.name;
  // Lower-case letters, a missing octave, octave 9, negative octaves and trailing characters are
  // refused, so a typing slip in a score throws instead of sounding wrong.
  for (const char* bad : {"", "H4", "A", "a4", "A#", "A9", "A-1", "A4x", "#4"}) {
    EXPECT_THROW(ParsePitch(bad), std::invalid_argument) << bad;
  }
}

TEST(MusicSynthTest, FrequencyIsEqualTemperedAroundA440) {
  // Twelve semitones double the frequency, so 81 is exactly 880 Hz, and 60 lies nine semitones
  // under 440: 440 × 2^(-9/12).
  EXPECT_FLOAT_EQ(Frequency(69), 440.0f);
  EXPECT_FLOAT_EQ(Frequency(81), 880.0f);
  EXPECT_NEAR(Frequency(60), 261.6256f, 0.001f);
}

TEST(MusicSynthTest, PhraseLaysNotesEndToEnd) {
  Track track;
  // From beat 4 the lengths add up to 1.5 + 0.5 + 2, then one beat of rest, then 4, which ends at
  // 13. The rest makes no note but moves the time on, and D4+F4 starts two notes together. The
  // final 12 raises each pitch by an octave, so D4 becomes 62 + 12 = 74.
  const double end = AppendPhrase(track, 4.0, "D4:1.5 F4:0.5 >A4:2 - D4+F4:4", 0.5f, 12);
  EXPECT_DOUBLE_EQ(end, 13.0);
  ASSERT_EQ(track.notes.size(), 5u);
  const struct {
    double beat, length;
    int pitch;
  } expected[] = {{4.0, 1.5, 74}, {5.5, 0.5, 77}, {6.0, 2.0, 81}, {9.0, 4.0, 74}, {9.0, 4.0, 77}};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_DOUBLE_EQ(track.notes[i].beat, expected[i].beat) << i;
    EXPECT_DOUBLE_EQ(track.notes[i].length, expected[i].length) << i;
    EXPECT_EQ(track.notes[i].pitch, expected[i].pitch) << i;
  }
  EXPECT_FLOAT_EQ(track.notes[0].velocity, 0.5f);
  EXPECT_GT(track.notes[2].velocity, track.notes[0].velocity) << "'>' accents a note";
  // Zero, negative and unreadable lengths are errors, as are empty or unknown note names.
  for (const char* bad : {"D4:0", "D4:-1", "D4:x", "D4:", "D4+", "+D4", "Q4", ":2"}) {
    Track scratch;
    EXPECT_THROW(AppendPhrase(scratch, 0.0, bad, 0.5f), std::invalid_argument) << bad;
  }
}

TEST(MusicSynthTest, ChordsFollowEachOtherAndVoiceAboveTheirFloor) {
  // A chord without a length lasts four beats: Dm fills beats 2 to 8, Bbmaj7 8 to 12 and A 12 to
  // 16.
  const std::vector<Chord> chords = ParseChords("Dm:6 Bbmaj7 A", 2.0);
  ASSERT_EQ(chords.size(), 3u);
  EXPECT_DOUBLE_EQ(chords[0].beat, 2.0);
  EXPECT_DOUBLE_EQ(chords[1].beat, 8.0);
  EXPECT_DOUBLE_EQ(chords[2].beat, 12.0);
  EXPECT_DOUBLE_EQ(chords[2].length, 4.0);
  // A voicing lists the chord's notes in rising order within the octave that starts at the floor,
  // so the root need not be lowest: over floor 50, A major begins on its fifth, E at 52.
  EXPECT_EQ(chords[0].Voicing(50), (std::vector<int>{50, 53, 57}));      // D F A
  EXPECT_EQ(chords[1].Voicing(50), (std::vector<int>{50, 53, 57, 58}));  // D F A Bb
  EXPECT_EQ(chords[2].Voicing(50), (std::vector<int>{52, 57, 61}));      // E A C#
  // RootAt gives the first root at or above the floor: A over 50 is 57, and B flat over 33 is 34.
  EXPECT_EQ(chords[2].RootAt(50), 57);
  EXPECT_EQ(chords[1].RootAt(33), 34);
  // Comparing addresses shows that ChordAt returns a reference into the vector, which must outlive
  // it. A chord owns its first beat but not its end, so 8.0 already belongs to the second, and
  // 16.0 to none.
  EXPECT_EQ(&ChordAt(chords, 7.99), &chords[0]);
  EXPECT_EQ(&ChordAt(chords, 8.0), &chords[1]);
  EXPECT_EQ(&ChordAt(chords, 15.99), &chords[2]);
  EXPECT_THROW(ChordAt(chords, 16.0), std::out_of_range);
  EXPECT_THROW(ChordAt(chords, 1.0), std::out_of_range);
  EXPECT_THROW(ParseChords("Dx", 0.0), std::invalid_argument);
  EXPECT_THROW(ParseChords("Dm:0", 0.0), std::invalid_argument);
}

TEST(MusicSynthTest, DrumGridPlacesStepsAndAccents) {
  Track track;
  // Each character is one step of 0.25 beat, and the bar line takes no time. The hits fall on
  // steps 0, 2, 4 and 7, so the last is at 8 + 7 × 0.25 = 9.75. The letter sets the loudness: X
  // above the given velocity, x equal to it, o below it.
  AddPattern(track, 8.0, 0.25, "X.x.|o..x", 40, 0.6f);
  ASSERT_EQ(track.notes.size(), 4u);
  const double beats[] = {8.0, 8.5, 9.0, 9.75};
  for (std::size_t i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(track.notes[i].beat, beats[i]) << i;
  EXPECT_GT(track.notes[0].velocity, track.notes[1].velocity);
  EXPECT_FLOAT_EQ(track.notes[1].velocity, 0.6f);
  EXPECT_LT(track.notes[2].velocity, track.notes[1].velocity);
  EXPECT_THROW(AddPattern(track, 0.0, 0.25, "X?", 40, 0.6f), std::invalid_argument);
}

TEST(MusicSynthTest, EnvelopeRisesHoldsAndReleasesFromWhereItWas) {
  // Attack, decay and release are times, and the third value is the sustain level. The release
  // falls as a square: at 1.2, halfway through the 0.4 after the gate, the level is 0.6 × 0.5² =
  // 0.15.
  const Adsr env{0.1f, 0.2f, 0.6f, 0.4f};
  const struct {
    float t, gate, level;
  } cases[] = {
      {0.0f, 1.0f, 0.0f},
      {0.05f, 1.0f, 0.5f},
      {0.1f, 1.0f, 1.0f},
      {0.3f, 1.0f, 0.6f},
      {0.9f, 1.0f, 0.6f},
      {1.2f, 1.0f, 0.15f},
      {1.4f, 1.0f, 0.0f},
      {5.0f, 1.0f, 0.0f},
      // Released halfway up the attack: the release starts at 0.5, not at the sustain level.
      {0.05f, 0.05f, 0.5f},
      {0.25f, 0.05f, 0.125f},
      {0.45f, 0.05f, 0.0f},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(env.Level(c.t, c.gate), c.level, 1e-5f) << "t=" << c.t << " gate=" << c.gate;
  }
  // The sound ends at the gate plus the release, 1.0 + 0.4.
  EXPECT_FLOAT_EQ(env.End(1.0f), 1.4f);
  // The decay falls without a step and never dips under the sustain level.
  float previous = env.Level(0.1f, 1.0f);
  for (float t = 0.101f; t < 0.3f; t += 0.001f) {
    const float level = env.Level(t, 1.0f);
    EXPECT_LE(level, previous + 1e-6f);
    EXPECT_GE(level, 0.6f - 1e-6f);
    EXPECT_LT(previous - level, 0.02f);
    previous = level;
  }
}

TEST(MusicSynthTest, PluckedStringIsInTuneAcrossTheRange) {
  // High strings are short delay lines, where a rounding error in the loop length would put them
  // tens of cents out; four cents is already a fine margin for a lute.
  for (float frequency : {55.0f, 110.0f, 261.63f, 440.0f, 880.0f, 1318.5f, 1760.0f}) {
    // A new generator with a fixed seed for each pitch keeps a case independent of those before
    // it.
    Rng rng(11);
    const std::vector<float> string = KarplusStrong(frequency, 0.6f, 2.0f, 3000.0f, 0.2f, rng);
    // Measuring begins 0.05 s into the sound, past the noisy start of the pluck.
    const double measured = EstimateFrequency(string, At(0.05), At(0.3), frequency);
    EXPECT_NEAR(Cents(measured, frequency), 0.0, 4.0) << frequency << " Hz measured " << measured;
  }
}

TEST(MusicSynthTest, PluckedStringFallsSixtyDecibelsInItsDecayTime) {
  // The decay time is the fundamental's (upper harmonics die sooner, as on a real string), so the
  // fundamental is picked out with a narrow band-pass and must fall 30 dB over half of it.
  // High strings lose most to the averaging in the loop, which the decay must make up for.
  const struct {
    float frequency, t60;
  } cases[] = {{220.0f, 1.0f}, {220.0f, 2.0f}, {220.0f, 3.0f}, {1318.5f, 1.0f}, {1318.5f, 2.5f}};
  for (const auto [frequency, t60] : cases) {
    Rng rng(3);
    const std::vector<float> string = KarplusStrong(frequency, t60, t60, 3000.0f, 0.2f, rng);
    Svf band(frequency, 10.0f);
    std::vector<float> fundamental(string.size());
    for (std::size_t n = 0; n < string.size(); ++n) fundamental[n] = band.Process(string[n]).band;
    // The two windows are equally long and half a decay time apart: with a t60 of 2 s they start
    // at 0.3 s and 1.3 s. Only their ratio counts, so the band-pass's own gain cancels out.
    const double early = RmsOfRange(fundamental, At(0.3), At(0.1));
    const double late = RmsOfRange(fundamental, At(0.3 + 0.5 * t60), At(0.1));
    EXPECT_NEAR(20.0 * std::log10(late / early), -30.0, 1.5) << frequency << " Hz, t60 " << t60;
  }
  Rng rng(3);
  // A pitch this low is refused with an exception instead of being rendered.
  EXPECT_THROW(KarplusStrong(15.0f, 1.0f, 1.0f, 3000.0f, 0.2f, rng), std::invalid_argument);
}

TEST(MusicSynthTest, LowPassKeepsTheBassAndCutsTheTreble) {
  // Gives the filter's gain in decibels for one sine wave, as output energy over input energy.
  auto throughput = [](float frequency) {
    Svf filter(1000.0f, 0.7071f);
    double in = 0.0, out = 0.0;
    for (std::size_t n = 0; n < At(0.5); ++n) {
      const float x = std::sin(2.0f * kPi * frequency * static_cast<float>(n) / kSampleRate);
      const float y = filter.Process(x).low;
      // The first 0.1 s is left out of both sums, so the filter's settling does not blur the
      // steady gain.
      if (n > At(0.1)) {
        in += static_cast<double>(x) * x;
        out += static_cast<double>(y) * y;
      }
    }
    return 10.0 * std::log10(out / in);
  };
  EXPECT_NEAR(throughput(100.0f), 0.0, 0.5);
  // A two-pole low-pass with this Q is 3 dB down at its cutoff. Its slope nears 40 dB per tenfold
  // frequency, which leaves some room at 10 kHz for the limit below.
  EXPECT_NEAR(throughput(1000.0f), -3.0, 0.5);
  EXPECT_LT(throughput(10000.0f), -35.0);
}

TEST(MusicSynthTest, EveryVoiceEndsSilentAndStaysFinite) {
  for (const char* name :
       {"lute", "harp", "pluck_bass", "pad", "drone", "bell", "choir", "horn", "spiccato",
        "frame_drum", "shaker", "war_drum", "snare", "crash", "wind"}) {
    Voice voice;
    voice.frequency = 220.0f;
    voice.gate = 0.3f;
    const std::vector<float> sound = RenderVoice(TimbreFromName(name), voice);
    ASSERT_FALSE(sound.empty()) << name;
    // The last sample must be exactly zero, since a jump from any other value to silence is heard
    // as a click.
    EXPECT_EQ(sound.back(), 0.0f) << name << " must not stop on a click";
    float peak = 0.0f;
    for (float v : sound) {
      // This has to come before the maximum: std::max(peak, v) keeps peak when v is NaN, so a
      // broken sample would go unnoticed.
      ASSERT_TRUE(std::isfinite(v)) << name;
      peak = std::max(peak, std::abs(v));
    }
    EXPECT_GT(peak, 0.01f) << name << " is silent";
    EXPECT_LT(peak, 2.0f) << name;
  }
  EXPECT_THROW(TimbreFromName("kazoo"), std::invalid_argument);
}

// A quiet tone with two loud spikes in it.
Stereo SpikyTone() {
  Stereo audio(At(2.0));
  for (std::size_t n = 0; n < audio.Frames(); ++n) {
    const float tone = 0.3f * std::sin(2.0f * kPi * 220.0f * static_cast<float>(n) / kSampleRate);
    audio.left[n] = tone;
    audio.right[n] = -0.5f * tone;
  }
  // Two spikes lie only 40 frames apart, so the limiter meets the second while still recovering
  // from the first. The right channel spikes one frame later with the opposite sign, which catches
  // a limiter that watches only the left channel or only positive peaks.
  for (std::size_t spike : {At(0.5), At(0.5) + 40, At(1.0)}) {
    audio.left[spike] = 2.0f;
    audio.right[spike + 1] = -1.8f;
  }
  return audio;
}

TEST(MusicSynthTest, LimiterHoldsTheCeilingWithoutSteppingOrTouchingTheRest) {
  const Stereo original = SpikyTone();
  // The limiter works in place, so the untouched copy is needed for the comparisons.
  Stereo limited = original;
  Limit(limited, 0.5f, 0.08f);
  EXPECT_LE(PeakOf(limited), 0.5f + 1e-6f);
  // Well before the first spike nothing is touched; well after the last, the tone is back.
  for (std::size_t n = 0; n < At(0.49); ++n) ASSERT_EQ(limited.left[n], original.left[n]) << n;
  // The gain returns to 1 gradually, so 0.8 s after the last spike the tone is compared within a
  // small tolerance and not exactly.
  for (std::size_t n = At(1.8); n < original.Frames(); ++n) {
    ASSERT_NEAR(limited.left[n], original.left[n], 0.003f) << n;
  }
  // The gain glides: it moves by at most a percent a sample, where a clipper would jump by 75%.
  float previousGain = 1.0f;
  std::size_t previous = 0;
  for (std::size_t n = 0; n < original.Frames(); ++n) {
    // Frame 0 is a sine's zero and is skipped here too, so n is greater than previous whenever the
    // strict comparison below is reached.
    if (std::abs(original.left[n]) < 0.05f) continue;  // the ratio is unreliable near zero
    const float gain = limited.left[n] / original.left[n];
    // The allowance grows with the frames passed over near a zero crossing: six frames since the
    // last reading allow a change of 0.06.
    ASSERT_LT(std::abs(gain - previousGain), 0.01f * static_cast<float>(n - previous)) << n;
    previousGain = gain;
    previous = n;
  }
}

TEST(MusicSynthTest, MasterMatchesLoudnessUnderTheCeilingAndFadesBothEnds) {
  // The spikes stand far above the tone, so raising the loudness drives them into the ceiling.
  // Both limits must hold together in the finished audio, after limiting and fading.
  for (float target : {-24.0f, -20.0f, -16.0f}) {
    Stereo audio = SpikyTone();
    MasterSettings settings;
    settings.targetRmsDb = target;
    Master(audio, settings);
    EXPECT_NEAR(ToDb(RmsOf(audio)), target, 0.1f);
    EXPECT_LE(ToDb(PeakOf(audio)), settings.ceilingDb + 1e-3f);
    EXPECT_EQ(audio.left.front(), 0.0f);
    EXPECT_EQ(audio.right.front(), 0.0f);
    // The fade-out only has to come within 0.0001 of silence, while the first sample must be
    // exactly zero.
    EXPECT_NEAR(audio.left.back(), 0.0f, 1e-4f);
    EXPECT_NEAR(audio.right.back(), 0.0f, 1e-4f);
  }
}

TEST(MusicSynthTest, WavRoundTripsWithAStandardHeaderAndSaturates) {
  Stereo audio(4);
  // The left channel goes beyond full scale in both directions, which the saturation checks below
  // rely on.
  audio.left = {0.0f, 0.5f, 1.5f, -1.5f};
  audio.right = {-0.25f, 1.0f, -1.0f, 0.001f};
  const std::vector<std::uint8_t> bytes = EncodeWav(audio, 44100);
  // The header takes 44 bytes, and 4 frames × 2 channels × 2 bytes make 16.
  ASSERT_EQ(bytes.size(), 44u + 16u);
  // WAV numbers are little-endian. Widening each byte before its shift keeps the top one out of
  // the sign bit of an int.
  auto u32 = [&](std::size_t at) {
    return std::uint32_t(bytes[at]) | std::uint32_t(bytes[at + 1]) << 8 |
           std::uint32_t(bytes[at + 2]) << 16 | std::uint32_t(bytes[at + 3]) << 24;
  };
  auto i16 = [&](std::size_t at) { return std::int16_t(bytes[at] | bytes[at + 1] << 8); };
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
  // The RIFF size leaves out its own first 8 bytes: 60 - 8 = 52.
  EXPECT_EQ(u32(4), 36u + 16u);
  EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
  EXPECT_EQ(u32(24), 44100u);
  // Bytes per second: each stereo frame of 16-bit samples takes 4.
  EXPECT_EQ(u32(28), 44100u * 4u);
  EXPECT_EQ(std::string(bytes.begin() + 36, bytes.begin() + 40), "data");
  EXPECT_EQ(u32(40), 16u);
  // Over-range samples saturate instead of wrapping round to the other sign.
  EXPECT_EQ(i16(44 + 8), 32767);
  // Left and right alternate, so the left sample of frame n is at 44 + 4n, and -1.5 in frame 3 is
  // at 56. It stops at -32767, the mirror of the positive limit, and not at -32768.
  EXPECT_EQ(i16(44 + 12), -32767);

  const DecodedWav decoded = DecodeWav(bytes);
  EXPECT_EQ(decoded.sampleRate, 44100);
  EXPECT_EQ(decoded.channels, 2);
  EXPECT_EQ(decoded.bitsPerSample, 16);
  ASSERT_EQ(decoded.audio.Frames(), 4u);
  for (std::size_t n = 0; n < 4; ++n) {
    // Decoding returns the saturated value, so the input is clamped first; one 16-bit step is
    // allowed for rounding.
    EXPECT_NEAR(decoded.audio.left[n], std::clamp(audio.left[n], -1.0f, 1.0f), 1.0f / 32767) << n;
    EXPECT_NEAR(decoded.audio.right[n], std::clamp(audio.right[n], -1.0f, 1.0f), 1.0f / 32767) << n;
  }
  // Three bytes short, the file holds less data than its header announces, and must be refused
  // instead of read past its end.
  std::vector<std::uint8_t> cut(bytes.begin(), bytes.end() - 3);
  EXPECT_THROW(DecodeWav(cut), std::runtime_error);
  std::vector<std::uint8_t> notWav = bytes;
  // Byte 8 is the W of "WAVE", so the RIFF part still matches and the format name alone is wrong.
  notWav[8] = 'X';
  EXPECT_THROW(DecodeWav(notWav), std::runtime_error);
}

// A small two-track piece for the rendering test: 4 beats at 120 a minute last 2 s, and the 0.5 s
// tail makes 2.5 s. The tracks are filled by position, so a change in the order of Track's fields
// changes their meaning here. Eight shaker steps of half a beat fill the 4 beats.
Piece Sketch(std::uint64_t seed) {
  Piece piece;
  piece.name = "sketch";
  piece.tempo = 120.0;
  piece.beats = 4.0;
  piece.tailSeconds = 0.5f;
  piece.seed = seed;
  Track lute{"lute", Timbre::Lute, 1.0f, 0.3f, 0.0f, 0.3f, 0.2f, 0.005f, {}};
  AppendPhrase(lute, 0.0, "D4 F4 A4 D5", 0.8f);
  Track shaker{"shaker", Timbre::Shaker, 1.0f, -0.3f, 0.2f, 0.1f, 0.0f, 0.0f, {}};
  AddPattern(shaker, 0.0, 0.5, "xoxoxoxo", 60, 0.8f);
  piece.tracks = {lute, shaker};
  return piece;
}

TEST(MusicSynthTest, RenderingIsDeterministicAndFollowsTheSeed) {
  const Stereo first = RenderPiece(Sketch(5));
  const Stereo again = RenderPiece(Sketch(5));
  const Stereo other = RenderPiece(Sketch(6));
  EXPECT_EQ(first.Frames(), At(2.5));
  // Compared sample for sample with no tolerance: the same piece and seed must give identical
  // audio.
  EXPECT_EQ(first.left, again.left);
  EXPECT_EQ(first.right, again.right);
  // Only the seed differs between the two sketches, so this shows that it reaches the sound.
  EXPECT_NE(first.left, other.left);
  EXPECT_GT(RmsOf(first), 0.001f);
  // The lute sits right of centre and the shaker left: the sides must differ.
  EXPECT_NE(first.left, first.right);
}

TEST(MusicSynthTest, PiecesAreLoopLengthAndPlayable) {
  std::set<std::string> names;
  for (const Piece& piece : AllPieces()) {
    SCOPED_TRACE(piece.name);
    // The second member of insert's result is false for a name already in the set.
    EXPECT_TRUE(names.insert(piece.name).second) << "names must differ";
    EXPECT_FALSE(piece.name.empty());
    EXPECT_GE(piece.Seconds(), 60.0);
    EXPECT_LE(piece.Seconds(), 120.0);
    EXPECT_GE(piece.tracks.size(), 3u);
    for (const Track& track : piece.tracks) {
      EXPECT_FALSE(track.notes.empty()) << track.name;
      for (const Note& note : track.notes) {
        ASSERT_GE(note.beat, 0.0) << track.name;
        // Only the start of a note is bound to the piece; its length may carry it past the last
        // beat.
        ASSERT_LT(note.beat, piece.beats) << track.name << " plays after the end";
        ASSERT_GT(note.length, 0.0) << track.name;
        // 21 to 108 is the range of a piano, A0 to C8.
        ASSERT_GE(note.pitch, 21) << track.name;
        ASSERT_LE(note.pitch, 108) << track.name;
        ASSERT_GT(note.velocity, 0.0f) << track.name;
        ASSERT_LE(note.velocity, 1.0f) << track.name;
      }
    }
  }
  // Adding or removing a piece means changing this count as well.
  EXPECT_EQ(names.size(), 3u);
}

}  // namespace
}  // namespace musicsynth
