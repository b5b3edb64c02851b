/*
 * Hashes entry names with SHA-256 and scrambles values with a fixed 16-character key. Both
 * directions of EncryptDecrypt share XorWithKeyToUtf8, because applying the same XOR twice
 * restores the text.
 */
#include "state/EncryptorDecryptor.h"

#include <openssl/evp.h>

#include <stdexcept>
#include <string>

#include "engine/Base64.h"
#include "engine/Hex.h"
#include "engine/Utf.h"
#include "state/CodecSecrets.h"
#include "state/FormatError.h"

namespace vornak {

namespace {

// 16 characters plus the terminating zero; the % 16 below relies on this to stay off that zero.
static_assert(sizeof(codec_secrets::kKey) == 17, "the scrambling key has 16 characters");
static_assert(sizeof(codec_secrets::kStaticSalt) == 17, "the default salt has 16 characters");

// Changes units in place. The key advances per UTF-16 unit, not per byte: "é" uses one key
// character though it takes two UTF-8 bytes, and unit 16 starts again at key character 0.
std::string XorWithKeyToUtf8(std::u16string& units) {
  size_t i = 0;
  for (char16_t& unit : units) unit = char16_t(unit ^ char16_t(codec_secrets::kKey[i++ % 16]));
  return engine::Utf16ToUtf8(units);
}

}  // namespace

std::string EncryptorDecryptor::GetSha256Hash(std::string_view key, std::optional<std::string_view> salt) {
  std::string joined;
  joined.reserve(key.size() + 16);
  joined.append(key);
  joined.append(salt ? *salt : std::string_view(codec_secrets::kStaticSalt));

  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  // SHA-256 yields 32 bytes, hence 64 hex digits.
  if (EVP_Digest(joined.data(), joined.size(), digest, &length, EVP_sha256(), nullptr) != 1 || length != 32) {
    throw std::runtime_error("SHA-256 digest failed");
  }
  return engine::LowerHex(digest, length);
}

std::string EncryptorDecryptor::EncryptDecrypt(bool encrypt, std::string_view text,
                                               std::optional<std::string_view> /*salt*/) {
  if (encrypt) {
    auto units = engine::Utf8ToUtf16(text);
    // Game texts are always valid UTF-8; anything else is a caller's mistake.
    if (!units) throw std::invalid_argument("text to scramble is not UTF-8");
    return engine::Base64Encode(XorWithKeyToUtf8(*units));
  }
  auto bytes = engine::Base64Decode(text);
  // FormatError marks bad stored data, which Localisation catches; the encrypt branch's
  // invalid_argument is a different type and passes that handler.
  if (!bytes) throw FormatError("stored text is not Base64");
  auto units = engine::Utf8ToUtf16(*bytes);
  if (!units) throw FormatError("stored text does not decode to UTF-8");
  return XorWithKeyToUtf8(*units);
}

}  // namespace vornak
