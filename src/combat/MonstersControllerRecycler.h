// The monster list: every monster of the catalogue in catalogue order on a recycling list, so a
// catalogue of any length costs a screen of rows. A tap on a row starts a battle against it.
#pragma once

#include <memory>
#include <vector>

#include "combat/MonsterButtonController.h"
#include "combat/Monsters.h"
#include "engine/widgets/Button.h"
#include "ui/RecyclerView.h"
#include "ui/ViewHolder.h"

namespace vornak {

namespace engine {
class LayoutLoader;
}
class FightController;

class MonstersControllerRecyclerHolder : public ui::ViewHolder<engine::Button> {
 public:
  explicit MonstersControllerRecyclerHolder(engine::Element& row)
      : ui::ViewHolder<engine::Button>(row), controller(std::make_unique<MonsterButtonController>(row)) {}
  std::unique_ptr<MonsterButtonController> controller;
};

class MonstersControllerRecycler : public ui::RecyclerView<MonstersControllerRecyclerHolder>::Adapter {
 public:
  using Holder = MonstersControllerRecyclerHolder;

  MonstersControllerRecycler(engine::Element& list, engine::Scheduler& scheduler, const engine::LayoutLoader& rows,
                             Monsters& monsters, FightController& fightController);

  int GetItemCount() const override { return static_cast<int>(monsterList.size()); }
  // What a tap on row `index` does.
  void Tap(int index);

 protected:
  engine::Element& OnCreateViewHolder(engine::Element& parent) override;
  void OnBindViewHolder(Holder& holder, int index) override;

 private:
  void Fill();
  const engine::LayoutLoader& rows_;
  Monsters& monsters_;
  FightController& fightController_;
  std::vector<Monsters::Monster> monsterList;
  bool filled_ = false;
};

}  // namespace vornak
