// The attack-decay-sustain-release shape that every sustained voice of the synthesiser follows.
#pragma once

namespace musicsynth {

// Times are in seconds; sustain is a level in [0, 1]. The release starts from whatever level the
// note had reached when its gate closed, so a short note released during its attack does not jump.
struct Adsr {
  float attack = 0.01f;
  float decay = 0.1f;
  float sustain = 0.8f;
  float release = 0.2f;

  // Level at time t after the note starts, for a note held for gate seconds.
  float Level(float t, float gate) const;
  // When the note has fully died away.
  float End(float gate) const { return gate + release; }

 private:
  float Held(float t) const;
};

}  // namespace musicsynth
