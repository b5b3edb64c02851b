/*
 * Shows the monsters from a private copy taken the first time the element is enabled. CreateRow
 * makes the rows and BindRow fills one for an index. A tap hands that index, not the monster, to
 * the fight controller, so the copy has to keep the order of GetMonsterList.
 */
#include "combat/MonstersControllerRecycler.h"

#include "combat/FightController.h"
#include "combat/MonsterEmblem.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/LayoutLoader.h"

namespace vornak {

MonstersControllerRecycler::MonstersControllerRecycler(engine::Element& element, engine::Scheduler& scheduler,
                                                       const engine::LayoutLoader& rows, Monsters& monsters,
                                                       FightController& fightController)
    : list(element, *this, scheduler), rows_(rows), monsters_(monsters), fightController_(fightController) {
  // Filled the first time the list is shown, not at load: the rows cost nothing until then.
  element.onEnable.push_back([this] {
    if (!filled_) Fill();
  });
}

void MonstersControllerRecycler::Fill() {
  filled_ = true;
  const Monsters::MonstersList& monsterArray = monsters_.GetMonsterList();
  monsterList_.assign(monsterArray.begin(), monsterArray.end());
  // ItemCount reads the size of monsterList_, so the copy must be complete before the list is told
  // of the change.
  list.NotifyDatasetChanged();
}

std::unique_ptr<ui::ListRow> MonstersControllerRecycler::CreateRow(engine::Element& parent) {
  engine::Element& row = rows_.Instantiate("MonsterRow", parent);
  return std::make_unique<MonsterRow>(row);
}

void MonstersControllerRecycler::BindRow(ui::ListRow& listRow, int index) {
  const Monsters::Monster& monster = monsterList_.at(static_cast<size_t>(index));
  // The cast is unchecked and relies on CreateRow making nothing but MonsterRow objects.
  MonsterButtonController& row = static_cast<MonsterRow&>(listRow).controller;
  row.SetEmblem(MonsterEmblem::PathFor(monster.emblem, monster.name));
  row.SetName(monster.name);
  row.SetLevel(monster.level);
  row.SetHp(monster.hp);
  row.SetAttack(monster.attack);
  row.SetDefence(monster.deff);
  // A reused row must never keep the battle of the monster it showed before.
  row.Button().RemoveAllListeners();
  // The index is captured by value, so each binding fixes its own battle.
  row.Button().AddListener([this, index] { Tap(index); });
}

void MonstersControllerRecycler::Tap(int index) { fightController_.StartBattle(index); }

}  // namespace vornak
