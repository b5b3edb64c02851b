// A preference store held in memory, for unit tests.
#include "engine/MemoryPreferenceStore.h"

namespace vornak::engine {

std::string MemoryPreferenceStore::GetString(const std::string& key, const std::string& defaultValue) {
  auto it = entries_.find(key);
  if (it == entries_.end()) return defaultValue;
  const auto* text = std::get_if<std::string>(&it->second);
  // An entry holding an integer reads as if it were missing: the caller gets the default, not a
  // converted number.
  return text ? *text : defaultValue;
}

int32_t MemoryPreferenceStore::GetInt(const std::string& key, int32_t defaultValue) {
  auto it = entries_.find(key);
  if (it == entries_.end()) return defaultValue;
  const auto* number = std::get_if<int32_t>(&it->second);
  return number ? *number : defaultValue;
}

void MemoryPreferenceStore::SetString(const std::string& key, const std::string& value) {
  // Replaces the type along with the value, so a key last set as text gives GetInt its default.
  entries_.insert_or_assign(key, value);
}

void MemoryPreferenceStore::SetInt(const std::string& key, int32_t value) {
  entries_.insert_or_assign(key, value);
}

// True for either type, so a key can exist while one of the getters still returns its default.
bool MemoryPreferenceStore::HasKey(const std::string& key) { return entries_.contains(key); }

// Erasing a key that is not there does nothing.
void MemoryPreferenceStore::DeleteKey(const std::string& key) { entries_.erase(key); }

void MemoryPreferenceStore::DeleteAll() { entries_.clear(); }

}  // namespace vornak::engine
