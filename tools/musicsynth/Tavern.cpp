#include <string_view>

#include "Pieces.h"

namespace musicsynth {
namespace {

// One beat is an eighth note; six to a bar.
constexpr double kBar = 6.0;
double BarStart(int bar) { return (bar - 1) * kBar; }

constexpr std::string_view kThemeA =
    "A4:2 D5:1 D5:2 E5:1  F5:2 E5:1 D5:2 A4:1  G4:2 C5:1 C5:2 D5:1  E5:2 D5:1 C5:2 G4:1 "
    "F4:2 Bb4:1 D5:2 C5:1  Bb4:2 A4:1 G4:2 Bb4:1";
constexpr std::string_view kThemeAOpen = "A4:2 C#5:1 E5:2 G5:1  F5:1 E5:1 D5:1 >C#5:3";
constexpr std::string_view kThemeAClose = "A4:2 C#5:1 E5:2 C#5:1  >D5:6";

constexpr std::string_view kThemeB =
    "C5:2 F5:1 A5:2 G5:1  G5:2 E5:1 C5:2 E5:1  F5:2 D5:1 A4:2 D5:1  C#5:2 E5:1 >A5:3 "
    "F5:2 D5:1 Bb4:2 D5:1  C5:2 F5:1 A5:2 F5:1";
constexpr std::string_view kThemeBClose = "G5:2 F5:1 E5:2 C#5:1  >D5:3 -:3";
constexpr std::string_view kThemeBOpen = "G5:2 F5:1 E5:2 C#5:1  E5:2 C#5:1 A4:3";

// The last chord is held past the end of the bar so it is still ringing as the clip fades.
constexpr std::string_view kCoda = "F5:2 D5:1 Bb4:3  E5:2 C#5:1 A4:3  >D4+F4+A4+D5:9";

constexpr std::string_view kChords =
    // intro, bars 1-4
    "Dm:6 C:6 Bb:6 A:6 "
    // theme A twice, bars 5-20
    "Dm:6 Dm:6 C:6 C:6 Bb:6 Gm:6 A:6 A:6 "
    "Dm:6 Dm:6 C:6 C:6 Bb:6 Gm:6 A:6 Dm:6 "
    // theme B twice, bars 21-36
    "F:6 C:6 Dm:6 A:6 Bb:6 F:6 Gm:3 A:3 Dm:6 "
    "F:6 C:6 Dm:6 A:6 Bb:6 F:6 Gm:3 A:3 A:6 "
    // theme A once more, bars 37-44, and the coda, bars 45-47
    "Dm:6 Dm:6 C:6 C:6 Bb:6 Gm:6 A:6 Dm:6 "
    "Bb:6 A:6 Dm:6";

}  // namespace

Piece Tavern() {
  Piece piece;
  piece.name = "tavern";
  piece.tempo = 192.0;  // eighths per minute: a lilting dotted-quarter of 64
  piece.beats = BarStart(48);
  piece.tailSeconds = 1.5f;
  piece.seed = 0x7A7E4E;
  piece.room = {0.55f, 0.55f, 0.9f, 0.015f};

  Track lute{"lute", Timbre::Lute, 1.0f, 0.15f, 0.0f, 0.22f, 0.0f, 0.006f, {}};
  double beat = BarStart(5);
  beat = AppendPhrase(lute, beat, kThemeA, 0.8f);
  beat = AppendPhrase(lute, beat, kThemeAOpen, 0.8f);
  beat = AppendPhrase(lute, beat, kThemeA, 0.85f);
  beat = AppendPhrase(lute, beat, kThemeAClose, 0.85f);
  beat = AppendPhrase(lute, beat, kThemeB, 0.85f);
  beat = AppendPhrase(lute, beat, kThemeBClose, 0.85f);
  beat = AppendPhrase(lute, beat, kThemeB, 0.9f);
  beat = AppendPhrase(lute, beat, kThemeBOpen, 0.9f);
  // The last return of the tune is doubled an octave down, as a second player joins in.
  Track lowLute{"low lute", Timbre::Lute, 0.6f, -0.35f, 0.0f, 0.22f, 0.0f, 0.008f, {}};
  AppendPhrase(lowLute, beat, kThemeA, 0.7f, -12);
  AppendPhrase(lowLute, beat + 6 * kBar, kThemeAClose, 0.7f, -12);
  beat = AppendPhrase(lute, beat, kThemeA, 0.85f);
  beat = AppendPhrase(lute, beat, kThemeAClose, 0.85f);
  AppendPhrase(lute, beat, kCoda, 0.8f);

  const std::vector<Chord> chords = ParseChords(kChords, 0.0);
  Track harp{"harp", Timbre::Harp, 0.6f, -0.2f, 0.3f, 0.3f, 0.0f, 0.004f, {}};
  Track bass{"bass", Timbre::PluckBass, 0.55f, 0.0f, 0.0f, 0.1f, 0.0f, 0.003f, {}};
  for (double at = 0.0; at < BarStart(47); at += 1.0) {
    const Chord& chord = ChordAt(chords, at);
    const int root = chord.RootAt(50);
    const int third = root + chord.intervals[1];
    const int fifth = root + chord.intervals[2];
    const int step = static_cast<int>(at) % 6;
    const int arpeggio[] = {root, fifth, root + 12, third + 12, root + 12, fifth};
    harp.notes.push_back({at, 2.0, arpeggio[step], step == 0 ? 0.55f : 0.4f});
    if (at >= BarStart(3) && (step == 0 || step == 3)) {
      const int low = chord.RootAt(33);
      bass.notes.push_back({at, 2.5, step == 0 ? low : low + 7, step == 0 ? 0.85f : 0.6f});
    }
  }
  // The final chord's bass, left to ring.
  bass.notes.push_back({BarStart(47), 9.0, ParsePitch("D2"), 0.85f});

  Track drum{"frame drum", Timbre::FrameDrum, 0.5f, 0.05f, 0.0f, 0.18f, 0.0f, 0.003f, {}};
  Track shaker{"shaker", Timbre::Shaker, 2.0f, 0.4f, 0.1f, 0.15f, 0.0f, 0.004f, {}};
  const int low = ParsePitch("G2"), tip = ParsePitch("D3");
  for (int bar = 3; bar <= 46; ++bar) {
    const bool fill = bar % 4 == 0;
    AddPattern(drum, BarStart(bar), 1.0, fill ? "X..x.x" : "X..x..", low, 0.8f);
    AddPattern(drum, BarStart(bar), 1.0, fill ? ".o..oo" : ".o..o.", tip, 0.6f);
    if (bar >= 5 && bar <= 44) AddPattern(shaker, BarStart(bar), 1.0, "xooxoo", 60, 0.55f);
  }
  AddPattern(drum, BarStart(47), 1.0, "X.....", low, 0.8f);

  piece.tracks = {lute, lowLute, harp, bass, drum, shaker};
  return piece;
}

}  // namespace musicsynth
