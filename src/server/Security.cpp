/*
 * Wraps libsodium for password hashes, session tokens and Base64 text. InitSecurity must succeed
 * before the other functions are used.
 */
#include "server/Security.h"

#include <sodium.h>

#include <stdexcept>
#include <vector>

namespace vornak::server {

// sodium_init returns 1 when it has already run, which counts as success; only -1 is a failure.
bool InitSecurity() { return sodium_init() >= 0; }

std::string HashPassword(std::string_view password, const PasswordCost& cost) {
  char hash[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(hash, password.data(), password.size(), cost.opsLimit, cost.memLimitBytes) != 0) {
    throw std::runtime_error("the password hash ran out of memory");
  }
  // The string carries its own salt and cost, so VerifyPassword needs nothing else and hashes made
  // at an older cost still verify.
  return hash;
}

bool VerifyPassword(const std::string& hash, std::string_view password) {
  return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

std::string NewSessionToken() {
  unsigned char bytes[32];
  randombytes_buf(bytes, sizeof bytes);
  char hex[sizeof bytes * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
  return hex;
}

// Unsalted, unlike the password hash: the same token gives the same 64 hex digits, so a digest can
// serve as a lookup key.
std::string TokenDigest(std::string_view token) {
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(token.data()), token.size());
  char hex[sizeof digest * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
  return hex;
}

std::string EncodeBase64(std::string_view bytes) {
  // The macro counts the terminating NUL: 3 bytes need 4 characters plus 1, and the resize below
  // leaves 4.
  std::string out(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  out.resize(out.size() - 1);  // the terminating NUL
  return out;
}

std::optional<std::string> DecodeBase64(std::string_view text) {
  std::vector<unsigned char> out(text.size() / 4 * 3 + 3);
  size_t length = 0;
  const char* end = nullptr;
  // Given `end`, the decoder stops at the first character it cannot use instead of failing, so
  // `end` must also be compared with the end of the text.
  if (sodium_base642bin(out.data(), out.size(), text.data(), text.size(), nullptr, &length, &end,
                        sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != text.data() + text.size()) {
    return std::nullopt;
  }
  return std::string(reinterpret_cast<const char*>(out.data()), length);
}

}  // namespace vornak::server
