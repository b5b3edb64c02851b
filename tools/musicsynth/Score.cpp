/*
 * Turns short text scores into timed notes and chords, and renders a whole piece into stereo
 * samples. Phrase and chord strings are split at whitespace, each token is cut into a name and a
 * length, and a running beat places it after the one before. Times stay in beats until RenderPiece
 * converts them to seconds and then to sample frames. There the notes are summed into a dry mix
 * and two effect sends, and the delay runs before the reverb because its echoes also feed the
 * reverb. Malformed text throws std::invalid_argument quoting the token or grid at fault.
 */
#include "Score.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "Effects.h"
#include "Filters.h"
#include "Rng.h"

namespace musicsynth {
namespace {

// The tokens are views into text, so the caller's characters must outlive them. Trailing spaces
// leave end equal to at, so no empty token is added.
std::vector<std::string_view> Tokens(std::string_view text) {
  std::vector<std::string_view> tokens;
  std::size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    std::size_t end = at;
    while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
    if (end > at) tokens.push_back(text.substr(at, end - at));
    at = end;
  }
  return tokens;
}

[[noreturn]] void Bad(std::string_view what, std::string_view token) {
  throw std::invalid_argument(std::string(what) + " '" + std::string(token) + "'");
}

double ParseLength(std::string_view text, std::string_view token) {
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be consumed, so "2x" fails as well as "". Writing the test as !(value >
  // 0.0) also turns away NaN, which a plain value <= 0.0 would let through.
  if (error != std::errc() || end != text.data() + text.size() || !(value > 0.0)) {
    Bad("bad length in", token);
  }
  return value;
}

// Splits "NAME:LEN" into the name and its length (default when no ':' is given).
std::pair<std::string_view, double> SplitLength(std::string_view token, double fallback) {
  const std::size_t colon = token.find(':');
  if (colon == std::string_view::npos) return {token, fallback};
  // Only the first ':' splits, so in "A4:1:2" the length text is "1:2", which ParseLength rejects.
  return {token.substr(0, colon), ParseLength(token.substr(colon + 1), token)};
}

// Reads a note letter and accidental; returns the pitch class and how many characters it used.
std::pair<int, std::size_t> ParseRoot(std::string_view text, std::string_view token) {
  static constexpr int kLetters[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (text.empty() || text[0] < 'A' || text[0] > 'G') Bad("bad note name in", token);
  int pitchClass = kLetters[text[0] - 'A'];
  std::size_t used = 1;
  if (text.size() > 1 && (text[1] == '#' || text[1] == 'b')) {
    pitchClass += text[1] == '#' ? 1 : -1;
    used = 2;
  }
  // Adding 12 before the remainder keeps Cb from going negative: 0 - 1 + 12 gives 11. B# wraps the
  // other way, from 12 to 0.
  return {(pitchClass + 12) % 12, used};
}

}  // namespace

// ParseRoot takes the letter and accidental, and what is left must be a whole number from 0 to 8.
// C4 gives 12 * 5 + 0 = 60 and A4 gives 12 * 5 + 9 = 69.
int ParsePitch(std::string_view name) {
  const auto [pitchClass, used] = ParseRoot(name, name);
  std::string_view octaveText = name.substr(used);
  int octave = 0;
  const auto [end, error] =
      std::from_chars(octaveText.data(), octaveText.data() + octaveText.size(), octave);
  if (octaveText.empty() || error != std::errc() || end != octaveText.data() + octaveText.size() ||
      octave < 0 || octave > 8) {
    Bad("bad octave in", name);
  }
  // B#/Cb cross the octave line: B#3 is C4, Cb4 is B3.
  int letterClass = pitchClass;
  // ParseRoot has wrapped these two into 0..11, which loses the octave crossing, so it is put back
  // here. B#3 is 12 * 4 + 0 + 12 = 60, and Cb4 is 12 * 5 + 11 - 12 = 59.
  if (name.size() > 1 && name[1] == '#' && name[0] == 'B') letterClass += 12;
  if (name.size() > 1 && name[1] == 'b' && name[0] == 'C') letterClass -= 12;
  return 12 * (octave + 1) + letterClass;
}

// Equal temperament around A4: 69 gives 440 Hz, and each 12 semitones double or halve it, so 81
// gives 880 Hz and 57 gives 220 Hz.
float Frequency(int pitch) { return 440.0f * std::exp2(static_cast<float>(pitch - 69) / 12.0f); }

// The returned beat lets phrases be chained by passing it as the next startBeat. Notes are
// appended as tokens are read, so a bad token throws with the earlier notes already in the track.
double AppendPhrase(Track& track, double startBeat, std::string_view phrase, float velocity,
                    int transpose) {
  double beat = startBeat;
  for (std::string_view token : Tokens(phrase)) {
    std::string_view body = token;
    float level = velocity;
    if (!body.empty() && body[0] == '>') {
      // The accent is capped at full velocity: 0.9 * 1.2 would be 1.08 and becomes 1.0.
      level = std::min(1.0f, velocity * 1.2f);
      body.remove_prefix(1);
    }
    const auto [notes, length] = SplitLength(body, 1.0);
    if (notes == "-") {
      beat += length;
      continue;
    }
    std::size_t at = 0;
    // The test is <= so that a trailing '+' gets one more pass and is caught as an empty name. For
    // "D4+" the second pass starts at 3, the size of the text, and throws; for "D4" at moves to 3,
    // past the size of 2, and the loop ends.
    while (at <= notes.size()) {
      const std::size_t plus = std::min(notes.find('+', at), notes.size());
      const std::string_view name = notes.substr(at, plus - at);
      if (name.empty()) Bad("empty note in", token);
      track.notes.push_back({beat, length, ParsePitch(name) + transpose, level});
      at = plus + 1;
    }
    beat += length;
  }
  return beat;
}

std::vector<int> Chord::Voicing(int low) const {
  std::vector<int> pitches;
  for (int interval : intervals) {
    // Folds each tone into the octave low..low + 11; the extra + 12 corrects the negative
    // remainder when low exceeds the tone. Asus4 (root 9, intervals 0, 5, 7) with low 50 gives 57,
    // 50 and 52, so after sorting the root need not be lowest.
    int pitch = low + ((root + interval - low) % 12 + 12) % 12;
    pitches.push_back(pitch);
  }
  std::sort(pitches.begin(), pitches.end());
  pitches.erase(std::unique(pitches.begin(), pitches.end()), pitches.end());
  return pitches;
}

int Chord::RootAt(int low) const { return low + ((root - low) % 12 + 12) % 12; }

std::vector<Chord> ParseChords(std::string_view text, double startBeat) {
  static const std::pair<std::string_view, std::vector<int>> kQualities[] = {
      {"", {0, 4, 7}},         {"m", {0, 3, 7}},         {"5", {0, 7}},       {"7", {0, 4, 7, 10}},
      {"m7", {0, 3, 7, 10}},   {"maj7", {0, 4, 7, 11}},  {"sus2", {0, 2, 7}}, {"sus4", {0, 5, 7}},
      {"add9", {0, 4, 7, 14}}, {"madd9", {0, 3, 7, 14}},
  };
  std::vector<Chord> chords;
  double beat = startBeat;
  for (std::string_view token : Tokens(text)) {
    const auto [symbol, length] = SplitLength(token, 4.0);
    const auto [root, used] = ParseRoot(symbol, token);
    // What follows the root must equal a table entry exactly: "Bbmaj7" has root 10, uses two
    // characters and leaves "maj7", while a bare "A" leaves "", the major triad.
    const std::string_view quality = symbol.substr(used);
    const auto found = std::find_if(std::begin(kQualities), std::end(kQualities),
                                    [&](const auto& entry) { return entry.first == quality; });
    if (found == std::end(kQualities)) Bad("unknown chord", token);
    chords.push_back({beat, length, root, found->second});
    beat += length;
  }
  return chords;
}

// Each chord covers its start but not its end, so at beat 8 a chord from 0 to 8 has given way to
// the next. The reference points into chords and lasts only as long as that vector is left
// unchanged.
const Chord& ChordAt(const std::vector<Chord>& chords, double beat) {
  for (const Chord& chord : chords) {
    if (beat >= chord.beat && beat < chord.beat + chord.length) return chord;
  }
  throw std::out_of_range("no chord at beat " + std::to_string(beat));
}

void AddPattern(Track& track, double startBeat, double stepBeats, std::string_view grid, int pitch,
                float velocity, double noteLength) {
  double beat = startBeat;
  for (char step : grid) {
    // Separators are skipped before beat moves, so they take no time, whereas '.' falls through to
    // the advance below and lasts a full step.
    if (step == '|' || step == ' ') continue;
    float level = 0.0f;
    switch (step) {
      case 'X':
        level = std::min(1.0f, velocity * 1.25f);
        break;
      case 'x':
        level = velocity;
        break;
      case 'o':
        level = velocity * 0.45f;
        break;
      case '.':
        break;
      default:
        Bad("bad drum step in", grid);
    }
    if (level > 0.0f) track.notes.push_back({beat, noteLength, pitch, level});
    beat += stepBeats;
  }
}

Stereo RenderPiece(const Piece& piece) {
  const double secondsPerBeat = piece.SecondsPerBeat();
  const auto frames = static_cast<std::size_t>(piece.Seconds() * kSampleRate);
  Stereo dry(frames), reverbBus(frames), delayBus(frames);

  for (std::size_t t = 0; t < piece.tracks.size(); ++t) {
    const Track& track = piece.tracks[t];
    // Seeds come from the track's position and, below, the note's index, so a render repeats
    // exactly. Editing one track's notes leaves the seeds of the others alone, but reordering
    // tracks changes them.
    const std::uint64_t trackSeed = MixSeed(piece.seed, t + 1);
    Rng chance(trackSeed);
    for (std::size_t i = 0; i < track.notes.size(); ++i) {
      const Note& note = track.notes[i];
      const float slip = track.humanise * chance.Bipolar();
      // This draw happens only when humanise is above zero, while slip and pan draw regardless.
      // Changing humanise from zero therefore shifts the later random values in the track,
      // starting with this note's pan.
      const float swell = 1.0f + (track.humanise > 0.0f ? 0.06f * chance.Bipolar() : 0.0f);
      const float pan = std::clamp(track.pan + track.panSpread * chance.Bipolar(), -1.0f, 1.0f);
      Voice voice;
      voice.frequency = Frequency(note.pitch);
      voice.gate = static_cast<float>(note.length * secondsPerBeat);
      voice.velocity = std::clamp(note.velocity * swell, 0.0f, 1.0f);
      voice.seed = MixSeed(trackSeed, i + 1);
      const std::vector<float> sound = RenderVoice(track.timbre, voice);

      // An early slip on a note at beat 0 could make the onset negative, which must not reach the
      // unsigned conversion below.
      const double onset = std::max(0.0, note.beat * secondsPerBeat + slip);
      const auto first = static_cast<std::size_t>(onset * kSampleRate);
      if (first >= frames) continue;
      // A sound that rings past the end of the clip is cut there, which keeps the writes below
      // inside the buffers.
      const std::size_t count = std::min(sound.size(), frames - first);
      // Equal-power pan keeps a note equally loud wherever it sits.
      const float angle = 0.25f * kPi * (pan + 1.0f);
      // Pan -1 gives angle 0, all left; pan 0 gives a quarter of pi, about 0.707 on each side; pan
      // +1 gives half of pi, all right.
      const float left = std::cos(angle) * track.gain, right = std::sin(angle) * track.gain;
      for (std::size_t k = 0; k < count; ++k) {
        const float l = sound[k] * left, r = sound[k] * right;
        const std::size_t n = first + k;
        dry.left[n] += l;
        dry.right[n] += r;
        // The sends are taken after gain and pan, so turning a track down also lowers its reverb
        // and echoes.
        reverbBus.left[n] += l * track.reverbSend;
        reverbBus.right[n] += r * track.reverbSend;
        delayBus.left[n] += l * track.delaySend;
        delayBus.right[n] += r * track.delaySend;
      }
    }
  }

  // Echoes go into the room as well, so they sit in the same space as the notes.
  Stereo echoes(frames);
  PingPongDelay delay(static_cast<float>(piece.delayBeats * secondsPerBeat), piece.delayFeedback,
                      2500.0f);
  delay.Process(delayBus, echoes);
  for (std::size_t n = 0; n < frames; ++n) {
    dry.left[n] += echoes.left[n];
    dry.right[n] += echoes.right[n];
    reverbBus.left[n] += 0.3f * echoes.left[n];
    reverbBus.right[n] += 0.3f * echoes.right[n];
  }
  Reverb reverb(piece.room.size, piece.room.damping, piece.room.width, piece.room.preDelaySeconds);
  reverb.Process(reverbBus, dry);
  return dry;
}

}  // namespace musicsynth
