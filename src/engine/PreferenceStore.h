// The persistent key-value store for the player's numbers and settings: text and integer values.
// Every Set is durable when it returns; there is no in-memory copy that could diverge.
#pragma once

#include <cstdint>
#include <string>

namespace vornak::engine {

class PreferenceStore {
 public:
  virtual ~PreferenceStore() = default;
  // A key that holds no value of the asked type yields the default.
  virtual std::string GetString(const std::string& key, const std::string& defaultValue) = 0;
  virtual int32_t GetInt(const std::string& key, int32_t defaultValue) = 0;
  virtual void SetString(const std::string& key, const std::string& value) = 0;
  virtual void SetInt(const std::string& key, int32_t value) = 0;
  virtual bool HasKey(const std::string& key) = 0;
  virtual void DeleteKey(const std::string& key) = 0;
  virtual void DeleteAll() = 0;
};

}  // namespace vornak::engine
