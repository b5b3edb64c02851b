// The voices of the band: each renders one note as a mono buffer that starts at the note's onset
// and ends once the note has died away to silence.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace musicsynth {

class Rng;

enum class Timbre {
  Lute,       // paired plucked strings (Karplus-Strong), warm
  Harp,       // single plucked string, softer and longer ringing
  PluckBass,  // dark low plucked string
  Pad,        // detuned saws through a slowly breathing low-pass
  Drone,      // sine and filtered saw, very slow swell
  Bell,       // FM bell with inharmonic partials
  Choir,      // saws through vowel formants
  Horn,       // brassy saws whose brightness follows the attack
  Spiccato,   // short bowed strings for the ostinato
  FrameDrum,  // hand drum: pitched sine sweep and a soft slap
  Shaker,     // short high noise
  WarDrum,    // deep drum: falling sine, second membrane mode, skin noise
  Snare,      // side drum: noise through the snares plus the shell tone
  Crash,      // cymbal wash
  Wind,       // swept band of noise
};

// Looks a timbre up by the name used in the scores ("lute", "war_drum"); throws on an unknown one.
Timbre TimbreFromName(std::string_view name);

struct Voice {
  float frequency = 440.0f;  // Hz; for drums, the shell's tuning
  float gate = 0.5f;         // seconds the note is held
  float velocity = 0.8f;     // 0..1
  std::uint64_t seed = 1;    // noise of this one note
};

std::vector<float> RenderVoice(Timbre timbre, const Voice& voice);

// The plucked-string core, open for tests: a string tuned to frequency that rings with the given
// 60 dB decay time, excited by noise low-passed at brightnessHz and combed at pluckPosition (0..1)
// of its length.
std::vector<float> KarplusStrong(float frequency, float seconds, float t60, float brightnessHz,
                                 float pluckPosition, Rng& rng);

}  // namespace musicsynth
