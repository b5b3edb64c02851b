// A preference store held in memory, for unit tests.
#pragma once

#include <map>
#include <string>
#include <variant>

#include "engine/PreferenceStore.h"

namespace vornak::engine {

class MemoryPreferenceStore final : public PreferenceStore {
 public:
  std::string GetString(const std::string& key, const std::string& defaultValue) override;
  int32_t GetInt(const std::string& key, int32_t defaultValue) override;
  void SetString(const std::string& key, const std::string& value) override;
  void SetInt(const std::string& key, int32_t value) override;
  bool HasKey(const std::string& key) override;
  void DeleteKey(const std::string& key) override;
  void DeleteAll() override;

  const std::map<std::string, std::variant<std::string, int32_t>>& Entries() const { return entries_; }

 private:
  std::map<std::string, std::variant<std::string, int32_t>> entries_;
};

}  // namespace vornak::engine
