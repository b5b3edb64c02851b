#include <string_view>

#include "Pieces.h"

namespace musicsynth {
namespace {

// One beat is a quarter note; sixteen drum steps to a bar.
constexpr double kBar = 4.0;
constexpr double kStep = 0.25;
double BarStart(int bar) { return (bar - 1) * kBar; }

// The horn call, eight bars over Dm Dm Eb Dm Bb C Dm Dm.
constexpr std::string_view kCall =
    ">D4:1.5 F4:0.5 A4:2  A4:1 G4:0.5 F4:0.5 G4:1 A4:1  >Bb4:1.5 G4:0.5 Eb4:2  F4:1 Eb4:1 D4:2 "
    ">D4:1.5 F4:0.5 Bb4:2  >C5:1.5 Bb4:0.5 G4:2  A4:1 F4:1 Eb4:1 F4:1  >D4:4";
constexpr std::string_view kCallChords = "Dm Dm Eb Dm Bb C Dm Dm";
constexpr std::string_view kInterludeChords = "Bb C Eb Dm Bb C Eb A";
constexpr std::string_view kStabs =
    ">D4+A4:1.5 D4+A4:0.5 Eb4+Bb4:2  >D4+A4:1.5 D4+A4:0.5 C4+G4:2 "
    ">D4+A4:1.5 D4+A4:0.5 Eb4+Bb4:1 C4+G4:1  >D3+A3+D4+A4:4";

// The ostinato walks the D Phrygian scale from its root: 1 1 3 1 4 1 3 2.
constexpr int kPhrygian[] = {0, 1, 3, 5, 7, 8, 10};  // D Eb F G A Bb C
constexpr int kOstinatoDegrees[] = {0, 0, 2, 0, 3, 0, 2, 1};

int PhrygianNote(int tonic, int degree) {
  return tonic + kPhrygian[degree % 7] + 12 * (degree / 7);
}

// Eight eighth notes on a pedal D, the scale's own colour.
void OstinatoOnD(Track& strings, int bar, float velocity, int transpose = 0) {
  const int tonic = ParsePitch("D3") + transpose;
  for (int i = 0; i < 8; ++i) {
    const float accent = i % 4 == 0 ? 1.0f : 0.8f;
    strings.notes.push_back({BarStart(bar) + 0.5 * i, 0.45,
                             PhrygianNote(tonic, kOstinatoDegrees[i]), velocity * accent});
  }
}

// Over other chords the figure follows the chord instead: root, root, fifth, root, octave, root,
// fifth, third.
void OstinatoOnChord(Track& strings, int bar, const Chord& chord, float velocity) {
  const int root = chord.RootAt(ParsePitch("A2"));
  const int figure[] = {0, 0, 7, 0, 12, 0, 7, chord.intervals[1]};
  for (int i = 0; i < 8; ++i) {
    const float accent = i % 4 == 0 ? 1.0f : 0.8f;
    strings.notes.push_back({BarStart(bar) + 0.5 * i, 0.45, root + figure[i], velocity * accent});
  }
}

struct Groove {
  std::string_view great, tom, snare;
};
constexpr Groove kMarch{"X.......X.......", "......x.....x.x.", "o.o.X.o.o.o.X.oo"};
constexpr Groove kCharge{"X.....x.X.......", "....x.......x.x.", "o.o.X.oo.oo.X.oo"};
constexpr Groove kFill{"X.......X.......", "x.x.x.x.X.X.XXXX", "X.oo.oo.X.ooXXXX"};
constexpr Groove kHush{"X...............", "........x.......", "................"};

}  // namespace

Piece Muster() {
  Piece piece;
  piece.name = "muster";
  piece.tempo = 108.0;
  piece.beats = BarStart(41);
  piece.tailSeconds = 3.0f;
  piece.seed = 0x3A57E5;
  piece.room = {0.72f, 0.45f, 1.0f, 0.025f};

  Track great{"great drum", Timbre::WarDrum, 0.5f, 0.0f, 0.0f, 0.25f, 0.0f, 0.0f, {}};
  Track tom{"tom", Timbre::WarDrum, 0.4f, -0.3f, 0.0f, 0.25f, 0.0f, 0.002f, {}};
  Track snare{"snare", Timbre::Snare, 1.1f, 0.25f, 0.0f, 0.2f, 0.0f, 0.002f, {}};
  Track crash{"crash", Timbre::Crash, 0.9f, 0.3f, 0.0f, 0.3f, 0.0f, 0.0f, {}};
  const int greatPitch = ParsePitch("A1"), tomPitch = ParsePitch("G2"),
            snarePitch = ParsePitch("G3");

  auto play = [&](const Groove& groove, int bar, float level) {
    AddPattern(great, BarStart(bar), kStep, groove.great, greatPitch, 0.85f * level);
    AddPattern(tom, BarStart(bar), kStep, groove.tom, tomPitch, 0.7f * level);
    AddPattern(snare, BarStart(bar), kStep, groove.snare, snarePitch, 0.6f * level);
  };

  // Bars 1-4: the drums gather; a snare roll swells into the first downbeat.
  for (int bar = 1; bar <= 3; ++bar) {
    AddPattern(great, BarStart(bar), kStep, "X...x...x...x...", greatPitch,
               0.5f + 0.12f * static_cast<float>(bar));
    if (bar == 3) AddPattern(tom, BarStart(bar), kStep, "......x.....x.x.", tomPitch, 0.6f);
  }
  for (int i = 0; i < 32; ++i) {
    snare.notes.push_back(
        {BarStart(4) + 0.125 * i, 0.1, snarePitch, 0.15f + 0.6f * static_cast<float>(i) / 31.0f});
  }
  AddPattern(great, BarStart(4), kStep, "X.......X...X...", greatPitch, 0.8f);

  Track strings{"strings", Timbre::Spiccato, 1.7f, -0.15f, 0.0f, 0.2f, 0.0f, 0.0f, {}};
  Track highStrings{"high strings", Timbre::Spiccato, 1.0f, 0.35f, 0.0f, 0.25f, 0.0f, 0.0f, {}};
  Track horn{"horn", Timbre::Horn, 0.8f, 0.1f, 0.0f, 0.35f, 0.0f, 0.0f, {}};
  Track lowHorn{"low horn", Timbre::Horn, 0.7f, -0.2f, 0.0f, 0.35f, 0.0f, 0.0f, {}};
  Track choir{"choir", Timbre::Choir, 0.6f, 0.0f, 0.3f, 0.5f, 0.0f, 0.0f, {}};

  // Bars 5-12: the ostinato alone over the march.
  for (int bar = 5; bar <= 12; ++bar) {
    OstinatoOnD(strings, bar, 0.7f);
    play(bar == 12 ? kFill : kMarch, bar, 0.85f);
  }
  // Bars 13-28: the horn call twice, the second time doubled below and the strings doubled above.
  const std::vector<Chord> call = ParseChords(kCallChords, 0.0);
  for (int pass = 0; pass < 2; ++pass) {
    const int first = 13 + 8 * pass;
    AppendPhrase(horn, BarStart(first), kCall, 0.75f);
    if (pass == 1) AppendPhrase(lowHorn, BarStart(first), kCall, 0.7f, -12);
    for (int i = 0; i < 8; ++i) {
      const int bar = first + i;
      const Chord& chord = ChordAt(call, i * kBar);
      if (chord.root == 2 || chord.root == 3) {
        OstinatoOnD(strings, bar, 0.75f);  // D pedal, also under Eb
        if (pass == 1) OstinatoOnD(highStrings, bar, 0.6f, 12);
      } else {
        OstinatoOnChord(strings, bar, chord, 0.75f);
        if (pass == 1) OstinatoOnChord(highStrings, bar, chord, 0.6f);
      }
      play(i == 7 ? kFill : kCharge, bar, 0.9f + 0.1f * static_cast<float>(pass));
    }
    crash.notes.push_back({BarStart(first), 1.0, 60, 0.8f});
  }
  // Bars 29-36: the drums fall back; held horn and choir chords turn toward the dominant.
  const std::vector<Chord> interlude = ParseChords(kInterludeChords, BarStart(29));
  for (int i = 0; i < 8; ++i) {
    const int bar = 29 + i;
    const Chord& chord = interlude[static_cast<std::size_t>(i)];
    OstinatoOnChord(strings, bar, chord, 0.65f);
    for (int pitch : chord.Voicing(ParsePitch("F3")))
      horn.notes.push_back({chord.beat, 3.8, pitch, 0.5f});
    for (int pitch : chord.Voicing(ParsePitch("A3")))
      choir.notes.push_back({chord.beat, 4.0, pitch, 0.5f});
    play(i == 7 ? kFill : kHush, bar, 0.75f + (i == 7 ? 0.2f : 0.0f));
  }
  // Bars 37-40: all together, and a last held open fifth.
  AppendPhrase(horn, BarStart(37), kStabs, 0.8f);
  for (int bar = 37; bar <= 39; ++bar) {
    OstinatoOnD(strings, bar, 0.8f);
    OstinatoOnD(highStrings, bar, 0.6f, 12);
    play(kCharge, bar, 1.0f);
  }
  for (double at : {BarStart(5), BarStart(37), BarStart(40)})
    crash.notes.push_back({at, 1.0, 60, 0.8f});
  AddPattern(great, BarStart(40), kStep, "X...............", greatPitch, 1.0f);
  AddPattern(tom, BarStart(40), kStep, "X...............", tomPitch, 0.8f);
  strings.notes.push_back({BarStart(40), 3.0, ParsePitch("D2"), 0.8f});

  piece.tracks = {great, tom, snare, crash, strings, highStrings, horn, lowHorn, choir};
  return piece;
}

}  // namespace musicsynth
