// A small particle effect: embers drifting up from the bottom of its rectangle while emission is
// on. Each particle is a child element drawn as a round dot, so any renderer shows it. It has a
// random source of its own, so effects never change the game's draws.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Random.h"
#include "engine/widgets/Element.h"

namespace vornak::engine {

class ParticleEmitter : public Element {
 public:
  explicit ParticleEmitter(std::string name, int maxParticles = 36);
  const char* Kind() const override { return "ParticleEmitter"; }

  bool Emitting() const { return emitting_; }
  void SetEmitting(bool emitting) { emitting_ = emitting; }
  // True while particles are still alive (after emission stops they fade out).
  bool Busy() const;
  // Moves the particles on; call every frame with its duration.
  void Tick(float seconds);

  float particlesPerSecond = 14.0f;
  float lifetime = 2.2f;
  float speed = 260.0f;  // layout units per second, upwards
  float size = 18.0f;
  Color color{232, 150, 60, 220};

 private:
  struct Particle {
    Element* dot;
    float age;
    float life;
    Vec2 velocity;
  };
  void Spawn(Particle& particle);
  std::vector<Particle> particles_;
  Random random_;
  float pending_ = 0.0f;
  bool emitting_ = false;
};

}  // namespace vornak::engine
