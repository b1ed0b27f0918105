/*
 * Lookups in the run's in-memory maps; ints and strings are kept apart, so one key can hold both.
 */
#include "engine/prefs/preferences.h"

namespace engine {

int MemoryPreferences::getInt(const std::string& key, int fallback) {
  auto it = ints_.find(key);
  return it == ints_.end() ? fallback : it->second;
}

std::string MemoryPreferences::getString(const std::string& key, const std::string& fallback) {
  auto it = strings_.find(key);
  return it == strings_.end() ? fallback : it->second;
}

}  // namespace engine
