// UTF-8 <-> UTF-16 conversion for code that works on 16-bit code units, and the code point steps
// of text that stays UTF-8.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vornak::engine {

// nullopt for malformed UTF-8 (bad sequences, overlong forms, surrogates encoded directly).
std::optional<std::u16string> Utf8ToUtf16(std::string_view text);
// Unpaired surrogates are written as their three-byte forms, so any code units survive a round trip.
std::string Utf16ToUtf8(std::u16string_view text);

// A byte that goes on a code point begun before it (10xxxxxx).
inline bool IsUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
// Code points in the text: the bytes that begin one.
size_t CountCodePoints(std::string_view text);

}  // namespace vornak::engine
