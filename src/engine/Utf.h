// UTF-8 <-> UTF-16 conversion for code that works on 16-bit code units.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vornak::engine {

// nullopt for malformed UTF-8 (bad sequences, overlong forms, surrogates encoded directly).
std::optional<std::u16string> Utf8ToUtf16(std::string_view text);
// Unpaired surrogates are written as their three-byte forms, so any code units survive a round trip.
std::string Utf16ToUtf8(std::u16string_view text);

}  // namespace vornak::engine
