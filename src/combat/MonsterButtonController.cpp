/*
 * Fills one row of the monster list with text and a picture. The constructor looks up the row's
 * child widgets once and keeps references to them, so the row must outlive this object. Each
 * setter then writes straight to its own widget, in whatever order the caller likes.
 */
#include "combat/MonsterButtonController.h"

#include <stdexcept>

#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Label.h"
#include "game/NumberFormat.h"

namespace vornak {

namespace {
engine::Button& AsButton(engine::Element& row) {
  auto* button = dynamic_cast<engine::Button*>(&row);
  // The pointer form of the cast gives null on a wrong type, so the error can carry the row's
  // path.
  if (!button) throw std::invalid_argument("a monster row must be a button: '" + row.Path() + "'");
  return *button;
}
}  // namespace

MonsterButtonController::MonsterButtonController(engine::Element& row)
    : button_(AsButton(row)),
      monsterEmblem_(row.Get<engine::Image>("Emblem")),
      monsterName_(row.Get<engine::Label>("Name")),
      monsterLevel_(row.Get<engine::Label>("Level")),
      monsterHp_(row.Get<engine::Label>("Hp")),
      monsterAttack_(row.Get<engine::Label>("Attack")),
      monsterDefence_(row.Get<engine::Label>("Defence")) {}

void MonsterButtonController::SetEmblem(const std::string& sprite) { monsterEmblem_.SetSprite(sprite); }
void MonsterButtonController::SetName(const std::string& name) { monsterName_.SetText(name); }
void MonsterButtonController::SetLevel(int32_t level) { monsterLevel_.SetText("Level: " + std::to_string(level)); }
// Health, attack and defence go through ChangeNumber, while the level is printed as plain digits.
void MonsterButtonController::SetHp(int64_t hp) { monsterHp_.SetText("HP: " + ChangeNumber(hp)); }
void MonsterButtonController::SetAttack(int32_t attack) { monsterAttack_.SetText("ATK: " + ChangeNumber(attack)); }
void MonsterButtonController::SetDefence(int32_t defence) { monsterDefence_.SetText("DEF: " + ChangeNumber(defence)); }

}  // namespace vornak
