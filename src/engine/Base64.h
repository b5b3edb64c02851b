// Standard Base64 ("+", "/", "=" padding, no line breaks) with a strict decoder.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vornak::engine {

std::string Base64Encode(std::string_view bytes);
// nullopt when the text is not canonical padded Base64 (wrong length, stray characters or padding).
std::optional<std::string> Base64Decode(std::string_view text);

}  // namespace vornak::engine
