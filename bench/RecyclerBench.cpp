// What the recycling list costs as it grows: one scroll step (a finger move of a typical frame, and
// one of a whole row) and a rebuild, for lists of 10, 1,000 and 100,000 entries, with the rows
// alive reported beside each. Both should stay flat: the list keeps only a window of rows.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/Scheduler.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/LayoutLoader.h"
#include "engine/widgets/ScrollArea.h"
#include "ui/RecyclingList.h"

namespace {

using namespace vornak;

// A row as the monster list has it: a button with five labels.
const char* const kLayout = R"({
  "root": {"name": "Root"},
  "templates": {
    "Row": {"name": "Row", "kind": "Button", "size": [1000, 200], "children": [
      {"name": "Name", "kind": "Label", "pos": [0, 50], "size": [900, 80]},
      {"name": "Level", "kind": "Label", "pos": [-300, -40], "size": [280, 60]},
      {"name": "Hp", "kind": "Label", "pos": [0, -40], "size": [280, 60]},
      {"name": "Attack", "kind": "Label", "pos": [300, -40], "size": [280, 60]},
      {"name": "Defence", "kind": "Label", "pos": [300, -80], "size": [280, 60]}
    ]}
  }
})";

struct BenchRow : ui::ListRow {
  explicit BenchRow(engine::Element& row)
      : ListRow(row),
        button(dynamic_cast<engine::Button&>(row)),
        name(row.Get<engine::Label>("Name")),
        level(row.Get<engine::Label>("Level")),
        hp(row.Get<engine::Label>("Hp")) {}
  engine::Button& button;
  engine::Label& name;
  engine::Label& level;
  engine::Label& hp;
};

class BenchAdapter : public ui::RecyclingListAdapter {
 public:
  BenchAdapter(const engine::LayoutLoader& layout, int items) : layout_(layout), items_(items) {}
  int ItemCount() const override { return items_; }
  std::unique_ptr<ui::ListRow> CreateRow(engine::Element& parent) override {
    return std::make_unique<BenchRow>(layout_.Instantiate("Row", parent));
  }
  void BindRow(ui::ListRow& listRow, int index) override {
    ++binds;
    auto& row = static_cast<BenchRow&>(listRow);
    row.name.SetText("Monster " + std::to_string(index));
    row.level.SetText("Level: " + std::to_string(index + 1));
    row.hp.SetText("HP: " + std::to_string(index * 10));
    row.button.RemoveAllListeners();
    row.button.AddListener([index] { benchmark::DoNotOptimize(index); });
  }
  long binds = 0;

 private:
  const engine::LayoutLoader& layout_;
  int items_;
};

struct Fixture {
  explicit Fixture(int items) : layout(engine::LayoutLoader::FromJson(nlohmann::json::parse(kLayout), "bench")) {
    area = &root.Add<engine::ScrollArea>("List");
    area->sizeDelta = {1000, 1600};
    adapter = std::make_unique<BenchAdapter>(layout, items);
    list = std::make_unique<ui::RecyclingList>(*area, *adapter, scheduler);
    list->Awake();
    list->ScrollTo(items / 2);
    scheduler.Advance(1.0 / 60.0);
  }
  size_t Alive() const { return list->layout->grid->Children().size(); }
  // A finger move of `along` units; turns back at either end so every step scrolls.
  void Step(float along) {
    const float d = list->layout->Distance();
    const float end = list->layout->EndLimit();
    if (d + direction * along > end || d + direction * along < 0.0f) direction = -direction;
    area->OnDrag({0.0f, direction * along});
    maxAlive = std::max(maxAlive, Alive());
  }

  engine::Scheduler scheduler;
  engine::Element root{"Root"};
  engine::LayoutLoader layout;
  engine::ScrollArea* area;
  std::unique_ptr<BenchAdapter> adapter;
  std::unique_ptr<ui::RecyclingList> list;
  float direction = 1.0f;
  size_t maxAlive = 0;
};

void Report(benchmark::State& state, Fixture& f, long bindsBefore) {
  state.counters["rows_alive"] = static_cast<double>(f.Alive());
  state.counters["max_rows_alive"] = static_cast<double>(f.maxAlive);
  state.counters["binds_per_op"] =
      benchmark::Counter(static_cast<double>(f.adapter->binds - bindsBefore), benchmark::Counter::kAvgIterations);
}

// One finger held down, moving `along` units a step.
void RunScrollSteps(benchmark::State& state, float along) {
  Fixture f(static_cast<int>(state.range(0)));
  f.area->OnPointerDown({0, 0});
  const long before = f.adapter->binds;
  for (auto _ : state) f.Step(along);
  f.area->OnPointerUp();
  Report(state, f, before);
}

void BM_ScrollStepFrame(benchmark::State& state) { RunScrollSteps(state, 37.0f); }
void BM_ScrollStepRow(benchmark::State& state) { RunScrollSteps(state, 200.0f); }

void BM_Rebuild(benchmark::State& state) {
  Fixture f(static_cast<int>(state.range(0)));
  const long before = f.adapter->binds;
  for (auto _ : state) {
    f.list->NotifyDatasetChanged();
    f.maxAlive = std::max(f.maxAlive, f.Alive());
  }
  Report(state, f, before);
}

BENCHMARK(BM_ScrollStepFrame)->Arg(10)->Arg(1000)->Arg(100000);
BENCHMARK(BM_ScrollStepRow)->Arg(10)->Arg(1000)->Arg(100000);
BENCHMARK(BM_Rebuild)->Arg(10)->Arg(1000)->Arg(100000);

}  // namespace
