// The pages' two number formats: whole numbers with their thousands grouped by a single space
// ("1 000", "-12 345"), and short amounts with a unit (1.5K).
#pragma once

#include <cstdint>
#include <string>

namespace vornak {

std::string FormatGrouped(int64_t value);

// Short amounts for every page: 1.5K, 999.99K, 9223.37P; below 1000 and negatives unchanged.
std::string ChangeNumber(int64_t amount);

}  // namespace vornak
