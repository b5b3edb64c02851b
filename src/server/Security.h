// Passwords and session tokens: a password is kept only as a slow salted hash, a token only as
// its digest, so a copy of the database gives neither away.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vornak::server {

struct PasswordCost {
  unsigned long long opsLimit = 2;  // libsodium's interactive level
  size_t memLimitBytes = 64 * 1024 * 1024;
};

// Starts libsodium; false when it cannot run here.
bool InitSecurity();
std::string HashPassword(std::string_view password, const PasswordCost& cost);
bool VerifyPassword(const std::string& hash, std::string_view password);
// 32 random bytes in hex: what the player's game keeps.
std::string NewSessionToken();
// Its SHA-256 in hex: what the database keeps.
std::string TokenDigest(std::string_view token);
std::string EncodeBase64(std::string_view bytes);
std::optional<std::string> DecodeBase64(std::string_view text);

}  // namespace vornak::server
