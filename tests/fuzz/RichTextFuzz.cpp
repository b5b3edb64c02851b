// Rich text and UTF-8: any label text parses (unknown tags stay text), what a typewriter reveals
// never passes the whole, and UTF-8 that converts to UTF-16 converts back unchanged.
#include "FuzzSupport.h"
#include "engine/RichText.h"
#include "engine/Utf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vornak::engine;
  using vornak::fuzz::Require;
  const std::string_view text = vornak::fuzz::AsText(data, size);

  if (auto utf16 = Utf8ToUtf16(text)) {
    Require(Utf16ToUtf8(*utf16) == text, "UTF-8 to UTF-16 and back");
    Require(CountCodePoints(text) <= text.size(), "code points never outnumber bytes");
  }
  // Any 16-bit units survive the way through UTF-8, unpaired surrogates too.
  std::u16string units(size / 2, u'\0');
  for (size_t i = 0; i < units.size(); ++i) units[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
  Require(Utf8ToUtf16(Utf16ToUtf8(units)) == units, "UTF-16 to UTF-8 and back");

  const auto runs = ParseRichText(text);
  const int visible = VisibleLength(text);
  Require(visible >= 0, "visible length is not negative");
  (void)PlainText(text);
  (void)runs;
  const int shown = static_cast<int>(size % 7);
  size_t shownCharacters = 0;
  for (const TextRun& run : VisibleRuns(text, shown)) {
    shownCharacters += run.sprite >= 0 ? 1 : CountCodePoints(run.text);
  }
  Require(shownCharacters <= static_cast<size_t>(std::min(shown, visible)) || !Utf8ToUtf16(text),
          "a typewriter shows no more than it has revealed");
  return 0;
}
