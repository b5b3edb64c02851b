// Hides the save data: readable entry names become salted SHA-256 names, values are scrambled with
// a repeating-key XOR over UTF-16 code units, then UTF-8, then Base64. Pure static functions.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vornak {

class EncryptorDecryptor {
 public:
  // 64 lowercase hex digits of SHA-256(UTF-8 of key + salt); an absent salt means the static salt,
  // an empty one is used as it is.
  static std::string GetSha256Hash(std::string_view key, std::optional<std::string_view> salt = std::nullopt);
  // Scrambles (encrypt) or unscrambles UTF-8 text. The salt has no effect, as it never had.
  // Unscrambling throws FormatError for text that is not Base64 or whose bytes are not UTF-8.
  static std::string EncryptDecrypt(bool encrypt, std::string_view text,
                                    std::optional<std::string_view> salt = std::nullopt);
};

}  // namespace vornak
