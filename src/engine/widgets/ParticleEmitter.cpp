/*
 * Runs a small particle effect over a fixed set of child dots, which are created hidden and
 * reused. Tick gives births that are due to hidden dots, and Spawn fills in their random values. A
 * dot's active flag alone says whether its particle lives, so hiding it is enough to free it.
 */
#include "engine/widgets/ParticleEmitter.h"

#include <algorithm>

namespace vornak::engine {

ParticleEmitter::ParticleEmitter(std::string name, int maxParticles)
    : Element(std::move(name)), random_(0x5eedULL) {
  for (int i = 0; i < maxParticles; ++i) {
    Element& dot = Add<Element>("p" + std::to_string(i));
    dot.SetActive(false);
    particles_.push_back(Particle{&dot, 0.0f, 0.0f, {}});
  }
}

bool ParticleEmitter::Busy() const {
  return emitting_ || std::any_of(particles_.begin(), particles_.end(),
                                  [](const Particle& p) { return p.dot->ActiveSelf(); });
}

void ParticleEmitter::Spawn(Particle& particle) {
  float halfWidth = sizeDelta.x / 2;
  particle.age = 0.0f;
  particle.life = lifetime * random_.Range(0.6f, 1.0f);
  particle.velocity = {random_.Range(-40.0f, 40.0f), speed * random_.Range(0.6f, 1.2f)};
  Element& dot = *particle.dot;
  float d = size * random_.Range(0.6f, 1.3f);
  dot.sizeDelta = {d, d};
  dot.cornerRadius = d / 2;
  dot.anchoredPosition = {random_.Range(-halfWidth, halfWidth), -sizeDelta.y / 2};
  dot.background = color;
  dot.SetActive(true);
}

void ParticleEmitter::Tick(float seconds) {
  // Fractions carry over between frames: 14 a second at 1/60 s adds about 0.23, so a dot appears
  // every four or five frames.
  if (emitting_) pending_ += particlesPerSecond * seconds;
  for (Particle& particle : particles_) {
    Element& dot = *particle.dot;
    if (!dot.ActiveSelf()) {
      if (pending_ >= 1.0f) {
        pending_ -= 1.0f;
        Spawn(particle);
      }
      continue;
    }
    particle.age += seconds;
    if (particle.age >= particle.life) {
      dot.SetActive(false);
      continue;
    }
    dot.anchoredPosition.x += particle.velocity.x * seconds;
    dot.anchoredPosition.y += particle.velocity.y * seconds;
    Color c = color;
    // Fades in a straight line: an alpha of 220 is 110 at half the life. The age test above has
    // already hidden finished particles, so a life of 0 is never divided by.
    c.a = static_cast<uint8_t>(static_cast<float>(color.a) * (1.0f - particle.age / particle.life));
    dot.background = c;
  }
  pending_ = std::min(pending_, 1.0f);  // never a burst after a long frame
}

}  // namespace vornak::engine
