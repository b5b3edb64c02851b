/*
 * Walks the element tree from the root and sets the text of each label that has a phrase, then
 * runs the redraw handlers on a language change.
 */
#include "ui/LocalisedTexts.h"

#include "engine/widgets/Label.h"
#include "services/Localisation.h"

namespace vornak {

namespace {
void ApplyTo(engine::Element& element, Localisation& localisation) {
  if (auto* label = dynamic_cast<engine::Label*>(&element); label && !label->phrase.empty()) {
    label->SetText(localisation.Get(label->phrase));
  }
  for (auto& child : element.Children()) ApplyTo(*child, localisation);
}
}  // namespace

LocalisedTexts::LocalisedTexts(Localisation& localisation, engine::Element& root)
    : localisation_(localisation), root_(root) {
  localisation_.languageChanged.Connect([this] {
    Apply();
    // Iterates over a copy, so a handler may add to onRedraw without invalidating the loop.
    auto handlers = onRedraw;
    for (auto& handler : handlers) handler();
  });
}

void LocalisedTexts::Apply() { ApplyTo(root_, localisation_); }

}  // namespace vornak
