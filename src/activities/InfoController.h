// The character page: the player's numbers in one localised text, typed out as the page opens.
#pragma once

#include "engine/Component.h"

namespace vornak {

namespace engine {
class Element;
class Typewriter;
}  // namespace engine
class ExperienceController;
class Localisation;
class StatsController;

class InfoController : public engine::Component {
 public:
  InfoController(StatsController& stats, ExperienceController& exp, Localisation& localisation, engine::Element& page,
                 engine::Typewriter& infoText);
  void UpdateInformation();

 private:
  StatsController& stats_;
  ExperienceController& exp_;
  Localisation& localisation_;
  engine::Typewriter& infoText_;
};

}  // namespace vornak
