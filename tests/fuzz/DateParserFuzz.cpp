// The stored date and time: a text parses only in the strict pattern, and then formats back to
// itself.
#include "FuzzSupport.h"
#include "engine/DateTime.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using vornak::engine::DateTime;
  const std::string_view text = vornak::fuzz::AsText(data, size);
  std::optional<DateTime> time = DateTime::Parse(text);
  if (!time) return 0;
  vornak::fuzz::Require(time->Format() == text, "a parsed time formats back to its text");
  vornak::fuzz::Require(DateTime::Parse(time->FormatDay()).has_value(), "a day stamp parses");
  return 0;
}
