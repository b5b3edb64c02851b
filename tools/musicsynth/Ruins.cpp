#include <string_view>
#include <vector>

#include "Pieces.h"
#include "Rng.h"

namespace musicsynth {
namespace {

// One beat is a quarter note at a slow walk; chords change every two bars.
constexpr std::string_view kChords =
    "Dmadd9:8 Bbmaj7:8 Gm:8 Asus4:4 A:4 "
    "Dmadd9:8 Bbmaj7:8 Gm:8 Asus4:4 A:4 "
    "Dmadd9:8 Bbmaj7:8 Gm:8 Dm:8";

// The choir enters in the second cycle and sinks to the tonic in the third.
constexpr std::string_view kChoir =
    "A4:8 Bb4:6 A4:2 G4:8 A4:4 C#5:4 "
    "F4:8 F4:6 E4:2 D4:8 D4:8";

// D minor pentatonic, as pitch classes: the bells only ever sound these.
constexpr int kBellScale[] = {2, 5, 7, 9, 0};  // D F G A C

}  // namespace

Piece Ruins() {
  Piece piece;
  piece.name = "ruins";
  piece.tempo = 60.0;
  piece.beats = 96.0;
  piece.tailSeconds = 5.0f;
  piece.seed = 0x2B1D5;
  piece.room = {0.9f, 0.3f, 1.0f, 0.04f};
  piece.delayBeats = 0.75;
  piece.delayFeedback = 0.4f;

  const std::vector<Chord> chords = ParseChords(kChords, 0.0);
  Track pad{"pad", Timbre::Pad, 1.0f, 0.0f, 0.45f, 0.5f, 0.0f, 0.0f, {}};
  for (const Chord& chord : chords) {
    for (int pitch : chord.Voicing(50))
      pad.notes.push_back({chord.beat, chord.length, pitch, 0.5f});
  }

  Track drone{"drone", Timbre::Drone, 0.4f, 0.0f, 0.0f, 0.25f, 0.0f, 0.0f, {}};
  drone.notes.push_back({0.0, 92.0, ParsePitch("D2"), 0.7f});
  drone.notes.push_back({8.0, 84.0, ParsePitch("A2"), 0.35f});

  Track wind{"wind", Timbre::Wind, 0.8f, -0.3f, 0.0f, 0.4f, 0.0f, 0.0f, {}};
  wind.notes.push_back({0.0, 91.0, ParsePitch("B4"), 0.5f});

  Track gong{"gong", Timbre::Bell, 1.6f, 0.1f, 0.0f, 0.6f, 0.0f, 0.0f, {}};
  for (double at : {0.0, 32.0, 64.0}) gong.notes.push_back({at, 4.0, ParsePitch("D3"), 0.6f});

  // Far bells, placed by a fixed chance so each bar differs but every render is the same. They
  // keep to D minor pentatonic, and of that only to notes that do not rub a semitone against the
  // chord beneath them.
  Track bells{"bells", Timbre::Bell, 1.4f, 0.0f, 0.7f, 0.55f, 0.35f, 0.0f, {}};
  Rng chance(piece.seed);
  auto pick = [&](double at) {
    const Chord& chord = ChordAt(chords, at);
    std::vector<int> allowed;
    for (int pitchClass : kBellScale) {
      bool fits = true;
      for (int tone : chord.Voicing(0)) {
        const int gap = ((pitchClass - tone) % 12 + 12) % 12;
        if (gap == 0) {
          fits = true;
          break;
        }
        if (gap == 1 || gap == 11) fits = false;
      }
      if (fits) allowed.push_back(pitchClass);
    }
    return allowed[static_cast<std::size_t>(chance.Below(static_cast<int>(allowed.size())))];
  };
  const double offsets[] = {0.0, 1.0, 1.5, 2.0, 3.0};
  for (int bar = 1; bar < 23; ++bar) {
    if (chance.Uniform() > 0.55f) continue;
    const double at = bar * 4.0 + offsets[chance.Below(5)];
    int pitch = 72 + pick(at);  // D5 up to C6
    if (pitch < 74) pitch += 12;
    bells.notes.push_back({at, 1.0, pitch, 0.45f + 0.2f * chance.Uniform()});
    if (chance.Uniform() < 0.35f && at + 1.0 < piece.beats) {
      // An answering bell, in the bells' own octave or the one below.
      const int answer = 60 + pick(at + 1.0) + 12 * chance.Below(2);
      bells.notes.push_back({at + 1.0, 1.0, answer < 62 ? answer + 12 : answer, 0.35f});
    }
  }

  Track choir{"choir", Timbre::Choir, 0.7f, -0.1f, 0.0f, 0.6f, 0.0f, 0.0f, {}};
  AppendPhrase(choir, 32.0, kChoir, 0.45f);

  piece.tracks = {pad, drone, wind, gong, bells, choir};
  return piece;
}

}  // namespace musicsynth
