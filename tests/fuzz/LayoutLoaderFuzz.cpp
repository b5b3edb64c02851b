// The page layout loader: any JSON either loads into a tree that can be built, or throws DataError.
#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "engine/DataError.h"
#include "engine/widgets/Element.h"
#include "engine/widgets/LayoutLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  nlohmann::json layout = nlohmann::json::parse(vornak::fuzz::AsText(data, size), nullptr, false);
  if (layout.is_discarded()) return 0;
  try {
    const auto loader = vornak::engine::LayoutLoader::FromJson(layout, "fuzz.json");
    auto root = loader.BuildRoot();
    vornak::fuzz::Require(root != nullptr, "a loaded layout builds a root");
  } catch (const vornak::engine::DataError&) {
  }
  return 0;
}
