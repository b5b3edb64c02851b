/*
 * Start hands one routine to the scheduler. It checks once a frame, first for the end of the
 * splash and then for the end of the load, and sets the finished flag last.
 */
#include "ui/SceneLoader.h"

#include <algorithm>
#include <cmath>

#include "engine/Scheduler.h"
#include "engine/SceneLoadOperation.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Slider.h"

namespace vornak {

SceneLoader::SceneLoader(Engine engine, engine::Slider& slider, engine::Label& text)
    : engine_(std::move(engine)), slider_(slider), text_(text) {}

void SceneLoader::Start() { engine_.scheduler.StartRoutine(LoadAsync()); }

engine::Routine SceneLoader::LoadAsync() {
  while (!engine_.splashFinished()) co_await engine::WaitFrame{};
  engine::SceneLoadOperation& operation = engine_.loadSceneAsync("MainScene");
  operation.allowSceneActivation = true;
  for (;;) {
    if (operation.isDone()) break;
    // A raw progress of 0.9 counts as full, so 0.45 shows as 0.5 and "50%".
    _progress = std::clamp(operation.progress() / 0.9f, 0.0f, 1.0f);
    slider_.SetValue(_progress);
    // Capped so that the text never claims 100% while the load is still running.
    int percent = std::min(static_cast<int>(_progress * 100.0f), 99);
    text_.SetText("Loading... " + std::to_string(percent) + "%");
    co_await engine::WaitFrame{};
  }
  finished_ = true;
}

}  // namespace vornak
