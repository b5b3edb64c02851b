#include "combat/MonsterButtonController.h"

#include <stdexcept>

#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Label.h"
#include "game/GameManager.h"

namespace vornak {

namespace {
engine::Button& AsButton(engine::Element& row) {
  auto* button = dynamic_cast<engine::Button*>(&row);
  if (!button) throw std::invalid_argument("a monster row must be a button: '" + row.Path() + "'");
  return *button;
}
}  // namespace

MonsterButtonController::MonsterButtonController(engine::Element& row)
    : button_(AsButton(row)),
      monsterEmblem(row.Get<engine::Image>("Emblem")),
      monsterName(row.Get<engine::Label>("Name")),
      monsterLevel(row.Get<engine::Label>("Level")),
      monsterHp(row.Get<engine::Label>("Hp")),
      monsterAttack(row.Get<engine::Label>("Attack")),
      monsterDefence(row.Get<engine::Label>("Defence")) {}

void MonsterButtonController::SetEmblem(const std::string& sprite) { monsterEmblem.SetSprite(sprite); }
void MonsterButtonController::SetName(const std::string& name) { monsterName.SetText(name); }
void MonsterButtonController::SetLevel(int32_t level) { monsterLevel.SetText("Level: " + std::to_string(level)); }
void MonsterButtonController::SetHP(int64_t hp) { monsterHp.SetText("HP: " + GameManager::ChangeNumber(hp)); }
void MonsterButtonController::SetAttack(int32_t attack) {
  monsterAttack.SetText("ATK: " + GameManager::ChangeNumber(attack));
}
void MonsterButtonController::SetDefence(int32_t defence) {
  monsterDefence.SetText("DEF: " + GameManager::ChangeNumber(defence));
}

}  // namespace vornak
