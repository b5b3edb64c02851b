#include "engine/widgets/Typewriter.h"

#include <cmath>

#include "engine/RichText.h"
#include "engine/Scheduler.h"
#include "engine/widgets/Label.h"

namespace vornak::engine {

void Typewriter::SetText(std::string text) {
  total_ = VisibleLength(text);
  label_.SetText(std::move(text));
  label_.visibleCharacters = 0;
  started_ = scheduler_.Time();
  typing_ = true;
}

void Typewriter::Finish() {
  label_.visibleCharacters = -1;
  if (!typing_) return;
  typing_ = false;
  // A copy: the handler may set a new text, and with it a new onFinished.
  auto finished = onFinished;
  if (finished) finished();
}

void Typewriter::Update() {
  if (!typing_) return;
  const double shown = std::floor((scheduler_.Time() - started_) * static_cast<double>(charactersPerSecond_));
  if (shown >= static_cast<double>(total_)) {
    Finish();
    return;
  }
  label_.visibleCharacters = shown > 0.0 ? static_cast<int>(shown) : 0;
}

}  // namespace vornak::engine
