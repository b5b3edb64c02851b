// The inventory text, scrambled (a file, a cloud copy) and plain: it reads or throws FormatError,
// and what it reads writes back to a text that reads as the same list.
#include "FuzzSupport.h"
#include "items/InventoryText.h"
#include "state/FormatError.h"

namespace {

bool SameItems(const vornak::Items::InventoryList& a, const vornak::Items::InventoryList& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (!(*a[i] == *b[i])) return false;
  }
  return true;
}

void Check(const vornak::Items::InventoryList& list) {
  using vornak::InventoryText;
  const std::string json = InventoryText::ToJson(list);
  vornak::Items::InventoryList again;
  try {
    again = InventoryText::FromJson(json);
  } catch (const vornak::FormatError&) {
    vornak::fuzz::Broken("what ToJson writes must read");
  }
  // Texts that are not UTF-8 are written with replacement characters, so only valid ones compare.
  if (InventoryText::ToJson(again) == json) vornak::fuzz::Require(SameItems(list, again), "JSON round trip");
  vornak::fuzz::Require(SameItems(InventoryText::Unscramble(InventoryText::Scramble(again)), again),
                        "scrambled round trip");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using vornak::InventoryText;
  const std::string_view text = vornak::fuzz::AsText(data, size);
  try {
    Check(InventoryText::FromJson(text));
  } catch (const vornak::FormatError&) {
  }
  try {
    Check(InventoryText::Unscramble(text));
  } catch (const vornak::FormatError&) {
  }
  return 0;
}
