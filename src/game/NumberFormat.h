// Whole numbers with their thousands grouped by a single space ("1 000", "-12 345"): the pages'
// grouped number format.
#pragma once

#include <cstdint>
#include <string>

namespace vornak {

std::string FormatGrouped(int64_t value);

}  // namespace vornak
