// The monster list: every monster of the catalogue in catalogue order on a recycling list, so a
// catalogue of any length costs a screen of rows. A tap on a row starts a battle against it.
#pragma once

#include <memory>
#include <vector>

#include "combat/MonsterButtonController.h"
#include "combat/Monsters.h"
#include "ui/RecyclingList.h"

namespace vornak {

namespace engine {
class LayoutLoader;
}
class FightController;

class MonstersControllerRecycler : public ui::RecyclingListAdapter {
 public:
  // One row: its button and labels.
  struct MonsterRow : ui::ListRow {
    explicit MonsterRow(engine::Element& row) : ListRow(row), controller(row) {}
    MonsterButtonController controller;
  };

  MonstersControllerRecycler(engine::Element& element, engine::Scheduler& scheduler, const engine::LayoutLoader& rows,
                             Monsters& monsters, FightController& fightController);

  int ItemCount() const override { return static_cast<int>(monsterList_.size()); }
  std::unique_ptr<ui::ListRow> CreateRow(engine::Element& parent) override;
  void BindRow(ui::ListRow& row, int index) override;
  // What a tap on row `index` does.
  void Tap(int index);

  ui::RecyclingList list;

 private:
  void Fill();
  const engine::LayoutLoader& rows_;
  Monsters& monsters_;
  FightController& fightController_;
  std::vector<Monsters::Monster> monsterList_;
  bool filled_ = false;
};

}  // namespace vornak
