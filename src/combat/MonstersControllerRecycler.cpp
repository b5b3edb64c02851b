#include "combat/MonstersControllerRecycler.h"

#include "combat/FightController.h"
#include "combat/MonsterEmblem.h"
#include "engine/widgets/LayoutLoader.h"

namespace vornak {

MonstersControllerRecycler::MonstersControllerRecycler(engine::Element& list, engine::Scheduler& scheduler,
                                                       const engine::LayoutLoader& rows, Monsters& monsters,
                                                       FightController& fightController)
    : ui::RecyclerView<Holder>::Adapter(list, scheduler),
      rows_(rows),
      monsters_(monsters),
      fightController_(fightController) {
  // Filled the first time the list is shown, not at load: the rows cost nothing until then.
  list.onEnable.push_back([this] {
    if (!filled_) Fill();
  });
}

void MonstersControllerRecycler::Fill() {
  filled_ = true;
  const Monsters::MonstersList& monsterArray = monsters_.GetMonsterList();
  monsterList.assign(monsterArray.begin(), monsterArray.end());
  NotifyDatasetChanged();
}

engine::Element& MonstersControllerRecycler::OnCreateViewHolder(engine::Element& parent) {
  return rows_.Instantiate("MonsterRow", parent);
}

void MonstersControllerRecycler::OnBindViewHolder(Holder& holder, int index) {
  const Monsters::Monster& monster = monsterList.at(static_cast<size_t>(index));
  MonsterButtonController& row = *holder.controller;
  row.SetEmblem(MonsterEmblem::PathFor(monster.emblem, monster.name));
  row.SetName(monster.name);
  row.SetLevel(monster.level);
  row.SetHP(monster.hp);
  row.SetAttack(monster.attack);
  row.SetDefence(monster.deff);
  // A reused row must never keep the battle of the monster it showed before.
  row.Button().RemoveAllListeners();
  row.Button().AddListener([this, index] { Tap(index); });
}

void MonstersControllerRecycler::Tap(int index) { fightController_.StartBattle(index); }

}  // namespace vornak
