#pragma once
#include <map>
#include <string>

#include "engine/core/system.h"

namespace engine {

// The persistent store of int and string values by key, as behaviours see it. Absent keys read as the
// default given. Every set is kept at once; nothing is ever deleted.
class Preferences : public System {
 public:
  virtual int getInt(const std::string& key, int fallback = 0) = 0;
  virtual void setInt(const std::string& key, int value) = 0;
  virtual std::string getString(const std::string& key, const std::string& fallback = "") = 0;
  virtual void setString(const std::string& key, const std::string& value) = 0;
  virtual bool hasKey(const std::string& key) = 0;
};

// A store that lives as long as the run: tests, and runs that must not touch the player's progress.
class MemoryPreferences : public Preferences {
 public:
  int getInt(const std::string& key, int fallback = 0) override;
  void setInt(const std::string& key, int value) override { ints_[key] = value; }
  std::string getString(const std::string& key, const std::string& fallback = "") override;
  void setString(const std::string& key, const std::string& value) override { strings_[key] = value; }
  bool hasKey(const std::string& key) override { return ints_.count(key) || strings_.count(key); }

 private:
  std::map<std::string, int> ints_;
  std::map<std::string, std::string> strings_;
};

}  // namespace engine
