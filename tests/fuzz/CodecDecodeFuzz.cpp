// The preference codec's unscrambling: any stored text either unscrambles or throws FormatError,
// and what unscrambles scrambles back to a text that unscrambles to it again.
#include "FuzzSupport.h"
#include "engine/Base64.h"
#include "state/EncryptorDecryptor.h"
#include "state/FormatError.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using vornak::EncryptorDecryptor;
  using vornak::fuzz::Require;
  const std::string text(vornak::fuzz::AsText(data, size));
  if (auto bytes = vornak::engine::Base64Decode(text)) {
    Require(vornak::engine::Base64Decode(vornak::engine::Base64Encode(*bytes)) == bytes, "Base64 round trip");
  }
  std::string plain;
  try {
    plain = EncryptorDecryptor::EncryptDecrypt(false, text);
  } catch (const vornak::FormatError&) {
    return 0;
  }
  const std::string again = EncryptorDecryptor::EncryptDecrypt(true, plain);
  Require(again != "0", "a scrambled text is never the absent marker");
  Require(EncryptorDecryptor::EncryptDecrypt(false, again) == plain, "scramble and unscramble round trip");
  // Scrambling takes any text, readable or not.
  const std::string scrambled = EncryptorDecryptor::EncryptDecrypt(true, text);
  (void)scrambled;
  return 0;
}
