// How a piece is written down: tracks of notes in beats, a small text notation for phrases,
// chord symbols and drum grids, and the renderer that plays a piece into a stereo mix.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Instruments.h"
#include "Stereo.h"

namespace musicsynth {

struct Note {
  double beat = 0.0;    // onset, in beats from the start of the piece
  double length = 1.0;  // beats held
  int pitch = 69;       // MIDI note number (A4 = 69)
  float velocity = 0.8f;
};

struct Track {
  std::string name;
  Timbre timbre = Timbre::Lute;
  float gain = 1.0f;
  float pan = 0.0f;        // -1 left .. +1 right
  float panSpread = 0.0f;  // each note is placed at random within pan +- panSpread
  float reverbSend = 0.2f;
  float delaySend = 0.0f;
  float humanise = 0.0f;  // largest timing slip in seconds; also varies velocity slightly
  std::vector<Note> notes;
};

struct Room {
  float size = 0.6f;
  float damping = 0.5f;
  float width = 1.0f;
  float preDelaySeconds = 0.02f;
};

struct Piece {
  std::string name;      // file stem of the rendered clip
  double tempo = 100.0;  // beats per minute
  double beats = 0.0;    // length of the music; the clip adds tailSeconds of ringing
  float tailSeconds = 2.0f;
  std::uint64_t seed = 1;
  Room room;
  double delayBeats = 0.75;
  float delayFeedback = 0.35f;
  std::vector<Track> tracks;

  double SecondsPerBeat() const { return 60.0 / tempo; }
  double Seconds() const { return beats * SecondsPerBeat() + tailSeconds; }
};

// "A4", "C#3", "Bb2" -> MIDI number. Throws std::invalid_argument on anything else.
int ParsePitch(std::string_view name);
float Frequency(int pitch);

// Appends a phrase written as space-separated tokens and returns the beat after its last token.
// A token is a pitch, several pitches joined by '+' (a chord), or '-' (a rest), optionally
// followed by ':' and a length in beats (default 1); a leading '>' accents the note.
// Example: "D4:1.5 F4:0.5 >A4:2 - D4+F4+A4:4".
double AppendPhrase(Track& track, double startBeat, std::string_view phrase, float velocity,
                    int transpose = 0);

struct Chord {
  double beat = 0.0;
  double length = 0.0;
  int root = 0;                // pitch class, C = 0
  std::vector<int> intervals;  // semitones above the root, root first

  // The chord's pitch classes placed as close pitches, each at or above low.
  std::vector<int> Voicing(int low) const;
  // The root's pitch at or above low.
  int RootAt(int low) const;
};

// "Dm:8 Bbmaj7:8 Asus4:4 A:4" -> chords laid end to end from startBeat. Symbols: a root (C..B
// with # or b) and one of "", m, 5, 7, m7, maj7, sus2, sus4, add9, madd9. Length defaults to 4.
std::vector<Chord> ParseChords(std::string_view text, double startBeat);
// The chord sounding at beat; throws std::out_of_range if none is.
const Chord& ChordAt(const std::vector<Chord>& chords, double beat);

// Lays a drum grid: one character per step of stepBeats. 'X' accent, 'x' normal, 'o' ghost,
// '.' silence; '|' is ignored so bars can be marked.
void AddPattern(Track& track, double startBeat, double stepBeats, std::string_view grid, int pitch,
                float velocity, double noteLength = 0.25);

// Plays every track into one unmastered stereo mix lasting piece.Seconds().
Stereo RenderPiece(const Piece& piece);

}  // namespace musicsynth
